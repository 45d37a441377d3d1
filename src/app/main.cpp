// The configurator's entry point.
#include "app/AppDataPaths.h"
#include "app/Startup.h"
#include "app/UMain.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// Printed for --help or -h straight to stdout, before any QApplication exists, so asking for help
// needs no display or session.
constexpr char kHelp[] =
    "Использование: vantor5 [ФАЙЛ.vt5 | /as]\n"
    "\n"
    "Конфигуратор устройств семейства Vantor-5: создаёт, открывает и сохраняет конфигурации\n"
    "Vantor-5, Pelmar-3, Orsin-3, Rudex, Sollo-4 и Navet, записывает их в устройства и читает\n"
    "из них по последовательному порту или USB, обновляет прошивку и показывает по секундам\n"
    "план светофорного объекта.\n"
    "\n"
    "  ФАЙЛ.vt5   открыть этот файл конфигурации\n"
    "  /as        сделать программу обработчиком файлов *.vt5 для этого пользователя\n"
    "  --help     показать эту справку\n"
    "  --version  показать версию программы\n"
    "\n"
    "Переменные окружения:\n"
    "  VANTOR5_DEBUG=1      показать страницы «Схема» и «Конфигурация» окна Vantor-5\n"
    "  VANTOR5_EXTRA_PORTS  дополнительные пути портов через двоеточие (псевдотерминалы, мосты)\n"
    "  VANTOR5_LIBUSB       путь к библиотеке libusb 0.1 (по умолчанию libusb-0.1.so.4)\n"
    "\n"
    "Настройки хранятся в ~/.local/share/Morvane Ltd/vantor5/. Команды без окна:\n"
    "vantor5-tool --help.\n";

// True when the command line only asks for help or the version: answered without a display.
bool AnswerInformationRequest(int argc, char *argv[])
{
    // Every argument is checked, not only the first, so "FILE.vt5 --help" also just prints help;
    // the first informational flag met wins, e.g. "--version --help" prints only the version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // VANTOR_VERSION has to expand to a string literal: it fills %s here and
            // QStringLiteral in main.
            std::printf("vantor5 %s\n", VANTOR_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs before QApplication is built, so these requests work without a display.
    if (AnswerInformationRequest(argc, argv))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VANTOR_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vantor5-project"));
    vantor::InstallRussianTranslations(app);

    vantor::ApplicationSession session;
    vantor::StartupOptions options;
    options.programFolder = vantor::ProgramFolder();
    // mid(1) drops the program path, leaving only the user's arguments (a file name or /as) for
    // the session.
    options.arguments = QApplication::arguments().mid(1);
    // The session is a local of main and must outlive exec(); a failed start ends with exit code 1
    // before the event loop runs.
    if (!session.Start(options))
        return 1;
    // The event loop's return value becomes the program's exit code.
    return QApplication::exec();
}
