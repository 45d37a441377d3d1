// The safety check in the Vantor-5 window: "Проверить" (button and Ctrl+T) with the
// findings panel "Проверка", the jump to a finding's place, and the question before
// the configuration is written into a device.
#include "VantorWindowFixture.h"

#include "app/ConfigFile.h"
#include "app/DeviceTransfer.h"
#include "controller_editor/SafetyCheckPanel.h"
#include "controller_editor/SigGroupTreeModel.h"
#include "models/ModelLibrary.h"
#include "safety/SafetyFinding.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace vantor::test {
namespace {

class SafetyCheckWindowTest : public VantorWindowTest {
protected:
    void SetUp() override
    {
        VantorWindowTest::SetUp();
        ASSERT_TRUE(library_.Load()) << library_.ErrorString().toStdString();
        ModelLibrary::SetCurrent(&library_);
        const auto root = ReadConfigFile(SourceDir() + QStringLiteral("/examples/crossroad.vt5"));
        ASSERT_TRUE(root);
        QString message;
        ASSERT_TRUE(window_->LoadConfigJson(*root, message)) << message.toStdString();
        SetProgrammerRunner([this](QWidget *, DeviceTag tag, ProgrammerMode mode, const QByteArray &input) {
            programmerRuns_.push_back({tag, mode, input});
            return QByteArray();
        });
    }

    void TearDown() override
    {
        SetProgrammerRunner({});
        ModelLibrary::SetCurrent(nullptr);
        VantorWindowTest::TearDown();
    }

    // Mira switched on in Lenina's phase: a phase that greens a hard conflict.
    void SwitchOnMiraInLeninasPhase() { Config().Objects[0]->Phases[0]->Entries[1]->State = 2; }

    QTreeWidget *Findings() { return Find<QTreeWidget>("vtFindings"); }

    struct ProgrammerRun {
        DeviceTag tag;
        ProgrammerMode mode;
        QByteArray input;
    };

    ModelLibrary library_{QDir(BinDir()).filePath(QStringLiteral("libvantor_model.so"))};
    std::vector<ProgrammerRun> programmerRuns_;
};

TEST_F(SafetyCheckWindowTest, CheckListsTheFindingsWithTheirSeverity)
{
    auto *panel = Find<SafetyCheckPanel>("pnlCheck");
    EXPECT_FALSE(panel->isVisible()); // until the first check
    auto *button = Find<QPushButton>("btnCheck");
    EXPECT_EQ(button->text(), QStringLiteral("Проверить"));

    // The example as shipped: no error.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(ErrorCount(panel->Findings()), 0);
    EXPECT_EQ(Findings()->topLevelItemCount(), static_cast<int>(panel->Findings().size()));

    // Ctrl+T checks again what the window holds now.
    SwitchOnMiraInLeninasPhase();
    QTest::keyClick(window_.get(), Qt::Key_T, Qt::ControlModifier);
    const auto &findings = panel->Findings();
    ASSERT_GE(findings.size(), 1u);
    EXPECT_EQ(Findings()->topLevelItemCount(), static_cast<int>(findings.size()));
    QTreeWidgetItem *first = Findings()->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("Ошибка"));
    EXPECT_FALSE(first->icon(0).isNull());
    EXPECT_EQ(
        first->text(1),
        QStringLiteral("Объект 1 «Перекрёсток Ленина — Мира», фаза 1 «Ленина»: фаза включает конфликтующие "
                       "направления 1 «Ленина в центр и из центра» и 2 «Мира в обе стороны»."));
    EXPECT_EQ(Find<QLabel>("lblCheckSummary")->text(),
              QStringLiteral("Ошибок: %1, предупреждений: %2")
                  .arg(ErrorCount(findings))
                  .arg(static_cast<int>(findings.size()) - ErrorCount(findings)));
    EXPECT_TRUE(dialogs_.Shown().empty());
}

