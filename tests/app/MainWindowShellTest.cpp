// The main window around the device windows: tabs, captions, menus, status bar,
// settings, command line, relayed messages.
#include "MainWindowFixture.h"

#include "app/FileAssociation.h"
#include "app/MdiTabStrip.h"
#include "app/Startup.h"
#include "app/USettings.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>

using namespace vantor;
using vantor::test::MainWindowTest;

namespace {

using Kind = ScriptedDialogs::Kind;

QStringList ActionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Closing by the close box removes tab 0, the first window opened, so the Pelmar window moves to
// index 0 and the Navet window to index 1; the double-click then removes the Navet window, and
// with one window left the tab panel is expected to be hidden.
TEST_F(MainWindowTest, TabCloseBoxAndDoubleClickCloseTheirWindow)
{
    // A bare window, captioned with the device's name.
    DeviceWindowOverride bare(kPelmarTag, [](QWidget *parent) { return new TfmBaseMDI(kPelmarTag, parent); });
    // The override above only replaces the window built for kPelmarTag, so the other two windows
    // are built as usual.
    main_->NewConfiguration(kVantorTag);
    main_->NewConfiguration(kPelmarTag);
    main_->NewConfiguration(kNavetTag);
    MdiTabStrip *tabs = main_->tabStrip();
    ASSERT_EQ(tabs->count(), 3);
    // Pending events are processed before any click is aimed at tab or close-box geometry.
    QApplication::processEvents();

    // Clicks that are not a left click in a close box change nothing.
    QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->closeBoxRect(0).center());
    // A left click near the strip's right edge, not aimed at a close box, must close nothing
    // either.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(tabs->width() - 2, tabs->height() / 2));
    Flush();
    EXPECT_EQ(WindowCount(), 3);

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->closeBoxRect(0).center());
    Flush();
    ASSERT_EQ(WindowCount(), 2);
    EXPECT_EQ(main_->deviceWindows().front()->deviceTag(), kPelmarTag);
    // The bare Pelmar window from the override is captioned with the device's name, and its tab
    // shows that caption.
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Pelmar-3"));

    const QRect navet = tabs->tabRect(1);
    // The double-click lands 30 pixels into the tab, well left of the close box at the tab's right
    // end, so only the double-click handling can close the window.
    QTest::mouseDClick(tabs, Qt::LeftButton, {}, QPoint(navet.left() + 30, navet.center().y()));
    Flush();
    ASSERT_EQ(WindowCount(), 1);
    EXPECT_EQ(main_->deviceWindows().front()->deviceTag(), kPelmarTag);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_FALSE(main_->tabPanel()->isVisible());
}

// Each tab is as wide as its text in the tab's font, plus twice the font height, plus 16; e.g.
// with a height of 16 and text 100 wide, 100 + 32 + 16 = 148. The close box is one font height
// wide, 2 pixels in from the tab's right edge and 4 pixels below its top.
TEST_F(MainWindowTest, TabMeasureFitsTheCaptionIconAndCloseBox)
{
    main_->NewConfiguration(kVantorTag);
    main_->NewConfiguration(kSolloTag);
    MdiTabStrip *tabs = main_->tabStrip();
    const int h = tabs->fontMetrics().height();
    for (int i = 0; i < tabs->count(); ++i) {
        QFont face = tabs->font();
        (i == tabs->currentIndex() ? face.setBold(true) : face.setItalic(true));
        const int expected = QFontMetrics(face).horizontalAdvance(tabs->tabText(i)) + 2 * h + 16;
        EXPECT_EQ(tabs->tabRect(i).width(), expected) << i;
        const QRect box = tabs->closeBoxRect(i);
        EXPECT_EQ(box.width(), h);
        EXPECT_EQ(box.right(), tabs->tabRect(i).right() - 2);
        EXPECT_EQ(box.top(), tabs->tabRect(i).top() + 4);
    }
}

