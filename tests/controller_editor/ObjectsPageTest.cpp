// The page "Объекты": object tabs and their tags, the inner pages of an object frame,
// the page "Общие" (enabled box, name, entry point, revur number, directions), the
// list pages with their refusals, and what the document carries afterwards.
#include "VantorWindowFixture.h"

#include "app/ConfigFile.h"
#include "controller_editor/ObjectDirectionsModel.h"
#include "controller_editor/ObjectGeneralTab.h"
#include "controller_editor/ObjectItemFrames.h"
#include "controller_editor/ObjectItemList.h"
#include "controller_editor/ObjectsPage.h"
#include "controller_editor/USOObjectFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <functional>

namespace vantor::test {
namespace {

// Fixture for the objects page. Its helpers act through the page's add and delete popups, the way
// a user does, and then read the widgets, the object model or the saved document to check the
// result.
class ObjectsPageTest : public VantorWindowTest {
protected:
    // The static_cast only works if the window returns the ObjectsPage itself for kObjectsPage.
    ObjectsPage &Page()
    {
        return *static_cast<ObjectsPage *>(window_->PageWidget(TfmConfVantor::kObjectsPage));
    }

    // EXPECT_NE is used because gtest's ASSERT macros need a void function. If no frame exists,
    // the check fails and the dereference that follows then crashes.
    TfrmSOObject &AddObject()
    {
        AddFromMenu(TfmConfVantor::kObjectsPage, QStringLiteral("Добавить объект"));
        EXPECT_NE(Page().CurrentFrame(), nullptr);
        return *Page().CurrentFrame();
    }

    // "+" on an inner page of the current object.
    void AddItem(TfrmSOObject &frame, TfrmSOObject::InnerPage page, const QString &text)
    {
        // The add popup lists the items of the inner page that is shown, so the page must be shown
        // before its text can be found.
        frame.ShowPage(page);
        AddFromMenu(TfmConfVantor::kObjectsPage, text);
    }

    // "–" and the delete item of the current inner page (or "Удалить объект").
    void DeleteFromMenu(const QString &text)
    {
        // This is a void helper, so a failed ASSERT returns from it alone. The calling test then
        // goes on with its next statement.
        PressDelete(TfmConfVantor::kObjectsPage);
        QAction *action = FindAction(OpenPopup(), text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        action->trigger();
        // Closes the popup after the action so that no menu is still open when the next step opens
        // its own.
        ClosePopups();
    }

    // Collects the line texts in row order, so a comparison also checks the order.
    static QStringList Lines(ObjectItemList &list)
    {
        QStringList lines;
        for (int i = 0; i < list.Lines().count(); ++i)
            lines << list.Lines().item(i)->text();
        return lines;
    }

    // A null menu gives an empty list, so a popup that did not open fails the comparison instead
    // of crashing.
    static QStringList MenuTexts(QMenu *menu)
    {
        QStringList texts;
        if (menu != nullptr)
            for (QAction *action : menu->actions())
                texts << action->text();
        return texts;
    }

    // The position is zero-based, while frame tags start at 1. For example, the frame with Tag() 2
    // is stored at ObjectDocument(1).
    json::Json ObjectDocument(int position) { return Document()["sos"][static_cast<std::size_t>(position)]; }
};

TEST_F(ObjectsPageTest, ObjectsComeAndGoAndFramesKeepTheirPositionAsTag)
{
    // The page is shown first because isVisible() is only true for a widget whose parents are
    // shown too.
    window_->ShowPage(TfmConfVantor::kObjectsPage);
    auto *panel = Find<QLabel>("pnlNoObjects");
    EXPECT_EQ(panel->text(), "[Нет объектов]");
    EXPECT_TRUE(panel->isVisible());
    // With no object present, the add popup holds the object item and nothing else.
    EXPECT_EQ(MenuTexts(PressAdd(TfmConfVantor::kObjectsPage)), QStringList{"Добавить объект"});
    ClosePopups();

    TfrmSOObject &first = AddObject();
    TfrmSOObject &second = AddObject();
    EXPECT_FALSE(panel->isVisible());
    auto *tabs = Find<QTabWidget>("pgcObjects");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Объект: \"Новый светофорный объект 1\"");
    EXPECT_EQ(tabs->tabText(1), "Объект: \"Новый светофорный объект 2\"");
    EXPECT_EQ(tabs->currentWidget(), &second);
    // Each tag is the position plus one: the first tab gets 1 and the second gets 2.
    EXPECT_EQ(first.Tag(), 1);
    EXPECT_EQ(second.Tag(), 2);
    ASSERT_EQ(Document()["sos"].size(), 2u);
    EXPECT_EQ(ObjectDocument(1)["n"], "Новый светофорный объект 2");
    // The second object starts with revur number 2, the same number its default name carries.
    EXPECT_EQ(ObjectDocument(1)["revur_num"], 2);
    EXPECT_EQ(ObjectDocument(1)["en"], true);

