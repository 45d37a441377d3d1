/*
 * Implements the main window, which hosts device configuration windows in an MDI area with a tab
 * strip above it. CreateDeviceWindow records each window with its QMdiSubWindow in children_ and
 * gives it a tab whose data points back to the window; children_ drives the window menu, the tab
 * lookups and which actions are enabled. Opening a file reads the document, finds its device from
 * the root key and loads it into an open or new window of that device after the unsaved-changes
 * question; saving takes the document back from the window and marks it unmodified. A closing
 * window reports back through childClosed or its sub-window's destroyed signal, which forget it
 * and drop its tab. The window's placement is restored on first show and saved on close.
 */
#include "app/UMain.h"

#include "app/ConfigFile.h"
#include "app/DeviceWindows.h"
#include "app/FileAssociation.h"
#include "app/MainDeviceActions.h"
#include "app/MdiArrange.h"
#include "app/MdiTabStrip.h"
#include "app/ProgramInfo.h"
#include "app/ScreenFit.h"
#include "app/Settings.h"
#include "app/UAbout.h"
#include "app/UBaseMDI.h"
#include "app/USettings.h"
#include "app/UserDialogs.h"
#include "app/XmlAppStorage.h"
#include "models/VantorModels.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace vantor {

namespace {

const QString kFileFilter = QStringLiteral("Файлы конфигурации Vantor-5 (*.vt5)");

QIcon Icon(const char *name)
{
    // Icons come from the resource system; for example "about" becomes ":/icons/about.svg".
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

const char *DeviceIconName(DeviceTag tag)
{
    // Any tag not listed here, the no-device tag included, gets the generic "config" icon.
    switch (tag) {
    case kVantorTag: return "dev-vantor";
    case kPelmarTag: return "dev-pelmar";
    case kOrsinTag: return "dev-orsin";
    case kRudexTag: return "dev-rudex";
    case kSolloTag: return "dev-sollo";
    case kNavetTag: return "dev-navet";
    default: return "config";
    }
}

// The placement of the main window under its form name in the placement store.
const QString kPlacementForm = QStringLiteral("fmMain\\");

} // namespace

TfmMain::TfmMain(std::unique_ptr<TSettings> settings, const QString &placementFile, QWidget *parent)
    : QMainWindow(parent), settings_(std::move(settings)), mdiArea_(new QMdiArea), pTabs_(new QWidget),
      tsMain_(new MdiTabStrip)
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(ApplicationTitle());
    setWindowIcon(Icon("vantor5"));
    // Made current only when given; the destructor unsets it only if it is still the current one.
    if (settings_)
        TSettings::SetCurrent(settings_.get());
    // An empty path leaves placement_ null, and RestorePlacement and SavePlacement then do
    // nothing; a load error only warns, and the window keeps its built-in size.
    if (!placementFile.isEmpty()) {
        placement_ = std::make_unique<XmlAppStorage>(placementFile);
        QString error;
        if (!placement_->Load(&error))
            qWarning("%s", qPrintable(error));
    }

    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // subWindowList() without an argument and next/previous activation follow the order in which
    // windows were last activated.
    mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mdiArea_->setBackground(palette().color(QPalette::Mid).lighter(125));

    pTabs_->setObjectName(QStringLiteral("pTabs"));
    auto *tabsLayout = new QVBoxLayout(pTabs_);
    tabsLayout->setContentsMargins(4, 4, 4, 0);
    tabsLayout->addWidget(tsMain_);
    // Hidden until UpdateTabPanel sees at least two tabs.
    pTabs_->setVisible(false);

    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("pClient"));
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(pTabs_);
    centralLayout->addWidget(mdiArea_, 1);
    setCentralWidget(central);

    // Actions must exist first: the menus and the toolbar look them up in actions_ by object name.
    CreateActions();
    CreateMenus();
    deviceActions_ = new MainDeviceActions(*this);
    CreateToolBar();
    CreateStatusBar();

    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TfmMain::OnSubWindowActivated);
    connect(tsMain_, &MdiTabStrip::closeRequested, this, &TfmMain::OnTabCloseRequested);
    connect(tsMain_, &QTabBar::currentChanged, this, &TfmMain::OnTabSelected);
    // Tab-strip hints go to panel 0, the same place as the automatic status tips handled in
    // event().
    connect(tsMain_, &MdiTabStrip::hintChanged, this,
            [this](const QString &text) { statusPanels_[0]->setText(text); });

    resize(1100, 760);
    // With no device window yet, this disables every window-related action from the start.
    UpdateActions();
}

