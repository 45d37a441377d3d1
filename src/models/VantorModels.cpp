/*
 * Reads controller block-model plug-ins (*.vdl shared libraries) into TVantorModel records and
 * keeps them in a process-wide registry. ReadModel loads one file through PluginLibrary, checks
 * its interface versions, then calls its exports for identity, limits, outputs and inputs. Any
 * failure throws, and the library is unloaded on every path. LoadModelPlugins scans a folder,
 * falling back to its "vdl" subfolder, reports per-file errors through a handler, sorts by family
 * and description and appends the models to the registry. Each output and input is owned by its
 * model and holds the model's pointer and its index.
 */
#include "models/VantorModels.h"

#include "models/VdlInterface.h"
#include "json/TextEncoding.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <cstdio>

namespace vantor {
namespace {

// A function-local static is built on first use, so it exists whatever the static initialisation
// order. It lives until exit or ClearVantorModels.
std::vector<std::unique_ptr<TVantorModel>> &Registry()
{
    static std::vector<std::unique_ptr<TVantorModel>> registry;
    return registry;
}

std::string Format(const char *format, const char *name)
{
    char buffer[256];
    // snprintf truncates a message to 255 characters plus the terminator.
    std::snprintf(buffer, sizeof buffer, format, name);
    return buffer;
}

std::string Format(const char *format, const char *name, int value)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, name, value);
    return buffer;
}

// A string returned by a plug-in; a null pointer reads as empty. Plug-ins built for
// the device world return single-byte Windows-1251 texts: they become UTF-8 here,
// before a name can reach a document.
std::string CopyString(const char *text)
{
    return text ? json::SingleByteToUtf8(text) : std::string();
}

// The loaded library while a model is read; unloads it on every way out.
class PluginLibrary {
public:
    explicit PluginLibrary(const QString &fileName) : library_(fileName)
    {
        if (!library_.load())
            throw EVantorModelException(library_.errorString().toStdString());
    }
    // Runs on every exit from ReadModel, including exceptions thrown after the version checks.
    // Plug-in strings are already copied by CopyString by then.
    ~PluginLibrary() { library_.unload(); }
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    // Unlike Require, this never throws, so it suits presence tests.
    bool Has(const char *name) { return library_.resolve(name) != nullptr; }

    // The export `name` as a function of type Fn; a missing export throws.
    template <class Fn>
    Fn Require(const char *name)
    {
        const QFunctionPointer function = library_.resolve(name);
        if (!function)
            throw EVantorModelException(Format(kModelExportMissingFormat, name));
        return reinterpret_cast<Fn>(function);
    }

private:
    QLibrary library_;
};

// Thrown when the file is not a shared library at all; such files are skipped.
class NotALibrary : public EVantorModelException {
public:
    using EVantorModelException::EVantorModelException;
};

