// vantor5-tool device ... against vantor5-devsim, both run as separate processes.
#include "app/FileIo.h"
#include "link/Checksums.h"
#include "link/Packet.h"

#include "TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Result of one tool run. exitCode stays -1 when the process crashed or was killed, so it can
// never match the 0, 1 or 2 a test expects. err holds everything the tool wrote to standard error.
struct ToolRun {
    int exitCode = -1;
    std::string err;
};

// Each test gets its own temporary folder holding the simulator's link, the files the tool reads
// and writes, and the image the simulator saves. StartDevice must come before any Tool call that
// uses the port, because Port() reads link_.
class DeviceCommandsTest : public ::testing::Test {
protected:
    // Stops the simulator even when a test fails midway, so no simulator process outlives the
    // test's folder.
    void TearDown() override { StopDevice(); }

    // Starts vantor5-devsim with a link in the temporary folder.
    void StartDevice(QStringList extra = {})
    {
        link_ = dir_.filePath(QStringLiteral("sim"));
        // The simulator gets a 2 ms poll, a 150 ms reply, quiet output and a path to save its
        // image; extra options such as --mute are appended after these.
        QStringList args = {"--link",  link_,        "--poll-ms",
                            "2",       "--reply-ms", "150",
                            "--quiet", "--save",     dir_.filePath(QStringLiteral("saved.bin"))};
        device_.start(test::BinDir() + QStringLiteral("/vantor5-devsim"), args + extra);
        ASSERT_TRUE(device_.waitForStarted(10000));
        // The simulator creates the link itself, so the test waits up to 10 s for it to appear. If
        // it never appears, the failure shows the simulator's error output.
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(link_) && !deadline.hasExpired())
            QThread::msleep(10);
        ASSERT_TRUE(QFileInfo::exists(link_)) << device_.readAllStandardError().toStdString();
    }

    void StopDevice()
    {
        // Returning early lets a test stop the simulator itself, to read saved.bin, and lets
        // TearDown call this again harmlessly.
        if (device_.state() == QProcess::NotRunning)
            return;
        // terminate() asks the simulator to quit rather than killing it, which gives it the chance
        // to save its image; the wait is bounded at 10 s.
        device_.terminate();
        device_.waitForFinished(10000);
    }

    // vantor5-tool device SUBCOMMAND [the simulator's port] ARGS...
    ToolRun Tool(QStringList args, bool withPort = true)
    {
        // The first element must be the subcommand, and the port options go right after it. For
        // example, {"read", "--type", "revur"} becomes device read --port <link> --delay 300
        // --type revur.
        const QString sub = args.takeFirst();
        args = QStringList{"device", sub} + (withPort ? Port() : QStringList{}) + args;
        QProcess tool;
        // Relative names such as file.json, session.log or out/doc.json resolve inside the
        // temporary folder, the same place Path() and Write() use.
        tool.setWorkingDirectory(dir_.path());
        tool.start(test::BinDir() + QStringLiteral("/vantor5-tool"), args);
        EXPECT_TRUE(tool.waitForFinished(60000)) << args.join(' ').toStdString();
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                tool.readAllStandardError().toStdString()};
    }

    // Every run against the simulator uses its link as the port, together with --delay 300.
    QStringList Port() const { return {"--port", link_, "--delay", "300"}; }
    QString Path(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }
    void Write(const char *name, const std::string &bytes)
    {
        ASSERT_TRUE(WriteFileAtomically(Path(name), bytes));
    }

    // Declared before device_, so the folder is removed only after the process object is
    // destroyed.
    QTemporaryDir dir_;
    QString link_;
    QProcess device_;
};

} // namespace