TEST_F(SafetyCheckWindowTest, ADoubleClickShowsTheFindingsPlace)
{
    SwitchOnMiraInLeninasPhase();
    Config().Conflicts.SetTime(2, 1, 0); // and the arrow waits for no clearance after Mira
    window_->RunSafetyCheck();
    window_->ShowPage(TfmConfVantor::kGeneralPage);
    QApplication::processEvents(); // the panel is laid out
    const auto &findings = window_->CheckPanel()->Findings();
    const auto row = std::find_if(findings.begin(), findings.end(), [](const SafetyFinding &f) {
        return f.code == safety_code::kZeroClearance;
    });
    ASSERT_NE(row, findings.end());
    QTreeWidgetItem *item = Findings()->topLevelItem(static_cast<int>(row - findings.begin()));
    Findings()->scrollToItem(item);
    const QRect rect = Findings()->visualItemRect(item);
    ASSERT_TRUE(Findings()->viewport()->rect().contains(rect.center()))
        << rect.y() << " " << rect.height() << " in " << Findings()->viewport()->height();
    QTest::mouseClick(Findings()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(Findings()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());

    // Until the matrix page exists the direction is shown among the signal groups:
    // the arrow, the matrix row of the cell.
    auto *groups = Find<QAbstractItemView>("vtSigGroups");
    EXPECT_TRUE(groups->isVisible());
    ASSERT_TRUE(groups->currentIndex().isValid());
    EXPECT_EQ(groups->currentIndex().siblingAtColumn(SigGroupTreeModel::kDescriptionColumn).data().toString(),
              QStringLiteral("С Ленина на Мира"));

    // A finding of an object alone has no page to go to yet.
    SafetyFinding objectOnly;
    objectOnly.code = safety_code::kEmptyObject;
    objectOnly.object = 1;
    EXPECT_FALSE(window_->ShowFinding(objectOnly));
}

TEST_F(SafetyCheckWindowTest, WritingAConfigurationWithErrorsAsksFirst)
{
    auto *write = Find<QPushButton>("btnWrite");
    // Without errors the configuration goes to the device without a question.
    QTest::mouseClick(write, Qt::LeftButton);
    EXPECT_TRUE(dialogs_.Texts(ScriptedDialogs::Kind::Question).isEmpty());
    ASSERT_EQ(programmerRuns_.size(), 1u);
    EXPECT_EQ(programmerRuns_[0].mode, ProgrammerMode::WriteConfig);

    SwitchOnMiraInLeninasPhase();
    const std::string written = json::RenderCompact(*window_->GetConfigJson());
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Да" : "Нет");
        dialogs_.Take();
        dialogs_.AnswerNext(answer);
        const std::size_t before = programmerRuns_.size();
        QTest::mouseClick(write, Qt::LeftButton);
        const QStringList questions = dialogs_.Texts(ScriptedDialogs::Kind::Question);
        ASSERT_EQ(questions.size(), 1);
        const int errors = ErrorCount(window_->CheckPanel()->Findings());
        ASSERT_GE(errors, 1);
        EXPECT_TRUE(questions[0].startsWith(
            QStringLiteral(
                "В конфигурации найдены ошибки безопасности: %1. Записать в устройство всё равно?\n\n• ")
                .arg(errors)))
            << questions[0].toStdString();
        EXPECT_TRUE(questions[0].contains(QStringLiteral("фаза включает конфликтующие направления 1")));
        EXPECT_TRUE(window_->CheckPanel()->isVisible()); // the findings stay in view
        if (answer == QMessageBox::No) {
            EXPECT_EQ(programmerRuns_.size(), before);
        } else {
            ASSERT_EQ(programmerRuns_.size(), before + 1);
            EXPECT_EQ(programmerRuns_.back().input.toStdString(), written);
        }
    }
    // An unanswered question (Enter) is "Нет".
    dialogs_.Take();
    const std::size_t before = programmerRuns_.size();
    QTest::mouseClick(write, Qt::LeftButton);
    EXPECT_EQ(dialogs_.Texts(ScriptedDialogs::Kind::Question).size(), 1);
    EXPECT_EQ(programmerRuns_.size(), before);
}

} // namespace
} // namespace vantor::test
