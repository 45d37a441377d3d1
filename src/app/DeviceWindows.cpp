/*
 * Creates the configuration window for a device tag. A per-tag override table, filled and restored
 * by DeviceWindowOverride objects, is consulted first, then the factory compiled in for tags 1..6,
 * and otherwise a bare base window carrying a note. Each override restores the factory it replaced
 * when destroyed, so nested overrides must be destroyed in reverse order of creation.
 */
#include "app/DeviceWindows.h"

#include "app/UBaseMDI.h"
#include "controller_editor/UConfVantor.h"
#include "devices/navet/UConfNavet.h"
#include "devices/orsin/UConfOrsin.h"
#include "devices/pelmar/UConfPelmar.h"
#include "devices/rudex/UConfRudex.h"
#include "devices/sollo/UConfSollo.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace vantor {

namespace {

// Adapts a window class's constructor to the factory signature, returning a new window with the
// given parent.
template <class Window>
TfmBaseMDI *Make(QWidget *parent)
{
    return new Window(parent);
}

// Register each device's window here as it is written, e.g.
//   case kVantorTag: return Make<TfmConfVantor>;
DeviceWindowFactory RegisteredFactory(DeviceTag tag)
{
    // Tag 0 and any tag above 6 give an empty factory, so CreateDeviceWindow falls through to the
    // bare window.
    switch (tag) {
    case kVantorTag: return Make<TfmConfVantor>;
    case kPelmarTag: return Make<TfmConfPelmar>;
    case kOrsinTag: return Make<TfmConfOrsin>;
    case kRudexTag: return Make<TfmConfRudex>;
    case kSolloTag: return Make<TfmConfSollo>;
    case kNavetTag: return Make<TfmConfNavet>;
    default: return {};
    }
}

// Factories replaced by DeviceWindowOverride; index = tag.
std::array<DeviceWindowFactory, 256> &Overrides()
{
    // 256 entries let any DeviceTag index the table unchecked; an empty entry means no override.
    static std::array<DeviceWindowFactory, 256> overrides;
    return overrides;
}

// A window for a device whose own window is not registered: it keeps what it is
// given, and says so.
TfmBaseMDI *CreateBareWindow(DeviceTag tag, QWidget *parent)
{
    auto *window = new TfmBaseMDI(tag, parent);
    auto *note = new QLabel;
    note->setObjectName(QStringLiteral("lblNoEditor"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    // DeviceName is empty for tag 0 or an unknown tag, which gets the hint to pick a device; a
    // known tag is named as having no editor.
    const QString name = DeviceName(tag);
    note->setText(
        name.isEmpty()
            ? QStringLiteral("Выберите устройство в меню «Файл» → «Новая конфигурация».")
            : QStringLiteral("Редактор конфигурации %1 в этой версии программы недоступен.").arg(name));
    // A layout built on the window installs itself there and reparents the note to the window.
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(note);
    return window;
}

} // namespace

TfmBaseMDI *CreateDeviceWindow(DeviceTag tag, QWidget *parent)
{
    // An empty override is false and falls through to the registered factory.
    if (const DeviceWindowFactory &factory = Overrides()[tag])
        return factory(parent);
    if (const DeviceWindowFactory factory = RegisteredFactory(tag))
        return factory(parent);
    return CreateBareWindow(tag, parent);
}

// std::exchange installs the new factory and keeps the one it replaced, possibly empty, for the
// destructor.
DeviceWindowOverride::DeviceWindowOverride(DeviceTag tag, DeviceWindowFactory factory)
    : tag_(tag), previous_(std::exchange(Overrides()[tag], std::move(factory)))
{}

DeviceWindowOverride::~DeviceWindowOverride()
{
    Overrides()[tag_] = std::move(previous_);
}

} // namespace vantor
