// The page "Направления": the global times, the direction list with its shaded slots
// and its in-place editors, and the two-row header above it.
#include "VantorWindowFixture.h"

#include "controller_editor/DirectionTableModel.h"
#include "controller_editor/DirectionsHeaderView.h"

#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QSpinBox>
#include <QToolTip>
#include <QTreeView>

namespace vantor::test {
namespace {

using Model = DirectionTableModel;

class DirectionsPageTest : public VantorWindowTest {
protected:
    QTreeView *List() { return Find<QTreeView>("vtDirections"); }
    QModelIndex Cell(int row, int column) { return List()->model()->index(row, column); }
    QString Text(int row, int column) { return Cell(row, column).data().toString(); }

    // Opens the page (from another one, so that it is shown anew).
    void Show()
    {
        window_->ShowPage(TfmConfVantor::kGeneralPage);
        window_->ShowPage(TfmConfVantor::kDirectionsPage);
    }

    // Transport 1Т, pedestrian 2П, an information section (no directions), tram 4Tл/4Тв/4Тп.
    void AddIntersection()
    {
        Config().AddGroup(GroupKind::Transport);
        Config().AddGroup(GroupKind::Walkman);
        Config().AddGroup(GroupKind::ISS);
        Config().AddGroup(GroupKind::Tram);
        Show();
    }
};

TEST_F(DirectionsPageTest, EveryDirectionIsListedWithItsNumberAndName)
{
    Show();
    auto *empty = List()->viewport()->findChild<QLabel *>("lblEmptyText");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());

    AddIntersection();
    EXPECT_FALSE(empty->isVisible());
    ASSERT_EQ(List()->model()->rowCount(), 5);
    QStringList numbers;
    for (int row = 0; row < 5; ++row)
        numbers << Text(row, Model::kTypeColumn);
    // A tram group is counted once; the information section has no row.
    EXPECT_EQ(numbers, (QStringList{"1Т", "2П", "3Tл", "3Тв", "3Тп"}));
    // Without a name of its own a direction shows its group's kind.
    EXPECT_EQ(Text(0, Model::kNameColumn), "Транспортная");
    EXPECT_EQ(Text(3, Model::kNameColumn), "Трамвайная");
    EXPECT_FALSE(Cell(0, Model::kTypeColumn).flags() & Qt::ItemIsEditable);

    QStringList captions;
    for (int column = 0; column < Model::kColumnCount; ++column)
        captions << List()->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Тип", "Наименование", "Приоритет", "Тмин зел", "Тмин крас", "Т экип",
                                     "ПЗ", "ЗМ", "Ж", "РК", "ПК", "КЖ", "РЗ"}));
    EXPECT_EQ(List()->model()->headerData(Model::kFirstSlotColumn, Qt::Horizontal, Qt::ToolTipRole),
              "Поздний зеленый");
}

TEST_F(DirectionsPageTest, SlotsATypeDoesNotUseAreShadedEmptyAndLocked)
{
    AddIntersection();
    for (TTrend *direction : Config().Groups.AllDirections())
        for (int slot : {1, 2, 3, 4, 6, 7, 8})
            direction->SetSlot(slot, 9);
    Show();
    // Columns ПЗ ЗМ Ж РК ПК КЖ РЗ, '#' where the type has no such slot.
    const struct {
        int row;
        const char *unusedSlots;
    } rows[] = {
        {0, "......."}, // transport: every step
        {1, "..#..#."}, // pedestrian: no yellow, no red and yellow
        {2, ".##..#."}, // tram: no green flashing, yellow, red and yellow
    };
    const QColor face = QPalette().color(QPalette::Button);
    for (const auto &r : rows)
        for (int i = 0; i < 7; ++i) {
            const QModelIndex cell = Cell(r.row, Model::kFirstSlotColumn + i);
            const bool unused = r.unusedSlots[i] == '#';
            SCOPED_TRACE(testing::Message() << "row " << r.row << " slot column " << i);
            EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QBrush>().color() == face, unused);
            EXPECT_EQ(bool(cell.flags() & Qt::ItemIsEditable), !unused);
            EXPECT_EQ(cell.data().toString(), unused ? "" : "9");
        }

    // A click on the pedestrian's "Ж" opens nothing.
    const QModelIndex yellow = Cell(1, Model::kFirstSlotColumn + 2);
    List()->setCurrentIndex(yellow);
    Click(List(), yellow);
    EXPECT_EQ(List()->indexWidget(yellow), nullptr);
    EXPECT_EQ(Config().Direction(1)->Slot(kSlotYellow), 0);
}

