// new and roundtrip for the Rudex, Navet, Orsin-3 and Sollo-4 documents.
#include "DeviceDocuments.h"

#include "devices/navet/NavetConfig.h"
#include "devices/orsin/OrsinConfig.h"
#include "devices/rudex/RudexConfig.h"
#include "devices/sollo/SolloConfig.h"

namespace vantor::tool {

namespace {

// Pairs each command-line name with its device tag. The order of kHandled is the order in which
// DeviceOfName searches and DeviceNames lists the names.
struct Handled {
    const char *name;
    DeviceTag tag;
};
constexpr Handled kHandled[] = {
    {"rudex", kRudexTag}, {"navet", kNavetTag}, {"orsin", kOrsinTag}, {"sollo", kSolloTag}};

// Loads root into a default-built Config and renders it back, so the result shows what one read
// and one write keep. On a load failure the loader's message goes into *error and nothing is
// returned. The calls are unqualified, so each config type's namespace must offer LoadConfigJson
// and GetConfigJson.
template <class Config>
std::optional<json::Json> Roundtrip(const json::Json &root, std::string *error)
{
    Config config;
    QString message;
    if (!LoadConfigJson(config, root, &message)) {
        *error = message.toStdString();
        return std::nullopt;
    }
    return GetConfigJson(config);
}

} // namespace

std::optional<DeviceTag> DeviceOfName(const std::string &name)
{
    for (const Handled &device : kHandled)
        if (name == device.name)
            return device.tag;
    return std::nullopt;
}

std::string DeviceNames()
{
    std::string names;
    for (const Handled &device : kHandled)
        names += (names.empty() ? "" : ", ") + std::string(device.name);
    return names;
}

std::optional<json::Json> NewDeviceDocument(DeviceTag tag)
{
    // Each document is rendered from a default-constructed configuration of that device. Any other
    // tag yields nothing.
    switch (tag) {
    case kRudexTag: return rudex::GetConfigJson(rudex::RudexConfig());
    case kNavetTag: return navet::GetConfigJson(navet::NavetConfig());
    case kOrsinTag: return orsin::GetConfigJson(orsin::TDevice());
    case kSolloTag: return sollo::GetConfigJson(sollo::TRodadodDevice());
    default: return std::nullopt;
    }
}

std::optional<json::Json> RoundtripDeviceDocument(DeviceTag tag, const json::Json &root, std::string *error)
{
    switch (tag) {
    case kRudexTag: return Roundtrip<rudex::RudexConfig>(root, error);
    case kNavetTag: return Roundtrip<navet::NavetConfig>(root, error);
    case kOrsinTag: return Roundtrip<orsin::TDevice>(root, error);
    case kSolloTag: return Roundtrip<sollo::TRodadodDevice>(root, error);
    // Any tag without a case here fills *error using the device's display name from DeviceName.
    default:
        *error =
            std::string("документы ") + DeviceName(tag).toStdString() + " этой командой не обрабатываются";
        return std::nullopt;
    }
}

} // namespace vantor::tool