TfmMain::~TfmMain()
{
    // Device windows go first, while the main window they report to is intact; what
    // they do while they go concerns this window no more. Closed windows still
    // waiting for deletion are among them.
    disconnect(mdiArea_, nullptr, this, nullptr);
    disconnect(tsMain_, nullptr, this, nullptr);
    // Emptied first, so every lookup by window or sub-window finds nothing while the sub-windows
    // are deleted.
    children_.clear();
    const auto subs = mdiArea_->viewport()->findChildren<QMdiSubWindow *>(Qt::FindDirectChildrenOnly);
    for (QMdiSubWindow *sub : subs) {
        disconnect(sub, nullptr, this, nullptr);
        if (QWidget *window = sub->widget())
            disconnect(window, nullptr, this, nullptr);
    }
    // Without this the sub-windows would be deleted later by QWidget's destructor, after this body
    // has run and the members have been destroyed.
    qDeleteAll(subs);
    if (TSettings::Current() == settings_.get())
        TSettings::SetCurrent(nullptr);
}

QString TfmMain::ApplicationTitle()
{
    return QString::fromUtf8(kApplicationTitle);
}

// ---------------------------------------------------------------------------
// Actions, menus, toolbar, status bar

void TfmMain::CreateActions()
{
    // Registers each action in actions_ under its object name; without a hint, the status tip and
    // tool tip are the text without "...", so "Открыть конфигурацию..." becomes "Открыть
    // конфигурацию".
    auto make = [this](const QString &name, const QString &text, const QIcon &icon = {},
                       const QString &hint = {}) {
        auto *action = new QAction(icon, text, this);
        action->setObjectName(name);
        const QString tip = hint.isEmpty() ? QString(text).remove(QStringLiteral("...")) : hint;
        action->setStatusTip(tip);
        action->setToolTip(tip);
        actions_.insert(name, action);
        return action;
    };

    QAction *about = make(QStringLiteral("actShowAbout"), QStringLiteral("О программе"), Icon("about"));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    connect(about, &QAction::triggered, this, &TfmMain::ShowAbout);

    QAction *closeAll = make(QStringLiteral("actCloseAll"), QStringLiteral("Закрыть все"), Icon("close-all"));
    closeAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // The result of CloseAll, whether a window refused to close, does not matter to the menu
    // command.
    connect(closeAll, &QAction::triggered, this, [this] { CloseAll(); });

    QAction *settings = make(QStringLiteral("actSettings"), QStringLiteral("Настройки"), Icon("settings"));
    connect(settings, &QAction::triggered, this, &TfmMain::ShowSettings);

    QAction *open = make(QStringLiteral("actOpen"), QStringLiteral("Открыть конфигурацию..."), Icon("open"));
    connect(open, &QAction::triggered, this, &TfmMain::OpenConfigInteractive);

    QAction *saveAs =
        make(QStringLiteral("actSaveAs"), QStringLiteral("Сохранить конфигурацию как..."), Icon("save"));
    connect(saveAs, &QAction::triggered, this, &TfmMain::SaveConfigInteractive);

    QAction *exit = make(QStringLiteral("actExit"), QStringLiteral("Выход"), Icon("exit"));
    // QuitRole lets Qt move the item to the application menu on platforms that have one.
    exit->setMenuRole(QAction::QuitRole);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // One action per known device type, named by its actionName; the tag is copied into the
    // lambda, so each action opens a new window of its own type.
    for (const DeviceType &type : DeviceTypes()) {
        QAction *action = make(QString::fromUtf8(type.actionName), QString::fromUtf8(type.newCaption),
                               Icon(DeviceIconName(type.tag)), QString::fromUtf8(type.newHint));
        const DeviceTag tag = type.tag;
        connect(action, &QAction::triggered, this, [this, tag] { NewConfiguration(tag); });
    }
    // The generic new-configuration action (no device); placed in no menu.
    QAction *newDev = make(QStringLiteral("actNewDev"), QStringLiteral("Новая конфигурация"), Icon("new"));
    connect(newDev, &QAction::triggered, this, [this] { NewConfiguration(kNoDevice); });

    struct WindowAction {
        const char *name;
        const char *text;
        const char *icon;
        std::function<void()> run;
    };
    // The window commands as a table of name, caption, icon and handler; each handler is copied
    // into its connection.
    const WindowAction windowActions[] = {
        {"WindowCascade", "Каскадом", "cascade", [this] { mdiArea_->cascadeSubWindows(); }},
        {"WindowTileHorizontal", "Выровнять горизонтально", "tile-horizontal",
         [this] { TileHorizontally(*mdiArea_); }},
        {"WindowTileVertical", "Выровнять вертикально", "tile-vertical",
         [this] { TileVertically(*mdiArea_); }},
        {"WindowMinimizeAll", "Свернуть все", "minimize-all", [this] { MinimizeAll(*mdiArea_); }},
        {"WindowArrange", "Упорядочить", "arrange", [this] { ArrangeIcons(*mdiArea_); }},
        {"WindowClose", "Закрыть окно", "window-close",
         [this] {
             if (QMdiSubWindow *window = mdiArea_->currentSubWindow())
                 window->close();
         }},
    };
    for (const WindowAction &w : windowActions) {
        QAction *action = make(QString::fromLatin1(w.name), QString::fromUtf8(w.text), Icon(w.icon));
        connect(action, &QAction::triggered, this, w.run);
    }
}

