// Programming sessions against the simulated device on a pseudo-terminal, with real
// QSerialPort I/O: connect, read, merge, write, verify, Sollo-4 sound files, firmware,
// silence and reconnect, and fault schedules.
#include "app/FileIo.h"
#include "link/Checksums.h"
#include "link/Comm32.h"
#include "link/Packet.h"
#include "programming/ProgSession.h"

#include "EventLoopWait.h"
#include "PtyDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace vantor;
using namespace vantor::programming;
using vantor::devsim::PtyDevice;
using vantor::devsim::SimDevice;
using vantor::devsim::SimOptions;

namespace {

// Shortens the simulator's poll interval to 2 ms and its reply timeout to 150 ms so each session
// finishes quickly; tests copy the result and change single fields such as packSize or
// failVerifyFirst.
SimOptions FastDevice()
{
    SimOptions options;
    options.pollIntervalMs = 2;
    options.replyTimeoutMs = 150;
    return options;
}

// Each test sets setup_, answers_, firmwarePath_ or baud_ before calling Start. Tests that loop
// call TearDown themselves between rounds and reset outcome_, statuses_ or questions_ by hand,
// because these members outlive a round.
class SessionTest : public ::testing::Test {
protected:
    // Starts the device and a session, connects and waits until the command can run.
    void Start(int tag, int mode, std::string input, SimOptions sim = FastDevice(),
               std::function<void(ProgOptions &)> adjust = {})
    {
        // setup_ runs through With after the device is built but before Start, so the simulated
        // memory and sound files are already in place when the session's first request arrives.
        device_ = std::make_unique<PtyDevice>(sim, baud_);
        if (setup_)
            device_->With([&](SimDevice &d) {
                setup_(d);
                return 0;
            });
        device_->Start();
        ProgOptions options;
        // The session opens the pseudo-terminal's slave path as if it were a serial port, while
        // the simulated device serves the other side.
        options.port = QString::fromStdString(device_->SlavePath());
        options.comIntervalDelay = 300;
        options.comConnectTryCount = 10;
        options.jobDelayMs = 5;
        options.logTraffic = false;
        // adjust runs after every default above, so a test can override any of them, for example
        // fewer connect tries or a shorter silence timeout.
        if (adjust)
            adjust(options);
        session_ = std::make_unique<TProgSession>(tag, mode, std::move(input), options);
        session_->OnStatus = [this](const QString &text) { statuses_.push_back(text); };
        session_->OnError = [this](const QString &text) { errors_.push_back(text); };
        // Every question is recorded. The answer comes from answers_, and any question a test did
        // not set is answered false. Because of the count check, the map never gains entries here.
        session_->Ask = [this](Question q, const QString &text) {
            questions_.push_back(text);
            return answers_.count(q) ? answers_[q] : false;
        };
        // The firmware chooser ignores its argument and always returns firmwarePath_. Sound files
        // fetched from the device are saved under the suggested name inside the temporary
        // directory.
        session_->ChooseFirmwareFile = [this](const QString &) { return firmwarePath_; };
        session_->ChooseSoundSavePath = [this](int, const QString &name) { return dir_.filePath(name); };
        // Run waits for this callback. Its value stays set until a test resets outcome_, so a
        // second Run on the same session needs that reset first.
        session_->OnFinished = [this](const Outcome &o) { outcome_ = o; };
        // The connection state is asserted right after Connect returns. The wait then also ends
        // when the session fails, so a test such as the bootloader one can check the failure
        // itself.
        session_->Connect();
        ASSERT_EQ(session_->ConnectionState(), link::kStateConnected);
        ASSERT_TRUE(
            test::WaitUntil([&] { return session_->CanRunCommand() || session_->IsSessionFailed(); }));
    }

    // Runs the command and waits for its outcome.
    Outcome Run()
    {
        // RunCommand must accept the command, and the outcome is allowed up to 60000. If none
        // arrives, a failed Outcome with the text "no outcome" is returned, so the test's own
        // comparisons fail and nothing reads an empty optional.
        EXPECT_TRUE(session_->RunCommand());
        EXPECT_TRUE(test::WaitUntil([&] { return outcome_.has_value(); }, 60000));
        return outcome_.value_or(Outcome{false, QStringLiteral("no outcome")});
    }

    // Runs f on the simulated device through PtyDevice::With and returns its result. Tests use it
    // to count requests by command number and to read what the device stores.
    template <typename F>
    auto Device(F f)
    {
        return device_->With(f);
    }
    // Matches the exact text anywhere among all recorded statuses, not only the latest one.
    bool Said(const QString &text) const
    {
        return std::find(statuses_.begin(), statuses_.end(), text) != statuses_.end();
    }
    // Writes the bytes into the temporary directory, expects the write to succeed and returns the
    // full path for use in JSON input or as firmware.
    QString File(const char *name, const std::string &bytes)
    {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteFileAtomically(path, bytes));
        return path;
    }

