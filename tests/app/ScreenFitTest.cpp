// Keeping windows on the screen: the main window's placement and companion windows.
#include "app/ScreenFit.h"

#include <gtest/gtest.h>

using vantor::FitRectInto;
using vantor::PlaceBeside;

TEST(ScreenFit, FitRectIntoShrinksAndMovesOnlyAsFarAsNeeded)
{
    const QRect screen(0, 0, 1024, 738); // 1024 x 768 less a panel
    const struct {
        QRect wanted, expected;
    } cases[] = {
        {{100, 50, 800, 600}, {100, 50, 800, 600}},     // fits: unchanged
        {{0, 0, 1280, 900}, {0, 0, 1024, 738}},         // a placement from a larger screen
        {{600, 400, 800, 600}, {224, 138, 800, 600}},   // hangs off the right and bottom
        {{-300, -40, 800, 600}, {0, 0, 800, 600}},      // off the left and top
        {{2000, 2000, 200, 100}, {824, 638, 200, 100}}, // a monitor that has gone
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitRectInto(c.wanted, screen), c.expected) << c.wanted.x() << "," << c.wanted.y();
    EXPECT_EQ(FitRectInto({5, 5, 10, 10}, QRect()), QRect(5, 5, 10, 10)); // no screen known
}

TEST(ScreenFit, PlaceBesideKeepsTheAnchorUncovered)
{
    const QRect screen(0, 0, 1280, 800);
    const QSize log(500, 400);
    const struct {
        const char *where;
        QRect anchor, expected;
    } cases[] = {
        {"right", {100, 100, 600, 500}, {708, 100, 500, 400}},
        {"left", {700, 100, 500, 500}, {192, 100, 500, 400}},
        {"below", {300, 0, 700, 300}, {300, 308, 500, 400}},
        {"above", {300, 420, 700, 380}, {300, 12, 500, 400}},
    };
    for (const auto &c : cases) {
        const QRect place = PlaceBeside(c.anchor, log, screen);
        EXPECT_EQ(place, c.expected) << c.where;
        EXPECT_FALSE(place.intersects(c.anchor)) << c.where;
    }
    // No side has room for the whole window: the roomiest side takes it made smaller
    // (a 1024 x 768 screen, the programmer at the top left).
    const QRect small(0, 0, 1024, 738);
    const QRect programmer(20, 40, 610, 330);
    const QRect shrunk = PlaceBeside(programmer, QSize(760, 420), small);
    EXPECT_TRUE(small.contains(shrunk));
    EXPECT_FALSE(shrunk.intersects(programmer));
    EXPECT_GE(shrunk.width(), 360);
    EXPECT_GE(shrunk.height(), 200);
    // Not even that much room: the window still lands wholly on the screen.
    EXPECT_TRUE(screen.contains(PlaceBeside({0, 0, 1280, 800}, log, screen)));
}
