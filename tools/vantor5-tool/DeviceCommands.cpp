// device read / write / write-file / flash: programming sessions without a display.

#include "Commands.h"
#include "UsbChoice.h"

#include "app/FileIo.h"
#include "link/Comm32.h"
#include "programming/ConfigImage.h"
#include "programming/ProgSession.h"
#include "json/JsonText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <set>

#include <unistd.h>

namespace vantor::tool {
namespace {

using programming::Outcome;
using programming::ProgOptions;
using programming::Question;
using programming::TProgSession;

// Registers the connection options shared by read, write, write-file and flash, so each subcommand
// accepts and documents the same set. For --usb, LooksLikeUsbIds decides whether the next argument
// is its ids.
void AddConnectionOptions(ArgParser &parser)
{
    parser.AddOption("--port", "P", "последовательный порт: имя (ttyUSB0) или путь (/tmp/vantor-sim)");
    parser.AddOptionalValue("--usb", "VID:PID",
                            "вместо порта USB-устройство с этими кодами (шестнадцатеричные, по умолчанию "
                            "1002:6666); библиотека libusb-0.1.so.4 или файл из VANTOR5_LIBUSB",
                            LooksLikeUsbIds);
    parser.AddOption("--serial", "N",
                     "подключиться к устройству с серийным номером N (порт: 0..65535; USB: серийный номер "
                     "USB-устройства, когда их несколько)");
    parser.AddOption("--tries", "N", "число попыток подключения (по умолчанию 5)");
    parser.AddOption("--delay", "MS", "пауза между попытками, мс (по умолчанию 1000)");
    parser.AddOption("--log", "FILE", "записать журнал обмена в файл (строки \"[мс] текст\")");
    parser.AddFlag("--yes", "отвечать \"Да\" на вопросы (продолжить, повторить запись, заменить файл)");
    parser.AddFlag("--no", "отвечать \"Нет\" на вопросы (так и без параметров)");
    parser.AddFlag("--quiet", "не печатать сообщения о ходе работы");
    parser.AddOption(
        "--stall", "S",
        "прервать, если устройство S секунд не продвигает операцию (по умолчанию 60; 0 - ждать всегда)");
}

// Returns nullopt when the option is absent, after writing fallback to *out, and when the value is
// valid, after writing it. Text that is not an integer, or is outside [low, high], prints the
// range and returns kExitUsage. Example: "--tries 0" against 1..100 fails, and an absent --tries
// gives 5.
std::optional<int> ParseNumber(const ArgParser &parser, const std::string &key, int low, int high,
                               int fallback, int *out)
{
    if (!parser.Has(key)) {
        *out = fallback;
        return std::nullopt;
    }
    bool ok = false;
    const int value = QString::fromStdString(parser.Value(key)).toInt(&ok);
    if (!ok || value < low || value > high) {
        std::cerr << "vantor5-tool: " << key << ": ожидается число от " << low << " до " << high << "\n";
        return kExitUsage;
    }
    *out = value;
    return std::nullopt;
}

// Runs one operation: connect, wait for the session, run the command, disconnect.
class DeviceRun {
public:
    // parser_ is kept by reference, so the parser must outlive this object. tag and mode go to the
    // session as the device type and operation, and input holds the bytes to write (empty for read
    // and flash).
    DeviceRun(const ArgParser &parser, int tag, int mode, std::string input)
        : parser_(parser), tag_(tag), mode_(mode), input_(std::move(input))
    {}

    // Filled in by the caller before Run. soundBaseDir goes into the session options, firmwarePath
    // answers the session's firmware file request, and soundOutputDir is where saved sound files
    // go (the current directory when empty).
    QString soundBaseDir;
    QString firmwarePath;
    QString soundOutputDir;

