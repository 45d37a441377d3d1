/*
 * Builds the Sollo configuration window: a top panel with add, delete, read and write buttons
 * above a tab widget whose pages all edit the window's device_ member. The general page is added
 * directly. Each other page starts as an empty holder, and SetPageEditor inserts and wires its
 * editor, so an edit on one page rebuilds the others through OnEdited, and the add and delete
 * actions follow the current page's CanAdd and CanDelete. LoadConfigJson fills device_ from JSON
 * with those rebuilds suppressed, then rebuilds every page once. HeldSounds gives a device write
 * the stored sound bytes.
 */
#include "devices/sollo/UConfSollo.h"

#include "app/DeviceButtons.h"
#include "devices/sollo/RodadodDayPlans.h"
#include "devices/sollo/RodadodHolidaysFrame.h"
#include "devices/sollo/RodadodWeekPlansFrm.h"
#include "devices/sollo/RodadodYearPlanFrm.h"
#include "devices/sollo/Sollo3.h"
#include "devices/sollo/Sollo3Progs.h"
#include "devices/sollo/SolloGeneralPage.h"
#include "devices/sollo/SolloWidgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vantor {

namespace {

// Object names and captions of the pages.
struct PageInfo {
    // The object name given to the page's holder widget.
    const char *name;
    const char16_t *caption;
};
// Indexed by Page, so the entries must stay in the enum's order.
constexpr std::array<PageInfo, TfmConfSollo::kPageCount> kPages = {{
    {"tsGeneral", u"Общие"},
    {"tsDayPlans", u"Суточные планы"},
    {"tsWeekPlans", u"Недельные планы"},
    {"tsYearPlan", u"Годовой план"},
    {"tsHolidays", u"Праздники"},
    {"tsSounds", u"Звуковые файлы"},
    {"tsProgsGreen", u"Программа (зел)"},
    {"tsProgsRed", u"Программа (крас)"},
}};

} // namespace

TfmConfSollo::TfmConfSollo(QWidget *parent)
    : TfmBaseMDI(kSolloTag, parent), actPlus_(new QAction(QStringLiteral("+"), this)),
      actMinus_(new QAction(QStringLiteral("–"), this)), btnAdd_(new QToolButton), btnDel_(new QToolButton),
      btnRead_(new QPushButton(QStringLiteral("Прочитать"))),
      btnWrite_(new QPushButton(QStringLiteral("Записать"))), pgcConf_(new QTabWidget)
{
    setObjectName(QStringLiteral("fmConfSollo"));
    setWindowTitle(QStringLiteral("Конфигурация Sollo"));
    pgcConf_->setObjectName(QStringLiteral("pgcConf"));

    // The general page is not a TSolloEditor, so its editors_ slot stays null, which disables "+"
    // and "–" while it is shown.
    general_ = new sollo::SolloGeneralPage(device_);
    pgcConf_->addTab(general_, QString::fromUtf16(kPages[kGeneralPage].caption));
    // Each holder gets a zero-margin layout, which SetPageEditor needs when it adds the editor.
    for (int page = kDayPlansPage; page < kPageCount; ++page) {
        auto *holder = new QWidget;
        holder->setObjectName(QString::fromLatin1(kPages[std::size_t(page)].name));
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        pgcConf_->addTab(holder, QString::fromUtf16(kPages[std::size_t(page)].caption));
    }
    // Editors are set only after all tabs exist, because SetPageEditor looks up the holder by tab
    // index.
    SetPageEditor(kDayPlansPage, new sollo::TRodadodDayPlansEditor(device_));
    SetPageEditor(kWeekPlansPage, new sollo::TRodadodWeekPlansFrame(device_));
    SetPageEditor(kYearPlanPage, new sollo::TRodadodYearPlanFrame(device_));
    SetPageEditor(kHolidaysPage, new sollo::THolidaysFrame(device_));
    SetPageEditor(kSoundsPage, new sollo::TSollo3Frame(device_));
    SetPageEditor(kGreenProgramsPage, new sollo::TSollo3ProgsFrame(device_, sollo::kGreen));
    SetPageEditor(kRedProgramsPage, new sollo::TSollo3ProgsFrame(device_, sollo::kRed));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildTopPanel());
    layout->addWidget(pgcConf_, 1);

    connect(pgcConf_, &QTabWidget::currentChanged, this, &TfmConfSollo::UpdateActions);
    connect(actPlus_, &QAction::triggered, this, &TfmConfSollo::Plus);
    connect(actMinus_, &QAction::triggered, this, &TfmConfSollo::Minus);

    // MarkUnmodified comes last, after the pages have been built and filled from device_.
    RebuildAll();
    pgcConf_->setCurrentIndex(kGeneralPage);
    MarkUnmodified();
}

TfmConfSollo::~TfmConfSollo()
{
    // The pages edit device_, a member: they go while it still exists.
    delete pgcConf_;
}