void TfmMain::CreateMenus()
{
    // The new-configuration popup. Its Rudex item carries the model number, so the
    // items are actions of their own that trigger the device actions.
    pmDevice_ = new QMenu(this);
    pmDevice_->setObjectName(QStringLiteral("pmDevice"));
    auto *fileNew = new QMenu(QStringLiteral("Новая конфигурация"), this);
    fileNew->setObjectName(QStringLiteral("miNewConfiguration"));
    fileNew->setIcon(Icon("new"));
    fileNew->menuAction()->setObjectName(QStringLiteral("miNewConfigurationItem"));
    fileNew->menuAction()->setStatusTip(QStringLiteral("Новая конфигурация"));
    for (const DeviceType &type : DeviceTypes()) {
        QAction *source = actions_.value(QString::fromUtf8(type.actionName));
        // The item name swaps the first three characters of the action name for "mi"; a
        // hypothetical "actFoo" gives "miFoo" in the popup and "miFooCopy" in the File menu.
        const QString itemName = QStringLiteral("mi") + QString::fromUtf8(type.actionName).mid(3);
        // The File menu's items are copies of the popup's, named after them + "Copy".
        for (const auto &[menu, name] :
             {std::pair{pmDevice_, itemName}, std::pair{fileNew, itemName + "Copy"}}) {
            auto *item = new QAction(source->icon(), QString::fromUtf8(type.newMenuCaption), menu);
            item->setObjectName(name);
            item->setStatusTip(source->statusTip());
            item->setToolTip(source->toolTip());
            // Triggering either copy triggers the device action, so both menus share one handler
            // and tag.
            connect(item, &QAction::triggered, source, &QAction::trigger);
            menu->addAction(item);
        }
    }

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mmMain"));

    QMenu *file = bar->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("miFile"));
    file->addMenu(fileNew);
    file->addAction(actions_.value(QStringLiteral("actOpen")));
    file->addAction(actions_.value(QStringLiteral("actSaveAs")));
    file->addSeparator();
    file->addAction(actions_.value(QStringLiteral("actExit")));

    QMenu *service = bar->addMenu(QStringLiteral("Сервис"));
    service->setObjectName(QStringLiteral("miService"));
    service->addAction(actions_.value(QStringLiteral("actSettings")));

    miDevice_ = bar->addMenu(QStringLiteral("Устройство"));
    miDevice_->setObjectName(QStringLiteral("miDevice"));
    miDevice_->menuAction()->setStatusTip(QStringLiteral("Выбор устройства"));

    miWindows_ = bar->addMenu(QStringLiteral("Окна"));
    miWindows_->setObjectName(QStringLiteral("miWindows"));
    // Rebuilt each time the menu opens, so the list shows the current windows and captions; also
    // built once now so the menu is filled before it is first opened.
    connect(miWindows_, &QMenu::aboutToShow, this, &TfmMain::RebuildWindowMenu);
    RebuildWindowMenu();

    QMenu *help = bar->addMenu(QStringLiteral("Справка"));
    help->setObjectName(QStringLiteral("miHelp"));
    help->addAction(actions_.value(QStringLiteral("actShowAbout")));
}

void TfmMain::RebuildWindowMenu()
{
    // clear deletes the per-window items created last time, which the menu owns; the shared
    // actions from actions_ are only removed.
    miWindows_->clear();
    for (const char *name : {"WindowCascade", "WindowTileHorizontal", "WindowTileVertical",
                             "WindowMinimizeAll", "WindowArrange", "WindowClose"})
        miWindows_->addAction(actions_.value(QString::fromLatin1(name)));
    miWindows_->addSeparator();
    miWindows_->addAction(actions_.value(QStringLiteral("actCloseAll")));

    // The list of open windows, the active one checked.
    const QList<TfmBaseMDI *> windows = deviceWindows();
    if (windows.isEmpty())
        return;
    miWindows_->addSeparator();
    auto *group = new QActionGroup(miWindows_);
    const TfmBaseMDI *active = activeDeviceWindow();
    int number = 0;
    for (TfmBaseMDI *window : windows) {
        ++number;
        // Only the first nine entries get a keyboard mnemonic, "&1" to "&9"; the tenth is shown as
        // "10 caption" with none.
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                                         : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
        QAction *item = miWindows_->addAction(window->windowIcon(), text);
        item->setCheckable(true);
        item->setChecked(window == active);
        group->addAction(item);
        // A QPointer, so an item triggered after its window has been deleted does nothing.
        const QPointer<TfmBaseMDI> target(window);
        connect(item, &QAction::triggered, this, [this, target] {
            if (target)
                if (QMdiSubWindow *sub = SubWindowOf(target))
                    mdiArea_->setActiveSubWindow(sub);
        });
    }
}

