// The Sollo-4 window through its controls: general settings, the day-plan tree,
// week plans, year plan and holidays with their menus and "+"/"–", documents and
// files.
#include "devices/sollo/UConfSollo.h"

#include "app/ConfigFile.h"
#include "app/ConfigScrambler.h"
#include "app/FileIo.h"
#include "app/Settings.h"
#include "app/UMain.h"
#include "app/UserDialogs.h"
#include "devices/sollo/RodadodDayPlans.h"
#include "devices/sollo/RodadodHolidaysFrame.h"
#include "devices/sollo/RodadodWeekPlansFrm.h"
#include "devices/sollo/RodadodYearPlanFrm.h"

#include "TempHome.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

using namespace vantor;
using namespace vantor::test;

namespace {

// Each test gets its own window, shown and activated before the test starts. dialogs_ is declared
// before window_, so it exists for the window's whole life and is destroyed after it; tests read
// from it the texts of the error dialogs the window showed.
class SolloWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ShowActive(window_); }

    // Returns the members inside "sollo" of what the window would save at this moment.
    json::Json Written() { return window_.GetConfigJson()->at("sollo"); }
    QAction &Action(const char *name) { return *Find<QAction>(window_, name); }
    sollo::SolloTreeView &Tree(const char *name) { return *Find<sollo::SolloTreeView>(window_, name); }
    // Page values are used directly as tab indices.
    void ShowPage(TfmConfSollo::Page page) { window_.pages()->setCurrentIndex(page); }
    void Focus(sollo::SolloTreeView &view, const QModelIndex &index)
    {
        // Settle runs after moving the current row, so the checks that follow see what the window
        // derives from that row, such as which actions are enabled.
        view.setCurrentIndex(index);
        Settle();
    }
    // Clicks a cell that opens a menu and chooses the entry with this text.
    void ChooseFromMenu(sollo::SolloTreeView &view, const QModelIndex &index, QMenu &menu,
                        const QString &text)
    {
        // The click itself must open the menu. The chosen entry must also be enabled, so a
        // disabled choice fails instead of being triggered.
        ClickCell(view, index);
        ASSERT_TRUE(menu.isVisible()) << menu.objectName().toStdString();
        for (QAction *action : menu.actions())
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                // Triggering an action does not close a popup menu, so the menu is hidden by hand
                // before settling.
                action->trigger();
                menu.hide();
                Settle();
                return;
            }
        FAIL() << "no menu entry " << text.toStdString();
    }
    QStringList MenuTexts(const QMenu &menu, bool enabledOnly = false)
    {
        // Separators are always left out, and with enabledOnly disabled entries are too. That is
        // how tests see what a menu lets the user choose.
        QStringList texts;
        for (const QAction *action : menu.actions())
            if (!action->isSeparator() && (!enabledOnly || action->isEnabled()))
                texts << action->text();
        return texts;
    }

    ScriptedDialogs dialogs_;
    TfmConfSollo window_;
};

