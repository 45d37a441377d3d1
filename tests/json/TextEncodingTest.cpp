// Texts from outside become UTF-8 before they enter a document.
#include "json/TextEncoding.h"
#include "json/JsonText.h"

#include <gtest/gtest.h>

namespace {
using namespace vantor;

// "Ленина" in Windows-1251.
const std::string kLenina1251 = "\xCB\xE5\xED\xE8\xED\xE0";

TEST(TextEncoding, Utf8IsRecognisedStrictly)
{
    const struct {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"Ленина", true},
        {"\xF0\x9F\x9A\xA6", true},     // four bytes
        {kLenina1251, false},           // single-byte Cyrillic
        {"\xC0\xAF", false},            // overlong '/'
        {"\xE0\x80\xAF", false},        // overlong, three bytes
        {"\xED\xA0\x80", false},        // a surrogate
        {"\xF4\x90\x80\x80", false},    // beyond U+10FFFF
        {"\xD0", false},                // cut short
        {std::string("a\0b", 3), true}, // NUL is a character
    };
    for (const auto &c : cases)
        EXPECT_EQ(json::IsUtf8(c.bytes), c.utf8) << testing::PrintToString(c.bytes);
}

TEST(TextEncoding, SingleByteTextsAreReadAsWindows1251)
{
    EXPECT_EQ(json::SingleByteToUtf8(kLenina1251), "Ленина");
    EXPECT_EQ(json::SingleByteToUtf8("Блок 1к"), "Блок 1к"); // UTF-8 stays
    EXPECT_EQ(json::SingleByteToUtf8("1\xEA"), "1к");
    EXPECT_EQ(json::SingleByteToUtf8("\x98"), "?"); // a byte Windows-1251 does not define
}

TEST(TextEncoding, DrawingsBecomeUtf8WithTheirDeclarationSaid)
{
    const std::string body = "<svg><text>" + kLenina1251 + "</text></svg>";
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {R"(<?xml version="1.0" encoding="windows-1251"?>)" + body,
         R"(<?xml version="1.0" encoding="UTF-8"?><svg><text>Ленина</text></svg>)"},
        {"<?xml version='1.0' encoding='KOI8-R'?><svg><text>\xEC\xC5\xCE\xC9\xCE\xC1</text></svg>",
         "<?xml version='1.0' encoding='UTF-8'?><svg><text>Ленина</text></svg>"},
        {body, "<svg><text>Ленина</text></svg>"}, // no declaration: Windows-1251
        {R"(<?xml version="1.0"?><svg>Ленина</svg>)", R"(<?xml version="1.0"?><svg>Ленина</svg>)"},
        {R"(<?xml version="1.0" encoding="utf-8"?><svg>Ленина</svg>)",
         R"(<?xml version="1.0" encoding="utf-8"?><svg>Ленина</svg>)"},
        // Declared UTF-8 but not: read as Windows-1251 and declared truthfully.
        {R"(<?xml version="1.0" encoding="UTF-8"?>)" + body,
         R"(<?xml version="1.0" encoding="UTF-8"?><svg><text>Ленина</text></svg>)"},
        // An encoding this computer does not know.
        {R"(<?xml version="1.0" encoding="x-unknown"?>)" + body,
         R"(<?xml version="1.0" encoding="UTF-8"?><svg><text>Ленина</text></svg>)"},
        {"\xEF\xBB\xBF<svg>Ленина</svg>", "<svg>Ленина</svg>"}, // the byte-order mark goes
    };
    for (const auto &c : cases) {
        const std::string out = json::XmlToUtf8(c.in);
        EXPECT_EQ(out, c.out) << c.in;
        // Whatever came in, a document holding it renders and parses again.
        const json::Json document{{"scheme", out}};
        EXPECT_TRUE(json::Parse(json::RenderCompact(document))) << c.in;
    }
}

} // namespace
