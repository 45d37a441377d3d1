// The phase frame (TfrmPhases): its fields, the numbering rule of the number field
// and the re-ordering of the list page it asks for, and the entry list (state cells,
// editors only for switched-on entries, algorithm and trigger lists).
#include "VantorWindowFixture.h"

#include "app/widgets/CellDelegates.h"
#include "controller_editor/ObjectItemList.h"
#include "controller_editor/ObjectsPage.h"
#include "controller_editor/PhaseEntriesModel.h"
#include "controller_editor/UPhasesFrame.h"
#include "controller_editor/USOObjectFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

namespace vantor::test {
namespace {

class PhaseFrameTest : public VantorWindowTest {
protected:
    void SetUp() override
    {
        VantorWindowTest::SetUp();
        for (int i = 0; i < 3; ++i)
            Config().AddGroup(GroupKind::Transport);
        Config().AddTrigger();
        Config().AddTrigger();
        AddFromMenu(TfmConfVantor::kObjectsPage, QStringLiteral("Добавить объект"));
        frame_ = static_cast<ObjectsPage *>(window_->PageWidget(TfmConfVantor::kObjectsPage))->CurrentFrame();
        ASSERT_NE(frame_, nullptr);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Object().AddDirection(Config().Direction(i)));
        frame_->Refresh();
    }

    TSOObject &Object() { return frame_->Object(); }
    ObjectItemList &Phases() { return frame_->List(kRefPhase); }

    TfrmPhases &AddPhase()
    {
        frame_->ShowPage(TfrmSOObject::kPhasesPage);
        AddFromMenu(TfmConfVantor::kObjectsPage, QStringLiteral("Добавить фазу"));
        return *static_cast<TfrmPhases *>(Phases().CurrentFrame());
    }

    QStringList Lines()
    {
        QStringList lines;
        for (int i = 0; i < Phases().Lines().count(); ++i)
            lines << Phases().Lines().item(i)->text();
        return lines;
    }

    // Types a number into the phase's number field and confirms it with Enter.
    static void TypeNumber(TfrmPhases &phase, int number)
    {
        auto *field = phase.findChild<QSpinBox *>("edPhaseNumber");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(number));
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }

    json::Json PhaseDocument(int position)
    {
        return Document()["sos"][0]["phases"][static_cast<std::size_t>(position)];
    }

    TfrmSOObject *frame_ = nullptr;
};

TEST_F(PhaseFrameTest, ANewPhaseHasItsDefaultsAndOneEntryPerDirection)
{
    TfrmPhases &phase = AddPhase();
    EXPECT_EQ(phase.findChild<QLineEdit *>("edPhaseName")->text(), "Фаза 1");
    EXPECT_EQ(phase.findChild<QSpinBox *>("edPhaseTmin")->value(), 15);
    EXPECT_EQ(phase.findChild<QSpinBox *>("edPhaseTakk")->value(), 4);
    auto *number = phase.findChild<QSpinBox *>("edPhaseNumber");
    EXPECT_EQ(number->value(), 1);
    EXPECT_EQ(number->minimum(), 1);
    EXPECT_EQ(number->maximum(), 255);

    PhaseEntriesModel &entries = phase.EntriesModel();
    ASSERT_EQ(entries.rowCount(), 3);
    QStringList captions;
    for (int column = 0; column < entries.columnCount(); ++column)
        captions << entries.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions,
              (QStringList{"Тип", "Состояние", "Т мин", "Т экип", "Алгоритм", "Триггер", "Приоритет"}));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(entries.index(row, PhaseEntriesModel::kTypeColumn).data().toString(),
                  QStringLiteral("%1Т").arg(row + 1));
        EXPECT_EQ(
            entries.index(row, PhaseEntriesModel::kStateColumn).data(Qt::BackgroundRole).value<QColor>(),
            QColor(0xd3, 0x2f, 0x2f));
        for (int column = PhaseEntriesModel::kStateColumn; column < PhaseEntriesModel::kColumnCount; ++column)
            EXPECT_EQ(entries.index(row, column).data().toString(), QString()) << column; // zeros are blank
    }

    // Name (taken when the field is left), Tmin and Takk reach the document.
    auto *name = phase.findChild<QLineEdit *>("edPhaseName");
    name->setFocus();
    name->selectAll();
    TypeText(name, QStringLiteral("Ленина"));
    EXPECT_EQ(Object().Phases[0]->Name, "Фаза 1");
    phase.findChild<QSpinBox *>("edPhaseTmin")->setFocus(); // leaves the name field
    phase.findChild<QSpinBox *>("edPhaseTmin")->setValue(20);
    phase.findChild<QSpinBox *>("edPhaseTakk")->setValue(3);
    const json::Json document = PhaseDocument(0);
    EXPECT_EQ(document["n"], "Ленина");
    EXPECT_EQ(document["i"], 1);
    EXPECT_EQ(document["Tmin"], 20);
    EXPECT_EQ(document["Takk"], 3);
    EXPECT_EQ(document["m"].size(), 3u);
}