    // The exit code; *result gets the work stream of a read.
    int Run(std::string *result)
    {
        // Conflicting answers and connection choices are rejected as usage errors before anything
        // is opened.
        if (parser_.Has("--yes") && parser_.Has("--no")) {
            std::cerr << "vantor5-tool: --yes и --no вместе не допускаются\n";
            return kExitUsage;
        }
        const bool usb = parser_.Has("--usb");
        // The comparison is true when both or neither are given, and usb tells which case it is,
        // choosing the message.
        if (usb == parser_.Has("--port")) {
            std::cerr << (usb ? "vantor5-tool: --port и --usb вместе не допускаются\n"
                              : "vantor5-tool: нужен параметр --port или --usb\n");
            return kExitUsage;
        }
        if (mode_ == programming::kModeWrite || mode_ == programming::kModeWriteFile)
            if (const auto why = programming::ImageTooLarge(input_.size()))
                return Fail(why->toStdString()); // the device is not even opened
        ProgOptions options;
        // Retry count and delay go straight into the session options, with defaults of 5 tries and
        // 1000 ms.
        if (auto exit = ParseNumber(parser_, "--tries", 1, 100, 5, &options.comConnectTryCount))
            return *exit;
        if (auto exit = ParseNumber(parser_, "--delay", 0, 60000, 1000, &options.comIntervalDelay))
            return *exit;
        if (usb) {
            const std::string idsText = parser_.Value("--usb");
            // A bare --usb uses the default ids. Text that ParseUsbIds rejects is a usage error.
            const auto ids =
                idsText.empty() ? std::optional<UsbIds>(UsbIds{0x1002, 0x6666}) : ParseUsbIds(idsText);
            if (!ids) {
                std::cerr << "vantor5-tool: --usb: нужны коды VID:PID в шестнадцатеричном виде, например "
                             "1002:6666\n";
                return kExitUsage;
            }
            // On USB, --serial is passed as text to pick among several devices. On the port branch
            // below, it must be an integer from 0 to 65535.
            const UsbChoice choice = ChooseUsbDevice(
                *ids, parser_.Has("--serial") ? std::optional<std::string>(parser_.Value("--serial"))
                                              : std::nullopt);
            if (!choice.device)
                return Fail(choice.error);
            options.connectType = link::kConnectUsb;
            options.usbDevice = *choice.device;
            // The device caption becomes the port name that the connection failure message prints.
            options.port = choice.device->caption;
        } else {
            options.port = QString::fromStdString(parser_.Value("--port"));
            int serial = -1;
            if (auto exit = ParseNumber(parser_, "--serial", 0, 65535, -1, &serial))
                return *exit;
            // The -1 fallback means no serial was asked for, so selectSerial is left unset.
            if (serial >= 0)
                options.selectSerial = std::uint16_t(serial);
        }
        options.soundBaseDir = soundBaseDir;
        options.logTraffic = parser_.Has("--log");
        int stallSeconds = 60;
        // --stall 0 turns the stall check off; the accepted range runs up to a day, 86400 seconds.
        if (auto exit = ParseNumber(parser_, "--stall", 0, 86400, 60, &stallSeconds))
            return *exit;

        QFile log;
        if (parser_.Has("--log")) {
            log.setFileName(QString::fromStdString(parser_.Value("--log")));
            // The log is opened and truncated before the session exists, so an unwritable path
            // fails without touching the device.
            if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
                return BadInput(parser_.Value("--log"), log.errorString().toStdString());
        }
        const bool quiet = parser_.Has("--quiet");
        const bool yes = parser_.Has("--yes");
        // The redrawn progress bar and its line clearing are used only when stderr is a terminal
        // and --quiet is absent.
        const bool bar = isatty(STDERR_FILENO) && !quiet;

        TProgSession session(tag_, mode_, input_, options);
        std::optional<Outcome> outcome;
        QElapsedTimer transfer;
        session.OnLog = [&](qint64 ms, const QString &text) {
            if (log.isOpen())
                log.write(QStringLiteral("[%1] %2\n").arg(ms).arg(text).toUtf8());
        };
        QElapsedTimer activity; // the last sign that the operation moves on
        activity.start();
        QString lastStatus;
        // Every status restarts the stall timer, even a repeat that is not printed. Printed texts
        // go into printed_, so Fail and OnError do not print them again.
        session.OnStatus = [&](const QString &text) {
            activity.restart();
            if (quiet || text == lastStatus) // a failed connection repeats its last try's reason
                return;
            lastStatus = text;
            if (bar)
                std::cerr << "\r\033[K";
            std::cerr << text.toStdString() << "\n";
            printed_.insert(text.toStdString());
        };
        // A total of 0 or less clears the bar and invalidates the transfer timer, so the next
        // transfer's rate starts from its own beginning. Example: 51200 of 102400 bytes after 2000
        // ms fills 15 of 30 cells and shows 25.0 KB/s.
        session.OnProgress = [&](qint64 done, qint64 total) {
            activity.restart();
            if (!bar)
                return;
            if (total <= 0) {
                std::cerr << "\r\033[K" << std::flush;
                transfer.invalidate();
                return;
            }
            if (!transfer.isValid())
                transfer.start();
            const int width = 30;
            const int filled = int(width * done / total);
            // Elapsed time is floored at 1 ms, so the first update cannot divide by zero.
            const double seconds = std::max<qint64>(1, transfer.elapsed()) / 1000.0;
            char line[160];
            std::snprintf(line, sizeof line, "\r[%s%s] %lld из %lld байт, %.1f КБ/с",
                          std::string(std::size_t(filled), '#').c_str(),
                          std::string(std::size_t(width - filled), ' ').c_str(), static_cast<long long>(done),
                          static_cast<long long>(total), done / seconds / 1024.0);
            std::cerr << line << std::flush;
        };
        // Every question gets the same answer: yes with --yes, otherwise no. Unless quiet, the
        // question is echoed on one line with the answer appended.
        session.Ask = [&](Question, const QString &text) {
            if (!quiet)
                std::cerr << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toStdString()
                          << (yes ? " - Да\n" : " - Нет\n");
            return yes;
        };
        // Each distinct error text is printed once, and a text already shown as a status line is
        // skipped.
        session.OnError = [&](const QString &text) {
            const std::string line =
                QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toStdString();
            if (printed_.insert(line).second)
                std::cerr << "vantor5-tool: " << line << "\n";
        };
        session.ChooseFirmwareFile = [&](const QString &) { return firmwarePath; };
        // An existing target is kept unless --yes is given; an empty string is then returned
        // instead of a path. The index is shown 1-based.
        session.ChooseSoundSavePath = [&](int index, const QString &name) {
            const QString target =
                QDir(soundOutputDir.isEmpty() ? QDir::currentPath() : soundOutputDir).filePath(name);
            if (QFileInfo::exists(target) && !yes) {
                std::cerr << "vantor5-tool: звуковой файл " << index + 1
                          << " не сохранён: " << target.toStdString() << " уже есть (--yes заменяет)\n";
                return QString();
            }
            if (!quiet)
                std::cerr << "Звуковой файл " << index + 1 << " сохранён в " << target.toStdString() << "\n";
            return target;
        };
        // outcome stays empty until the session reports that it finished; the waits below test
        // this.
        session.OnFinished = [&](const Outcome &o) { outcome = o; };

        // A device may keep polling without ever answering a command: that is no
        // progress, in the session's set-up (serial number, pack size) as in the operation.
        const auto stalled = [&] {
            return stallSeconds > 0 && activity.elapsed() > qint64(stallSeconds) * 1000;
        };
        const std::string stallText =
            "устройство не продвигает операцию " + std::to_string(stallSeconds) + " с: прервано";
        // For a serial port, the state is read right after Connect without a wait. For USB, the
        // code waits up to 5 s for the state to become connected or disconnected.
        session.Connect();
        if (usb) {
            // A USB connection counts once the device has sent something.
            QElapsedTimer waited;
            waited.start();
            WaitUntil([&] {
                return session.ConnectionState() == link::kStateConnected ||
                       session.ConnectionState() == link::kStateDisconnected || waited.elapsed() > 5000;
            });
        }
        if (session.ConnectionState() != link::kStateConnected)
            return Fail("не удалось подключиться к " + options.port.toStdString());
        // The timer is restarted so time spent connecting does not count toward the stall limit of
        // session set-up.
        activity.restart();
        const bool ready = WaitUntil([&] {
            return session.CanRunCommand() || session.IsSessionFailed() ||
                   session.ConnectionState() == link::kStateDisconnected || stalled();
        });
        // A stall is reported only if the wait ended, the timer ran out and the session had not
        // failed on its own. Every other way of ending without readiness gets the generic message.
        if (!session.CanRunCommand()) {
            const bool stall = ready && stalled() && !session.IsSessionFailed();
            session.Disconnect();
            return Fail(stall ? stallText : "сеанс с устройством не установлен");
        }
        // The stall timer restarts for the operation itself, and the wait ends on an outcome or a
        // stall.
        session.RunCommand();
        activity.restart();
        WaitUntil([&] { return outcome.has_value() || stalled(); });
        // A stall disconnects and fails. In all other cases the disconnect happens after the wait,
        // and the bar line is cleared.
        if (!outcome && stalled()) {
            session.Disconnect();
            return Fail(stallText);
        }
        session.Disconnect();
        if (bar)
            std::cerr << "\r\033[K";
        if (!outcome)
            return Fail("операция не завершилась");
        // A failed outcome shows its own message, or a default text when the message is empty. The
        // work stream is copied only on success and only when result is given.
        if (!outcome->ok)
            return Fail(outcome->message.isEmpty() ? std::string("операция не выполнена")
                                                   : outcome->message.toStdString());
        if (result)
            *result = session.WorkStream();
        return kExitOk;
    }

private:
    // Each text once: a failure already shown as a status line or an error is not repeated.
    int Fail(const std::string &what)
    {
        // Returns kExitBadInput whether or not it printed.
        if (printed_.insert(what).second)
            std::cerr << "vantor5-tool: " << what << "\n";
        return kExitBadInput;
    }

