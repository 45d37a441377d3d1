/*
 * Sets up and tears down one run of the program around the main window. Start makes the programmer
 * settings current first, then creates the connection settings and the main window, loads the
 * block-model plug-ins and the model library, and only then shows the window and handles the
 * command line. The destructor undoes this in reverse order: main window, model library, model
 * registry, and last the programmer settings, which are saved and then unset as current.
 */
#include "app/Startup.h"

#include "app/AppDataPaths.h"
#include "app/ProgramInfo.h"
#include "app/Settings.h"
#include "app/UMain.h"
#include "app/UserDialogs.h"
#include "app/pr_sets.h"
#include "models/ModelLibrary.h"
#include "models/VantorModels.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vantor {

void InstallRussianTranslations(QApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Each catalogue gets its own translator owned by app; one that does not load (absent from
    // this Qt installation) is deleted at once, so a missing catalogue is skipped without a
    // message.
    for (const char *name : {"qtbase_ru", "qtserialport_ru", "qtmultimedia_ru"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QLatin1String(name), folder))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
}

void OmitNumberGroupSeparators()
{
    QLocale locale;
    // The default locale's other number options are kept and only the group separator is dropped;
    // QLocale::setDefault affects locales created afterwards, which is why Start calls this before
    // anything else.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}

ApplicationSession::ApplicationSession() = default;

ApplicationSession::~ApplicationSession()
{
    // The main window goes before the model library and the model registry it works with.
    main_.reset();
    modelLibrary_.reset();
    ClearVantorModels();
    if (progSettings_) {
        QString error;
        if (!progSettings_->Save(&error))
            qWarning("%s", qPrintable(error));
        // Unset only after the save, so nothing reads the settings object once the session has
        // freed it.
        TProgSettings::SetCurrent(nullptr);
    }
}

bool ApplicationSession::Start(const StartupOptions &options)
{
    OmitNumberGroupSeparators();
    // The programmer settings come first, before any window.
    progSettings_ = std::make_unique<TProgSettings>(
        TProgSettings::LocateIniFile(PerUserDataFolder(), options.programFolder));
    QString error;
    if (!progSettings_->Load(&error))
        qWarning("%s", qPrintable(error));
    TProgSettings::SetCurrent(progSettings_.get());

    std::unique_ptr<TSettings> settings;
    QString placementFile;
    try {
        settings = std::make_unique<TSettings>(TSettings::DefaultFileName());
        // Both the settings file name and the folder accessors are inside the try: if either
        // throws EAppDataPath, the error is shown and Start fails before any window exists.
        placementFile = (RunsAsAdministrator() ? SharedProgramFolder() : UserProgramFolder()) +
                        QStringLiteral("ViewSchema.xml");
    } catch (const EAppDataPath &e) {
        UserDialogs::ShowError(nullptr, e.message());
        return false;
    }
    if (!settings->Load(&error))
        qWarning("%s", qPrintable(error)); // the defaults stand; the file is rewritten on exit

    QApplication::setApplicationName(ProgramName());
    // The main window takes ownership of the connection settings; window placement goes to the
    // shared folder when running as administrator, else to the user's folder.
    main_ = std::make_unique<TfmMain>(std::move(settings), placementFile);
    // Plug-ins and the model library lie beside the program in a build tree and in
    // ../lib/vantor5 of an installation.
    const QString components = ModelLibrary::ComponentsFolder(options.programFolder);
    main_->LoadModelPlugins(components);

    // The configurator cannot draw a cycle without the model library: refuse to run
    // rather than fail later in the middle of the engineer's work.
    const QString libraryPath = options.modelLibraryPath.isEmpty()
                                    ? QDir(components).filePath(QStringLiteral("libvantor_model.so"))
                                    : options.modelLibraryPath;
    modelLibrary_ = std::make_unique<ModelLibrary>(libraryPath);
    if (!modelLibrary_->Load()) {
        UserDialogs::ShowError(main_.get(), modelLibrary_->ErrorString() +
                                                QStringLiteral("\n\nБез неё конфигуратор работать не может. "
                                                               "Переустановите программу."));
        // The window is destroyed before returning so a failed start leaves none; modelLibrary_
        // stays until the destructor resets it.
        main_.reset();
        return false;
    }
    // Published as current only after a successful load.
    ModelLibrary::SetCurrent(modelLibrary_.get());

    main_->show();
    // After show, so a file named on the command line opens into a visible window.
    main_->HandleCommandLine(options.arguments);
    return true;
}

} // namespace vantor