TEST_F(DirectionsPageTest, ZeroShowsAsAnEmptyCell)
{
    AddIntersection();
    TTrend *transport = Config().Direction(0);
    transport->TMinR = 7;
    Show();
    EXPECT_EQ(Text(0, Model::kTMinGColumn), ""); // own minimum green 0: the global one applies
    EXPECT_EQ(Text(0, Model::kTMinRColumn), "7");
    EXPECT_EQ(Text(0, Model::kPriorityColumn), "");
    EXPECT_EQ(Text(0, Model::kFirstSlotColumn), "");
}

TEST_F(DirectionsPageTest, EditedValuesReachTheDocument)
{
    AddIntersection();
    EditCell(List(), Cell(0, Model::kNameColumn), QStringLiteral("  Ленина прямо "));
    EditCell(List(), Cell(0, Model::kPriorityColumn), QStringLiteral("2"));
    EditCell(List(), Cell(0, Model::kTMinGColumn), QStringLiteral("20"));
    EditCell(List(), Cell(1, Model::kTMinRColumn), QStringLiteral("9"));
    EditCell(List(), Cell(1, Model::kTakkColumn), QStringLiteral("6"));
    const TTrend *transport = Config().Direction(0);
    EXPECT_EQ(transport->Name, "Ленина прямо");
    EXPECT_EQ(transport->Prior, 2);
    EXPECT_EQ(transport->TMinG, 20);

    json::Json at = Document()["dirs"]["at"];
    EXPECT_EQ(at[0]["n"], "Ленина прямо");
    EXPECT_EQ(at[0]["prior"], 2);
    EXPECT_EQ(at[0]["TMinG"], 20);
    EXPECT_EQ(at[1]["TMinR"], 9);
    EXPECT_EQ(at[1]["Takk"], 6);

    // Clearing a time hands it back to the global one.
    EditCell(List(), Cell(0, Model::kTMinGColumn), QString());
    EXPECT_EQ(transport->TMinG, 0);
    EXPECT_FALSE(Document()["dirs"]["at"][0].contains("TMinG"));

    // Closing the name editor without a change keeps the name empty (the kind is shown).
    Click(List(), Cell(1, Model::kNameColumn));
    QWidget *editor = List()->indexWidget(Cell(1, Model::kNameColumn));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Config().Direction(1)->Name, "");
    EXPECT_EQ(Document()["dirs"]["at"][1]["n"], "2П");
}

TEST_F(DirectionsPageTest, EditedSlotsBecomeTransitionPrograms)
{
    AddIntersection();
    EXPECT_EQ(Document()["promtacts"].size(), 0u);
    // Transport: ЗМ 3, Ж 3 (green to red); КЖ 2 (red to green).
    EditCell(List(), Cell(0, Model::kFirstSlotColumn + 1), QStringLiteral("3"));
    EditCell(List(), Cell(0, Model::kFirstSlotColumn + 2), QStringLiteral("3"));
    EditCell(List(), Cell(0, Model::kFirstSlotColumn + 5), QStringLiteral("2"));
    EXPECT_EQ(Text(0, Model::kFirstSlotColumn + 1), "3");

    const json::Json v = Document();
    ASSERT_EQ(v["promtacts"].size(), 2u);
    EXPECT_EQ(v["promtacts"][0]["tacts"], json::Json::parse(R"([{"sec":6,"val":4},{"sec":3,"val":5}])"));
    EXPECT_EQ(v["dirs"]["at"][0]["G2R"], 1);
    EXPECT_EQ(v["dirs"]["at"][0]["R2G"], 2);
    EXPECT_EQ(v["dirs"]["at"][1]["G2R"], 0);

    // A slot holds one byte: its editor goes to 255 only; 16-bit columns to 65535.
    Click(List(), Cell(0, Model::kFirstSlotColumn));
    auto *slotEditor = qobject_cast<QSpinBox *>(List()->indexWidget(Cell(0, Model::kFirstSlotColumn)));
    ASSERT_NE(slotEditor, nullptr);
    EXPECT_EQ(slotEditor->maximum(), 255);
    QTest::keyClick(slotEditor, Qt::Key_Escape);
    Click(List(), Cell(0, Model::kTakkColumn));
    auto *timeEditor = qobject_cast<QSpinBox *>(List()->indexWidget(Cell(0, Model::kTakkColumn)));
    ASSERT_NE(timeEditor, nullptr);
    EXPECT_EQ(timeEditor->maximum(), 65535);
    QTest::keyClick(timeEditor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Config().Direction(0)->Slot(kSlotLateGreen), 0);
}

