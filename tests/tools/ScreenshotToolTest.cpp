// vantor5-screenshot (behind tools/screenshot) refuses a scene it does not know rather
// than taking the default picture; run as a separate process, without a display.
#include "TestPaths.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the screenshot tool crashes, so it never matches an expected 0 or 2.
struct Result {
    int exitCode = -1;
    std::string err;
};

Result RunScreenshooter(const QStringList &args)
{
    QProcess process;
    process.start(vantor::test::BinDir() + QStringLiteral("/vantor5-screenshot"), args);
    EXPECT_TRUE(process.waitForFinished(60000)) << args.join(' ').toStdString();
    Result result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.err = process.readAllStandardError().toStdString();
    return result;
}

TEST(ScreenshotTool, AnUnknownSceneIsRefusedWithTheListOfScenes)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shot.png"));
    // An unknown name is refused both as an output path with a scene and with --check-scene.
    // Windows is refused here while windows is accepted below, so scene names match
    // case-sensitively.
    for (const QStringList &args :
         {QStringList{out, "vantor-matrix"}, QStringList{"--check-scene", "Windows"}}) {
        const Result result = RunScreenshooter(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_NE(result.err.find("unknown scene"), std::string::npos) << result.err;
        // The refusal lists the known scenes; these five are checked as a sample.
        for (const char *scene :
             {"windows", "pelmar-dirs", "vantor-directions", "vantor-conflicts", "vantor-triggers"})
            EXPECT_NE(result.err.find(scene), std::string::npos) << scene;
    }
    // A refused scene leaves no picture behind.
    EXPECT_FALSE(QFile::exists(out));
    // --check-scene exits 0 for each known scene, including ones not checked in the list above.
    for (const char *scene : {"windows", "pelmar-det", "vantor-wiring-menu", "vantor-triggers"})
        EXPECT_EQ(RunScreenshooter({"--check-scene", scene}).exitCode, 0) << scene;
}

} // namespace
