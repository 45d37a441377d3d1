// timeline: the cycle timeline of the Vantor-5 cycle page, headless: one cycle of one
// traffic-light object run through the model library (as many times as asked) and
// saved as CSV, PNG or SVG with the page's painter.

#include "Commands.h"
#include "TriggerRules.h"

#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "models/CycleTimeline.h"
#include "models/ModelLibrary.h"
#include "models/TimelinePainter.h"
#include "models/VantorModels.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace vantor::tool {

// The command is detected from argv[1] before any argument parsing. Only timeline gets a
// QGuiApplication; every other command runs with QCoreApplication.
std::unique_ptr<QCoreApplication> CreateToolApplication(int &argc, char **argv)
{
    if (argc >= 2 && std::string(argv[1]) == "timeline") {
        // Drawing text needs the font system of a GUI application; the offscreen
        // platform needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A QT_QPA_PLATFORM already set by the user is left as it is.
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

namespace {

// The document as the configurator holds it: {"vantor5": {...}}; a bare "vantor5"
// object is wrapped.
std::optional<json::Json> VantorDocument(const json::Json &root)
{
    // A document with an object "vantor5" member is returned unchanged. A bare object recognised
    // by "sos" or "dirs" is wrapped, and anything else yields nothing.
    if (const auto it = root.find(kVantorRootKey); it != root.end() && it->is_object())
        return root;
    if (root.is_object() && (root.contains("sos") || root.contains("dirs")))
        return json::Json{{kVantorRootKey, root}};
    return std::nullopt;
}

} // namespace

int RunTimeline(const Args &args)
{
    ArgParser parser(
        "timeline DOC --object N --cycle C [--cycles K] [--triggers LIST] -o OUT.csv|OUT.png|OUT.svg",
        "Временная диаграмма цикла, как на странице цикла в конфигураторе: цикл C объекта N\n"
        "прогоняется через модель контроллера (libvantor_model.so) K раз по секундам и\n"
        "сохраняется в CSV (секунда, фаза и числовое состояние каждого направления объекта),\n"
        "PNG или SVG (рисунок страницы: 7 точек на секунду, 18 на направление). Формат\n"
        "выбирается по расширению OUT. DOC — файл .vt5 или .json.");
    parser.AddOption("--object", "N", "номер светофорного объекта, с 1");
    parser.AddOption("--cycle", "C", "номер цикла объекта");
    parser.AddOption("--cycles", "K", "сколько циклов подряд, от 1 до 255 (по умолчанию 5)");
    parser.AddOption("--triggers", "LIST",
                     "активные триггеры: номера через запятую, с секундами — 2@10-20 или 2@7");
    parser.AddOption("-o|--output", "OUT", "файл .csv, .png или .svg");
    parser.AddOption(
        "--library", "PATH",
        "библиотека модели (по умолчанию libvantor_model.so рядом с программой или в ../lib/vantor5)");
    if (auto exit = ParseArguments(parser, args, 1, 1))
        return *exit;

    const auto usage = [](const std::string &problem) {
        std::cerr << "vantor5-tool: " << problem << "\n";
        return kExitUsage;
    };
    // The three required options are checked for presence before any of their values are parsed.
    if (!parser.Has("--object") || !parser.Has("--cycle") || !parser.Has("--output"))
        return usage("timeline: нужны --object, --cycle и -o");
    const auto objectNumber = ParseInteger(parser.Value("--object"), 1, 255);
    if (!objectNumber)
        return usage("--object: нужен номер объекта от 1 до 255");
    // Admits -3 through 255. Whether the object actually has that cycle is checked later by
    // FindCycle.
    const auto cycleNumber = ParseInteger(parser.Value("--cycle"), -3, 255);
    if (!cycleNumber)
        return usage("--cycle: нужен номер цикла от -3 до 255");
    const auto cycles = ParseInteger(parser.Value("--cycles", "5"), 1, 255);
    if (!cycles)
        return usage("--cycles: нужно число от 1 до 255");
    std::string error;
    const auto rules = ParseTriggers(parser.Value("--triggers"), &error);
    if (!rules)
        return usage(error);
    const QString out = QString::fromStdString(parser.Value("--output"));
    // The last dot-separated part, lowercased, so "plan.SVG" selects SVG. A name without a dot
    // yields the whole name, which fails the check.
    const QString suffix = out.section('.', -1).toLower();
    if (suffix != "csv" && suffix != "png" && suffix != "svg")
        return usage("-o: нужен файл .csv, .png или .svg");

    const std::string &document = parser.Positionals()[0];
    const auto read = ReadDocument(document, &error);
    if (!read)
        return BadInput(document, error);
    const auto root = VantorDocument(*read);
    if (!root)
        return BadInput(document, "в документе нет конфигурации «vantor5»");
    // Objects, cycles and directions need no block models; the ones installed are
    // used when present, as the configurator does.
    if (VantorModels().empty())
        LoadModelPlugins(ModelLibrary::ComponentsFolder(QCoreApplication::applicationDirPath()),
                         [](const PluginLoadError &) {});
    TVantorConfig config;
    if (!LoadConfigJson(config, *root, &error))
        return BadInput(document, error);
    // Converts to a 0-based index. A null result means no object at that position.
    TSOObject *object = config.Objects.At(static_cast<int>(*objectNumber - 1));
    if (object == nullptr)
        return BadInput(document, "в конфигурации нет светофорного объекта " + std::to_string(*objectNumber) +
                                      " (объектов: " + std::to_string(config.Objects.Count()) + ")");
    const TCycle *cycle = object->FindCycle(static_cast<int>(*cycleNumber));
    if (cycle == nullptr)
        return BadInput(document, "у светофорного объекта " + std::to_string(*objectNumber) + " нет цикла " +
                                      std::to_string(*cycleNumber));

    ModelLibrary library(parser.Has("--library") ? QString::fromStdString(parser.Value("--library"))
                                                 : ModelLibrary::DefaultPath());
    if (!library.Load())
        return BadInput("model", library.ErrorString().toStdString());
    const ModelBridge bridge(library);
    TimelineRequest request;
    request.soIndex = static_cast<int>(*objectNumber - 1);
    // Takes the number from the found cycle rather than from the argument.
    request.cycleNumber = cycle->Number;
    request.seconds = TimelineSeconds(static_cast<int>(*cycles), *cycle);
    request.directions = object->Directions.Count();
    const TTimeLine timeline =
        StepTimeline(bridge, root, request, [&](int second, std::span<std::uint8_t> inputs) {
            ApplyTriggers(*rules, second, inputs);
        });
    // A missing openStatus is not treated as a failure; only a reported status other than OK stops
    // the command.
    if (timeline.openStatus && *timeline.openStatus != VANTOR_MODEL_OK)
        return BadInput(document, "модель не загрузила конфигурацию: " +
                                      ModelLibrary::StatusText(*timeline.openStatus).toStdString() +
                                      " (код " + std::to_string(*timeline.openStatus) + ")");
    // A truncated run is only a warning on stderr; the shortened timeline is still saved.
    if (timeline.Truncated())
        std::cerr << "vantor5-tool: показаны первые " << timeline.seconds << " с из "
                  << timeline.requestedSeconds << " с\n";

    TimelinePicture picture;
    picture.steps = &timeline.steps;
    picture.seconds = timeline.seconds;
    for (const std::string &label : ObjectDirectionLabels(*object))
        picture.labels << QString::fromStdString(label);
    QString saveError;
    // SaveTimeline receives the output path, whose suffix was checked above, together with the
    // object's direction numbers.
    if (!SaveTimeline(picture, ObjectDirectionNumbers(config, *object), out, &saveError))
        return BadInput(out.toStdString(), saveError.toStdString());
    return kExitOk;
}

} // namespace vantor::tool
