/*
 * Builds the Pelmar configuration window: a tab control whose pages all edit one shared
 * PelmarConfig member, and a top panel with add and delete tool buttons and device read and write
 * buttons. Pages report changes through edited signals that end in OnEdited. OnEdited resizes the
 * per-object pages to the configuration's object count, reloads the identifier table when the
 * object count or detector flag changed, and reapplies which tabs are visible. LoadConfigJson sets
 * loading_ so that OnEdited ignores page signals raised during the load, then rebuilds everything
 * through RefreshAll. The + and − actions act on the current register frame or on the detector
 * editor, and UpdateActions keeps their enabled state in step with the tab and the selection.
 */
#include "devices/pelmar/UConfPelmar.h"

#include "app/DeviceButtons.h"
#include "app/widgets/IdentifierTable.h"
#include "app/widgets/InPlaceViews.h"
#include "devices/DocumentValues.h"
#include "devices/pelmar/DetectorEditor.h"
#include "devices/pelmar/MacAddress.h"
#include "devices/pelmar/PelmarDocument.h"
#include "devices/pelmar/PelmarGeneralPage.h"
#include "devices/pelmar/PelmarNetworkPages.h"
#include "devices/pelmar/UPelmarSoFrame.h"
#include "devices/pelmar/UReg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantor {

// The buttons, views and tab widgets are created without parents here and get them when the Build*
// helpers put them into layouts.
TfmConfPelmar::TfmConfPelmar(QWidget *parent)
    : TfmBaseMDI(kPelmarTag, parent), idSource_(config_), actPlus_(new QAction(QStringLiteral("+"), this)),
      actMinus_(new QAction(QStringLiteral("–"), this)), btnAdd_(new QToolButton), btnDel_(new QToolButton),
      btnRead_(new QPushButton(QStringLiteral("Прочитать"))),
      btnWrite_(new QPushButton(QStringLiteral("Записать"))), pgcMain_(new QTabWidget),
      vtIDs_(new widgets::InPlaceTreeView), ids_(new widgets::IdentifierTableModel(idSource_, 2, this)),
      pgcSO_(new QTabWidget)
{
    setObjectName(QStringLiteral("fmConfPelmar"));
    setWindowTitle(QStringLiteral("Конфигурация Pelmar"));
    // A new configuration gets a random Ethernet MAC address instead of a fixed default.
    config_.Ethernet.mac = RandomMacAddress();

    // Each page keeps a reference to config_ and edits it in place, so the window and all pages
    // work on the same data.
    general_ = new PelmarGeneralPage(config_);
    gprs_ = new PelmarGprsPage(config_);
    ethernet_ = new PelmarEthernetPage(config_);
    detector_ = new DetectorEditor(config_);
    detector_->setObjectName(QStringLiteral("tsDetector"));
    pgcMain_->setObjectName(QStringLiteral("pgcMain"));
    pgcMain_->addTab(general_, QStringLiteral("Общие"));
    pgcMain_->addTab(gprs_, QStringLiteral("GPRS"));
    pgcMain_->addTab(ethernet_, QStringLiteral("Ethernet"));
    // The tab indexes kGprsTab, kEthernetTab, kObjectsTab, kDetectorTab and kGeneralTab, used by
    // ApplyTabRules, CurrentRegFrame and LoadConfigJson, must match the positions of the tabs in
    // this sequence.
    pgcMain_->addTab(BuildIdsTab(), QStringLiteral("Идентификаторы"));
    pgcMain_->addTab(BuildObjectsTab(), QStringLiteral("СО / КНО"));
    pgcMain_->addTab(detector_, QStringLiteral("Контроллер датчиков"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildTopPanel());
    layout->addWidget(pgcMain_, 1);

    connect(general_, &PelmarGeneralPage::edited, this, &TfmConfPelmar::OnEdited);
    connect(gprs_, &PelmarGprsPage::edited, this, &TfmConfPelmar::OnEdited);
    connect(ethernet_, &PelmarEthernetPage::edited, this, &TfmConfPelmar::OnEdited);
    connect(detector_, &DetectorEditor::edited, this, &TfmConfPelmar::OnEdited);
    // Several things can change what + and − may do: the detector editor's own add and delete
    // availability, a switch of tab, and a change of row selection in either register frame. All
    // of them re-run UpdateActions.
    connect(detector_, &DetectorEditor::actionsChanged, this, &TfmConfPelmar::UpdateActions);
    connect(pgcMain_, &QTabWidget::currentChanged, this, &TfmConfPelmar::UpdateActions);
    for (TfrmReg *frame : {gprs_->regs(), ethernet_->regs()})
        connect(frame->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TfmConfPelmar::UpdateActions);
    // An identifier edited in the table refreshes the page of the object it belongs to. Entries
    // that ObjectOfEntry ties to no object are skipped, and so are objects whose page has not been
    // created yet.
    connect(ids_, &widgets::IdentifierTableModel::entryEdited, this, [this](int group, int entry) {
        if (const auto object = idSource_.ObjectOfEntry(group, entry);
            object && *object < static_cast<int>(soPages_.size()))
            soPages_[static_cast<std::size_t>(*object)]->RefreshId();
    });
    connect(actPlus_, &QAction::triggered, this, &TfmConfPelmar::Plus);
    connect(actMinus_, &QAction::triggered, this, &TfmConfPelmar::Minus);

    // Fills every page from the configuration and sets tab visibility and action states for the
    // first time.
    RefreshAll();
}

// Deleting the tab widget here destroys every page before config_ is destroyed. If this were left
// to the QWidget base destructor, the pages would outlive config_.
TfmConfPelmar::~TfmConfPelmar()
{
    // The pages edit config_, a member: they go while it still exists.
    delete pgcMain_;
}

QWidget *TfmConfPelmar::BuildTopPanel()
{
    actPlus_->setObjectName(QStringLiteral("actPlus"));
    actPlus_->setToolTip(QStringLiteral("Добавить"));
    actMinus_->setObjectName(QStringLiteral("actMinus"));
    actMinus_->setToolTip(QStringLiteral("Удалить"));
    btnAdd_->setObjectName(QStringLiteral("btnAdd"));
    // The tool buttons follow their default actions, so enabling or disabling actPlus_ and
    // actMinus_ in UpdateActions also enables or disables the buttons.
    btnAdd_->setDefaultAction(actPlus_);
    btnDel_->setObjectName(QStringLiteral("btnDel"));
    btnDel_->setDefaultAction(actMinus_);
    for (QToolButton *button : {btnAdd_, btnDel_})
        button->setMinimumSize(32, 28);
    btnRead_->setObjectName(QStringLiteral("btnRead"));
    btnWrite_->setObjectName(QStringLiteral("btnWrite"));
    // Both go through the programmer window; disabled, saying why, while there is none.
    BindDeviceButtons(*this, btnRead_, btnWrite_);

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

QWidget *TfmConfPelmar::BuildIdsTab()
{
    vtIDs_->setObjectName(QStringLiteral("vtIDs"));
    vtIDs_->setModel(ids_);
    widgets::SetUpIdentifierView(*vtIDs_, *ids_);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsIDs"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(vtIDs_);
    return page;
}

QWidget *TfmConfPelmar::BuildObjectsTab()
{
    pgcSO_->setObjectName(QStringLiteral("pgcSO"));
    // Scroll buttons keep every object tab reachable when there are more object pages than fit
    // across the tab bar.
    pgcSO_->setUsesScrollButtons(true);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsSO"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pgcSO_);
    return page;
}

std::optional<json::Json> TfmConfPelmar::GetConfigJson()
{
    return vantor::GetConfigJson(config_);
}

// ReadAllOrNothing receives a lambda that saves config_ and a lambda that loads it. It reports
// failure through its result and the error string.
bool TfmConfPelmar::LoadConfigJson(json::Json root, QString &message)
{
    std::string error;
    // While loading_ is set, OnEdited returns at once, so page signals raised while config_
    // changes do not resize the object pages in the middle of a load.
    loading_ = true;
    const bool ok = devices::ReadAllOrNothing(
        config_, root, &error, [](const PelmarConfig &c) { return vantor::GetConfigJson(c); },
        [](PelmarConfig &c, const json::Json &document, std::string *e) {
            return vantor::LoadConfigJson(c, document, e);
        });
    loading_ = false;
    // RefreshAll runs on failure too, so the pages always show whatever config_ holds after the
    // attempt.
    RefreshAll();
    if (!ok) {
        message = QString::fromStdString(error);
        return false;
    }
    // On success, the General tab is made current before the document is handed to the base class.
    pgcMain_->setCurrentIndex(kGeneralTab);
    return TfmBaseMDI::LoadConfigJson(std::move(root), message);
}

// A full rebuild. Object pages are recreated instead of resized, so every page's index, caption
// and values follow the current configuration. The shown object count and detector flag are reset,
// so the next OnEdited compares against these values.
void TfmConfPelmar::RefreshAll()
{
    general_->Refresh();
    gprs_->Refresh();
    ethernet_->Refresh();
    SyncObjectPages(true);
    for (TfrmPelmarSO *page : soPages_)
        page->Refresh();
    detector_->Reload();
    shownObjects_ = config_.ObjectCount();
    shownDetector_ = config_.DetectorEnabled;
    ids_->Reload();
    vtIDs_->expandAll();
    ApplyTabRules();
    UpdateActions();
}

// The identifier table is reloaded and re-expanded only when the object count or detector flag
// differs from what it last showed. Other edits leave it as it is.
void TfmConfPelmar::OnEdited()
{
    if (loading_)
        return;
    SyncObjectPages(false);
    if (shownObjects_ != config_.ObjectCount() || shownDetector_ != config_.DetectorEnabled) {
        shownObjects_ = config_.ObjectCount();
        shownDetector_ = config_.DetectorEnabled;
        ids_->Reload();
        vtIDs_->expandAll();
    }
    ApplyTabRules();
    UpdateActions();
}

void TfmConfPelmar::ApplyTabRules()
{
    // Tabs of disabled features are hidden, not removed, so the tab indexes stay fixed.
    pgcMain_->setTabVisible(kGprsTab, config_.Gprs.enabled);
    pgcMain_->setTabVisible(kEthernetTab, config_.Ethernet.enabled);
    pgcMain_->setTabVisible(kObjectsTab, config_.ObjectCount() > 0);
    pgcMain_->setTabVisible(kDetectorTab, config_.DetectorEnabled);
}

// With rebuild, every page is deleted and recreated. Without it, only pages past the object count
// are deleted and missing ones are appended, so existing pages keep their widgets and captions.
// Example: the count drops from 4 to 2, so pages 3 and 4 are deleted; it then rises to 3, so one
// page with index 2 is added.
void TfmConfPelmar::SyncObjectPages(bool rebuild)
{
    const auto count = static_cast<std::size_t>(config_.ObjectCount());
    while (!soPages_.empty() && (rebuild || soPages_.size() > count)) {
        delete soPages_.back(); // leaves its tab
        soPages_.pop_back();
    }
    while (soPages_.size() < count) {
        const int index = static_cast<int>(soPages_.size());
        auto *page = new TfrmPelmarSO(config_, index);
        page->setObjectName(QStringLiteral("frmPelmarSO%1").arg(index + 1));
        connect(page, &TfrmPelmarSO::edited, this, &TfmConfPelmar::OnEdited);
        // An identifier change on an object page refreshes the table's values without reloading
        // the table.
        connect(page, &TfrmPelmarSO::idEdited, ids_, &widgets::IdentifierTableModel::RefreshValues);
        // The caption names the identifier the object had when its page was made.
        pgcSO_->addTab(page, QStringLiteral("СО %1").arg(config_.ObjectId(index)));
        soPages_.push_back(page);
    }
}

// Only the GPRS and Ethernet tabs have register frames; every other tab yields null.
TfrmReg *TfmConfPelmar::CurrentRegFrame() const
{
    switch (pgcMain_->currentIndex()) {
    case kGprsTab: return gprs_->regs();
    case kEthernetTab: return ethernet_->regs();
    default: return nullptr;
    }
}

// On a register tab, + is always enabled and − needs at least one row. On the detector tab, the
// editor decides both. On any other tab, both are disabled.
void TfmConfPelmar::UpdateActions()
{
    bool plus = false;
    bool minus = false;
    if (const TfrmReg *frame = CurrentRegFrame()) {
        plus = true;
        minus = frame->HasRows();
    } else if (pgcMain_->currentIndex() == kDetectorTab) {
        plus = detector_->CanAdd();
        minus = detector_->CanDelete();
    }
    actPlus_->setEnabled(plus);
    actMinus_->setEnabled(minus);
}

void TfmConfPelmar::Plus()
{
    // UpdateActions runs afterwards because adding a row or item can change whether deletion is
    // possible.
    if (TfrmReg *frame = CurrentRegFrame())
        frame->AddRow();
    else if (pgcMain_->currentIndex() == kDetectorTab)
        detector_->Add(btnAdd_);
    UpdateActions();
}

void TfmConfPelmar::Minus()
{
    // Like Plus, this acts only on a register frame or the detector tab, then updates the action
    // states.
    if (TfrmReg *frame = CurrentRegFrame())
        frame->DeleteSelectedOrLast();
    else if (pgcMain_->currentIndex() == kDetectorTab)
        detector_->Delete();
    UpdateActions();
}

} // namespace vantor
