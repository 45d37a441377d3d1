// Transfers at the speed the program connects at (10,417 baud, about 1 KB/s), and
// devices that answer one request twice. The transfers stay a few KB so the suite stays
// fast; what matters is the timing of polls against requests and answers on a slow line.
#include "app/FileIo.h"
#include "programming/ProgSession.h"

#include "EventLoopWait.h"
#include "PtyDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::programming;
using vantor::devsim::PtyDevice;
using vantor::devsim::SimDevice;
using vantor::devsim::SimOptions;

namespace {

constexpr std::uint32_t kSlowBaud = 10417;

class SlowLineTest : public ::testing::Test {
protected:
    void Start(int tag, int mode, std::string input, SimOptions sim, std::uint32_t baud)
    {
        outcome_.reset();
        device_ = std::make_unique<PtyDevice>(sim, baud);
        if (setup_)
            device_->With([&](SimDevice &d) {
                setup_(d);
                return 0;
            });
        device_->Start();
        ProgOptions options;
        options.port = QString::fromStdString(device_->SlavePath());
        options.comIntervalDelay = 1000;
        options.comConnectTryCount = 3;
        options.jobDelayMs = 5;
        options.logTraffic = false;
        session_ = std::make_unique<TProgSession>(tag, mode, std::move(input), options);
        session_->Ask = [this](Question, const QString &text) {
            questions_.push_back(text);
            return false;
        };
        session_->ChooseSoundSavePath = [this](int, const QString &name) { return dir_.filePath(name); };
        session_->OnFinished = [this](const Outcome &o) { outcome_ = o; };
        session_->Connect();
        ASSERT_EQ(session_->ConnectionState(), link::kStateConnected);
        ASSERT_TRUE(test::WaitUntil([&] { return session_->CanRunCommand(); }, 20000));
    }

    Outcome Run()
    {
        EXPECT_TRUE(session_->RunCommand());
        EXPECT_TRUE(test::WaitUntil([&] { return outcome_.has_value(); }, 60000));
        return outcome_.value_or(Outcome{false, QStringLiteral("no outcome")});
    }

    void Stop()
    {
        session_.reset();
        device_.reset();
    }
    void TearDown() override { Stop(); }

    template <typename F>
    auto Device(F f)
    {
        return device_->With(f);
    }

    // A device that polls only once per reply never gets a request twice in a row.
    void ExpectEveryRequestOnce()
    {
        const auto requests = Device([](SimDevice &d) { return d.Requests(); });
        for (std::size_t i = 1; i < requests.size(); ++i) {
            const auto &a = requests[i - 1], &b = requests[i];
            EXPECT_FALSE(a.command == b.command && a.address == b.address && a.length == b.length &&
                         a.command != 12 && a.command != 15)
                << "command " << int(b.command) << " at " << b.address << " requested twice";
        }
    }

    QTemporaryDir dir_;
    std::function<void(SimDevice &)> setup_;
    std::unique_ptr<PtyDevice> device_;
    std::unique_ptr<TProgSession> session_;
    std::vector<QString> questions_;
    std::optional<Outcome> outcome_;
};

// A full answer takes a second on this line; a poll's reply may take up to 0.9 s, so a
// busy test machine does not make the device poll again, yet a device that counted that
// time from before its answer had left would.
SimOptions SlowDevice()
{
    SimOptions options;
    options.replyTimeoutMs = 900;
    return options;
}

std::string Document(const char *key, std::size_t size)
{
    return std::string(R"({")") + key + R"(":{"pad":")" + std::string(size, 'x') + R"("}})";
}

} // namespace

TEST_F(SlowLineTest, ReadAndWriteAt10417Baud)
{
    const std::string stored = Document("navet", 1500);
    setup_ = [&](SimDevice &d) { d.StoreJson(stored); };
    Start(6, kModeRead, {}, SlowDevice(), kSlowBaud);
    Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(session_->WorkStream(), stored);
    ExpectEveryRequestOnce();
    Stop();

    // A write reads first: a failed read would ask to wipe the device's other members.
    const std::string revur = Document("revur", 1200);
    Start(2, kModeWrite, revur, SlowDevice(), kSlowBaud);
    outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }),
              stored.substr(0, stored.size() - 1) + "," + revur.substr(1));
    ExpectEveryRequestOnce();
}

TEST_F(SlowLineTest, Sollo4SoundFilesGoAndComeBackAt10417Baud)
{
    std::string sound(1500, '\0');
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = char(i * 31);
    const QString path = dir_.filePath(QStringLiteral("green.wav"));
    ASSERT_TRUE(WriteFileAtomically(path, sound));
    const std::string document = R"({"sollo":{"files":[{"file":")" + path.toStdString() + R"("}]}})";
    Start(5, kModeWrite, document, SlowDevice(), kSlowBaud);
    Outcome outcome = Run();
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    const auto files = Device([](SimDevice &d) { return d.SoundFiles(); });
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::string(files[0].begin(), files[0].end()), sound);
    ExpectEveryRequestOnce();
    const auto image = Device([](SimDevice &d) { return d.StoredImage(); });
    Stop();

    // Read it back where the file is missing: the device's copy is fetched and saved.
    ASSERT_TRUE(QFile::remove(path));
    setup_ = [&](SimDevice &d) {
        d.LoadImage(image);
        d.SetSoundFiles(files);
    };
    Start(5, kModeRead, {}, SlowDevice(), kSlowBaud);
    outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(ReadWholeFile(path).value_or(""), sound);
    ExpectEveryRequestOnce();
}

// The host's side alone: a device that doubles every poll gets every request twice and
// answers it twice, at full speed. Every transfer still ends right.
TEST_F(SlowLineTest, ADeviceThatPollsTwiceEveryTimeIsReadAndWrittenCorrectly)
{
    SimOptions sim;
    sim.pollIntervalMs = 2;
    sim.replyTimeoutMs = 150;
    sim.doublePoll = 1;
    sim.packSize = 256;
    const std::string stored = Document("vantor5", 3000);
    setup_ = [&](SimDevice &d) { d.StoreJson(stored); };
    Start(2, kModeWrite, Document("revur", 2000), sim, 0);
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_TRUE(questions_.empty());
    EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }),
              stored.substr(0, stored.size() - 1) + "," + Document("revur", 2000).substr(1));
    const int chunks = int((stored.size() + 8 + 255) / 256);
    EXPECT_GE(Device([](SimDevice &d) { return d.RequestCount(9); }), 2 * chunks - 1); // all twice
}
