/*
 * Turns text of unknown or declared encoding into UTF-8. IsUtf8 checks byte sequences strictly.
 * SingleByteToUtf8 keeps valid UTF-8 as it is and otherwise converts the bytes from Windows-1251
 * through iconv, writing '?' for every non-ASCII byte when iconv cannot open that encoding.
 * XmlToUtf8 strips a UTF-8 byte order mark, reads the encoding named in a leading XML declaration,
 * converts with it and rewrites the declaration to name UTF-8.
 */
#include "json/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <optional>

namespace vantor::json {

namespace {

// Converts to UTF-8 with iconv; nothing when iconv does not know the encoding. A byte
// sequence the source encoding does not define becomes '?'.
std::optional<std::string> ConvertToUtf8(const std::string &encoding, std::string_view input)
{
    // iconv_open returns (iconv_t)-1 when it does not know the encoding name.
    const iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Four bytes per input byte covers any single-byte source. Example: 3 input bytes start with a
    // 16-byte buffer.
    std::string result(input.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    char *out = result.data();
    std::size_t outLeft = result.size();
    while (inLeft > 0) {
        // A result other than -1 means all input has been converted.
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            // Only multi-byte sources can grow beyond four bytes per byte: make room.
            const std::size_t used = result.size() - outLeft;
            result.resize(result.size() * 2);
            out = result.data() + used;
            outLeft = result.size() - used;
            continue;
        }
        // Any other error ends the conversion, keeping what has been written so far.
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // An invalid or incomplete sequence costs one input byte and produces one '?', and
        // conversion then resumes after that byte.
        ++in;
        --inLeft;
        if (outLeft == 0) {
            const std::size_t used = result.size();
            result.resize(result.size() * 2);
            out = result.data() + used;
            outLeft = result.size() - used;
        }
        *out++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    // Trims the unwritten tail of the buffer.
    result.resize(result.size() - outLeft);
    return result;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // Lead bytes C0, C1 and F5 to FF are refused: C0 and C1 could only start overlong two-byte
        // forms, and F5 and above would go beyond U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input fails.
        if (n - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Example: E0 80 80 decodes to 0, which is below 0x800 and so overlong; ED A0 80 decodes
        // to 0xD800, a surrogate, and is refused as well.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    // Empty input counts as valid UTF-8.
    return true;
}

std::string SingleByteToUtf8(std::string_view bytes)
{
    // ASCII-only text is valid UTF-8, so it comes back unchanged.
    if (IsUtf8(bytes))
        return std::string(bytes);
    if (auto converted = ConvertToUtf8("WINDOWS-1251", bytes))
        return *converted;
    // No iconv table at all: keep ASCII, mark the rest.
    std::string ascii(bytes);
    for (char &c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return ascii;
}

std::string XmlToUtf8(std::string_view document)
{
    // <?xml version="1.0" encoding="windows-1251"?>: the declaration opens the file.
    std::string_view body = document;
    // A UTF-8 byte order mark is dropped and does not appear in the result.
    const bool bom = body.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom)
        body.remove_prefix(3);
    std::size_t valueStart = std::string_view::npos;
    std::size_t valueEnd = std::string_view::npos;
    if (body.substr(0, 5) == "<?xml") {
        // Without "?>", the declaration is taken to run to the end of the body.
        const std::size_t end = body.find("?>");
        const std::string_view declaration = body.substr(0, end);
        if (const std::size_t key = declaration.find("encoding"); key != std::string_view::npos) {
            // The value is the first quoted string after the word "encoding", closed by the same
            // quote character that opened it.
            const std::size_t quote = declaration.find_first_of("\"'", key);
            if (quote != std::string_view::npos) {
                const std::size_t close = declaration.find(declaration[quote], quote + 1);
                if (close != std::string_view::npos) {
                    valueStart = quote + 1;
                    valueEnd = close;
                }
            }
        }
    }
    // With no declaration, or no quoted encoding in it, the text is checked as UTF-8 and otherwise
    // converted from Windows-1251.
    if (valueStart == std::string_view::npos)
        return SingleByteToUtf8(body);

    const std::string encoding(body.substr(valueStart, valueEnd - valueStart));
    const std::string lower = Lower(encoding);
    const bool saysUtf8 = lower == "utf-8" || lower == "utf8";
    // A body declared as UTF-8 that is not valid UTF-8 skips iconv and falls through to
    // SingleByteToUtf8 below.
    if (saysUtf8 && IsUtf8(body))
        return std::string(body);
    std::optional<std::string> converted;
    if (!saysUtf8)
        converted = ConvertToUtf8(encoding, body);
    // A conversion that fails, or that yields invalid UTF-8, is replaced by the SingleByteToUtf8
    // result.
    if (!converted || !IsUtf8(*converted))
        converted = SingleByteToUtf8(body);
    // The declaration is ASCII in every encoding it may be written in, so its place
    // in the converted text is the same as in the original.
    if (converted->size() >= valueEnd && converted->compare(valueStart, valueEnd - valueStart, encoding) == 0)
        converted->replace(valueStart, valueEnd - valueStart, "UTF-8");
    return *converted;
}

} // namespace vantor::json
