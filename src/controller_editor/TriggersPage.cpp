/*
 * Builds the trigger page around a TriggerTreeModel shown in an InPlaceTreeView, with an editor
 * chosen per cell by column and row kind. The add and delete actions work on a target taken from
 * the current row, falling back to the last trigger. Each structural change edits config_ first
 * and then calls Changed, which rebuilds the tree and emits configurationEdited. Cell edits reach
 * the same signal through the model's edited. After a rebuild, rows are looked up again by object,
 * so the current row is always set from a fresh index.
 */
#include "controller_editor/TriggersPage.h"

#include "app/widgets/CellDelegates.h"
#include "app/widgets/DelegateChooser.h"
#include "app/widgets/EmptyText.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/VantorConfig.h"
#include "controller_editor/TriggerTreeModel.h"
#include "controller_editor/VantorIcons.h"

#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <limits>

namespace vantor {
namespace {

// Keeps the texts in order, so an entry's position matches the index the model stores and checks
// against the same list.
template <std::size_t N>
QStringList Texts(const std::array<const char *, N> &texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

widgets::ListCellDelegate *MakeList(const QStringList &texts, QObject *parent)
{
    auto *list = new widgets::ListCellDelegate(parent);
    list->setChoices(texts);
    return list;
}

} // namespace

TriggersPage::TriggersPage(TVantorConfig &config, QWidget *parent) : VantorEditorPage(config, parent)
{
    setObjectName(QStringLiteral("tsTriggers"));
    model_ = new TriggerTreeModel(config, this);
    vtTriggers_ = new widgets::InPlaceTreeView(this);
    vtTriggers_->setObjectName(QStringLiteral("vtTriggers"));
    vtTriggers_->setModel(model_);
    vtTriggers_->setAlternatingRowColors(true);
    widgets::SetEmptyText(*vtTriggers_, QStringLiteral("[Нет триггеров]"));

    // Trigger rows and argument rows share columns but not editors.
    auto *names = new widgets::TextCellDelegate(vtTriggers_);
    names->setTrimmed(true);
    // One integer editor serves every number cell, limited to the same 0 to int32 maximum range
    // that the model's Count accepts.
    auto *numbers =
        new widgets::IntegerCellDelegate(0, std::numeric_limits<std::int32_t>::max(), vtTriggers_);
    numbers->setBlankValue(0);
    auto *check = new widgets::CheckCellDelegate(vtTriggers_);
    auto *logs = MakeList(Texts(kTriggerLogTexts), vtTriggers_);
    auto *events = MakeList(Texts(kTriggerEventTexts), vtTriggers_);
    auto *sources = MakeList(Texts(kTriggerSourceTexts), vtTriggers_);
    // For each column, a DelegateChooser picks the trigger-row or the argument-row delegate by the
    // row's kind. nullptr is passed where that kind is read-only in flags, such as the reset
    // columns on argument rows.
    const auto byRow = [this](int column, widgets::CellDelegate *trigger, widgets::CellDelegate *argument) {
        auto *chooser = new widgets::DelegateChooser(vtTriggers_);
        chooser->setChooser([this, trigger, argument](const QModelIndex &index) {
            return model_->KindAt(index) == TriggerTreeModel::kTriggerRow ? trigger : argument;
        });
        vtTriggers_->setItemDelegateForColumn(column, chooser);
    };
    byRow(TriggerTreeModel::kNameColumn, names, sources);
    byRow(TriggerTreeModel::kLogColumn, logs, numbers);
    byRow(TriggerTreeModel::kNotColumn, check, numbers);
    byRow(TriggerTreeModel::kResetColumn, events, nullptr);
    byRow(TriggerTreeModel::kResetArg1Column, numbers, nullptr);
    byRow(TriggerTreeModel::kResetArg2Column, numbers, nullptr);
    // The six state columns get check boxes on argument rows only, since trigger rows have no
    // state flags.
    for (int column = TriggerTreeModel::kFreeColumn; column < TriggerTreeModel::kColumnCount; ++column)
        byRow(column, nullptr, check);

    // The name column takes any spare width. The others keep fixed widths, because the last
    // section no longer stretches.
    QHeaderView *header = vtTriggers_->header();
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionResizeMode(TriggerTreeModel::kNameColumn, QHeaderView::Stretch);
    header->resizeSection(TriggerTreeModel::kNumberColumn, 84);
    header->resizeSection(TriggerTreeModel::kLogColumn, 146);
    header->resizeSection(TriggerTreeModel::kNotColumn, 136);
    header->resizeSection(TriggerTreeModel::kResetColumn, 156);
    header->resizeSection(TriggerTreeModel::kResetArg1Column, 80);
    header->resizeSection(TriggerTreeModel::kResetArg2Column, 60);
    for (int column = TriggerTreeModel::kFreeColumn; column < TriggerTreeModel::kColumnCount; ++column)
        header->resizeSection(column, 50);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vtTriggers_);

