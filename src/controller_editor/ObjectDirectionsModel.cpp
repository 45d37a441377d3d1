/*
 * Table model of the directions an object may take. Reload fills rows_ with pointers to every
 * direction in the configuration that has no object or belongs to this object. The check column
 * shows whether a direction belongs to the object. Setting it calls AddDirection or
 * RemoveDirection, and dataChanged and directionsChanged are emitted only when that call reports a
 * change. Because rows_ holds raw pointers, Reload must run again whenever directions are added,
 * removed or moved to another object.
 */
#include "controller_editor/ObjectDirectionsModel.h"

#include "controller/VantorConfig.h"

namespace vantor {

ObjectDirectionsModel::ObjectDirectionsModel(TVantorConfig &config, TSOObject &object, QObject *parent)
    : QAbstractTableModel(parent), config_(config), object_(object)
{
    Reload();
}

void ObjectDirectionsModel::Reload()
{
    // The whole model is reset, since the set and order of rows may change entirely.
    beginResetModel();
    rows_.clear();
    for (TTrend *direction : config_.Groups.AllDirections())
        if (direction->SOObject == nullptr || direction->SOObject == &object_)
            rows_.push_back(direction);
    endResetModel();
}

TTrend *ObjectDirectionsModel::DirectionAt(int row) const
{
    // Out-of-range rows, including the -1 row of an invalid index, give null, so data, setData and
    // flags all reject such indexes.
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

int ObjectDirectionsModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: a valid parent has no rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ObjectDirectionsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ObjectDirectionsModel::data(const QModelIndex &index, int role) const
{
    const TTrend *direction = DirectionAt(index.row());
    if (direction == nullptr)
        return {};
    switch (index.column()) {
    case kCheckColumn:
        if (role == Qt::EditRole || role == Qt::DisplayRole)
            return direction->SOObject == &object_;
        return {};
    case kNameColumn:
        if (role == Qt::DisplayRole)
            return QString::fromStdString(config_.Groups.DirectionCaption(direction));
        return {};
    case kDescriptionColumn:
        if (role == Qt::DisplayRole) {
            if (!direction->Name.empty())
                return QString::fromStdString(direction->Name);
            // A direction with an empty name shows its group's kind name, or an empty string when
            // it has no group.
            return direction->Group() ? QString::fromUtf8(direction->Group()->KindName()) : QString();
        }
        return {};
    default: return {};
    }
}

bool ObjectDirectionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TTrend *direction = DirectionAt(index.row());
    if (direction == nullptr || index.column() != kCheckColumn || role != Qt::EditRole)
        return false;
    // A true value adds the direction to the object and a false value removes it; either call
    // returns false when nothing changed, and then no signal is sent.
    const bool changed =
        value.toBool() ? object_.AddDirection(direction) : object_.RemoveDirection(direction);
    if (!changed)
        return false;
    emit dataChanged(index, index);
    emit directionsChanged();
    return true;
}

Qt::ItemFlags ObjectDirectionsModel::flags(const QModelIndex &index) const
{
    if (DirectionAt(index.row()) == nullptr)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the check column can be edited; the name and description columns are read-only.
    if (index.column() == kCheckColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ObjectDirectionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kCheckColumn: return QStringLiteral("*");
    case kNameColumn: return QStringLiteral("Наименование");
    case kDescriptionColumn: return QStringLiteral("Описание");
    default: return {};
    }
}

} // namespace vantor