// The main caption is a fixed prefix followed by the active device window's title. It follows both
// tab selection and renames of the active window, but not renames of a window in the background.
TEST_F(MainWindowTest, SelectingATabActivatesItsWindowAndTheCaptionFollows)
{
    TfmBaseMDI *vantor = main_->NewConfiguration(kVantorTag);
    TfmBaseMDI *sollo = main_->NewConfiguration(kSolloTag);
    EXPECT_EQ(main_->activeDeviceWindow(), sollo);
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Конфигуратор Vantor - 5 - Конфигурация Sollo"));

    main_->tabStrip()->setCurrentIndex(0);
    EXPECT_EQ(main_->activeDeviceWindow(), vantor);
    EXPECT_EQ(main_->currentDeviceType(), kVantorTag);
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Конфигуратор Vantor - 5 - Новая конфигурация"));

    // A device window renames itself: its tab and the main caption follow.
    vantor->setWindowTitle(QStringLiteral("Площадь Победы"));
    EXPECT_EQ(main_->tabStrip()->tabText(0), QStringLiteral("Площадь Победы"));
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Конфигуратор Vantor - 5 - Площадь Победы"));
    // A window in the background renames itself: only its tab changes.
    sollo->setWindowTitle(QStringLiteral("Переход у школы"));
    EXPECT_EQ(main_->tabStrip()->tabText(1), QStringLiteral("Переход у школы"));
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Конфигуратор Vantor - 5 - Площадь Победы"));

    // While a modal device dialog runs, activation changes are not followed.
    main_->setActiveWindowTracking(false);
    main_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(sollo->parentWidget()));
    EXPECT_EQ(main_->currentDeviceType(), kVantorTag);
    EXPECT_EQ(main_->tabStrip()->currentIndex(), 0);
    main_->setActiveWindowTracking(true);
}

// A window for kNoDevice gets the default caption, a minimum size of 750 x 540 and no config JSON
// of its own. It accepts any loaded object and keeps it until the window closes.
TEST_F(MainWindowTest, BareDeviceWindowsHaveTheMinimumSizeAndDropTheirDocumentOnClose)
{
    TfmBaseMDI *window = main_->NewConfiguration(kNoDevice);
    EXPECT_EQ(window->deviceTag(), kNoDevice);
    EXPECT_EQ(main_->currentDeviceType(), kNoDevice);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Новая конфигурация"));
    EXPECT_GE(window->width(), 750);
    EXPECT_GE(window->height(), 540);
    EXPECT_EQ(window->minimumSize(), QSize(750, 540));
    EXPECT_FALSE(window->GetConfigJson());

    QString message;
    EXPECT_TRUE(window->LoadConfigJson(*json::ParseObject(R"({"x":1})"), message));
    EXPECT_TRUE(window->keptConfig());
    int closed = 0;
    // The counter proves childClosed is emitted exactly once for the closing window and carries
    // that window.
    QObject::connect(window, &TfmBaseMDI::childClosed, [&](TfmBaseMDI *w) {
        EXPECT_EQ(w, window);
        EXPECT_FALSE(w->keptConfig()); // freed before the main window hears of it
        ++closed;
    });
    // The close is started on the enclosing QMdiSubWindow, not on the device window itself.
    window->parentWidget()->close();
    EXPECT_EQ(closed, 1);
    Flush();
    // The window count is checked only after pending events are flushed.
    EXPECT_EQ(WindowCount(), 0);
}

