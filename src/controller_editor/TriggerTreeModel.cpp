/*
 * Presents the configuration's triggers as a two-level tree. Build adds one top row per trigger
 * and one child row per argument, and data, flags and setData branch on the row kind to
 * TriggerData or ArgumentData and SetTrigger or SetArgument. Both kinds share columns, but each
 * kind reads different fields through them. setData writes straight into the TTrigger or
 * TTriggerItem objects held in config_, reports only real changes and then emits edited. Whether
 * the reset-argument cells show a value and accept edits follows the trigger's reset event,
 * through ShowsResetArg1 and ShowsResetArg2.
 */
#include "controller_editor/TriggerTreeModel.h"

#include "controller/VantorConfig.h"
#include "controller_editor/VantorIcons.h"

#include <QFont>

#include <limits>
#include <optional>

namespace vantor {
namespace {

constexpr int kFirstArgResetEvent = 2; // "Промтакт в красный": events from here name a direction

// Gives the entry's text for an in-range value and the bare number otherwise, so a stored value
// with no entry still shows. For example, value 7 in a list of 5 texts shows "7".
template <std::size_t N>
QString TextOf(const std::array<const char *, N> &texts, int value)
{
    return value >= 0 && value < static_cast<int>(N)
               ? QString::fromUtf8(texts[static_cast<std::size_t>(value)])
               : QString::number(value);
}

// The detector-state flag a column shows.
bool TTriggerItem::*FlagOf(int column)
{
    // A pointer to member lets ArgumentData, SetArgument and flags handle the six state columns
    // through one path. nullptr marks every column that is not a state flag.
    switch (column) {
    case TriggerTreeModel::kFreeColumn: return &TTriggerItem::Free;
    case TriggerTreeModel::kTriggeredColumn: return &TTriggerItem::Triggered;
    case TriggerTreeModel::kOccupiedColumn: return &TTriggerItem::Occupied;
    case TriggerTreeModel::kFaultyColumn: return &TTriggerItem::Faulty;
    case TriggerTreeModel::kReleasedColumn: return &TTriggerItem::Released;
    case TriggerTreeModel::kInvertedColumn: return &TTriggerItem::Inverted;
    default: return nullptr;
    }
}

// A list entry's index as the model holds it (a byte), or nullopt outside the list.
std::optional<std::uint8_t> ListIndex(const QVariant &value, std::size_t count)
{
    // A value that does not convert, is negative or lies past the last entry gives nullopt, and
    // the setter then leaves the field alone. For example, index 3 with count 3 is rejected.
    bool ok = false;
    const int index = value.toInt(&ok);
    if (!ok || index < 0 || index >= static_cast<int>(count))
        return std::nullopt;
    return static_cast<std::uint8_t>(index);
}

// Accepts only whole numbers from 0 to the int32 maximum. Reading the value as a 64-bit number
// first lets larger values be caught instead of wrapping, so 3000000000 gives nullopt.
std::optional<std::int32_t> Count(const QVariant &value)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < 0 || number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

} // namespace

TriggerTreeModel::TriggerTreeModel(TVantorConfig &config, QObject *parent)
    : NodeTreeModel(parent), config_(config)
{
    Rebuild();
}

int TriggerTreeModel::columnCount(const QModelIndex &) const
{
    return kColumnCount;
}

void TriggerTreeModel::Build()
{
    // Triggers are added in list order, and the row AddNode returns for each trigger becomes the
    // parent of that trigger's argument rows.
    for (TTrigger *trigger : config_.Triggers) {
        const int row = AddNode(-1, kTriggerRow, trigger);
        for (TTriggerItem *argument : trigger->Args)
            AddNode(row, kArgumentRow, argument);
    }
}

TTrigger *TriggerTreeModel::TriggerAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    // An argument row resolves to its parent trigger row. This relies on the tree having only two
    // levels.
    const QModelIndex top = index.parent().isValid() ? index.parent() : index;
    return static_cast<TTrigger *>(ObjectAt(top));
}

TTriggerItem *TriggerTreeModel::ArgumentAt(const QModelIndex &index) const
{
    // Trigger rows give nullptr, which lets callers tell a selected argument from a selected
    // trigger.
    return KindAt(index) == kArgumentRow ? static_cast<TTriggerItem *>(ObjectAt(index)) : nullptr;
}

