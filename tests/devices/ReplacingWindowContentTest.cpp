// A document opened from a file (or read from a device) for a device whose window is
// open replaces that window's content: never silently over unsaved edits, never half
// of it, and always in the window the next command acts on.
#include "app/ConfigFile.h"
#include "app/MdiTabStrip.h"
#include "app/Settings.h"
#include "app/UBaseMDI.h"
#include "app/UMain.h"
#include "app/UserDialogs.h"

#include "TempHome.h"
#include "WindowTestSupport.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>

#include <memory>

using namespace vantor;

namespace {

using Kind = ScriptedDialogs::Kind;

class ReplacingWindowContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = std::make_unique<TfmMain>(std::make_unique<TSettings>(Path("vantor5.xml")),
                                          Path("ViewSchema.xml"));
        main_->show();
        // Active like a window on a desktop: the sub-windows then follow the focus.
        QApplication::setActiveWindow(main_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    }
    void TearDown() override
    {
        dialogs_.AnswerNext(QMessageBox::No);
        main_->CloseAll();
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString Path(const char *name) const { return home_.path() + QLatin1Char('/') + QString::fromUtf8(name); }
    bool Open(const char *document)
    {
        const auto root = json::ParseObject(document);
        EXPECT_TRUE(root) << document;
        EXPECT_TRUE(WriteConfigFile(Path("in.vt5"), *root));
        return main_->OpenConfigFile(Path("in.vt5"));
    }
    // The member of the window's document named by its device.
    static json::Json Member(TfmBaseMDI &window, const char *key) { return window.GetConfigJson()->at(key); }

    test::TempHome home_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TfmMain> main_;
};

TEST_F(ReplacingWindowContentTest, UnsavedEditsAreNotReplacedWithoutTheQuestion)
{
    ASSERT_TRUE(Open(R"({"whmeter":{"name":"Первый"}})"));
    TfmBaseMDI *window = main_->activeDeviceWindow();
    ASSERT_NE(window, nullptr);
    auto *name = test::Find<QLineEdit>(*window, "edName");
    name->setText(QStringLiteral("Правка"));
    name->editingFinished();
    ASSERT_TRUE(window->IsModified());

    // "Отмена": the edit stays, nothing is loaded.
    dialogs_.AnswerNext(QMessageBox::Cancel);
    EXPECT_TRUE(Open(R"({"whmeter":{"name":"Второй"}})"));
    const QStringList questions = dialogs_.Texts(Kind::Question);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("Конфигурация «Контроллер электросчетчиков» изменена.\n"
                                           "Сохранить изменения?"));
    EXPECT_EQ(Member(*window, "whmeter")["name"], "Правка");
    EXPECT_EQ(main_->deviceWindows().size(), 1);