TEST_F(MainWindowTest, MenusToolbarAndShortcuts)
{
    const QList<QAction *> bar = main_->menuBar()->actions();
    QStringList titles;
    for (const QAction *a : bar)
        titles << a->text();
    // The menu bar has exactly these five menus in this order.
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Файл"), QStringLiteral("Сервис"), QStringLiteral("Устройство"),
                           QStringLiteral("Окна"), QStringLiteral("Справка")}));
    EXPECT_EQ(main_->deviceMenu()->menuAction()->statusTip(), QStringLiteral("Выбор устройства"));

    const QMenu *file = main_->findChild<QMenu *>(QStringLiteral("miFile"));
    EXPECT_EQ(ActionTexts(file),
              (QStringList{QStringLiteral("Новая конфигурация"), QStringLiteral("Открыть конфигурацию..."),
                           QStringLiteral("Сохранить конфигурацию как..."), QStringLiteral("-"),
                           QStringLiteral("Выход")}));
    const QStringList devices{QStringLiteral("Vantor-5"), QStringLiteral("Pelmar-3"),
                              QStringLiteral("Orsin-3"),  QStringLiteral("Rudex-2"),
                              QStringLiteral("Sollo-4"),  QStringLiteral("Navet")};
    const QMenu *fileNew = main_->findChild<QMenu *>(QStringLiteral("miNewConfiguration"));
    // The toolbar popup and the File menu's submenu list the same six devices in the same order.
    EXPECT_EQ(ActionTexts(main_->newConfigurationMenu()), devices);
    EXPECT_EQ(ActionTexts(fileNew), devices);
    // The File menu's copies keep the popup items' names with "Copy" and do the same.
    for (QAction *item : main_->newConfigurationMenu()->actions()) {
        // Each copy is found by its popup item's object name plus "Copy"; miNewRudexCopy, checked
        // below, is one of them.
        auto *copy = fileNew->findChild<QAction *>(item->objectName() + QStringLiteral("Copy"));
        ASSERT_NE(copy, nullptr) << item->objectName().toStdString();
        EXPECT_EQ(copy->text(), item->text());
        EXPECT_EQ(copy->statusTip(), item->statusTip());
    }
    EXPECT_EQ(main_->findChild<QAction *>(QStringLiteral("miNewRudexCopy"))->statusTip(),
              QStringLiteral("Новая конфигурация Rudex"));
    // Triggering the copy must open a window of that device, so the copy is wired to the same
    // command as the popup item.
    main_->findChild<QAction *>(QStringLiteral("miNewRudexCopy"))->trigger();
    ASSERT_EQ(WindowCount(), 1);
    EXPECT_EQ(main_->deviceWindows().front()->deviceTag(), kRudexTag);
    // The actNew actions are separate from the menu items: Rudex's has a short text, and Vantor's
    // status tip gives the full device name with its number.
    EXPECT_EQ(main_->findChild<QAction *>(QStringLiteral("actNewRudex"))->text(), QStringLiteral("Rudex"));
    EXPECT_EQ(main_->findChild<QAction *>(QStringLiteral("actNewVantor"))->statusTip(),
              QStringLiteral("Новая конфигурация Vantor - 5"));

    const QMenu *windows = main_->findChild<QMenu *>(QStringLiteral("miWindows"));
    // The Windows menu is filled when it is about to show, so the signal is emitted by hand to
    // build it; the const_cast is needed only because the pointer was kept const.
    QMetaObject::invokeMethod(const_cast<QMenu *>(windows), "aboutToShow");
    const QStringList windowItems = ActionTexts(windows);
    // The first eight items are fixed commands. After a separator comes one numbered entry per
    // open window, here just the Rudex window opened above, with a "&1" accelerator before its
    // title.
    EXPECT_EQ(windowItems.mid(0, 8),
              (QStringList{QStringLiteral("Каскадом"), QStringLiteral("Выровнять горизонтально"),
                           QStringLiteral("Выровнять вертикально"), QStringLiteral("Свернуть все"),
                           QStringLiteral("Упорядочить"), QStringLiteral("Закрыть окно"), QStringLiteral("-"),
                           QStringLiteral("Закрыть все")}));
    EXPECT_EQ(windowItems.mid(8),
              (QStringList{QStringLiteral("-"), QStringLiteral("&1 Контроллер электросчетчиков")}));

    EXPECT_EQ(main_->findChild<QAction *>(QStringLiteral("actShowAbout"))->shortcut(),
              QKeySequence(Qt::Key_F1));
    EXPECT_EQ(main_->findChild<QAction *>(QStringLiteral("actCloseAll"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_W));

    // Toolbar: new pops the device menu; open and save show no text.
    auto *btnNew = main_->findChild<QToolButton *>(QStringLiteral("btnNew"));
    ASSERT_NE(btnNew, nullptr);
    // The new button shares the device popup and opens it on press, so it has no default action of
    // its own.
    EXPECT_EQ(btnNew->menu(), main_->newConfigurationMenu());
    EXPECT_EQ(btnNew->popupMode(), QToolButton::InstantPopup);
    for (const char *name : {"btnOpen", "btnSave"}) {
        auto *button = main_->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
    }
    EXPECT_NE(main_->findChild<QToolButton *>(QStringLiteral("btnCloseAll")), nullptr);
}