    // Runs the event loop until the condition holds; false when the connection is gone
    // for good (no reconnect in sight) is left to the caller's condition.
    template <typename Condition>
    static bool WaitUntil(Condition condition)
    {
        // A 10 ms timer polls the condition inside a local event loop, so session signals keep
        // arriving while waiting. The loop is skipped when the condition already holds, and the
        // returned value is a final fresh check.
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (condition())
                loop.quit();
        });
        tick.start(10);
        if (!condition())
            loop.exec();
        return condition();
    }

    const ArgParser &parser_;
    std::set<std::string> printed_;
    int tag_;
    int mode_;
    std::string input_;
};

// *tag is 0 when an optional --type is absent, and the result is then kExitOk. TagForName
// returning 0 marks an unknown name and gives a usage error. Callers return any nonzero result as
// the exit code.
int TypeTag(const ArgParser &parser, bool required, int *tag)
{
    *tag = 0;
    if (!parser.Has("--type")) {
        if (!required)
            return kExitOk;
        std::cerr << "vantor5-tool: нужен параметр --type\n";
        return kExitUsage;
    }
    *tag = programming::TagForName(QString::fromStdString(parser.Value("--type")));
    if (*tag == 0) {
        std::cerr << "vantor5-tool: --type: неизвестный тип устройства " << parser.Value("--type")
                  << " (vantor5, revur, orsin, whmeter, sollo, navet или 1..6)\n";
        return kExitUsage;
    }
    return kExitOk;
}

