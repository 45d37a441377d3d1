// The task queue and the tasks, driven by packets fed to the connection through a fake
// transport that records what the host sends.
#include "link/Packet.h"
#include "programming/pr_collector.h"

#include "EventLoopWait.h"

#include <QElapsedTimer>
#include <QThread>

#include <chrono>

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::programming;
using link::MakePacket;

namespace {

// A transport whose Connect always succeeds and whose Send appends a copy of every outgoing packet
// to the shared vector. It never receives anything; incoming bytes reach the connection only
// through Queue::Feed.
class Recorder : public link::TprDataProvider {
public:
    Recorder(link::TDAO &owner, std::vector<Bytes> *sent) : TprDataProvider(owner), sent_(sent) {}
    bool Connect(QString *) override { return true; }
    void Disconnect() override {}
    void Send(const std::uint8_t *bytes, std::size_t length) override
    {
        sent_->emplace_back(bytes, bytes + length);
    }

private:
    // Points at Queue::sent. That member is declared before collector, so it is built first and
    // destroyed last, and the pointer stays valid for the collector's whole life.
    std::vector<Bytes> *sent_;
};

struct Queue {
    // The lambda is the factory the collector calls to make its transport; it hands each Recorder
    // the address of sent.
    explicit Queue(int type = link::kConnectSerial)
        : collector(type, [this](link::TDAO &owner) { return std::make_unique<Recorder>(owner, &sent); })
    {
        collector.OnMessage = [this](const QString &text) { messages.push_back(text); };
        collector.OnQueueStarted = [this] { ++started; };
        collector.OnQueueFinished = [this] { ++finished; };
        // The connection is opened and one poll is fed, and its echo is then cleared. Each test
        // therefore starts connected and counts only the packets it causes itself.
        collector.Connect();
        Feed(Poll()); // the first bytes make the connection usable
        sent.clear();
    }
    // A fresh copy of the link's poll packet. Tests both feed it and compare echoes against it.
    static Bytes Poll() { return Bytes(link::PollPacket(), link::PollPacket() + link::kPollPacketSize); }
    // Bytes go straight into the connection as if the device had sent them. Any reply lands in
    // sent before Feed returns, which is why the tests check sent right after each call.
    void Feed(const Bytes &packet) { collector.Connection().OnData(packet.data(), packet.size()); }
    // Payload of the last request the host sent.
    Bytes LastPayload() const { return Bytes(sent.back().begin() + 9, sent.back().end() - 1); }

