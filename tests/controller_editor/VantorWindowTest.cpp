// The window as a whole: opening the example intersection, documents that cannot be
// taken over whole, the developer pages "Схема" and "Конфигурация", and the model
// library test button.
#include "VantorWindowFixture.h"

#include "FakeModel.h"

#include "app/ConfigFile.h"
#include "app/FileIo.h"
#include "controller_editor/BlocksPage.h"
#include "controller_editor/ConfigTextPage.h"
#include "controller_editor/SchemePage.h"
#include "controller_editor/UVantorBlockFrame.h"
#include "models/ModelLibrary.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace vantor::test {
namespace {

// Builds the path of a file in the source tree's examples folder. The name is read as Latin-1, so
// only ASCII file names fit here.
QString Example(const char *name)
{
    return SourceDir() + QStringLiteral("/examples/") + QString::fromLatin1(name);
}

// Adds three helpers on top of the shared window fixture: paths in the temporary home, loading the
// crossroad example, and reaching the configuration text page.
class WindowTest : public VantorWindowTest {
protected:
    // The name is read as UTF-8, so Cyrillic file names such as the one used by the save test
    // reach the file system intact.
    QString Path(const char *name) const { return home_.path() + QLatin1Char('/') + QString::fromUtf8(name); }

    // A failed ASSERT in this helper returns from the helper only. The calling test then carries
    // on with whatever the window holds.
    void LoadExample()
    {
        const auto root = ReadConfigFile(Example("crossroad.vt5"));
        ASSERT_TRUE(root.has_value());
        QString message;
        // LoadConfigJson reports success through its result and puts the reason into message. The
        // message is printed only when the load fails.
        ASSERT_TRUE(window_->LoadConfigJson(*root, message)) << message.toStdString();
    }

