// vantor5-tool check, run as a separate process against the built model library and
// plug-ins: the example intersection and variants of it, its text and JSON reports,
// and its exit codes.
#include "app/ConfigFile.h"
#include "app/FileIo.h"
#include "json/JsonText.h"

#include "TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// exitCode stays -1 unless the process ended normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CheckCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variant files are written into this temporary directory, so it must exist.
        ASSERT_TRUE(dir_.isValid());
        // example_ keeps the whole document root; each variant edits its "vantor5" member.
        const auto root =
            ReadConfigFile(QDir(test::SourceDir()).filePath(QStringLiteral("examples/crossroad.vt5")));
        ASSERT_TRUE(root);
        example_ = *root;
    }

    // The example with a change, saved as NAME.json.
    QString Variant(const char *name, const std::function<void(json::Json &vantor5)> &change)
    {
        // This works on a copy, so every variant starts from the unchanged example.
        json::Json root = example_;
        change(root["vantor5"]);
        const QString path = dir_.filePath(QString::fromUtf8(name) + QStringLiteral(".json"));
        // A failed write is only recorded, and the path is still returned; the tool then reports a
        // file it cannot read.
        EXPECT_TRUE(WriteFileAtomically(path, json::RenderIndented(root)));
        return path;
    }

    static ToolRun Run(QStringList args)
    {
        // Every run uses the check subcommand, placed before the caller's arguments.
        args.prepend(QStringLiteral("check"));
        QProcess process;
        process.start(test::BinDir() + QStringLiteral("/vantor5-tool"), args);
        // The run may take up to 120000 ms, which is two minutes.
        EXPECT_TRUE(process.waitForFinished(120000)) << args.join(' ').toStdString();
        ToolRun run;
        // Qt's exitCode is meaningful only after a normal exit, so a crash becomes -1 and cannot
        // pass as 0 or 3.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        return run;
    }

    // Splits on '\n' and drops any text after the last newline. For "a\nb\n" the first end is 1,
    // giving "a", then start 2 and end 3 give "b". Input "a\nb" gives only "a", and "" gives no
    // lines.
    static std::vector<std::string> Lines(const std::string &text)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    QTemporaryDir dir_;
    json::Json example_;
};

// The conflicts of direction `row` without the one naming `column` (1-based).
void DropConflict(json::Json &vantor5, int row, int column)
{
    // row is 1-based, so row 1 selects element 0 of "at". Element 1 of each conflict entry is
    // compared with column.
    json::Json &conflicts = vantor5["dirs"]["at"][static_cast<std::size_t>(row - 1)]["conflicts"];
    json::Json kept = json::Json::array();
    for (const json::Json &conflict : conflicts)
        if (conflict[1] != column)
            kept.push_back(conflict);
    // Copying into a new array and assigning it back keeps the remaining conflicts in their order.
    conflicts = kept;
}

// Sets element 2 to 0 in every conflict entry of row that names column. The no-clearance variant
// calls it in both directions.
void ClearClearance(json::Json &vantor5, int row, int column)
{
    for (json::Json &conflict : vantor5["dirs"]["at"][static_cast<std::size_t>(row - 1)]["conflicts"])
        if (conflict[1] == column)
            conflict[2] = 0;
}

TEST_F(CheckCommandTest, TheExampleHasNoErrors)
{
    const ToolRun run = Run({QDir(test::SourceDir()).filePath(QStringLiteral("examples/crossroad.vt5"))});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Every stdout line must be a warning, so a single error line fails the test; the summary
    // "ошибок 0" is expected on stderr.
    for (const std::string &line : Lines(run.out))
        EXPECT_EQ(line.rfind("предупреждение: ", 0), 0u) << line;
    EXPECT_NE(run.err.find("ошибок 0"), std::string::npos) << run.err;
}

