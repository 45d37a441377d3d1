// new, roundtrip: documents made by the configurator's own writers and readers (Vantor-5
// here, Pelmar-3 through PelmarCommands, Rudex, Navet, Orsin-3 and Sollo-4 through DeviceDocuments).

#include "Commands.h"
#include "DeviceDocuments.h"

#include "app/ConfigScrambler.h"
#include "app/DeviceTypes.h"
#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "models/ModelLibrary.h"
#include "models/VantorModels.h"

#include <QCoreApplication>

namespace vantor::tool {

// Returns early once models exist, so repeated calls load the plugins only once. Plugin load
// failures become warnings on stderr, flattened to one line each, and do not stop the command.
void LoadBlockModels()
{
    if (!VantorModels().empty())
        return;
    LoadModelPlugins(ModelLibrary::ComponentsFolder(QCoreApplication::applicationDirPath()),
                     [](const PluginLoadError &error) {
        std::cerr << "vantor5-tool: предупреждение: "
                  << error.Text().replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toStdString() << "\n";
    });
}

namespace {

// Renders compact output unless --indented is given, but a scrambled output file name replaces
// that text with the scrambled indented rendering, whatever the flag says. When a write fails, the
// error names "stdout" if no output file was given.
int Emit(const ArgParser &parser, const json::Json &root)
{
    const std::string out = parser.Value("--output");
    std::string text =
        json::Render(root, parser.Has("--indented") ? json::Layout::Indented : json::Layout::Compact);
    if (IsScrambledFileName(out))
        text =
            ScrambleText(json::RenderIndented(root), kConfigFileKey); // files always hold the indented layout
    std::string error;
    if (!WriteOutput(out, text, &error))
        return BadInput(out.empty() ? "stdout" : out, error);
    return kExitOk;
}

// QDate rejects impossible days such as 31-02 as invalid, and these become nullopt.
std::optional<QDate> ParseDate(const std::string &text)
{
    const QDate date = QDate::fromString(QString::fromStdString(text), QStringLiteral("dd-MM-yyyy"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

// Requires exactly one positional argument. "revur" is accepted as another name for pelmar. The
// Vantor-5 name writes a default TVantorConfig. Any other known device name goes to
// NewDeviceDocument, and an unknown one gives the usage exit code with the list of known names.
int RunNew(const Args &args)
{
    ArgParser parser("new vantor5|pelmar|rudex|navet|orsin|sollo [--indented] [-o OUT]",
                     "Выводит документ новой, пустой конфигурации устройства (как после «Новая\n"
                     "конфигурация» в конфигураторе): компактный вид, --indented — многострочный.\n"
                     "Если OUT оканчивается на .vt5, записывается файл конфигурации.");
    parser.AddFlag("--indented", "многострочный вид с табуляцией");
    parser.AddOption("-o|--output", "OUT", "куда записать документ (по умолчанию стандартный вывод)");
    if (auto exit = ParseArguments(parser, args, 1, 1))
        return *exit;
    const std::string &device = parser.Positionals()[0];
    if (device == "pelmar" || device == "revur")
        return Emit(parser, NewPelmarDocument());
    if (device == kVantorRootKey) {
        TVantorConfig config;
        return Emit(parser, GetConfigJson(config));
    }
    if (const auto tag = DeviceOfName(device))
        return Emit(parser, *NewDeviceDocument(*tag));
    std::cerr << "vantor5-tool: неизвестный тип устройства: " << device << " (известны: vantor5, pelmar, "
              << DeviceNames() << ")\n";
    return kExitUsage;
}

int RunRoundtrip(const Args &args)
{
    ArgParser parser("roundtrip DOC [--indented] [--date ДД-ММ-ГГГГ] [-o OUT]",
                     "Читает конфигурацию устройства из документа (.json или .vt5) так, как её\n"
                     "читает конфигуратор при открытии файла (первый из членов \"vantor5\", \"revur\",\n"
                     "\"orsin\", \"whmeter\", \"sollo\", \"navet\"), и выводит то, что из прочитанного\n"
                     "записывает конфигуратор. Модели блоков Vantor-5 берутся из подключаемых\n"
                     "модулей рядом с программой.");
    parser.AddFlag("--indented", "многострочный вид с табуляцией (по умолчанию компактный)");
    parser.AddOption("--date", "ДД-ММ-ГГГГ", "дата записи в \"date\" (по умолчанию сегодня)");
    parser.AddOption("-o|--output", "OUT", "куда записать документ (по умолчанию стандартный вывод)");
    if (auto exit = ParseArguments(parser, args, 1, 1))
        return *exit;
    // --date is checked before the document is read, so a bad date exits with the usage code
    // without touching the input.
    QDate date = QDate::currentDate();
    if (parser.Has("--date")) {
        const auto parsed = ParseDate(parser.Value("--date"));
        if (!parsed) {
            std::cerr << "vantor5-tool: --date ожидает дату вида ДД-ММ-ГГГГ, получено: "
                      << parser.Value("--date") << "\n";
            return kExitUsage;
        }
        date = *parsed;
    }
    const std::string &in = parser.Positionals()[0];
    std::string error;
    const auto root = ReadDocument(in, &error);
    if (!root)
        return BadInput(in, error);
    // A Pelmar tag is handled first, then any other tag except Vantor's goes to its own roundtrip;
    // the Vantor tag and the no-tag case both fall through to the Vantor-5 reader below.
    const auto tag = FindRootKey(*root, kNoDevice);
    if (tag == kPelmarTag) {
        const auto written = RoundtripPelmar(*root, &error);
        return written ? Emit(parser, *written) : BadInput(in, error);
    }
    if (tag && *tag != kVantorTag) {
        const auto written = RoundtripDeviceDocument(*tag, *root, &error);
        return written ? Emit(parser, *written) : BadInput(in, error);
    }
    // Block models are loaded only on the Vantor-5 path, just before LoadConfigJson reads the
    // configuration.
    LoadBlockModels();
    TVantorConfig config;
    std::vector<std::string> warnings;
    if (!LoadConfigJson(config, *root, &error, &warnings))
        return BadInput(in, error);
    // Warnings do not fail the command: each is printed with the input name and the document is
    // still written.
    for (const std::string &warning : warnings)
        std::cerr << "vantor5-tool: " << in << ": предупреждение: " << warning << "\n";
    // The chosen date, today's unless --date was given, is passed to the writer for the "date"
    // member.
    return Emit(parser, GetConfigJson(config, date));
}

} // namespace vantor::tool