    // Deleting the first object: the second takes position 1 and its tag follows.
    TSOObject *remaining = &second.Object();
    // "Удалить объект" removes the object of the current tab, so the first tab is selected before
    // it.
    tabs->setCurrentIndex(0);
    DeleteFromMenu(QStringLiteral("Удалить объект"));
    // The remaining frame still holds the same object. Only its tag moves from 2 to 1.
    ASSERT_EQ(Page().ObjectFrames().size(), 1u);
    EXPECT_EQ(&Page().ObjectFrames()[0]->Object(), remaining);
    EXPECT_EQ(Page().ObjectFrames()[0]->Tag(), 1);
    EXPECT_EQ(ObjectDocument(0)["n"], "Новый светофорный объект 2");

    // A third object is named by the new count.
    EXPECT_EQ(AddObject().Object().Name, "Новый светофорный объект 2");
    // The new object's name repeats that of the remaining one, since one object left gives number
    // 1+1=2. The two deletes then remove the current object and then the last one.
    DeleteFromMenu(QStringLiteral("Удалить объект"));
    DeleteFromMenu(QStringLiteral("Удалить объект"));
    EXPECT_EQ(Config().Objects.Count(), 0);
    // With the count back at zero, the placeholder panel returns and "sos" is an empty array.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(Document()["sos"].empty());
}

TEST_F(ObjectsPageTest, TheMenusFollowTheInnerPage)
{
    TfrmSOObject &frame = AddObject();
    // Null texts mark the general page, whose popups carry only the object items.
    const struct {
        TfrmSOObject::InnerPage page;
        const char *add;
        const char *remove;
    } pages[] = {
        {TfrmSOObject::kGeneralPage, nullptr, nullptr},
        {TfrmSOObject::kPhasesPage, "Добавить фазу", "Удалить фазу"},
        {TfrmSOObject::kCyclesPage, "Добавить цикл", "Удалить цикл"},
        {TfrmSOObject::kDayPlansPage, "Добавить сут. план", "Удалить сут. план"},
        {TfrmSOObject::kWeekPlansPage, "Добавить нед. план", "Удалить нед. план"},
        {TfrmSOObject::kYearPlansPage, "Добавить год. план", "Удалить год. план"},
    };
    for (const auto &p : pages) {
        frame.ShowPage(p.page);
        // The object items are always listed first, followed by the item of the current inner
        // page.
        QStringList add{"Добавить объект"}, remove{"Удалить объект"};
        if (p.add) {
            add << QString::fromUtf8(p.add);
            remove << QString::fromUtf8(p.remove);
        }
        // Streaming p.page prints the inner page that failed.
        EXPECT_EQ(MenuTexts(PressAdd(TfmConfVantor::kObjectsPage)), add) << p.page;
        ClosePopups();
        PressDelete(TfmConfVantor::kObjectsPage);
        EXPECT_EQ(MenuTexts(OpenPopup()), remove) << p.page;
        ClosePopups();
    }
}

TEST_F(ObjectsPageTest, TheGeneralPageEditsTheObject)
{
    TfrmSOObject &frame = AddObject();
    auto *box = frame.findChild<QGroupBox *>("gbxObject");
    auto *name = frame.findChild<QLineEdit *>("edObjectName");
    auto *revur = frame.findChild<QSpinBox *>("edRevurNumber");
    // All three child widgets must be found before any of them is used.
    ASSERT_TRUE(box && name && revur);
    EXPECT_EQ(box->title(), "   Включено ");
    EXPECT_EQ(name->text(), "Новый светофорный объект 1");
    EXPECT_EQ(revur->value(), 1);
    EXPECT_EQ(frame.General().EntryButton().text(), "[Нет]");

    // Focusing the field and selecting its text makes the typed text replace the default name.
    name->setFocus();
    name->selectAll();
    TypeText(name, QStringLiteral("Мира — Ленина"));
    // The tab caption follows the name while it is being typed.
    EXPECT_EQ(Find<QTabWidget>("pgcObjects")->tabText(0), "Объект: \"Мира — Ленина\"");
    revur->setValue(17);
    // Unchecking a checkable QGroupBox disables its children. The name field and the entry button
    // go dark, and the title switches to "Выключено".
    box->setChecked(false);
    EXPECT_EQ(box->title(), "   Выключено ");
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(frame.General().EntryButton().isEnabled());
    EXPECT_FALSE(frame.Object().Enabled);

    // All three edits (name, revur number and enabled) reach the document without any save step.
    const json::Json object = ObjectDocument(0);
    EXPECT_EQ(object["n"], "Мира — Ленина");
    EXPECT_EQ(object["revur_num"], 17);
    EXPECT_EQ(object["en"], false);

    box->setChecked(true);
    EXPECT_EQ(box->title(), "   Включено ");
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(ObjectDocument(0)["en"], true);
}

TEST_F(ObjectsPageTest, TheEntryPointMenuIsBuiltAnewEachTime)
{
    TfrmSOObject &frame = AddObject();
    // Two phases and one cycle are added, so the entry menu has content under "Фазы" and "Циклы".
    AddItem(frame, TfrmSOObject::kPhasesPage, QStringLiteral("Добавить фазу"));
    AddItem(frame, TfrmSOObject::kPhasesPage, QStringLiteral("Добавить фазу"));
    AddItem(frame, TfrmSOObject::kCyclesPage, QStringLiteral("Добавить цикл"));
    frame.ShowPage(TfrmSOObject::kGeneralPage);

    QPushButton &button = frame.General().EntryButton();
    QTest::mouseClick(&button, Qt::LeftButton);
    QApplication::processEvents();
    QMenu *menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(menu), (QStringList{"Фазы", "Циклы"})); // no plans yet
    // Each top-level item opens a submenu. The phase submenu lists the two added phases first,
    // then three more named phases the object already holds.
    EXPECT_EQ(MenuTexts(menu->actions()[0]->menu()),
              (QStringList{"Ф1", "Ф2", "Фаза КК", "Фаза ЖМ", "Фаза ОС"}));
    EXPECT_EQ(MenuTexts(menu->actions()[1]->menu()),
              (QStringList{"Цикл 1", "Цикл КК", "Цикл ЖМ", "Цикл ОС"}));
    // FindAction finds "Цикл ЖМ" from the top menu, so it also searches the submenus.
    FindAction(menu, QStringLiteral("Цикл ЖМ"))->trigger();
    ClosePopups();
    EXPECT_EQ(button.text(), "Цикл ЖМ");
    EXPECT_EQ(frame.Object().EntryKind, kRefCycle);
    // The entry is stored as a pair of kind name and number.
    EXPECT_EQ(ObjectDocument(0)["enter"], json::Json::parse(R"(["cycle", -2])"));

