/*
 * Presents the configuration's directions as an editable table. Rebuild takes a snapshot of the
 * direction pointers, and every cell reads and writes the TTrend at its row. The kColumns table,
 * indexed by the Column enum, gives each column its caption, hint and timing slot; SlotOfColumn,
 * Caption and Hint read from it. flags decides which cells can be edited, and setData refuses
 * anything flags does not allow. setData then range-checks and stores the value, and emits
 * dataChanged and edited only when the value actually changed.
 */
#include "controller_editor/DirectionTableModel.h"

#include "controller/VantorConfig.h"

#include <QBrush>
#include <QPalette>

#include <limits>

namespace vantor {
namespace {

// slot is the timing slot a column shows, or -1 for columns that are not slots; hint is empty for
// columns without a tooltip.
struct ColumnInfo {
    const char *caption;
    const char *hint;
    int slot;
};
// Entries follow the Column enum, so the seven slot entries start at kFirstSlotColumn. Reordering
// one without the other puts captions and slots on the wrong columns.
constexpr ColumnInfo kColumns[DirectionTableModel::kColumnCount] = {
    {"Тип", "", -1},
    {"Наименование", "", -1},
    {"Приоритет", "", -1},
    {"Тмин зел", "", -1},
    {"Тмин крас", "", -1},
    {"Т экип", "", -1},
    {"ПЗ", "Поздний зеленый", kSlotLateGreen},
    {"ЗМ", "Зеленое мигание", kSlotGreenFlashing},
    {"Ж", "Желтый", kSlotYellow},
    {"РК", "Ранний красный", kSlotEarlyRed},
    {"ПК", "Поздний красный", kSlotLateRed},
    {"КЖ", "Красно-желтый", kSlotRedYellow},
    {"РЗ", "Ранний зеленый", kSlotEarlyGreen},
};

// Upper bounds used by setData: up to 255 for slot values, up to 65535 for every other number.
constexpr int kSixteenBitMaximum = std::numeric_limits<std::uint16_t>::max();
constexpr int kSlotMaximum = std::numeric_limits<std::uint8_t>::max();

} // namespace

DirectionTableModel::DirectionTableModel(TVantorConfig &config, QObject *parent)
    : QAbstractTableModel(parent), config_(config)
{
    Rebuild();
}

void DirectionTableModel::Rebuild()
{
    beginResetModel();
    // The model holds raw pointers, so until the next Rebuild the rows reflect the directions as
    // they were when Rebuild ran.
    directions_ = config_.Groups.AllDirections();
    endResetModel();
}

int DirectionTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(directions_.size());
}

int DirectionTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

TTrend *DirectionTableModel::DirectionAt(int row) const
{
    // Out-of-range rows give nullptr, which data, flags and NumberAt turn into empty or disabled
    // cells.
    return row >= 0 && row < static_cast<int>(directions_.size()) ? directions_[static_cast<std::size_t>(row)]
                                                                  : nullptr;
}

int DirectionTableModel::SlotOfColumn(int column)
{
    return column >= 0 && column < kColumnCount ? kColumns[column].slot : -1;
}

QString DirectionTableModel::Caption(int column)
{
    return column >= 0 && column < kColumnCount ? QString::fromUtf8(kColumns[column].caption) : QString();
}

QString DirectionTableModel::Hint(int column)
{
    return column >= 0 && column < kColumnCount ? QString::fromUtf8(kColumns[column].hint) : QString();
}

bool DirectionTableModel::IsSlotCell(const QModelIndex &index) const
{
    // Every column from kFirstSlotColumn on is a slot column; whether the direction's type uses
    // that slot is decided by IsValidSlotCell.
    return index.isValid() && index.column() >= kFirstSlotColumn;
}

bool DirectionTableModel::IsValidSlotCell(const QModelIndex &index) const
{
    const TTrend *direction = DirectionAt(index.row());
    return IsSlotCell(index) && direction && IsSlotValid(direction->Type(), SlotOfColumn(index.column()));
}

