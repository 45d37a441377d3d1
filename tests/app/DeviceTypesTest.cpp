/*
 * Checks the device type table. Each of the six tags must map to exactly one root key and display
 * name, and the key must map back to the same entry. Tags outside 1..6 and root keys in the wrong
 * letter case must find nothing. FindRootKey must search a document's members in tag order from a
 * starting tag. MissingDeviceMemberText must name the members a device holds when the wanted one
 * is absent.
 */
#include "app/DeviceTypes.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

TEST(DeviceTypes, TableTiesTagsToKeysAndNames)
{
    const struct {
        DeviceTag tag;
        const char *key;
        const char *name;
    } expected[] = {{1, "vantor5", "Vantor-5"}, {2, "revur", "Pelmar-3"}, {3, "orsin", "Orsin-3"},
                    {4, "whmeter", "Rudex"},    {5, "sollo", "Sollo-4"},  {6, "navet", "Navet"}};
    // The size check makes the loop below cover the whole table, so a type added without a row
    // here fails.
    ASSERT_EQ(DeviceTypes().size(), std::size(expected));
    for (const auto &e : expected) {
        const DeviceType *type = FindDeviceType(e.tag);
        ASSERT_NE(type, nullptr) << int(e.tag);
        EXPECT_EQ(type->rootKey, e.key);
        EXPECT_STREQ(type->name, e.name);
        // Looking up by root key must return the same table entry, not merely an equal one.
        EXPECT_EQ(FindDeviceTypeByRootKey(e.key), type);
    }
    EXPECT_EQ(FindDeviceType(0), nullptr);
    EXPECT_EQ(FindDeviceType(7), nullptr);
    EXPECT_EQ(FindDeviceTypeByRootKey("Vantor5"), nullptr);
    // For Rudex the "new" captions differ from the display name, so they are checked separately.
    EXPECT_STREQ(FindDeviceType(kRudexTag)->newMenuCaption, "Rudex-2");
    EXPECT_STREQ(FindDeviceType(kRudexTag)->newCaption, "Rudex");
}

TEST(DeviceTypes, RootKeyIsSearchedInTagOrderFromTheStartingTagWithoutWrapping)
{
    const struct {
        const char *document;
        DeviceTag start;
        std::optional<DeviceTag> found;
    } cases[] = {
        {R"({"navet":{},"vantor5":{}})", 0, kVantorTag}, // tag order, not member order
        {R"({"navet":{},"vantor5":{}})", 1, kVantorTag},
        {R"({"navet":{},"vantor5":{}})", 2, kNavetTag},
        {R"({"vantor5":{}})", kSolloTag, std::nullopt}, // a Sollo-4 read looks at sollo and navet only
        {R"({"sollo":{},"navet":{}})", kSolloTag, kSolloTag},
        {R"({"sollo":{},"navet":{}})", kNavetTag, kNavetTag},
        {R"({"revur":[1,2]})", 0, kPelmarTag}, // presence decides; the window judges the value
        {R"({"other":{}})", 0, std::nullopt},
        {R"({})", 0, std::nullopt},
        {R"({"navet":{}})", 7, std::nullopt},
    };
    // The starting tag skips lower tags, and the search stops at the last tag, so a start of 7
    // finds nothing.
    for (const auto &c : cases) {
        const auto root = json::Parse(c.document);
        ASSERT_TRUE(root) << c.document;
        EXPECT_EQ(FindRootKey(*root, c.start), c.found) << c.document << " from " << int(c.start);
    }
    // A root that is not an object yields nothing, even when an array element equals a root key.
    EXPECT_EQ(FindRootKey(json::Json::array({"vantor5"}), 0), std::nullopt);
}

} // namespace

namespace {

// A device read into a window of another type says what the device holds.
TEST(DeviceTypes, MissingDeviceMemberTextNamesWhatTheDeviceHolds)
{
    const struct {
        const char *document;
        DeviceTag tag;
        const char *text;
    } cases[] = {
        {R"({"vantor5":{}})", kVantorTag, ""},
        {R"({"navet":{}})", kVantorTag, "В устройстве нет конфигурации Vantor-5 (есть: navet)."},
        {R"({"orsin":{},"whmeter":{}})", kSolloTag,
         "В устройстве нет конфигурации Sollo-4 (есть: orsin, whmeter)."},
        {R"({})", kPelmarTag, "В устройстве нет конфигурации Pelmar-3."},
    };
    for (const auto &c : cases) {
        // ParseObject is used because MissingDeviceMemberText takes an object; an empty text means
        // the member is present.
        const auto root = json::ParseObject(c.document);
        ASSERT_TRUE(root) << c.document;
        EXPECT_EQ(MissingDeviceMemberText(*root, c.tag).toStdString(), c.text) << c.document;
    }
}

} // namespace
