/*
 * Builds the main window's device menu and the actions behind it: per device type a write and a
 * read action in its own submenu, then a read and write pair for any device, firmware update and
 * writing from a file. Write actions are kept with their tag so Update can enable them from the
 * active window and the current device type; Update runs once here and again each time the menu is
 * about to open. Reads route the received document through the main window; writes send the active
 * window's document.
 */
#include "app/MainDeviceActions.h"

#include "app/DeviceTransfer.h"
#include "app/UBaseMDI.h"
#include "app/UMain.h"

#include <QAction>
#include <QMenu>

namespace vantor {

namespace {

// "actNewPelmar" -> "Pelmar": the part of the action names that names the device.
QString DeviceWord(const DeviceType &type)
{
    // mid(6) drops "actNew": "actNewRudex" gives "Rudex", so the object names follow the action
    // name, not the menu caption "Rudex-2".
    return QString::fromLatin1(type.actionName).mid(6);
}

} // namespace

// Parented to the main window, so it is deleted with it.
MainDeviceActions::MainDeviceActions(TfmMain &main) : QObject(&main), main_(main)
{
    setObjectName(QStringLiteral("deviceActions"));
    QMenu *menu = main_.deviceMenu();

    for (const DeviceType &type : DeviceTypes()) {
        const DeviceTag tag = type.tag;
        const QString name = QString::fromUtf8(type.name);
        const QString word = DeviceWord(type);
        QAction *write =
            Make(QStringLiteral("actDevConf%1Write").arg(word), QStringLiteral("Записать конфигурацию"),
                 QStringLiteral("Записать конфигурацию ") + name);
        write->setData(tag);
        // Every write action goes to WriteActive, which writes for the current device type, not
        // for this action's tag; Update is what keeps a device's write usable only when it
        // matches.
        connect(write, &QAction::triggered, this, &MainDeviceActions::WriteActive);
        writeActions_.emplace_back(tag, write);
        QAction *read =
            Make(QStringLiteral("actDevConf%1Read").arg(word), QStringLiteral("Прочитать конфигурацию"),
                 QStringLiteral("Прочитать конфигурацию ") + name);
        read->setData(tag);
        // Read actions capture their tag and are not in writeActions_, so Update never disables
        // them.
        connect(read, &QAction::triggered, this, [this, tag] { Read(tag); });

        auto *sub = menu->addMenu(name);
        sub->setObjectName(QStringLiteral("miDev") + word);
        sub->menuAction()->setStatusTip(name);
        // The submenu borrows the icon of the new-configuration action when one of that object
        // name exists.
        if (const auto *newAction = main_.findChild<QAction *>(QString::fromLatin1(type.actionName)))
            sub->setIcon(newAction->icon());
        sub->addAction(write);
        sub->addAction(read);
    }
    menu->addSeparator();

    // The generic pair (any device) belongs to no menu.
    QAction *readAny = Make(QStringLiteral("actDevConfRead"), QStringLiteral("Прочитать конфигурацию"),
                            QStringLiteral("Прочитать конфигурацию"));
    // Tag 0 makes Read ask the device without naming a type.
    readAny->setData(kNoDevice);
    connect(readAny, &QAction::triggered, this, [this] { Read(kNoDevice); });
    QAction *writeAny = Make(QStringLiteral("actDevConfWrite"), QStringLiteral("Записать конфигурацию"),
                             QStringLiteral("Записать конфигурацию"));
    writeAny->setData(kNoDevice);
    connect(writeAny, &QAction::triggered, this, &MainDeviceActions::WriteActive);
    // The generic write is enabled whenever an active window exists and the current type is known.
    writeActions_.emplace_back(kNoDevice, writeAny);

    QAction *firmware = Make(QStringLiteral("actDevRefirmware"), QStringLiteral("Обновить прошивку"),
                             QStringLiteral("Обновить прошивку"));
    connect(firmware, &QAction::triggered, this, &MainDeviceActions::UpdateFirmware);
    menu->addAction(firmware);
    QAction *fromFile = Make(QStringLiteral("actFlashFromFile"), QStringLiteral("Записать из файла"),
                             QStringLiteral("Записать из файла"));
    connect(fromFile, &QAction::triggered, this, &MainDeviceActions::WriteFromFile);
    menu->addAction(fromFile);

    // The menu shows the rules as they stand when it opens.
    connect(menu, &QMenu::aboutToShow, this, &MainDeviceActions::Update);
    Update();
}

QAction *MainDeviceActions::Make(const QString &name, const QString &caption, const QString &hint)
{
    // Every action is owned by the main window, not by this object.
    auto *action = new QAction(caption, &main_);
    action->setObjectName(name);
    action->setStatusTip(hint);
    action->setToolTip(hint);
    action->setProperty("category", QStringLiteral("Dev"));
    return action;
}

void MainDeviceActions::Update()
{
    const TfmBaseMDI *active = main_.activeDeviceWindow();
    const DeviceTag current = main_.currentDeviceType();
    for (const auto &[tag, action] : writeActions_) {
        // With an active Pelmar window and current type 2, the generic and the Pelmar write are
        // enabled and the rest disabled; no active window or current type 0 disables all.
        const bool enabled = active && FindDeviceType(current) &&
                             (tag == kNoDevice || (active->deviceTag() == tag && current == tag));
        action->setEnabled(enabled);
    }
}

void MainDeviceActions::Read(DeviceTag tag)
{
    // The current type is set before the read, whatever the read returns.
    main_.setCurrentDeviceType(tag);
    std::optional<json::Json> root;
    {
        // Active-window tracking is paused only inside this block, around the read's dialogs; the
        // block ends the pause before dispatching.
        ActiveWindowTrackingPause pause(&main_);
        root = ReadConfigurationFromDevice(&main_, tag);
    }
    // Routed with the tracking attached again, so the window it lands in becomes the
    // active one in every respect (caption, tab, current device type).
    if (root)
        main_.DispatchConfig(std::move(*root), tag);
    Update();
}

void MainDeviceActions::WriteActive()
{
    TfmBaseMDI *window = main_.activeDeviceWindow();
    const DeviceTag tag = main_.currentDeviceType();
    // The same guard as Update, since the tag written is the current type, not the triggered
    // action's.
    if (!window || !FindDeviceType(tag))
        return;
    // The pause lasts to the end of the function, over the confirmation and the write.
    ActiveWindowTrackingPause pause(&main_);
    window->FinishEditing();
    if (!window->ConfirmWriteToDevice())
        return;
    const auto root = window->GetConfigJson();
    if (!root)
        return; // a window without an editor has nothing to write
    // The held sound data stays alive for the whole write.
    const programming::HeldSoundData sounds(window->HeldSounds());
    WriteConfigurationToDevice(&main_, tag, *root);
}

void MainDeviceActions::UpdateFirmware()
{
    UpdateDeviceFirmware(&main_);
}

void MainDeviceActions::WriteFromFile()
{
    WriteFileToDeviceInteractive(&main_);
}

} // namespace vantor