    std::vector<Bytes> sent;
    TTaskCollector collector;
    std::vector<QString> messages;
    int started = 0;
    int finished = 0;
};

// Appends each value as four bytes through AppendU32, then the tail bytes as they are. For
// example, U32s({0, 100}, {0xFE}) gives a nine-byte payload: address 0, length 100 and status
// 0xFE.
Bytes U32s(std::initializer_list<std::uint32_t> values, std::initializer_list<std::uint8_t> tail = {})
{
    Bytes out;
    for (std::uint32_t v : values)
        link::AppendU32(out, v);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

} // namespace

TEST(TaskQueue, PollsAreEchoedWhileTheQueueIsEmpty)
{
    // With no task queued, each poll is answered with an identical poll, and the connection stays
    // up.
    Queue q;
    q.Feed(Queue::Poll());
    q.Feed(Queue::Poll());
    ASSERT_EQ(q.sent.size(), 2u);
    EXPECT_EQ(q.sent[0], Queue::Poll());
    EXPECT_EQ(q.collector.State(), link::kStateConnected);
}

TEST(TaskQueue, RetriesRunOutOnlyAfterMoreThanFiveRequests)
{
    Queue q;
    std::vector<std::uint8_t> states;
    // AddTask starts the queue at once; the start message is already there before any poll. Each
    // callback state is recorded.
    q.collector.AddTask(std::make_unique<TGetPackMaxSizeTask>(),
                        [&](TProgTask &, std::uint8_t s, QString &) { states.push_back(s); });
    EXPECT_EQ(q.messages.back(), QStringLiteral("Запуск: запрос максимального размера пакета..."));
    // The task sends command 3, so an answer with command 6 belongs to some other request.
    const Bytes other = MakePacket(6, {'1', 0});
    // Each poll carries the request again, five times in all. Each mismatched answer in between is
    // tolerated.
    for (int i = 0; i < 5; ++i) {
        q.Feed(Queue::Poll());
        q.Feed(other); // an answer to something else: tolerated while requested at most five times
    }
    EXPECT_EQ(q.sent.size(), 5u);
    EXPECT_EQ(q.sent.back(), MakePacket(3, {}));
    EXPECT_EQ(states, (std::vector<std::uint8_t>{kTaskRunning}));
    // The poll only sends the request. The failure is decided when the next wrong answer comes
    // after the sixth request.
    q.Feed(Queue::Poll());        // the sixth request
    EXPECT_EQ(states.size(), 1u); // polls alone never fail a task
    q.Feed(other);
    // After failing, the task is removed and the collector reports a failed result.
    EXPECT_EQ(states.back(), kTaskFailed);
    EXPECT_EQ(
        q.messages.back(),
        QStringLiteral(
            "Ошибка: истекло количество попыток выполнить команду (запрос максимального размера пакета)."));
    EXPECT_EQ(q.collector.LastResult(), kTaskFailed);
    EXPECT_EQ(q.collector.TaskCount(), 0u);
}

TEST(TaskQueue, ThreeTasksStartInTurnAndFinishTheQueueOnce)
{
    Queue q;
    std::vector<QString> order;
    for (int i = 0; i < 3; ++i)
        q.collector.AddTask(std::make_unique<TGetSerialTask>(),
                            [&, i](TProgTask &, std::uint8_t s, QString &m) {
                                if (s == kTaskDone)
                                    order.push_back(QString::number(i) + m);
                            });
    // The queue-started callback fires once when the first task is added, not once per task.
    EXPECT_EQ(q.started, 1);
    EXPECT_TRUE(q.messages.back().startsWith(QStringLiteral("Запуск: ")));
    // In each round a poll carries the command-6 request and its answer finishes the current task,
    // after which the next task becomes current. finished stays 0 until the last one is done.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(q.finished, 0);
        q.Feed(Queue::Poll());
        EXPECT_EQ(q.sent.back(), MakePacket(6, {}));
        q.Feed(MakePacket(6, {'7', '7', 0, 'x'}));
    }
    EXPECT_EQ(q.finished, 1);
    EXPECT_EQ(order, (std::vector<QString>{"0Готово: чтение серийного номера устройства.",
                                           "1Готово: чтение серийного номера устройства.",
                                           "2Готово: чтение серийного номера устройства."}));
    // Once the queue is empty, polls are echoed again.
    q.Feed(Queue::Poll());
    EXPECT_EQ(q.sent.back(), Queue::Poll());
}