    // "Да": the edit is saved to the chosen file first, then the document comes in.
    dialogs_.AnswerNext(QMessageBox::Yes);
    dialogs_.ChooseNextFile(Path("kept.vt5"));
    EXPECT_TRUE(Open(R"({"whmeter":{"name":"Второй"}})"));
    EXPECT_EQ(Member(*window, "whmeter")["name"], "Второй");
    EXPECT_FALSE(window->IsModified());
    const auto kept = ReadConfigFile(Path("kept.vt5"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at("whmeter").at("name"), "Правка");

    // "Да" with the file dialog cancelled keeps the edit too.
    name->setText(QStringLiteral("Ещё правка"));
    name->editingFinished();
    dialogs_.AnswerNext(QMessageBox::Yes);
    dialogs_.ChooseNextFile(QString());
    Open(R"({"whmeter":{"name":"Третий"}})");
    EXPECT_EQ(Member(*window, "whmeter")["name"], "Ещё правка");

    // "Нет" drops it; an unmodified window is replaced without a question.
    dialogs_.AnswerNext(QMessageBox::No);
    Open(R"({"whmeter":{"name":"Третий"}})");
    EXPECT_EQ(Member(*window, "whmeter")["name"], "Третий");
    const auto asked = dialogs_.Texts(Kind::Question).size();
    Open(R"({"whmeter":{"name":"Четвёртый"}})");
    EXPECT_EQ(dialogs_.Texts(Kind::Question).size(), asked);
    EXPECT_EQ(Member(*window, "whmeter")["name"], "Четвёртый");
}

TEST_F(ReplacingWindowContentTest, ADocumentRefusedHalfWayLeavesTheWindowAsItWas)
{
    // Each bad document changes a member the reader takes before the one it refuses.
    const struct {
        const char *key;
        const char *good;
        const char *bad;
    } cases[] = {
        {"whmeter", R"({"whmeter":{"name":"Прежний","id":5}})", R"({"whmeter":{"name":"Новый","id":"x"}})"},
        {"navet", R"({"navet":{"n":"Прежний","id":3}})", R"({"navet":{"n":"Новый","id":"abc"}})"},
        {"orsin", R"({"orsin":{"vantor_count":1,"output_count":8}})",
         R"({"orsin":{"vantor_count":2,"output_count":16,"eth":{"ip":"10.0.0.x"}}})"},
        {"revur", R"({"revur":{"name":"Прежний"}})",
         R"({"revur":{"name":"Новый","gprs":{"server":{"url":"a:x"}}}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(Open(c.good));
        TfmBaseMDI *window = main_->activeDeviceWindow();
        ASSERT_NE(window, nullptr);
        const json::Json before = *window->GetConfigJson();
        const auto errors = dialogs_.Texts(Kind::Error).size();

        EXPECT_TRUE(Open(c.bad));
        EXPECT_EQ(dialogs_.Texts(Kind::Error).size(), errors + 1); // the reason is shown
        EXPECT_EQ(main_->activeDeviceWindow(), window);
        EXPECT_EQ(*window->GetConfigJson(), before);
        EXPECT_FALSE(window->IsModified());
    }
}

TEST_F(ReplacingWindowContentTest, TheWindowThatGetsTheDocumentIsActiveWithItsTabSelected)
{
    const char *rudex = R"({"whmeter":{"name":"Счётчики"}})";
    const char *pelmar = R"({"revur":{"name":"Связь"}})";
    const char *orsin = R"({"orsin":{"vantor_count":1}})";
    // New windows, then the same files again into the windows they created.
    for (const char *document : {rudex, pelmar, orsin, pelmar, rudex, orsin, pelmar}) {
        SCOPED_TRACE(document);
        ASSERT_TRUE(Open(document));
        TfmBaseMDI *active = main_->activeDeviceWindow();
        ASSERT_NE(active, nullptr);
        const std::string key = json::ParseObject(document)->begin().key();
        EXPECT_TRUE(active->GetConfigJson()->contains(key));
        const int tab = main_->tabStrip()->currentIndex();
        ASSERT_GE(tab, 0);
        EXPECT_EQ(main_->tabStrip()->tabData(tab).value<QObject *>(), static_cast<QObject *>(active));
    }
    EXPECT_EQ(main_->deviceWindows().size(), 3);

    // The file dialog has the activation while the file is chosen; when it closes the
    // main window gets it back and restores the focus it had, which must not bring
    // back the window that had it before.
    ASSERT_TRUE(Open(rudex));
    TfmBaseMDI *rudexWindow = main_->activeDeviceWindow();
    test::Find<QLineEdit>(*rudexWindow, "edName")->setFocus();
    QApplication::processEvents();
    QWidget fileDialog;
    fileDialog.show();
    QApplication::setActiveWindow(&fileDialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fileDialog));
    ASSERT_TRUE(Open(pelmar));
    fileDialog.close();
    QApplication::setActiveWindow(main_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    test::Settle();
    ASSERT_NE(main_->activeDeviceWindow(), nullptr);
    EXPECT_TRUE(main_->activeDeviceWindow()->GetConfigJson()->contains("revur"));
    EXPECT_EQ(main_->tabStrip()->tabData(main_->tabStrip()->currentIndex()).value<QObject *>(),
              static_cast<QObject *>(main_->activeDeviceWindow()));

    // "Сохранить конфигурацию как…" acts on the window that got the last document.
    ASSERT_TRUE(main_->SaveConfigFile(Path("out.vt5")));
    const auto saved = ReadConfigFile(Path("out.vt5"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->contains("revur"));
}

} // namespace