bool TriggerTreeModel::ShowsResetArg1(const TTrigger &trigger)
{
    return trigger.ResetEvent >= kFirstArgResetEvent;
}

bool TriggerTreeModel::ShowsResetArg2(const TTrigger &trigger)
{
    return trigger.ResetEvent >= kFirstPhaseResetEvent;
}

QVariant TriggerTreeModel::TriggerData(const TTrigger &trigger, int column, int role) const
{
    const bool text = role == Qt::DisplayRole;
    switch (column) {
    // Triggers are numbered from 1 by their position in config_.Triggers, so the numbers after a
    // deleted trigger move down by one.
    case kNumberColumn: return QString::fromStdString(TriggerCaption(config_.Triggers.IndexOf(&trigger) + 1));
    case kNameColumn: return QString::fromStdString(trigger.Name);
    case kLogColumn:
        // DisplayRole gives the entry text, and any other role reaching here (EditRole) gives the
        // index the list editor expects.
        return text ? QVariant(TextOf(kTriggerLogTexts, trigger.Log)) : QVariant(int(trigger.Log));
    case kNotColumn: return trigger.Not;
    case kResetColumn:
        return text ? QVariant(TextOf(kTriggerEventTexts, trigger.ResetEvent))
                    : QVariant(int(trigger.ResetEvent));
    // While the reset event takes no argument, an empty QVariant leaves the cell blank, and flags
    // makes the cell read-only as well.
    case kResetArg1Column: return ShowsResetArg1(trigger) ? QVariant(trigger.ResetArg1) : QVariant();
    case kResetArg2Column: return ShowsResetArg2(trigger) ? QVariant(trigger.ResetArg2) : QVariant();
    default: return {};
    }
}

QVariant TriggerTreeModel::ArgumentData(const TTriggerItem &argument, int column, int role) const
{
    switch (column) {
    case kNameColumn:
        return role == Qt::DisplayRole ? QVariant(TextOf(kTriggerSourceTexts, argument.Source))
                                       : QVariant(int(argument.Source));
    // On argument rows, the logical-operation and post-inversion columns carry the block and
    // detector numbers instead.
    case kLogColumn: return argument.BlockNumber;
    case kNotColumn: return argument.DetectorNumber;
    default:
        // State columns return the flag as a bool for the check editor. Every other column is
        // empty.
        if (bool TTriggerItem::*flag = FlagOf(column))
            return argument.*flag;
        return {};
    }
}

QVariant TriggerTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int kind = KindAt(index);
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return kind == kTriggerRow
                   ? TriggerData(*static_cast<const TTrigger *>(ObjectAt(index)), column, role)
                   : ArgumentData(*static_cast<const TTriggerItem *>(ObjectAt(index)), column, role);
    // Only the number cell of a trigger row gets the icon and the bold font, which sets trigger
    // rows apart from their argument rows.
    if (role == Qt::DecorationRole && column == kNumberColumn && kind == kTriggerRow)
        return editor::GroupImage(14);
    if (role == Qt::FontRole && column == kNumberColumn && kind == kTriggerRow) {
        QFont font;
        font.setBold(true);
        return font;
    }
    // Cells are centred except for the name, the reset event and a trigger's logical operation,
    // which hold longer text.
    if (role == Qt::TextAlignmentRole && column != kNameColumn && column != kResetColumn &&
        !(kind == kTriggerRow && column == kLogColumn))
        return int(Qt::AlignCenter);
    return {};
}

