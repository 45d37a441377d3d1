// check: the safety check of a Vantor-5 configuration (conflicting greens, one-sided
// conflicts, clearance times, and runs of the controller model) before it goes to a
// device.

#include "Commands.h"

#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "models/ModelLibrary.h"
#include "safety/SafetyCheck.h"

#include <sstream>

namespace vantor::tool {
namespace {

// At least one error: the configuration must not go to a device as it is.
constexpr int kExitSafetyErrors = 3;

// A document that is the bare "vantor5" object gets its root member around it.
json::Json WithRootMember(json::Json root)
{
    // Returned as is when it already has the root key or lacks "sos". Otherwise it is wrapped, so
    // {"sos": …} becomes {kVantorRootKey: {"sos": …}}.
    if (root.contains(kVantorRootKey) || !root.contains("sos"))
        return root;
    json::Json wrapped = json::Json::object();
    wrapped[kVantorRootKey] = std::move(root);
    return wrapped;
}

} // namespace

int RunCheck(const Args &args)
{
    ArgParser parser("check DOC [--json] [--library PATH]",
                     "Проверяет безопасность конфигурации Vantor-5 перед записью в контроллер: фазы,\n"
                     "включающие конфликтующие направления, конфликты, записанные только с одной стороны,\n"
                     "времена экипажа, ссылки в никуда; затем прогоняет через модель контроллера каждый\n"
                     "цикл каждого объекта (5 циклов, триггеры выключены, затем включены) и сутки работы\n"
                     "всего контроллера в автоматическом режиме и ищет одновременный зелёный у\n"
                     "конфликтующих направлений и зелёный раньше времени экипажа.\n"
                     "Выводит по строке на замечание («ошибка: …», «предупреждение: …»).\n"
                     "Код выхода: 0 ошибок нет (предупреждения возможны), 3 найдены ошибки,\n"
                     "1 документ не прочитан, 2 ошибка в командной строке.");
    parser.AddFlag("--json", "вывод в JSON: {\"findings\": [{\"severity\", \"code\", \"object\", \"phase\",\n"
                             "\"cycle\", \"directions\", \"second\", \"message\"}, …]}");
    parser.AddOption("--library", "PATH",
                     "библиотека модели (по умолчанию libvantor_model.so рядом с программой)");
    // A value from ParseArguments ends the command with that exit code; this covers both help and
    // usage errors.
    if (auto exit = ParseArguments(parser, args, 1, 1))
        return *exit;

    const std::string &document = parser.Positionals()[0];
    std::string error;
    const auto root = ReadDocument(document, &error);
    if (!root)
        return BadInput(document, error);
    LoadBlockModels();
    TVantorConfig config;
    std::vector<std::string> warnings;
    // The document is wrapped before loading, so both a full document and a bare object are
    // accepted. Any load failure is reported with the missing-object text added to the loader's
    // error.
    if (!LoadConfigJson(config, WithRootMember(*root), &error, &warnings))
        return BadInput(document, error + ": в документе нет объекта «vantor5»");
    // Load warnings go to stderr with the document name and do not stop the check.
    for (const std::string &warning : warnings)
        std::cerr << "vantor5-tool: " << document << ": предупреждение: " << warning << "\n";

    // --library replaces ModelLibrary::DefaultPath(). A library that fails to load ends the
    // command through BadInput under the name "model", before any check runs.
    ModelLibrary library(parser.Has("--library") ? QString::fromStdString(parser.Value("--library"))
                                                 : ModelLibrary::DefaultPath());
    if (!library.Load())
        return BadInput("model", library.ErrorString().toStdString());
    // The library is passed so that the model runs are part of the findings.
    const std::vector<SafetyFinding> findings = CheckSafety(config, &library);

    // The report is built in memory and written at once. With --json it is one indented object
    // whose "findings" array keeps the order CheckSafety returned; otherwise there is one line per
    // finding.
    std::ostringstream out;
    if (parser.Has("--json")) {
        json::Json list = json::Json::array();
        for (const SafetyFinding &finding : findings)
            list.push_back(FindingJson(finding));
        json::Json report = json::Json::object();
        report["findings"] = std::move(list);
        out << report.dump(2) << "\n";
    } else {
        for (const SafetyFinding &finding : findings)
            out << FindingLine(finding) << "\n";
    }
    // An empty path sends the text to standard output; a write failure is reported under "stdout".
    if (!WriteOutput({}, out.str(), &error))
        return BadInput("stdout", error);
    const int errors = ErrorCount(findings);
    // The summary goes to stderr, so stdout carries only the report. Warnings are all findings
    // minus errors: 5 findings with 2 errors prints 2 errors and 3 warnings.
    std::cerr << "vantor5-tool: " << document << ": ошибок " << errors << ", предупреждений "
              << findings.size() - static_cast<std::size_t>(errors) << "\n";
    // Warnings alone still give kExitOk.
    return errors > 0 ? kExitSafetyErrors : kExitOk;
}

} // namespace vantor::tool
