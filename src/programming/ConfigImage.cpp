/*
 * Frames configuration JSON text into the image a device stores and reads such images back.
 * BuildImage writes a length, the text and a CRC over the text. ImageCrcMatches and ImageText take
 * an image apart by dropping its first and last four bytes. The merge functions parse both
 * documents as objects and render the merged result compactly. The tag functions map between tags
 * and root keys through one shared table.
 */
#include "programming/ConfigImage.h"

#include "link/Checksums.h"
#include "link/Packet.h"
#include "json/JsonText.h"

namespace vantor::programming {
namespace {

// Indexed by tag - 1, so tag 1 is the first entry; both tag functions read this one table.
const char *const kRootKeys[] = {"vantor5", "revur", "orsin", "whmeter", "sollo", "navet"};

} // namespace

QString RootKeyForTag(int tag)
{
    // The range check keeps tag - 1 inside the six entries; tag 0 or 7 gives an empty string.
    if (tag < 1 || tag > 6)
        return {};
    return QString::fromLatin1(kRootKeys[tag - 1]);
}

int TagForName(const QString &name)
{
    // Accepts either the key or its decimal tag, so "3" and the third key both give 3; the first
    // match wins.
    for (int tag = 1; tag <= 6; ++tag)
        if (name == QLatin1String(kRootKeys[tag - 1]) || name == QString::number(tag))
            return tag;
    return 0;
}

std::vector<std::uint8_t> BuildImage(const std::string &jsonText)
{
    std::vector<std::uint8_t> image;
    // The extra 8 bytes hold the two u32 fields, so the vector never reallocates.
    image.reserve(jsonText.size() + 8);
    link::AppendU32(image, std::uint32_t(jsonText.size()));
    image.insert(image.end(), jsonText.begin(), jsonText.end());
    // The CRC covers only the text, not the length prefix, which is the span ImageCrcMatches
    // recomputes.
    link::AppendU32(image, Crc32(jsonText.data(), jsonText.size()));
    return image;
}

std::optional<QString> ImageTooLarge(std::size_t jsonTextSize)
{
    // Summed in 64 bits so adding 8 cannot wrap; a 0x2FFFF8-byte text gives an image of exactly
    // 0x300000, which the strict check below refuses.
    const std::uint64_t image = std::uint64_t(jsonTextSize) + 8;
    if (image < kImageSizeLimit)
        return std::nullopt;
    return QStringLiteral("Конфигурация слишком велика для устройства: образ %1 байт, допустимо меньше %2 "
                          "байт (3 МБ). Устройство не изменено.")
        .arg(image)
        .arg(kImageSizeLimit);
}

bool ImageCrcMatches(const std::vector<std::uint8_t> &image)
{
    if (image.size() < 8)
        return false;
    // Compares the last four bytes with the CRC of everything between the first four and the last
    // four; the stored length is not read.
    return link::ReadU32(image.data() + image.size() - 4) == Crc32(image.data() + 4, image.size() - 8);
}

std::string ImageText(const std::vector<std::uint8_t> &image)
{
    if (image.size() < 8)
        return {};
    // Like the CRC check, this takes every byte between the first four and the last four.
    return std::string(image.begin() + 4, image.end() - 4);
}

std::optional<std::string> MergeMember(const std::string &deviceText, const std::string &inputText,
                                       const QString &key)
{
    // An empty device document gives nothing, before any parsing is done.
    if (deviceText.empty())
        return std::nullopt;
    auto device = json::ParseObject(deviceText);
    auto input = json::ParseObject(inputText);
    const std::string name = key.toStdString();
    if (!device || !input || !input->contains(name))
        return std::nullopt;
    // The member is removed and then assigned, so it ends up with the input's value whatever the
    // device held.
    device->erase(name);
    (*device)[name] = (*input)[name];
    return json::RenderCompact(*device);
}

std::optional<std::string> MergeAllMembers(const std::string &deviceText, const std::string &inputText)
{
    auto device = json::ParseObject(deviceText);
    auto input = json::ParseObject(inputText);
    if (!device || !input)
        return std::nullopt;
    // Device members missing from the input stay as they were, and input members missing from the
    // device are added.
    for (auto it = input->begin(); it != input->end(); ++it) {
        device->erase(it.key());
        (*device)[it.key()] = it.value();
    }
    return json::RenderCompact(*device);
}

} // namespace vantor::programming