TEST_F(PhaseFrameTest, TheNumberFieldFollowsTheNumberingRule)
{
    // Phases numbered as listed; the number typed into one of them; the number it
    // takes and the lines afterwards.
    const struct {
        std::vector<int> numbers;
        int phase; // position of the phase typed into
        int typed;
        int taken;
        QStringList lines;
    } cases[] = {
        {{1, 2}, 0, 2, 3, {"Ф2", "Ф3"}},          // taken and higher: the highest plus one
        {{1, 3, 5}, 2, 3, 6, {"Ф1", "Ф3", "Ф6"}}, // taken and lower, lowest is 1: highest plus one
        {{2, 4}, 1, 2, 1, {"Ф1", "Ф2"}},          // taken and lower: one below the lowest
        {{1, 2, 3}, 0, 7, 7, {"Ф2", "Ф3", "Ф7"}}, // free: taken as typed, the list re-sorted
        {{1, 2}, 1, 14, 3, {"Ф1", "Ф3"}},         // 14 belongs to a special phase: taken
        {{1, 12}, 1, 13, 16, {"Ф1", "Ф16"}},      // highest plus one is never 13 to 15
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(' ').toStdString());
        while (!Object().Phases.Empty())
            Object().DeletePhase(Object().Phases.Last());
        for (int number : c.numbers)
            Object().AddPhase()->Number = number;
        Phases().RefreshAll();
        Phases().Select(Object().Phases[c.phase]);
        auto &phase = *static_cast<TfrmPhases *>(Phases().CurrentFrame());
        TPhaseSO *renumbered = &phase.Phase();

        TypeNumber(phase, c.typed);
        EXPECT_EQ(renumbered->Number, c.taken);
        EXPECT_EQ(phase.findChild<QSpinBox *>("edPhaseNumber")->value(), c.taken);
        EXPECT_EQ(Lines(), c.lines);
        // The pages follow the sorted list, and the renumbered phase stays current.
        const auto frames = Phases().Frames();
        for (int k = 0; k < Object().Phases.Count(); ++k)
            EXPECT_EQ(&frames[static_cast<std::size_t>(k)]->Item(), Object().Phases[k]);
        EXPECT_EQ(&Phases().CurrentFrame()->Item(), renumbered);
        EXPECT_EQ(Phases().Lines().currentRow(), Object().Phases.IndexOf(renumbered));
        EXPECT_EQ(PhaseDocument(Object().Phases.IndexOf(renumbered))["i"], c.taken);
    }
}

TEST_F(PhaseFrameTest, RenumberingRefreshesTheEntryPointCaption)
{
    TfrmPhases &first = AddPhase();
    AddPhase();
    Object().SetEntry(kRefPhase, &first.Phase());
    TypeNumber(first, 2);
    frame_->ShowPage(TfrmSOObject::kGeneralPage);
    EXPECT_EQ(frame_->findChild<QPushButton *>("btnEntry")->text(), "Ф3");
    EXPECT_EQ(Document()["sos"][0]["enter"], json::Json::parse(R"(["phase", 3])"));
}