TEST_F(SolloWindowTest, ANewWindowShowsItsPagesAndGeneralSettings)
{
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Конфигурация Sollo"));
    EXPECT_EQ(window_.deviceTag(), kSolloTag);
    const QStringList captions = {"Общие",     "Суточные планы", "Недельные планы", "Годовой план",
                                  "Праздники", "Звуковые файлы", "Программа (зел)", "Программа (крас)"};
    ASSERT_EQ(window_.pages()->count(), captions.size());
    for (int page = 0; page < captions.size(); ++page)
        EXPECT_EQ(window_.pages()->tabText(page), captions[page]) << page;
    EXPECT_EQ(window_.pages()->currentIndex(), TfmConfSollo::kGeneralPage);
    // On the general page neither "+" nor "–" has anything to act on.
    EXPECT_FALSE(Action("actPlus").isEnabled());
    EXPECT_FALSE(Action("actMinus").isEnabled());
    EXPECT_EQ(Find<QLineEdit>(window_, "edProjectName")->text(), QStringLiteral("Новая конфигурация"));
    // The time zone defaults to the system's entry, the same one a new device writes.
    EXPECT_EQ(Find<QComboBox>(window_, "cbTimeZone")->currentText(), SystemTimeZoneEntry().displayName);
    auto *volume = Find<QDoubleSpinBox>(window_, "edVolume");
    EXPECT_EQ(volume->text(), QStringLiteral("0 db"));
    EXPECT_FALSE(window_.IsModified());

    // Typing replaces the selected text, and Tab moves the focus away, which commits the typed -12
    // to the spin box.
    volume->setFocus();
    volume->selectAll();
    QTest::keyClicks(volume, "-12");
    QTest::keyClick(volume, Qt::Key_Tab);
    // Ticking cbCycles writes lc as 2, matching LearnTwoCycles in the document.
    Find<QCheckBox>(window_, "cbCycles")->click();
    Find<QCheckBox>(window_, "cbAdaptiveNoise")->click();
    Find<QLineEdit>(window_, "edProjectName")->setText(QStringLiteral("Переход у школы"));
    const json::Json written = Written();
    EXPECT_EQ(written["vol"], -12);
    EXPECT_EQ(written["lc"], 2);
    EXPECT_EQ(written["adaptive"], true);
    EXPECT_EQ(written["n"], "Переход у школы");
    EXPECT_TRUE(window_.IsModified());
}

TEST_F(SolloWindowTest, DayPlansGrowAndShrinkByTheirRules)
{
    ShowPage(TfmConfSollo::kDayPlansPage);
    auto &tree = Tree("vtRodadodDayPlans");
    QAbstractItemModel &model = *tree.model();
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex plan = model.index(0, 0);
    EXPECT_FALSE(plan.data(Qt::DecorationRole).isNull()) << "the default plan is used: anchor";
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Новый суточный план"));
    EXPECT_TRUE(Action("actPlus").isEnabled()) << "no row focused: a new plan";

    // The used plan cannot go; its only item cannot either.
    Focus(tree, plan);
    EXPECT_FALSE(Action("actMinus").isEnabled());
    Focus(tree, model.index(0, 0, plan));
    EXPECT_FALSE(Action("actMinus").isEnabled());
    // With the item focused, "+" adds an item after it by the insertion rule, one hour after
    // 00:00.
    Action("actPlus").trigger();
    Settle();
    ASSERT_EQ(model.rowCount(plan), 2);
    EXPECT_EQ(model.index(1, 0, plan).data(Qt::EditRole).toInt(), 60) << "01:00";
    EXPECT_EQ(tree.currentIndex().row(), 1) << "the new item is focused";
    // The document reflects the new row at once, as hour 1 and minute 0.
    EXPECT_EQ(Written()["plans"]["days"][0]["plan"][1], json::Json::array({1, 0, 0, 0}));

    // The time editor is limited by the neighbours: after 00:00, up to 23:59.
    const QModelIndex time = model.index(1, 0, plan);
    // Clicking a time cell opens a QTimeEdit bounded by the item's neighbours. The lower bound is
    // one minute after the previous 00:00, and the upper bound is the last minute, since no item
    // follows.
    ClickCell(tree, time);
    auto *editor = qobject_cast<QTimeEdit *>(tree.indexWidget(time));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->minimumTime(), QTime(0, 1));
    EXPECT_EQ(editor->maximumTime(), QTime(23, 59));
    editor->setTime(QTime(7, 30));
    // Return commits the editor's value to the model.
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    // A volume typed into a step.
    const QModelIndex volume = model.index(1, 1, plan);
    ClickCell(tree, volume);
    auto *spin = qobject_cast<QSpinBox *>(tree.indexWidget(volume));
    ASSERT_NE(spin, nullptr);
    // A value set in the volume editor and committed with Return reaches both the cell and the
    // written row.
    spin->setValue(-20);
    QTest::keyClick(spin, Qt::Key_Return);
    Settle();
    EXPECT_EQ(model.index(1, 1, plan).data(Qt::DisplayRole).toInt(), -20);
    EXPECT_EQ(Written()["plans"]["days"][0]["plan"][1], json::Json::array({7, 30, -20, 0}));

    // A second plan with the plan row focused goes behind it and can be deleted.
    Focus(tree, plan);
    Action("actPlus").trigger();
    Settle();
    ASSERT_EQ(model.rowCount(), 2);
    // The new plan is focused. Nothing uses it, so it has no decoration and can be deleted.
    EXPECT_EQ(tree.currentIndex(), model.index(1, 0));
    EXPECT_TRUE(model.index(1, 0).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(Action("actMinus").isEnabled());
    Action("actMinus").trigger();
    Settle();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(tree.currentIndex().row(), 0) << "the focus goes to the previous plan";

    // At seven plans "+" stops.
    tree.setCurrentIndex({});
    for (int i = 0; i < 6; ++i)
        Action("actPlus").trigger();
    Settle();
    // Even with a plan row focused, "+" stays disabled at seven plans.
    Focus(tree, model.index(6, 0));
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_FALSE(Action("actPlus").isEnabled());
}