TEST_F(CheckCommandTest, VariantsOfTheExampleGiveTheirFindingsAndExitCodes)
{
    const struct {
        const char *name;
        std::function<void(json::Json &)> change;
        // The variants show exit code 3 when an error is found and 0 when there are only warnings.
        int exitCode;
        const char *line; // the beginning of the first line
    } variants[] = {
        {"mira-in-lenina", [](json::Json &v) { v["sos"][0]["phases"][0]["m"][1][0] = 2; }, 3,
         "ошибка: Объект 1 «Перекрёсток Ленина — Мира», фаза 1 «Ленина»: фаза включает конфликтующие "
         "направления 1 «Ленина в центр и из центра» и 2 «Мира в обе стороны»."},
        {"one-sided", [](json::Json &v) { DropConflict(v, 1, 2); }, 3,
         "ошибка: Конфликт записан только с одной стороны: направление 2 «Мира в обе стороны» конфликтует с "
         "1 "
         "«Ленина в центр и из центра», а 1 с 2 — нет"},
        {"no-clearance",
         [](json::Json &v) {
             ClearClearance(v, 1, 2);
             ClearClearance(v, 2, 1);
         },
         0,
         "предупреждение: Время экипажа 0 с в конфликте направлений 1 «Ленина в центр и из центра» и 2 «Мира "
         "в обе стороны»"},
    };
    for (const auto &variant : variants) {
        SCOPED_TRACE(variant.name);
        const ToolRun run = Run({Variant(variant.name, variant.change)});
        EXPECT_EQ(run.exitCode, variant.exitCode) << run.out << run.err;
        const auto lines = Lines(run.out);
        ASSERT_FALSE(lines.empty()) << run.err;
        // rfind at position 0 returning 0 means the first line starts with the expected text.
        EXPECT_EQ(lines.front().rfind(variant.line, 0), 0u) << lines.front();
    }
}

TEST_F(CheckCommandTest, JsonReportListsEveryFindingWithItsPlace)
{
    const QString path =
        Variant("mira-in-lenina", [](json::Json &v) { v["sos"][0]["phases"][0]["m"][1][0] = 2; });
    // The text report of the same file serves as the reference for the JSON one.
    const ToolRun text = Run({path});
    const ToolRun run = Run({path, QStringLiteral("--json")});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    const auto report = json::ParseObject(run.out);
    ASSERT_TRUE(report) << run.out;
    const json::Json &findings = report->at("findings");
    ASSERT_TRUE(findings.is_array());
    // The text report prints one line per finding, so the array size must equal its line count.
    EXPECT_EQ(findings.size(), Lines(text.out).size()); // the same findings as the text report
    const json::Json &first = findings.at(0);
    std::vector<std::string> keys;
    // The keys must come in exactly this order, not just as the same set.
    for (const auto &[key, value] : first.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"severity", "code", "object", "phase", "cycle", "directions",
                                              "second", "message"}));
    EXPECT_EQ(first["severity"], "error");
    EXPECT_EQ(first["code"], "phase-conflict");
    EXPECT_EQ(first["object"], 1);
    EXPECT_EQ(first["phase"], 1);
    // A phase conflict names no cycle or second, so these keys are present but null.
    EXPECT_TRUE(first["cycle"].is_null());
    EXPECT_EQ(first["directions"], json::Json::array({1, 2}));
    EXPECT_TRUE(first["second"].is_null());
    // A text line is the "ошибка: " prefix followed by the finding's message.
    EXPECT_EQ("ошибка: " + first["message"].get<std::string>(), Lines(text.out).front());
}

TEST_F(CheckCommandTest, BadInputAndUsage)
{
    // This file is valid JSON without a "vantor5" root; broken.json holds truncated JSON.
    const QString navet = dir_.filePath(QStringLiteral("navet.json"));
    ASSERT_TRUE(WriteFileAtomically(navet, R"({"navet":{"name":"x"}})"));
    const QString broken = dir_.filePath(QStringLiteral("broken.json"));
    ASSERT_TRUE(WriteFileAtomically(broken, "{\"vantor5\": "));
    const struct {
        QStringList args;
        int exitCode;
        std::string err; // a part of the error output
    } cases[] = {
        {{dir_.filePath(QStringLiteral("missing.vt5"))}, 1, "missing.vt5: "},
        {{navet}, 1, "navet.json: Некорректная конфигурация"},
        {{broken}, 1, "broken.json: "},
        {{}, 2, "не хватает аргументов"},
        {{navet, QStringLiteral("--yaml")}, 2, "--yaml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // On failure nothing goes to stdout; the message, led by the file name where there is one,
        // goes to stderr.
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

} // namespace