    // Destroys the session before the device whose pseudo-terminal it has open. Calling it more
    // than once is harmless, because both resets accept an already empty pointer.
    void TearDown() override
    {
        session_.reset();
        device_.reset();
    }

    QTemporaryDir dir_;
    std::uint32_t baud_ = 0; // the simulated line's speed; 0: as fast as the pseudo-terminal
    // Runs against the SimDevice before Start. Tests capture locals by reference here, which works
    // because Start runs inside the same test body.
    std::function<void(SimDevice &)> setup_;
    std::unique_ptr<PtyDevice> device_;
    std::unique_ptr<TProgSession> session_;
    std::vector<QString> statuses_, errors_, questions_;
    std::map<Question, bool> answers_;
    QString firmwarePath_;
    // Stays empty until OnFinished fires. Run treats has_value as the sign of completion, so each
    // round must reset it.
    std::optional<Outcome> outcome_;
};

// Builds a document whose single member "vantor5" holds a pad of size 'x' characters. The wrapper
// adds 22 bytes, so BigDocument(5000) is 5022 bytes long, and size-limit tests subtract
// BigDocument(0).size() to reach an exact length.
std::string BigDocument(std::size_t size)
{
    return R"({"vantor5":{"pad":")" + std::string(size, 'x') + R"("}})";
}

} // namespace

TEST_F(SessionTest, ReadingAnEmptyDeviceSaysThereIsNoConfiguration)
{
    // The empty device does not fail the session at connect time. The failure appears only when
    // the read runs.
    Start(1, kModeRead, {});
    EXPECT_FALSE(session_->IsSessionFailed());
    const Outcome outcome = Run();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Ошибка: Отсутствует файл конфигурации в устройстве (Чтение конфигурации)."));
    // A failed read leaves nothing in the work stream.
    EXPECT_TRUE(session_->WorkStream().empty());
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(3); }), 0); // mode 0 agrees no pack size
}

TEST_F(SessionTest, ReadingUsesPacksOf1024AndChecksTheImage)
{
    const std::string text = BigDocument(5000);
    setup_ = [&](SimDevice &d) { d.StoreJson(text); };
    SimOptions sim = FastDevice();
    // The simulator would accept packs of 4096, yet every read request (command 9) must stay at
    // 1024 bytes or less, so the 5022-byte text takes several requests.
    sim.packSize = 4096;
    Start(1, kModeRead, {}, sim);
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Конфигурация успешно прочитана"));
    EXPECT_EQ(session_->WorkStream(), text);
    // 1001 is the serial number the simulator reports by default.
    EXPECT_EQ(session_->SerialNumber(), QStringLiteral("1001"));
    for (const auto &r : Device([](SimDevice &d) { return d.Requests(); })) {
        if (r.command == 9) {
            EXPECT_LE(r.length, 1024u);
        }
    }
}

TEST_F(SessionTest, ACrcMismatchIsAskedAboutAndNoStops)
{
    // Both answers run against a fresh device and session. Round state is cleared at the top and
    // TearDown is called at the bottom.
    for (bool yes : {true, false}) {
        outcome_.reset();
        statuses_.clear();
        setup_ = [](SimDevice &d) {
            d.StoreJson(R"({"navet":{"a":1}})");
            d.ConfigMemory()[6] = 'N'; // "navet" becomes "Navet": the text no longer matches its CRC
        };
        answers_[Question::ContinueAfterCrcError] = yes;
        Start(6, kModeRead, {});
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.ok, yes);
        EXPECT_TRUE(Said(QStringLiteral("Ошибка проверки CRC")));
        ASSERT_FALSE(questions_.empty());
        EXPECT_EQ(questions_.back(),
                  QStringLiteral("Контрольная сумма файла конфигурации не воспадает!\r\nПродолжить"));
        // With yes, the altered text is accepted as the work stream even though its CRC fails.
        // With no, the work stream stays empty.
        EXPECT_EQ(session_->WorkStream(), yes ? R"({"Navet":{"a":1}})" : "");
        TearDown();
    }
}

TEST_F(SessionTest, ADeviceWithAnImageTooLargeToReadCanBeRepaired)
{
    // N of 3 MiB or more cannot be read; only the question protects the other members.
    for (bool overwrite : {false, true}) {
        outcome_.reset();
        questions_.clear();
        // Writes 0x300000, that is 3145728, into the first four bytes of configuration memory.
        // This is the smallest value the comment above says cannot be read.
        setup_ = [](SimDevice &d) { link::WriteU32(d.ConfigMemory().data(), 0x300000); };
        answers_[Question::WriteAfterReadFailure] = overwrite;
        // A write with tag 2 first reads the current configuration in order to merge. That read
        // fails here, which triggers the one question.
        Start(2, kModeWrite, R"({"revur":{"r":1}})");
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.ok, overwrite) << outcome.message.toStdString();
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_TRUE(questions_[0].startsWith(QStringLiteral("Не удалось прочитать текущую конфигурацию!")));
        EXPECT_TRUE(
            Said(QStringLiteral("Ошибка: Некорректный размер файла конфигурации (Чтение конфигурации).")));
        // Command 7 requests appear only when the overwrite is allowed, and then the device holds
        // exactly the new input with nothing merged.
        EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(7); }) > 0, overwrite);
        if (overwrite) {
            EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }), R"({"revur":{"r":1}})");
        }
        TearDown();
    }
}