TEST_F(SolloWindowTest, WeekPlansTakeWeekdaysAndDayPlansFromTheirMenus)
{
    ShowPage(TfmConfSollo::kWeekPlansPage);
    auto &tree = Tree("vtWeekPlans");
    QAbstractItemModel &model = *tree.model();
    // The frame owns the weekday and day-plan menus used below.
    auto *frame = Find<sollo::TRodadodWeekPlansFrame>(window_, "fRodadodWeekPlansFrame");
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isNull()) << "used by the year plan";
    // Day rows show the weekday abbreviation in column 0 and the day plan as "name (#number)" in
    // column 1.
    EXPECT_EQ(model.index(0, 0, model.index(0, 0)).data().toString(), QStringLiteral("Пн"));
    EXPECT_EQ(model.index(0, 1, model.index(0, 0)).data().toString(),
              QStringLiteral("Новый суточный план (#1)"));

    // A new week plan starts on Monday: other plans' days do not count.
    Action("actPlus").trigger();
    Settle();
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex second = model.index(1, 0);
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("Новый недельный план"));
    EXPECT_NE(tree.indexWidget(model.index(1, 1)), nullptr) << "its name opens for editing";
    EXPECT_EQ(model.index(0, 0, second).data().toString(), QStringLiteral("Пн"));
    EXPECT_TRUE(Action("actMinus").isEnabled()) << "two plans, the new one unused";

    // Another day after Monday takes Tuesday; Monday and Tuesday are then taken.
    Focus(tree, model.index(0, 0, second));
    Action("actPlus").trigger();
    Settle();
    ASSERT_EQ(model.rowCount(second), 2);
    EXPECT_EQ(model.index(1, 0, second).data().toString(), QStringLiteral("Вт"));
    // The menu opened from Monday's row disables that row's own weekday and every weekday already
    // taken in the plan.
    ChooseFromMenu(tree, model.index(0, 0, second), *frame->weekDaysMenu(), QStringLiteral("Сб"));
    EXPECT_EQ(MenuTexts(*frame->weekDaysMenu(), true), (QStringList{"Ср", "Чт", "Пт", "Сб", "Вс"}))
        << "the menu of Monday had Monday and Tuesday disabled";
    // Re-sorted by weekday: Tuesday, then Saturday.
    EXPECT_EQ(model.index(0, 0, second).data().toString(), QStringLiteral("Вт"));
    EXPECT_EQ(model.index(1, 0, second).data().toString(), QStringLiteral("Сб"));
    // The days are weekdays 1 and 5, both on day plan 1, because the inserted Tuesday took
    // Monday's day plan.
    EXPECT_EQ(Written()["plans"]["week"][1]["plan"], json::Json::parse("[[1,1],[5,1]]"));

    // The day plan of a day from pmDayPlans; the current one is disabled.
    auto *dayPlans = Find<sollo::TRodadodDayPlansEditor>(window_, "fRodadodDayPlans");
    // A day plan added directly to the device is not seen until both editors rebuild from it.
    window_.device().DayPlans.push_back(std::make_unique<sollo::TRodadodDayPlan>(QStringLiteral("Ночь")));
    dayPlans->Rebuild();
    frame->Rebuild();
    const QModelIndex saturday = model.index(1, 1, model.index(1, 0));
    // Menu entries read "name [#number]", while cells read "name (#number)".
    ChooseFromMenu(tree, saturday, *frame->dayPlansMenu(), QStringLiteral("Ночь [#2]"));
    EXPECT_EQ(MenuTexts(*frame->dayPlansMenu()), (QStringList{"Новый суточный план [#1]", "Ночь [#2]"}));
    EXPECT_EQ(model.index(1, 1, model.index(1, 0)).data().toString(), QStringLiteral("Ночь (#2)"));
    // The menu choice links the day plan, so its use count rises, and the day-plan page then marks
    // it used and keeps "–" disabled.
    EXPECT_EQ(window_.device().DayPlans[1]->UseCount(), 1);
    ShowPage(TfmConfSollo::kDayPlansPage);
    Focus(Tree("vtRodadodDayPlans"), Tree("vtRodadodDayPlans").model()->index(1, 0));
    EXPECT_FALSE(Action("actMinus").isEnabled()) << "a day plan a week plan uses cannot be deleted";
    EXPECT_FALSE(Tree("vtRodadodDayPlans").model()->index(1, 0).data(Qt::DecorationRole).isNull());

    // The plan the year plan uses cannot go.
    ShowPage(TfmConfSollo::kWeekPlansPage);
    Focus(tree, model.index(0, 0));
    EXPECT_FALSE(Action("actMinus").isEnabled());
}

