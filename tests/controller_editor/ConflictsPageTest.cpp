// The page "Матрица конфликтов": colours and texts by relation, the right click that
// cycles a relation, the clearance-time editor, the marker of one-sided relations,
// and a matrix of 255 directions.
#include "VantorWindowFixture.h"

#include "controller_editor/ConflictMatrixModel.h"
#include "controller_editor/ConflictsPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>

namespace vantor::test {
namespace {

class ConflictsPageTest : public VantorWindowTest {
protected:
    QTableView *Grid() { return Find<QTableView>("sgConflicts"); }
    // The cell of direction `row` against direction `column` (0-based indices).
    QModelIndex Cell(int row, int column) { return Grid()->model()->index(row, column + 1); }
    QColor Colour(int row, int column)
    {
        return Cell(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
    }

    // Opens the page (from another one, so that it is shown anew).
    void Show()
    {
        window_->ShowPage(TfmConfVantor::kGeneralPage);
        window_->ShowPage(TfmConfVantor::kConflictsPage);
    }

    void RightClick(int row, int column)
    {
        Grid()->scrollTo(Cell(row, column));
        QTest::mouseClick(Grid()->viewport(), Qt::RightButton, Qt::NoModifier,
                          Grid()->visualRect(Cell(row, column)).center());
        QApplication::processEvents();
    }

    // 1Т, 2П and the tram 3Tл, 3Тв, 3Тп: five directions.
    void AddIntersection()
    {
        Config().AddGroup(GroupKind::Transport);
        Config().AddGroup(GroupKind::Walkman);
        Config().AddGroup(GroupKind::Tram);
        Show();
    }

    // The "conflicts" member of a direction (1-based number) in the next document.
    json::Json Conflicts(int number) { return Document()["dirs"]["at"][number - 1]["conflicts"]; }
};

TEST_F(ConflictsPageTest, CellsAreColouredAndCaptionedByRelation)
{
    AddIntersection();
    TConflictMatrix &m = Config().Conflicts;
    m.SetRelation(0, 1, 0);
    m.SetRelation(0, 2, 5);
    m.SetRelation(0, 3, 10);
    m.SetTime(0, 3, 7);
    m.SetRelation(0, 4, 12);
    Show();

    ASSERT_EQ(Grid()->model()->rowCount(), 5);
    ASSERT_EQ(Grid()->model()->columnCount(), 6);
    QStringList captions;
    for (int column = 0; column < 6; ++column)
        captions << Grid()->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Напр-е", "1Т", "2П", "3Tл", "3Тв", "3Тп"}));
    EXPECT_EQ(Grid()->model()->index(3, 0).data().toString(), "3Тв");
    EXPECT_EQ(Grid()->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));