TEST(TaskQueue, ChunksNeverCrossAPackBoundaryAndAbortDropsTheRestSilently)
{
    Queue q;
    auto data = std::make_shared<const Bytes>(3000, 0x5A);
    std::vector<std::int64_t> progress;
    int callbacks = 0;
    // The write covers 3000 bytes from address 1000 in packs of 1024. Chunks end on multiples of
    // 1024 in the device's address space: 1000+24 = 1024, then 2048 and 3072, and the last 928
    // reach 4000.
    TProgTask *task = q.collector.AddTask(
        std::make_unique<TWriteTask>(7, QStringLiteral("Запись конфигурации"), 1000, data, 0, 3000, 1024),
        [&](TProgTask &, std::uint8_t, QString &) { ++callbacks; });
    task->OnProgress = [&](TProgTask &, int, std::int64_t position, std::int64_t total) {
        EXPECT_EQ(total, 3000);
        progress.push_back(position);
    };
    std::vector<std::uint32_t> lengths;
    std::uint32_t address = 1000;
    // Every poll carries the next chunk, whose payload starts with its address and length followed
    // by exactly that many data bytes. The answer echoes the address and length with status 0.
    while (q.collector.CurrentTask()) {
        q.Feed(Queue::Poll());
        const Bytes payload = q.LastPayload();
        ASSERT_EQ(link::ReadU32(payload.data()), address);
        const std::uint32_t length = link::ReadU32(payload.data() + 4);
        ASSERT_EQ(payload.size(), 8 + length);
        lengths.push_back(length);
        q.Feed(MakePacket(7, U32s({address, length}, {0})));
        address += length;
    }
    EXPECT_EQ(lengths, (std::vector<std::uint32_t>{24, 1024, 1024, 928}));
    // Progress reports the running total after each acknowledged chunk: 24, then 24+1024, and so
    // on up to 3000.
    EXPECT_EQ(progress, (std::vector<std::int64_t>{24, 1048, 2072, 3000}));
    EXPECT_EQ(callbacks, 2); // running, done

    // Abort in the middle of a write: the rest is dropped without callbacks.
    int laterCallbacks = 0;
    // This write has no callback; only the verify task behind it counts callbacks, to show that
    // Abort notifies nothing.
    q.collector.AddTask(std::make_unique<TWriteTask>(7, QStringLiteral("a"), 0, data, 0, 3000, 1024));
    q.collector.AddTask(std::make_unique<TVerifyConfTask>(),
                        [&](TProgTask &, std::uint8_t, QString &) { ++laterCallbacks; });
    q.Feed(Queue::Poll());
    // The first chunk is acknowledged, then Abort is called while the write still has chunks left.
    q.Feed(MakePacket(7, U32s({0, 1024}, {0})));
    q.collector.Abort();
    // After Abort both queued tasks are gone, the verify task never ran, and the poll is simply
    // echoed.
    q.Feed(Queue::Poll());
    EXPECT_EQ(q.collector.TaskCount(), 0u);
    EXPECT_EQ(laterCallbacks, 0);
    EXPECT_EQ(q.sent.back(), Queue::Poll()); // nothing left: the poll is echoed
}

TEST(TaskQueue, PackSizeIsCappedAndSelectBySerialCompletesOnTheSecondPoll)
{
    Queue q;
    q.collector.SetPackSize(50000);
    // Requested sizes are clamped to the range 1 to 33801: 50000 drops to the top and 0 rises to
    // 1.
    EXPECT_EQ(q.collector.PackSize(), 33801u);
    q.collector.SetPackSize(0);
    EXPECT_EQ(q.collector.PackSize(), 1u);

    TProgTask *select = q.collector.AddTask(std::make_unique<TSendSerialNumberTask>(513));
    // SendNow sends without waiting for a poll. The number 513 = 2*256+1 goes out as 0x01 then
    // 0x02.
    q.collector.SendNow(*select);
    EXPECT_EQ(q.sent.back(), MakePacket(15, {0x01, 0x02}));
    // The next poll carries the same request again, which makes two sends in all.
    q.Feed(Queue::Poll());
    EXPECT_EQ(q.sent.back(), MakePacket(15, {0x01, 0x02}));
    EXPECT_EQ(q.sent.size(), 2u);
    q.collector.AddTask(std::make_unique<TGetSerialTask>());
    // The second poll completes the select task and sends nothing back. Only the new serial task
    // is left, and the select's done message is followed by the next task's start message.
    q.Feed(Queue::Poll()); // done now; this poll gets no reply at all
    EXPECT_EQ(q.collector.TaskCount(), 1u);
    EXPECT_EQ(q.sent.size(), 2u);
    EXPECT_EQ(q.messages[q.messages.size() - 2],
              QStringLiteral("Готово: проверка серийного номера \"513\"."));
    q.Feed(Queue::Poll()); // the next poll carries the next request
    EXPECT_EQ(q.sent.back(), MakePacket(6, {}));
}

