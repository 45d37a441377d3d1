/*
 * Assembles the configuration editor window: a top bar with "+", "–" and device read and write,
 * and a tab widget of editor pages that all work on the one TVantorConfig owned by config_. Pages
 * are registered in pages_ by Page key, which fixes the tab order and lets an edit on one page
 * refresh all the others. The "+" and "–" buttons ask the current page to fill a menu, both to
 * show it and, with a throwaway menu, to decide whether each button is enabled. Loading JSON first
 * makes every page release its objects, then refreshes all pages once the reader has replaced
 * them.
 */
#include "controller_editor/UConfVantor.h"

#include "app/DeviceButtons.h"

#include "app/UserDialogs.h"
#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "controller_editor/BlocksPage.h"
#include "controller_editor/ConfigTextPage.h"
#include "controller_editor/ConflictsPage.h"
#include "controller_editor/DirectionsPage.h"
#include "controller_editor/GeneralPage.h"
#include "controller_editor/ObjectsPage.h"
#include "controller_editor/SchemePage.h"
#include "controller_editor/SigGroupsPage.h"
#include "controller_editor/TriggersPage.h"
#include "models/ModelBridge.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantor {
namespace {

QToolButton *MakeBarButton(const char *name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(34, 30);
    QFont font = button->font();
    font.setBold(true);
    // The text itself serves as the icon, so its font is made bold and 1.6 times larger inside a
    // fixed 34 by 30 button. For example, 9 pt becomes 14.4 pt.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    button->setFont(font);
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: #c62828; } QToolButton:disabled { color: #b9a5a5; }"));
    return button;
}

bool DebugPagesWanted()
{
    // The scheme and configuration tabs stay hidden unless VANTOR5_DEBUG is exactly "1". Any other
    // value, or no variable at all, counts as off.
    return qEnvironmentVariable("VANTOR5_DEBUG") == QLatin1String("1");
}

} // namespace

