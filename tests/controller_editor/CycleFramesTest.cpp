// The cycle page: its steps edited in place, the number and coordination fields, and
// the timeline in its bottom panel with the trigger list, the cycle count and the
// export.
#include "CycleFramesFixture.h"

#include "app/ConfigFile.h"
#include "controller_editor/CycleStepsModel.h"
#include "controller_editor/UCyclesFrame.h"
#include "models/TimelineView.h"
#include "models/VantorModels.h"

#include "TestPaths.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

using namespace vantor;
using vantor::test::CycleFramesTest;

namespace {

class CyclePageTest : public CycleFramesTest {
protected:
    // A cycle with steps of the given durations running phase 1, its page on screen.
    TfrmCycles &Page(std::initializer_list<int> durations)
    {
        cycle_ = object_->NewCycle();
        for (const int duration : durations) {
            TCycleItem *step = cycle_->AddStep();
            step->Phase = phase1_;
            step->Duration = static_cast<std::uint16_t>(duration);
        }
        page_ = std::make_unique<TfrmCycles>(config_, *object_, *cycle_);
        page_->resize(900, 600);
        page_->show();
        QApplication::processEvents();
        return *page_;
    }
    QAbstractItemView *Steps() { return Find<QAbstractItemView>(*page_, "vtCycles"); }
    QListWidget *Triggers() { return Find<QListWidget>(*page_, "cblTriggers"); }

    TCycle *cycle_ = nullptr;
    std::unique_ptr<TfrmCycles> page_;
};

} // namespace

TEST_F(CyclePageTest, StepsShowTheirValuesAndADurationBelowThePhaseMinimumInRed)
{
    Page({5, 20, 0});
    cycle_->Steps[2]->Phase = nullptr;
    cycle_->Steps[2]->Trigger = config_.Triggers[1];
    cycle_->Steps[2]->Algorithm = 4;
    page_->Reload();
    const QAbstractItemModel *model = Steps()->model();
    const auto text = [&](int row, int column) { return model->index(row, column).data().toString(); };
    const auto red = [&](int row) {
        return model->index(row, CycleStepsModel::kDurationColumn)
                   .data(Qt::ForegroundRole)
                   .value<QBrush>()
                   .color() == QColor(Qt::red);
    };
    EXPECT_EQ(text(0, 0), "Ф1");
    EXPECT_EQ(text(0, 1), "5");
    EXPECT_TRUE(red(0));  // 5 s under phase 1's Tmin of 15 s
    EXPECT_FALSE(red(1)); // 20 s
    EXPECT_EQ(text(2, 0), "Нет");
    EXPECT_EQ(text(2, 1), ""); // 0 shows empty
    EXPECT_EQ(text(2, 2), "");
    EXPECT_EQ(text(2, 4), "Выключить");
    EXPECT_EQ(text(2, 5), "2ТРГ");
    EXPECT_EQ(text(1, 5), "");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Длит.");
}

TEST_F(CyclePageTest, EditsReachTheWrittenDocument)
{
    Page({5});
    // Duration and Tmin through their editors.
    QWidget *editor = OpenEditor(Steps(), 0, CycleStepsModel::kDurationColumn);
    ASSERT_NE(editor, nullptr);
    TypeAndEnter(editor, "42");
    editor = OpenEditor(Steps(), 0, CycleStepsModel::kTminColumn);
    ASSERT_NE(editor, nullptr);
    TypeAndEnter(editor, "7");
    // Algorithm and trigger through the model the drop-downs write to.
    QAbstractItemModel *model = Steps()->model();
    model->setData(model->index(0, CycleStepsModel::kAlgorithmColumn), 2);
    model->setData(model->index(0, CycleStepsModel::kTriggerColumn), 2);
    // Phase from the right-click menu, special phases included.
    EXPECT_TRUE(ChooseFromMenu(*page_, 0, "Фазы", "Фаза ЖМ"));
    // A second step inserted before the selected one, then the phase 2.
    Steps()->setCurrentIndex(model->index(0, 0));
    QTest::mouseClick(Find<QPushButton>(*page_, "btnAddRecord"), Qt::LeftButton);
    ASSERT_EQ(cycle_->Steps.Count(), 2);
    EXPECT_TRUE(ChooseFromMenu(*page_, 0, "Фазы", "Ф2"));
    // Name, coordination and offset.
    auto *name = Find<QLineEdit>(*page_, "edName");
    name->setText(QStringLiteral("Утро"));
    emit name->editingFinished();
    auto *offset = Find<QSpinBox>(*page_, "edOffset");
    EXPECT_FALSE(offset->isVisible());
    Find<QCheckBox>(*page_, "cbCoordinated")->click();
    EXPECT_TRUE(offset->isVisible());
    offset->setValue(7);

    const json::Json cycle = Document().at("sos")[0].at("cycles")[0];
    EXPECT_EQ(cycle.at("n"), "Утро");
    EXPECT_EQ(cycle.at("T"), 42); // coordinated: the period is written
    EXPECT_EQ(cycle.at("offset"), 7);
    // Coordinated steps carry their start seconds: the new step (0 s) at 7, then 7.
    EXPECT_EQ(cycle.at("m"), json::Json::parse(R"([[2,7,0,0,0,0],[14,7,7,0,2,2]])"));
}

