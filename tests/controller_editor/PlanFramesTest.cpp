// The day, week and year plan pages: new entries and edited values fitted between
// their neighbours, the target menus, and what the written document holds.
#include "CycleFramesFixture.h"

#include "controller_editor/UDayPlansFrame.h"
#include "controller_editor/UWeekPlansFrame.h"
#include "controller_editor/UYearPlansFrame.h"

#include <QDate>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>

using namespace vantor;
using vantor::test::CycleFramesTest;

namespace {

class PlanPageTest : public CycleFramesTest {
protected:
    template <class Frame, class Plan>
    std::unique_ptr<Frame> Show(Plan &plan)
    {
        auto frame = std::make_unique<Frame>(config_, *object_, plan);
        frame->resize(700, 400);
        frame->show();
        QApplication::processEvents();
        return frame;
    }
    static QString Cell(PlanFrameBase &frame, int row, int column)
    {
        return frame.List()->model()->index(row, column).data().toString();
    }
    static void Select(PlanFrameBase &frame, int row)
    {
        frame.List()->setCurrentIndex(frame.List()->model()->index(row, 0));
    }
    static void Add(PlanFrameBase &frame)
    {
        QTest::mouseClick(frame.findChild<QPushButton *>("btnAddRecord"), Qt::LeftButton);
    }
};

} // namespace

TEST_F(PlanPageTest, DayPlanEntriesAreFittedBetweenTheirClockTimeNeighbours)
{
    TDayPlan *plan = object_->NewDayPlan();
    auto page = Show<TfrmDayPlans>(*plan);
    Add(*page); // 00:00 for the first entry
    QAbstractItemModel *model = page->List()->model();
    model->setData(model->index(0, 2), QTime(8, 0));
    Add(*page); // 08:00 + 1 h
    EXPECT_EQ(Cell(*page, 1, 2), "09:00");
    Select(*page, 1);
    Add(*page); // between 08:00 and 09:00
    EXPECT_EQ(Cell(*page, 1, 2), "08:59");
    EXPECT_EQ(Cell(*page, 1, 1), "Время");
    EXPECT_EQ(Cell(*page, 1, 0), "Нет");

    // A typed time after the entry below is fitted too: 08:00 .. 09:00 are close.
    model->setData(model->index(1, 2), QTime(12, 0));
    EXPECT_EQ(Cell(*page, 1, 2), "08:59");

    // "Закат": the time becomes 00:00 and the angle 0 shows empty.
    model->setData(model->index(1, 1), int(TDayPlanItem::kAtSunset));
    EXPECT_EQ(Cell(*page, 1, 1), "Закат");
    EXPECT_EQ(Cell(*page, 1, 2), "");
    EXPECT_EQ(plan->Items[1]->Minutes, 0);
    model->setData(model->index(1, 2), -12);
    EXPECT_EQ(Cell(*page, 1, 2), "-12");

    // The time editor of a clock-time entry.
    QWidget *editor = OpenEditor(page->List(), 2, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->inherits("QTimeEdit"));
    QTest::keyClick(editor, Qt::Key_Escape);
    editor = OpenEditor(page->List(), 1, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->inherits("QSpinBox"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();

    // What runs: only phases and cycles are offered.
    object_->NewCycle();
    QMenu menu;
    page->FillEntryMenu(menu, 0);
    QStringList titles;
    for (QAction *action : menu.actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"Фазы", "Циклы"}));
    EXPECT_TRUE(ChooseFromMenu(*page, 0, "Циклы", "Цикл 1"));
    EXPECT_TRUE(ChooseFromMenu(*page, 2, "Фазы", "Фаза КК"));
    EXPECT_EQ(Cell(*page, 0, 0), "Цикл 1");

    const json::Json written = Document().at("sos")[0].at("day_plans")[0].at("m");
    EXPECT_EQ(written, json::Json::parse(R"([[8,0,"cycle",1],[-2,-12,""],[9,0,"phase",13]])"))
        << written.dump();
}