    ConfigTextPage &ConfigPage()
    {
        // The cast relies on the configuration page slot of PageWidget holding a ConfigTextPage.
        return *static_cast<ConfigTextPage *>(window_->PageWidget(TfmConfVantor::kConfigPage));
    }
};

TEST_F(WindowTest, TheExampleIntersectionOpensOnEveryPage)
{
    LoadExample();
    // Reads the file a second time to get a separate copy of the document, which the checks below
    // compare against.
    const auto root = ReadConfigFile(Example("crossroad.vt5"));
    EXPECT_TRUE(dialogs_.Shown().empty()); // everything was taken over
    // The window title is taken from the "n" member of "vantor5".
    EXPECT_EQ(window_->windowTitle(), QString::fromStdString(root->at("vantor5").at("n").get<std::string>()));

    auto *groups = Find<QAbstractItemView>("vtSigGroups");
    // rowCount with no parent counts the top-level rows of the tree, one per entry of
    // "sig_groups".
    EXPECT_EQ(groups->model()->rowCount(), static_cast<int>(root->at("vantor5").at("sig_groups").size()));
    window_->ShowPage(TfmConfVantor::kBlocksPage);
    const auto frames =
        static_cast<BlocksPage *>(window_->PageWidget(TfmConfVantor::kBlocksPage))->BlockFrames();
    EXPECT_EQ(frames.size(), root->at("vantor5").at("blocks").size());
    // Every head of the example is wired.
    for (TTrendGroup *group : Config().Groups)
        for (TSemaphoreObject *head : group->Heads)
            EXPECT_TRUE(head->HasAnyOutput()) << head->NameOrDefault();

    // The loaded document is shown as it came, and the drawing is rendered.
    QString shown = ConfigPage().Text();
    // The page shows line ends as LF, while the expected text from RenderIndented is compared with
    // CRLF. Turning each "\n" into "\r\n" (for example "{\n" becomes "{\r\n") makes the two
    // comparable byte for byte.
    shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(shown.toStdString(), json::RenderIndented(*root));
    // The drawing has already been rendered after the load, even though the scheme page was never
    // shown.
    EXPECT_TRUE(static_cast<SchemePage *>(window_->PageWidget(TfmConfVantor::kSchemePage))->HasPicture());

    // Nothing changed by opening: the window holds the document it was given
    // (apart from the date of writing).
    json::Json written = *window_->GetConfigJson();
    json::Json expected = *root;
    // The date is written anew whenever the document is produced, so it is removed from both sides
    // before they are compared.
    written["vantor5"].erase("date");
    expected["vantor5"].erase("date");
    EXPECT_EQ(written, expected);
    // Loading alone must not mark the window as modified.
    EXPECT_FALSE(window_->IsModified());
}

TEST_F(WindowTest, AnUnknownBlockModelIsReportedAndDropped)
{
    // Block 1 has model 999, which the window does not know. Head "А" uses connection 1, whose
    // three lamps all go to block 1. Head "Б" uses connection 2, whose only pair [2,1] is checked
    // below as the red lamp on output 0 of the remaining block.
    const auto root = json::ParseObject(
        R"({"vantor5":{"n":"Склад","outs_controls":[],)"
        R"("blocks":[{"n":"Неизвестный","i":1,"m":999,"outs":[]},{"n":"Силовой","i":2,"m":16,"outs":[]}],)"
        R"("sig_group_types":[{"type":1}],"connects":[{"con":[[1,1],[1,2],[1,3]]},{"con":[[2,1],[],[]]}],)"
        R"("semaphores":[{"n":"А","con":1},{"n":"Б","con":2}],)"
        R"("sig_groups":[{"ti":1,"semaphores":[1,2]}]}})");
    QString message;
    // The unknown model does not refuse the document. It only produces a warning, and the load
    // still succeeds.
    ASSERT_TRUE(window_->LoadConfigJson(*root, message));
    const QStringList warnings = dialogs_.Texts(ScriptedDialogs::Kind::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("Неизвестный")) << warnings[0].toStdString();
    // Only the model-16 block is kept, so "Силовой", which has i=2 in the file, now sits at
    // position 0.
    ASSERT_EQ(Config().Blocks.Count(), 1);
    EXPECT_EQ(Config().Blocks[0]->Name, "Силовой");
    TTrendGroup *group = Config().Groups[0];
    // Every lamp of head "А" went to the dropped block, so the head has no output left.
    EXPECT_FALSE(group->Heads[0]->HasAnyOutput()); // wired to the dropped block
    EXPECT_EQ(group->Heads[1]->Output(kLampRed), Config().Blocks[0]->Output(0));
    window_->ShowPage(TfmConfVantor::kBlocksPage);
    // The blocks page shows one tab for each kept block.
    EXPECT_EQ(Find<QTabWidget>("pgcBlocks")->count(), 1);
}

TEST_F(WindowTest, DeveloperPagesAppearOnRequest)
{
    // A freshly built window hides both developer pages.
    EXPECT_FALSE(window_->IsPageVisible(TfmConfVantor::kSchemePage));
    EXPECT_FALSE(window_->IsPageVisible(TfmConfVantor::kConfigPage));
    // Ctrl+D on the general page shows only the configuration page; the scheme page stays hidden.
    QTest::keyClick(Find<QWidget>("tsGeneral"), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(window_->IsPageVisible(TfmConfVantor::kConfigPage));
    EXPECT_FALSE(window_->IsPageVisible(TfmConfVantor::kSchemePage));

    // The variable is read when a window is built. It is set just around the construction of a
    // second window and cleared at once, so windows built later do not see it.
    qputenv("VANTOR5_DEBUG", "1");
    TfmConfVantor debug;
    qunsetenv("VANTOR5_DEBUG");
    EXPECT_TRUE(debug.IsPageVisible(TfmConfVantor::kSchemePage));
    EXPECT_TRUE(debug.IsPageVisible(TfmConfVantor::kConfigPage));
}

TEST_F(WindowTest, TheConfigurationPageChecksSavesAndOpensJson)
{
    // The quotes in the name check that the configuration text escapes them as \".
    Config().Name = "Кольцо \"Северное\"";
    window_->ShowPage(TfmConfVantor::kConfigPage);
    QTest::mouseClick(Find<QPushButton>("btnCheckConfig"), Qt::LeftButton);
    EXPECT_TRUE(ConfigPage().Text().contains("\"n\": \"Кольцо \\\"Северное\\\"\""));

    // Saved in UTF-8 as shown, and opened again into the window.
    const QString file = Path("кольцо.json");
    // ChooseNextFile scripts the answer of the next file dialog, so no real dialog opens.
    dialogs_.ChooseNextFile(file);
    QTest::mouseClick(Find<QPushButton>("btnSaveConfig"), Qt::LeftButton);
    const auto saved = ReadWholeFile(file);
    ASSERT_TRUE(saved.has_value());
    // The saved file equals the indented rendering of the current document exactly, with nothing
    // added before or after it.
    EXPECT_EQ(*saved, json::RenderIndented(*window_->GetConfigJson()));
    // Take returns the recorded dialogs and clears them. The one entry is the save dialog, whose
    // text holds the file filter.
    const auto entries = dialogs_.Take();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].caption, "Сохранить конфигурацию...");
    EXPECT_EQ(entries[0].text, "Файлы конфигурации Vantor5 (*.json)");