    const QColor face = QPalette().color(QPalette::Button);
    const struct {
        int column;
        QColor colour;
        const char *text;
    } cells[] = {
        {0, face, ""},                             // the diagonal
        {1, QColor(0x00, 0xFF, 0x00), ""},         // none
        {2, QColor(0xFF, 0xFF, 0x00), ""},         // conditional
        {3, QColor(0xFF, 0x80, 0x80), "7"},        // conflict, with its clearance time
        {4, QPalette().color(QPalette::Base), ""}, // any other relation
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(Colour(0, c.column), c.colour);
        EXPECT_EQ(Cell(0, c.column).data().toString(), c.text);
    }
    // The diagonal and the name column cannot be edited or cycled.
    EXPECT_FALSE(Cell(0, 0).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Grid()->model()->index(0, 0).flags() & Qt::ItemIsEditable);
    RightClick(1, 1);
    EXPECT_EQ(m.Relation(1, 1), 0);
    EXPECT_EQ(Colour(1, 1), face);
}

TEST_F(ConflictsPageTest, ThreeRightClicksComeBackAndLeaveTheMirrorAlone)
{
    AddIntersection(); // new cells are conflicts with 2 s
    TConflictMatrix &m = Config().Conflicts;
    EXPECT_EQ(Conflicts(2), json::Json::parse("[[10,1,2],[10,3,2],[10,4,2],[10,5,2]]"));

    const std::uint8_t expected[] = {0, 5, 10};
    for (std::uint8_t relation : expected) {
        RightClick(1, 2);
        EXPECT_EQ(m.Relation(1, 2), relation);
        EXPECT_EQ(m.Relation(2, 1), 10); // the mirror keeps its relation
    }
    EXPECT_EQ(Conflicts(2), json::Json::parse("[[10,1,2],[10,3,2],[10,4,2],[10,5,2]]"));

    // One click: no conflict between 2П and 3Tл, written without that pair.
    RightClick(1, 2);
    EXPECT_EQ(Colour(1, 2), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(Conflicts(2), json::Json::parse("[[10,1,2],[10,4,2],[10,5,2]]"));
    EXPECT_EQ(Conflicts(3)[1], json::Json::parse("[10,2,2]"));
    RightClick(1, 2);
    EXPECT_EQ(Conflicts(2)[1], json::Json::parse("[5,3,2]"));
}

TEST_F(ConflictsPageTest, ARelationSetOnOneSideOnlyIsMarked)
{
    AddIntersection();
    const auto marked = [&](int row, int column) {
        return Cell(row, column).data(ConflictMatrixModel::kOneSidedRole).toBool();
    };
    EXPECT_FALSE(marked(0, 1));
    RightClick(0, 1); // 0 against the mirror's 10
    EXPECT_TRUE(marked(0, 1));
    EXPECT_TRUE(marked(1, 0));
    EXPECT_EQ(Cell(1, 0).data(Qt::ToolTipRole).toString(), "Конфликт задан только с одной стороны");
    EXPECT_FALSE(marked(0, 2));
    EXPECT_EQ(Cell(0, 2).data(Qt::ToolTipRole).toString(), "1Т → 3Tл");

    // Relations the controller treats alike are not one-sided, whatever their values.
    const struct {
        int mine, mirror;
        bool oneSided;
    } cases[] = {{0, 0, false}, {0, 4, false}, {5, 9, false}, {10, 12, false},
                 {0, 5, true},  {5, 10, true}, {4, 10, true}, {9, 10, true}};
    TConflictMatrix &m = Config().Conflicts;
    for (const auto &c : cases) {
        m.SetRelation(3, 4, static_cast<std::uint8_t>(c.mine));
        m.SetRelation(4, 3, static_cast<std::uint8_t>(c.mirror));
        EXPECT_EQ(marked(3, 4), c.oneSided) << c.mine << " / " << c.mirror;
        EXPECT_EQ(m.IsOneSided(4, 3), c.oneSided);
    }
    EXPECT_FALSE(m.IsOneSided(2, 2));
    EXPECT_FALSE(m.IsOneSided(0, 9));
}

TEST_F(ConflictsPageTest, ALeftClickEditsTheClearanceTime)
{
    AddIntersection();
    EditCell(Grid(), Cell(0, 1), QStringLiteral("-12"));
    EXPECT_EQ(Config().Conflicts.Time(0, 1), -12);
    EXPECT_EQ(Config().Conflicts.Time(1, 0), 2);
    EXPECT_EQ(Cell(0, 1).data().toString(), "-12");
    EXPECT_EQ(Conflicts(1)[0], json::Json::parse("[10,2,-12]"));

    Grid()->setCurrentIndex(Cell(2, 4));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Grid()->visualRect(Cell(2, 4)).center());
    auto *editor = qobject_cast<QSpinBox *>(Grid()->indexWidget(Cell(2, 4)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->minimum(), -65535);
    EXPECT_EQ(editor->maximum(), 65535);
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Config().Conflicts.Time(2, 4), 2);
}

TEST_F(ConflictsPageTest, TheMatrixFollowsTheGroupsWhenShown)
{
    Show();
    auto *empty = Grid()->viewport()->findChild<QLabel *>("lblEmptyText");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "[Нет направлений]");
    EXPECT_TRUE(empty->isVisible());

    for (const char *kind : {"Транспортная", "Информационная секция", "Пешеходная", "Транспортная"})
        AddFromMenu(TfmConfVantor::kSigGroupsPage, QString::fromUtf8(kind));
    Show();
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(Grid()->model()->rowCount(), 3);
    // Captions carry the direction numbers: the section has none.
    EXPECT_EQ(Grid()->model()->headerData(2, Qt::Horizontal).toString(), "2П");
    EXPECT_EQ(Grid()->model()->headerData(3, Qt::Horizontal).toString(), "3Т");
    RightClick(1, 2);
    EXPECT_EQ(Config().Conflicts.Relation(1, 2), 0);

    // Deleting the first group takes its row and column; the pair 2П/3Т keeps its relation.
    window_->ShowPage(TfmConfVantor::kSigGroupsPage);
    auto *groups = Find<QAbstractItemView>("vtSigGroups");
    groups->setCurrentIndex(groups->model()->index(0, 0));
    PressDelete(TfmConfVantor::kSigGroupsPage);
    Show();
    ASSERT_EQ(Grid()->model()->rowCount(), 2);
    EXPECT_EQ(Grid()->model()->index(0, 0).data().toString(), "1П");
    EXPECT_EQ(Colour(0, 1), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(Colour(1, 0), QColor(0xFF, 0x80, 0x80));
}

TEST_F(ConflictsPageTest, TwoHundredFiftyFiveDirectionsOpenAndScroll)
{
    for (int i = 0; i < 255; ++i)
        Config().AddGroup(GroupKind::Transport);
    Show();
    ASSERT_EQ(Grid()->model()->rowCount(), 255);
    ASSERT_EQ(Grid()->model()->columnCount(), 256);
    // The last cell can be reached and cycled like the first; the name column stays in view.
    RightClick(254, 253);
    EXPECT_EQ(Config().Conflicts.Relation(254, 253), 0);
    EXPECT_EQ(Config().Conflicts.Relation(253, 254), 10);
    auto *names = Find<QTableView>("sgConflictsNames");
    EXPECT_TRUE(names->isVisible());
    EXPECT_EQ(names->geometry().left(), Grid()->frameWidth());
    EXPECT_GT(Grid()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(names->verticalScrollBar()->value(), Grid()->verticalScrollBar()->value());
}

} // namespace
} // namespace vantor::test
