// The Navet window: general settings, the two choices and the digit-only grids.
#include "devices/navet/UConfNavet.h"

#include "app/UserDialogs.h"
#include "app/widgets/InPlaceViews.h"
#include "app/widgets/TimeZoneCombo.h"

#include "WindowTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace vantor;
using namespace vantor::test;

namespace {

// Fixture that shows a fresh TfmConfNavet before each test and wraps its load, save and grid
// access. Members are built in declaration order, so dialogs_ exists before window_ and is
// destroyed after it.
class NavetWindowTest : public ::testing::Test {
protected:
    // A widget of a hidden window never reports itself visible, so showing the window first lets
    // the isVisible checks tell a hidden field from a shown one.
    void SetUp() override { ShowActive(window_); }

    // Takes the "navet" member of what the window would save right now, so each call reflects
    // every edit made before it.
    json::Json Written() { return window_.GetConfigJson()->at("navet"); }
    // Parses the text, dereferences the result and hands the object to the window, so the text
    // must be a valid JSON object. The window's message is kept in message_ whether the load
    // succeeds or not, so a test can print or compare it afterwards.
    bool Load(const std::string &text)
    {
        QString message;
        const bool loaded = window_.LoadConfigJson(*json::ParseObject(text), message);
        message_ = message;
        return loaded;
    }
    // Looks the grid up by object name and dereferences it, so the name must exist in the window.
    widgets::InPlaceTableView &Grid(const char *name)
    {
        return *Find<widgets::InPlaceTableView>(window_, name);
    }
    // Reads the shown text of row 0; both grids have a single row.
    QString Cell(const char *grid, int column)
    {
        return Grid(grid).model()->index(0, column).data().toString();
    }

    // Types into one cell as a user would. The click opens the in-place editor. Backspace clears
    // the editor's whole starting text; the empty-entry check below shows "12" becoming empty, not
    // "1". Then the keys go in, Tab commits, and Settle lets the commit reach the window before
    // the test reads the document.
    void Type(const char *grid, int column, const char *keys)
    {
        const QModelIndex index = Grid(grid).model()->index(0, column);
        ClickCell(Grid(grid), index);
        QWidget *editor = Grid(grid).indexWidget(index);
        // A fatal assertion in a void helper ends only this helper, not the test. The streamed
        // grid name and column say which cell opened no editor.
        ASSERT_NE(editor, nullptr) << grid << column;
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Tab);
        Settle();
    }

    ScriptedDialogs dialogs_;
    TfmConfNavet window_;
    QString message_;
};

// An untouched window hides the identifier field and its label, picks the computer's own time
// zone, and checks the _1 button of each choice.
TEST_F(NavetWindowTest, ANewWindowShowsTheDefaults)
{
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Конфигурация Navet"));
    EXPECT_EQ(Find<QLineEdit>(window_, "edProjectName")->text(), QStringLiteral("Новая конфигурация"));
    EXPECT_FALSE(Find<QLineEdit>(window_, "edID")->isVisible());
    EXPECT_FALSE(Find<QLabel>(window_, "lblID")->isVisible());
    auto *zones = Find<QComboBox>(window_, "cbTimeZone");
    EXPECT_EQ(zones->currentText(), SystemTimeZoneEntry().displayName);
    EXPECT_TRUE(Find<QRadioButton>(window_, "rbType_1")->isChecked());
    EXPECT_EQ(Find<QRadioButton>(window_, "rbType_1")->text(), QStringLiteral("Реверсивный"));
    EXPECT_TRUE(Find<QRadioButton>(window_, "rbRole_1")->isChecked());
    EXPECT_EQ(Find<QRadioButton>(window_, "rbRole_1")->text(), QStringLiteral("Ведущий"));
    EXPECT_EQ(Find<QGroupBox>(window_, "rbType")->title(), QStringLiteral(" Тип "));

    // The column counts are asserted first because the loops below index the header texts and
    // cells by column.
    QAbstractItemModel *currents = Grid("sgCurrents").model();
    QAbstractItemModel *phases = Grid("sgPhases").model();
    ASSERT_EQ(currents->columnCount(), 3);
    ASSERT_EQ(phases->columnCount(), 4);
    EXPECT_EQ(currents->rowCount(), 1);
    const char *currentHeaders[] = {"Красный", "Зеленый", "Желтый"};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(currents->headerData(column, Qt::Horizontal).toString(),
                  QString::fromUtf8(currentHeaders[column]));
        EXPECT_EQ(Cell("sgCurrents", column), QStringLiteral("0"));
    }
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(phases->headerData(column, Qt::Horizontal).toString(),
                  QStringLiteral("Ф%1").arg(column + 1));
        EXPECT_EQ(Cell("sgPhases", column), QStringLiteral("0"));
    }
    // The saved document of an untouched window matches what navet::GetConfigJson writes for a
    // default-constructed argument, and showing it marks nothing as modified.
    EXPECT_EQ(json::RenderCompact(*window_.GetConfigJson()), json::RenderCompact(navet::GetConfigJson({})));
    EXPECT_FALSE(window_.IsModified());
}

