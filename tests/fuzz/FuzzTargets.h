#pragma once
// The bodies of the libFuzzer targets. Each takes any bytes, runs them through one
// reader of the program and checks what the reader promises; it returns what was
// broken (empty when nothing). The fuzzer programs abort on a problem; the corpus
// replay test (a GoogleTest program of every build) reports it.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vantor::fuzz {

using FuzzFunction = std::string (*)(const std::uint8_t *data, std::size_t size);

struct FuzzTarget {
    const char *name; // also the folder of its seed corpus and its dictionary's name
    FuzzFunction run;
};

// The JSON parser and the two text layouts: what parses renders, and the rendering
// parses to a document that renders the same.
std::string FuzzJsonParser(const std::uint8_t *data, std::size_t size);
// The .vt5 scrambling: any text scrambles and comes back; what unscrambles comes
// back the same after scrambling again.
std::string FuzzVt5Decoder(const std::uint8_t *data, std::size_t size);
// The Vantor-5 document reader: a document it reads writes a document that reads
// again and writes the same.
std::string FuzzVantorDocument(const std::uint8_t *data, std::size_t size);
// The readers of the Pelmar-3, Orsin-3, Rudex and Navet documents, likewise.
std::string FuzzDeviceDocuments(const std::uint8_t *data, std::size_t size);
// The link's packet scanner, the bytes cut into chunks as a line delivers them:
// every packet it reports is whole, framed and checked.
std::string FuzzPacketScanner(const std::uint8_t *data, std::size_t size);
// The firmware file validator: a file it accepts has its blocks inside the file.
std::string FuzzFirmwareFile(const std::uint8_t *data, std::size_t size);

const std::vector<FuzzTarget> &FuzzTargets();

// For test output: the target's name.
inline void PrintTo(const FuzzTarget &target, std::ostream *out)
{
    *out << target.name;
}

} // namespace vantor::fuzz