TEST_F(DeviceCommandsTest, ReadWriteAndTheirExitCodes)
{
    StartDevice();
    // A fresh simulator holds no configuration, so the first read fails with exit code 1.
    ToolRun run = Tool(QStringList{"read"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Отсутствует файл конфигурации в устройстве"), std::string::npos) << run.err;

    Write("file.json", R"({"navet":{"n":1},"orsin":{"o":2}})");
    run = Tool(QStringList{"write-file", "file.json", "--log", "session.log"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string log = test::ReadFileOrFail(Path("session.log"));
    // The log must contain at least one line that starts with a bracketed number followed by PC:
    // and the bytes 5a a5 55 aa. MultilineOption lets ^ match at the start of any line, not only
    // the first.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[\\d+\\] PC:  5a a5 55 aa "),
                                   QRegularExpression::MultilineOption)
                    .match(QString::fromStdString(log))
                    .hasMatch())
        << log.substr(0, 500);

    Write("doc.json", R"({"revur":{"r":[1,2]},"navet":{"ignored":true}})");
    // write --type takes only the revur section of doc.json. Its navet section is left out, as the
    // next read shows navet still holding n:1.
    run = Tool(QStringList{"write", "--type", "revur", "doc.json", "--quiet"});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    run = Tool(QStringList{"read", "--type", "revur", "-o", "out.json", "--quiet"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The image now holds the sections that write-file wrote whole, plus revur added by write, so
    // write merges one section into what the device already holds.
    EXPECT_EQ(test::ReadFileOrFail(Path("out.json")),
              R"({"navet":{"n":1},"orsin":{"o":2},"revur":{"r":[1,2]}})");
    // Reading a section the image lacks fails with exit code 1 and names that section.
    run = Tool(QStringList{"read", "--type", "whmeter", "--quiet"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("нет раздела \"whmeter\""), std::string::npos) << run.err;

    // Bad input never reaches the device.
    Write("garbage.json", "not json");
    // Exit code 1 marks a failure with valid usage: unparsable JSON, or doc.json having no orsin
    // section. Exit code 2 marks wrong usage: no port, write without --type, an unknown type, zero
    // tries or an unknown subcommand.
    EXPECT_EQ(Tool(QStringList{"write-file", "garbage.json", "--quiet"}).exitCode, 1);
    EXPECT_EQ(Tool(QStringList{"write", "--type", "orsin", "doc.json"}).exitCode, 1);
    EXPECT_EQ(Tool(QStringList{"read"}, false).exitCode, 2);
    EXPECT_EQ(Tool(QStringList{"write", "doc.json"}).exitCode, 2);
    EXPECT_EQ(Tool(QStringList{"read", "--type", "toaster"}).exitCode, 2);
    EXPECT_EQ(Tool(QStringList{"read", "--tries", "0"}).exitCode, 2);
    EXPECT_EQ(Tool({"frobnicate"}, false).exitCode, 2);

    // The simulator saves its image at exit.
    StopDevice();
    // The simulator saves its image at exit, so StopDevice must run first. The saved image also
    // shows that none of the refused commands above changed it.
    const std::string saved = test::ReadFileOrFail(Path("saved.bin"));
    const std::string text = R"({"navet":{"n":1},"orsin":{"o":2},"revur":{"r":[1,2]}})";
    // The image is a 4-byte prefix, the JSON text and a 4-byte CRC-32 of the text. This
    // 53-character text gives a 61-byte file, with the text at offset 4 and the CRC at offset 57.
    ASSERT_EQ(saved.size(), text.size() + 8);
    EXPECT_EQ(saved.substr(4, text.size()), text);
    EXPECT_EQ(link::ReadU32(reinterpret_cast<const std::uint8_t *>(saved.data()) + 4 + text.size()),
              Crc32(text.data(), text.size()));
}

TEST_F(DeviceCommandsTest, NoPortAndNoBootloaderFailClearly)
{
    // No simulator runs yet, so link_ is empty and withPort is false. The port is a path that
    // doesn't exist, and two tries with a 50 ms delay keep the failure quick.
    ToolRun run =
        Tool(QStringList{"read", "--port", Path("nothing-here"), "--tries", "2", "--delay", "50"}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Невозможно открыть порт!"), std::string::npos) << run.err;

    // With --no-pack-size, the flash ends in the bootloader message. These 40 zero bytes don't
    // draw the damaged-file error that the 18 zero bytes do in EveryErrorIsPrintedOnce.
    StartDevice({"--no-pack-size"});
    Write("fw.mff", std::string(40, '\0'));
    run = Tool(QStringList{"flash", "fw.mff"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Возможно устройство не в режиме загрузчика"), std::string::npos) << run.err;
}

TEST_F(DeviceCommandsTest, ADeviceThatNeverAnswersIsGivenUpOn)
{
    // With --stall 1 the tool gives up once the device has made no progress for 1 s, reporting it
    // with exit code 1 instead of waiting on.
    StartDevice({"--mute", "9"}); // polls on, but never answers a read
    const ToolRun run = Tool(QStringList{"read", "--stall", "1", "--quiet"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("устройство не продвигает операцию 1 с: прервано"), std::string::npos) << run.err;
}

TEST_F(DeviceCommandsTest, FaultyLinesEndInTheRightImageOrAnError)
{
    // Uses a fixed seed, 4 % CRC, drop and insert faults, and --split 50. The exact outcome isn't
    // asserted, only that it is one of the two cases allowed below.
    StartDevice({"--seed", "11", "--fault", "crc=0.04", "--fault", "drop=0.04", "--fault", "insert=0.04",
                 "--split", "50"});
    // 8000 padding characters make an 8022-character text and an 8030-byte image, so many
    // exchanges cross the faulty line.
    std::string big = R"({"vantor5":{"pad":")" + std::string(8000, 'p') + R"("}})";
    Write("big.json", big);
    const ToolRun write = Tool(QStringList{"write-file", "big.json", "--quiet", "--yes"});
    const ToolRun read = Tool(QStringList{"read", "-o", "back.json", "--quiet", "--no"});
    // Either both commands succeed and the read gives back exactly the written text, or the first
    // command that failed exits 1 with a message prefixed vantor5-tool:. A wrong image accepted
    // with exit code 0 fails the test.
    if (write.exitCode == 0 && read.exitCode == 0) {
        EXPECT_EQ(test::ReadFileOrFail(Path("back.json")), big);
    } else {
        // When the write failed, the read's exit code is not checked.
        EXPECT_EQ(write.exitCode == 0 ? read.exitCode : write.exitCode, 1);
        EXPECT_NE((write.err + read.err).find("vantor5-tool: "), std::string::npos);
    }
}

TEST_F(DeviceCommandsTest, ADeviceThatNeverCompletesTheSessionIsGivenUpOnToo)
{
    // Polls on, but the serial number (6) or the pack size (3) is never answered.
    Write("file.json", R"({"navet":{"n":1}})");
    // Each muted reply number gets a fresh simulator, which is stopped before the next one starts
    // on the same link path.
    for (const char *muted : {"6", "3"}) {
        StartDevice({"--mute", muted});
        // The session never gets past the muted reply, and the 1 s --stall limit still ends it
        // with exit code 1.
        const ToolRun run = Tool(QStringList{"write-file", "file.json", "--stall", "1", "--quiet"});
        EXPECT_EQ(run.exitCode, 1) << muted;
        EXPECT_NE(run.err.find("устройство не продвигает операцию 1 с: прервано"), std::string::npos)
            << muted << ": " << run.err;
        StopDevice();
    }
}

TEST_F(DeviceCommandsTest, AConfigurationTooLargeForTheDeviceNeverReachesIt)
{
    // 3 MiB of image or more: refused before the port is even opened (there is none here).
    const std::string big = R"({"vantor5":{"pad":")" + std::string(3'300'000, 'p') + R"("}})";
    // The text is 3,300,022 characters, so the image is 3,300,030 bytes, over the 3,145,728-byte
    // (3 MiB) limit named in the message.
    Write("big.json", big);
    const QStringList noPort = {"--port", Path("nothing-here"), "--tries", "1", "--quiet"};
    for (const QStringList &command :
         {QStringList{"write-file", "big.json"}, QStringList{"write", "--type", "vantor5", "big.json"}}) {
        const ToolRun run = Tool(command + noPort, false);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("Конфигурация слишком велика для устройства: образ " +
                               std::to_string(big.size() + 8) + " байт, допустимо меньше 3145728 байт"),
                  std::string::npos)
            << run.err;
        // The port doesn't exist, so the absence of the port error shows that the size is checked
        // before the port is opened.
        EXPECT_EQ(run.err.find("Невозможно открыть порт"), std::string::npos) << run.err;
    }
}

TEST_F(DeviceCommandsTest, ASollo4SoundThatCannotBeSavedFailsTheRead)
{
    // The raw string holds JSON escapes, so the sound's path is C:\sounds\red.wav. The image is
    // built by hand in the layout the simulator saves: length prefix, text, CRC-32.
    const std::string text = R"({"sollo":{"files":[{"file":"C:\\sounds\\red.wav"}]}})";
    std::vector<std::uint8_t> image;
    link::AppendU32(image, std::uint32_t(text.size()));
    image.insert(image.end(), text.begin(), text.end());
    link::AppendU32(image, Crc32(text.data(), text.size()));
    Write("image.bin", std::string(image.begin(), image.end()));
    Write("red.wav", "red sound");
    // The simulator starts from this image instead of an empty one, with red.wav given by --sound.
    StartDevice({"--image", Path("image.bin"), "--sound", Path("red.wav")});
    // A folder named out/red.wav sits where the read would save the sound, beside out/doc.json, so
    // saving the sound must fail.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("out/red.wav"))); // a folder in the file's place
    const ToolRun run =
        Tool(QStringList{"read", "--type", "sollo", "-o", "out/doc.json", "--yes", "--quiet"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("Не удалось сохранить звуковой файл №1 в " + Path("out/red.wav").toStdString()),
              std::string::npos)
        << run.err;
    // A failed sound leaves no document behind, so the read writes all or nothing.
    EXPECT_FALSE(QFileInfo::exists(Path("out/doc.json")));
}

TEST_F(DeviceCommandsTest, EveryErrorIsPrintedOnce)
{
    StartDevice();
    // 18 zero bytes are not a valid firmware file, which gives the damaged-file error.
    Write("bad.mff", std::string(18, '\0'));
    const struct {
        QStringList command;
        std::string error;
    } cases[] = {
        {{"read"}, "Отсутствует файл конфигурации в устройстве"},
        {{"flash", "bad.mff"}, "Файл поврежден или не является файлом прошивки"},
    };
    for (const auto &c : cases) {
        const ToolRun run = Tool(c.command);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        std::size_t count = 0;
        // Searching again from at+1 counts every occurrence, so an error printed twice shows as a
        // count of 2.
        for (auto at = run.err.find(c.error); at != std::string::npos; at = run.err.find(c.error, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << run.err;
    }
}