TEST_F(SolloWindowTest, YearPlanEntriesAndHolidaysGoToTheFirstFreeDate)
{
    ShowPage(TfmConfSollo::kYearPlanPage);
    auto &year = Tree("vtYearPlan");
    EXPECT_FALSE(Action("actMinus").isEnabled()) << "nothing focused";
    // With nothing focused, "+" adds an entry at the first free date from the year's start. Day 1
    // of month 1 is taken, so the entry gets the 2nd and links week plan 1.
    Action("actPlus").trigger();
    Settle();
    ASSERT_EQ(year.model()->rowCount(), 2);
    EXPECT_EQ(year.model()->index(1, 0).data(Qt::EditRole).toDate(), QDate(2000, 1, 2));
    EXPECT_EQ(year.model()->index(1, 1).data().toString(), QStringLiteral("Новый недельный план (#1)"));
    auto *dateEditor = qobject_cast<QDateEdit *>(year.indexWidget(year.model()->index(1, 0)));
    ASSERT_NE(dateEditor, nullptr) << "the new entry's date opens for editing";
    // Dates are written as zero-based month and day, so 2000-03-10 becomes [2,9].
    dateEditor->setDate(QDate(2000, 3, 10));
    QTest::keyClick(dateEditor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Written()["plans"]["year"], json::Json::parse(R"([{"plan":[[0,0,1],[2,9,1]]}])"));
    EXPECT_TRUE(Action("actMinus").isEnabled());
    Action("actMinus").trigger();
    Settle();
    EXPECT_EQ(year.model()->rowCount(), 1);
    Focus(year, year.model()->index(0, 0));
    EXPECT_FALSE(Action("actMinus").isEnabled()) << "the last entry stays";

    ShowPage(TfmConfSollo::kHolidaysPage);
    auto &holidays = Tree("vtHolidays");
    auto *frame = Find<sollo::THolidaysFrame>(window_, "fHolidaysFrame");
    ASSERT_EQ(holidays.model()->rowCount(), 12);
    EXPECT_EQ(holidays.model()->index(0, 1).data().toString(), QStringLiteral("Новый год"));
    // With the first holiday focused, the search starts at its date. Days 1 to 5 of month 1 are
    // taken, so the new holiday gets the 6th and the default name.
    Focus(holidays, holidays.model()->index(0, 0));
    Action("actPlus").trigger();
    Settle();
    ASSERT_EQ(holidays.model()->rowCount(), 13);
    const QModelIndex added = holidays.currentIndex();
    EXPECT_EQ(added.siblingAtColumn(0).data(Qt::EditRole).toDate(), QDate(2000, 1, 6));
    EXPECT_EQ(added.siblingAtColumn(1).data().toString(), QStringLiteral("Праздничный день"));
    EXPECT_EQ(added.row(), 5) << "sorted between 5 and 7 January";
    EXPECT_NE(holidays.indexWidget(added.siblingAtColumn(1)), nullptr) << "the name opens for editing";
    Settle();

    // A holiday's day plan: "[нет]" only while it has one; a chosen plan cannot be deleted.
    ChooseFromMenu(holidays, holidays.model()->index(5, 2), *frame->dayPlansMenu(),
                   QStringLiteral("Новый суточный план [#1]"));
    // When the menu is reopened, the chosen plan is disabled and "[нет]" is offered to clear it.
    ClickCell(holidays, holidays.model()->index(5, 2));
    EXPECT_EQ(MenuTexts(*frame->dayPlansMenu(), true), QStringList{"[нет]"}) << "the chosen plan is disabled";
    frame->dayPlansMenu()->hide();
    EXPECT_EQ(holidays.model()->index(5, 2).data().toString(), QStringLiteral("Новый суточный план (#1)"));
    // Row 5 is written as [0,5,1]: month index 0, day index 5 and day plan 1.
    EXPECT_EQ(Written()["plans"]["special"][5],
              json::Json::parse(R"({"n":"Праздничный день","plan":[[0,5,1]]})"));
    Focus(holidays, holidays.model()->index(5, 0));
    // The added holiday can be removed, which brings the count back to the twelve defaults.
    Action("actMinus").trigger();
    Settle();
    EXPECT_EQ(holidays.model()->rowCount(), 12);
}

