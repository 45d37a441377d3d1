// vantor5-tool timeline, run as a separate process against the built model library:
// the same rows as simulate, the page's picture geometry, and its refusals.
#include "TestPaths.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vantor;

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class TimelineCommandTest : public ::testing::Test {
protected:
    // If the temporary folder can't be created, the test fails before any tool runs.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    ToolRun Run(const QStringList &args)
    {
        QProcess process;
        // The temporary folder is the working directory, so a relative -o such as x.csv lands
        // there, where Out() looks.
        process.setWorkingDirectory(dir_.path());
        process.start(test::BinDir() + QStringLiteral("/vantor5-tool"), args);
        EXPECT_TRUE(process.waitForFinished(60000)) << args.join(' ').toStdString();
        ToolRun run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        return run;
    }
    static QString Example() { return test::SourceDir() + QStringLiteral("/examples/crossroad.vt5"); }
    QString Out(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

} // namespace

// Cycle 1 of the example lasts 85 s; cycle 2 is coordinated with a period of 80 s.
TEST_F(TimelineCommandTest, GivesTheRowsOfSimulateForTheSameSeconds)
{
    struct Case {
        const char *cycle, *cycles, *triggers;
        int seconds;
    };
    // seconds is the cycle length times the number of cycles: 85 × 5 = 425, 85 × 2 = 170 and 80 ×
    // 3 = 240. This way simulate covers exactly the span that timeline draws.
    for (const Case c :
         {Case{"1", "5", "", 425}, Case{"1", "2", "1,2@30-60", 170}, Case{"2", "3", "2", 240}}) {
        // timeline writes its CSV to t.csv, while simulate --csv prints to standard output. t.csv
        // is overwritten on each case.
        QStringList args{"timeline", Example(),  "--object", "1",  "--cycle",
                         c.cycle,    "--cycles", c.cycles,   "-o", Out("t.csv")};
        QStringList simulate{"simulate",  Example(), "--object",  "1",
                             "--request", c.cycle,   "--seconds", QString::number(c.seconds),
                             "--csv"};
        // An empty triggers string leaves --triggers off both commands; otherwise both get the
        // same value.
        if (*c.triggers) {
            args << "--triggers" << c.triggers;
            simulate << "--triggers" << c.triggers;
        }
        const ToolRun run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string csv = test::ReadFileOrFail(Out("t.csv"));
        // The file has one line more than there are seconds, for example 426 lines for 425 s.
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), c.seconds + 1) << "cycle " << c.cycle;
        const ToolRun expected = Run(simulate);
        ASSERT_EQ(expected.exitCode, 0) << expected.err;
        // The two outputs must match byte for byte.
        EXPECT_EQ(csv, expected.out) << "cycle " << c.cycle << " × " << c.cycles;
    }
}

TEST_F(TimelineCommandTest, DrawsThePageGeometryAsPngAndSvg)
{
    ToolRun run = Run({"timeline", Example(), "--object", "1", "--cycle", "1", "-o", Out("t.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage png(Out("t.png"));
    // Without --cycles the width matches 425 s, five cycles of 85 s: 7 × 425 + 56 = 3031 wide by
    // 18 × 8 + 52 = 196 high.
    EXPECT_EQ(png.size(), QSize(7 * 425 + 56, 18 * 8 + 52));

    run = Run({"timeline", Example(), "--object", "1", "--cycle", "2", "--cycles", "1", "-o", Out("t.svg")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string svg = test::ReadFileOrFail(Out("t.svg"));
    // One coordinated 80 s cycle gives 7 × 80 + 56 = 616 wide, with the same 196 high.
    EXPECT_NE(svg.find("viewBox=\"0 0 616 196\""), std::string::npos) << svg.substr(0, 500);
}

TEST_F(TimelineCommandTest, RefusesWhatDoesNotExist)
{
    struct Case {
        QStringList args;
        int exit;
        const char *message;
    };
    // Exit code 1 is for an object or cycle the example lacks. Exit code 2 is for bad usage:
    // another extension, zero cycles, no --cycle or an unreadable trigger list. Each message must
    // name what is wrong.
    const Case cases[] = {
        {{"--object", "2", "--cycle", "1", "-o", "x.csv"}, 1, "нет светофорного объекта 2"},
        {{"--object", "1", "--cycle", "9", "-o", "x.csv"}, 1, "нет цикла 9"},
        {{"--object", "1", "--cycle", "1", "-o", "x.gif"}, 2, ".csv, .png или .svg"},
        {{"--object", "1", "--cycle", "1", "--cycles", "0", "-o", "x.csv"}, 2, "--cycles"},
        {{"--object", "1", "-o", "x.csv"}, 2, "--cycle"},
        {{"--object", "1", "--cycle", "1", "--triggers", "x", "-o", "x.csv"}, 2, "триггеров"},
    };
    for (const Case &c : cases) {
        const ToolRun run = Run(QStringList{"timeline", Example()} + c.args);
        EXPECT_EQ(run.exitCode, c.exit) << c.args.join(' ').toStdString() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // No refused run leaves x.csv behind.
        EXPECT_FALSE(QFile::exists(Out("x.csv")));
    }
}
