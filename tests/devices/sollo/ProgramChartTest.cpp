// The bar chart of a Sollo-4 sound program: where each tact's bars begin, which parts
// play (green), overlap the next tact (yellow), idle (red) or have no sound (grey).
#include "devices/sollo/ProgramChart.h"

#include <gtest/gtest.h>

using namespace vantor::sollo;

namespace {

using Seg = TChartSegment;
constexpr auto G = TChartColour::Green;
constexpr auto Y = TChartColour::Yellow;
constexpr auto R = TChartColour::Red;
constexpr auto N = TChartColour::Grey;

TChartTactInput Start(int offset, std::int64_t soundMs, int repeats, const char *label = "")
{
    return {false, offset, soundMs, repeats, QString::fromUtf8(label)};
}
TChartTactInput End(int offset, std::int64_t soundMs, int repeats, const char *label = "")
{
    return {true, offset, soundMs, repeats, QString::fromUtf8(label)};
}

TEST(ProgramChartTest, WidthIsTheNextStartUpToOneMinute)
{
    const std::pair<int, int> cases[] = {{0, 60}, {1, 1}, {25, 25}, {60, 60}, {61, 60}, {255, 60}};
    for (const auto &[next, width] : cases)
        EXPECT_EQ(BuildProgramChart(next, {}).widthSec, width) << next;
}

struct ChartCase {
    const char *name;
    int nextStart;
    std::vector<TChartTactInput> tacts;
    std::vector<std::vector<Seg>> rows;
};

class ProgramChartRowsTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(ProgramChartRowsTest, Bars)
{
    const ChartCase &c = GetParam();
    const TProgramChart chart = BuildProgramChart(c.nextStart, c.tacts);
    ASSERT_EQ(chart.rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(chart.rows[i].segments, c.rows[i]) << "row " << i;
        EXPECT_EQ(chart.rows[i].label, c.tacts[i].label);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramChartRowsTest,
    ::testing::Values(
        // Two plays, a tact without a sound, and an endless tact counted from the end
        // that fits once before the end of a 20 s phase.
        ChartCase{
            "RepeatsNoSoundAndEndless",
            20,
            {Start(0, 3000, 2, "Гудок"), Start(8, 0, -1), End(5, 4000, -1, "Речь")},
            {{{0, 6000, G}, {6000, 20000, R}}, {{8000, 20000, N}}, {{15000, 19000, G}, {19000, 20000, R}}}},
        // Playing past the next tact's beginning is yellow.
        ChartCase{"OverlapWithTheNextTact",
                  30,
                  {Start(0, 4000, 2), Start(6, 1000, 1)},
                  {{{0, 6000, G}, {6000, 8000, Y}, {8000, 30000, R}}, {{6000, 7000, G}, {7000, 30000, R}}}},
        // Endless: whole plays before the next tact, and at least one.
        ChartCase{"EndlessFillsTheGap",
                  0,
                  {Start(0, 2500, -1), Start(10, 5000, -1), Start(12, 1000, 1)},
                  {{{0, 10000, G}, {10000, 60000, R}},
                   {{10000, 12000, G}, {12000, 15000, Y}, {15000, 60000, R}},
                   {{12000, 13000, G}, {13000, 60000, R}}}},
        // A sound running past the end is cut at W; zero repeats play nothing.
        ChartCase{"ClippedAtTheEndAndZeroRepeats",
                  10,
                  {Start(1, 1000, 0), End(2, 5000, 1)},
                  {{{1000, 10000, R}}, {{8000, 10000, G}}}},
        // Counted from the end further back than the chart: it has played out before
        // 0; from the start beyond the chart: nothing to draw.
        ChartCase{"OutsideTheChart", 10, {End(15, 2000, 1), Start(12, 2000, 1)}, {{{0, 10000, R}}, {}}},
        // A next tact that begins earlier (its order puts it after): every play overlaps.
        ChartCase{"NextTactBeginsEarlier",
                  20,
                  {Start(15, 2000, 1), End(10, 1000, 1)},
                  {{{15000, 17000, Y}, {17000, 20000, R}}, {{10000, 11000, G}, {11000, 20000, R}}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