// The number shown in a numeric column; it is 0 for the type and name columns and for a row
// without a direction.
int DirectionTableModel::NumberAt(const QModelIndex &index) const
{
    const TTrend *d = DirectionAt(index.row());
    if (!d)
        return 0;
    switch (index.column()) {
    case kPriorityColumn: return d->Prior;
    case kTMinGColumn: return d->TMinG;
    case kTMinRColumn: return d->TMinR;
    case kTakkColumn: return d->Takk;
    default: return IsSlotCell(index) ? d->Slot(SlotOfColumn(index.column())) : 0;
    }
}

QVariant DirectionTableModel::data(const QModelIndex &index, int role) const
{
    const TTrend *d = DirectionAt(index.row());
    if (!d || index.column() < 0 || index.column() >= kColumnCount)
        return {};
    const int column = index.column();
    // An unused slot gives no text, a button-face background and no tooltip.
    const bool unusedSlot = IsSlotCell(index) && !IsValidSlotCell(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == kTypeColumn)
            return QString::fromStdString(config_.Groups.DirectionCaption(d));
        if (column == kNameColumn) {
            // The kind's name stands in for an empty name, but is never edited into it.
            if (role == Qt::EditRole || !d->Name.empty())
                return QString::fromStdString(d->Name);
            return QString::fromUtf8(d->Group()->KindName());
        }
        if (unusedSlot)
            return {};
        if (role == Qt::EditRole)
            return NumberAt(index);
        // A value of 0 means the global time applies or there is no step, so it shows as an empty
        // cell, while the editor still gets 0.
        return NumberAt(index) == 0 ? QString() : QString::number(NumberAt(index));
    case Qt::BackgroundRole:
        if (unusedSlot)
            return QPalette().brush(QPalette::Button);
        return {};
    case Qt::ForegroundRole:
        if (column == kNameColumn && d->Name.empty())
            return QPalette().brush(QPalette::PlaceholderText);
        return {};
    case Qt::TextAlignmentRole:
        return column == kNameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        if (IsSlotCell(index) && !unusedSlot)
            return Hint(column);
        return {};
    default: return {};
    }
}

bool DirectionTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags refuses the type column, unused slots and rows without a direction, so d below is
    // never null.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TTrend *d = DirectionAt(index.row());
    if (index.column() == kNameColumn) {
        // Names are stored trimmed. An edit that trims to the current name changes nothing and
        // emits no signal.
        const std::string name = value.toString().trimmed().toStdString();
        if (name == d->Name)
            return false;
        d->Name = name;
    } else {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        // For example, 300 is accepted as a priority but rejected in a slot column, whose maximum
        // is 255. Negative or non-numeric input and an unchanged value are refused as well.
        const int maximum = IsSlotCell(index) ? kSlotMaximum : kSixteenBitMaximum;
        if (!ok || number < 0 || number > maximum || number == NumberAt(index))
            return false;
        // Both maxima fit in 16 bits, so the cast keeps the checked number intact.
        const auto stored = static_cast<std::uint16_t>(number);
        switch (index.column()) {
        case kPriorityColumn: d->Prior = stored; break;
        case kTMinGColumn: d->TMinG = stored; break;
        case kTMinRColumn: d->TMinR = stored; break;
        case kTakkColumn: d->Takk = stored; break;
        default: d->SetSlot(SlotOfColumn(index.column()), stored); break;
        }
    }
    emit dataChanged(index, index);
    emit edited();
    return true;
}

Qt::ItemFlags DirectionTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !DirectionAt(index.row()))
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The type column's text comes from the configuration's groups, so it is read-only.
    if (index.column() == kTypeColumn || (IsSlotCell(index) && !IsValidSlotCell(index)))
        return flags;
    return flags | Qt::ItemIsEditable;
}

QVariant DirectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return Caption(section);
    // Only slot columns carry a hint, so other headers get no tooltip.
    if (role == Qt::ToolTipRole && !Hint(section).isEmpty())
        return Hint(section);
    return {};
}

} // namespace vantor