TEST_F(CyclePageTest, TheNumberFieldTakesAFreeNumberAndTellsTheObjectFrame)
{
    TCycle *other = object_->NewCycle(); // number 1
    ASSERT_EQ(other->Number, 1);
    TfrmCycles &page = Page({10}); // number 2
    QSignalSpy renumbered(&page, &TObjectItemFrame::refreshRequested);
    Find<QSpinBox>(page, "edNumber")->setValue(1); // taken and below 2: the next free number below
    EXPECT_EQ(renumbered.count(), 1);
    EXPECT_NE(cycle_->Number, 1);
    EXPECT_EQ(page.Tag(), cycle_->Number);
    EXPECT_EQ(Find<QSpinBox>(page, "edNumber")->value(), cycle_->Number);
    EXPECT_EQ(object_->Cycles.IndexOf(cycle_), cycle_->Number > 1 ? 1 : 0); // the list is sorted

    // Re-tying the page to the other cycle.
    page.SetCycle(*other);
    EXPECT_EQ(page.Tag(), 1);
    EXPECT_EQ(Steps()->model()->rowCount(), 0);
}

TEST_F(CyclePageTest, TwentyAndThirtySecondStepsFiveTimesGiveTwoHundredFiftySeconds)
{
    TfrmCycles &page = Page({20, 30});
    EXPECT_EQ(page.Timeline().seconds, 250);
    EXPECT_EQ(page.Timeline().steps.Count(), 250);
    EXPECT_EQ(page.Timeline().steps.Directions(), 2);
    auto *box = Find<TimelinePaintBox>(page, "pbLineTime");
    EXPECT_EQ(box->size(), QSize(7 * 250 + 56, 18 * 2 + 52));
    // The model was asked for object 0 and this cycle, 250 times, between open and close.
    const std::string log = fake_.Log();
    EXPECT_EQ(log.substr(0, 5), "open ");
    EXPECT_EQ(log.substr(log.size() - 6), " close");

    // The count and the steps both recompute at once.
    Find<QSpinBox>(page, "edCyclesCount")->setValue(2);
    EXPECT_EQ(page.Timeline().seconds, 100);
    QTest::mouseClick(Find<QPushButton>(page, "btnDeleteRecord"), Qt::LeftButton); // the last step
    EXPECT_EQ(page.Timeline().seconds, 40);
    EXPECT_EQ(box->width(), 7 * 40 + 56);
}

TEST_F(CyclePageTest, TickingATriggerRecomputesWithItActive)
{
    Page({3, 4});
    EXPECT_EQ(Triggers()->count(), 0); // no step uses a trigger
    QAbstractItemModel *model = Steps()->model();
    model->setData(model->index(1, CycleStepsModel::kTriggerColumn), 1);
    model->setData(model->index(0, CycleStepsModel::kTriggerColumn), 1); // listed once
    ASSERT_EQ(Triggers()->count(), 1);
    EXPECT_EQ(Triggers()->item(0)->text(), "1ТРГ");
    EXPECT_EQ(Triggers()->item(0)->checkState(), Qt::Unchecked);
    // The stand-in shows state 2 in the first direction while trigger 1 is active.
    const auto states = [&] {
        std::set<int> seen;
        for (int k = 0; k < page_->Timeline().steps.Count(); ++k)
            seen.insert(page_->Timeline().steps.State(k, 0));
        return seen;
    };
    EXPECT_EQ(states(), std::set<int>{1});
    Triggers()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(page_->Timeline().steps.Count(), 35);
    EXPECT_EQ(states(), std::set<int>{2});
    // Clearing the trigger ("[Нет]") empties the list again.
    model->setData(model->index(0, CycleStepsModel::kTriggerColumn), 0);
    model->setData(model->index(1, CycleStepsModel::kTriggerColumn), 0);
    EXPECT_EQ(Triggers()->count(), 0);
    EXPECT_EQ(states(), std::set<int>{1});
}