TEST_F(SessionTest, AConfigurationTooLargeForTheDeviceIsNeverWritten)
{
    // 3 MiB - 8 bytes of text make an image of exactly 3 MiB: refused before any request.
    const std::size_t limit = 0x300000 - 8;
    // limit is 3145720. BigDocument(3145720 - 22) therefore has exactly that length, giving an
    // image of 3145728 bytes, one more than the largest the message allows.
    const std::string huge = BigDocument(limit - BigDocument(0).size());
    ASSERT_EQ(huge.size(), limit);
    // Both write modes refuse before any command 9 or 7 request, so even the merging mode does not
    // read the device first.
    for (int mode : {kModeWrite, kModeWriteFile}) {
        outcome_.reset();
        setup_ = [](SimDevice &d) { d.StoreJson(R"({"navet":{"keep":1}})"); };
        Start(1, mode, huge);
        const Outcome outcome = Run();
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message,
                  QStringLiteral("Конфигурация слишком велика для устройства: образ 3145728 байт, допустимо "
                                 "меньше 3145728 байт (3 МБ). Устройство не изменено."));
        EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(9) + d.RequestCount(7); }), 0);
        EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }), R"({"navet":{"keep":1}})");
        TearDown();
    }

    // Small enough alone, too large once merged with what the device holds: the read
    // happens, the write does not. One byte less would be written.
    SimOptions sim = FastDevice();
    // The simulator offers packs of 32768 for this round, whose held document is about 2 MB.
    sim.packSize = 32768;
    // The held document is 17 + 2000000 + 3 = 2000020 bytes long.
    const std::string held = R"({"navet":{"pad":")" + std::string(2'000'000, 'n') + R"("}})";
    setup_ = [&](SimDevice &d) { d.StoreJson(held); };
    outcome_.reset();
    // The merged text is the held one with ',"vantor5":{...}' before its last brace.
    Start(1, kModeWrite, BigDocument(limit - held.size() + 1 - BigDocument(0).size()), sim);
    const Outcome outcome = Run();
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.startsWith(
        QStringLiteral("Конфигурация слишком велика для устройства: образ 3145728 байт")))
        << outcome.message.toStdString();
    // The read requests prove the merge source was fetched. No command 7 request and the unchanged
    // content show that nothing was written.
    EXPECT_GT(Device([](SimDevice &d) { return d.RequestCount(9); }), 0);
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(7); }), 0);
    EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }), held);
}

TEST_F(SessionTest, WritingOneTypeReplacesOnlyItsMember)
{
    // The pad makes the "vantor5" member 3000 bytes larger, so keeping it intact is checked on a
    // text longer than a single short pack.
    const std::string vantor = R"({"pad":")" + std::string(3000, 'v') + R"("})";
    setup_ = [&](SimDevice &d) { d.StoreJson(R"({"vantor5":)" + vantor + R"(,"revur":{"old":1}})"); };
    // Tag 2 takes only the "revur" member from the input: "orsin" is dropped and "vantor5" on the
    // device stays as it was.
    Start(2, kModeWrite, R"({"revur":{"new":[1,2]},"orsin":{"ignored":true}})");
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Запись окончена"));
    EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }),
              R"({"vantor5":)" + vantor + R"(,"revur":{"new":[1,2]}})");
    // Exactly one request of command 8 and one of command 3 are sent during the whole write.
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(8); }), 1);
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(3); }), 1);
}

TEST_F(SessionTest, WritingAFileMergesEveryMember)
{
    setup_ = [](SimDevice &d) { d.StoreJson(R"({"vantor5":{"a":1},"navet":{"old":1}})"); };
    // Tag 0 with kModeWriteFile takes every member of the input. "navet" is replaced, "orsin" is
    // appended and "vantor5" is kept.
    Start(0, kModeWriteFile, R"({"navet":{"n":2},"orsin":{"o":3}})");
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }),
              R"({"vantor5":{"a":1},"navet":{"n":2},"orsin":{"o":3}})");
}