    // Plans appear once they exist, each list under its own submenu.
    AddItem(frame, TfrmSOObject::kDayPlansPage, QStringLiteral("Добавить сут. план"));
    AddItem(frame, TfrmSOObject::kYearPlansPage, QStringLiteral("Добавить год. план"));
    // The entry button is on the general page, so that page is shown again before the click.
    frame.ShowPage(TfrmSOObject::kGeneralPage);
    QTest::mouseClick(&button, Qt::LeftButton);
    QApplication::processEvents();
    menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    // The popup is rebuilt on each click. The two new plan lists now appear, and there is no
    // week-plan submenu because no week plan was added.
    EXPECT_EQ(MenuTexts(menu), (QStringList{"Фазы", "Циклы", "Сут. планы", "Год. планы"}));
    FindAction(menu, QStringLiteral("Год. план 1"))->trigger();
    ClosePopups();
    EXPECT_EQ(button.text(), "Год. план 1");
    EXPECT_EQ(ObjectDocument(0)["enter"], json::Json::parse(R"(["year", 1])"));
}

class ObjectDirectionsTest : public ObjectsPageTest {
protected:
    // Three transport groups give the configuration three directions, listed as "1Т", "2Т" and
    // "3Т".
    void SetUp() override
    {
        ObjectsPageTest::SetUp();
        for (int i = 0; i < 3; ++i)
            Config().AddGroup(GroupKind::Transport);
        ASSERT_EQ(Config().DirectionCount(), 3);
    }

