/*
 * Holds the bodies of the fuzz targets. Each one feeds arbitrary bytes to one reader of the
 * program and returns a text naming the promise it found broken, or an empty string. The document
 * targets share CheckRoundTrip, which reads, writes, reads that writing into a fresh object and
 * writes again, then compares the two writings. The packet scanner target drives a link object
 * through a provider that sends nothing. FuzzTargets lists every body under the name that the
 * fuzzer entry and the corpus replay use.
 */
#include "FuzzTargets.h"

#include "app/ConfigScrambler.h"
#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "devices/navet/NavetConfig.h"
#include "devices/orsin/OrsinConfig.h"
#include "devices/pelmar/PelmarConfig.h"
#include "devices/pelmar/PelmarDocument.h"
#include "devices/rudex/RudexConfig.h"
#include "devices/sollo/SolloConfig.h"
#include "link/Checksums.h"
#include "link/Packet.h"
#include "link/pr_dataProvider.h"
#include "programming/FirmwareFile.h"
#include "json/JsonText.h"

#include <QDate>

#include <algorithm>
#include <memory>
#include <string_view>

namespace vantor::fuzz {

namespace {

// The view uses exactly `size` bytes, with no copy and no terminator needed, so embedded NULs
// reach the readers too.
std::string_view Text(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// Reads a document with `read` into a fresh configuration made by `make`, writes it
// with `write`, and checks that the written document reads again and writes the same.
template <class Make, class Read, class Write>
std::string CheckRoundTrip(const char *what, const json::Json &document, Make make, Read read, Write write)
{
    // `make` is called twice, so the second reading starts from a fresh object and not from
    // whatever the first reading left behind.
    auto first = make();
    if (!read(*first, document))
        return {}; // refused: fine, as long as nothing broke on the way
    const json::Json written = write(*first);
    auto second = make();
    if (!read(*second, written))
        return std::string(what) +
               ": the reader refuses what the writer wrote: " + json::RenderCompact(written);
    const json::Json again = write(*second);
    // Only the writings are compared. A first reading of arbitrary input may drop or normalise
    // things, but what the writer produces must be a fixed point.
    if (again != written)
        return std::string(what) + ": a written document changes when read and written again:\n" +
               json::RenderCompact(written) + "\n" + json::RenderCompact(again);
    return {};
}

// Connect always succeeds, and Send and Disconnect discard everything. Bytes reach the link only
// through OnData, which the packet target calls itself.
class SilentProvider : public link::TprDataProvider {
public:
    using TprDataProvider::TprDataProvider;
    bool Connect(QString *) override { return true; }
    void Disconnect() override {}
    void Send(const std::uint8_t *, std::size_t) override {}
};

} // namespace

std::string FuzzJsonParser(const std::uint8_t *data, std::size_t size)
{
    const auto parsed = json::Parse(Text(data, size));
    if (!parsed)
        return {};
    // Both layouts are checked. Each rendering must parse again and render to exactly the same
    // text.
    for (const bool indented : {false, true}) {
        const std::string first = indented ? json::RenderIndented(*parsed) : json::RenderCompact(*parsed);
        const auto again = json::Parse(first);
        if (!again)
            return "a rendered document does not parse: " + first;
        const std::string second = indented ? json::RenderIndented(*again) : json::RenderCompact(*again);
        if (second != first)
            return "rendering is not stable:\n" + first + "\n" + second;
    }
    return {};
}

std::string FuzzVt5Decoder(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = Text(data, size);
    // Any text must survive scrambling and unscrambling unchanged. The second check applies only
    // when the input itself unscrambles.
    const auto back = UnscrambleText(ScrambleText(text));
    if (!back || *back != text)
        return "a scrambled text does not come back";
    if (const auto plain = UnscrambleText(text)) {
        const auto again = UnscrambleText(ScrambleText(*plain));
        if (!again || *again != *plain)
            return "an unscrambled text does not come back after scrambling again";
    }
    return {};
}

std::string FuzzVantorDocument(const std::uint8_t *data, std::size_t size)
{
    const auto document = json::Parse(Text(data, size));
    if (!document)
        return {};
    // Both the document as it is and as the bare "vantor5" member.
    const json::Json wrapped{{kVantorRootKey, *document}};
    for (const json::Json *root : {&*document, &wrapped}) {
        // One fixed date is passed to both writes, so the two writings can differ only through the
        // configuration.
        const QDate date(2026, 1, 1);
        const std::string problem = CheckRoundTrip(
            "vantor5", *root, [] { return std::make_unique<TVantorConfig>(); },
            [](TVantorConfig &config, const json::Json &doc) {
                // The error text and warnings are discarded; only whether the reader accepts the
                // document matters here.
                std::string error;
                std::vector<std::string> warnings;
                return LoadConfigJson(config, doc, &error, &warnings);
            },
            [&date](TVantorConfig &config) { return GetConfigJson(config, date); });
        if (!problem.empty())
            return problem;
    }
    return {};
}

std::string FuzzDeviceDocuments(const std::uint8_t *data, std::size_t size)
{
    const auto document = json::Parse(Text(data, size));
    if (!document)
        return {};
    std::string problem = CheckRoundTrip(
        "revur", *document, [] { return std::make_unique<PelmarConfig>(); },
        [](PelmarConfig &c, const json::Json &doc) {
            std::string error;
            return LoadConfigJson(c, doc, &error);
        },
        [](const PelmarConfig &c) { return GetConfigJson(c); });
    // Each reader runs only while no problem has been found, so the first broken reader's text is
    // returned.
    if (problem.empty())
        problem = CheckRoundTrip(
            "orsin", *document, [] { return std::make_unique<orsin::TDevice>(); },
            [](orsin::TDevice &c, const json::Json &doc) { return orsin::LoadConfigJson(c, doc); },
            [](const orsin::TDevice &c) { return orsin::GetConfigJson(c); });
    if (problem.empty())
        problem = CheckRoundTrip(
            "whmeter", *document, [] { return std::make_unique<rudex::RudexConfig>(); },
            [](rudex::RudexConfig &c, const json::Json &doc) { return rudex::LoadConfigJson(c, doc); },
            [](const rudex::RudexConfig &c) { return rudex::GetConfigJson(c); });
    if (problem.empty())
        problem = CheckRoundTrip(
            "navet", *document, [] { return std::make_unique<navet::NavetConfig>(); },
            [](navet::NavetConfig &c, const json::Json &doc) { return navet::LoadConfigJson(c, doc); },
            [](const navet::NavetConfig &c) { return navet::GetConfigJson(c); });
    if (problem.empty())
        problem = CheckRoundTrip(
            "sollo", *document, [] { return std::make_unique<sollo::TRodadodDevice>(); },
            [](sollo::TRodadodDevice &c, const json::Json &doc) { return sollo::LoadConfigJson(c, doc); },
            [](const sollo::TRodadodDevice &c) { return sollo::GetConfigJson(c); });
    return problem;
}

std::string FuzzPacketScanner(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return {};
    // The first two bytes choose the chunk sizes a line delivers the rest in.
    const std::size_t chunk = 1 + (std::size_t(data[0]) << 8 | data[1]) % 4096;
    data += 2;
    size -= 2;
    // The low bit of the chunk size picks the connection kind, so the corpus exercises both USB
    // and serial.
    const auto usb = (chunk & 1) != 0;
    link::TDAO dao(usb ? link::kConnectUsb : link::kConnectSerial,
                   [](link::TDAO &owner) { return std::make_unique<SilentProvider>(owner); });
    std::string problem;
    dao.OnPacket = [&problem](const std::uint8_t *packet, std::size_t length) {
        // Only the first problem is kept; later packets are ignored once one has failed.
        if (!problem.empty())
            return;
        // The length bounds are checked first, so reading the magic at offset 0, LEN at offset 4
        // and the last byte stays inside the packet. A packet with LEN 3 must then be 12 bytes
        // long, and its last byte must be the CRC-8 of all the bytes before it.
        if (length < link::kPacketOverhead || length > link::kMaxPacketSize)
            problem = "a packet of " + std::to_string(length) + " bytes";
        else if (link::ReadU32(packet) != link::kPacketMagic)
            problem = "a packet without the magic";
        else if (std::size_t(link::ReadU32(packet + 4)) + 9 != length)
            problem = "a packet whose LEN does not match its length";
        else if (Crc8(packet, length - 1) != packet[length - 1])
            problem = "a packet with a wrong CRC-8";
    };
    // The link is connected before any data is fed to it.
    dao.Connect();
    // The last chunk is shorter: 10 bytes in chunks of 4 arrive as 4, 4 and 2. Feeding stops at
    // the first problem.
    for (std::size_t offset = 0; offset < size && problem.empty(); offset += chunk)
        dao.OnData(data + offset, std::min(chunk, size - offset));
    // The scanner must never point past the bytes it has received.
    if (dao.ScanPosition() > dao.FillCount())
        problem = "the scan position is beyond the received bytes";
    return problem;
}

std::string FuzzFirmwareFile(const std::uint8_t *data, std::size_t size)
{
    QString error;
    const auto file = programming::ParseFirmwareFile(std::vector<std::uint8_t>(data, data + size), &error);
    // A refusal must come with a message; a refusal without one counts as a problem.
    if (!file)
        return error.isEmpty() ? "a refused file without a message" : std::string();
    if (file->entries.size() > 1)
        return "more than one entry point";
    for (const programming::FirmwareBlock &block : file->blocks)
        if (std::uint64_t(block.dataOffset) + block.size > file->bytes.size())
            return "a block beyond the end of the file";
    return {};
}

const std::vector<FuzzTarget> &FuzzTargets()
{
    // The table is built once, on the first call. Its names also name the seed corpus folders.
    static const std::vector<FuzzTarget> targets{
        {"json_parser", FuzzJsonParser},         {"vt5_decoder", FuzzVt5Decoder},
        {"vantor_document", FuzzVantorDocument}, {"device_documents", FuzzDeviceDocuments},
        {"packet_scanner", FuzzPacketScanner},   {"firmware_file", FuzzFirmwareFile},
    };
    return targets;
}

} // namespace vantor::fuzz
