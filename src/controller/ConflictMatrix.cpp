/*
 * Holds a square grid over direction pairs, each cell carrying a relation byte and a time, with
 * bounds-checked reads and writes, resizing and removal of directions. Every accessor goes through
 * IsCell, so diagonal and out-of-range pairs read as 0 and ignore writes. Removing a direction
 * drops both its row and its column, which keeps the grid square.
 */
#include "controller/ConflictMatrix.h"

#include <algorithm>

namespace vantor {

void TConflictMatrix::Resize(int size)
{
    size = std::max(size, 0);
    if (size == Size())
        return;
    // Existing cells keep their values. Only cells added when growing get this default, and
    // shrinking truncates rows and columns from the end.
    const TConflictCell fresh{DefaultRelation, kNewCellTime};
    cells_.resize(static_cast<std::size_t>(size));
    for (auto &row : cells_)
        row.resize(static_cast<std::size_t>(size), fresh);
}

void TConflictMatrix::RemoveDirections(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    // Sorting and deduplicating ensure each index is removed only once. Out-of-range indices are
    // skipped below.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // From the highest index down, so that the lower indices stay valid.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        const int index = *it;
        if (index < 0 || index >= Size())
            continue;
        cells_.erase(cells_.begin() + index);
        for (auto &row : cells_)
            row.erase(row.begin() + index);
    }
}

bool TConflictMatrix::IsCell(int row, int column) const
{
    // The diagonal is excluded, so through these accessors a direction never has a relation with
    // itself.
    return row >= 0 && column >= 0 && row < Size() && column < Size() && row != column;
}

std::uint8_t TConflictMatrix::Relation(int row, int column) const
{
    return IsCell(row, column)
               ? cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].Relation
               : 0;
}

std::int32_t TConflictMatrix::Time(int row, int column) const
{
    return IsCell(row, column) ? cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].Time
                               : 0;
}

void TConflictMatrix::SetRelation(int row, int column, std::uint8_t relation)
{
    if (IsCell(row, column))
        cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].Relation = relation;
}

void TConflictMatrix::SetTime(int row, int column, std::int32_t time)
{
    if (IsCell(row, column))
        cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].Time = time;
}

void TConflictMatrix::CycleRelation(int row, int column)
{
    // Any value other than kNoConflict or kConditional, including unrecognised ones, cycles back
    // to kNoConflict.
    const std::uint8_t relation = Relation(row, column);
    SetRelation(row, column,
                relation == kNoConflict    ? kConditional
                : relation == kConditional ? kConflict
                                           : kNoConflict);
}

TConflictMatrix::Strength TConflictMatrix::StrengthOf(std::uint8_t relation)
{
    // Values are bucketed by threshold, so a byte above kConflict still counts as Conflict.
    if (relation >= kConflict)
        return Strength::Conflict;
    return relation >= kConditional ? Strength::Conditional : Strength::None;
}

bool TConflictMatrix::IsOneSided(int row, int column) const
{
    // This compares bucketed strengths rather than raw bytes, so two different values in the same
    // bucket do not count as one-sided.
    return IsCell(row, column) && StrengthOf(Relation(row, column)) != StrengthOf(Relation(column, row));
}

} // namespace vantor