TEST_F(SessionTest, AnEmptyDeviceIsWrittenWithoutMerging)
{
    Start(4, kModeWrite, R"({"whmeter":{"on":true}})");
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    // This status appears even though the write succeeds, and the stored text equals the input
    // byte for byte.
    EXPECT_TRUE(Said(QStringLiteral("Конфигурация не записана.")));
    EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }), R"({"whmeter":{"on":true}})");
}

TEST_F(SessionTest, AFailedVerificationOffersToWriteAgain)
{
    for (bool repeat : {true, false}) {
        outcome_.reset();
        questions_.clear();
        SimOptions sim = FastDevice();
        // Only the first verification fails. A repeated write therefore verifies, which is why
        // exactly one question is asked in both rounds.
        sim.failVerifyFirst = 1;
        answers_[Question::RepeatWrite] = repeat;
        Start(5 + 1, kModeWrite, R"({"navet":{"x":1}})", sim);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.ok, repeat) << outcome.message.toStdString();
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_EQ(questions_[0], QStringLiteral("Ошибка верификации конфигурации!\r\nПовторить запись?"));
        // Command 8 is sent twice when the write is repeated and once when it is not.
        EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(8); }), repeat ? 2 : 1);
        TearDown();
    }
}

TEST_F(SessionTest, AReadFailureAsksBeforeOverwritingEverything)
{
    SimOptions sim = FastDevice();
    // With an error code in every answer, the existing configuration cannot be read. The session
    // asks before writing, and the answer here is no.
    sim.errorCode = 1; // every answer reports an error
    answers_[Question::WriteAfterReadFailure] = false;
    Start(2, kModeRead + 1, R"({"revur":{}})", sim, [](ProgOptions &o) { o.comConnectTryCount = 3; });
    // The pack size still came through: error bytes only matter to commands that carry one.
    const Outcome outcome = Run();
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_TRUE(questions_[0].startsWith(QStringLiteral("Не удалось прочитать текущую конфигурацию!")));
    EXPECT_TRUE(
        outcome.message.startsWith(QStringLiteral("Не удалось прочитать файл. Ошибка: ошибка чтения (1)")))
        << outcome.message.toStdString();
    // Refusing the question leaves the device without any command 7 request.
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(7); }), 0);
}

TEST_F(SessionTest, FirmwareBlocksAreWrittenThenVerifiedThenStarted)
{
    // Two blocks of 1500 and 700 bytes; no entry point: the first block's address is sent.
    std::vector<std::uint8_t> a(1500), b(700);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = std::uint8_t(i * 7);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = std::uint8_t(i * 13);
    // An 18-byte header: bytes 4 to 7 hold a fixed 32-bit value, bytes 8 and 9 hold 2, bytes 10 to
    // 13 hold 18 and bytes 14 to 17 hold 56. These last two numbers are the offsets of the count
    // of 2 appended next and of the 0 word after the table.
    std::vector<std::uint8_t> file(18, 0);
    link::WriteU32(file.data() + 4, 0x3520CEFA);
    link::WriteU16(file.data() + 8, 2);
    link::WriteU32(file.data() + 10, 18);
    link::WriteU32(file.data() + 14, 18 + 4 + 34);
    link::AppendU32(file, 2);
    const std::uint32_t dataAt = 18 + 4 + 34 + 4;
    const std::uint32_t addresses[] = {0x08004000, 0x08010000};
    const std::vector<std::uint8_t> *blocks[] = {&a, &b};
    std::uint32_t at = dataAt;
    // Each table entry is one zero byte followed by the data offset, load address, length and
    // CRC-32 of the block: 17 bytes, 34 for both. The data starts at 60, so a occupies 60 to 1559
    // and b occupies 1560 to 2259.
    for (int i = 0; i < 2; ++i) {
        file.push_back(0);
        link::AppendU32(file, at);
        link::AppendU32(file, addresses[i]);
        link::AppendU32(file, std::uint32_t(blocks[i]->size()));
        link::AppendU32(file, Crc32(blocks[i]->data(), blocks[i]->size()));
        at += std::uint32_t(blocks[i]->size());
    }
    link::AppendU32(file, 0);
    file.insert(file.end(), a.begin(), a.end());
    file.insert(file.end(), b.begin(), b.end());
    // The CRC-16 (Kermit) covers all 2260 preceding bytes and is appended low byte first, making a
    // 2262-byte file.
    const std::uint16_t crc = Crc16Kermit(file.data(), file.size());
    file.push_back(std::uint8_t(crc));
    file.push_back(std::uint8_t(crc >> 8));
    firmwarePath_ = File("fw.mff", std::string(file.begin(), file.end()));

    for (bool failFirstVerification : {false, true}) {
        outcome_.reset();
        SimOptions sim = FastDevice();
        sim.packSize = 512;
        sim.failVerifyFirst = failFirstVerification ? 1 : 0;
        // Packs of 512 split each block into several write and verify requests. That is why
        // consecutive repeats are folded below.
        Start(0, kModeFirmware, {}, sim);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.ok, !failFirstVerification) << outcome.message.toStdString();
        // The session remembers the directory of the chosen firmware file.
        EXPECT_EQ(session_->LastDir(), dir_.path());
        // The commands as the device saw them, consecutive repeats folded.
        std::vector<std::pair<int, std::uint32_t>> order;
        for (const auto &r : Device([](SimDevice &d) { return d.Requests(); })) {
            if (r.command != 1 && r.command != 2 && r.command != 4)
                continue;
            // Command 4 keeps its address. Other requests map to block 2 at or above the second
            // address and to block 1 below it, so a write to 0x08004000 + 1024 counts as block 1.
            const std::uint32_t block = r.command == 4 ? r.address : (r.address >= addresses[1] ? 2 : 1);
            if (order.empty() || order.back() != std::make_pair(int(r.command), block))
                order.emplace_back(r.command, block);
        }
        if (failFirstVerification) {
            // When block 1's verification fails, block 2 is never verified, no command 4 is sent
            // and the device keeps no entry point (-1).
            EXPECT_EQ(order, (std::vector<std::pair<int, std::uint32_t>>{{1, 1}, {1, 2}, {2, 1}}));
            EXPECT_EQ(Device([](SimDevice &d) { return d.EntryPoint(); }), -1);
        } else {
            EXPECT_EQ(order, (std::vector<std::pair<int, std::uint32_t>>{
                                 {1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, addresses[0]}}));
            EXPECT_EQ(outcome.message, QStringLiteral("Прошивка успешно записана."));
            EXPECT_EQ(Device([&](SimDevice &d) { return d.FirmwareAt(addresses[0], 1500); }), a);
            EXPECT_EQ(Device([&](SimDevice &d) { return d.FirmwareAt(addresses[1], 700); }), b);
        }
        TearDown();
    }
}