int RunRead(const Args &args)
{
    ArgParser parser("device read --port P|--usb [VID:PID] [--type TYPE] [-o OUT.json]",
                     "Читает конфигурацию из устройства и выводит текст JSON. С --type проверяет, что в ней\n"
                     "есть раздел этого типа; для sollo недостающие звуковые файлы читаются из устройства\n"
                     "и сохраняются рядом с OUT (или в текущей папке).");
    AddConnectionOptions(parser);
    parser.AddOption("--type", "TYPE",
                     "тип устройства: vantor5, revur, orsin, whmeter, sollo, navet или 1..6");
    parser.AddOption("-o|--output", "OUT", "куда записать текст (по умолчанию стандартный вывод)");
    if (auto exit = ParseArguments(parser, args, 0, 0))
        return *exit;
    int tag = 0;
    if (int exit = TypeTag(parser, false, &tag))
        return exit;
    DeviceRun run(parser, tag, programming::kModeRead, {});
    const std::string out = parser.Value("--output");
    // Sound files go to the absolute folder of OUT. With standard output, soundOutputDir stays
    // empty and the current directory is used.
    if (!out.empty())
        run.soundOutputDir = QFileInfo(QString::fromStdString(out)).absolutePath();
    std::string text;
    if (int exit = run.Run(&text))
        return exit;
    // With --type, the text read must parse as a JSON object holding that type's root key. This is
    // checked only after the device work is done, and the error names USB or the port.
    if (tag != 0) {
        const auto root = json::ParseObject(text);
        const std::string key = programming::RootKeyForTag(tag).toStdString();
        if (!root || !root->contains(key))
            return BadInput(parser.Has("--usb") ? std::string("USB") : parser.Value("--port"),
                            "в конфигурации устройства нет раздела \"" + key + "\"");
    }
    std::string error;
    if (!WriteOutput(out, text, &error))
        return BadInput(out.empty() ? "stdout" : out, error);
    return kExitOk;
}

