#include "devices/sollo/ProgramChart.h"

#include <algorithm>

namespace vantor::sollo {
namespace {

// Appends [from, to) clipped to [0, end), merging with a neighbour of the same colour.
void AddSegment(TChartRow &row, std::int64_t from, std::int64_t to, TChartColour colour, std::int64_t end)
{
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, end);
    if (to <= from)
        return;
    if (!row.segments.empty() && row.segments.back().colour == colour && row.segments.back().toMs == from) {
        row.segments.back().toMs = to;
        return;
    }
    row.segments.push_back({from, to, colour});
}

} // namespace

int ChartWidthSeconds(int nextStart)
{
    return nextStart >= 1 && nextStart <= 60 ? nextStart : 60;
}

TProgramChart BuildProgramChart(int nextStart, const std::vector<TChartTactInput> &tacts)
{
    TProgramChart chart;
    chart.widthSec = ChartWidthSeconds(nextStart);
    const std::int64_t end = std::int64_t(chart.widthSec) * 1000;
    auto beginOf = [end](const TChartTactInput &t) {
        return t.fromEnd ? end - std::int64_t(t.offset) * 1000 : std::int64_t(t.offset) * 1000;
    };
    for (std::size_t i = 0; i < tacts.size(); ++i) {
        const TChartTactInput &tact = tacts[i];
        TChartRow row;
        row.label = tact.label;
        row.beginMs = beginOf(tact);
        // The next tact's beginning; the last tact runs to the end of the chart.
        const std::int64_t next = i + 1 < tacts.size() ? beginOf(tacts[i + 1]) : end;
        if (tact.soundMs <= 0) {
            AddSegment(row, row.beginMs, end, TChartColour::Grey, end);
            chart.rows.push_back(std::move(row));
            continue;
        }
        std::int64_t plays = tact.repeats;
        if (tact.repeats < 0) // endless: whole plays before the next tact, at least one
            plays = std::max<std::int64_t>(1, (next - row.beginMs) / tact.soundMs);
        // Plays that begin past the chart's end are never seen.
        if (row.beginMs < end)
            plays = std::min(plays, (end - row.beginMs + tact.soundMs - 1) / tact.soundMs);
        else
            plays = 0;
        const std::int64_t playEnd = row.beginMs + plays * tact.soundMs;
        AddSegment(row, row.beginMs, std::min(playEnd, std::max(next, row.beginMs)), TChartColour::Green,
                   end);
        AddSegment(row, std::max(next, row.beginMs), playEnd, TChartColour::Yellow, end);
        AddSegment(row, playEnd, end, TChartColour::Red, end);
        chart.rows.push_back(std::move(row));
    }
    return chart;
}

} // namespace vantor::sollo