TEST_F(SessionTest, AnInvalidFirmwareFileNeverReachesTheDevice)
{
    // The file is rejected for its size before any request. It is also reported through OnError,
    // which the test waits for separately.
    firmwarePath_ = File("bad.mff", std::string(18, '\0')); // zeros: the trailer even matches
    Start(0, kModeFirmware, {});
    const Outcome outcome = Run();
    EXPECT_FALSE(outcome.ok);
    ASSERT_TRUE(test::WaitUntil([&] { return !errors_.empty(); }));
    EXPECT_EQ(errors_[0],
              QStringLiteral("Файл поврежден или не является файлом прошивки: invalid size (18)"));
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(1); }), 0);
}

TEST_F(SessionTest, ADeviceOutsideItsBootloaderCannotAgreeAPackSize)
{
    SimOptions sim = FastDevice();
    // The device never answers the pack size request, so the session fails during connect. Start's
    // wait returns on that failure.
    sim.answersPackSize = false;
    Start(0, kModeFirmware, {}, sim);
    EXPECT_TRUE(session_->IsSessionFailed());
    EXPECT_FALSE(session_->CanRunCommand());
    EXPECT_TRUE(statuses_.back().startsWith(QStringLiteral(
        "Подключиться не удалось. Возможно устройство не в режиме загрузчика. Ошибка: истекло")))
        << statuses_.back().toStdString();
}

TEST_F(SessionTest, SilenceEndsTheConnectionAndItComesBackByItself)
{
    SimOptions sim = FastDevice();
    // silenceMs of 1200 exceeds the session's 300 silence timeout, so the session declares a
    // timeout. silenceLimit 1 makes the silence happen once, which lets the reconnect succeed.
    sim.silenceEvery = 2; // right after the pack size has been agreed
    sim.silenceMs = 1200;
    sim.silenceLimit = 1;
    Start(1, kModeWrite, R"({"vantor5":{}})", sim, [](ProgOptions &o) { o.silenceTimeoutMs = 300; });
    ASSERT_TRUE(test::WaitUntil(
        [&] { return Said(QStringLiteral("Timeout - нет связи либо поток данных неопознан")); }));
    ASSERT_TRUE(test::WaitUntil([&] { return Said(QStringLiteral("Переподключение...")); }));
    // Only a status newer than the reconnect notice may count. Otherwise an earlier "connected"
    // status would satisfy the wait.
    const std::size_t before = statuses_.size();
    ASSERT_TRUE(test::WaitUntil([&] {
        return statuses_.size() > before && session_->CanRunCommand() &&
               statuses_.back().startsWith(QStringLiteral("Подключено к \""));
    }));
    EXPECT_TRUE(session_->IsEstablished());
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
}

