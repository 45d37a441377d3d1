// A Sollo-4 configuration with real sound files through the simulated device: written
// with the sounds' data the configuration holds, read back into a new configuration,
// it gives the same document and the same sound bytes.
#include "devices/sollo/SolloConfig.h"
#include "programming/ProgSession.h"

#include "EventLoopWait.h"
#include "PtyDevice.h"
#include "TestSounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::programming;
using vantor::devsim::PtyDevice;
using vantor::devsim::SimDevice;

namespace {

// Runs one session (write or read) against a fresh simulated device set up by `setup`.
struct SessionRun {
    // Owns the simulated device whose slave path the session opens as its port. It is kept after
    // Run returns so the test can still read what the device stored.
    std::unique_ptr<PtyDevice> device;
    // Kept after Run returns so the read-back can take the document from WorkStream.
    std::unique_ptr<TProgSession> session;
    // Set only by OnFinished, so it stays empty if Run stopped at a failed assertion or the
    // session never finished.
    std::optional<Outcome> outcome;
    // Collects every text passed to OnError; the test expects both runs to leave it empty.
    std::vector<QString> errors;

    // Steps run in a fixed order: the device is filled and started, then options are built and
    // adjusted, the session connects, and a command runs once the session can take one. Each
    // ASSERT leaves this void function early, so callers check outcome before using it.
    void Run(int mode, std::string input, const std::function<void(SimDevice &)> &setup,
             const std::function<void(ProgOptions &)> &adjust, const QString &saveDir)
    {
        // The device polls every 2 ms and waits 150 ms for a reply; no baud is passed, unlike the
        // slow-line tests.
        devsim::SimOptions sim;
        sim.pollIntervalMs = 2;
        sim.replyTimeoutMs = 150;
        device = std::make_unique<PtyDevice>(sim);
        // setup runs before Start, so the device already holds its contents when the first poll
        // goes out. The lambda returns 0 because With hands back the callback's result.
        device->With([&](SimDevice &d) {
            setup(d);
            return 0;
        });
        device->Start();
        ProgOptions options;
        options.port = QString::fromStdString(device->SlavePath());
        options.comIntervalDelay = 300;
        options.comConnectTryCount = 10;
        options.jobDelayMs = 5;
        options.logTraffic = false;
        // adjust runs after every default is set, so it can override any of them and can add the
        // soundData callback.
        adjust(options);
        session = std::make_unique<TProgSession>(5, mode, std::move(input), options);
        session->OnError = [this](const QString &text) { errors.push_back(text); };
        // Every question is answered yes, unlike the slow-line fixture, whose Ask answers no.
        session->Ask = [](Question, const QString &) { return true; };
        // Sound files fetched from the device are saved in saveDir, under the name the session
        // passes in.
        session->ChooseSoundSavePath = [saveDir](int, const QString &name) { return saveDir + '/' + name; };
        session->OnFinished = [this](const Outcome &o) { outcome = o; };
        session->Connect();
        // The wait also ends when the session fails, so a connection that never comes up fails
        // RunCommand at once instead of waiting out the timeout.
        ASSERT_TRUE(test::WaitUntil([&] { return session->CanRunCommand() || session->IsSessionFailed(); }));
        ASSERT_TRUE(session->RunCommand());
        ASSERT_TRUE(test::WaitUntil([&] { return outcome.has_value(); }, 60000));
    }
};

TEST(SolloTransferTest, TwoRealSoundsWrittenAndReadBackGiveTheSameDocumentAndBytes)
{
    QTemporaryDir dir;
    const QString signalPath = dir.filePath(QStringLiteral("signal.wav"));
    const QString speechPath = dir.filePath(QStringLiteral("speech.mp3"));
    // One WAV and one MP3 sound are made in memory and written out, so LoadFromFile can load real
    // files.
    const QByteArray signal = test::MakeSound(test::WavFormat(8), 22050, 1, 700);
    const QByteArray speech = test::MakeSound(test::Mp3Format(), 44100, 2, 1200);
    ASSERT_TRUE(test::WriteBytes(signalPath, signal));
    ASSERT_TRUE(test::WriteBytes(speechPath, speech));

    // The configuration holds both sounds' bytes in memory. This is why the write can go ahead
    // after the files are removed.
    sollo::TRodadodDevice config;
    config.Name = QStringLiteral("Переход у школы");
    sollo::TSound *first = config.Sounds.Add();
    ASSERT_TRUE(first->LoadFromFile(signalPath));
    first->name = QStringLiteral("Сигнал");
    sollo::TSound *second = config.Sounds.Add();
    ASSERT_TRUE(second->LoadFromFile(speechPath));
    second->volume = -6;
    ASSERT_TRUE(first->IsValid());
    ASSERT_TRUE(second->IsValid());
    sollo::TSollo3Prog *prog = config.Programs.Add(sollo::kGreen);
    prog->start = 12;
    prog->Add({sollo::kFromStart, 0, second, 1});
    prog->Add({sollo::kFromEnd, 5, first, -1});
    config.Programs.Sort();
    // The compact rendering is the write's input, and it is compared byte for byte with the
    // rendering of the configuration read back.
    const std::string document = json::RenderCompact(sollo::GetConfigJson(config));

    // Written with the bytes the configuration holds (the files are gone by then).
    QFile::remove(signalPath);
    // With the files gone, every sound byte the write sends must come from soundData. The read
    // later saves into these same paths.
    QFile::remove(speechPath);
    SessionRun write;
    write.Run(
        kModeWrite, document, [](SimDevice &) {},
        [&](ProgOptions &options) {
            // Called by the session with a sound's index into config.Sounds. It returns a copy of
            // that sound's bytes and captures config by reference, which stays valid while
            // write.Run is on the stack.
            options.soundData = [&](std::size_t index) -> std::optional<std::vector<std::uint8_t>> {
                const QByteArray &data = config.Sounds.At(int(index))->data;
                return std::vector<std::uint8_t>(data.begin(), data.end());
            };
        },
        dir.path());
    ASSERT_TRUE(write.outcome && write.outcome->ok)
        << (write.outcome ? write.outcome->message.toStdString() : "");
    // The stored JSON and the sound files are taken from the write's device and become the
    // starting contents of the read's device.
    const std::string stored = write.device->With([](SimDevice &d) { return d.StoredJson(); });
    const std::vector<devsim::Bytes> files = write.device->With([](SimDevice &d) { return d.SoundFiles(); });
    // The files come in the order the sounds were added: signal first, then speech.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(files[0].data()), qsizetype(files[0].size())),
              signal);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(files[1].data()), qsizetype(files[1].size())),
              speech);

    // Read back from a device holding that: the files missing here are fetched and saved
    // under their names, so the paths and the bytes come back.
    SessionRun read;
    // This is a fresh device with the written contents. The adjust callback is empty, so the read
    // has no soundData and must fetch the sounds from the device.
    read.Run(
        kModeRead, {},
        [&](SimDevice &d) {
            d.StoreJson(stored);
            d.SetSoundFiles(files);
        },
        [](ProgOptions &) {}, dir.path());
    ASSERT_TRUE(read.outcome && read.outcome->ok)
        << (read.outcome ? read.outcome->message.toStdString() : "");
    // WorkStream holds the document the read produced; it must parse back into a configuration.
    const auto root = json::ParseObject(read.session->WorkStream());
    ASSERT_TRUE(root);
    sollo::TRodadodDevice back;
    QString error;
    ASSERT_TRUE(sollo::LoadConfigJson(back, *root, &error)) << error.toStdString();
    EXPECT_EQ(json::RenderCompact(sollo::GetConfigJson(back)), document);
    ASSERT_EQ(back.Sounds.Count(), 2);
    EXPECT_EQ(back.Sounds.At(0)->data, signal);
    EXPECT_EQ(back.Sounds.At(1)->data, speech);
    // The facts of the MP3 loaded from the saved file must match those of the sound it was written
    // from.
    EXPECT_EQ(back.Sounds.At(1)->facts, second->facts);
    EXPECT_TRUE(write.errors.empty());
    EXPECT_TRUE(read.errors.empty());
}

} // namespace