TEST_F(PhaseFrameTest, OnlySwitchedOnEntriesCanBeEdited)
{
    TfrmPhases &phase = AddPhase();
    auto &view = phase.EntriesView();
    PhaseEntriesModel &entries = phase.EntriesModel();
    const auto cell = [&](int row, int column) { return entries.index(row, column); };

    // State 1: no editor opens in the other columns.
    for (int column = PhaseEntriesModel::kTminColumn; column < PhaseEntriesModel::kColumnCount; ++column) {
        Click(&view, cell(1, column));
        EXPECT_EQ(view.indexWidget(cell(1, column)), nullptr) << column;
    }
    // A click on the state cell switches the entry on (green), another one off.
    Click(&view, cell(1, PhaseEntriesModel::kStateColumn));
    EXPECT_EQ(phase.Phase().Entry(1)->State, 2);
    EXPECT_EQ(cell(1, PhaseEntriesModel::kStateColumn).data(Qt::BackgroundRole).value<QColor>(),
              QColor(0x2e, 0x9d, 0x3c));
    Click(&view, cell(2, PhaseEntriesModel::kStateColumn));
    Click(&view, cell(2, PhaseEntriesModel::kStateColumn));
    EXPECT_EQ(phase.Phase().Entry(2)->State, 1);

    EditCell(&view, cell(1, PhaseEntriesModel::kTminColumn), QStringLiteral("12"));
    EditCell(&view, cell(1, PhaseEntriesModel::kTakkColumn), QStringLiteral("3"));
    EditCell(&view, cell(1, PhaseEntriesModel::kPriorityColumn), QStringLiteral("2"));
    EXPECT_EQ(cell(1, PhaseEntriesModel::kTminColumn).data().toString(), "12");

    // The algorithm list offers the nine texts, preset to the current one.
    Click(&view, cell(1, PhaseEntriesModel::kAlgorithmColumn));
    auto *algorithms =
        qobject_cast<QComboBox *>(view.indexWidget(cell(1, PhaseEntriesModel::kAlgorithmColumn)));
    ASSERT_NE(algorithms, nullptr);
    ASSERT_EQ(algorithms->count(), 9);
    EXPECT_EQ(algorithms->itemText(8), "В красный");
    EXPECT_EQ(algorithms->currentIndex(), 0);
    algorithms->setCurrentIndex(7);
    emit algorithms->activated(7);
    QApplication::processEvents();
    EXPECT_EQ(cell(1, PhaseEntriesModel::kAlgorithmColumn).data().toString(), "Тмин при зеленом + Тэкип");

    // The trigger list has no empty choice: closing it without a choice keeps "none".
    Click(&view, cell(1, PhaseEntriesModel::kTriggerColumn));
    auto *triggers = qobject_cast<QComboBox *>(view.indexWidget(cell(1, PhaseEntriesModel::kTriggerColumn)));
    ASSERT_NE(triggers, nullptr);
    QStringList choices;
    for (int i = 0; i < triggers->count(); ++i)
        choices << triggers->itemText(i);
    EXPECT_EQ(choices, (QStringList{"1ТРГ", "2ТРГ"}));
    EXPECT_EQ(triggers->currentIndex(), -1);
    triggers->hidePopup();
    QTest::keyClick(triggers, Qt::Key_Escape);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(phase.Phase().Entry(1)->Trigger, nullptr);
    Click(&view, cell(1, PhaseEntriesModel::kTriggerColumn));
    triggers = qobject_cast<QComboBox *>(view.indexWidget(cell(1, PhaseEntriesModel::kTriggerColumn)));
    ASSERT_NE(triggers, nullptr);
    triggers->setCurrentIndex(1);
    emit triggers->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(phase.Phase().Entry(1)->Trigger, Config().Triggers[1]);
    EXPECT_EQ(cell(1, PhaseEntriesModel::kTriggerColumn).data().toString(), "2ТРГ");

    // The document carries every value: [state, Tmin, Takk, algorithm, trigger, priority].
    EXPECT_EQ(PhaseDocument(0)["m"],
              json::Json::parse("[[1, 0, 0, 0, 0, 0], [2, 12, 3, 7, 2, 2], [1, 0, 0, 0, 0, 0]]"));
}

} // namespace
} // namespace vantor::test
