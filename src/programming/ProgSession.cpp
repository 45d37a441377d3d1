// TProgSession: connecting, the session flags, reconnects and the job timer.
#include "programming/ProgSession.h"

#include "link/Comm32.h"
#include "json/JsonText.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace vantor::programming {

// Port, USB device and silence timeout are applied here and again in SetOptions; both places must
// stay in step.
TProgSession::TProgSession(int deviceTag, int mode, std::string input, ProgOptions options)
    : tag_(deviceTag), mode_(mode), input_(std::move(input)), options_(std::move(options)),
      collector_(options_.connectType)
{
    collector_.SetPortName(options_.port);
    if (options_.connectType == link::kConnectUsb)
        collector_.SetUsbDevice(options_.usbDevice);
    collector_.SetSilenceTimeout(options_.silenceTimeoutMs);
    collector_.OnConnectionState = [this](std::uint8_t state) { OnConnectionState(state); };
    collector_.OnMessage = [this](const QString &text) {
        // Kept so that a lost connection or a port that failed to open can report the queue's last
        // message.
        lastQueueMessage_ = text;
        Status(text);
    };
    collector_.OnQueueStarted = [this] {
        // busy_ mirrors a queue run; CanRunCommand refuses while it is set.
        busy_ = true;
        Changed();
    };
    collector_.OnQueueFinished = [this] {
        busy_ = false;
        // Progress is reset to 0/0 at the end of every queue run.
        if (OnProgress)
            OnProgress(0, 0);
        Changed();
        // From step 10 of a sound read, each finished queue advances the chain by one step. The
        // next step is deferred through singleShot(0), so it runs after this callback returns.
        if (readingSounds_ && step_ >= 10) {
            if (collector_.LastResult() != kTaskDone) {
                // The step's last task failed: the read stops with that task's message.
                Finish(false, lastStatus_);
                return;
            }
            const int step = ++step_;
            // The destructor resets alive_, so a deferred lambda that fires after destruction sees
            // an expired pointer and does nothing.
            std::weak_ptr<bool> alive = alive_;
            QTimer::singleShot(0, [this, alive, step] {
                if (!alive.expired())
                    SoundReadStep(step);
            });
        }
    };
    ApplyTrafficLog();
    // Reconnect requests are deferred to the event loop and ignored while a connect loop runs.
    collector_.OnReconnectRequest = [this] {
        std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(0, [this, alive] {
            if (alive.expired() || connectLoop_)
                return;
            // Our own disconnect: no second, automatic reconnect from the state change.
            userOperation_ = true;
            collector_.Disconnect(true);
            userOperation_ = false;
            Connect();
        });
    };
    // Each Schedule arms one RunJob. A second Schedule before the timeout restarts the timer and
    // replaces job_, so only the last job runs.
    jobTimer_.setSingleShot(true);
    QObject::connect(&jobTimer_, &QTimer::timeout, [this] { RunJob(); });
}

// alive_ is invalidated first so pending lambdas become no-ops. The callbacks are cleared so the
// disconnect below reaches no listener. stopRequested_ and userOperation_ make that disconnect
// count as the user's, so no reconnect job is scheduled.
TProgSession::~TProgSession()
{
    *alive_ = false;
    alive_.reset();
    jobTimer_.stop();
    OnChanged = nullptr;
    OnStatus = nullptr;
    OnLog = nullptr;
    OnFinished = nullptr;
    stopRequested_ = true;
    userOperation_ = true;
    collector_.Disconnect(true);
}

void TProgSession::ApplyTrafficLog()
{
    // Installs or removes the hex-dump callback to match options_; it is called from the
    // constructor and from SetOptions.
    if (options_.logTraffic)
        collector_.OnTraffic = [this](const QString &line) { Log(line); };
    else
        collector_.OnTraffic = nullptr;
}

bool TProgSession::SetOptions(ProgOptions options)
{
    // Refused while a connect loop runs or the line is in any state but disconnected.
    if (connectLoop_ || collector_.State() != link::kStateDisconnected)
        return false;
    if (options.connectType != collector_.ConnectType())
        collector_.SetConnectType(options.connectType);
    options_ = std::move(options);
    collector_.SetPortName(options_.port);
    if (options_.connectType == link::kConnectUsb)
        collector_.SetUsbDevice(options_.usbDevice);
    collector_.SetSilenceTimeout(options_.silenceTimeoutMs);
    ApplyTrafficLog();
    established_ = false; // another port may lead to another device
    return true;
}