bool TriggerTreeModel::SetTrigger(TTrigger &trigger, int column, const QVariant &value)
{
    switch (column) {
    case kNameColumn: {
        // Spaces around the name are trimmed before comparing, so a name that differs only by them
        // counts as no change.
        const std::string name = value.toString().trimmed().toStdString();
        if (name == trigger.Name)
            return false;
        trigger.Name = name;
        return true;
    }
    case kLogColumn: {
        const auto log = ListIndex(value, kTriggerLogTexts.size());
        if (!log || *log == trigger.Log)
            return false;
        trigger.Log = *log;
        return true;
    }
    case kNotColumn:
        if (value.toBool() == trigger.Not)
            return false;
        trigger.Not = value.toBool();
        return true;
    case kResetColumn: {
        const auto event = ListIndex(value, kTriggerEventTexts.size());
        if (!event || *event == trigger.ResetEvent)
            return false;
        trigger.ResetEvent = *event;
        return true;
    }
    case kResetArg1Column:
    case kResetArg2Column: {
        const auto number = Count(value);
        // Binding a reference to the chosen field lets both reset arguments share one
        // check-and-store path.
        std::int32_t &field = column == kResetArg1Column ? trigger.ResetArg1 : trigger.ResetArg2;
        if (!number || *number == field)
            return false;
        field = *number;
        return true;
    }
    default: return false;
    }
}

bool TriggerTreeModel::SetArgument(TTriggerItem &argument, int column, const QVariant &value)
{
    switch (column) {
    case kNameColumn: {
        const auto source = ListIndex(value, kTriggerSourceTexts.size());
        if (!source || *source == argument.Source)
            return false;
        argument.Source = *source;
        return true;
    }
    case kLogColumn:
    case kNotColumn: {
        const auto number = Count(value);
        std::int32_t &field = column == kLogColumn ? argument.BlockNumber : argument.DetectorNumber;
        if (!number || *number == field)
            return false;
        field = *number;
        return true;
    }
    default: {
        // A column that is not a state flag, such as the reset columns, changes nothing on an
        // argument row.
        bool TTriggerItem::*flag = FlagOf(column);
        if (!flag || value.toBool() == argument.*flag)
            return false;
        argument.*flag = value.toBool();
        return true;
    }
    }
}

bool TriggerTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Edits to cells that flags marks read-only are rejected here too, for example a hidden reset
    // argument, even when the caller is not a view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const bool changed =
        KindAt(index) == kTriggerRow
            ? SetTrigger(*static_cast<TTrigger *>(ObjectAt(index)), index.column(), value)
            : SetArgument(*static_cast<TTriggerItem *>(ObjectAt(index)), index.column(), value);
    // A rejected or unchanged value returns false without a signal, so an editor that closes on
    // the same value does not mark the configuration edited.
    if (!changed)
        return false;
    // A new reset event shows or hides the reset arguments of the row.
    emit dataChanged(this->index(index.row(), 0, index.parent()),
                     this->index(index.row(), kColumnCount - 1, index.parent()));
    // Only real changes reach this point, so each edited signal stands for one altered field.
    emit edited();
    return true;
}

Qt::ItemFlags TriggerTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int column = index.column();
    bool editable = false;
    if (KindAt(index) == kTriggerRow) {
        const auto &trigger = *static_cast<const TTrigger *>(ObjectAt(index));
        // A trigger's name, logical operation, post-inversion and reset event are always editable.
        // The reset arguments are editable only while ShowsResetArg1 or ShowsResetArg2 holds,
        // which matches what data shows. The number and state columns never are.
        editable = (column >= kNameColumn && column <= kResetColumn) ||
                   (column == kResetArg1Column && ShowsResetArg1(trigger)) ||
                   (column == kResetArg2Column && ShowsResetArg2(trigger));
    } else {
        // Argument rows edit the source, the block and detector numbers and the six state flags.
        // Their number and reset columns stay read-only.
        editable = (column >= kNameColumn && column <= kNotColumn) || FlagOf(column) != nullptr;
    }
    return editable ? flags | Qt::ItemIsEditable : flags;
}

QVariant TriggerTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The captions follow the Column enum's order, and a slash divides the trigger-row meaning
    // from the argument-row meaning.
    static const char *const kCaptions[kColumnCount] = {"*",
                                                        "Наименование / Источник",
                                                        "Лог. оп-ия / Номер бл.",
                                                        "Постинв / Номер дт.",
                                                        "Сброс",
                                                        "Напр / СО",
                                                        "Фаза",
                                                        "Своб",
                                                        "Сраб",
                                                        "Зан",
                                                        "Неисп",
                                                        "Освоб",
                                                        "Инв"};
    return section >= 0 && section < kColumnCount ? QString::fromUtf8(kCaptions[section]) : QVariant();
}

} // namespace vantor
