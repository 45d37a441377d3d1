// The serial transport with real QSerialPort I/O against the simulated device on a
// pseudo-terminal.
#include "link/Comm32.h"
#include "link/Packet.h"
#include "link/pr_dataProvider.h"

#include "EventLoopWait.h"
#include "PtyDevice.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vantor;
using namespace vantor::link;
using vantor::devsim::Bytes;
using vantor::devsim::PtyDevice;
using vantor::devsim::SimDevice;
using vantor::devsim::SimOptions;

namespace {

// A minimal host: echoes polls, or sends one request per poll while it wants one.
struct Host {
    // Every packet is recorded, and any packet that is not a poll counts as an answer. The command
    // is read from byte 8. On a poll, the host sends its request while it has fewer answers than
    // it wants; otherwise it echoes the poll back unchanged.
    explicit Host(const std::string &port) : dao(kConnectSerial)
    {
        dao.SetAddress(QString::fromStdString(port));
        dao.OnPacket = [this](const std::uint8_t *p, std::size_t n) {
            Bytes packet(p, p + n);
            packets.push_back(packet);
            if (p[8] != kPollCommand) {
                answers.push_back(packet);
                return;
            }
            // Raising wantAnswers later makes the host resume sending requests on the next polls.
            if (!request.empty() && int(answers.size()) < wantAnswers)
                dao.Send(request.data(), request.size());
            else
                dao.Send(p, n);
        };
        dao.OnMessage = [this](const QString &text) { messages.push_back(text); };
    }
    TDAO dao;
    Bytes request;
    int wantAnswers = 0;
    std::vector<Bytes> packets;
    std::vector<Bytes> answers;
    std::vector<QString> messages;
};

class SerialLinkTest : public ::testing::Test {
protected:
    // The rate is set through a free function and not on one link, so the default is restored
    // after each test.
    void TearDown() override { SetLinkBaudRate(10417); }
};

} // namespace

TEST_F(SerialLinkTest, PollsAreEchoedAndRequestsRoundTripAtBothRates)
{
    // Each rate gets its own simulated device and its own host.
    for (qint32 baud : {10417, 115200}) {
        SimOptions options;
        options.serial = "4242";
        options.pollIntervalMs = 5;
        PtyDevice device(options);
        device.Start();
        SetLinkBaudRate(baud);
        Host host(device.SlavePath());
        ASSERT_TRUE(host.dao.Connect()) << host.messages.size();
        // Three echoes show that the poll-and-echo loop is running before any request is sent.
        ASSERT_TRUE(test::WaitUntil([&] {
            return device.With([](SimDevice &d) { return d.EchoCount(); }) >= 3;
        })) << baud;
        EXPECT_EQ(host.dao.State(), kStateConnected);

        host.request = MakePacket(6, {});
        host.wantAnswers = 3;
        ASSERT_TRUE(test::WaitUntil([&] { return host.answers.size() >= 3; })) << baud;
        // Command 6 without a payload is answered with the device's serial as text, followed by a
        // zero byte.
        EXPECT_EQ(host.answers[0], MakePacket(6, {'4', '2', '4', '2', 0}));
        // A rate change reaches the open port at once and the link keeps working.
        SetLinkBaudRate(baud == 10417 ? 115200 : 10417);
        host.wantAnswers = 6;
        ASSERT_TRUE(test::WaitUntil([&] { return host.answers.size() >= 6; })) << baud;
        host.dao.Disconnect();
        EXPECT_EQ(host.dao.State(), kStateDisconnected);
    }
}

TEST_F(SerialLinkTest, FaultSchedulesNeverProduceAWronglyAcceptedPacket)
{
    // Every fault happens with probability 0.1, and the data arrives in pieces of 7 bytes. The
    // fixed seed repeats the same fault schedule on every run, and recordSent keeps what the
    // device sent for the comparison below.
    SimOptions options;
    options.pollIntervalMs = 1;
    options.replyTimeoutMs = 30;
    options.seed = 7;
    options.corruptCrc = 0.1;
    options.dropByte = 0.1;
    options.insertBytes = 0.1;
    options.splitChunk = 7;
    options.recordSent = true;
    PtyDevice device(options);
    device.Start();
    Host host(device.SlavePath());
    host.request = MakePacket(9, {0, 0, 0, 0, 0x80, 0, 0, 0}); // read 128 bytes at 0
    host.wantAnswers = 40;
    ASSERT_TRUE(host.dao.Connect());
    ASSERT_TRUE(test::WaitUntil([&] { return host.answers.size() >= 40; }));
    host.dao.Disconnect();
    const auto sent = device.With([](SimDevice &d) { return d.SentPackets(); });
    // Each packet the host accepted must match, byte for byte, a packet the device sent, so a
    // damaged packet passing the scanner's checks would show up here.
    for (const Bytes &packet : host.packets)
        EXPECT_NE(std::find(sent.begin(), sent.end(), packet), sent.end())
            << "a packet the device never sent";
    // The faults did happen: fewer packets arrived than were sent.
    EXPECT_LT(host.packets.size(), sent.size());
}

TEST_F(SerialLinkTest, OpenErrorsCarryTheirTexts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain-file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The expected texts are the full messages delivered to OnMessage, with the address shown only
    // by its file name.
    const struct {
        QString address;
        QString message;
    } cases[] = {
        {file,
         QStringLiteral(
             "Не удалось подключиться к устройству: Ошибка подключения к plain-file: Задан не COM-порт")},
        {dir.filePath(QStringLiteral("missing")),
         QStringLiteral(
             "Не удалось подключиться к устройству: Ошибка подключения к missing: Невозможно открыть порт! "
             "Порт не найден.")},
    };
    // Each case uses a fresh link, which must stay disconnected after the failed connect.
    for (const auto &c : cases) {
        TDAO dao(kConnectSerial);
        QString message;
        dao.OnMessage = [&](const QString &text) { message = text; };
        dao.OnPacket = [](const std::uint8_t *, std::size_t) {};
        dao.SetAddress(c.address);
        EXPECT_FALSE(dao.Connect());
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(dao.State(), kStateDisconnected);
    }

    PtyDevice device(SimOptions{});
    TComm32 port;
    port.SetPortName(QString::fromStdString(device.SlavePath()));
    port.SetBaudRate(10417);
    // A second Open on the same already-open object must throw ECommsError with the "already open"
    // text.
    port.Open(); // a pseudo-terminal has no RTS or DTR: still fine
    try {
        port.Open();
        FAIL() << "opened twice";
    } catch (const ECommsError &e) {
        EXPECT_EQ(e.Text(), QStringLiteral("Заданный порт уже открыт!"));
    }
    // Another program holds the port: that is not the same as a missing port.
    TComm32 second;
    second.SetPortName(QString::fromStdString(device.SlavePath()));
    try {
        second.Open();
        FAIL() << "a port in use opened twice";
    } catch (const ECommsError &e) {
        EXPECT_EQ(e.Text(),
                  QStringLiteral("Невозможно открыть порт! Порт занят другой программой или нет прав "
                                 "доступа к нему."));
    }
    // The first port is closed only after the second object has tried to open it.
    port.Close();
}