qint64 TProgSession::Ticks()
{
    // CLOCK_MONOTONIC: milliseconds since the system started.
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

void TProgSession::Log(const QString &text)
{
    if (OnLog)
        OnLog(Ticks(), text);
}

void TProgSession::Status(const QString &text)
{
    // Remembered so that Finish, after a declined question or a user disconnect, can repeat the
    // last status as the outcome message.
    lastStatus_ = text;
    if (OnStatus)
        OnStatus(text);
    Log(text);
}

void TProgSession::Changed()
{
    if (OnChanged)
        OnChanged();
}

QString TProgSession::PortCaption() const
{
    // The USB device's caption comes first, then a configured caption, then the transport
    // provider's display name.
    if (options_.connectType == link::kConnectUsb)
        return options_.usbDevice.caption;
    if (!options_.portCaption.isEmpty())
        return options_.portCaption;
    return const_cast<TTaskCollector &>(collector_).Connection().Provider().GetDisplayName();
}

bool TProgSession::CanRunCommand() const
{
    // connected_ becomes true only once the session is set up: after the pack size is agreed in
    // write and firmware modes, or at once in read mode.
    return collector_.State() == link::kStateConnected && connected_ && !busy_ && !operationActive_;
}

TProgTask::ProgressCallback TProgSession::Progress()
{
    // Forwards only the byte position and total of the running task to OnProgress.
    return [this](TProgTask &, int, std::int64_t position, std::int64_t total) {
        if (OnProgress)
            OnProgress(position, total);
    };
}

// ---- connection ----

void TProgSession::OnConnectionState(std::uint8_t state)
{
    if (OnProgress)
        OnProgress(0, 0);
    // Disconnects caused by Connect, UserDisconnect or the destructor count as the user's; any
    // other disconnect is a loss and schedules a reconnect.
    const bool byUser = userOperation_ || stopRequested_;
    const QString connectedTo = QStringLiteral("Подключено к \"%1\".").arg(PortCaption());
    switch (state) {
    case link::kStateConnecting:
        connected_ = false;
        busy_ = false;
        Status(QStringLiteral("Подключение..."));
        break;
    case link::kStateConnected:
        // An already established session skips the serial-number and pack-size queries after a
        // reconnect and only reports the port.
        if (established_) {
            connected_ = true;
            Status(connectedTo);
            break;
        }
        sessionFailed_ = false;
        // Over serial the serial number is read from the device by a task; over USB it is taken
        // from the picked device.
        if (options_.connectType == link::kConnectSerial) {
            collector_.AddTask(std::make_unique<TGetSerialTask>(), [this](TProgTask &task, std::uint8_t s,
                                                                          QString &message) {
                if (s == kTaskFailed) {
                    message = QStringLiteral("Не удалось Прочитать серийный номер устройства. ") + message;
                } else if (s == kTaskDone) {
                    serialNumber_ = QString::fromUtf8(static_cast<TGetSerialTask &>(task).Serial());
                    // In read mode no pack-size task follows, so this task's message becomes the
                    // connected message.
                    if (mode_ != kModeRead) {
                        message = QStringLiteral("Серийный номер устройства успешно прочитан.");
                    } else {
                        Log(QStringLiteral("Серийный номер устройства успешно прочитан"));
                        message = QStringLiteral("Подключено к \"%1\".").arg(PortCaption());
                    }
                    Changed();
                }
            });
        } else {
            serialNumber_ = options_.usbDevice.serial;
        }
        // In the other modes the pack size must be agreed. On failure sessionFailed_ is set and
        // connected_ stays false, so CanRunCommand keeps refusing.
        if (mode_ != kModeRead) {
            collector_.AddTask(
                std::make_unique<TGetPackMaxSizeTask>(),
                [this](TProgTask &task, std::uint8_t s, QString &message) {
                    if (s == kTaskFailed) {
                        sessionFailed_ = true;
                        message = QStringLiteral("Подключиться не удалось. Возможно устройство не в "
                                                 "режиме загрузчика. ") +
                                  message;
                    } else if (s == kTaskDone) {
                        established_ = true;
                        connected_ = true;
                        collector_.SetPackSize(static_cast<TGetPackMaxSizeTask &>(task).PackSize());
                        message = QStringLiteral("Подключено к \"%1\".").arg(PortCaption());
                    }
                    Changed();
                });
        } else {
            // Read mode uses a fixed pack size of 1024 and counts the session as established at
            // once.
            collector_.SetPackSize(1024);
            established_ = true;
            connected_ = true;
        }
        // Shown at once; the queued tasks' messages arrive later through OnMessage and replace it.
        Status(QStringLiteral("Подключено"));
        break;
    case link::kStateDisconnecting:
        if (byUser) {
            connected_ = false;
            serialNumber_.clear();
            Status(QStringLiteral("Отключение..."));
        } else if (options_.connectType == link::kConnectSerial) {
            Status(QStringLiteral("Переподключение..."));
        }
        break;
    case link::kStateDisconnected:
        // Tasks were dropped with the connection: nothing runs any more.
        busy_ = false;
        connected_ = false;
        // An interrupted operation is finished with a message chosen by byUser; a loss appends the
        // queue's last message.
        if (operationActive_)
            Finish(false, byUser ? QStringLiteral("Операция прервана пользователем")
                                 : QStringLiteral("Операция прервана: связь с устройством потеряна. ") +
                                       lastQueueMessage_);
        if (byUser) {
            Status(QStringLiteral("Отключено."));
            // Only a stop request forgets the session. The disconnect inside ConnectLoop keeps
            // stopRequested_ false, so established_ survives it.
            if (stopRequested_)
                established_ = false;
        } else {
            // An unintended loss schedules a reconnect after jobDelayMs.
            Schedule(kJobReconnect);
        }
        break;
    }
    Changed();
}

// Runs a nested event loop and polls done every 5 ms until it holds or ms has elapsed. It returns
// at once if done already holds or ms <= 0. Packets and timers are handled meanwhile, which is how
// the state can turn to connected during the wait.
void TProgSession::WaitFor(int ms, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= ms)
            loop.quit();
    });
    tick.start(5);
    if (!done() && ms > 0)
        loop.exec();
}

