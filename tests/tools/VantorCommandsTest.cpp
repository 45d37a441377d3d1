// vantor5-tool new / roundtrip, run as a separate process.
#include "app/ConfigFile.h"
#include "app/FileIo.h"
#include "devices/navet/NavetConfig.h"
#include "devices/orsin/OrsinConfig.h"
#include "devices/rudex/RudexConfig.h"
#include "devices/sollo/SolloConfig.h"
#include "json/JsonText.h"

#include "TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace vantor;

namespace {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class VantorCommandsTest : public ::testing::Test {
protected:
    // Standard output is kept because new and roundtrip print the document there. Relative names
    // resolve in the temporary folder.
    Result Run(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.start(test::BinDir() + QStringLiteral("/vantor5-tool"), args);
        EXPECT_TRUE(process.waitForFinished(60000)) << args.join(' ').toStdString();
        Result result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }
    QString Path(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // Examples are read from the source tree, not copied.
    static QString Example(const char *name)
    {
        return QDir(test::SourceDir()).filePath(QStringLiteral("examples/") + QString::fromUtf8(name));
    }

    QTemporaryDir dir_;
};

TEST_F(VantorCommandsTest, NewWritesTheEmptyConfiguration)
{
    const Result compact = Run({"new", "vantor5"});
    ASSERT_EQ(compact.exitCode, 0) << compact.err;
    // The output must parse as one JSON object whose vantor5 section holds the empty
    // configuration's defaults.
    const auto root = json::ParseObject(compact.out);
    ASSERT_TRUE(root);
    const json::Json &v = (*root)["vantor5"];
    EXPECT_EQ(v["n"], "Новая конфигурация");
    EXPECT_EQ(v["ver"], 1);
    // Every list section starts as an empty array.
    for (const char *list : {"outs_controls", "blocks", "sig_group_types", "connects", "semaphores",
                             "promtacts", "sig_groups", "triggers", "sos"})
        EXPECT_EQ(v[list], json::Json::array()) << list;
    EXPECT_EQ(json::RenderCompact(v["dirs"]), R"({"TminG":15,"TminR":5,"Takk":4,"at":[]})");
    // geo exists but has no scheme key.
    EXPECT_FALSE(v["geo"].contains("scheme"));
    // The printed text is exactly the compact rendering of what it parses to, so nothing extra
    // surrounds the document.
    EXPECT_EQ(compact.out, json::RenderCompact(*root));

    const Result indented = Run({"new", "vantor5", "--indented"});
    // --indented prints the same document, exactly as RenderIndented renders it.
    EXPECT_EQ(indented.out, json::RenderIndented(*root));

    // -o writes the same document to a file instead of standard output.
    ASSERT_EQ(Run({"new", "vantor5", "-o", "new.vt5"}).exitCode, 0);
    const auto stored = ReadConfigFile(Path("new.vt5"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, *root);

    // An unknown kind is wrong usage, exit code 2. The message names the kind and lists the known
    // ones.
    const Result unknown = Run({"new", "toaster"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("toaster"), std::string::npos);
    EXPECT_NE(unknown.err.find("vantor5, pelmar, rudex, navet, orsin"), std::string::npos) << unknown.err;
}

TEST_F(VantorCommandsTest, RoundtripOfTheExampleGivesItBack)
{
    // The .vt5 example with --indented must print crossroad.json exactly, and crossroad.json
    // without it must print crossroad.compact.json, so roundtrip reads both formats. Both runs
    // pass the same --date.
    const Result result = Run({"roundtrip", Example("crossroad.vt5"), "--indented", "--date", "01-09-2025"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A clean run writes nothing to standard error.
    EXPECT_TRUE(result.err.empty()) << result.err;
    EXPECT_EQ(result.out, test::ReadFileOrFail(Example("crossroad.json")));
    const Result compact = Run({"roundtrip", Example("crossroad.json"), "--date", "01-09-2025"});
    EXPECT_EQ(compact.out, test::ReadFileOrFail(Example("crossroad.compact.json")));
}

// The example intersection through the model library: the plan runs its phases, the
// pedestrian and tram phases come only on demand, and no two conflicting directions
// are ever green together.
TEST_F(VantorCommandsTest, SimulatingTheExampleGivesAPlausiblePlan)
{
    const auto document = json::ParseObject(test::ReadFileOrFail(Example("crossroad.json")));
    ASSERT_TRUE(document);
    // Conflicts come from dirs.at, where each row is a direction. Only entries whose first number
    // is 10 are kept, with their 1-based second number turned 0-based. For example, row 0 with
    // [10, 5] gives the pair (0, 4).
    const json::Json &at = (*document)["vantor5"]["dirs"]["at"];
    std::vector<std::pair<int, int>> conflicts;
    for (std::size_t row = 0; row < at.size(); ++row)
        for (const json::Json &conflict : at[row]["conflicts"])
            if (conflict[0] == 10)
                conflicts.emplace_back(static_cast<int>(row), conflict[1].get<int>() - 1);

    struct Second {
        int phase;
        std::string states;
    };
    // Runs 200 s of request 1 with the extra options, then parses the table after the line
    // containing сек into second, phase and state string.
    auto simulate = [&](QStringList extra) {
        QStringList args = {
            "simulate", Example("crossroad.vt5"), "--object", "1", "--request", "1", "--seconds", "200"};
        args += extra;
        const Result result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::vector<Second> seconds;
        std::istringstream lines(result.out);
        bool table = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("сек") != std::string::npos) {
                table = true;
                continue;
            }
            std::istringstream fields(line);
            int second = 0;
            Second s;
            // Lines before the header are ignored, as are lines whose first fields aren't two
            // numbers and a word.
            if (table && fields >> second >> s.phase >> s.states)
                seconds.push_back(s);
        }
        return seconds;
    };
    // G, g and F all count as green for the conflict check.
    auto isGreen = [](char state) { return state == 'G' || state == 'g' || state == 'F'; };

    // Runs once with no triggers and once with triggers 1,2.
    for (const QStringList &triggers : {QStringList{}, QStringList{"--triggers", "1,2"}}) {
        const std::vector<Second> plan = simulate(triggers);
        // There must be one row per simulated second, each with one state character for each of
        // the 8 directions.
        ASSERT_EQ(plan.size(), 200u);
        std::set<int> phases;
        std::vector<bool> everGreen(8, false);
        for (const Second &s : plan) {
            ASSERT_EQ(s.states.size(), 8u);
            phases.insert(s.phase);
            for (int d = 0; d < 8; ++d)
                everGreen[d] = everGreen[d] || isGreen(s.states[d]);
            // The ASSERT ends the test at the first second where two conflicting directions are
            // both green, naming the pair 1-based.
            for (const auto &[a, b] : conflicts)
                ASSERT_FALSE(isGreen(s.states[a]) && isGreen(s.states[b]))
                    << "directions " << a + 1 << " and " << b + 1 << ": " << s.states;
        }
        const bool demand = !triggers.isEmpty();
        // Phase 4 runs only when triggers are given; phases 1 to 3 run either way.
        EXPECT_EQ(phases, demand ? (std::set<int>{1, 2, 3, 4}) : (std::set<int>{1, 2, 3}));
        EXPECT_TRUE(everGreen[0] && everGreen[1] && everGreen[2] && everGreen[3]);
        EXPECT_EQ(everGreen[4], demand); // pedestrians across Lenina on the button only
        EXPECT_EQ(everGreen[5], demand); // tram turning left only when a tram comes
    }
}

TEST_F(VantorCommandsTest, RoundtripErrors)
{
    // A document whose only section is unknown is an invalid configuration, exit code 1, as is a
    // file that doesn't exist.
    ASSERT_TRUE(WriteFileAtomically(Path("other.json"), R"({"other":{}})"));
    const Result missing = Run({"roundtrip", "other.json"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Некорректная конфигурация"), std::string::npos) << missing.err;
    EXPECT_EQ(Run({"roundtrip", "absent.json"}).exitCode, 1);
    // 31-02-2025 is not a real date. Exit code 2, rather than the 1 that other.json alone gives,
    // shows the bad date is reported as a usage error.
    EXPECT_EQ(Run({"roundtrip", "other.json", "--date", "31-02-2025"}).exitCode, 2);
    EXPECT_EQ(Run({"roundtrip"}).exitCode, 2);
}

TEST_F(VantorCommandsTest, NewAndRoundtripCoverRudexNavetOrsinAndSollo)
{
    // For each kind, fresh is the default document built in-process by its library. document is a
    // non-default one whose text the roundtrip must give back unchanged. The rudex case's document
    // is a whmeter section.
    const struct {
        const char *name;
        json::Json fresh;
        const char *document;
    } cases[] = {
        {"rudex", rudex::GetConfigJson(rudex::RudexConfig()),
         R"({"whmeter":{"en":false,"name":"ВРУ","id":255,"app_id":7,"psw":"","psw_def":true}})"},
        {"navet", navet::GetConfigJson(navet::NavetConfig()),
         R"({"navet":{"n":"Н","ver":1,"id":0,"geo":{"tz":-300,"tzname":"(UTC-05:00) X"},"is_reverse":{"value":0},)"
         R"("cycle":{"ph":[1,2,3,4]},"bright":{"currents":[5,6,0,7]},"is_master":{"value":0}}})"},
        {"orsin", orsin::GetConfigJson(orsin::TDevice()),
         R"({"orsin":{"vantor_count":2,"output_count":9,"table":[{"block":2,"k_out":5,"d_out":5}],)"
         R"("server":{"port":99}}})"},
        {"sollo", sollo::GetConfigJson(sollo::TRodadodDevice()),
         R"({"sollo":{"ver":1,"n":"С","id":3,"vol":-2.5,"adaptive":true,"lc":2,"geo":{"tz":120,"tzname":"(UTC+02:00) X"},)"
         R"("files":[{"file":"/nowhere/a.wav","n":"А","vol":-5}],"progs":{"red":[],"green":[{"n":"Программа 1",)"
         R"("sec":4,"tacts":[{"sec":-5,"file":1,"rep":2}]}]},"plans":{"days":[{"n":"Д","plan":[[6,30,1,2]]}],)"
         R"("week":[{"n":"Н","plan":[[2,1]]}],"year":[{"plan":[[0,0,1]]}],"special":[{"n":"П","plan":[[4,8,1]]}]}}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Result fresh = Run({"new", c.name});
        ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
        // new prints exactly the library's default rendering, both compact and indented.
        EXPECT_EQ(fresh.out, json::RenderCompact(c.fresh));
        EXPECT_EQ(Run({"new", c.name, "--indented"}).out, json::RenderIndented(c.fresh));

        // The literal must parse, as the result is dereferenced directly.
        ASSERT_TRUE(WriteConfigFile(Path("doc.vt5"), *json::ParseObject(c.document)));
        const Result again = Run({"roundtrip", "doc.vt5"});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        // Compact output equal to the input text means every field, value and key order survives
        // reading and writing.
        EXPECT_EQ(again.out, c.document);
    }

    // An IP with a non-numeric part is refused with exit code 1. The error names the field by its
    // dotted path in «» quotes, and names the file.
    ASSERT_TRUE(WriteFileAtomically(Path("bad.json"), R"({"orsin":{"eth":{"ip":"1.2.x.4"}}})"));
    const Result bad = Run({"roundtrip", "bad.json"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("«orsin.eth.ip»"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("bad.json"), std::string::npos) << bad.err;

    // A tact refers to file 2 in a document with no files list. The error points at that field by
    // its full indexed path.
    ASSERT_TRUE(WriteFileAtomically(
        Path("sollo.json"), R"({"sollo":{"progs":{"green":[{"sec":0,"tacts":[{"sec":1,"file":2}]}]}}})"));
    const Result sollo = Run({"roundtrip", "sollo.json"});
    EXPECT_EQ(sollo.exitCode, 1);
    EXPECT_NE(sollo.err.find("«sollo.progs.green[0].tacts[0].file»"), std::string::npos) << sollo.err;
}

} // namespace