    // Clicks the check box of a direction's row in an object's list.
    void ClickCheck(TfrmSOObject &frame, int row)
    {
        // The directions view is on the general page, and the click needs that page on screen.
        frame.ShowPage(TfrmSOObject::kGeneralPage);
        Click(&frame.General().DirectionsView(),
              frame.General().DirectionsModel().index(row, ObjectDirectionsModel::kCheckColumn));
    }

    // Reads the name column row by row. As the tests show, a row exists only for a direction that
    // is free or already held by this object.
    static QStringList Listed(TfrmSOObject &frame)
    {
        QStringList names;
        const ObjectDirectionsModel &model = frame.General().DirectionsModel();
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, ObjectDirectionsModel::kNameColumn).data().toString();
        return names;
    }
};

TEST_F(ObjectDirectionsTest, CheckedDirectionsGiveEveryPhaseItsEntries)
{
    TfrmSOObject &frame = AddObject();
    // A phase is added before any direction is checked. This shows that checking also adds entries
    // to phases that already exist.
    AddItem(frame, TfrmSOObject::kPhasesPage, QStringLiteral("Добавить фазу"));
    EXPECT_EQ(Listed(frame), (QStringList{"1Т", "2Т", "3Т"}));
    const ObjectDirectionsModel &model = frame.General().DirectionsModel();
    EXPECT_EQ(model.index(0, ObjectDirectionsModel::kDescriptionColumn).data().toString(), "Транспортная");
    for (int row = 0; row < 3; ++row)
        ClickCheck(frame, row);
    EXPECT_EQ(frame.Object().Directions.Count(), 3);
    // A phase added after the checks also gets one entry per checked direction.
    AddItem(frame, TfrmSOObject::kPhasesPage, QStringLiteral("Добавить фазу"));

    // Both the phase that was there and the new one have three entries in state 1.
    ASSERT_EQ(frame.Object().Phases.Count(), 2);
    for (TPhaseSO *phase : frame.Object().Phases) {
        ASSERT_EQ(phase->Entries.Count(), 3);
        for (TPhaseSOItem *entry : phase->Entries)
            EXPECT_EQ(entry->State, 1);
    }
    // "dirs" holds the numbers of the checked directions in order.
    EXPECT_EQ(ObjectDocument(0)["dirs"], json::Json::parse("[1, 2, 3]"));

    // Unchecking the second direction removes the second entry of every phase.
    for (TPhaseSO *phase : frame.Object().Phases)
        for (int i = 0; i < 3; ++i) {
            // Each entry gets a different Tmin (10, 20 and 30), so the later check can tell which
            // entry was removed.
            phase->Entry(i)->State = 2;
            phase->Entry(i)->Tmin = static_cast<std::uint16_t>(10 * (i + 1));
        }
    ClickCheck(frame, 1);
    EXPECT_EQ(model.index(1, 0).data(Qt::EditRole).toBool(), false);
    for (TPhaseSO *phase : frame.Object().Phases) {
        ASSERT_EQ(phase->Entries.Count(), 2);
        // The entries with Tmin 10 and 30 remain, so the entry of the unchecked second direction
        // is the one that went.
        EXPECT_EQ(phase->Entry(0)->Tmin, 10);
        EXPECT_EQ(phase->Entry(1)->Tmin, 30);
    }
    const json::Json object = ObjectDocument(0);
    EXPECT_EQ(object["dirs"], json::Json::parse("[1, 3]"));
    // Each row of "m" starts with the entry's state and its Tmin, matching the values set above.
    EXPECT_EQ(object["phases"][0]["m"], json::Json::parse("[[2, 10, 0, 0, 0, 0], [2, 30, 0, 0, 0, 0]]"));
}