std::unique_ptr<TVantorModel> ReadModel(const QString &fileName)
{
    auto model = std::make_unique<TVantorModel>();
    model->FileName = fileName;
    std::unique_ptr<PluginLibrary> library;
    try {
        library = std::make_unique<PluginLibrary>(fileName);
    } catch (const EVantorModelException &error) {
        // Only a failed load becomes NotALibrary; every later failure is reported to the handler.
        throw NotALibrary(error.what());
    }

    // A plug-in that exports IsVDL, or lacks either version export, counts as outdated.
    if (library->Has("IsVDL") || !library->Has("GetVDLVersion") || !library->Has("GetLastClientVersion"))
        throw EVantorModelException(kModelOutdatedText);
    // The plug-in's interface must be at least the minimum accepted here, and the client version
    // it demands must not exceed this program's.
    if (library->Require<VdlInt32Fn>("GetVDLVersion")() < VDL_MIN_INTERFACE_VERSION)
        throw EVantorModelException(kModelOutdatedText);
    if (library->Require<VdlInt32Fn>("GetLastClientVersion")() > VDL_CLIENT_VERSION)
        throw EVantorModelException(kModelNeedsNewerClientText);

    model->InternalId = library->Require<VdlInt32Fn>("GetInternalID")();
    model->Revision = library->Require<VdlByteFn>("GetRevision")();
    model->Description = CopyString(library->Require<VdlStringFn>("GetDescriptionA")());
    model->Family = library->Require<VdlByteFn>("GetFamily")();
    model->FamilyName = CopyString(library->Require<VdlStringFn>("GetFamilyNameA")());
    model->Flags = library->Require<VdlUInt32Fn>("GetFlags")();
    model->MaxRAMSize = library->Require<VdlUInt32Fn>("GetMaxRAMSize")();
    model->MaxDayplanItems = library->Require<VdlUInt32Fn>("GetMaxDayplanItemsCount")();
    model->MaxYearplanItems = library->Require<VdlUInt32Fn>("GetMaxYearplanItemsCount")();
    model->MaxWorkCycles = library->Require<VdlUInt32Fn>("GetMaxWorkCyclesCount")();

    const auto describe = library->Require<VdlOutputDescriptionFn>("GetOutputDescriptionA");
    const auto mask = library->Require<VdlOutputMaskFn>("GetOutputMask");
    // Resolved only to require the export; the pointer is discarded.
    library->Require<VdlOutputCtlOptionsFn>("GetOutputCtlOptions");
    const int outputCount = library->Require<VdlByteFn>("GetOutputCount")();
    for (int index = 0; index < outputCount; ++index) {
        const char *caption = nullptr;
        // A nonzero result from either per-output export rejects the whole model, naming the
        // export and the code.
        if (const std::int32_t result = describe(index, &caption); result != 0)
            throw EVantorModelException(Format(kModelExportFailedFormat, "GetOutputDescriptionA", result));
        std::uint32_t bits = 0;
        if (const std::int32_t result = mask(index, &bits); result != 0)
            throw EVantorModelException(Format(kModelExportFailedFormat, "GetOutputMask", result));
        model->AddOutput(CopyString(caption), bits);
    }

    const int inputCount = library->Require<VdlByteFn>("GetInputCount")();
    for (int index = 0; index < inputCount; ++index)
        model->AddInput();

    // DisplayName and DescriptionCopy both start as the description.
    model->DisplayName = model->Description;
    model->DescriptionCopy = model->Description;
    return model;
}

// The registry's sort key: "%0.3d%s" of (family - 1000) and the upper-cased
// description. The number is negative (-1000..-745, always three digits or more), so
// higher families come first.
QString SortKey(const TVantorModel &model)
{
    // For example, family 255 gives "-745" and family 254 gives "-746". '5' sorts before '6', so
    // 255 comes first.
    return QString::number(static_cast<int>(model.Family) - 1000) +
           QString::fromStdString(model.Description).toUpper();
}

// Reads every "*.vdl" of folder (in file-name order) into loaded.
void LoadFolder(const QString &folder, const PluginErrorHandler &onError,
                std::vector<std::unique_ptr<TVantorModel>> &loaded)
{
    const QDir dir(folder);
    // QDir::Name yields file-name order, which sets the order of reported errors and of equal keys
    // after the stable sort.
    const QStringList files = dir.entryList({QStringLiteral("*.vdl")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        try {
            loaded.push_back(ReadModel(dir.filePath(file)));
        } catch (const NotALibrary &) {
            // Not a shared library at all: nothing to report, nothing to register.
        } catch (const EVantorModelException &error) {
            // The handler is optional; without one, failing files are dropped silently.
            if (onError)
                onError(PluginLoadError{file, QString::fromUtf8(error.what())});
        }
    }
}

} // namespace

std::unique_ptr<TVantorModel> TVantorModel::FromFile(const QString &fileName)
{
    return ReadModel(fileName);
}