TEST_F(SessionTest, ALostConnectionFailsTheOperationAndTheNextWriteRepairsTheImage)
{
    SimOptions sim = FastDevice();
    sim.packSize = 256;
    // Packs of 256 bytes for the 3022-byte text mean the silence falls among the write packs.
    sim.silenceEvery = 6; // serial, pack size, read, read: silent in the middle of the write
    sim.silenceMs = 1000;
    sim.silenceLimit = 1;
    const std::string text = BigDocument(3000);
    Start(1, kModeWrite, text, sim, [](ProgOptions &o) { o.silenceTimeoutMs = 300; });
    Outcome outcome = Run();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Операция прервана: связь с устройством потеряна. Timeout - нет связи "
                             "либо поток данных неопознан"));
    // A lost connection ends the operation without asking anything.
    EXPECT_TRUE(questions_.empty());
    ASSERT_TRUE(test::WaitUntil([&] { return session_->CanRunCommand(); }));
    // The device now holds half an image: the next write sees its CRC fail and asks.
    answers_[Question::ContinueAfterCrcError] = true;
    // The same session runs again without a new Start, so outcome_ must be cleared for Run to wait
    // again. silenceLimit 1 keeps this second run free of silence.
    outcome_.reset();
    outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0],
              QStringLiteral("Контрольная сумма файла конфигурации не воспадает!\r\nПродолжить"));
    // After the CRC question, the full text overwrites the half image.
    EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }), text);
}

TEST_F(SessionTest, SoundFilesThatMatchAreNotSentAgain)
{
    // The contents are 8, 9, 16, 4 and 5 bytes long. The device starts with identical copies.
    std::vector<std::string> contents = {"RIFF-one", "two-bytes", "third file, five", "four", "five!"};
    std::string files;
    std::vector<devsim::Bytes> onDevice;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const QString path = File(("s" + std::to_string(i) + ".wav").c_str(), contents[i]);
        files += std::string(i ? "," : "") + R"({"file":")" + path.toStdString() + R"("})";
        onDevice.emplace_back(contents[i].begin(), contents[i].end());
    }
    const std::string input = R"({"sollo":{"files":[)" + files + "]}}";
    setup_ = [&](SimDevice &d) { d.SetSoundFiles(onDevice); };
    Start(5, kModeWrite, input);
    Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    // When every file matches, command 10 is never sent and command 12 is sent once per file, five
    // times. The configuration is still stored.
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(10); }), 0);
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(12); }), 5);
    EXPECT_EQ(Device([](SimDevice &d) { return d.StoredJson(); }), input);
    TearDown();

    // Only the third differs: the area is written from the offset after two records
    // and files 3 to 5 are checked again.
    onDevice[2] = devsim::Bytes{'o', 'l', 'd'};
    outcome_.reset();
    Start(5, kModeWrite, input);
    outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    const auto requests = Device([](SimDevice &d) { return d.Requests(); });
    std::vector<std::uint32_t> verified;
    std::uint32_t firstWrite = 0xFFFFFFFF;
    for (const auto &r : requests) {
        // Collects the 1-based file numbers of command 12 requests, folding consecutive repeats,
        // and the address of the first command 10 request.
        if (r.command == 12 && (verified.empty() || verified.back() != r.address + 1))
            verified.push_back(r.address + 1);
        if (r.command == 10 && firstWrite == 0xFFFFFFFF)
            firstWrite = r.address;
    }
    EXPECT_EQ(firstWrite, 12u + 16u); // records of 8 and 9 bytes: 4 + 8 and 4 + 9 + 3
    // Files 1 to 5 are checked, then 3 to 5 again after the rewrite from the third record's
    // offset.
    EXPECT_EQ(verified, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 3, 4, 5}));
    std::vector<devsim::Bytes> expected;
    for (const auto &c : contents)
        expected.emplace_back(c.begin(), c.end());
    // Afterwards the device holds all five original contents.
    EXPECT_EQ(Device([](SimDevice &d) { return d.SoundFiles(); }), expected);
}

TEST_F(SessionTest, MissingSoundFilesStopTheWrite)
{
    const std::string input =
        R"({"sollo":{"files":[{"file":"/nonexistent/a.wav"},{"file":"/nonexistent/b.wav"}]}})";
    Start(5, kModeWrite, input);
    const Outcome outcome = Run();
    EXPECT_FALSE(outcome.ok);
    // Missing files stop the operation before any command 7 request. The error names the count of
    // missing files, 2.
    EXPECT_EQ(outcome.message, QStringLiteral("Ошибка при записи звуковых файлов!"));
    ASSERT_TRUE(test::WaitUntil([&] { return !errors_.empty(); }));
    EXPECT_EQ(errors_[0],
              QStringLiteral("2 файл(ов) не найдены по указанному пути!\r\nПроцесс записи будет прерван!"));
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(7); }), 0);
}

