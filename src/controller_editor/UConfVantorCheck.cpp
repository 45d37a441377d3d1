// The safety check of TfmConfVantor: the action "Проверить" (Ctrl+T), the findings
// panel "Проверка", the jump to a finding's place, and the question before the
// configuration is written into a device.

#include "controller_editor/UConfVantor.h"

#include "app/UserDialogs.h"
#include "controller_editor/SafetyCheckPanel.h"
#include "controller_editor/VantorEditorPage.h"
#include "models/ModelLibrary.h"
#include "safety/SafetyCheck.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>

namespace vantor {
namespace {

// At most this many findings are listed in the question before writing; the panel
// shows them all.
constexpr int kListedInQuestion = 12;

bool IsMatrixFinding(const SafetyFinding &finding)
{
    return finding.code == safety_code::kOneSidedConflict || finding.code == safety_code::kZeroClearance;
}

} // namespace

void TfmConfVantor::SetUpSafetyCheck(QBoxLayout *bar, QBoxLayout *layout)
{
    actCheck_ = new QAction(QStringLiteral("Проверить"), this);
    actCheck_->setObjectName(QStringLiteral("actCheck"));
    actCheck_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    actCheck_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actCheck_->setToolTip(QStringLiteral("Проверить безопасность конфигурации (Ctrl+T)"));
    addAction(actCheck_);
    connect(actCheck_, &QAction::triggered, this, [this] { RunSafetyCheck(); });

    auto *button =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), actCheck_->text(), this);
    button->setObjectName(QStringLiteral("btnCheck"));
    button->setToolTip(actCheck_->toolTip());
    connect(button, &QPushButton::clicked, actCheck_, &QAction::trigger);
    bar->insertWidget(bar->indexOf(btnRead_), button);
    bar->insertSpacing(bar->indexOf(btnRead_), 12);

    check_ = new SafetyCheckPanel(this);
    check_->hide();
    connect(check_, &SafetyCheckPanel::findingActivated, this,
            [this](const SafetyFinding &finding) { ShowFinding(finding); });
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splCheck"));
    splitter->setChildrenCollapsible(false);
    delete layout->replaceWidget(pgcMain_, splitter); // the item that held the pages is ours to free
    splitter->addWidget(pgcMain_);
    splitter->addWidget(check_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
}

SafetyCheckPanel *TfmConfVantor::CheckPanel() const
{
    return check_;
}

std::vector<SafetyFinding> TfmConfVantor::RunSafetyCheck()
{
    FinishEditing();
    std::vector<SafetyFinding> findings;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        findings = CheckSafety(*config_, ModelLibrary::Current());
        QApplication::restoreOverrideCursor();
    }
    check_->SetFindings(findings);
    check_->show();
    return findings;
}

bool TfmConfVantor::ShowFinding(const SafetyFinding &finding)
{
    // The page where the place is edited, most specific first; a finding that names
    // directions can at least show them where their groups are.
    std::vector<Page> pages;
    if (IsMatrixFinding(finding))
        pages.push_back(kConflictsPage);
    else if (finding.object)
        pages.push_back(kObjectsPage);
    if (!finding.directions.empty()) {
        pages.push_back(kDirectionsPage);
        pages.push_back(kSigGroupsPage);
    }
    for (const Page page : pages)
        if (VantorEditorPage *widget = PageWidget(page)) {
            ShowPage(page);
            widget->SelectFinding(finding);
            return true;
        }
    return false;
}

bool TfmConfVantor::ConfirmWriteToDevice()
{
    const std::vector<SafetyFinding> findings = RunSafetyCheck();
    const int errors = ErrorCount(findings);
    if (errors == 0)
        return true;
    QString text =
        QStringLiteral("В конфигурации найдены ошибки безопасности: %1. Записать в устройство всё равно?")
            .arg(errors);
    text += QLatin1Char('\n');
    int listed = 0;
    for (const SafetyFinding &finding : findings)
        if (finding.IsError() && listed++ < kListedInQuestion)
            text += QStringLiteral("\n• ") + QString::fromStdString(finding.message);
    if (errors > kListedInQuestion)
        text += QStringLiteral("\n… и ещё %1 (все — на панели «Проверка»).").arg(errors - kListedInQuestion);
    return UserDialogs::Ask(this, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace vantor