void TProgSession::Connect()
{
    // A nested call, for example from a reconnect job while WaitFor spins the event loop, is
    // ignored.
    if (connectLoop_)
        return;
    connectLoop_ = true;
    connectRequested_ = true;
    // Held for the whole loop so that disconnects inside it schedule no reconnect.
    userOperation_ = true;
    stopRequested_ = false;
    Changed();
    ConnectLoop();
    userOperation_ = false;
    connectRequested_ = false;
    connectLoop_ = false;
    Changed();
}

void TProgSession::ConnectLoop()
{
    std::weak_ptr<bool> alive = alive_;
    // USB gets a single attempt, and its error becomes the status.
    if (options_.connectType == link::kConnectUsb) {
        try {
            collector_.Connect();
        } catch (const std::exception &e) {
            Status(QString::fromUtf8(e.what()));
        }
        return;
    }
    collector_.Disconnect(true);
    // At least one try is made, even when the configured count is 0 or negative.
    const int tries = std::max(1, options_.comConnectTryCount);
    QString why; // of the last try that failed
    for (int i = 0;; ++i) {
        try {
            // From the second try on, the previous unanswered attempt is torn down first.
            if (i > 0 && collector_.State() != link::kStateConnected)
                collector_.Disconnect(false);
            // Every try: a silence timeout during the previous one switched the line to
            // 115200 baud with its full disconnect.
            link::SetLinkBaudRate(kConnectBaud);
            collector_.Connect();
            // The state fell straight back to disconnected, which means the port could not be
            // opened.
            if (collector_.State() == link::kStateDisconnected)
                why = lastQueueMessage_; // the port could not be opened: the transport says why
            int wait = options_.comIntervalDelay;
            // With select-by-serial the serial number is sent at once, and the wait becomes
            // selectWaitMs instead of the interval.
            if (options_.selectSerial && collector_.State() != link::kStateDisconnected) {
                TProgTask *task =
                    collector_.AddTask(std::make_unique<TSendSerialNumberTask>(*options_.selectSerial));
                collector_.SendNow(*task);
                wait = options_.selectWaitMs;
            }
            // A try succeeds once the device has sent something; it is given the whole
            // interval to do so, the last try too.
            const bool opened = collector_.State() != link::kStateDisconnected;
            WaitFor(wait, [&] {
                return alive.expired() || stopRequested_ || collector_.State() == link::kStateConnected;
            });
            // The port opened but no answer came within the wait, so the message names the port
            // and the baud rate.
            if (opened && !alive.expired() && collector_.State() != link::kStateConnected)
                why = QStringLiteral(
                          "Не удалось подключиться к \"%1\": устройство не отвечает на скорости %2 бод.")
                          .arg(PortCaption())
                          .arg(kConnectBaud);
        } catch (const std::exception &e) {
            why = QString::fromUtf8(e.what());
            Status(why); // ends this try only
        }
        // The session was destroyed during the nested wait, so no member may be touched any more.
        if (alive.expired())
            return;
        // Stops on success, when the tries are used up, or on a user stop; with 5 tries i runs
        // from 0 to 4.
        if (collector_.State() == link::kStateConnected || i + 1 >= tries || stopRequested_)
            break;
    }
    // Giving up goes through UserDisconnect, which clears established_; the reason is shown
    // afterwards and replaces "Отключено.".
    if (collector_.State() != link::kStateConnected && !stopRequested_) {
        UserDisconnect();
        // Not just "Отключено.": no answer, a busy port and a missing one need different help.
        if (!why.isEmpty())
            Status(why);
    }
}