TEST_F(ObjectDirectionsTest, ADirectionOfOneObjectIsNotListedInAnother)
{
    TfrmSOObject &a = AddObject();
    TfrmSOObject &b = AddObject();
    // Object a takes "1Т", so b no longer lists it.
    ClickCheck(a, 0);
    EXPECT_EQ(Listed(a), (QStringList{"1Т", "2Т", "3Т"}));
    EXPECT_EQ(Listed(b), (QStringList{"2Т", "3Т"}));
    // The list of b starts at "2Т", so its row 1 is "3Т".
    ClickCheck(b, 1); // "3Т"
    EXPECT_EQ(Listed(a), (QStringList{"1Т", "2Т"}));
    EXPECT_EQ(ObjectDocument(1)["dirs"], json::Json::parse("[3]"));

    // Unchecking frees the direction for the other object; deleting an object frees
    // all of its directions.
    ClickCheck(a, 0);
    EXPECT_EQ(Listed(b), (QStringList{"1Т", "2Т", "3Т"}));
    // After "1Т" is unchecked, a lists "1Т" and "2Т" ("3Т" is still held by b), so row 1 is "2Т".
    ClickCheck(a, 1); // "2Т"
    // Deletion acts on the current tab, so a is made current.
    Find<QTabWidget>("pgcObjects")->setCurrentWidget(&a);
    DeleteFromMenu(QStringLiteral("Удалить объект"));
    // Direction(1) is the zero-based second direction, "2Т". Deleting the object clears its owner.
    EXPECT_EQ(Config().Direction(1)->SOObject, nullptr);
    // The remaining object lists its own "3Т" together with the two freed directions.
    EXPECT_EQ(Listed(*Page().ObjectFrames()[0]), (QStringList{"1Т", "2Т", "3Т"}));
}