TEST_F(SessionTest, ReadingSolloFetchesFilesMissingHere)
{
    const QString present = File("here.wav", "present");
    const std::string document =
        R"({"sollo":{"files":[{"file":")" + present.toStdString() +
        R"("},{"file":"C:\\sounds\\gone.wav"},{"file":"/nonexistent/fetched.mp3"}]}})";
    const std::string fetched(3000, 'm');
    setup_ = [&](SimDevice &d) {
        d.StoreJson(document);
        d.SetSoundFiles({{'p', 'r', 'e', 's', 'e', 'n', 't'},
                         {'g', 'o', 'n', 'e'},
                         devsim::Bytes(fetched.begin(), fetched.end())});
    };
    Start(5, kModeRead, {});
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Прочитано успешно!"));
    // A missing file is saved under its own file name in the directory from ChooseSoundSavePath.
    const QString saved = dir_.filePath(QStringLiteral("fetched.mp3"));
    EXPECT_EQ(ReadWholeFile(saved).value_or(""), fetched);
    // The work stream's paths are rewritten to where fetched files were saved. The present file
    // keeps its path.
    const auto paths = SoundPaths(session_->WorkStream());
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->size(), 3u);
    EXPECT_EQ((*paths)[0], present);
    // A path written on Windows suggests its own file name.
    EXPECT_EQ((*paths)[1], dir_.filePath(QStringLiteral("gone.wav")));
    // For a backslash path the name after the last backslash is used, and the file holds the
    // device's bytes.
    EXPECT_EQ(ReadWholeFile((*paths)[1]).value_or(""), "gone");
    EXPECT_EQ((*paths)[2], saved);
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(14); }), 2); // sizes of the two missing files
}

TEST_F(SessionTest, FaultSchedulesEndInTheRightStateOrAClearFailure)
{
    const std::string text = BigDocument(6000);
    int succeeded = 0;
    // Three seeds produce three different schedules of 5% corrupted CRCs, dropped bytes and
    // inserted bytes, with replies split into chunks of 64.
    for (std::uint64_t seed : {1, 2, 3}) {
        outcome_.reset();
        SimOptions sim = FastDevice();
        sim.seed = seed;
        sim.corruptCrc = 0.05;
        sim.dropByte = 0.05;
        sim.insertBytes = 0.05;
        sim.splitChunk = 64;
        // A failed verification is repeated, while a CRC mismatch on the read stops the operation.
        answers_[Question::RepeatWrite] = true;
        answers_[Question::ContinueAfterCrcError] = false;
        setup_ = [](SimDevice &d) { d.StoreJson(R"({"navet":{"keep":1}})"); };
        Start(1, kModeWrite, text, sim, [](ProgOptions &o) { o.silenceTimeoutMs = 1500; });
        const Outcome outcome = Run();
        const std::string stored = Device([](SimDevice &d) { return d.StoredJson(); });
        // The merged text is the held member followed by the input without its first brace, giving
        // {"navet":{"keep":1},"vantor5":{...}}.
        const std::string expected = R"({"navet":{"keep":1},)" + text.substr(1);
        // Each seed must either store exactly the merged text or fail with a message. At least one
        // seed has to succeed.
        if (outcome.ok) {
            ++succeeded;
            EXPECT_EQ(stored, expected) << "seed " << seed;
        } else {
            EXPECT_FALSE(outcome.message.isEmpty()) << "seed " << seed;
        }
        TearDown();
    }
    EXPECT_GT(succeeded, 0);
}

TEST_F(SessionTest, SoundDataHeldInMemoryIsWhatTheDeviceGets)
{
    // The window holds the bytes it loaded: the first file has changed on disk since, the
    // second is gone; the third is not held and is read from its file.
    const QString changed = File("changed.wav", "changed on disk");
    const QString read = File("read.wav", "read from disk");
    const std::string input = R"({"sollo":{"files":[{"file":")" + changed.toStdString() +
                              R"("},{"file":"/nonexistent/gone.wav"},{"file":")" + read.toStdString() +
                              R"("}]}})";
    const std::vector<std::string> held = {"as loaded", "gone but held"};
    Start(5, kModeWrite, input, FastDevice(), [&](ProgOptions &options) {
        // Indexes 0 and 1 return held bytes. Any other index returns nullopt, so the third file is
        // read from disk. held is captured by reference and lives through Run.
        options.soundData = [&](std::size_t index) -> std::optional<std::vector<std::uint8_t>> {
            if (index >= held.size())
                return std::nullopt;
            return std::vector<std::uint8_t>(held[index].begin(), held[index].end());
        };
    });
    const Outcome outcome = Run();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    // The missing gone.wav is not reported, because its bytes come from held data.
    EXPECT_TRUE(errors_.empty());
    const std::vector<devsim::Bytes> expected = {
        devsim::Bytes(held[0].begin(), held[0].end()), devsim::Bytes(held[1].begin(), held[1].end()),
        devsim::Bytes{'r', 'e', 'a', 'd', ' ', 'f', 'r', 'o', 'm', ' ', 'd', 'i', 's', 'k'}};
    EXPECT_EQ(Device([](SimDevice &d) { return d.SoundFiles(); }), expected);
}

