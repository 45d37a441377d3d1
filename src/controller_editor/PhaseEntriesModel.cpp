/*
 * Presents a phase's entries as a seven-column table for a Qt view and writes in-place edits
 * straight back into those entries. data answers the display, edit, background, alignment and
 * tooltip roles. setData clamps each typed number into its field's range, and flags lets only
 * switched-on entries be edited. ToggleState flips an entry's state. Each change emits dataChanged
 * for the view and edited for the owner. The model keeps references to the config and the phase,
 * so both must outlive it. Reload makes views read everything again after directions or triggers
 * change underneath.
 */
#include "controller_editor/PhaseEntriesModel.h"

#include "controller/VantorConfig.h"

#include <QColor>

#include <algorithm>

namespace vantor {
namespace {

// State-column backgrounds: the first colour is for entries the phase leaves off, the second for
// entries it switches on.
const QColor kStateOffColour(0xd3, 0x2f, 0x2f);
const QColor kStateOnColour(0x2e, 0x9d, 0x3c);

// Display text for counters where 0 means unset: 0 gives an empty cell, 15 gives "15".
QVariant BlankZero(int value)
{
    return value == 0 ? QString() : QString::number(value);
}

} // namespace

PhaseEntriesModel::PhaseEntriesModel(TVantorConfig &config, TPhaseSO &phase, QObject *parent)
    : QAbstractTableModel(parent), config_(config), phase_(phase)
{}

int PhaseEntriesModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, one per entry of the phase.
    return parent.isValid() ? 0 : phase_.Entries.Count();
}

int PhaseEntriesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PhaseEntriesModel::data(const QModelIndex &index, int role) const
{
    const TPhaseSOItem *entry = phase_.Entry(index.row());
    // A row with no entry yields nothing for every role.
    if (entry == nullptr)
        return {};
    const int column = index.column();
    if (role == Qt::BackgroundRole && column == kStateColumn)
        return entry->State == kStateOn ? kStateOnColour : kStateOffColour;
    // The type and algorithm cells hold words and sit left; the numbers and the colour-only state
    // cell are centred.
    if (role == Qt::TextAlignmentRole)
        return column == kTypeColumn || column == kAlgorithmColumn
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignCenter);
    if (role == Qt::ToolTipRole && column == kStateColumn)
        return entry->State == kStateOn ? QStringLiteral("Включено фазой (щелчок выключает)")
                                        : QStringLiteral("Не включено фазой (щелчок включает)");
    // The edit role hands editors raw integers, while the display role gives the text shown in the
    // cell.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const bool edit = role == Qt::EditRole;
    switch (column) {
    case kTypeColumn: {
        // The row number doubles as an index into the object's direction list; a phase without an
        // object passes nullptr to the caption lookup.
        const TTrend *direction = phase_.Object ? phase_.Object->Directions.At(index.row()) : nullptr;
        return QString::fromStdString(config_.Groups.DirectionCaption(direction));
    }
    case kStateColumn: return edit ? QVariant(int(entry->State)) : QVariant(QString());
    case kTminColumn: return edit ? QVariant(int(entry->Tmin)) : BlankZero(entry->Tmin);
    case kTakkColumn: return edit ? QVariant(int(entry->Takk)) : BlankZero(entry->Takk);
    case kAlgorithmColumn:
        if (edit)
            return int(entry->Algorithm);
        // Algorithm 0 and codes past the end of the text table show as empty, but the edit role
        // still returns the raw code.
        return entry->Algorithm == 0 || entry->Algorithm >= kPhaseAlgorithmTexts.size()
                   ? QString()
                   : QString::fromUtf8(kPhaseAlgorithmTexts[entry->Algorithm]);
    case kTriggerColumn: {
        // Positions are one-based so that 0 can stand for no trigger, shown as an empty cell;
        // TriggerCaption takes the same one-based position.
        const int position = config_.Triggers.IndexOf(entry->Trigger) + 1; // 0: none
        if (edit)
            return position;
        return position == 0 ? QString() : QString::fromStdString(TriggerCaption(position));
    }
    case kPriorityColumn: return edit ? QVariant(int(entry->Priority)) : BlankZero(entry->Priority);
    default: return {};
    }
}

bool PhaseEntriesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TPhaseSOItem *entry = phase_.Entry(index.row());
    // Checking flags here means setData also refuses switched-off entries and the type and state
    // columns, even when it is called without a view.
    if (entry == nullptr || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool ok = false;
    const int number = value.toInt(&ok);
    // Values that are not numbers are refused and leave the entry unchanged.
    if (!ok)
        return false;
    switch (index.column()) {
    // Clamping comes before narrowing, so 70000 is stored as 65535 and -5 as 0.
    case kTminColumn: entry->Tmin = static_cast<std::uint16_t>(std::clamp(number, 0, 65535)); break;
    case kTakkColumn: entry->Takk = static_cast<std::uint16_t>(std::clamp(number, 0, 65535)); break;
    case kAlgorithmColumn:
        // A code above the last algorithm text becomes the last one.
        entry->Algorithm = static_cast<std::uint8_t>(
            std::clamp(number, 0, static_cast<int>(kPhaseAlgorithmTexts.size()) - 1));
        break;
    case kTriggerColumn: {
        // There is no "none" among the choices: a trigger can only be replaced.
        TTrigger *trigger = config_.Triggers.At(number - 1);
        if (trigger == nullptr)
            return false;
        entry->Trigger = trigger;
        break;
    }
    case kPriorityColumn: entry->Priority = static_cast<std::uint8_t>(std::clamp(number, 0, 255)); break;
    default: return false;
    }
    // Only the edited cell needs repainting, because no other column depends on these fields.
    emit dataChanged(index, index);
    emit edited();
    return true;
}

Qt::ItemFlags PhaseEntriesModel::flags(const QModelIndex &index) const
{
    const TPhaseSOItem *entry = phase_.Entry(index.row());
    if (entry == nullptr)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The type and state columns are never editable; the state changes only through ToggleState.
    if (entry->State == kStateOn && index.column() >= kTminColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant PhaseEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const kCaptions[kColumnCount] = {"Тип",      "Состояние", "Т мин",    "Т экип",
                                                        "Алгоритм", "Триггер",   "Приоритет"};
    // Vertical headers and out-of-range sections get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kCaptions[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    return {};
}

bool PhaseEntriesModel::ToggleState(int row)
{
    TPhaseSOItem *entry = phase_.Entry(row);
    if (entry == nullptr)
        return false;
    // Any value other than kStateOn becomes kStateOn, so a stray state such as 0 turns into 2.
    entry->State = entry->State == kStateOn ? kStateOff : kStateOn;
    // The whole row is repainted because every column's editability follows the state.
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
    emit edited();
    return true;
}

void PhaseEntriesModel::Reload()
{
    // An empty reset makes views drop their rows and ask rowCount and data again, which picks up a
    // changed number of entries.
    beginResetModel();
    endResetModel();
}

} // namespace vantor