TEST_F(ObjectsPageTest, ListPagesAddSelectAndDeleteTheirItems)
{
    TfrmSOObject &frame = AddObject();
    ObjectItemList &cycles = frame.List(kRefCycle);
    for (int i = 0; i < 3; ++i)
        AddItem(frame, TfrmSOObject::kCyclesPage, QStringLiteral("Добавить цикл"));
    EXPECT_EQ(Lines(cycles), (QStringList{"Цикл 1", "Цикл 2", "Цикл 3"}));
    // Adding selects the new line, and the frame stack shows the page at the same index.
    EXPECT_EQ(cycles.Lines().currentRow(), 2); // the new line is selected
    EXPECT_EQ(cycles.Pages().currentIndex(), 2);

    // Clicking a line shows its frame, which shows its item (until the cycle editor
    // is in place: name and number).
    Click(&cycles.Lines(), cycles.Lines().model()->index(0, 0));
    // Clicking a line switches the frame stack to that line's page.
    EXPECT_EQ(cycles.Pages().currentIndex(), 0);
    EXPECT_EQ(cycles.CurrentFrame()->findChild<QLabel *>("lblItemName")->text(), "Цикл 1");
    EXPECT_EQ(cycles.CurrentFrame()->findChild<QLabel *>("lblItemNumber")->text(), "1");

    // The selected line goes and the line at its place becomes current.
    DeleteFromMenu(QStringLiteral("Удалить цикл"));
    // With the first line selected, "Цикл 1" goes, and row 0 now holds "Цикл 2".
    EXPECT_EQ(Lines(cycles), (QStringList{"Цикл 2", "Цикл 3"}));
    EXPECT_EQ(cycles.Lines().currentRow(), 0);
    // The current frame shows the object's new first cycle.
    EXPECT_EQ(&cycles.CurrentFrame()->Item(), frame.Object().Cycles[0]);
    // Without a selection the last one goes.
    cycles.Lines().setCurrentRow(-1);
    // With no row selected, the last line ("Цикл 3") is deleted.
    DeleteFromMenu(QStringLiteral("Удалить цикл"));
    EXPECT_EQ(Lines(cycles), QStringList{"Цикл 2"});
    EXPECT_EQ(ObjectDocument(0)["cycles"].size(), 1u);
    // The document keeps the item's own number, 2, and not its position.
    EXPECT_EQ(ObjectDocument(0)["cycles"][0]["i"], 2);
    EXPECT_EQ(ObjectDocument(0)["cycles"][0]["n"], "Цикл 2");
}

TEST_F(ObjectsPageTest, AFrameThatRenumbersItsItemHasThePagesReordered)
{
    // What a cycle or plan editor does after its number field took a number: the
    // list is re-sorted by the object, then the frame asks for a refresh.
    const struct {
        TfrmSOObject::InnerPage page;
        RefKind kind;
        const char *add;
        // The object renumbers the item and re-sorts its list. Moving number 1 to 9 puts that item
        // last.
        std::function<void(TSOObject &)> renumberFirst;
        QStringList lines;
    } kinds[] = {
        {TfrmSOObject::kCyclesPage,
         kRefCycle,
         "Добавить цикл",
         [](TSOObject &o) { o.RenumberCycle(o.Cycles[0], 9); },
         {"Цикл 2", "Цикл 3", "Цикл 9"}},
        {TfrmSOObject::kDayPlansPage,
         kRefDayPlan,
         "Добавить сут. план",
         [](TSOObject &o) { o.RenumberDayPlan(o.DayPlans[0], 9); },
         {"Сут.план 2", "Сут.план 3", "Сут.план 9"}},
        {TfrmSOObject::kYearPlansPage,
         kRefYearPlan,
         "Добавить год. план",
         [](TSOObject &o) { o.RenumberYearPlan(o.YearPlans[0], 9); },
         {"Год. план 2", "Год. план 3", "Год. план 9"}},
    };
    TfrmSOObject &frame = AddObject();
    // Each kind has its own list on its own inner page, so the kinds do not disturb each other.
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.add);
        for (int i = 0; i < 3; ++i)
            AddItem(frame, k.page, QString::fromUtf8(k.add));
        ObjectItemList &list = frame.List(k.kind);
        list.Lines().setCurrentRow(0);
        // The frame pointer is kept to check that the frame is moved in the list, not created
        // again.
        TObjectItemFrame *renumbered = list.CurrentFrame();
        TVantorObject *item = &renumbered->Item();
        k.renumberFirst(frame.Object());
        // This stands for the request a frame sends after its number field changed.
        emit renumbered->refreshRequested();

        EXPECT_EQ(Lines(list), k.lines);
        EXPECT_EQ(list.CurrentFrame(), renumbered);
        // The renumbered item moves from row 0 to row 2, the place of number 9, and stays
        // selected.
        EXPECT_EQ(list.Lines().currentRow(), 2);
        EXPECT_EQ(&list.Frames()[2]->Item(), item);
        EXPECT_EQ(renumbered->findChild<QLabel *>("lblItemNumber")->text(), "9");
    }
}