TEST(TaskQueue, SilenceEndsTheConnectionWithItsMessage)
{
    Queue q;
    // The new timeout takes effect only when the timer restarts, which the next fed packet does.
    q.collector.SetSilenceTimeout(50);
    std::vector<int> states;
    q.collector.OnConnectionState = [&](std::uint8_t s) { states.push_back(s); };
    q.Feed(Queue::Poll()); // restarts the timer with the new timeout
    // The last reported state must be disconnected, and the timeout message must be among the
    // messages.
    ASSERT_TRUE(test::WaitUntil([&] { return q.collector.State() == link::kStateDisconnected; }, 5000));
    EXPECT_EQ(states, (std::vector<int>{2, 3}));
    EXPECT_TRUE(std::find(q.messages.begin(), q.messages.end(),
                          QStringLiteral("Timeout - нет связи либо поток данных неопознан")) !=
                q.messages.end());
}

TEST(Tasks, AnswerCheckingAndMessages)
{
    // Each case gives a task factory, the answer payload, and the state and message MatchAnswer
    // must return.
    struct Case {
        const char *name;
        std::function<std::unique_ptr<TProgTask>()> make;
        Bytes answer;
        std::uint8_t state;
        const char *message;
    };
    auto data = std::make_shared<const Bytes>(100, 1);
    auto write = [data] {
        return std::make_unique<TWriteTask>(7, QStringLiteral("w"), 0, data, 0, 100, 1024);
    };
    auto read = [] { return std::make_unique<TReadTask>(QStringLiteral("Чтение конфигурации"), 1024); };
    const Case cases[] = {
        {"write error", write, U32s({0, 100}, {0xFE}), kTaskFailed,
         "ошибка записи (-2): запись 100 байт в адрес 0"},
        {"write address", write, U32s({4, 100}, {0}), kTaskFailed,
         "на команду записи вернулся другой адрес: 4 вместо 0"},
        {"write size", write, U32s({0, 99}, {0}), kTaskFailed,
         "на команду записи вернулся другой размер: 99 вместо 100"},
        {"write short answer", write, U32s({0}), kTaskFailed, "неверный формат ответа устройства (4 байт)"},
        {"verify error", [] { return std::make_unique<TVerifyTask>(QStringLiteral("v"), 16, 32, 7); },
         U32s({16, 32}, {1}), kTaskFailed, "ошибка верификации (1) [32 байт в адрес 16]"},
        {"verify address", [] { return std::make_unique<TVerifyTask>(QStringLiteral("v"), 16, 32, 7); },
         U32s({17, 32}, {0}), kTaskFailed, "на команду верификации вернулся другой адрес: 17 вместо 16"},
        {"verify size", [] { return std::make_unique<TVerifyTask>(QStringLiteral("v"), 16, 32, 7); },
         U32s({16, 31}, {0}), kTaskFailed, "на команду верификации вернулся другой размер: 31 вместо 32"},
        {"entry point",
         [] { return std::make_unique<TSetExecutionPointTask>(0x8000); },
         {3},
         kTaskFailed,
         "ошибка записи точки входа в программу (3)"},
        {"serial write",
         [] { return std::make_unique<TSetSerialNumberTask>(QStringLiteral("A1")); },
         {2},
         kTaskFailed,
         "ошибка записи серийного номера (2)"},
        {"verify conf",
         [] { return std::make_unique<TVerifyConfTask>(); },
         {2},
         kTaskFailed,
         "Ошибка верификации 2"},
        {"no configuration", read, U32s({0, 8}, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), kTaskFailed,
         "Отсутствует файл конфигурации в устройстве"},
        {"configuration too big", read, U32s({0, 4}, {0, 0x00, 0x00, 0x30, 0x00}), kTaskFailed,
         "Некорректный размер файла конфигурации"},
        {"read error", read, U32s({0, 0}, {5}), kTaskFailed,
         "ошибка чтения (5): чтение 1024 байт из адреса 0"},
        {"read address", read, U32s({8, 0}, {0}), kTaskFailed,
         "на команду чтения вернулся другой адрес: 8 вместо 0"},
        {"read claims more than it carries", read, U32s({0, 9}, {0, 1, 0, 0, 0}), kTaskFailed,
         "неверный формат ответа устройства (13 байт)"},
        {"whole image at once", read, U32s({0, 10}, {0, 2, 0, 0, 0, '{', '}', 0xF2, 0x6B, 0xBA, 0x5C}),
         kTaskDone, ""},
        {"verify file index",
         [] { return std::make_unique<TVerifyFileTask>(2, 10, 1); },
         {1, 0},
         kTaskFailed,
         "Сравнивается не тот файл. Ожидаем 3, пришел 2"},
        {"verify file status",
         [] { return std::make_unique<TVerifyFileTask>(2, 10, 1); },
         {2, 1},
         kTaskFailed,
         "Ошибка верификации 1"},
        {"verify file same",
         [] { return std::make_unique<TVerifyFileTask>(2, 10, 1); },
         {2, 0},
         kTaskDone,
         "Контрольная сумма файла 3 совпадает"},
        {"file missing",
         [] { return std::make_unique<TGetFilesizeTask>(1); },
         {1, 0xFF, 0xFF, 0xFF, 0xFF},
         kTaskFailed,
         "Файла с номером 2 не существует"},
        {"file size other index",
         [] { return std::make_unique<TGetFilesizeTask>(1); },
         {0, 9, 0, 0, 0},
         kTaskFailed,
         "Неизвестная ошибка"},
        {"file size", [] { return std::make_unique<TGetFilesizeTask>(1); }, {1, 9, 0, 0, 0}, kTaskDone, ""},
        {"read file offset",
         [] { return std::make_unique<TReadFileTask>(QStringLiteral("r"), 1, 5, 1024); },
         {1, 3, 0, 0, 0, 0, 0, 0, 0},
         kTaskFailed,
         "на команду чтения вернулся другой адрес: 3 вместо 0"},
        {"read file index",
         [] { return std::make_unique<TReadFileTask>(QStringLiteral("r"), 1, 5, 1024); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         kTaskFailed,
         "на команду чтения вернулся другой номер файла: 1 вместо 2"},
        {"pack size zero", [] { return std::make_unique<TGetPackMaxSizeTask>(); }, U32s({0}), kTaskFailed,
         "устройство сообщило нулевой размер пакета"},
    };
    // BuildPacket runs first so the task counts as sent; an unsent task leaves answers alone, as
    // the next test shows. The answer carries the task's own command, so only the payload is
    // judged.
    for (const Case &c : cases) {
        auto task = c.make();
        std::uint8_t buffer[kPacketBufferSize];
        ASSERT_GT(BuildPacket(*task, buffer), 0) << c.name;
        const Bytes packet = MakePacket(task->Command(), c.answer);
        QString message;
        EXPECT_EQ(MatchAnswer(*task, packet.data(), packet.size(), &message), c.state) << c.name;
        EXPECT_EQ(message.toStdString(), std::string(c.message)) << c.name;
    }
}

TEST(Tasks, CaptionsRequestsAndUnsentTasks)
{
    TSetExecutionPointTask entry(0x8000);
    EXPECT_EQ(entry.Caption(), QStringLiteral("запись точки входа в программу (00008000)."));
    EXPECT_EQ(TSetSerialNumberTask(QStringLiteral("Ж1")).Caption(),
              QStringLiteral("запись серийного номера \"Ж1\""));
    EXPECT_EQ(TGetFilesizeTask(0).Caption(), QStringLiteral("чтение рамера файла: 1"));
    EXPECT_EQ(TVerifyFileTask(4, 1, 1).Caption(), QStringLiteral("Верификация звукового файла 5"));
    // Not sent yet: answers leave the state alone.
    QString message;
    // This answer arrives before entry was ever built into a packet, so the task stays queued.
    const Bytes answer = MakePacket(4, {1});
    EXPECT_EQ(MatchAnswer(entry, answer.data(), answer.size(), &message), kTaskQueued);

    std::uint8_t buffer[kPacketBufferSize];
    TSetSerialNumberTask serial(QStringLiteral("Ж1"));
    // BuildPacket returns the packet length and counts one send. "Ж" is two UTF-8 bytes, 0xD0
    // 0x96, followed by '1' and a terminating 0.
    const int length = BuildPacket(serial, buffer);
    EXPECT_EQ(Bytes(buffer, buffer + length), MakePacket(5, {0xD0, 0x96, '1', 0}));
    EXPECT_EQ(serial.SendCount(), 1);

    TGetSerialTask none;
    BuildPacket(none, buffer);
    const Bytes noSerial = MakePacket(6, {0xFF, 'x'});
    // An answer that starts with 0xFF still completes the task, but leaves the serial empty.
    EXPECT_EQ(MatchAnswer(none, noSerial.data(), noSerial.size(), &message), kTaskDone);
    EXPECT_TRUE(none.Serial().isEmpty());
}

TEST(TaskQueue, AQueueEndedRightAfterDroppingItsTasksLeavesNothingToRunLater)
{
    // Dropped tasks and a replaced connection are freed on the next turn of the event
    // loop; a queue that ends before that turn (a programmer window closed right after
    // "Отключить") must take those clean-ups with it, or they run on freed memory and
    // the program crashes here.
    {
        // The queue lives on the heap, so it is destroyed at the end of the block, before the
        // event loop gets a turn.
        auto q = std::make_unique<Queue>();
        q->collector.AddTask(std::make_unique<TGetPackMaxSizeTask>());
        q->collector.Disconnect(); // drops the task
        q->collector.Reset();      // retires the connection
    }
    // Turning the event loop lets any deferred clean-up run; the test passes if nothing crashes.
    test::Pump(20);
    SUCCEED();
}

// A device that polled twice before our request arrived answers that request twice.
// The late copy must not be taken for the answer to the next chunk or the next task.
TEST(TaskQueue, ALateDuplicateAnswerIsDroppedAndADifferentOneStillFails)
{
    Queue q;
    Bytes image(1500);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = std::uint8_t(i);
    // The first four bytes give the size less 8: 1500-8 = 1492. The read therefore takes 1024
    // bytes, then the last 476.
    link::WriteU32(image.data(), std::uint32_t(image.size() - 8)); // N: the image is 1500 bytes
    // An answer holds the address, the length, status 0 and then that slice of the image.
    auto readAnswer = [&](std::uint32_t address, std::uint32_t length) {
        Bytes payload = U32s({address, length}, {0});
        payload.insert(payload.end(), image.begin() + address, image.begin() + address + length);
        return MakePacket(9, payload);
    };
    std::vector<std::uint8_t> states;
    Bytes read;
    TProgTask *task =
        q.collector.AddTask(std::make_unique<TReadTask>(QStringLiteral("Чтение конфигурации"), 1024),
                            [&](TProgTask &t, std::uint8_t s, QString &) {
                                states.push_back(s);
                                if (s == kTaskDone)
                                    read = static_cast<TReadTask &>(t).Image();
                            });
    q.Feed(Queue::Poll());
    q.Feed(Queue::Poll()); // the device polled twice: both polls get the request
    const Bytes first = readAnswer(0, 1024);
    q.Feed(first);
    q.Feed(Queue::Poll());
    // This second copy of the chunk-0 answer arrives while the chunk at 1024 is pending. It is
    // dropped, so the task neither fails nor moves on.
    q.Feed(first); // the answer to the second copy of the request
    EXPECT_EQ(q.collector.CurrentTask(), task) << q.messages.back().toStdString();
    EXPECT_EQ(link::ReadU32(q.LastPayload().data()), 1024u); // the next chunk is asked for
    q.Feed(readAnswer(1024, 476));
    EXPECT_EQ(states, (std::vector<std::uint8_t>{kTaskRunning, kTaskDone}));
    EXPECT_EQ(read, image);

    // Across tasks of one run: the copy of file 1's verification reaches file 2's task.
    std::vector<std::uint8_t> verified;
    // Two verify tasks are queued, for file indices 0 and 1. The doubled poll sends file 0's
    // request twice.
    for (std::uint8_t index : {0, 1})
        q.collector.AddTask(std::make_unique<TVerifyFileTask>(index, 5, 7),
                            [&](TProgTask &, std::uint8_t s, QString &) {
                                if (s >= kTaskFailed)
                                    verified.push_back(s);
                            });
    q.Feed(Queue::Poll());
    q.Feed(Queue::Poll());
    q.Feed(MakePacket(12, {0, 0}));
    // The first {0, 0} completes file 0. The second arrives while file 1's task is current and is
    // dropped as the copy; as a single answer it would fail with the wrong-file message.
    q.Feed(MakePacket(12, {0, 0}));
    q.Feed(Queue::Poll());
    q.Feed(MakePacket(12, {1, 0}));
    EXPECT_EQ(verified, (std::vector<std::uint8_t>{kTaskDone, kTaskDone}));

    // One copy per extra request, no more: a third answer to two requests is wrong.
    auto data = std::make_shared<const Bytes>(2048, 0x11);
    std::vector<QString> reasons;
    q.collector.AddTask(std::make_unique<TWriteTask>(7, QStringLiteral("w"), 0, data, 0, 2048, 1024),
                        [&](TProgTask &, std::uint8_t s, QString &message) {
                            if (s == kTaskFailed)
                                reasons.push_back(message);
                        });
    q.Feed(Queue::Poll());
    q.Feed(Queue::Poll());
    // Two polls send the first chunk twice. The first answer is accepted, the second matches the
    // extra request and is dropped, and the third is judged against the chunk at 1024 and fails.
    q.Feed(MakePacket(7, U32s({0, 1024}, {0})));
    q.Feed(MakePacket(7, U32s({0, 1024}, {0}))); // dropped
    q.Feed(MakePacket(7, U32s({0, 1024}, {0}))); // nothing asked for it
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0],
              QStringLiteral("Ошибка: на команду записи вернулся другой адрес: 0 вместо 1024 (w)."));

    // Answers to single requests are never taken for copies: a new task (here in a new
    // run of the queue) may get the very same answer.
    q.collector.AddTask(std::make_unique<TVerifyFileTask>(0, 5, 7),
                        [&](TProgTask &, std::uint8_t s, QString &) {
                            if (s >= kTaskFailed)
                                verified.push_back(s);
                        });
    q.Feed(Queue::Poll());
    // This is a single request in a new run, so the same bytes as an earlier dropped copy are
    // taken as its answer.
    q.Feed(MakePacket(12, {0, 0}));
    EXPECT_EQ(verified.size(), 3u);
}

TEST(TaskQueue, TheSilenceTimeoutNeverEndsAConnectionEarly)
{
    // A timer allowed 5 % of slack moves a 1000 ms timeout that ends 600 to 740 ms into
    // a second 50 ms earlier, towards the half-second mark: start then.
    Queue q;
    q.collector.SetSilenceTimeout(1000);
    qint64 ended = -1;
    QElapsedTimer clock;
    q.collector.OnMessage = [&](const QString &text) {
        if (text.startsWith(QStringLiteral("Timeout")))
            ended = clock.elapsed();
    };
    const auto msInSecond = [] {
        using namespace std::chrono;
        // Milliseconds within the current second of the steady clock.
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() % 1000;
    };
    // The wait spins until the clock is 600 to 739 ms into a second.
    while (msInSecond() < 600 || msInSecond() >= 740) // a loaded machine may miss a single millisecond
        QThread::usleep(200);
    clock.start();
    // The stopwatch starts just before the poll that restarts the 1000 ms timer.
    q.Feed(Queue::Poll()); // restarts the timer
    ASSERT_TRUE(test::WaitUntil([&] { return ended >= 0; }, 5000));
    // The timeout may end at most 2 ms before its full 1000 ms.
    EXPECT_GE(ended, 998);
}