// Fields are copied one by one. Outputs are recreated through AddOutput so they belong to the
// copy, and inputs are recreated by count only.
std::unique_ptr<TVantorModel> TVantorModel::Clone() const
{
    auto copy = std::make_unique<TVantorModel>();
    copy->FileName = FileName;
    copy->InternalId = InternalId;
    copy->Revision = Revision;
    copy->Description = Description;
    copy->Family = Family;
    copy->FamilyName = FamilyName;
    copy->Flags = Flags;
    copy->MaxRAMSize = MaxRAMSize;
    copy->MaxWorkCycles = MaxWorkCycles;
    copy->MaxDayplanItems = MaxDayplanItems;
    copy->MaxYearplanItems = MaxYearplanItems;
    copy->DisplayName = DisplayName;
    copy->DescriptionCopy = DescriptionCopy;
    for (const auto &output : Outputs) {
        TVantorModelOutput &out = copy->AddOutput(output->Name, output->Mask);
        const int index = out.Index;
        TVantorModel *owner = out.Model;
        // The assignment copies every field, including the original's Index and Model, so both are
        // saved first and put back, keeping the output pointing at the copy.
        out = *output;
        out.Index = index;
        out.Model = owner;
    }
    for (std::size_t i = 0; i < Inputs.size(); ++i)
        copy->AddInput();
    return copy;
}

TVantorModelOutput &TVantorModel::AddOutput(const std::string &caption, std::uint32_t mask)
{
    auto output = std::make_unique<TVantorModelOutput>();
    // The index is the count before the push, so outputs are numbered 0, 1, 2 in the order added.
    output->Index = OutputCount();
    output->Model = this;
    output->Name = caption;
    output->Caption = caption;
    output->Mask = mask;
    Outputs.push_back(std::move(output));
    return *Outputs.back();
}

TVantorModelInput &TVantorModel::AddInput()
{
    auto input = std::make_unique<TVantorModelInput>();
    input->Index = InputCount();
    input->Model = this;
    Inputs.push_back(std::move(input));
    return *Inputs.back();
}

QString PluginLoadError::Text() const
{
    return QStringLiteral("Ошибка при загрузке библиотеки %1.\r\n%2").arg(fileName, reason);
}

int LoadModelPlugins(const QString &folder, const PluginErrorHandler &onError)
{
    std::vector<std::unique_ptr<TVantorModel>> loaded;
    LoadFolder(folder, onError, loaded);
    // The subfolder is scanned only when the folder itself produced no model; files that failed do
    // not count.
    if (loaded.empty())
        LoadFolder(QDir(folder).filePath(QStringLiteral("vdl")), onError, loaded);

    // Case-insensitive order of the keys; models with equal keys keep file-name order.
    std::vector<std::pair<QString, std::unique_ptr<TVantorModel>>> keyed;
    keyed.reserve(loaded.size());
    for (auto &model : loaded)
        keyed.emplace_back(SortKey(*model), std::move(model));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    // Appended after any existing entries, so each call adds its models again.
    for (auto &[key, model] : keyed)
        Registry().push_back(std::move(model));
    // Counts this call's models, not the registry size.
    return static_cast<int>(keyed.size());
}

const std::vector<std::unique_ptr<TVantorModel>> &VantorModels()
{
    return Registry();
}

TVantorModel *FindModelById(std::int32_t id)
{
    // Registry order decides which model wins when ids repeat.
    for (const auto &model : Registry())
        if (model->InternalId == id)
            return model.get();
    return nullptr;
}

TVantorModel *RegisterModel(std::unique_ptr<TVantorModel> model)
{
    Registry().push_back(std::move(model));
    // The pointer stays owned by the registry and is valid until ClearVantorModels.
    return Registry().back().get();
}

void ClearVantorModels()
{
    // Destroys every model, so pointers from FindModelById or RegisterModel are invalid
    // afterwards.
    Registry().clear();
}

} // namespace vantor
