// The page "Триггеры": adding and deleting triggers and arguments with "+" and "–"
// by the selection rules, the drop-down lists, check boxes and number editors of the
// tree, and what deleting a trigger does to the objects that refer to it.
#include "VantorWindowFixture.h"

#include "controller_editor/TriggerTreeModel.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeView>

namespace vantor::test {
namespace {

using Model = TriggerTreeModel;

// Runs three rounds of event processing, so that events posted while an earlier round is handled,
// such as a closed drop-down committing its choice, are handled before the test checks the result.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The triggers page's tree, "vtTriggers", has triggers as top-level rows and their arguments as
// child rows; the helpers below address cells by those 0-based rows.
class TriggersPageTest : public VantorWindowTest {
protected:
    QTreeView *Tree() { return Find<QTreeView>("vtTriggers"); }
    QAbstractItemModel *TreeModel() { return Tree()->model(); }
    // Row 0 is the trigger shown as "1ТРГ": the number shown is the row position plus one.
    QModelIndex Trigger(int row, int column = 0) { return TreeModel()->index(row, column); }
    QModelIndex Argument(int trigger, int row, int column = 0)
    {
        return TreeModel()->index(row, column, Trigger(trigger));
    }

    // Opens the page (from another one, so that it is shown anew).
    void Show()
    {
        window_->ShowPage(TfmConfVantor::kGeneralPage);
        window_->ShowPage(TfmConfVantor::kTriggersPage);
    }
    void Add(const char *item) { AddFromMenu(TfmConfVantor::kTriggersPage, QString::fromUtf8(item)); }
    // Presses "–" and triggers the named item of the popup that opens. A failed ASSERT_NE returns
    // only from this helper, so the test is marked failed but the caller goes on.
    void Delete(const char *item)
    {
        PressDelete(TfmConfVantor::kTriggersPage);
        QAction *action = FindAction(OpenPopup(), QString::fromUtf8(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        // Closes the popup, so that no menu is still open when the next step presses a button.
        ClosePopups();
    }
    void Select(const QModelIndex &index) { Tree()->setCurrentIndex(index); }
    void SelectNothing()
    {
        Tree()->clearSelection();
        // clearSelection alone leaves the current index in place, so the current index is reset
        // too, leaving neither a selection nor a current row.
        Tree()->setCurrentIndex({});
    }

    // Opens the drop-down of a cell and chooses the entry with this text.
    void Choose(const QModelIndex &index, const QString &text)
    {
        Click(Tree(), index);
        // The drop-down is an index widget placed on the cell by the click, not a separate dialog.
        auto *combo = qobject_cast<QComboBox *>(Tree()->indexWidget(index));
        ASSERT_NE(combo, nullptr);
        // Waits until the popup list is open, because key presses sent before that would go
        // nowhere.
        QTRY_VERIFY(combo->view()->isVisible());
        const int target = combo->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        // Moves by arrow keys from the current entry to the target, then Return commits it. For
        // example, from entry 0 to entry 3 this is three Down presses.
        for (int i = combo->currentIndex(); i < target; ++i)
            QTest::keyClick(combo->view(), Qt::Key_Down);
        for (int i = combo->currentIndex(); i > target; --i)
            QTest::keyClick(combo->view(), Qt::Key_Up);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        // Lets the closed editor write its value and remove itself before the caller checks the
        // configuration.
        Settle();
    }

    // Trigger 1 with two arguments, trigger 2 with one.
    void AddTwoTriggers()
    {
        // Trigger 1's first argument keeps the default block number 0 and its second gets 2, so
        // each argument can be told apart after a deletion.
        TTrigger *first = Config().AddTrigger();
        first->AddArgument();
        first->AddArgument()->BlockNumber = 2;
        Config().AddTrigger()->AddArgument()->BlockNumber = 3;
        // The triggers are added to the configuration directly, so the page is shown again to
        // rebuild the tree from them.
        Show();
    }
};

TEST_F(TriggersPageTest, TheTreeShowsTriggersAndTheirArguments)
{
    Show();
    // The placeholder label is a child of the tree's viewport and is shown only while there are no
    // triggers.
    auto *empty = Tree()->viewport()->findChild<QLabel *>("lblEmptyText");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "[Нет триггеров]");
    EXPECT_TRUE(empty->isVisible());

    QStringList captions;
    for (int column = 0; column < Model::kColumnCount; ++column)
        captions << TreeModel()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions,
              (QStringList{"*", "Наименование / Источник", "Лог. оп-ия / Номер бл.", "Постинв / Номер дт.",
                           "Сброс", "Напр / СО", "Фаза", "Своб", "Сраб", "Зан", "Неисп", "Освоб", "Инв"}));