TEST_F(NavetWindowTest, GridCellsTakeDigitsOnlyAndAnEmptyCellBecomesZero)
{
    // With the keys "3a50", the letter is dropped and the cell takes 350.
    Type("sgCurrents", 0, "3a50"); // letters are refused at the key
    Type("sgCurrents", 1, "300");
    Type("sgCurrents", 2, "250");
    Type("sgPhases", 1, "12");
    // The three current columns go to document positions 0, 1 and 3: red 350, green 300, yellow
    // 250. Position 2 has no column and is written as 0.
    EXPECT_EQ(json::RenderCompact(Written()["bright"]), R"({"currents":[350,300,0,250]})");
    // Phase column 1 is document position 1; the untouched phases stay 0.
    EXPECT_EQ(json::RenderCompact(Written()["cycle"]), R"({"ph":[0,12,0,0]})");
    EXPECT_EQ(Cell("sgCurrents", 0), QStringLiteral("350"));

    Type("sgPhases", 1, ""); // left empty
    EXPECT_EQ(Cell("sgPhases", 1), QStringLiteral("0"));
    EXPECT_EQ(json::RenderCompact(Written()["cycle"]), R"({"ph":[0,0,0,0]})");
}

TEST_F(NavetWindowTest, LoadingFillsTheControlsAndSavingGivesTheSameDocument)
{
    // A document with a non-default value in each member. Its zone name is not one the system list
    // offers.
    const std::string text =
        R"j({"navet":{"n":"Реверс Ленина","ver":1,"id":3,"geo":{"tz":180,"tzname":"(UTC+03:00) Волгоград (старый)"},)j"
        R"("is_reverse":{"value":0},"cycle":{"ph":[10,3,25,4]},"bright":{"currents":[350,300,0,250]},)"
        R"("is_master":{"value":0}}})";
    // On failure the window's message is printed, to say why the document was refused.
    ASSERT_TRUE(Load(text)) << message_.toStdString();
    EXPECT_EQ(Find<QLineEdit>(window_, "edProjectName")->text(), QStringLiteral("Реверс Ленина"));
    // "is_reverse" 0 checks rbType_0 and "is_master" 0 checks rbRole_0. A new window has the _1
    // buttons checked instead.
    EXPECT_TRUE(Find<QRadioButton>(window_, "rbType_0")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(window_, "rbRole_0")->isChecked());
    EXPECT_EQ(Cell("sgCurrents", 0), QStringLiteral("350"));
    // Document position 3 (250) shows in column 2, as on the save side.
    EXPECT_EQ(Cell("sgCurrents", 2), QStringLiteral("250"));
    EXPECT_EQ(Cell("sgPhases", 2), QStringLiteral("25"));
    // A zone this computer does not know is added and selected, and saved unchanged.
    auto *zones = Find<QComboBox>(window_, "cbTimeZone");
    EXPECT_EQ(zones->currentText(), QStringLiteral("(UTC+03:00) Волгоград (старый)"));
    // Comparing compact renderings checks the round trip member by member. This includes the 0 at
    // currents position 2 and the unknown zone's offset and name. Loading does not count as a
    // modification.
    EXPECT_EQ(json::RenderCompact(*window_.GetConfigJson()), json::RenderCompact(*json::ParseObject(text)));
    EXPECT_FALSE(window_.IsModified());

    // Two phase values fill two cells and leave the others.
    ASSERT_TRUE(Load(R"({"navet":{"cycle":{"ph":[7,8]}}})"));
    // Only "cycle" is given. Phases 7 and 8 replace the first two, and 25 and 4 from the previous
    // load remain.
    EXPECT_EQ(json::RenderCompact(Written()["cycle"]), R"({"ph":[7,8,25,4]})");
}

TEST_F(NavetWindowTest, ChoicesAndTheZoneAreStoredAsTheyChange)
{
    // Each click writes 0 for its choice straight away, without any further step.
    Find<QRadioButton>(window_, "rbType_0")->click();
    Find<QRadioButton>(window_, "rbRole_0")->click();
    auto *zones = Find<QComboBox>(window_, "cbTimeZone");
    // Index 0 is whatever zone the list offers first. So the expected offset and name below are
    // read back from the same combo instead of being written out.
    zones->setCurrentIndex(0);
    const auto zone = widgets::SelectedTimeZone(*zones);
    ASSERT_TRUE(zone);
    Find<QLineEdit>(window_, "edProjectName")->setText(QStringLiteral("Навет 2"));
    const json::Json written = Written();
    EXPECT_EQ(written["is_reverse"]["value"], 0);
    EXPECT_EQ(written["is_master"]["value"], 0);
    EXPECT_EQ(written["geo"]["tz"], zone->OffsetMinutes());
    EXPECT_EQ(written["geo"]["tzname"], zone->displayName.toStdString());
    EXPECT_EQ(written["n"], "Навет 2");
    // Edits made through the controls mark the window modified, unlike a load.
    EXPECT_TRUE(window_.IsModified());
}

TEST_F(NavetWindowTest, ARefusedDocumentSaysWhy)
{
    // A document whose root member is not "navet" gets only the general message.
    EXPECT_FALSE(Load(R"({"sollo":{}})"));
    EXPECT_EQ(message_, QStringLiteral("Некорректная конфигурация"));
    // The current name and first current are recorded so the next refused load can be shown to
    // leave them.
    const QString name = Find<QLineEdit>(window_, "edProjectName")->text();
    const QString current = Cell("sgCurrents", 0);
    // "n" comes before the bad element, yet the check below shows the name is not taken. The
    // string in currents position 1 is what refuses the document.
    EXPECT_FALSE(Load(R"({"navet":{"n":"Прочитано","bright":{"currents":[1,"сто"]}}})"));
    // The message names the bad value by its full path, including the array index, in guillemets.
    EXPECT_TRUE(message_.contains(QStringLiteral("«navet.bright.currents[1]»"))) << message_.toStdString();
    // Refused half-way: nothing of it reaches the window.
    EXPECT_EQ(Find<QLineEdit>(window_, "edProjectName")->text(), name);
    EXPECT_EQ(Cell("sgCurrents", 0), current);
}

} // namespace