int RunWrite(const Args &args)
{
    ArgParser parser("device write --port P|--usb [VID:PID] --type TYPE DOC",
                     "Записывает в устройство раздел TYPE документа DOC (.vt5 или .json); остальные разделы\n"
                     "конфигурации устройства сохраняются. Для sollo сначала записываются звуковые файлы\n"
                     "(относительные пути - от папки DOC).");
    AddConnectionOptions(parser);
    parser.AddOption("--type", "TYPE",
                     "тип устройства: vantor5, revur, orsin, whmeter, sollo, navet или 1..6");
    if (auto exit = ParseArguments(parser, args, 1, 1))
        return *exit;
    int tag = 0;
    if (int exit = TypeTag(parser, true, &tag))
        return exit;
    const std::string &path = parser.Positionals()[0];
    std::string error;
    const auto document = ReadDocument(path, &error);
    if (!document)
        return BadInput(path, error);
    const std::string key = programming::RootKeyForTag(tag).toStdString();
    if (!document->contains(key))
        return BadInput(path, "в документе нет раздела \"" + key + "\"");
    // Only the chosen section is sent, in an object under the same key rendered compactly. Other
    // sections of DOC are not written.
    json::Json member = json::Json::object();
    member[key] = (*document)[key];
    DeviceRun run(parser, tag, programming::kModeWrite, json::RenderCompact(member));
    // Relative sound paths are resolved from the document's absolute folder.
    run.soundBaseDir = QFileInfo(QString::fromStdString(path)).absolutePath();
    return run.Run(nullptr);
}

int RunWriteFile(const Args &args)
{
    ArgParser parser("device write-file --port P|--usb [VID:PID] FILE.json",
                     "Записывает в устройство все разделы документа FILE.json; прочие разделы конфигурации\n"
                     "устройства сохраняются.");
    AddConnectionOptions(parser);
    if (auto exit = ParseArguments(parser, args, 1, 1))
        return *exit;
    const std::string &path = parser.Positionals()[0];
    std::string error;
    // write-file sends the file's bytes unparsed, with tag 0.
    const auto bytes = ReadInput(path, &error);
    if (!bytes)
        return BadInput(path, error);
    DeviceRun run(parser, 0, programming::kModeWriteFile, *bytes);
    return run.Run(nullptr);
}

int RunFlash(const Args &args)
{
    ArgParser parser("device flash --port P|--usb [VID:PID] FILE.mff",
                     "Обновляет прошивку устройства (устройство должно быть в режиме загрузчика).");
    AddConnectionOptions(parser);
    if (auto exit = ParseArguments(parser, args, 1, 1))
        return *exit;
    DeviceRun run(parser, 0, programming::kModeFirmware, {});
    run.firmwarePath = QString::fromStdString(parser.Positionals()[0]);
    // A missing firmware file is rejected before Run, so no connection is made.
    if (!QFileInfo(run.firmwarePath).isFile())
        return BadInput(parser.Positionals()[0], "файл не найден");
    return run.Run(nullptr);
}

} // namespace

// Dispatches on the first argument and hands the rest to the matching subcommand.
int RunDevice(const Args &args)
{
    static const struct {
        const char *name;
        int (*run)(const Args &);
    } commands[] = {
        {"read", RunRead}, {"write", RunWrite}, {"write-file", RunWriteFile}, {"flash", RunFlash}};
    const std::string name = args.empty() ? std::string() : args[0];
    for (const auto &command : commands)
        if (name == command.name)
            return command.run(Args(args.begin() + 1, args.end()));
    // -h and --help print the list to stdout and return kExitOk. A missing or unknown name prints
    // it to stderr and returns kExitUsage, with an unknown-command line only when a name was
    // given.
    std::ostream &out = (name == "--help" || name == "-h") ? std::cout : std::cerr;
    if (!name.empty() && &out == &std::cerr)
        out << "vantor5-tool: неизвестная команда device " << name << "\n\n";
    out << "Использование: vantor5-tool device КОМАНДА --port P|--usb [VID:PID] [ПАРАМЕТРЫ]\n\n"
           "  read        прочитать конфигурацию из устройства\n"
           "  write       записать раздел документа в устройство\n"
           "  write-file  записать все разделы документа JSON в устройство\n"
           "  flash       обновить прошивку\n\n"
           "Справка по команде: vantor5-tool device КОМАНДА --help\n"
           "Код выхода 0 только когда операция действительно выполнена.\n";
    return &out == &std::cout ? kExitOk : kExitUsage;
}

} // namespace vantor::tool