TEST_F(SolloWindowTest, FullListsReportTheFreeDateError)
{
    ShowPage(TfmConfSollo::kHolidaysPage);
    auto &holidays = Tree("vtHolidays");
    // Eight more holidays fill the twenty; "+" then stops.
    for (int i = 0; i < 8; ++i) {
        holidays.setCurrentIndex({});
        Action("actPlus").trigger();
        Settle();
    }
    EXPECT_EQ(holidays.model()->rowCount(), 20);
    EXPECT_FALSE(Action("actPlus").isEnabled());

    // A date outside the reference year (only a model can hold one) is reported.
    ShowPage(TfmConfSollo::kYearPlanPage);
    window_.device().YearPlan[0]->date = QDate(2001, 1, 1);
    Action("actPlus").trigger();
    Settle();
    // The thrown text reaches the user as an error dialog, and no year entry is added.
    EXPECT_EQ(dialogs_.Texts(ScriptedDialogs::Kind::Error),
              QStringList{"Get first free date error: holiday out of year"});
    EXPECT_EQ(window_.device().YearPlan.size(), 1u);
}

TEST_F(SolloWindowTest, DocumentsLoadIntoEveryPageAndBadOnesAreRefused)
{
    const std::string text =
        R"({"sollo":{"ver":1,"n":"Школа","id":5,"vol":3,"adaptive":false,"lc":2,"geo":{"tz":330,"tzname":"(UTC+05:30) Где-то"},)"
        R"("files":[{"file":"/nowhere/x.wav","n":"Икс","vol":0}],"progs":{"red":[],"green":[{"n":"Программа 1","sec":0,)"
        R"("tacts":[{"sec":-5,"file":1,"rep":-1}]}]},"plans":{"days":[{"n":"Д1","plan":[[0,0,1,2],[8,0,3,4]]},)"
        R"({"n":"Д2","plan":[[0,0,0,0]]}],"week":[{"n":"Н1","plan":[[0,1],[6,2]]}],"year":[{"plan":[[0,0,1]]}],)"
        R"("special":[{"n":"П","plan":[[11,30,2]]}]}}})";
    QString message;
    // Loading fills every page, and a compact write gives back the exact text, so nothing in the
    // document is lost through the window.
    ASSERT_TRUE(window_.LoadConfigJson(*json::ParseObject(text), message)) << message.toStdString();
    EXPECT_EQ(json::RenderCompact(*window_.GetConfigJson()), text);
    EXPECT_EQ(Find<QComboBox>(window_, "cbTimeZone")->currentText(), QStringLiteral("(UTC+05:30) Где-то"));
    EXPECT_TRUE(Find<QCheckBox>(window_, "cbCycles")->isChecked());
    EXPECT_EQ(Tree("vtRodadodDayPlans").model()->rowCount(), 2);
    // Week row [6,2] shows day plan 2 by name and number.
    EXPECT_EQ(
        Tree("vtWeekPlans").model()->index(1, 1, Tree("vtWeekPlans").model()->index(0, 0)).data().toString(),
        QStringLiteral("Д2 (#2)"));
    EXPECT_EQ(Tree("vtHolidays").model()->rowCount(), 1);
    // Holiday [11,30,2] is the last day of the reference year.
    EXPECT_EQ(Tree("vtHolidays").model()->index(0, 0).data(Qt::EditRole).toDate(), QDate(2000, 12, 31));

    // A document without "sollo" is refused, and the window keeps showing the configuration it
    // already had.
    EXPECT_FALSE(window_.LoadConfigJson(*json::ParseObject(R"({"navet":{}})"), message));
    EXPECT_EQ(message, QStringLiteral("Некорректная конфигурация"));
    EXPECT_EQ(Find<QLineEdit>(window_, "edProjectName")->text(), QStringLiteral("Школа"));
    // Here the read stops at the week plan, after the name and one day plan. The message counts
    // that one day plan, and the window shows what was read before the failure.
    EXPECT_FALSE(window_.LoadConfigJson(
        *json::ParseObject(
            R"({"sollo":{"n":"Стоп","plans":{"days":[{"n":"Один"}],"week":[{"plan":[[0,3]]}]}}})"),
        message));
    EXPECT_EQ(message, QStringLiteral("Некорректное значение «sollo.plans.week[0].plan[0][1]» (3): такой "
                                      "позиции нет, в списке 1 элемент(ов)."));
    EXPECT_EQ(Find<QLineEdit>(window_, "edProjectName")->text(), QStringLiteral("Стоп"))
        << "what was read is shown";
    EXPECT_EQ(Tree("vtRodadodDayPlans").model()->rowCount(), 1);
}

