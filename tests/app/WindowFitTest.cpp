// The main window on small screens: device windows keep their minimum size however they
// are arranged, the main window opens within the screen, the caption names a maximized
// window once, and the save dialog offers the document's own name and folder.
#include "MainWindowFixture.h"

#include "app/XmlAppStorage.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::test;

namespace {

TEST_F(MainWindowTest, DeviceWindowsKeepTheirMinimumSizeWhenArranged)
{
    main_->showNormal();
    main_->resize(800, 600); // an area too small for three windows side by side or stacked
    for (DeviceTag tag : {kRudexTag, kNavetTag, kOrsinTag})
        main_->NewConfiguration(tag);
    for (const char *action : {"WindowTileHorizontal", "WindowTileVertical", "WindowCascade"}) {
        main_->findChild<QAction *>(QString::fromLatin1(action))->trigger();
        Flush();
        for (TfmBaseMDI *window : main_->deviceWindows()) {
            EXPECT_GE(window->width(), TfmBaseMDI::kMinimumWidth) << action;
            EXPECT_GE(window->height(), TfmBaseMDI::kMinimumHeight) << action;
        }
    }
}

// A window whose pages would like more room than the area has opens no larger than the
// area (and never below its minimum), so nothing of it is off screen.
TEST_F(MainWindowTest, ANewWindowOpensWithinTheArea)
{
    main_->showNormal();
    main_->resize(800, 600);
    Flush();
    TfmBaseMDI *window = main_->NewConfiguration(kVantorTag);
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_TRUE(sub);
    const QSize area = main_->mdiArea()->viewport()->size();
    EXPECT_LE(sub->width(), std::max(area.width(), sub->minimumSizeHint().width()));
    EXPECT_LE(sub->height(), std::max(area.height(), sub->minimumSizeHint().height()));
    EXPECT_GE(window->width(), TfmBaseMDI::kMinimumWidth);
}

// A placement saved on a larger screen (or none at all) never puts the window, its status
// bar or a child's buttons off this screen.
TEST_F(MainWindowTest, TheMainWindowOpensWithinTheScreen)
{
    main_.reset();
    XmlAppStorage store(PlacementFile());
    ASSERT_TRUE(store.Load());
    store.WriteInteger(QStringLiteral("fmMain\\Left"), 200);
    store.WriteInteger(QStringLiteral("fmMain\\Top"), 100);
    store.WriteInteger(QStringLiteral("fmMain\\Width"), 1600);
    store.WriteInteger(QStringLiteral("fmMain\\Height"), 1200);
    ASSERT_TRUE(store.Save());

    main_ = std::make_unique<TfmMain>(std::make_unique<TSettings>(SettingsFile()), PlacementFile());
    main_->show();
    Flush();
    const QRect screen = main_->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(main_->frameGeometry()))
        << "screen " << screen.width() << "x" << screen.height() << ", window at " << main_->x() << ","
        << main_->y() << " " << main_->frameGeometry().width() << "x" << main_->frameGeometry().height();
}

TEST_F(MainWindowTest, AMaximizedWindowIsNamedOnceInTheCaption)
{
    TfmBaseMDI *window = main_->NewConfiguration(kNavetTag);
    window->setWindowTitle(QStringLiteral("Ленина — Мира"));
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_TRUE(sub);
    sub->showMaximized();
    Flush();
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Конфигуратор Vantor - 5 - Ленина — Мира"));
    window->setWindowTitle(QStringLiteral("Площадь Победы")); // renamed while maximized
    Flush();
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Конфигуратор Vantor - 5 - Площадь Победы"));
    sub->showNormal();
    Flush();
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Конфигуратор Vantor - 5 - Площадь Победы"));
}

TEST_F(MainWindowTest, SaveDialogOffersTheDocumentsNameAndFolder)
{
    // A new document: its caption as the name; the folder is the last one used.
    TfmBaseMDI *fresh = main_->NewConfiguration(kNavetTag);
    fresh->setWindowTitle(QStringLiteral("Переход: школа/сад"));
    dialogs_.ChooseNextFile({});
    main_->SaveConfigInteractive();
    auto shown = dialogs_.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(shown[0].fileName, QStringLiteral("Переход_ школа_сад.vt5"));
    EXPECT_TRUE(shown[0].directory.isEmpty());

    // An opened document: its own file name and folder; after "save as" the new ones.
    ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("objects")));
    WriteDocument("objects/crossing.vt5", R"({"navet":{"n":"x"}})");
    ASSERT_TRUE(main_->OpenConfigFile(Path("objects/crossing.vt5")));
    dialogs_.ChooseNextFile(Path("copy.vt5"));
    main_->SaveConfigInteractive();
    shown = dialogs_.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fileName, QStringLiteral("crossing.vt5"));
    EXPECT_EQ(shown[0].directory, Path("objects"));
    dialogs_.ChooseNextFile({});
    main_->SaveConfigInteractive();
    shown = dialogs_.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fileName, QStringLiteral("copy.vt5"));
    EXPECT_EQ(shown[0].directory, home_.path());
}

} // namespace
