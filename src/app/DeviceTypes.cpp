/*
 * A fixed table of the six device types in tag order, with lookups by tag and by root key, the
 * display name, the text that explains a read document lacking the wanted member, and the search
 * for the first root key a document holds. Tag lookups index the table directly, so its row order
 * must follow the tag values.
 */
#include "app/DeviceTypes.h"

#include <QStringList>

#include <array>

namespace vantor {

namespace {

// Row i must hold tag i + 1, because FindDeviceType indexes by tag - 1: kSolloTag 5 reads
// kDeviceTypes[4].
constexpr std::array<DeviceType, 6> kDeviceTypes = {{
    {kVantorTag, "vantor5", "Vantor-5", "actNewVantor", "Vantor-5", "Vantor-5",
     "Новая конфигурация Vantor - 5", "TfmConfVantor"},
    {kPelmarTag, "revur", "Pelmar-3", "actNewPelmar", "Pelmar-3", "Pelmar-3", "Новая конфигурация Pelmar-3",
     "TfmConfPelmar"},
    {kOrsinTag, "orsin", "Orsin-3", "actNewOrsin", "Orsin-3", "Orsin-3", "Новая конфигурация Orsin-3",
     "TfmConfOrsin"},
    // The Rudex item of the new-configuration menu carries the model number.
    {kRudexTag, "whmeter", "Rudex", "actNewRudex", "Rudex", "Rudex-2", "Новая конфигурация Rudex",
     "TfmConfRudex"},
    {kSolloTag, "sollo", "Sollo-4", "actNewSollo", "Sollo-4", "Sollo-4", "Новая конфигурация Sollo-4",
     "TfmConfSollo"},
    {kNavetTag, "navet", "Navet", "actNewNavet", "Navet", "Navet", "Новая конфигурация Navet",
     "TfmConfNavet"},
}};

} // namespace

std::span<const DeviceType> DeviceTypes()
{
    return kDeviceTypes;
}

const DeviceType *FindDeviceType(DeviceTag tag)
{
    // kNoDevice 0 and tags above 6 return null before the index is used.
    if (tag < kVantorTag || tag > kNavetTag)
        return nullptr;
    return &kDeviceTypes[tag - 1];
}

const DeviceType *FindDeviceTypeByRootKey(std::string_view rootKey)
{
    // Linear scan; the first row with an equal key wins.
    for (const auto &type : kDeviceTypes)
        if (type.rootKey == rootKey)
            return &type;
    return nullptr;
}

QString DeviceName(DeviceTag tag)
{
    const DeviceType *type = FindDeviceType(tag);
    return type ? QString::fromUtf8(type->name) : QString();
}

QString MissingDeviceMemberText(const json::Json &root, DeviceTag tag)
{
    const DeviceType *type = FindDeviceType(tag);
    // Empty for an unknown tag or when the member exists; a root that is not an object always gets
    // the text.
    if (!type || (root.is_object() && root.contains(std::string(type->rootKey))))
        return {};
    QStringList present;
    if (root.is_object())
        for (auto it = root.begin(); it != root.end(); ++it)
            present << QString::fromStdString(it.key());
    const QString text =
        QStringLiteral("В устройстве нет конфигурации %1").arg(QString::fromUtf8(type->name));
    // A root of {"navet": …} for tag 1 gives "… Vantor-5 (есть: navet)."; a non-object root or an
    // empty object ends at the period.
    return present.isEmpty() ? text + QLatin1Char('.')
                             : text + QStringLiteral(" (есть: %1).").arg(present.join(QStringLiteral(", ")));
}

std::optional<DeviceTag> FindRootKey(const json::Json &root, DeviceTag startTag)
{
    if (!root.is_object())
        return std::nullopt;
    // The loop tag stays within 1..6, so FindDeviceType below never returns null; a startTag above
    // 6 skips the loop and gives nothing.
    const DeviceTag first = startTag <= kVantorTag ? kVantorTag : startTag;
    for (DeviceTag tag = first; tag <= kNavetTag; ++tag) {
        const auto member = root.find(std::string(FindDeviceType(tag)->rootKey));
        if (member != root.end())
            return tag;
    }
    return std::nullopt;
}

} // namespace vantor
