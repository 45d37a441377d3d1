#pragma once
// The bar chart of one sound program: each tact is a row of bars over the phase,
// 0..W seconds. Only the geometry lives here (in milliseconds); ProgramChartView paints it.
//
//   green  - the tact's sound plays
//   yellow - it still plays after the next tact has begun (the sounds overlap)
//   red    - the tact is idle up to the end of the chart
//   grey   - a tact without a sound (or with a sound of no length), from its start to W

#include <QString>

#include <cstdint>
#include <vector>

namespace vantor::sollo {

enum class TChartColour { Green, Yellow, Red, Grey };

struct TChartTactInput {
    bool fromEnd = false;     // offset counted back from the end of the phase
    int offset = 0;           // seconds
    std::int64_t soundMs = 0; // the sound's duration; 0: no sound (or one of no length)
    int repeats = -1;         // plays; -1 endless (as often as fits before the next tact)
    QString label;            // the sound's name
};

struct TChartSegment {
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    TChartColour colour = TChartColour::Red;
    friend bool operator==(const TChartSegment &, const TChartSegment &) = default;
};

struct TChartRow {
    QString label;
    std::int64_t beginMs = 0;            // where the tact begins (may lie outside 0..W)
    std::vector<TChartSegment> segments; // in time order, clipped to 0..W, never empty spans
};

struct TProgramChart {
    int widthSec = 60;
    std::vector<TChartRow> rows;
};

// W: the program's next start when it is 1..60 seconds, else 60.
int ChartWidthSeconds(int nextStart);

// Tacts in the program's order; "the next tact" of a row is the row after it.
TProgramChart BuildProgramChart(int nextStart, const std::vector<TChartTactInput> &tacts);

} // namespace vantor::sollo