TEST_F(SolloWindowTest, ANameStillBeingTypedReachesTheDocumentAndWindowsKeepTheirOwnPlans)
{
    ShowPage(TfmConfSollo::kDayPlansPage);
    auto &tree = Tree("vtRodadodDayPlans");
    const QModelIndex name = tree.model()->index(0, 1);
    // Clicking the name cell opens a line editor whose text is not yet in the model.
    ClickCell(tree, name);
    auto *editor = qobject_cast<QLineEdit *>(tree.indexWidget(name));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(QStringLiteral("Будни"));
    // FinishEditing commits the open editor, so a document written next includes the typed name.
    window_.FinishEditing();
    EXPECT_EQ(Written()["plans"]["days"][0]["n"], "Будни");

    // A document read while the editor is still open replaces what it edited.
    editor->insert(QStringLiteral("!"));
    QString message;
    ASSERT_TRUE(window_.LoadConfigJson(
        *json::ParseObject(R"({"sollo":{"plans":{"days":[{"n":"Новый","plan":[[0,0,0,0]]}]}}})"), message));
    Settle();
    EXPECT_EQ(tree.model()->index(0, 1).data().toString(), QStringLiteral("Новый"));
    EXPECT_EQ(Written()["plans"]["days"][0]["n"], "Новый");

    // A second window edits its own configuration.
    TfmConfSollo other;
    EXPECT_EQ(other.device().DayPlans[0]->Name(), QStringLiteral("Новый суточный план"));
    other.device().DayPlans.push_back(std::make_unique<sollo::TRodadodDayPlan>());
    EXPECT_EQ(window_.device().DayPlans.size(), 1u);
    EXPECT_EQ(other.device().Holidays.size(), 12u) << "a new window has the default holidays";
}

class SolloFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window runs on a settings file and a view schema placed inside the temporary
        // home.
        main_ = std::make_unique<TfmMain>(std::make_unique<TSettings>(Path("vantor5.xml")),
                                          Path("ViewSchema.xml"));
        main_->show();
    }
    void TearDown() override
    {
        // Windows are closed and the main window destroyed while home_ and dialogs_ still exist.
        // Posted deferred deletions are then delivered, so objects removed with deleteLater go
        // before the fixture's members do.
        main_->CloseAll();
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Joins a file name onto the temporary home directory.
    QString Path(const char *name) const { return home_.path() + QLatin1Char('/') + QString::fromUtf8(name); }

    // Declared first, so it is destroyed last, after everything that used files in it.
    test::TempHome home_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TfmMain> main_;
};

TEST_F(SolloFileTest, ASolloFileOpensInItsWindowAndSavesUnchanged)
{
    // The sound file exists beside the configuration; the second one does not.
    const QString sound = Path("звонок.wav");
    // The explicit length keeps the embedded zero bytes, so the file holds 12 bytes, which is what
    // the loaded sound is checked against.
    ASSERT_TRUE(WriteFileAtomically(sound, std::string_view("RIFF\x04\0\0\0WAVE", 12)));
    // The second sound names a path that does not exist here. It must load without data and be
    // saved with its path.
    const std::string text =
        R"({"sollo":{"ver":1,"n":"Переход","id":0,"vol":0,"adaptive":true,"lc":1,"geo":{"tz":180,"tzname":"(UTC+03:00) Europe/Moscow"},)"
        R"("files":[{"file":")" +
        sound.toStdString() +
        R"(","n":"Звонок","vol":-3},{"file":"C:\\Sounds\\нет.wav","n":"","vol":0}],)"
        R"("progs":{"red":[{"n":"Программа 1","sec":0,"tacts":[{"sec":2,"file":2,"rep":3}]}],"green":[]},)"
        R"("plans":{"days":[{"n":"Д","plan":[[0,0,0,0]]}],"week":[{"n":"Н","plan":[[0,1]]}],"year":[{"plan":[[0,0,1]]}],"special":[]}}})";
    const json::Json document = *json::ParseObject(text);
    // WriteConfigFile stores the document in the application's file format, which OpenConfigFile
    // reads back.
    ASSERT_TRUE(WriteConfigFile(Path("in.vt5"), document));
    ASSERT_TRUE(main_->OpenConfigFile(Path("in.vt5")));
    // Opening a document with a "sollo" member makes a TfmConfSollo the active device window.
    auto *window = qobject_cast<TfmConfSollo *>(main_->activeDeviceWindow());
    ASSERT_NE(window, nullptr);
    // Opening from a file leaves the window unmodified.
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(window->device().Sounds.At(0)->data.size(), 12);
    EXPECT_FALSE(window->device().Sounds.At(1)->HasData());

    ASSERT_TRUE(main_->SaveConfigFile(Path("out.vt5")));
    const auto bytes = ReadWholeFile(Path("out.vt5"));
    ASSERT_TRUE(bytes);
    // The saved file is scrambled. Unscrambled, it equals the indented rendering of the document
    // that was written in, so saving changed nothing.
    EXPECT_EQ(UnscrambleText(*bytes), json::RenderIndented(document));
    // No dialog appeared, not even for the missing sound.
    EXPECT_TRUE(dialogs_.Shown().empty());
}

} // namespace
