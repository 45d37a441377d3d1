/*
 * Reads and rewrites the "file" paths listed under "sollo"."files" in a configuration document. It
 * resolves those paths against a base folder and packs file bytes into the record layout of the
 * device's sound area. It also keeps one process-wide sound data source that HeldSoundData
 * installs and later restores. SoundPaths and WriteSoundPaths both find the array through
 * FilesArray and skip the same elements, so position i means the same element in both.
 */
#include "programming/SoundFiles.h"

#include "link/Packet.h"
#include "json/JsonText.h"

#include <QDir>
#include <QFileInfo>

namespace vantor::programming {
namespace {

json::Json *FilesArray(json::Json &root)
{
    // A missing level, or a level of the wrong type, gives nullptr, which callers treat as a
    // document without sound files.
    if (!root.is_object() || !root.contains("sollo") || !root["sollo"].is_object())
        return nullptr;
    json::Json &sollo = root["sollo"];
    if (!sollo.contains("files") || !sollo["files"].is_array())
        return nullptr;
    return &sollo["files"];
}

} // namespace

std::optional<std::vector<QString>> SoundPaths(const std::string &documentText)
{
    auto root = json::ParseObject(documentText);
    if (!root)
        return std::nullopt;
    std::vector<QString> paths;
    if (json::Json *files = FilesArray(*root)) {
        for (const json::Json &element : *files) {
            if (!element.is_object() || !element.contains("file"))
                continue;
            const json::Json &file = element["file"];
            paths.push_back(file.is_string() ? QString::fromStdString(file.get<std::string>()) : QString());
        }
    }
    return paths;
}

QString ResolveSoundPath(const QString &path, const QString &baseDir)
{
    // Empty, absolute and base-less paths come back unchanged, so an empty path stays empty rather
    // than becoming the base folder.
    if (path.isEmpty() || QFileInfo(path).isAbsolute() || baseDir.isEmpty())
        return path;
    return QDir(baseDir).filePath(path);
}

std::uint32_t SoundRecordSize(std::uint32_t fileSize)
{
    // The file is rounded up to a multiple of 4 and the length word is added. 10 bytes take 4 + 12
    // = 16, 12 bytes take 16, and 0 bytes take 4.
    return 4 + (fileSize + 3) / 4 * 4;
}

std::vector<std::uint8_t> BuildSoundArea(const std::vector<TFileObj> &files, std::size_t first)
{
    std::vector<std::uint8_t> area;
    for (std::size_t i = first; i < files.size(); ++i) {
        // The length word uses files[i].size rather than contents.size(). The two agree for the
        // files PrepareSoundFiles builds.
        link::AppendU32(area, files[i].size + 4);
        area.insert(area.end(), files[i].contents.begin(), files[i].contents.end());
        area.resize((area.size() + 3) / 4 * 4, 0xFF);
    }
    link::AppendU32(area, 0xFFFFFFFFu);
    return area;
}

std::string WriteSoundPaths(const std::string &documentText, const std::vector<QString> &paths)
{
    auto root = json::ParseObject(documentText);
    if (!root)
        return documentText;
    if (json::Json *files = FilesArray(*root)) {
        std::size_t i = 0;
        for (json::Json &element : *files) {
            if (!element.is_object() || !element.contains("file"))
                continue;
            // Elements beyond the given paths keep their old path; extra paths are ignored.
            if (i < paths.size())
                element["file"] = paths[i].toStdString();
            ++i;
        }
    }
    return json::RenderCompact(*root);
}

namespace {
SoundDataSource &HeldSource()
{
    // A function-local static, so every window in the process sees the same source.
    static SoundDataSource source;
    return source;
}
} // namespace

// Moves the installed source into previous_ and installs the new one; the destructor puts the old
// one back. Nested holders therefore restore in reverse order.
HeldSoundData::HeldSoundData(SoundDataSource source) : previous_(std::move(HeldSource()))
{
    HeldSource() = std::move(source);
}

HeldSoundData::~HeldSoundData()
{
    HeldSource() = std::move(previous_);
}

SoundDataSource HeldSoundData::Current()
{
    // Returns a copy, so a window keeps its source even after the holder that installed it is
    // gone.
    return HeldSource();
}

} // namespace vantor::programming