TEST_F(PlanPageTest, WeekPlanEntriesTakeFreeWeekdaysAndStopAtSeven)
{
    TWeekPlan *plan = object_->NewWeekPlan();
    auto page = Show<TfrmWeekPlans>(*plan);
    Add(*page);
    Add(*page);
    EXPECT_EQ(Cell(*page, 0, 1), "Пн");
    EXPECT_EQ(Cell(*page, 1, 1), "Вт");
    Select(*page, 0);
    Add(*page);
    EXPECT_EQ(Cell(*page, 2, 1), "Ср");

    // A chosen weekday is fitted: Sunday in the middle row becomes the day after Monday.
    QAbstractItemModel *model = page->List()->model();
    model->setData(model->index(1, 1), 6);
    EXPECT_EQ(Cell(*page, 1, 1), "Вт");

    auto *add = page->findChild<QPushButton *>("btnAddRecord");
    page->List()->clearSelection();
    while (plan->Items.Count() < 7)
        Add(*page);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(Cell(*page, 6, 1), "Вс");

    // Day plans appear in the menu once there are some.
    QMenu before;
    page->FillEntryMenu(before, 0);
    EXPECT_EQ(before.actions().size(), 2);
    TDayPlan *day = object_->NewDayPlan();
    EXPECT_TRUE(ChooseFromMenu(*page, 0, "Сут. планы", QString::fromStdString(day->Name)));
    EXPECT_EQ(Cell(*page, 0, 0), QString::fromStdString(day->Name));
    EXPECT_EQ(Document().at("sos")[0].at("week_plans")[0].at("m")[0], json::Json::parse(R"([1,"day",1])"));

    QTest::mouseClick(page->findChild<QPushButton *>("btnDeleteRecord"), Qt::LeftButton);
    EXPECT_TRUE(add->isEnabled());
}

TEST_F(PlanPageTest, YearPlanEntriesTakeTheNextFreeDay)
{
    TYearPlan *plan = object_->NewYearPlan();
    auto page = Show<TfrmYearPlans>(*plan);
    Add(*page);
    EXPECT_EQ(Cell(*page, 0, 1), "01.01");
    Add(*page);
    EXPECT_EQ(Cell(*page, 1, 1), "02.01");

    // A date typed before the row above is fitted to the day after it.
    Add(*page);
    QAbstractItemModel *model = page->List()->model();
    model->setData(model->index(2, 1), QDate(2020, 1, 1));
    EXPECT_EQ(Cell(*page, 2, 1), "03.01");
    model->setData(model->index(2, 1), QDate(2020, 2, 29));
    EXPECT_EQ(Cell(*page, 2, 1), "29.02");

    object_->NewWeekPlan();
    QMenu menu;
    page->FillEntryMenu(menu, 0);
    QStringList titles;
    for (QAction *action : menu.actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"Фазы", "Циклы", "Нед. планы"}));
    EXPECT_TRUE(ChooseFromMenu(*page, 2, "Фазы", "Ф2"));
    const json::Json entries = Document().at("sos")[0].at("year_plans")[0].at("m");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2], json::Json::parse(R"([2,29,"phase",2])")) << entries.dump();
}

TEST_F(PlanPageTest, TheNumberFieldOfAPlanRenumbersIt)
{
    object_->NewDayPlan();
    TDayPlan *second = object_->NewDayPlan();
    auto page = Show<TfrmDayPlans>(*second);
    auto *number = page->findChild<QSpinBox *>("edNumber");
    ASSERT_NE(number, nullptr);
    number->setValue(9); // free: taken as typed
    EXPECT_EQ(second->Number, 9);
    EXPECT_EQ(page->Tag(), 9);
    number->setValue(1); // taken, below: the next free number
    EXPECT_NE(second->Number, 1);
    EXPECT_EQ(number->value(), second->Number);
}