TEST_F(CyclePageTest, AFailingOpenShowsAxesAndLabelsWithoutCells)
{
    fake_.Reset(-4);
    TfrmCycles &page = Page({10});
    EXPECT_EQ(page.Timeline().steps.Count(), 0);
    auto *box = Find<TimelinePaintBox>(page, "pbLineTime");
    ASSERT_EQ(box->size(), QSize(7 * 50 + 56, 18 * 2 + 52));
    const QImage image = box->grab().toImage();
    EXPECT_EQ(image.pixelColor(46 + 7 * 3 + 3, 55), QColor(Qt::white)); // no cell
    EXPECT_EQ(image.pixelColor(46, 50), QColor(Qt::black));             // the vertical axis
    EXPECT_EQ(image.pixelColor(46 + 7 * 20, 26), QColor(Qt::black));    // the tick at 20 s
    EXPECT_EQ(fake_.Log().find("next"), std::string::npos) << fake_.Log();
    EXPECT_EQ(fake_.Log().substr(0, 10), "open close");
}

TEST_F(CyclePageTest, AnAbsurdLengthIsBoundedWithANotice)
{
    TfrmCycles &page = Page({65535, 65535});
    Find<QSpinBox>(page, "edCyclesCount")->setValue(255);
    EXPECT_TRUE(page.Timeline().Truncated());
    EXPECT_EQ(page.Timeline().steps.Count(), kTimelineMaxSeconds);
    auto *notice = Find<QLabel>(page, "lblTimelineLimit");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains("86400")) << notice->text().toStdString();
    Find<QSpinBox>(page, "edCyclesCount")->setValue(5); // 5 × 65,534 s (16-bit period) is still too long
    cycle_->Steps[1]->Duration = 10;
    page.RefreshTimeline();
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(CyclePageTest, ExportSavesThePictureTheFileNameAsks)
{
    TfrmCycles &page = Page({20, 30});
    QTemporaryDir dir;
    dialogs_.ChooseNextFile(dir.filePath("cycle.png"));
    QTest::mouseClick(Find<QPushButton>(page, "btnExport"), Qt::LeftButton);
    const QImage png(dir.filePath("cycle.png"));
    EXPECT_EQ(png.size(), QSize(7 * 250 + 56, 18 * 2 + 52));

    dialogs_.ChooseNextFile(dir.filePath("cycle.csv"));
    QTest::mouseClick(Find<QPushButton>(page, "btnExport"), Qt::LeftButton);
    const std::string csv = test::ReadFileOrFail(dir.filePath("cycle.csv"));
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "second,phase,dir1,dir2");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 251);

    dialogs_.ChooseNextFile(dir.filePath("cycle.gif"));
    QTest::mouseClick(Find<QPushButton>(page, "btnExport"), Qt::LeftButton);
    EXPECT_EQ(dialogs_.Texts(ScriptedDialogs::Kind::Error).size(), 1);
}

// The example intersection with the real model library: cycle 1 (30 + 10 + 25 + 20 s)
// runs five times, and the picture has a row per direction of the object.
TEST_F(CyclePageTest, TheExampleCycleRunsThroughTheModelLibrary)
{
    ModelLibrary library(test::BinDir() + QStringLiteral("/libvantor_model.so"));
    ASSERT_TRUE(library.Load()) << library.ErrorString().toStdString();
    ModelLibrary::SetCurrent(&library);
    ClearVantorModels();
    LoadModelPlugins(test::BinDir(), [](const PluginLoadError &) {});
    TVantorConfig example;
    const auto root = ReadConfigFile(test::SourceDir() + QStringLiteral("/examples/crossroad.vt5"));
    ASSERT_TRUE(root.has_value());
    ASSERT_TRUE(LoadConfigJson(example, *root));
    TSOObject &object = *example.Objects[0];
    TfrmCycles page(example, object, *object.FindCycle(1));
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.Timeline().openStatus, 0);
    EXPECT_EQ(page.Timeline().steps.Count(), 5 * 85);
    EXPECT_EQ(page.Timeline().steps.Phase(0), 1);
    EXPECT_EQ(Find<TimelinePaintBox>(page, "pbLineTime")->height(), 18 * object.Directions.Count() + 52);
    ASSERT_EQ(Find<QListWidget>(page, "cblTriggers")->count(), 1);
    EXPECT_EQ(Find<QListWidget>(page, "cblTriggers")->item(0)->text(), "2ТРГ");
    ModelLibrary::SetCurrent(&fake_.Library());
    ClearVantorModels();
}