    TTrigger *trigger = Config().AddTrigger();
    trigger->Name = "Вызов";
    trigger->ResetEvent = 16;
    trigger->ResetArg1 = 2;
    trigger->ResetArg2 = 5;
    TTriggerItem *argument = trigger->AddArgument();
    argument->Source = 2;
    argument->DetectorNumber = 7;
    Show();
    EXPECT_FALSE(empty->isVisible());
    // Event 16 shows as "Фаза" with its two arguments. A default trigger's operation shows as
    // "ИЛИ" and its inversion as "false".
    const QStringList row = {"1ТРГ", "Вызов", "ИЛИ", "false", "Фаза", "2", "5"};
    for (int column = 0; column < row.size(); ++column)
        EXPECT_EQ(Trigger(0, column).data().toString(), row[column]) << column;
    EXPECT_TRUE(Tree()->isExpanded(Trigger(0)));
    // On argument rows the columns hold argument fields: source 2 shows as "Бод", and the
    // inversion column holds the detector number.
    EXPECT_EQ(Argument(0, 0, Model::kNameColumn).data().toString(), "Бод");
    EXPECT_EQ(Argument(0, 0, Model::kNotColumn).data().toString(), "7");
    // These are the six detector-state columns from kFreeColumn on, Своб to Инв, matching the last
    // six values of each argument in the document.
    const bool flags[] = {false, true, true, true, true, false}; // a new argument's states
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Argument(0, 0, Model::kFreeColumn + i).data(Qt::EditRole).toBool(), flags[i]) << i;
}

TEST_F(TriggersPageTest, PlusAddsTriggersAndArgumentsByTheSelection)
{
    Show();
    QMenu *menu = PressAdd(TfmConfVantor::kTriggersPage);
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"Добавить триггер", "Добавить аргумент"}));
    // Without triggers an argument has nowhere to go.
    FindAction(menu, "Добавить аргумент")->trigger();
    ClosePopups();
    EXPECT_EQ(Config().Triggers.Count(), 0);

    Add("Добавить триггер");
    Add("Добавить триггер");
    ASSERT_EQ(TreeModel()->rowCount(), 2);
    EXPECT_EQ(Trigger(1).data().toString(), "2ТРГ");
    // A new trigger is written with an empty name, operation 1, no inversion, no arguments and
    // reset source 0.
    EXPECT_EQ(Document()["triggers"][1],
              json::Json::parse(R"({"n":"","log":1,"not":false,"args":[],"res":{"src":0,"args":[0]}})"));

    const struct {
        const char *selected; // "t1" trigger 1, "a1" trigger 1's first argument, "" nothing
        int trigger;          // receives the argument (0-based)
    } steps[] = {{"t1", 0}, {"a1", 0}, {"", 1}};
    for (const auto &step : steps) {
        const std::string selected = step.selected;
        if (selected == "t1")
            Select(Trigger(0));
        else if (selected == "a1")
            Select(Argument(0, 0));
        else
            SelectNothing();
        const int before = Config().Triggers[step.trigger]->Args.Count();
        Add("Добавить аргумент");
        EXPECT_EQ(Config().Triggers[step.trigger]->Args.Count(), before + 1) << selected;
        // The trigger that received the argument is expanded, so the new row is in view.
        EXPECT_TRUE(Tree()->isExpanded(Trigger(step.trigger))) << selected;
    }
    // Each argument is written as source, block number, detector number, then the six states.
    EXPECT_EQ(Document()["triggers"][0]["args"],
              json::Json::parse(
                  "[[0,0,0,false,true,true,true,true,false],[0,0,0,false,true,true,true,true,false]]"));
    EXPECT_EQ(Config().Triggers[1]->Args.Count(), 1);
}

