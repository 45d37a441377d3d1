// Which traffic lines of the log are idle polls.
#include "programming/TrafficLines.h"

#include <gtest/gtest.h>

using vantor::programming::IsPollTrafficLine;

TEST(TrafficLines, OnlyLinesOfWholePollsArePolls)
{
    const struct {
        const char *line;
        bool poll;
    } cases[] = {
        {"PC:  5a a5 55 aa 01 00 00 00 00 b6 ", true},
        {"Dev: 5a a5 55 aa 01 00 00 00 00 b6 ", true},
        {"Dev: 5a a5 55 aa 01 00 00 00 00 b6 5a a5 55 aa 01 00 00 00 00 b6 ", true}, // two polls in one read
        {"Dev: 5a a5 55 aa 01 00 00 00 00 b6 5a a5 55 aa ", false}, // and the start of a packet
        {"Dev: 5a a5 55 aa 01 00 00 00 ", false},                   // a piece
        {"PC:  5a a5 55 aa 05 00 00 00 01 00 04 00 00 3c ", false}, // a request
        {"PC:  5a a5 55 aa 01 00 00 00 00 b7 ", false},             // another CRC
        {"Подключено к \"ttyUSB0\".", false},
        {"PC:  ", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPollTrafficLine(QString::fromUtf8(c.line)), c.poll) << c.line;
}
