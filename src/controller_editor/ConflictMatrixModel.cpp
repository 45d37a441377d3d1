/*
 * Presents the conflict matrix as a table. Column 0 holds each direction's caption and columns
 * 1..n hold the matrix cells, so matrix column c is model column c+1 while rows match directly.
 * Captions are read from the groups only in Rebuild, which resets the model; cell contents are
 * read from config_.Conflicts on every data call. Edits change the clearance time through setData
 * and the relation through CycleRelation, and both emit dataChanged and edited.
 */
#include "controller_editor/ConflictMatrixModel.h"

#include "controller/VantorConfig.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>

namespace vantor {
namespace {

// Limits accepted times to -65535..65535.
constexpr int kTimeLimit = 65535; // clearance time, s, either sign

} // namespace

ConflictMatrixModel::ConflictMatrixModel(TVantorConfig &config, QObject *parent)
    : QAbstractTableModel(parent), config_(config)
{
    Rebuild();
}

QString ConflictMatrixModel::OneSidedHint()
{
    return QStringLiteral("Конфликт задан только с одной стороны");
}

// Row and column counts follow captions_, so added or removed directions show only after this
// reset.
void ConflictMatrixModel::Rebuild()
{
    beginResetModel();
    captions_.clear();
    for (const TTrend *direction : config_.Groups.AllDirections())
        captions_ << QString::fromStdString(config_.Groups.DirectionCaption(direction));
    endResetModel();
}

int ConflictMatrixModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

int ConflictMatrixModel::columnCount(const QModelIndex &parent) const
{
    // With no directions even the caption column disappears; with 3 directions there are 4
    // columns.
    return parent.isValid() || captions_.isEmpty() ? 0 : static_cast<int>(captions_.size()) + 1;
}

bool ConflictMatrixModel::IsMatrixCell(const QModelIndex &index) const
{
    // The diagonal is where row equals column-1. For example, row 2 at model column 3 is direction
    // 2 against itself, so it is neither a matrix cell nor editable.
    return index.isValid() && index.model() == this && index.column() > 0 &&
           index.row() != index.column() - 1 && index.row() < rowCount() && index.column() < columnCount();
}

QVariant ConflictMatrixModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const int column = index.column() - 1; // direction index of the column
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole: return captions_.at(row);
        case Qt::BackgroundRole: return QPalette().brush(QPalette::Button);
        case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        default: return {};
        }
    }
    // Diagonal cells show only the button colour; the matrix stores nothing for them.
    if (row == column) {
        if (role == Qt::BackgroundRole)
            return QPalette().brush(QPalette::Button);
        return {};
    }
    const TConflictMatrix &matrix = config_.Conflicts;
    const std::uint8_t relation = matrix.Relation(row, column);
    switch (role) {
    case Qt::DisplayRole:
        // Only a full conflict shows its time. Relations 0 and 5 are told apart by colour alone,
        // while editing still offers the stored time.
        return relation == TConflictMatrix::kConflict ? QString::number(matrix.Time(row, column)) : QString();
    case Qt::EditRole: return matrix.Time(row, column);
    case Qt::BackgroundRole:
        switch (relation) {
        case TConflictMatrix::kNoConflict: return QBrush(QColor(0x00, 0xFF, 0x00));
        case TConflictMatrix::kConditional: return QBrush(QColor(0xFF, 0xFF, 0x00));
        case TConflictMatrix::kConflict: return QBrush(QColor(0xFF, 0x80, 0x80));
        // Relations other than 0, 5 and 10, for example 7, get the plain base colour.
        default: return QPalette().brush(QPalette::Base);
        }
    case Qt::ForegroundRole: return QBrush(Qt::black); // on the fixed colours in any theme
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        if (matrix.IsOneSided(row, column))
            return OneSidedHint();
        return captions_.at(row) + QStringLiteral(" → ") + captions_.at(column);
    case kOneSidedRole: return matrix.IsOneSided(row, column);
    case kRelationRole: return int(relation);
    default: return {};
    }
}

bool ConflictMatrixModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !IsMatrixCell(index))
        return false;
    bool ok = false;
    const qlonglong time = value.toLongLong(&ok);
    const int row = index.row();
    const int column = index.column() - 1;
    // Non-numbers, values outside the limit such as 70000, and the unchanged time are refused, so
    // a no-op edit emits no edited signal.
    if (!ok || time < -kTimeLimit || time > kTimeLimit || time == config_.Conflicts.Time(row, column))
        return false;
    config_.Conflicts.SetTime(row, column, static_cast<std::int32_t>(time));
    emit dataChanged(index, index);
    emit edited();
    return true;
}

bool ConflictMatrixModel::CycleRelation(const QModelIndex &index)
{
    if (!IsMatrixCell(index))
        return false;
    const int row = index.row();
    const int column = index.column() - 1;
    config_.Conflicts.CycleRelation(row, column);
    MatrixCellChanged(row, column);
    // Both cells are redrawn because the one-sided state of each depends on the other.
    MatrixCellChanged(column, row); // its marker may come or go
    emit edited();
    return true;
}

void ConflictMatrixModel::MatrixCellChanged(int row, int column)
{
    const QModelIndex cell = this->index(row, column + 1);
    emit dataChanged(cell, cell);
}

Qt::ItemFlags ConflictMatrixModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The caption column and the diagonal can be seen but not selected or edited.
    return IsMatrixCell(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                               : Qt::ItemIsEnabled;
}

QVariant ConflictMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < captions_.size() ? captions_.at(section) : QVariant();
    // Horizontal section s above 0 is direction s-1, matching the data columns.
    if (section == 0)
        return QStringLiteral("Напр-е");
    return section > 0 && section <= captions_.size() ? captions_.at(section - 1) : QVariant();
}

} // namespace vantor