// Panel 2 holds the version from the build definition. Panel 0 takes status tips sent to the main
// window.
TEST_F(MainWindowTest, StatusBarShowsHintsInTheFirstPanelAndTheVersionInTheLast)
{
    EXPECT_EQ(main_->statusText(2), QStringLiteral(VANTOR_VERSION));
    QStatusTipEvent tip(QStringLiteral("Новая конфигурация Navet"));
    QCoreApplication::sendEvent(main_.get(), &tip);
    EXPECT_EQ(main_->statusText(0), QStringLiteral("Новая конфигурация Navet"));

    main_->NewConfiguration(kVantorTag);
    main_->NewConfiguration(kNavetTag);
    MdiTabStrip *tabs = main_->tabStrip();
    QApplication::processEvents();
    // Hovering over a tab shows that window's title as the hint, here the default caption of the
    // first window; sending a leave event to the strip clears the hint to an empty string.
    QTest::mouseMove(tabs, tabs->tabRect(0).center());
    EXPECT_EQ(main_->statusText(0), QStringLiteral("Новая конфигурация"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tabs, &leave);
    EXPECT_EQ(main_->statusText(0), QString());
}

TEST_F(MainWindowTest, RelayedMessagesReachEveryWindowAfterTheCall)
{
    // Listener records each relayed pair in the order it arrives.
    struct Listener : TfmBaseMDI {
        using TfmBaseMDI::TfmBaseMDI;
        void relayedMessage(qintptr w, qintptr l) override { received.push_back({w, l}); }
        std::vector<std::pair<qintptr, qintptr>> received;
    };
    DeviceWindowOverride vantor(kVantorTag, [](QWidget *parent) { return new Listener(kVantorTag, parent); });
    DeviceWindowOverride navet(kNavetTag, [](QWidget *parent) { return new Listener(kNavetTag, parent); });
    auto *a = static_cast<Listener *>(main_->NewConfiguration(kVantorTag));
    auto *b = static_cast<Listener *>(main_->NewConfiguration(kNavetTag));

    // RelayToChildren only posts the message. Nothing arrives until events are flushed, and then
    // each window gets exactly one copy with both values intact, the negative one included.
    main_->RelayToChildren(7, -3);
    EXPECT_TRUE(a->received.empty()); // posted, not sent
    Flush();
    const std::vector<std::pair<qintptr, qintptr>> expected{{7, -3}};
    EXPECT_EQ(a->received, expected);
    EXPECT_EQ(b->received, expected);
}

TEST_F(MainWindowTest, SettingsDialogSavesOnlyWhatChanged)
{
    // Scripts the next dialog to check its caption, set both spin boxes and return accepted or
    // rejected, then triggers actSettings; the script applies only because that action's dialog
    // runs through dialogs_.
    auto setDialog = [this](int delay, int tries, bool accept) {
        dialogs_.HandleNextDialog([=](QDialog &dialog) {
            auto &settings = static_cast<TfmSettings &>(dialog);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Настройки"));
            settings.delayEdit()->setValue(delay);
            settings.triesEdit()->setValue(tries);
            return accept ? QDialog::Accepted : QDialog::Rejected;
        });
        main_->findChild<QAction *>(QStringLiteral("actSettings"))->trigger();
    };

    // The values given here are the ones already in effect (a delay of 1000, as checked below), so
    // accepting writes no file.
    setDialog(1000, 5, true); // "ОК" with nothing changed
    EXPECT_FALSE(QFile::exists(SettingsFile()));

    // Rejecting discards even changed values: no file is written and the delay stays at 1000.
    setDialog(2000, 9, false); // "Отмена"
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_EQ(main_->settings()->ComIntervalDelay(), 1000);

    setDialog(2000, 9, true);
    ASSERT_TRUE(QFile::exists(SettingsFile()));
    // A fresh TSettings reads the file back, proving that both changed values were stored.
    TSettings stored(SettingsFile());
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.ComIntervalDelay(), 2000);
    EXPECT_EQ(stored.ComConnectTryCount(), 9);

    // The dialog offers the documented ranges.
    TfmSettings dialog;
    EXPECT_EQ(dialog.delayEdit()->minimum(), 150);
    EXPECT_EQ(dialog.delayEdit()->maximum(), 10000);
    EXPECT_EQ(dialog.triesEdit()->minimum(), 1);
    EXPECT_EQ(dialog.triesEdit()->maximum(), 100);
}

