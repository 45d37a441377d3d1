// vantor5-tool device ... --usb against the fake libusb 0.1 of the link tests, loaded by the
// tool through VANTOR5_LIBUSB; FAKEUSB_DEVICES puts several devices on its bus.
#include "app/FileIo.h"
#include "programming/ConfigImage.h"
#include "json/JsonText.h"

#include "TestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class UsbDeviceCommandsTest : public ::testing::Test {
protected:
    ToolRun Tool(const QStringList &args, const QString &library = QStringLiteral(FAKE_LIBUSB_PATH),
                 int devices = 1)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VANTOR5_LIBUSB"), library);
        env.insert(QStringLiteral("FAKEUSB_DEVICES"), QString::number(devices));
        tool.setProcessEnvironment(env);
        tool.setWorkingDirectory(dir_.path());
        tool.start(test::BinDir() + QStringLiteral("/vantor5-tool"), QStringList{"device"} + args);
        EXPECT_TRUE(tool.waitForFinished(60000)) << args.join(' ').toStdString();
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
    }

    QString Path(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
};

constexpr char kDocument[] = R"({"navet":{"n":"Проверка USB","tz":180}})";

} // namespace

// A write goes over USB and is verified (the tool reads the image back).
TEST_F(UsbDeviceCommandsTest, WritesOverUsb)
{
    ASSERT_TRUE(WriteFileAtomically(Path("doc.json"), kDocument));
    const ToolRun write =
        Tool({"write", "--usb", "--type", "navet", Path("doc.json"), "--log", Path("write.log")});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    const std::string log = test::ReadFileOrFail(Path("write.log"));
    EXPECT_NE(log.find("Morvane - Vantor USB [SN-0001]"), std::string::npos) << log;
}

// A read over USB gives what the device holds; the IDs may be given (the fake device's are
// the program's defaults).
TEST_F(UsbDeviceCommandsTest, ReadsWhatTheDeviceHolds)
{
    const auto image = programming::BuildImage(kDocument);
    ASSERT_TRUE(WriteFileAtomically(
        Path("image.bin"), std::string_view(reinterpret_cast<const char *>(image.data()), image.size())));
    qputenv("FAKEUSB_IMAGE", Path("image.bin").toLocal8Bit()); // inherited by the tool
    const ToolRun read = Tool({"read", "--usb", "1002:6666", "--type", "navet", "-o", Path("back.json")});
    qunsetenv("FAKEUSB_IMAGE");
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(test::ReadFileOrFail(Path("back.json")), kDocument);
}

// Several devices: --serial picks one by its USB serial number; without it, or with one that
// no device has, the tool names the devices it found and exits 1.
TEST_F(UsbDeviceCommandsTest, SerialNumberChoosesAmongSeveralDevices)
{
    ASSERT_TRUE(WriteFileAtomically(Path("doc.json"), kDocument));
    const ToolRun ambiguous =
        Tool({"write", "--usb", "--type", "navet", Path("doc.json")}, FAKE_LIBUSB_PATH, 2);
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_NE(ambiguous.err.find("несколько USB-устройств"), std::string::npos) << ambiguous.err;
    EXPECT_NE(ambiguous.err.find("2. Morvane - Vantor USB [SN-0001/2]"), std::string::npos) << ambiguous.err;

    const ToolRun unknown = Tool({"write", "--usb", "--serial", "SN-9", "--type", "navet", Path("doc.json")},
                                 FAKE_LIBUSB_PATH, 2);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("нет USB-устройства с серийным номером \"SN-9\""), std::string::npos)
        << unknown.err;

    const ToolRun chosen = Tool({"write", "--usb", "--serial", "SN-0001/2", "--type", "navet",
                                 Path("doc.json"), "--log", Path("w.log")},
                                FAKE_LIBUSB_PATH, 2);
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_NE(test::ReadFileOrFail(Path("w.log")).find("[SN-0001/2]"), std::string::npos);
}

// What cannot work says why in one line and exits 1; wrong usage exits 2.
TEST_F(UsbDeviceCommandsTest, MissingLibraryDeviceAndBadUsage)
{
    const struct {
        const char *what;
        QStringList args;
        QString library;
        int devices;
        int exitCode;
        const char *message;
    } cases[] = {
        {"no library", {"read", "--usb"}, QStringLiteral("/nonexistent/libusb-0.1.so.4"), 1, 1, "libusb"},
        {"no device",
         {"read", "--usb"},
         QStringLiteral(FAKE_LIBUSB_PATH),
         0,
         1,
         "USB-устройство с VID/PID 1002h/6666h не найдено"},
        {"other IDs",
         {"read", "--usb", "abcd:1"},
         QStringLiteral(FAKE_LIBUSB_PATH),
         1,
         1,
         "USB-устройство с VID/PID ABCDh/0001h не найдено"},
        {"bad IDs", {"read", "--usb=12345:1"}, QStringLiteral(FAKE_LIBUSB_PATH), 1, 2, "--usb"},
        {"port and USB",
         {"read", "--usb", "--port", "/dev/null"},
         QStringLiteral(FAKE_LIBUSB_PATH),
         1,
         2,
         "--port и --usb"},
        {"neither", {"read"}, QStringLiteral(FAKE_LIBUSB_PATH), 1, 2, "--port или --usb"},
    };
    for (const auto &c : cases) {
        const ToolRun run = Tool(c.args, c.library, c.devices);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
    }
}