TEST_F(ObjectsPageTest, ItemsInUseAreMarkedAndCannotBeDeleted)
{
    // Each kind of item, made the entry point, is refused with its own text.
    const struct {
        TfrmSOObject::InnerPage page;
        RefKind kind;
        const char *add;
        const char *remove;
        const char *refusal;
    } kinds[] = {
        {TfrmSOObject::kPhasesPage, kRefPhase, "Добавить фазу", "Удалить фазу",
         "Фаза задействована в конфигурации!"},
        {TfrmSOObject::kCyclesPage, kRefCycle, "Добавить цикл", "Удалить цикл",
         "Цикл задействован в конфигурации!"},
        {TfrmSOObject::kDayPlansPage, kRefDayPlan, "Добавить сут. план", "Удалить сут. план",
         "Сут. план задействован в конфигурации!"},
        {TfrmSOObject::kWeekPlansPage, kRefWeekPlan, "Добавить нед. план", "Удалить нед. план",
         "Нед. план задействован в конфигурации!"},
        {TfrmSOObject::kYearPlansPage, kRefYearPlan, "Добавить год. план", "Удалить год. план",
         "Год. план задействован в конфигурации!"},
    };
    TfrmSOObject &frame = AddObject();
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.remove);
        // Empties the dialog texts gathered earlier, so that each kind's check sees only its own
        // refusal.
        dialogs_.Take();
        AddItem(frame, k.page, QString::fromUtf8(k.add));
        ObjectItemList &list = frame.List(k.kind);
        TVantorObject *item = &list.CurrentFrame()->Item();
        // Making the item the entry point is what marks it as in use.
        frame.Object().SetEntry(k.kind, item);
        // Without this refresh, the line would not show the marker icon.
        list.RefreshCurrent();
        EXPECT_FALSE(list.Lines().item(0)->icon().isNull()); // the marker
        // The delete is refused with an error dialog. The line and its frame stay.
        DeleteFromMenu(QString::fromUtf8(k.remove));
        EXPECT_EQ(dialogs_.Texts(ScriptedDialogs::Kind::Error), QStringList{QString::fromUtf8(k.refusal)});
        EXPECT_EQ(list.Lines().count(), 1);
        EXPECT_EQ(&list.CurrentFrame()->Item(), item);
        // Clearing the entry lets the next kind start with nothing in use, and it removes this
        // kind's marker.
        frame.Object().SetEntry(kRefNone, nullptr);
        list.RefreshCurrent();
        EXPECT_TRUE(list.Lines().item(0)->icon().isNull());
    }

    // A phase used by a cycle step: phase 2 is kept, phase 1 can go.
    ObjectItemList &phases = frame.List(kRefPhase);
    // The loop left one phase, so after this there are phases Ф1 and Ф2, and the cycle kept from
    // the loop is still there.
    AddItem(frame, TfrmSOObject::kPhasesPage, QStringLiteral("Добавить фазу"));
    // The cycle's new step uses phase 2, so Ф2 is in use while Ф1 is not.
    frame.Object().Cycles[0]->AddStep()->Phase = frame.Object().Phases[1];
    dialogs_.Take();
    // Row 1 is "Ф2", the phase the step uses.
    phases.Lines().setCurrentRow(1);
    DeleteFromMenu(QStringLiteral("Удалить фазу"));
    EXPECT_EQ(dialogs_.Texts(ScriptedDialogs::Kind::Error),
              QStringList{"Фаза задействована в конфигурации!"});
    EXPECT_EQ(Lines(phases), (QStringList{"Ф1", "Ф2"}));
    phases.Lines().setCurrentRow(0);
    DeleteFromMenu(QStringLiteral("Удалить фазу"));
    EXPECT_EQ(Lines(phases), QStringList{"Ф2"});
    EXPECT_EQ(ObjectDocument(0)["phases"].size(), 1u);
    // The step still refers to phase number 2, since deleting Ф1 does not renumber Ф2.
    EXPECT_EQ(ObjectDocument(0)["cycles"][0]["m"][0][0], 2);
}