TEST_F(TriggersPageTest, MinusDeletesArgumentsByTheSelection)
{
    AddTwoTriggers();
    // The selected argument row's argument.
    Select(Argument(0, 1));
    Delete("Удалить аргумент");
    ASSERT_EQ(Config().Triggers[0]->Args.Count(), 1);
    // The argument with block number 2 is removed, and the one with the default 0 is left.
    EXPECT_EQ(Config().Triggers[0]->Args[0]->BlockNumber, 0);
    // A trigger row: its first argument.
    AddTwoTriggers(); // trigger 3 (two arguments), trigger 4
    Select(Trigger(2));
    Delete("Удалить аргумент");
    ASSERT_EQ(Config().Triggers[2]->Args.Count(), 1);
    EXPECT_EQ(Config().Triggers[2]->Args[0]->BlockNumber, 2);
    // Nothing selected: the last trigger's first argument.
    SelectNothing();
    Delete("Удалить аргумент");
    EXPECT_EQ(Config().Triggers[3]->Args.Count(), 0);
    EXPECT_EQ(TreeModel()->rowCount(Trigger(3)), 0);
    EXPECT_EQ(Document()["triggers"][3]["args"], json::Json::array());
}

TEST_F(TriggersPageTest, MinusDeletesTriggersByTheSelection)
{
    AddTwoTriggers();
    Config().Triggers[0]->Name = "первый";
    Config().Triggers[1]->Name = "второй";
    Config().AddTrigger()->Name = "третий";
    Show();
    // Deleting here removes "второй", trigger 2.
    Select(Argument(1, 0)); // an argument row stands for its trigger
    Delete("Удалить триггер");
    ASSERT_EQ(Config().Triggers.Count(), 2);
    EXPECT_EQ(Config().Triggers[1]->Name, "третий");
    // The former "3ТРГ" now shows "2ТРГ", because the number is taken from the row position.
    EXPECT_EQ(Trigger(1).data().toString(), "2ТРГ"); // numbers follow the list
    // With nothing selected the last trigger, "третий", is deleted.
    SelectNothing();
    Delete("Удалить триггер");
    ASSERT_EQ(Config().Triggers.Count(), 1);
    EXPECT_EQ(Config().Triggers[0]->Name, "первый");
    Select(Trigger(0));
    Delete("Удалить триггер");
    EXPECT_EQ(Config().Triggers.Count(), 0);
    EXPECT_TRUE(Tree()->viewport()->findChild<QLabel *>("lblEmptyText")->isVisible());
    // Nothing left: both items are off.
    PressDelete(TfmConfVantor::kTriggersPage);
    ASSERT_NE(OpenPopup(), nullptr);
    for (QAction *action : OpenPopup()->actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(TriggersPageTest, ADeletedTriggerLeavesEveryPlaceThatUsedIt)
{
    // The transport group comes first, so the ISS group is written as sig_groups[1].
    Config().AddGroup(GroupKind::Transport);
    TTrendGroup *section = Config().AddGroup(GroupKind::ISS);
    TTrigger *first = Config().AddTrigger();
    TTrigger *second = Config().AddTrigger();
    section->AddTriggerRef(first);
    section->AddTriggerRef(second);
    TSOObject *object = Config().NewObject();
    object->AddDirection(Config().Direction(0));
    TPhaseSO *phase = object->NewPhase();
    phase->Entries[0]->Trigger = first;
    TCycle *cycle = object->NewCycle();
    TCycleItem *step = cycle->AddStep();
    step->Phase = phase;
    step->Trigger = first;
    TCycleItem *other = cycle->AddStep();
    other->Trigger = second;
    Show();

    Select(Trigger(0));
    Delete("Удалить триггер");
    // Each reference to the deleted trigger, in cycle steps and phase entries, is cleared to null,
    // while references to the other trigger stay.
    EXPECT_EQ(step->Trigger, nullptr);
    EXPECT_EQ(phase->Entries[0]->Trigger, nullptr);
    EXPECT_EQ(other->Trigger, second);
    EXPECT_EQ(section->Triggers.Count(), 1);

    const json::Json v = Document();
    // The step's trigger is written at position 5 as 0 for none, or as the referenced trigger's
    // 1-based list position.
    EXPECT_EQ(v["sos"][0]["cycles"][0]["m"][0][5], 0);
    EXPECT_EQ(v["sos"][0]["cycles"][0]["m"][1][5], 1); // the second trigger is now the first
    EXPECT_EQ(v["sig_groups"][1]["dirs"], json::Json::parse("[-1]"));
    // The signal-group page no longer lists it.
    window_->ShowPage(TfmConfVantor::kSigGroupsPage);
    auto *groups = Find<QAbstractItemView>("vtSigGroups");
    // The ISS group's row has one child left, the reference to the remaining trigger.
    EXPECT_EQ(groups->model()->rowCount(groups->model()->index(1, 0)), 1);
}

TEST_F(TriggersPageTest, DropDownsChooseTheOperationEventAndSource)
{
    AddTwoTriggers();
    Choose(Trigger(0, Model::kLogColumn), QStringLiteral("Искл ИЛИ"));
    // "Искл ИЛИ" is stored as operation 3.
    EXPECT_EQ(Config().Triggers[0]->Log, 3);
    EXPECT_EQ(Trigger(0, Model::kLogColumn).data().toString(), "Искл ИЛИ");
    // After a choice is made the drop-down is removed from the cell.
    EXPECT_EQ(Tree()->indexWidget(Trigger(0, Model::kLogColumn)), nullptr);

    // The 18 events, preset to the current one.
    Click(Tree(), Trigger(0, Model::kResetColumn));
    auto *combo = qobject_cast<QComboBox *>(Tree()->indexWidget(Trigger(0, Model::kResetColumn)));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 18);
    EXPECT_EQ(combo->itemText(17), "Конец фазы");
    EXPECT_EQ(combo->currentIndex(), 0);
    // Escape closes the list and keeps the event.
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    // The highlight moved by Down is not committed, because Escape closes the list without a
    // choice.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(Tree()->indexWidget(Trigger(0, Model::kResetColumn)), nullptr);
    EXPECT_EQ(Config().Triggers[0]->ResetEvent, 0);

    Choose(Argument(0, 1, Model::kNameColumn), QStringLiteral("Блок"));
    // "Блок" is stored as source 1, which is also the argument's first value in the document.
    EXPECT_EQ(Config().Triggers[0]->Args[1]->Source, 1);
    EXPECT_EQ(Document()["triggers"][0]["args"][1][0], 1);
    EXPECT_EQ(Document()["triggers"][0]["log"], 3);
}

TEST_F(TriggersPageTest, ResetArgumentsShowFromTheirEvents)
{
    AddTwoTriggers();
    const QModelIndex name = Trigger(0, Model::kNameColumn);
    const QModelIndex arg1 = Trigger(0, Model::kResetArg1Column);
    const QModelIndex arg2 = Trigger(0, Model::kResetArg2Column);
    const struct {
        const char *event;
        // arg1 and arg2 tell which reset arguments the event makes editable. Editable ones show
        // their value, 0 here, and the others show empty.
        bool arg1, arg2;
    } events[] = {{"Каждая секунда", false, false}, {"Промтакт в красный", true, false},
                  {"Конец зеленого", true, false},  {"Старт фазы", true, true},
                  {"Конец фазы", true, true},       {"Нет", false, false}};
    for (const auto &e : events) {
        Choose(Trigger(0, Model::kResetColumn), QString::fromUtf8(e.event));
        SCOPED_TRACE(e.event);
        EXPECT_TRUE(name.flags() & Qt::ItemIsEditable);
        EXPECT_EQ(bool(arg1.flags() & Qt::ItemIsEditable), e.arg1);
        EXPECT_EQ(bool(arg2.flags() & Qt::ItemIsEditable), e.arg2);
        EXPECT_EQ(arg1.data().toString(), e.arg1 ? "0" : "");
        EXPECT_EQ(arg2.data().toString(), e.arg2 ? "0" : "");
    }

    // "Каждая секунда": a click on the arguments opens nothing.
    Choose(Trigger(0, Model::kResetColumn), QStringLiteral("Каждая секунда"));
    Tree()->setCurrentIndex(arg1);
    Click(Tree(), arg1);
    EXPECT_EQ(Tree()->indexWidget(arg1), nullptr);

    Choose(Trigger(0, Model::kResetColumn), QStringLiteral("Фаза"));
    // Event "Фаза" is written as source 16 with both arguments.
    EditCell(Tree(), arg1, QStringLiteral("3"));
    EditCell(Tree(), arg2, QStringLiteral("12"));
    // Surrounding spaces are trimmed from the name before it is stored.
    EditCell(Tree(), name, QStringLiteral("  Вызов с кнопки "));
    const json::Json trigger = Document()["triggers"][0];
    EXPECT_EQ(trigger["res"], json::Json::parse(R"({"src":16,"args":[3,12]})"));
    EXPECT_EQ(trigger["n"], "Вызов с кнопки");
    // A direction event writes its one argument only.
    Choose(Trigger(0, Model::kResetColumn), QStringLiteral("Зеленый"));
    EXPECT_EQ(Document()["triggers"][0]["res"], json::Json::parse(R"({"src":11,"args":[3]})"));
}

TEST_F(TriggersPageTest, CheckBoxesToggleWithAClickAndNumbersAreTyped)
{
    AddTwoTriggers();
    // A click toggles a check box cell at once, without opening an editor widget.
    Click(Tree(), Trigger(0, Model::kNotColumn));
    EXPECT_TRUE(Config().Triggers[0]->Not);
    EXPECT_EQ(Tree()->indexWidget(Trigger(0, Model::kNotColumn)), nullptr);
    // Each detector state of an argument, in column order.
    for (int column = Model::kFreeColumn; column < Model::kColumnCount; ++column)
        Click(Tree(), Argument(0, 0, column));
    EXPECT_EQ(Document()["triggers"][0]["args"][0],
              json::Json::parse("[0,0,0,true,false,false,false,false,true]"));
    EXPECT_EQ(Document()["triggers"][0]["not"], true);

    // On argument rows the operation column edits the block number and the inversion column edits
    // the detector number, written as values 1 and 2 of the argument.
    EditCell(Tree(), Argument(0, 0, Model::kLogColumn), QStringLiteral("4"));
    EditCell(Tree(), Argument(0, 0, Model::kNotColumn), QStringLiteral("11"));
    EXPECT_EQ(Document()["triggers"][0]["args"][0][1], 4);
    EXPECT_EQ(Document()["triggers"][0]["args"][0][2], 11);
    // Trigger rows have no detector states.
    EXPECT_FALSE(Trigger(0, Model::kFreeColumn).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Argument(0, 0, Model::kResetColumn).flags() & Qt::ItemIsEditable);
}

} // namespace
} // namespace vantor::test