void TProgSession::UserDisconnect()
{
    // The flags are set before disconnecting so the state callbacks treat it as the user's: no
    // reconnect, and established_ is dropped. Any pending job is cancelled.
    stopRequested_ = true;
    userOperation_ = true;
    established_ = false;
    jobTimer_.stop();
    job_ = kJobNone;
    collector_.Disconnect(true);
    if (operationActive_)
        Finish(false, lastStatus_);
    connected_ = false;
    Changed();
}

void TProgSession::Disconnect()
{
    UserDisconnect();
    // Inside a connect loop userOperation_ stays set until Connect itself clears it; the loop sees
    // stopRequested_ and breaks.
    if (!connectLoop_)
        userOperation_ = false;
}

bool TProgSession::RunCommand()
{
    if (!CanRunCommand())
        return false;
    // Set first so that CanRunCommand refuses a second command while this one runs.
    operationActive_ = true;
    Changed();
    if (mode_ == kModeWriteFile) {
        // Bytes that are no JSON document would replace the device's configuration with garbage.
        json::ParseError why;
        // The file is validated before anything touches the device. True is still returned,
        // because the command was handled and finished.
        if (!json::ParseObject(input_, &why)) {
            const QString text =
                QStringLiteral("Файл не является конфигурацией JSON: %1 (строка %2, столбец %3)")
                    .arg(QString::fromStdString(why.reason))
                    .arg(why.line)
                    .arg(why.column);
            Status(text);
            ShowError(text);
            Finish(false, text);
            return true;
        }
    }
    // Both write modes are checked; RefuseOversizedImage finishes the operation itself.
    if ((mode_ == kModeWrite || mode_ == kModeWriteFile) && RefuseOversizedImage())
        return true;
    if (mode_ == kModeFirmware)
        StartFirmware();
    else
        ReadConfiguration();
    return true;
}

// ---- jobs ----

void TProgSession::Schedule(Job job)
{
    job_ = job;
    jobTimer_.start(options_.jobDelayMs);
}

void TProgSession::RunJob()
{
    // Cleared before running, so the job may schedule another.
    const Job job = job_;
    job_ = kJobNone;
    switch (job) {
    case kJobProcessRead: ProcessRead(); break;
    case kJobRepeatWrite:
        // Answering No, or having no Ask callback, finishes with the last status.
        if (AskUser(Question::RepeatWrite,
                    QStringLiteral("Ошибка верификации конфигурации!\r\nПовторить запись?")))
            WriteConfiguration();
        else
            Finish(false, lastStatus_);
        break;
    case kJobWriteAnyway:
        if (AskUser(Question::WriteAfterReadFailure,
                    QStringLiteral(
                        "Не удалось прочитать текущую конфигурацию!\r\nЗапись текущей конфигурации сотрет "
                        "другие записи!\r\nПродолжить?")))
            ContinueWrite();
        else
            Finish(false, lastStatus_);
        break;
    case kJobReconnect:
        // Drops the line if it is still up and resets the queue before connecting again.
        if (connected_)
            collector_.Disconnect(false);
        collector_.Reset();
        Connect();
        break;
    case kJobWriteSounds: WriteSoundFiles(); break;
    case kJobWriteConfig: WriteConfiguration(); break;
    case kJobContinueWrite: ContinueWrite(); break;
    case kJobNone: break;
    }
}

void TProgSession::Finish(bool ok, const QString &message)
{
    // A second Finish is ignored, so only the first outcome is ever delivered.
    if (!operationActive_)
        return;
    operationActive_ = false;
    writing_ = false;
    readingSounds_ = false;
    std::weak_ptr<bool> alive = alive_;
    const Outcome outcome{ok, message};
    Changed();
    // OnFinished is delivered later from the event loop, never from inside the caller.
    QTimer::singleShot(0, [this, alive, outcome] {
        if (!alive.expired() && OnFinished)
            OnFinished(outcome);
    });
}

void TProgSession::ShowError(const QString &text)
{
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(0, [this, alive, text] {
        if (!alive.expired() && OnError)
            OnError(text);
    });
}

bool TProgSession::AskUser(Question question, const QString &text)
{
    Log(text);
    // Without an Ask callback every question is answered No.
    return Ask && Ask(question, text);
}

} // namespace vantor::programming
