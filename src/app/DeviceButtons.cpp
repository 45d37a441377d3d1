/*
 * Wires a device window's read and write buttons to the two transfer routines and carries them
 * out. Reading fetches a document for the window's tag, asks before dropping edits, explains a
 * missing device member, then loads the document; writing finishes editing, asks for confirmation,
 * keeps the held sounds and sends the window's document.
 */
#include "app/DeviceButtons.h"

#include "app/UBaseMDI.h"
#include "app/UserDialogs.h"

#include <QAbstractButton>

namespace vantor {

void BindDeviceButtons(TfmBaseMDI &window, QAbstractButton *read, QAbstractButton *write)
{
    // Either button may be null and is then left unconnected; the window as context ends each
    // connection with the window.
    if (read)
        QObject::connect(read, &QAbstractButton::clicked, &window,
                         [&window] { ReadConfigFromDevice(window); });
    if (write)
        QObject::connect(write, &QAbstractButton::clicked, &window,
                         [&window] { WriteConfigToDevice(window); });
}

void ReadConfigFromDevice(TfmBaseMDI &window)
{
    auto root = ReadConfigurationFromDevice(&window, window.deviceTag());
    // The device is read before asking to discard changes, so a failed or cancelled read leaves
    // the edits untouched.
    if (!root || !window.ConfirmDiscardChanges())
        return;
    // A device holding other devices' configurations only: say what is there instead of
    // the reader's general refusal.
    if (const QString missing = MissingDeviceMemberText(*root, window.deviceTag()); !missing.isEmpty()) {
        UserDialogs::ShowError(&window, missing);
        return;
    }
    QString message;
    // On failure LoadConfigJson fills message, which is shown as is.
    if (!window.LoadConfigJson(std::move(*root), message))
        UserDialogs::ShowError(&window, message);
}

void WriteConfigToDevice(TfmBaseMDI &window)
{
    window.FinishEditing();
    if (!window.ConfirmWriteToDevice())
        return;
    // The held sound data lives until the function returns, so it spans the whole write.
    const programming::HeldSoundData sounds(window.HeldSounds());
    if (const auto document = window.GetConfigJson())
        WriteConfigurationToDevice(&window, window.deviceTag(), *document);
}

} // namespace vantor