// Closing the main window closes every device window, writes the settings file even though nothing
// was changed, and stores the size and maximized state in the placement file, from which a new
// main window starts.
TEST_F(MainWindowTest, ClosingTheMainWindowClosesEverythingAndSavesSettingsAndPlacement)
{
    main_->NewConfiguration(kVantorTag);
    main_->NewConfiguration(kOrsinTag);
    main_->move(40, 30);
    main_->resize(700, 500); // within the test screen (800 x 600), which a placement is kept inside
    EXPECT_TRUE(main_->close());
    Flush();
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_TRUE(QFile::exists(SettingsFile())); // written every time
    XmlAppStorage placement(PlacementFile());
    ASSERT_TRUE(placement.Load());
    // The defaults 0 and true make a missing key fail the check instead of passing by chance.
    EXPECT_EQ(placement.ReadInteger(QStringLiteral("fmMain\\Width"), 0), 700);
    EXPECT_EQ(placement.ReadInteger(QStringLiteral("fmMain\\Height"), 0), 500);
    EXPECT_FALSE(placement.ReadBoolean(QStringLiteral("fmMain\\Maximized"), true));

    // The next run takes the placement up again.
    TfmMain next(nullptr, PlacementFile());
    next.show();
    EXPECT_EQ(next.size(), QSize(700, 500));
}

// Only the first argument counts. An existing file opens a window for its device, a path that does
// not exist does nothing, and the exact lowercase "/as" registers the file type; none of these
// cases shows a dialog.
TEST_F(MainWindowTest, CommandLineOpensAFileOrRegistersTheFileType)
{
    WriteDocument("start.vt5", R"({"orsin":{}})");
    main_->HandleCommandLine({Path("missing.vt5")});
    main_->HandleCommandLine({QStringLiteral("/AS")}); // not the switch: a path that does not exist
    main_->HandleCommandLine({});
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_TRUE(dialogs_.Shown().empty());

    // The second argument is ignored; the first opens a window for the orsin document.
    main_->HandleCommandLine({Path("start.vt5"), QStringLiteral("ignored")});
    ASSERT_EQ(WindowCount(), 1);
    EXPECT_EQ(main_->currentDeviceType(), kOrsinTag);
    main_->CloseAll();
    Flush();

    // The association is built for this test executable's own path and is not registered when the
    // test starts.
    const FileAssociation association(QCoreApplication::applicationFilePath());
    EXPECT_FALSE(association.IsAssociated());
    main_->HandleCommandLine({QStringLiteral("/as")});
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_TRUE(association.IsAssociated());
    EXPECT_TRUE(dialogs_.Shown().empty());

    // A second "/as" finds it registered and writes nothing.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const QString &path :
         {association.DesktopEntryPath(), association.MimePackagePath(), association.MimeAppsListPath()}) {
        QFile file(path);
        // The file is opened read-write because setFileTime works only on an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    main_->HandleCommandLine({QStringLiteral("/as")});
    for (const QString &path :
         {association.DesktopEntryPath(), association.MimePackagePath(), association.MimeAppsListPath()})
        EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch())
            << path.toStdString();

    // Registered to another copy: replaced.
    ASSERT_TRUE(FileAssociation(QStringLiteral("/elsewhere/vantor5")).RegisterAssociation());
    EXPECT_FALSE(association.IsAssociated());
    main_->HandleCommandLine({QStringLiteral("/as")});
    EXPECT_TRUE(association.IsAssociated());
}

// Accelerator markers are stripped before comparing, so only the words of the translated standard
// buttons are checked.
TEST(Translations, StandardButtonsSpeakRussian)
{
    InstallRussianTranslations(*qApp);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove(QLatin1Char('&')),
              QStringLiteral("Да"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No").remove(QLatin1Char('&')),
              QStringLiteral("Нет"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

} // namespace