void TfmMain::CreateToolBar()
{
    tbMain_ = addToolBar(QStringLiteral("Панель инструментов"));
    tbMain_->setObjectName(QStringLiteral("tbMain"));
    tbMain_->setMovable(false);
    tbMain_->setIconSize(QSize(22, 22));
    tbMain_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // New: pops the device menu up below the button.
    auto *btnNew = new QToolButton;
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setText(QStringLiteral("Новая конфигурация"));
    btnNew->setToolTip(QStringLiteral("Новая конфигурация"));
    btnNew->setStatusTip(QStringLiteral("Новая конфигурация"));
    btnNew->setIcon(Icon("new"));
    btnNew->setMenu(pmDevice_);
    // InstantPopup opens pmDevice_ at a click instead of running a default action first.
    btnNew->setPopupMode(QToolButton::InstantPopup);
    btnNew->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbMain_->addWidget(btnNew);

    // Open and save show their pictures only.
    for (const char *name : {"actOpen", "actSaveAs"}) {
        QAction *action = actions_.value(QString::fromLatin1(name));
        tbMain_->addAction(action);
        // The toolbar creates a button for each action; it is renamed btnOpen or btnSave so it can
        // be found by name and shows only its icon.
        if (auto *button = qobject_cast<QToolButton *>(tbMain_->widgetForAction(action))) {
            button->setObjectName(name == QLatin1String("actOpen") ? QStringLiteral("btnOpen")
                                                                   : QStringLiteral("btnSave"));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
    tbMain_->addSeparator();
    QAction *closeAll = actions_.value(QStringLiteral("actCloseAll"));
    tbMain_->addAction(closeAll);
    if (QWidget *button = tbMain_->widgetForAction(closeAll))
        button->setObjectName(QStringLiteral("btnCloseAll"));
}

void TfmMain::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbMain"));
    // Three panels: 0 for hints, 1 of fixed width, 2 for the program version.
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel;
        statusPanels_[i]->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        statusPanels_[i]->setContentsMargins(6, 0, 6, 0);
    }
    // Panel 0 (hints) takes the width the others leave.
    statusPanels_[0]->setMinimumWidth(0);
    // The Ignored horizontal policy lets a long hint be cut off instead of widening the window.
    statusPanels_[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusPanels_[1]->setFixedWidth(500);
    statusPanels_[1]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    statusPanels_[2]->setAlignment(Qt::AlignCenter);
    bar->addWidget(statusPanels_[0], 1);
    bar->addPermanentWidget(statusPanels_[1]);
    bar->addPermanentWidget(statusPanels_[2]);
}

QString TfmMain::statusText(int panel) const
{
    // An index outside 0 to 2 gives an empty string, for example statusText(3).
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

void TfmMain::UpdateActions()
{
    // Window-related actions are enabled only while at least one device window is in children_.
    const bool any = !deviceWindows().isEmpty();
    for (const char *name : {"actCloseAll", "actSaveAs", "WindowCascade", "WindowTileHorizontal",
                             "WindowTileVertical", "WindowMinimizeAll", "WindowArrange", "WindowClose"})
        actions_.value(QString::fromLatin1(name))->setEnabled(any);
    // The check lets UpdateActions run before deviceActions_ has been created.
    if (deviceActions_)
        deviceActions_->Update();
}

void TfmMain::setCurrentDeviceType(DeviceTag tag)
{
    currentDeviceType_ = tag;
    UpdateActions();
}

bool TfmMain::event(QEvent *event)
{
    // Automatic hints go to the first panel of the status bar.
    if (event->type() == QEvent::StatusTip) {
        statusPanels_[0]->setText(static_cast<QStatusTipEvent *>(event)->tip());
        // Handled here so QMainWindow does not also show the tip as a temporary status bar message
        // over the panels.
        return true;
    }
    return QMainWindow::event(event);
}

void TfmMain::changeEvent(QEvent *event)
{
    // A maximized MDI child appends " - [name]" to the caption, which already ends with
    // " - name": the name is shown once.
    if (event->type() == QEvent::WindowTitleChange && !retitling_) {
        // For a hypothetical title "App - A - [A]" the match captures "App - A"; the backreference
        // requires the bracketed name to equal the name before it. retitling_ keeps the
        // setWindowTitle below from running this branch again.
        static const QRegularExpression doubled(QStringLiteral("^(.* - (.+)) - \\[\\2\\]$"));
        const QRegularExpressionMatch match = doubled.match(windowTitle());
        if (match.hasMatch()) {
            retitling_ = true;
            setWindowTitle(match.captured(1));
            retitling_ = false;
        }
    }
    QMainWindow::changeEvent(event);
}

void TfmMain::showEvent(QShowEvent *event)
{
    const QString version = ThisProgram().fileVersion;
    statusPanels_[2]->setText(version);
    // The width is the text's width plus 16 pixels of room, but never below 60.
    statusPanels_[2]->setFixedWidth(
        std::max(60, statusPanels_[2]->fontMetrics().horizontalAdvance(version) + 16));
    // Restored only on the first show, so later shows (after minimizing, for example) keep the
    // current geometry; FitIntoScreen then pulls a saved rectangle that is only partly on screen
    // fully onto it.
    if (!placementRestored_) {
        placementRestored_ = true;
        RestorePlacement();
        FitIntoScreen();
    }
    QMainWindow::showEvent(event);
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // Placement and settings are saved only after every device window has agreed to close.
    if (!CloseAll()) {
        event->ignore(); // the engineer chose to keep a window
        return;
    }
    SavePlacement();
    if (settings_) {
        QString error;
        if (!settings_->Save(&error))
            UserDialogs::ShowError(this, error);
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// Window placement

void TfmMain::RestorePlacement()
{
    if (!placement_)
        return;
    const XmlAppStorage &store = *placement_;
    // A missing key reads as -1, which fails the size check below, so the built-in size stays.
    const QRect saved(
        store.ReadInteger(kPlacementForm + "Left", -1), store.ReadInteger(kPlacementForm + "Top", -1),
        store.ReadInteger(kPlacementForm + "Width", -1), store.ReadInteger(kPlacementForm + "Height", -1));
    // Saved sizes below 200 by 150 are ignored.
    if (saved.width() >= 200 && saved.height() >= 150) {
        // Only where a screen shows it: a monitor may have gone since.
        bool visible = false;
        // Touching any screen's available area is enough; FitIntoScreen corrects a window that is
        // only partly visible.
        for (const QScreen *screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(saved))
                visible = true;
        if (visible) {
            resize(saved.size());
            move(saved.topLeft());
        }
    }
    // The maximized flag is applied even when the saved rectangle was rejected.
    if (store.ReadBoolean(kPlacementForm + "Maximized", false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfmMain::FitIntoScreen()
{
    // A maximized or full-screen window is sized by the window system and is left alone.
    if (isMaximized() || isFullScreen())
        return;
    // The screen under the window's centre, else the window's own screen, else the primary screen.
    const QScreen *screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the window is mapped its frame is unknown: leave room for a title bar.
    const QRect inner = geometry(), outer = frameGeometry();
    // Frame margins are the gaps between frame and client geometry; a hypothetical client at
    // (10,40) inside a frame at (6,10) gives 4 on the left and 30 on top.
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (frame.isNull())
        frame = QMargins(4, 30, 4, 4);
    // The client rectangle is fitted into the available area minus the frame, so the title bar
    // stays on screen.
    const QRect fitted = FitRectInto(geometry(), screen->availableGeometry().marginsRemoved(frame));
    if (fitted != geometry())
        setGeometry(fitted);
}

void TfmMain::SavePlacement()
{
    if (!placement_)
        return;
    // normalGeometry is the un-maximized rectangle, so a maximized window stores its restore size
    // plus the Maximized flag.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    placement_->WriteInteger(kPlacementForm + "Left", normal.left());
    placement_->WriteInteger(kPlacementForm + "Top", normal.top());
    placement_->WriteInteger(kPlacementForm + "Width", normal.width());
    placement_->WriteInteger(kPlacementForm + "Height", normal.height());
    placement_->WriteBoolean(kPlacementForm + "Maximized", isMaximized());
    QString error;
    if (!placement_->Save(&error))
        qWarning("%s", qPrintable(error));
}

// ---------------------------------------------------------------------------
// Device windows

// The open device windows are those in children_: a window leaves it when it has
// accepted to close, before its QMdiSubWindow goes. Sub-windows on their way out
// (closed, or being deleted) are never asked anything.

QList<TfmBaseMDI *> TfmMain::deviceWindows() const
{
    // In creation order, which is the numbering the window menu shows.
    QList<TfmBaseMDI *> windows;
    for (const ChildWindow &child : children_)
        windows << child.window;
    return windows;
}

TfmBaseMDI *TfmMain::WindowOfSub(const QMdiSubWindow *sub) const
{
    for (const ChildWindow &child : children_)
        if (child.sub == sub)
            return child.window;
    return nullptr;
}

TfmBaseMDI *TfmMain::activeDeviceWindow() const
{
    return WindowOfSub(mdiArea_->currentSubWindow());
}

QMdiSubWindow *TfmMain::SubWindowOf(const TfmBaseMDI *window) const
{
    for (const ChildWindow &child : children_)
        if (child.window == window)
            return child.sub;
    return nullptr;
}

void TfmMain::Forget(const void *windowOrSub)
{
    // Accepts either the window or its sub-window and compares addresses only, so it also works
    // from a destroyed handler whose object is already half gone.
    std::erase_if(children_, [windowOrSub](const ChildWindow &child) {
        return child.window == windowOrSub || child.sub == windowOrSub;
    });
}

int TfmMain::TabIndexOf(const TfmBaseMDI *window) const
{
    for (int i = 0; i < tsMain_->count(); ++i)
        if (tsMain_->tabData(i).value<QObject *>() == window)
            return i;
    return -1;
}

TfmBaseMDI *TfmMain::WindowOfTab(int index) const
{
    // An index without a window, or out of range, gives null.
    return qobject_cast<TfmBaseMDI *>(tsMain_->tabData(index).value<QObject *>());
}

void TfmMain::UpdateTabPanel()
{
    // For example, one window leaves the strip hidden, and a second one shows it.
    pTabs_->setVisible(tsMain_->count() >= 2);
}

TfmBaseMDI *TfmMain::CreateDeviceWindow(DeviceTag tag, bool reuse)
{
    // The most recently activated sub-window is last in the history list, so the walk runs
    // backwards.
    if (reuse) {
        // The most recently active window of the tag comes first.
        const auto subs = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = subs.crbegin(); it != subs.crend(); ++it) {
            TfmBaseMDI *window = WindowOfSub(*it);
            if (window && window->deviceTag() == tag) {
                mdiArea_->setActiveSubWindow(*it);
                tsMain_->setCurrentIndex(TabIndexOf(window));
                return window;
            }
        }
    }

    // The free function builds the device-specific window; the qualified name keeps this member
    // from calling itself.
    TfmBaseMDI *window = vantor::CreateDeviceWindow(tag);
    window->setWindowIcon(Icon("config"));
    // Recorded right away, so an untouched new window never counts as modified.
    window->MarkUnmodified();
    window->setSaveHandler([this](TfmBaseMDI &w) { return SaveWindowInteractive(w); });
    auto *sub = new QMdiSubWindow;
    // An accepted close deletes the sub-window and its device window, which fires the destroyed
    // handler below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWidget(window);
    sub->setWindowIcon(window->windowIcon());
    mdiArea_->addSubWindow(sub);
    children_.push_back({window, sub});

    connect(window, &TfmBaseMDI::childClosed, this, &TfmMain::OnChildClosed);
    connect(window, &TfmBaseMDI::childCaptionChanged, this, &TfmMain::OnChildCaptionChanged);
    // A window deleted without being closed is forgotten too.
    connect(sub, &QObject::destroyed, this, [this, window] {
        Forget(window);
        RemoveTab(window);
    });

    const int index = tsMain_->addTab(window->windowIcon(), window->windowTitle());
    tsMain_->setTabData(index, QVariant::fromValue<QObject *>(window));
    // Called after the push_back, so children_.size() already counts the new window.
    PlaceNewWindow(sub);
    sub->show();
    mdiArea_->setActiveSubWindow(sub);
    tsMain_->setCurrentIndex(index);
    UpdateTabPanel();
    UpdateActions();
    return window;
}

void TfmMain::PlaceNewWindow(QMdiSubWindow *sub) const
{
    // A cascade: each new window a step below and right of the previous one, back to
    // the corner when it would leave the visible area.
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 6;
    const QSize area = mdiArea_->viewport()->size();
    // As large as the window would like, but no larger than the area (never below its
    // minimum), so a new window needs no scrolling on a small screen.
    const QSize size =
        sub->sizeHint().boundedTo(area).expandedTo(sub->minimumSizeHint()).expandedTo(sub->minimumSize());
    // The floor of 1 keeps the modulo below from dividing by zero when the window fills the area
    // or exceeds it.
    const int fit = std::max(
        1, std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
    const int others = static_cast<int>(children_.size()) - 1;
    const int k = std::max(0, others) % fit;
    sub->resize(size);
    sub->move(k * step, k * step);
}

void TfmMain::ActivateDeviceWindow(TfmBaseMDI *window)
{
    QMdiSubWindow *sub = SubWindowOf(window);
    if (!sub)
        return;
    // Activation is changed only when needed, which avoids a needless subWindowActivated round.
    if (mdiArea_->currentSubWindow() != sub)
        mdiArea_->setActiveSubWindow(sub);
    // The focus must move in too: while a file dialog is open the main window is not
    // active, and when it gets the activation back it restores its last focus widget,
    // whose sub-window would become the active one again.
    const QWidget *focus = focusWidget();
    if (!focus || (focus != window && !window->isAncestorOf(focus)))
        window->setFocus(Qt::OtherFocusReason);
    if (const int index = TabIndexOf(window); index >= 0)
        tsMain_->setCurrentIndex(index);
}

TfmBaseMDI *TfmMain::NewConfiguration(DeviceTag tag)
{
    // Always a new window, even when one of the type is open; UpdateActions runs at the end of
    // CreateDeviceWindow.
    currentDeviceType_ = tag;
    return CreateDeviceWindow(tag, false);
}

bool TfmMain::DispatchConfig(json::Json root, DeviceTag startTag)
{
    // No known device root key: nothing is created and the caller reports the file.
    const auto tag = FindRootKey(root, startTag);
    if (!tag)
        return false;
    // With reuse, an open window of the device receives the document instead of a new one.
    TfmBaseMDI *window = CreateDeviceWindow(*tag, true);
    // An open window of the type gets the document in place of its own: unsaved edits
    // are not dropped without the question closing asks ("Отмена" keeps them and
    // loads nothing).
    loadedWindow_ = nullptr;
    if (window->ConfirmDiscardChanges()) {
        QString message;
        // A failed load leaves the window as it was; only the reason is shown here.
        if (window->LoadConfigJson(std::move(root), message))
            loadedWindow_ = window;
        else
            UserDialogs::ShowError(this, message);
    }
    // Loading may move the focus (pages shown or hidden) and with it the active
    // window: the window that got the document is the one the next command acts on.
    ActivateDeviceWindow(window);
    // Set even when loading was cancelled, since that window is now the active one.
    setCurrentDeviceType(*tag);
    return true;
}

bool TfmMain::OpenConfigFile(const QString &path)
{
    QString error;
    auto root = ReadConfigFile(path, &error);
    if (!root) {
        UserDialogs::ShowError(this, error);
        return false;
    }
    // False only for an unknown device; a cancelled or failed load has already been handled inside
    // and still counts as true here.
    if (!DispatchConfig(std::move(*root), kNoDevice)) {
        UserDialogs::ShowError(
            this,
            QStringLiteral("Файл «%1» не содержит конфигурации ни одного из известных устройств.").arg(path));
        return false;
    }
    // The path is recorded only after a successful load, made absolute so SaveFolderFor gets a
    // full folder.
    if (loadedWindow_)
        loadedWindow_->setFilePath(QFileInfo(path).absoluteFilePath());
    return true;
}

bool TfmMain::SaveConfigFile(const QString &path)
{
    TfmBaseMDI *window = activeDeviceWindow();
    // With no active device window this returns false without any message.
    return window && SaveWindowToFile(*window, path);
}

bool TfmMain::SaveWindowToFile(TfmBaseMDI &window, const QString &path)
{
    // First, so a value still open in an editor is part of the saved document.
    window.FinishEditing();
    const auto root = window.GetConfigJson();
    // A window with nothing to save returns false without a message.
    if (!root)
        return false;
    QString error;
    if (!WriteConfigFile(path, *root, &error)) {
        UserDialogs::ShowError(this, error);
        return false;
    }
    // Unmodified and file path are recorded only once the write has succeeded.
    window.MarkUnmodified();
    window.setFilePath(QFileInfo(path).absoluteFilePath());
    return true;
}

bool TfmMain::SaveWindowInteractive(TfmBaseMDI &window)
{
    const QString path = UserDialogs::ChooseFileToSave(this, {QStringLiteral("Сохранить конфигурацию в..."),
                                                              kFileFilter, QStringLiteral("vt5"),
                                                              SaveFolderFor(window), SaveNameFor(window)});
    // An empty path means the dialog was cancelled; false then makes the close question keep the
    // window open.
    return !path.isEmpty() && SaveWindowToFile(window, path);
}

QString TfmMain::SaveFolderFor(const TfmBaseMDI &window)
{
    // A document that has a file is saved beside it; a new one where the last file was.
    return window.filePath().isEmpty() ? QString() : QFileInfo(window.filePath()).absolutePath();
}

QString TfmMain::SaveNameFor(const TfmBaseMDI &window)
{
    if (!window.filePath().isEmpty())
        return QFileInfo(window.filePath()).fileName();
    // A new document is offered under its caption, without what a file name cannot hold.
    QString name = window.windowTitle().trimmed();
    // For example, the caption "A/B: C" becomes "A_B_ C.vt5"; control characters are replaced too.
    static const QRegularExpression unfit(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    name.replace(unfit, QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("Новая конфигурация");
    return name + QStringLiteral(".vt5");
}

void TfmMain::OpenConfigInteractive()
{
    const QString path = UserDialogs::ChooseFileToOpen(
        this, {QStringLiteral("Открыть конфигурацию..."), kFileFilter, QStringLiteral("vt5"), {}});
    if (!path.isEmpty())
        OpenConfigFile(path);
}

void TfmMain::SaveConfigInteractive()
{
    if (TfmBaseMDI *window = activeDeviceWindow())
        SaveWindowInteractive(*window);
}

void TfmMain::ShowSettings()
{
    if (!settings_)
        return;
    TfmSettings dialog(this);
    dialog.LoadFrom(*settings_);
    // The dialog's values are stored only on accept, and written to disk only when they changed
    // something.
    if (UserDialogs::Exec(dialog) != QDialog::Accepted)
        return;
    dialog.StoreTo(*settings_);
    if (!settings_->Modified())
        return;
    QString error;
    if (!settings_->Save(&error))
        UserDialogs::ShowError(this, error);
}

void TfmMain::ShowAbout()
{
    TfmAbout about(this);
    UserDialogs::Exec(about);
}

// deviceWindows returns a copy, so windows leaving children_ as they close do not disturb the
// loop.
bool TfmMain::CloseAll()
{
    // One window kept open (its question answered "Отмена") stops the others too.
    for (TfmBaseMDI *window : deviceWindows())
        if (QMdiSubWindow *sub = SubWindowOf(window); sub && !sub->close())
            return false;
    // Reset only when every window has closed.
    currentDeviceType_ = kNoDevice;
    return true;
}

void TfmMain::HandleCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return;
    const QString &first = arguments.constFirst();
    // "/as" registers the .vt5 file type for this program with its icon, unless it is already
    // registered, and opens no file.
    if (first == QLatin1String("/as")) {
        QFile icon(QStringLiteral(":/icons/vantor5.svg"));
        // An unreadable icon resource gives an empty icon.
        const QByteArray iconSvg = icon.open(QIODevice::ReadOnly) ? icon.readAll() : QByteArray();
        const FileAssociation association(QCoreApplication::applicationFilePath(), iconSvg);
        if (association.IsAssociated())
            return;
        QString error;
        if (!association.RegisterAssociation(&error))
            UserDialogs::ShowError(this,
                                   QStringLiteral("Не удалось зарегистрировать тип файлов *.vt5: ") + error);
        return;
    }
    // Only the first argument is used; anything that is not an existing file is ignored.
    if (QFileInfo(first).isFile())
        OpenConfigFile(first);
}

int TfmMain::LoadModelPlugins(const QString &programFolder)
{
    // Each plug-in error gets its own message box; the result is whatever vantor::LoadModelPlugins
    // returns.
    return vantor::LoadModelPlugins(programFolder, [this](const PluginLoadError &error) {
        UserDialogs::ShowError(this, error.Text(), QString::fromUtf8(kPluginErrorCaption), true);
    });
}

void TfmMain::RelayToChildren(qintptr wParam, qintptr lParam)
{
    for (TfmBaseMDI *window : deviceWindows()) {
        const QPointer<TfmBaseMDI> target(window);
        // Queued per window; the QPointer skips a window deleted before the call runs.
        QMetaObject::invokeMethod(
            window,
            [target, wParam, lParam] {
                if (target)
                    target->relayedMessage(wParam, lParam);
            },
            Qt::QueuedConnection);
    }
}

// ---------------------------------------------------------------------------
// Following the active window, tabs and captions

void TfmMain::RetitleFromActive()
{
    // With no active device window the caption is left as it is.
    if (TfmBaseMDI *window = activeDeviceWindow())
        setWindowTitle(QStringLiteral("%1 - %2").arg(ApplicationTitle(), window->windowTitle()));
}

void TfmMain::OnSubWindowActivated(QMdiSubWindow *sub)
{
    UpdateActions();
    // A null sub arrives when no sub-window is active, for example after the last one closed.
    if (!tracking_ || !sub)
        return; // not a device window: nothing changes
    TfmBaseMDI *window = WindowOfSub(sub);
    if (!window)
        return;
    setWindowTitle(QStringLiteral("%1 - %2").arg(ApplicationTitle(), window->windowTitle()));
    // A tag that FindDeviceType does not know becomes kNoDevice.
    setCurrentDeviceType(FindDeviceType(window->deviceTag()) ? window->deviceTag() : kNoDevice);
    const int index = TabIndexOf(window);
    if (index >= 0)
        tsMain_->setCurrentIndex(index);
}

bool TfmMain::RemoveTab(const TfmBaseMDI *window)
{
    const int index = TabIndexOf(window);
    // The destroyed handler and childClosed both remove the tab; whichever comes second finds none
    // and returns false.
    if (index < 0)
        return false; // unknown or already removed
    tsMain_->removeTab(index);
    UpdateTabPanel();
    return true;
}

void TfmMain::OnChildClosed(TfmBaseMDI *window)
{
    // Forgotten first, so the children_.empty() test below already counts this close.
    Forget(window);
    if (!RemoveTab(window))
        return;
    if (children_.empty()) {
        // No device window left: the caption must not name a closed window.
        setWindowTitle(ApplicationTitle());
        currentDeviceType_ = kNoDevice;
    }
    UpdateActions();
    // A second, queued update runs once control returns to the event loop, after the close in
    // progress has finished.
    QMetaObject::invokeMethod(this, &TfmMain::UpdateActions, Qt::QueuedConnection);
}

void TfmMain::OnChildCaptionChanged(TfmBaseMDI *window)
{
    const int index = TabIndexOf(window);
    if (index < 0)
        return;
    // The tab follows the caption; the main caption is redone only for the active window.
    tsMain_->setTabText(index, window->windowTitle());
    RetitleFromActive();
}

void TfmMain::OnTabCloseRequested(int index)
{
    // Closing the sub-window goes through the same unsaved-changes question as any other close.
    if (TfmBaseMDI *window = WindowOfTab(index))
        if (QMdiSubWindow *sub = SubWindowOf(window))
            sub->close();
}

void TfmMain::OnTabSelected(int index)
{
    // The index is -1 when the last tab has been removed.
    if (index < 0)
        return;
    if (TfmBaseMDI *window = WindowOfTab(index))
        if (QMdiSubWindow *sub = SubWindowOf(window))
            if (mdiArea_->currentSubWindow() != sub)
                mdiArea_->setActiveSubWindow(sub);
}

} // namespace vantor
