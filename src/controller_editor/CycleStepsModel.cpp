/*
 * Shows the steps of one TCycle as an editable table. The cycle is held by pointer, so SetCycle
 * can point the model at another cycle. SetCycle and Reload both reset the model, so views ask for
 * rows again. Edits through setData clamp numbers into their field's range. Each change emits
 * dataChanged and then stepEdited, with triggerChanged emitted in between for the trigger column.
 * The phase column is not editable here and changes only through SetPhase.
 */
#include "controller_editor/CycleStepsModel.h"

#include "controller/VantorConfig.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace vantor {

CycleStepsModel::CycleStepsModel(TVantorConfig &config, TCycle &cycle, QObject *parent)
    : QAbstractTableModel(parent), config_(config), cycle_(&cycle)
{}

void CycleStepsModel::SetCycle(TCycle &cycle)
{
    // The reset around the pointer swap makes attached views drop their indexes into the old
    // cycle.
    beginResetModel();
    cycle_ = &cycle;
    endResetModel();
}

TCycleItem *CycleStepsModel::StepAt(int row) const
{
    return cycle_->Steps.At(row);
}

void CycleStepsModel::Reload()
{
    // Nothing changes inside the model; the reset alone makes views read rowCount and every cell
    // again after steps were added or removed.
    beginResetModel();
    endResetModel();
}

void CycleStepsModel::SetPhase(int row, TPhaseSO *phase)
{
    TCycleItem *step = StepAt(row);
    if (step == nullptr)
        return;
    step->Phase = phase;
    // The whole row is reported because two things change: the phase name, and the red mark on the
    // duration, which is compared with the new phase's Tmin.
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
    emit stepEdited();
}

int CycleStepsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : cycle_->Steps.Count();
}

int CycleStepsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CycleStepsModel::data(const QModelIndex &index, int role) const
{
    const TCycleItem *step = StepAt(index.row());
    if (step == nullptr)
        return {};
    // The edit role gives the raw number to the editor; the display shows 0 as an empty cell.
    const auto number = [&](int value) -> QVariant {
        if (role == Qt::EditRole)
            return value;
        return value == 0 ? QString() : QString::number(value);
    };
    // For example, a duration of 5 against a phase Tmin of 8 shows red. With no phase there is
    // nothing to compare, so the default colour stays.
    if (role == Qt::ForegroundRole && index.column() == kDurationColumn && step->Phase != nullptr &&
        step->Duration < step->Phase->Tmin)
        return QBrush(Qt::red);
    if (role == Qt::TextAlignmentRole)
        return index.column() == kPhaseColumn ? QVariant() : QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case kPhaseColumn:
        return step->Phase ? QString::fromStdString(step->Phase->DisplayName()) : QStringLiteral("Нет");
    case kDurationColumn: return number(step->Duration);
    case kTminColumn: return number(step->Tmin);
    case kTakkColumn: return number(step->Takk);
    case kAlgorithmColumn:
        if (role == Qt::EditRole)
            return step->Algorithm;
        // A stored algorithm byte past the end of the text table shows as its number instead of
        // being read outside the table.
        return step->Algorithm < kCycleAlgorithmTexts.size()
                   ? QString::fromUtf8(kCycleAlgorithmTexts[step->Algorithm])
                   : QString::number(step->Algorithm);
    case kTriggerColumn: {
        // Triggers are numbered from 1 by their place in the configuration's list, so 0 means no
        // trigger; the editor works with this number.
        const int trigger = step->Trigger ? config_.Triggers.IndexOf(step->Trigger) + 1 : 0;
        if (role == Qt::EditRole)
            return trigger;
        return trigger == 0 ? QString() : QString::fromStdString(TriggerCaption(trigger));
    }
    default: return {};
    }
}

bool CycleStepsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TCycleItem *step = StepAt(index.row());
    if (step == nullptr || role != Qt::EditRole)
        return false;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return false;
    // Clamped into the 16-bit time fields, so -3 becomes 0 and 70000 becomes 65535. Only the three
    // time columns store this value.
    const auto seconds = static_cast<std::uint16_t>(std::clamp(number, 0, 65535));
    switch (index.column()) {
    case kDurationColumn: step->Duration = seconds; break;
    case kTminColumn: step->Tmin = seconds; break;
    case kTakkColumn: step->Takk = seconds; break;
    case kAlgorithmColumn:
        // Clamped to a valid index of the algorithm texts, so data() finds a text for every value
        // set here.
        step->Algorithm =
            static_cast<std::uint8_t>(std::clamp<int>(number, 0, kCycleAlgorithmTexts.size() - 1));
        break;
    case kTriggerColumn:
        // The reverse of data(): editor number 2 selects the second trigger of the configuration.
        step->Trigger = config_.Triggers.At(number - 1); // 0 "[Нет]": no trigger
        break;
    default: return false;
    }
    emit dataChanged(index, index);
    // Only trigger edits emit triggerChanged; every accepted edit emits stepEdited after
    // dataChanged.
    if (index.column() == kTriggerColumn)
        emit triggerChanged();
    emit stepEdited();
    return true;
}

Qt::ItemFlags CycleStepsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The phase column is set through SetPhase, so it never opens an in-place editor.
    if (index.column() != kPhaseColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant CycleStepsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const kCaptions[kColumnCount] = {"Состояние", "Длит.",    "Т мин",
                                                        "Т экип",    "Алгоритм", "Триггер"};
    return section >= 0 && section < kColumnCount ? QString::fromUtf8(kCaptions[section]) : QVariant();
}

} // namespace vantor