    // Changing the name first shows that opening the file really replaces the configuration.
    Config().Name = "Другое";
    dialogs_.ChooseNextFile(file);
    QTest::mouseClick(Find<QPushButton>("btnOpenConfig"), Qt::LeftButton);
    EXPECT_EQ(Config().Name, "Кольцо \"Северное\"");
    EXPECT_EQ(window_->windowTitle(), "Кольцо \"Северное\"");
    EXPECT_EQ(dialogs_.Take().at(0).caption, "Открыть конфигурацию...");

    // A file that is not JSON, and a document of another device, change nothing.
    const struct {
        // Two cases: a truncated JSON text, and valid JSON that has no "vantor5" member.
        const char *name, *content, *error;
    } bad[] = {
        {"broken.json", "{\"vantor5\": {", "не является конфигурацией в формате JSON"},
        {"navet.json", "{\"navet\": {}}", "Некорректная конфигурация"},
    };
    for (const auto &b : bad) {
        ASSERT_TRUE(WriteFileAtomically(Path(b.name), b.content));
        dialogs_.ChooseNextFile(Path(b.name));
        QTest::mouseClick(Find<QPushButton>("btnOpenConfig"), Qt::LeftButton);
        const QStringList errors = dialogs_.Texts(ScriptedDialogs::Kind::Error);
        ASSERT_EQ(errors.size(), 1) << b.name;
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(b.error))) << errors[0].toStdString();
        // Clearing the record lets the next case count only its own error.
        dialogs_.Take();
        // Neither refused file changed the configuration opened before.
        EXPECT_EQ(Config().Name, "Кольцо \"Северное\"");
    }
}

TEST_F(WindowTest, TheSchemePageLoadsOnlyDrawings)
{
    auto &scheme = *static_cast<SchemePage *>(window_->PageWidget(TfmConfVantor::kSchemePage));
    window_->ShowPage(TfmConfVantor::kSchemePage);
    // A new window has no drawing.
    EXPECT_FALSE(scheme.HasPicture());

    // The file uses CRLF line ends. Config().Scheme holds three lines, split at CRLF and without
    // line ends, and the trailing CRLF adds no empty fourth line. The "geo.scheme" member keeps
    // the file bytes verbatim.
    const char *svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">\r\n"
                      "<rect x=\"10\" y=\"10\" width=\"80\" height=\"80\" fill=\"#888\"/>\r\n</svg>\r\n";
    ASSERT_TRUE(WriteFileAtomically(Path("cross.svg"), svg));
    dialogs_.ChooseNextFile(Path("cross.svg"));
    QTest::mouseClick(Find<QPushButton>("btnLoadScheme"), Qt::LeftButton);
    EXPECT_TRUE(scheme.HasPicture());
    EXPECT_EQ(Config().Scheme.size(), 3u);
    EXPECT_EQ(Config().Scheme[1], "<rect x=\"10\" y=\"10\" width=\"80\" height=\"80\" fill=\"#888\"/>");
    EXPECT_EQ(Document()["geo"]["scheme"], std::string(svg));
    EXPECT_EQ(dialogs_.Take().at(0).caption, "Выберите схему...");

    // Not a drawing: refused, the drawing stays.
    ASSERT_TRUE(WriteFileAtomically(Path("notes.svg"), "Это не схема"));
    dialogs_.ChooseNextFile(Path("notes.svg"));
    QTest::mouseClick(Find<QPushButton>("btnLoadScheme"), Qt::LeftButton);
    EXPECT_EQ(dialogs_.Texts(ScriptedDialogs::Kind::Error).size(), 1);
    // The refused file leaves the three stored lines and the shown picture as they were.
    EXPECT_EQ(Config().Scheme.size(), 3u);
    EXPECT_TRUE(scheme.HasPicture());
    // The picture follows the window's size.
    window_->resize(1400, 900);
    // processEvents lets the page redraw at the new size before the picture is checked again.
    QApplication::processEvents();
    EXPECT_TRUE(scheme.HasPicture());
}

