// vantor5-tool: converts and checks configuration documents without a display.

#include "Commands.h"

#include <QCoreApplication>

#include <cstring>
#include <iostream>

namespace vantor::tool {

// The table is built once. Both the overview and main's lookup walk it in this order, and the
// first matching name wins.
const std::vector<ToolCommand> &AllCommands()
{
    static const std::vector<ToolCommand> commands = {
        {"decode", "расшифровать файл .vt5 в текст JSON", RunDecode},
        {"encode", "зашифровать документ JSON в файл .vt5", RunEncode},
        {"format", "переписать документ в компактном или многострочном виде", RunFormat},
        {"device", "прочитать, записать конфигурацию или обновить прошивку устройства", RunDevice},
        {"new", "документ новой, пустой конфигурации устройства", RunNew},
        {"roundtrip", "прочитать и снова записать конфигурацию устройства, как это делает конфигуратор",
         RunRoundtrip},
        {"simulate", "прогнать конфигурацию Vantor-5 через модель контроллера по секундам", RunSimulate},
        {"check", "проверить безопасность конфигурации Vantor-5 перед записью в контроллер", RunCheck},
    };
    return commands;
}

namespace {

void PrintOverview(std::ostream &out)
{
    out << "Использование: vantor5-tool КОМАНДА [ПАРАМЕТРЫ]\n\n"
           "Спутник конфигуратора Vantor-5 для командной строки.\n\nКоманды:\n";
    for (const auto &command : AllCommands()) {
        std::string name = command.name;
        // Pads names to 12 characters so the summaries line up; a longer name is kept whole and
        // only pushes its own summary right.
        name.resize(std::max<std::size_t>(name.size(), 12), ' ');
        out << "  " << name << "  " << command.summary << "\n";
    }
    out << "\nСправка по команде: vantor5-tool КОМАНДА --help\n"
           "Код выхода: 0 успех, 1 ошибка во входных данных, 2 ошибка в командной строке.\n";
}

} // namespace
} // namespace vantor::tool

int main(int argc, char *argv[])
{
    using namespace vantor::tool;
    QCoreApplication app(argc, argv); // device commands need the event loop
    // With no command given, the overview goes to stderr with the usage exit code.
    if (argc < 2) {
        PrintOverview(std::cerr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    // Help that is asked for goes to stdout with the success code.
    if (name == "--help" || name == "-h" || name == "help") {
        PrintOverview(std::cout);
        return kExitOk;
    }
    // The command receives only the arguments after its own name.
    for (const auto &command : AllCommands())
        if (name == command.name)
            return command.run(Args(argv + 2, argv + argc));
    // An unknown command prints its name, then the overview, and exits with the usage code.
    std::cerr << "vantor5-tool: неизвестная команда " << name << "\n\n";
    PrintOverview(std::cerr);
    return kExitUsage;
}