    // Cell edits are passed on as the page's own configurationEdited, the same signal that Changed
    // emits for added or deleted rows.
    connect(model_, &TriggerTreeModel::edited, this, &VantorEditorPage::configurationEdited);
    Refresh();
}

void TriggersPage::Refresh()
{
    model_->RebuildKeepingView(*vtTriggers_);
}

void TriggersPage::Changed()
{
    Refresh();
    emit configurationEdited();
}

void TriggersPage::FillAddMenu(QMenu &menu)
{
    QAction *trigger = menu.addAction(editor::GroupImage(14), QStringLiteral("Добавить триггер"));
    connect(trigger, &QAction::triggered, this, [this] { AddTrigger(); });
    QAction *argument = menu.addAction(QStringLiteral("Добавить аргумент"));
    // The argument item stays in the menu but is disabled when there is no target trigger, meaning
    // there is neither a current row nor any trigger in the list.
    argument->setEnabled(TargetTrigger() != nullptr);
    connect(argument, &QAction::triggered, this, [this] { AddArgument(); });
}

void TriggersPage::FillDeleteMenu(QMenu &menu)
{
    QAction *trigger = menu.addAction(editor::GroupImage(1), QStringLiteral("Удалить триггер"));
    trigger->setEnabled(TargetTrigger() != nullptr);
    connect(trigger, &QAction::triggered, this, [this] { DeleteTrigger(); });
    QAction *argument = menu.addAction(QStringLiteral("Удалить аргумент"));
    argument->setEnabled(TargetArgument() != nullptr);
    connect(argument, &QAction::triggered, this, [this] { DeleteArgument(); });
}

TTrigger *TriggersPage::TargetTrigger() const
{
    // A current argument row counts as its trigger, because TriggerAt climbs to the parent row.
    // Without a current row, the list's last trigger is the target.
    if (TTrigger *trigger = model_->TriggerAt(vtTriggers_->currentIndex()))
        return trigger;
    return config_.Triggers.Last();
}

TTriggerItem *TriggersPage::TargetArgument() const
{
    // With a trigger row current, or with no current row, the target is the first argument of the
    // target trigger. A trigger without arguments gives nullptr.
    if (TTriggerItem *argument = model_->ArgumentAt(vtTriggers_->currentIndex()))
        return argument;
    TTrigger *trigger = TargetTrigger();
    return trigger ? trigger->Args.First() : nullptr;
}

TTrigger *TriggersPage::AddTrigger()
{
    TTrigger *trigger = config_.AddTrigger();
    // Changed rebuilds the tree before IndexOf runs, so the new trigger already has a row to
    // select and scroll to.
    Changed();
    const QModelIndex row = model_->IndexOf(trigger, TriggerTreeModel::kTriggerRow);
    vtTriggers_->setCurrentIndex(row);
    vtTriggers_->scrollTo(row);
    return trigger;
}

TTriggerItem *TriggersPage::AddArgument()
{
    TTrigger *trigger = TargetTrigger();
    if (trigger == nullptr)
        return nullptr;
    TTriggerItem *argument = trigger->AddArgument();
    Changed();
    // The parent row is expanded first so the new argument row is visible once it becomes current.
    vtTriggers_->expand(model_->IndexOf(trigger, TriggerTreeModel::kTriggerRow));
    const QModelIndex row = model_->IndexOf(argument, TriggerTreeModel::kArgumentRow);
    vtTriggers_->setCurrentIndex(row);
    vtTriggers_->scrollTo(row);
    return argument;
}

void TriggersPage::DeleteArgument()
{
    TTriggerItem *argument = TargetArgument();
    if (argument == nullptr)
        return;
    // The owning trigger is found through the argument's parent row in the tree.
    TTrigger *trigger = model_->TriggerAt(model_->IndexOf(argument, TriggerTreeModel::kArgumentRow));
    // Rows of freed objects must not stay current while the tree is rebuilt.
    vtTriggers_->setCurrentIndex(model_->IndexOf(trigger, TriggerTreeModel::kTriggerRow));
    trigger->Args.DeleteItem(argument);
    Changed();
}

void TriggersPage::DeleteTrigger()
{
    TTrigger *trigger = TargetTrigger();
    if (trigger == nullptr)
        return;
    // The position is taken before deletion so a neighbour can be chosen afterwards. Deleting the
    // third of five triggers selects the new third, and deleting the last of three selects the new
    // second.
    const int position = config_.Triggers.IndexOf(trigger);
    // Clearing the current row before the delete keeps the view from holding an index to the freed
    // trigger or its arguments while the tree is rebuilt.
    vtTriggers_->setCurrentIndex({});
    config_.DeleteTrigger(trigger);
    Changed();
    // The trigger that took its place (or the new last one) becomes current.
    if (TTrigger *next = config_.Triggers.At(std::min(position, config_.Triggers.Count() - 1)))
        vtTriggers_->setCurrentIndex(model_->IndexOf(next, TriggerTreeModel::kTriggerRow));
}

} // namespace vantor