// A drawing saved in Windows-1251 (with or without saying so) enters the document as
// UTF-8: the window still shows it, and the saved document opens again.
TEST_F(WindowTest, TheSchemePageTakesDrawingsInOtherEncodingsAsUtf8)
{
    auto &scheme = *static_cast<SchemePage *>(window_->PageWidget(TfmConfVantor::kSchemePage));
    window_->ShowPage(TfmConfVantor::kSchemePage);
    // The body uses LF line ends, and the text element holds bytes in a single-byte encoding, not
    // UTF-8.
    const std::string body = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">\n"
                             "<text x=\"5\" y=\"50\">\xCB\xE5\xED\xE8\xED\xE0</text>\n</svg>\n";
    // The first file names windows-1251 in an XML declaration. The second has the same body with
    // no declaration, so the encoding must be recognised without being named.
    for (const std::string &file : {"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + body, body}) {
        ASSERT_TRUE(WriteFileAtomically(Path("cp1251.svg"), file));
        dialogs_.ChooseNextFile(Path("cp1251.svg"));
        QTest::mouseClick(Find<QPushButton>("btnLoadScheme"), Qt::LeftButton);
        // No error is expected, and this check holds per run because Take at the end of each run
        // clears the record.
        EXPECT_TRUE(dialogs_.Texts(ScriptedDialogs::Kind::Error).isEmpty());
        EXPECT_TRUE(scheme.HasPicture());
        const std::string stored = Document()["geo"]["scheme"].get<std::string>();
        EXPECT_NE(stored.find("<text x=\"5\" y=\"50\">Ленина</text>"), std::string::npos) << stored;
        // The stored drawing must no longer name windows-1251, since its bytes are now UTF-8.
        EXPECT_EQ(stored.find("windows-1251"), std::string::npos);

        // The document as saved parses again and gives the same drawing.
        const auto again = json::Parse(json::RenderIndented(*window_->GetConfigJson()));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->at("vantor5").at("geo").at("scheme"), stored);
        dialogs_.Take();
    }
}

TEST_F(WindowTest, TheTestButtonOpensAndClosesTheModelEveryTime)
{
    FakeModel fake;
    ASSERT_TRUE(fake.IsLoaded());
    // Installs the fake library as the current one for the whole process. The test sets it back to
    // null at its end.
    ModelLibrary::SetCurrent(&fake.Library());
    LoadExample();
    window_->ShowPage(TfmConfVantor::kSchemePage);
    auto *button = Find<QPushButton>("TntButton1");
    // The button keeps its object name as its caption.
    EXPECT_EQ(button->text(), "TntButton1");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // Each click runs open, nextAll and close in that order, so two clicks give two full sequences
    // in the log.
    EXPECT_EQ(fake.Log(), "open nextAll close open nextAll close");
    // The model is given the compact rendering of the "vantor5" member only, not of the whole
    // document.
    EXPECT_EQ(fake.OpenedText(), json::RenderCompact(window_->GetConfigJson()->at("vantor5")));

    fake.Reset(VANTOR_MODEL_NO_SOS);
    QTest::mouseClick(button, Qt::LeftButton);
    // After Reset with VANTOR_MODEL_NO_SOS, a click logs only open and close: nextAll is skipped,
    // but close still runs.
    EXPECT_EQ(fake.Log(), "open close");
    EXPECT_TRUE(dialogs_.Shown().empty()); // nothing is shown to the user
    ModelLibrary::SetCurrent(nullptr);
}

} // namespace
} // namespace vantor::test