TEST_F(ObjectsPageTest, TheExampleIntersectionShowsItsObject)
{
    // The example file is read from the source tree. An empty result stops the test.
    const auto root = ReadConfigFile(SourceDir() + QStringLiteral("/examples/crossroad.vt5"));
    ASSERT_TRUE(root.has_value());
    QString message;
    // On a failed load, message holds the reason, and it is printed with the failure.
    ASSERT_TRUE(window_->LoadConfigJson(*root, message)) << message.toStdString();
    window_->ShowPage(TfmConfVantor::kObjectsPage);

    ASSERT_EQ(Page().ObjectFrames().size(), 1u);
    TfrmSOObject &frame = *Page().ObjectFrames()[0];
    // The only object is at position 0, so its tag is 1.
    EXPECT_EQ(frame.Tag(), 1);
    EXPECT_EQ(Find<QTabWidget>("pgcObjects")->tabText(0), "Объект: \"Перекрёсток Ленина — Мира\"");
    EXPECT_EQ(frame.General().EntryButton().text(), "Праздники");
    EXPECT_EQ(Lines(frame.List(kRefPhase)), (QStringList{"Ф1", "Ф2", "Ф3", "Ф4"}));
    EXPECT_EQ(Lines(frame.List(kRefCycle)), (QStringList{"Цикл 1", "Цикл 2"}));
    EXPECT_EQ(Lines(frame.List(kRefDayPlan)), (QStringList{"Сут. план 1", "Сут. план 2"}));
    EXPECT_EQ(Lines(frame.List(kRefWeekPlan)), QStringList{"Нед. план 1"});
    EXPECT_EQ(Lines(frame.List(kRefYearPlan)), QStringList{"Год. план 1"});
    // Every phase runs in a cycle, every cycle and plan is used: all lines are marked.
    for (RefKind kind : {kRefPhase, kRefCycle, kRefDayPlan, kRefWeekPlan, kRefYearPlan}) {
        QListWidget &lines = frame.List(kind).Lines();
        for (int row = 0; row < lines.count(); ++row)
            EXPECT_FALSE(lines.item(row)->icon().isNull()) << lines.item(row)->text().toStdString();
    }
    // The example has eight directions that this object may list.
    EXPECT_EQ(frame.General().DirectionsModel().rowCount(), 8);
    // Loading a document does not count as a change.
    EXPECT_FALSE(window_->IsModified());

    // Loading a document again, while a phase frame is shown, replaces the pages.
    frame.ShowPage(TfrmSOObject::kPhasesPage);
    // A phase frame is made current, so the reload has to replace pages while one of them is on
    // screen.
    frame.List(kRefPhase).Lines().setCurrentRow(2);
    json::Json other = *root;
    // Removes the fourth phase and the fourth row of "m" in each of the two cycles.
    other["vantor5"]["sos"][0]["phases"].erase(3);
    other["vantor5"]["sos"][0]["cycles"][0]["m"].erase(3);
    other["vantor5"]["sos"][0]["cycles"][1]["m"].erase(3);
    ASSERT_TRUE(window_->LoadConfigJson(other, message)) << message.toStdString();
    ASSERT_EQ(Page().ObjectFrames().size(), 1u);
    EXPECT_EQ(Lines(Page().ObjectFrames()[0]->List(kRefPhase)), (QStringList{"Ф1", "Ф2", "Ф3"}));
    // A document with no objects leaves no frames and brings back the placeholder panel.
    other["vantor5"]["sos"] = json::Json::array();
    ASSERT_TRUE(window_->LoadConfigJson(other, message)) << message.toStdString();
    EXPECT_TRUE(Page().ObjectFrames().empty());
    EXPECT_TRUE(Find<QLabel>("pnlNoObjects")->isVisible());
}

} // namespace
} // namespace vantor::test