TEST_F(DirectionsPageTest, GlobalTimesAreEditedAndReadBack)
{
    Show();
    auto *tminG = Find<QSpinBox>("edTminG");
    auto *tminR = Find<QSpinBox>("edTminR");
    auto *takk = Find<QSpinBox>("edTakk");
    EXPECT_EQ(tminG->value(), 15);
    EXPECT_EQ(tminR->value(), 5);
    EXPECT_EQ(takk->value(), 4);

    tminG->selectAll();
    QTest::keyClicks(tminG, "12");
    takk->selectAll();
    QTest::keyClicks(takk, "3");
    json::Json dirs = Document()["dirs"];
    EXPECT_EQ(dirs["TminG"], 12);
    EXPECT_EQ(dirs["TminR"], 5);
    EXPECT_EQ(dirs["Takk"], 3);

    // A document's times are shown; one beyond the field is written as shown.
    json::Json root = *window_->GetConfigJson();
    root["vantor5"]["dirs"]["TminG"] = 30;
    root["vantor5"]["dirs"]["TminR"] = 100000;
    QString message;
    ASSERT_TRUE(window_->LoadConfigJson(root, message));
    EXPECT_EQ(tminG->value(), 30);
    EXPECT_EQ(tminR->value(), 65535);
    EXPECT_EQ(Document()["dirs"]["TminR"], 65535);
}

TEST_F(DirectionsPageTest, TheHeaderHasTwoRowsAndOnlyLooksPressed)
{
    AddIntersection();
    auto *header = qobject_cast<DirectionsHeaderView *>(List()->header());
    ASSERT_NE(header, nullptr);
    EXPECT_GT(header->height(), 2 * header->fontMetrics().height());

    QStringList bands, hints;
    for (int column = Model::kFirstSlotColumn; column < Model::kColumnCount; ++column) {
        bands << DirectionsHeaderView::BandCaption(column);
        hints << DirectionsHeaderView::PictureHint(column);
    }
    EXPECT_EQ(bands, (QStringList{"Зел -> Кр", "Зел -> Кр", "Зел -> Кр", "Зел -> Кр", "Кр -> Зел",
                                  "Кр -> Зел", "Кр -> Зел"}));
    EXPECT_EQ(hints, (QStringList{"поздний зеленый", "зеленое мигание", "желтый", "ранний красный",
                                  "поздний красный", "красно-желтый", "ранний зеленый"}));
    EXPECT_EQ(DirectionsHeaderView::BandCaption(Model::kNameColumn), "");

    // Held down on "Ж" (the lower row): pressed; released: as before, nothing else changed.
    const int column = Model::kFirstSlotColumn + 2;
    const QPoint lower(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                       header->height() - 6);
    const json::Json before = Document();
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, lower);
    EXPECT_EQ(header->PressedSection(), column);
    EXPECT_FALSE(header->PressedBand());
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, lower);
    EXPECT_EQ(header->PressedSection(), -1);
    // The upper row over the slot columns is the band.
    const QPoint upper(lower.x(), 4);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_TRUE(header->PressedBand());
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_EQ(Document()["dirs"], before["dirs"]);
    EXPECT_EQ(Text(0, Model::kTypeColumn), "1Т");

    // The picture's hint shows over the lower row.
    QHelpEvent help(QEvent::ToolTip, lower, header->viewport()->mapToGlobal(lower));
    QApplication::sendEvent(header->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "желтый");
    QToolTip::hideText();
}

TEST_F(DirectionsPageTest, AGroupAddedElsewhereAppearsOnTheNextShowing)
{
    Show();
    EXPECT_EQ(List()->model()->rowCount(), 0);
    AddFromMenu(TfmConfVantor::kSigGroupsPage, QStringLiteral("Стрелка"));
    Show();
    ASSERT_EQ(List()->model()->rowCount(), 1);
    EXPECT_EQ(Text(0, Model::kTypeColumn), "1С");
    // "+" and "–" do nothing here.
    EXPECT_EQ(PressAdd(TfmConfVantor::kDirectionsPage), nullptr);
    PressDelete(TfmConfVantor::kDirectionsPage);
    EXPECT_EQ(Config().Groups.Count(), 1);
}

} // namespace
} // namespace vantor::test
