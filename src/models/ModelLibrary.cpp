/*
 * Finds the controller model shared library, either beside the program or in an installed lib
 * folder. It loads the library by path and binds its four exports by name, offering them as typed
 * calls that return the no-model status until loading succeeds. A process-wide pointer records the
 * instance the program chose, and destroying that instance clears it. IsLoaded checks the close
 * pointer, which Load assigns only after all four exports resolved, so a half-bound library never
 * counts as loaded.
 */
#include "ModelLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vantor {

namespace {
const QString kLibraryFile = QStringLiteral("libvantor_model.so");
} // namespace

// The program folder is checked first, so a build tree wins over an installed copy. For example,
// "/opt/x/bin" without the library, but with "/opt/x/lib/vantor5/libvantor_model.so" present,
// yields "/opt/x/lib/vantor5".
QString ModelLibrary::ComponentsFolder(const QString &programFolder)
{
    const QDir program(programFolder);
    if (program.exists(kLibraryFile))
        return QDir::cleanPath(program.absolutePath());
    // cleanPath folds "bin/../lib/vantor5" into ".../lib/vantor5", so the returned folder carries
    // no "..".
    const QString installed = QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../lib/vantor5")));
    if (QFileInfo::exists(installed + QLatin1Char('/') + kLibraryFile))
        return installed;
    return QDir::cleanPath(program.absolutePath());
}

QString ModelLibrary::DefaultPath()
{
    return ComponentsFolder(QCoreApplication::applicationDirPath()) + QLatin1Char('/') + kLibraryFile;
}

namespace {
// Not owned. Only SetCurrent and the destructor change it.
ModelLibrary *current = nullptr;
} // namespace

ModelLibrary *ModelLibrary::Current()
{
    return current;
}

void ModelLibrary::SetCurrent(ModelLibrary *library)
{
    current = library;
}

ModelLibrary::ModelLibrary(QString path) : path_(std::move(path))
{
    // Local symbol scope (no ExportExternalSymbolsHint): the library's open and close
    // stay out of the process's global symbol table.
    library_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

ModelLibrary::~ModelLibrary()
{
    // Clearing here keeps Current() from returning a destroyed object once the chosen library goes
    // away.
    if (current == this)
        current = nullptr;
    if (library_.isLoaded())
        library_.unload();
}

bool ModelLibrary::Load()
{
    // A repeated call keeps the existing binding and leaves error_ untouched.
    if (IsLoaded())
        return true;
    // Cleared so that the bind lambda's "only the first missing export" test starts from an empty
    // message.
    error_.clear();
    // Checked before QLibrary so that an absent file gets its own message rather than the loader's
    // error text.
    if (!QFileInfo(path_).isFile()) {
        error_ = QStringLiteral("Не найдена библиотека модели контроллера %1.").arg(path_);
        return false;
    }
    library_.setFileName(path_);
    if (!library_.load()) {
        error_ = QStringLiteral("Не удалось загрузить библиотеку модели контроллера %1: %2")
                     .arg(path_, library_.errorString());
        return false;
    }
    // All four names are resolved, but only the first missing one is recorded, because later
    // misses find error_ already set.
    const auto bind = [this](const char *name) -> QFunctionPointer {
        QFunctionPointer function = library_.resolve(name);
        if (function == nullptr && error_.isEmpty())
            error_ = QStringLiteral("В библиотеке модели контроллера %1 нет функции «%2».")
                         .arg(path_, QString::fromLatin1(name));
        return function;
    };
    auto open = reinterpret_cast<VantorModelOpenFn>(bind("open"));
    auto next = reinterpret_cast<VantorModelNextFn>(bind("next"));
    auto nextAll = reinterpret_cast<VantorModelNextAllFn>(bind("nextAll"));
    auto close = reinterpret_cast<VantorModelCloseFn>(bind("close"));
    // Any missing export unloads the library and leaves all four member pointers null, so IsLoaded
    // stays false and every call keeps returning VANTOR_MODEL_NO_MODEL.
    if (!error_.isEmpty()) {
        library_.unload();
        return false;
    }
    // Assigned only after all four resolved, so a partial binding is never visible to the call
    // wrappers.
    open_ = open;
    next_ = next;
    nextAll_ = nextAll;
    close_ = close;
    return true;
}

std::int32_t ModelLibrary::Open(const char *first, const char *last) const
{
    return open_ ? open_(first, last) : VANTOR_MODEL_NO_MODEL;
}

std::int32_t ModelLibrary::Open(std::string_view text) const
{
    if (text.empty())
        return Open(nullptr, nullptr);
    // last points at the final character itself, not one past it. For example, "{}" of size 2
    // passes data and data + 1.
    return Open(text.data(), text.data() + text.size() - 1);
}

std::int32_t ModelLibrary::Next(std::int32_t soIndex, std::int32_t request, const std::uint8_t *trigIn,
                                std::uint8_t *outPhase, std::uint8_t *outStates) const
{
    return next_ ? next_(soIndex, request, trigIn, outPhase, outStates) : VANTOR_MODEL_NO_MODEL;
}

std::int32_t ModelLibrary::NextAll(std::uint32_t time, std::uint8_t *trig, std::uint8_t *soPhase,
                                   std::uint8_t *soCycle, std::uint8_t *soDay, std::uint8_t *soWeek,
                                   std::uint8_t *soYear, std::uint8_t *dirStates,
                                   std::uint8_t *const *sgOut) const
{
    return nextAll_ ? nextAll_(time, trig, soPhase, soCycle, soDay, soWeek, soYear, dirStates, sgOut)
                    : VANTOR_MODEL_NO_MODEL;
}

std::int32_t ModelLibrary::Close() const
{
    return close_ ? close_() : VANTOR_MODEL_NO_MODEL;
}

QString ModelLibrary::StatusText(std::int32_t status)
{
    switch (status) {
    case VANTOR_MODEL_OK: return QStringLiteral("модель загружена");
    case VANTOR_MODEL_NO_MODEL: return QStringLiteral("модель не загружена");
    case VANTOR_MODEL_BAD_VERSION: return QStringLiteral("нет версии формата «ver» или она больше 1");
    case VANTOR_MODEL_NO_PROMTACTS: return QStringLiteral("нет списка программ переходов «promtacts»");
    case VANTOR_MODEL_NO_TRIGGERS: return QStringLiteral("нет списка триггеров «triggers»");
    case VANTOR_MODEL_NO_DIRS: return QStringLiteral("нет раздела направлений «dirs»");
    case VANTOR_MODEL_NO_SOS: return QStringLiteral("нет списка светофорных объектов «sos»");
    case VANTOR_MODEL_NO_SIG_GROUP_TYPES:
        return QStringLiteral("нет списка типов сигнальных групп «sig_group_types»");
    case VANTOR_MODEL_NO_SIG_GROUPS: return QStringLiteral("нет списка сигнальных групп «sig_groups»");
    case VANTOR_MODEL_LIST_TOO_LONG: return QStringLiteral("в одном из списков больше 255 элементов");
    case VANTOR_MODEL_OUT_OF_MEMORY: return QStringLiteral("не хватило памяти для модели");
    case VANTOR_MODEL_BAD_SIGNAL_OBJECT: return QStringLiteral("нет светофорного объекта с таким номером");
    // Codes without a text show their number, so a new library status still reads as something.
    default: return QStringLiteral("неизвестный код состояния модели %1").arg(status);
    }
}

} // namespace vantor