QWidget *TfmConfSollo::BuildTopPanel()
{
    actPlus_->setObjectName(QStringLiteral("actPlus"));
    actPlus_->setToolTip(QStringLiteral("Добавить"));
    actMinus_->setObjectName(QStringLiteral("actMinus"));
    actMinus_->setToolTip(QStringLiteral("Удалить"));
    btnAdd_->setObjectName(QStringLiteral("btnAdd"));
    // A default action ties the button's enabled state to the action, so UpdateActions only has to
    // set the actions.
    btnAdd_->setDefaultAction(actPlus_);
    btnDel_->setObjectName(QStringLiteral("btnDel"));
    btnDel_->setDefaultAction(actMinus_);
    for (QToolButton *button : {btnAdd_, btnDel_})
        button->setMinimumSize(32, 28);
    btnRead_->setObjectName(QStringLiteral("btnRead"));
    btnWrite_->setObjectName(QStringLiteral("btnWrite"));
    BindDeviceButtons(*this, btnRead_, btnWrite_);

    // The panel has no parent until the constructor adds it to the window's layout; the buttons
    // placed in it are reparented along with it.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlTop"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(btnAdd_);
    layout->addWidget(btnDel_);
    layout->addStretch();
    layout->addWidget(btnRead_);
    layout->addWidget(btnWrite_);
    return panel;
}

void TfmConfSollo::SetPageEditor(Page page, sollo::TSolloEditor *editor)
{
    QWidget *holder = pgcConf_->widget(page);
    // A null holder means the page index has no tab. The general page never takes an editor.
    if (!holder || page == kGeneralPage)
        return;
    // Any editor already on the page is deleted. Slots start out null, and deleting null does
    // nothing.
    delete editors_[std::size_t(page)];
    editors_[std::size_t(page)] = editor;
    holder->layout()->addWidget(editor);
    // The lambda captures the editor so that OnEdited knows which page to skip when rebuilding.
    connect(editor, &sollo::TSolloEditor::edited, this, [this, editor] { OnEdited(editor); });
    connect(editor, &sollo::TSolloEditor::actionsChanged, this, &TfmConfSollo::UpdateActions);
    // The new editor is filled from device_ at once, and the actions are recomputed in case it is
    // on the current page.
    editor->Rebuild();
    UpdateActions();
}

void TfmConfSollo::RebuildAll()
{
    general_->Refresh();
    for (sollo::TSolloEditor *editor : editors_)
        if (editor)
            editor->Rebuild();
    UpdateActions();
}

void TfmConfSollo::OnEdited(sollo::TSolloEditor *source)
{
    // Edits reported during a JSON load are skipped, because LoadConfigJson rebuilds every page
    // afterwards.
    if (loading_)
        return;
    // The source page already shows its own change, so it is not rebuilt.
    for (sollo::TSolloEditor *editor : editors_)
        if (editor && editor != source)
            editor->Rebuild();
    UpdateActions();
}

void TfmConfSollo::UpdateActions()
{
    // currentIndex is -1 when there are no tabs. Clamping it to 0 picks the general page, which
    // has no editor, so both actions are disabled.
    const sollo::TSolloEditor *editor = editors_[std::size_t(std::max(0, pgcConf_->currentIndex()))];
    actPlus_->setEnabled(editor && editor->CanAdd());
    actMinus_->setEnabled(editor && editor->CanDelete());
}

void TfmConfSollo::Plus()
{
    sollo::TSolloEditor *editor = editors_[std::size_t(std::max(0, pgcConf_->currentIndex()))];
    if (!editor || !editor->CanAdd())
        return;
    // Repaints are held back while the editor changes its rows; UpdateActions then refreshes the
    // buttons for the new state.
    setUpdatesEnabled(false);
    editor->Add();
    setUpdatesEnabled(true);
    UpdateActions();
}

void TfmConfSollo::Minus()
{
    sollo::TSolloEditor *editor = editors_[std::size_t(std::max(0, pgcConf_->currentIndex()))];
    if (!editor || !editor->CanDelete())
        return;
    setUpdatesEnabled(false);
    editor->Delete();
    setUpdatesEnabled(true);
    UpdateActions();
}

std::optional<json::Json> TfmConfSollo::GetConfigJson()
{
    return sollo::GetConfigJson(device_);
}

bool TfmConfSollo::LoadConfigJson(json::Json root, QString &message)
{
    // An open cell editor stores into the configuration being replaced, not the new one.
    for (sollo::SolloTreeView *view : findChildren<sollo::SolloTreeView *>())
        view->FinishEditing();
    // loading_ keeps OnEdited from rebuilding the pages for each member read.
    loading_ = true;
    const bool ok = sollo::LoadConfigJson(device_, root, &message);
    loading_ = false;
    // Even a read that stopped at a bad member shows what it read.
    RebuildAll();
    if (!ok)
        return false;
    // The base class is called only when the device load succeeded.
    return TfmBaseMDI::LoadConfigJson(std::move(root), message);
}

programming::SoundDataSource TfmConfSollo::HeldSounds()
{
    // The document names the sounds in list order; a sound without data is read from its
    // path (and reported missing when it is not there).
    return [this](std::size_t index) -> std::optional<std::vector<std::uint8_t>> {
        // The returned function captures this, so the window must outlive it. An index past the
        // end of the list, or a sound with empty data, gives nothing.
        if (index >= std::size_t(device_.Sounds.Count()))
            return std::nullopt;
        const QByteArray &data = device_.Sounds.At(int(index))->data;
        if (data.isEmpty())
            return std::nullopt;
        // The bytes are copied, so the result stays valid after the sound list changes.
        return std::vector<std::uint8_t>(data.begin(), data.end());
    };
}

} // namespace vantor