TfmConfVantor::TfmConfVantor(QWidget *parent)
    : TfmBaseMDI(kVantorTag, parent), config_(std::make_unique<TVantorConfig>())
{
    setObjectName(QStringLiteral("fmConfVantor"));

    // Top bar: "+" and "–" at the left, device exchange at the right.
    btnAdd_ = MakeBarButton("btnAdd", QStringLiteral("+"), QStringLiteral("Добавить"), this);
    btnDelete_ = MakeBarButton("btnDelete", QStringLiteral("–"), QStringLiteral("Удалить"), this);
    btnRead_ = new QPushButton(QStringLiteral("Прочитать"), this);
    btnRead_->setObjectName(QStringLiteral("btnRead"));
    btnWrite_ = new QPushButton(QStringLiteral("Записать"), this);
    btnWrite_->setObjectName(QStringLiteral("btnWrite"));
    BindDeviceButtons(*this, btnRead_, btnWrite_);
    btnRead_->setIcon(QIcon(QStringLiteral(":/icons/open.svg")));
    btnWrite_->setIcon(QIcon(QStringLiteral(":/icons/save.svg")));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 0);
    bar->setSpacing(2);
    bar->addWidget(btnAdd_);
    bar->addWidget(btnDelete_);
    bar->addStretch();
    bar->addWidget(btnRead_);
    bar->addWidget(btnWrite_);

    pgcMain_ = new QTabWidget(this);
    pgcMain_->setObjectName(QStringLiteral("pgcMain"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(pgcMain_, 1);
    SetUpSafetyCheck(bar, layout);

    // These pages are kept in members for the signal connections and calls below. The others are
    // reached only through pages_.
    general_ = new GeneralPage(*config_);
    sigGroups_ = new SigGroupsPage(*config_);
    blocks_ = new BlocksPage(*config_);
    scheme_ = new SchemePage(*config_);
    // The text page reads and loads the configuration through this window, so loads started from
    // it also get the release and refresh done in LoadConfigJson.
    configText_ = new ConfigTextPage(
        *config_, [this] { return GetConfigJson(); },
        [this](json::Json root, QString &message) { return LoadConfigJson(std::move(root), message); });
    AddPage(kGeneralPage, general_, QStringLiteral("Общее"));
    AddPage(kSigGroupsPage, sigGroups_, QStringLiteral("Сигнальные группы"));
    AddPage(kBlocksPage, blocks_, QStringLiteral("Блоки и подключения"));
    AddPage(kDirectionsPage, new DirectionsPage(*config_), QStringLiteral("Направления"));
    AddPage(kConflictsPage, new ConflictsPage(*config_), QStringLiteral("Матрица конфликтов"));
    AddPage(kTriggersPage, new TriggersPage(*config_), QStringLiteral("Триггеры"));
    AddPage(kObjectsPage, new ObjectsPage(*config_), QStringLiteral("Объекты"));
    AddPage(kSchemePage, scheme_, QStringLiteral("Схема"));
    AddPage(kConfigPage, configText_, QStringLiteral("Конфигурация"));
    const bool debug = DebugPagesWanted();
    pgcMain_->setTabVisible(pgcMain_->indexOf(scheme_), debug);
    pgcMain_->setTabVisible(pgcMain_->indexOf(configText_), debug);

    connect(btnAdd_, &QToolButton::clicked, this, &TfmConfVantor::ShowAddMenu);
    connect(btnDelete_, &QToolButton::clicked, this, &TfmConfVantor::DeleteOnPage);
    connect(pgcMain_, &QTabWidget::currentChanged, this, &TfmConfVantor::PageChanged);
    connect(general_, &GeneralPage::nameEdited, this, &TfmConfVantor::UpdateCaption);
    connect(scheme_, &SchemePage::modelTestRequested, this, &TfmConfVantor::RunModelTest);
    // Ctrl+D shows the configuration tab even without the debug variable, and it works while focus
    // is anywhere inside this window.
    auto *showConfig = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    showConfig->setContext(Qt::WidgetWithChildrenShortcut);
    connect(showConfig, &QShortcut::activated, this,
            [this] { pgcMain_->setTabVisible(pgcMain_->indexOf(configText_), true); });

    UpdateCaption();
    UpdateAddDelete();
    MarkUnmodified();
}

TfmConfVantor::~TfmConfVantor()
{
    // The pages refer to the configuration: they go first.
    pgcMain_->blockSignals(true);
    delete pgcMain_;
}

void TfmConfVantor::AddPage(Page page, VantorEditorPage *widget, const QString &caption)
{
    // The tab position counts the pages already added with a smaller key, so tabs end up in Page
    // order whatever order AddPage is called in. For example, adding key 3 after keys 1 and 5
    // inserts it at position 1.
    int position = 0;
    for (const auto &[other, existing] : pages_)
        if (other < page)
            ++position;
    pages_[page] = widget;
    pgcMain_->insertTab(position, widget, caption);
    // The other pages never keep showing objects that are gone: they follow at once.
    connect(widget, &VantorEditorPage::configurationEdited, this, [this, widget] {
        for (const auto &[other, page] : pages_)
            if (page != widget)
                page->Refresh();
        UpdateAddDelete(); // what "+" offers may have run out, or come back
    });
}

VantorEditorPage *TfmConfVantor::PageWidget(Page page) const
{
    const auto it = pages_.find(page);
    return it == pages_.end() ? nullptr : it->second;
}

void TfmConfVantor::ShowPage(Page page)
{
    // A hidden tab is made visible before it is selected, so debug pages can be opened on request.
    // A page that was never registered is ignored.
    if (VantorEditorPage *widget = PageWidget(page)) {
        pgcMain_->setTabVisible(pgcMain_->indexOf(widget), true);
        pgcMain_->setCurrentWidget(widget);
    }
}

bool TfmConfVantor::IsPageVisible(Page page) const
{
    VantorEditorPage *widget = PageWidget(page);
    return widget != nullptr && pgcMain_->isTabVisible(pgcMain_->indexOf(widget));
}

void TfmConfVantor::showEvent(QShowEvent *event)
{
    TfmBaseMDI::showEvent(event);
    // Only the first show selects the general page. Later shows keep whatever tab was left
    // current.
    if (!shownOnce_) {
        shownOnce_ = true;
        pgcMain_->setCurrentWidget(general_);
    }
}

std::optional<json::Json> TfmConfVantor::GetConfigJson()
{
    return vantor::GetConfigJson(*config_);
}

bool TfmConfVantor::LoadConfigJson(json::Json root, QString &message)
{
    std::string error;
    std::vector<std::string> warnings;
    // The reader replaces the configuration's objects: pages let go of them first (a new
    // object may even take a freed one's address, so a page cannot tell by comparing).
    for (const auto &[page, widget] : pages_)
        widget->ReleaseObjects();
    // On failure the pages are still refreshed, because they released their objects above and must
    // rebuild from whatever the configuration now holds. The error text goes back through message.
    if (!vantor::LoadConfigJson(*config_, root, &error, &warnings)) {
        message = QString::fromStdString(error);
        RefreshAllPages();
        return false;
    }
    RefreshAllPages();
    configText_->ShowDocument(root);
    UpdateCaption();
    // Warnings do not fail the load. The user is told which parts could not be read and that
    // saving will drop them.
    if (!warnings.empty()) {
        QString text = QStringLiteral("Часть конфигурации «%1» не удалось прочитать:\n")
                           .arg(QString::fromStdString(config_->Name));
        for (const std::string &warning : warnings)
            text += QStringLiteral("\n• ") + QString::fromStdString(warning);
        text += QStringLiteral("\n\nПри сохранении эти данные будут потеряны.");
        UserDialogs::ShowWarning(this, text);
    }
    // The base class decides the final result and receives root by move, after configText_ has
    // already shown the document.
    return TfmBaseMDI::LoadConfigJson(std::move(root), message);
}

void TfmConfVantor::RefreshAllPages()
{
    for (const auto &[page, widget] : pages_)
        widget->Refresh();
    UpdateAddDelete();
}

void TfmConfVantor::UpdateCaption()
{
    const QString name = QString::fromStdString(config_->Name).trimmed();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Конфигурация без наименования") : name);
}

void TfmConfVantor::PageChanged(int index)
{
    // The page coming into view is refreshed so it shows the configuration as it is now, and the
    // buttons are then re-evaluated for it.
    if (auto *page = qobject_cast<VantorEditorPage *>(pgcMain_->widget(index)))
        page->Refresh();
    UpdateAddDelete();
}

void TfmConfVantor::UpdateAddDelete()
{
    // "+" and "–" are enabled only where they would do something.
    auto *page = qobject_cast<VantorEditorPage *>(pgcMain_->currentWidget());
    bool adds = false, deletes = false;
    if (page) {
        // A throwaway menu asks the page what it would offer. Its actions are discarded with it
        // unrun. "–" is also enabled on pages that delete their selection directly.
        QMenu probe;
        page->FillAddMenu(probe);
        adds = !probe.isEmpty();
        probe.clear();
        page->FillDeleteMenu(probe);
        deletes = page->DeletesSelection() || !probe.isEmpty();
    }
    btnAdd_->setEnabled(adds);
    btnDelete_->setEnabled(deletes);
}

void TfmConfVantor::ShowAddMenu()
{
    auto *page = qobject_cast<VantorEditorPage *>(pgcMain_->currentWidget());
    if (page == nullptr)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmAdd"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    page->FillAddMenu(*menu);
    // An empty menu was never shown, so it is deleted here. A menu that was shown frees itself on
    // close through WA_DeleteOnClose.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(btnAdd_->mapToGlobal(QPoint(0, btnAdd_->height())));
}

void TfmConfVantor::DeleteOnPage()
{
    auto *page = qobject_cast<VantorEditorPage *>(pgcMain_->currentWidget());
    if (page == nullptr)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmDelete"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    page->FillDeleteMenu(*menu);
    // A page that offers no delete menu deletes its selection directly instead, as SigGroupsPage
    // does through DeleteSelected.
    if (menu->isEmpty()) {
        delete menu;
        page->DeleteSelected();
        return;
    }
    menu->popup(btnDelete_->mapToGlobal(QPoint(0, btnDelete_->height())));
}

void TfmConfVantor::RunModelTest()
{
    const ModelLibrary *library = ModelLibrary::Current();
    // Without a current model library, the test does nothing.
    if (library == nullptr)
        return;
    // Runs one automatic step on the configuration's current JSON, stamped with the present local
    // time.
    ModelBridge(*library).RunAutomaticStep(GetConfigJson(), ControllerTime(QDateTime::currentDateTime()));
}

} // namespace vantor