TEST(HeldSoundDataTest, ProgrammerWindowsTakeTheHeldDataWhileItLives)
{
    // HeldSoundData behaves like a stack: the newest live instance is Current, and it is empty
    // when none is alive.
    EXPECT_FALSE(HeldSoundData::Current());
    {
        HeldSoundData outer([](std::size_t) { return std::vector<std::uint8_t>{1}; });
        {
            HeldSoundData inner([](std::size_t) { return std::vector<std::uint8_t>{2}; });
            EXPECT_EQ(HeldSoundData::Current()(0), std::vector<std::uint8_t>{2});
        }
        // Once inner is destroyed, outer is Current again.
        EXPECT_EQ(HeldSoundData::Current()(0), std::vector<std::uint8_t>{1});
    }
    EXPECT_FALSE(HeldSoundData::Current());
}

TEST_F(SessionTest, EveryConnectTryRunsAt10417Baud)
{
    // Select-by-serial waits longer than the silence timeout; the timeout's full
    // disconnect switches the line to 115200, and the next try must switch it back.
    SimOptions sim = FastDevice();
    // The device is built without a baud argument, unlike in Start. Its select number differs from
    // selectSerial 1001, so selection gets no reply.
    sim.selectNumber = 7; // another device's number: this one stays silent
    device_ = std::make_unique<PtyDevice>(sim);
    device_->With([](SimDevice &d) {
        d.Pause(true); // no poll before the selection either
        return 0;
    });
    device_->Start();
    ProgOptions options;
    options.port = QString::fromStdString(device_->SlavePath());
    options.comIntervalDelay = 20;
    options.comConnectTryCount = 3;
    options.selectSerial = 1001;
    // The select wait of 450 exceeds the silence timeout of 150, so every try ends in the
    // timeout's full disconnect.
    options.selectWaitMs = 450;
    options.silenceTimeoutMs = 150;
    options.logTraffic = false;
    session_ = std::make_unique<TProgSession>(1, kModeRead, std::string(), options);
    std::vector<qint32> bauds;
    // Records the link's baud rate at each "Подключение..." status. With comConnectTryCount 3 that
    // gives exactly three entries.
    session_->OnStatus = [&](const QString &text) {
        statuses_.push_back(text);
        if (text == QStringLiteral("Подключение..."))
            bauds.push_back(link::LinkBaudRate());
    };
    session_->Connect();
    EXPECT_NE(session_->ConnectionState(), link::kStateConnected);
    EXPECT_TRUE(Said(QStringLiteral("Timeout - нет связи либо поток данных неопознан")));
    EXPECT_EQ(bauds, (std::vector<qint32>{10417, 10417, 10417}));
}

TEST_F(SessionTest, ASollo4ReadFailsWhenAFetchedFileCannotBeSaved)
{
    const std::string document = R"({"sollo":{"files":[{"file":"/nonexistent/green.wav"}]}})";
    setup_ = [&](SimDevice &d) {
        d.StoreJson(document);
        d.SetSoundFiles({{'g', 'r', 'e', 'e', 'n'}});
    };
    // A directory already stands at the path where the fetched file would be saved, so saving it
    // fails.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("green.wav"))); // a folder where the file should go
    Start(5, kModeRead, {});
    const Outcome outcome = Run();
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Не удалось сохранить звуковой файл №1 в ") +
                                           dir_.filePath(QStringLiteral("green.wav"))))
        << outcome.message.toStdString();
    // The failure replaces the success status, and the same text is also reported through OnError.
    EXPECT_FALSE(Said(QStringLiteral("Прочитано успешно!")));
    ASSERT_TRUE(test::WaitUntil([&] { return !errors_.empty(); }));
    EXPECT_EQ(errors_[0], outcome.message);
}

TEST_F(SessionTest, ASollo4ReadStopsAtAStepThatEndedWithAFailure)
{
    // Two files are missing here; the device holds only the first: the size query of
    // the second, the step's last task, fails, so nothing is fetched any more.
    const std::string document =
        R"({"sollo":{"files":[{"file":"/nonexistent/a.wav"},{"file":"/nonexistent/b.wav"}]}})";
    setup_ = [&](SimDevice &d) {
        d.StoreJson(document);
        d.SetSoundFiles({{'a', 'a', 'a'}});
    };
    Start(5, kModeRead, {});
    const Outcome outcome = Run();
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("Файла с номером 2 не существует")))
        << outcome.message.toStdString();
    // No command 13 request is sent and a.wav is never created: the first file is not fetched
    // either, because the step failed as a whole.
    EXPECT_EQ(Device([](SimDevice &d) { return d.RequestCount(13); }), 0);
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("a.wav"))));
}
