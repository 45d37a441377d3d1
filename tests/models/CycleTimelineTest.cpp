// The cycle timeline: its compact steps, the model run (against the recording stand-in
// for the model library) and the painter's pixels, sizes and files.
#include "models/CycleTimeline.h"
#include "models/TimelinePainter.h"

#include "FakeModel.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

using namespace vantor;

namespace {

// One object with two directions and two triggers.
json::Json Document()
{
    // One object ("sos") over directions 1 and 2, with two triggers and two direction entries.
    return json::Json{
        {"vantor5", *json::Parse(R"({"triggers":[{},{}],"dirs":{"at":[{},{}]},"sos":[{"dirs":[1,2]}]})")}};
}

TimelineRequest Request(int seconds)
{
    // Object 0, cycle 1, two directions, both triggers inactive.
    TimelineRequest request;
    request.soIndex = 0;
    request.cycleNumber = 1;
    request.seconds = seconds;
    request.directions = 2;
    request.triggers = {0, 0};
    return request;
}

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string ReadAll(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(TimeLineSteps, KeepsOneBytePerDirectionAndReadsZeroOutside)
{
    TTimeLineSteps steps;
    steps.Reset(3);
    const std::uint8_t first[] = {1, 2, 5};
    const std::uint8_t shortRow[] = {6};
    const std::uint8_t longRow[] = {4, 4, 4, 9};
    // Append takes the second, the phase and a row of states that may be shorter or longer than
    // the direction count.
    steps.Append(0, 1, first);
    steps.Append(2, 1, shortRow); // missing states read 0
    steps.Append(3, 2, longRow);  // states beyond the directions are dropped
    ASSERT_EQ(steps.Count(), 3);
    // Step 1 was appended with second 2, not 1: steps keep the seconds they were given.
    EXPECT_EQ(steps.Second(1), 2);
    EXPECT_EQ(steps.Phase(2), 2);
    EXPECT_EQ(steps.State(0, 2), 5);
    EXPECT_EQ(steps.State(1, 0), 6);
    EXPECT_EQ(steps.State(1, 1), 0);
    EXPECT_EQ(steps.State(2, 2), 4);
    for (const auto &[step, direction] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, -1}, {0, 3}})
        EXPECT_EQ(steps.State(step, direction), 0) << step << "," << direction;

    // 30,600 seconds of 32 directions: states, phase and second, nothing per step besides.
    steps.Reset(32, 30'600);
    std::vector<std::uint8_t> row(32, 2);
    for (int second = 0; second < 30'600; ++second)
        steps.Append(second, 1, row);
    // The bound is 37 bytes per step (32 state bytes, 1 phase byte, 4 second bytes), so 30,600 ×
    // 37 = 1,132,200.
    EXPECT_LE(steps.MemoryBytes(), 30'600u * (32 + 1 + 4));
}

class StepTimelineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fake.IsLoaded()) << fake.Library().ErrorString().toStdString(); }
    test::FakeModel fake;
};

TEST_F(StepTimelineTest, StepsEverySecondWithTheTickedTriggersAndKeepsOnlySuccessfulSeconds)
{
    const ModelBridge bridge(fake.Library());
    fake.Reset(0, 4); // every fourth `next` fails
    TimelineRequest request = Request(10);
    request.triggers = {1, 0};
    const TTimeLine timeline = StepTimeline(bridge, Document(), request);
    ASSERT_EQ(timeline.openStatus, 0);
    EXPECT_EQ(timeline.seconds, 10);
    EXPECT_FALSE(timeline.Truncated());
    // Seconds 3 and 7 failed: 8 steps, and the seconds after a gap keep their numbers.
    ASSERT_EQ(timeline.steps.Count(), 8);
    // Steps 0–2 are seconds 0–2 and steps 3–5 are seconds 4–6, so step 3 is second 4. Steps 6–7
    // are seconds 8–9, so step 7 is second 9.
    EXPECT_EQ(timeline.steps.Second(3), 4);
    EXPECT_EQ(timeline.steps.Second(7), 9);
    for (int k = 0; k < timeline.steps.Count(); ++k)
        EXPECT_EQ(timeline.steps.State(k, 0), 2) << "trigger 1 active in step " << k;
    // The log must start with open and end with close, whatever the steps in between.
    EXPECT_EQ(fake.Log().substr(0, 5), "open ");
    EXPECT_EQ(fake.Log().substr(fake.Log().size() - 6), " close");

    fake.Reset();
    const TTimeLine untriggered = StepTimeline(bridge, Document(), Request(3));
    ASSERT_EQ(untriggered.steps.Count(), 3);
    EXPECT_EQ(untriggered.steps.State(0, 0), 1);
}

TEST_F(StepTimelineTest, AFailedOpenLeavesNoStepsAndStillCloses)
{
    const ModelBridge bridge(fake.Library());
    fake.Reset(-5);
    const TTimeLine timeline = StepTimeline(bridge, Document(), Request(50));
    EXPECT_EQ(timeline.openStatus, -5);
    EXPECT_EQ(timeline.steps.Count(), 0);
    EXPECT_EQ(timeline.seconds, 50); // the axis still covers the request
    EXPECT_EQ(fake.Log(), "open close");
}

TEST_F(StepTimelineTest, AnAbsurdLengthPreviewsOneDay)
{
    const ModelBridge bridge(fake.Library());
    // 255 × 65535 = 16,711,425 seconds. The run is cut to kTimelineMaxSeconds, while the requested
    // length is kept for display.
    const TTimeLine timeline = StepTimeline(bridge, Document(), Request(255 * 65535));
    EXPECT_TRUE(timeline.Truncated());
    EXPECT_EQ(timeline.requestedSeconds, 255 * 65535);
    EXPECT_EQ(timeline.seconds, kTimelineMaxSeconds);
    EXPECT_EQ(timeline.steps.Count(), kTimelineMaxSeconds);
}

TEST(TimelineCsv, HeaderThenOneLinePerKeptSecond)
{
    TTimeLineSteps steps;
    steps.Reset(2);
    const std::uint8_t a[] = {1, 253};
    const std::uint8_t b[] = {6, 255};
    steps.Append(0, 1, a);
    steps.Append(2, 3, b);
    // Column names come from the numbers passed in, not from the step indices. Second 1 has no
    // line because it was never appended.
    EXPECT_EQ(TimelineCsv(steps, {4, 7}), "second,phase,dir4,dir7\n0,1,1,253\n2,3,6,255\n");
}

// ---- the painter ----

namespace {

// Two directions, seconds 0..3: red/green, yellow/flashing green, red-yellow/none,
// then phase 2 with yellow flashing/all red.
struct PaintFixture {
    TTimeLineSteps steps;
    TimelinePicture picture;
    PaintFixture()
    {
        steps.Reset(2);
        const std::uint8_t rows[4][2] = {{1, 2}, {5, 4}, {6, 0}, {254, 253}};
        const std::uint8_t phases[4] = {1, 1, 1, 2};
        for (int k = 0; k < 4; ++k)
            steps.Append(k, phases[k], rows[k]);
        picture.steps = &steps;
        // Twenty seconds of axis, although steps exist only for seconds 0–3.
        picture.seconds = 20;
        picture.labels = {QStringLiteral("1Т"), QStringLiteral("2П")};
    }
    QImage Paint(QRect exposed = {}) const
    {
        QImage image(TimelinePictureSize(picture), QImage::Format_RGB32);
        // The magenta fill shows every pixel the painter left untouched. A null exposed rectangle
        // means the whole image.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        PaintTimeline(painter, picture, exposed.isNull() ? image.rect() : exposed);
        return image;
    }
};

// The inside of the cell of step k, row j.
QColor CellColour(const QImage &image, int k, int j, int dx = 3, int dy = 5)
{
    // Rows start at y 50 and are 18 pixels apart. The default offsets of 3 and 5 land inside the
    // cell, clear of its outline.
    return image.pixelColor(TimelineX(k) + dx, 50 + 18 * j + dy);
}

} // namespace

TEST(TimelinePainter, SizeFollowsSecondsAndRows)
{
    PaintFixture f;
    f.picture.seconds = 250;
    // Width is 7 pixels per second plus 56, and height is 18 per row plus 52. For example, 250
    // seconds and 2 rows give 1806 × 88.
    EXPECT_EQ(TimelinePictureSize(f.picture), QSize(7 * 250 + 56, 18 * 2 + 52));
    f.picture.labels.clear();
    EXPECT_TRUE(TimelinePictureSize(f.picture).isEmpty());
    EXPECT_EQ(TimelineSecondAt(TimelineX(17) + 3, 20), 17);
    // An x past the last second maps to the seconds value itself.
    EXPECT_EQ(TimelineSecondAt(100000, 20), 20);
}

TEST(TimelinePainter, DrawsEachStateAsItsCell)
{
    const PaintFixture f;
    const QImage image = f.Paint();
    EXPECT_EQ(CellColour(image, 0, 0), timeline::kRed);
    EXPECT_EQ(CellColour(image, 0, 1), timeline::kGreen);
    EXPECT_EQ(CellColour(image, 1, 0), timeline::kYellow);
    EXPECT_EQ(CellColour(image, 3, 1), timeline::kRed);               // all red
    EXPECT_EQ(image.pixelColor(TimelineX(0), 50), QColor(Qt::black)); // the outline
    // Red and yellow: a red triangle in the upper left corner, yellow below the diagonal.
    EXPECT_EQ(CellColour(image, 2, 0, 1, 2), timeline::kRed);
    EXPECT_EQ(CellColour(image, 2, 0, 5, 8), timeline::kYellow);
    // State 0: nothing; flashing states: a hatch on white, so both colours occur.
    EXPECT_EQ(CellColour(image, 2, 1), QColor(Qt::white));
    for (const auto &[k, j, colour] :
         std::vector<std::tuple<int, int, QColor>>{{1, 1, timeline::kGreen}, {3, 0, timeline::kYellow}}) {
        // Scans the cell interior for both the hatch colour and white, since either one alone
        // could come from a solid fill.
        bool hatch = false, white = false;
        for (int dx = 1; dx < 7; ++dx)
            for (int dy = 1; dy < 10; ++dy) {
                hatch |= CellColour(image, k, j, dx, dy) == colour;
                white |= CellColour(image, k, j, dx, dy) == QColor(Qt::white);
            }
        EXPECT_TRUE(hatch && white) << "step " << k << " row " << j;
    }
}

TEST(TimelinePainter, MarksPhaseChangesAndTheTimeScale)
{
    const PaintFixture f;
    const QImage image = f.Paint();
    const QColor black(Qt::black);
    // Phase lines at step 0 (from phase 0) and step 3, through the whole height.
    for (const int k : {0, 3})
        EXPECT_EQ(image.pixelColor(TimelineX(k), image.height() - 1), black) << k;
    EXPECT_NE(image.pixelColor(TimelineX(1), image.height() - 1), black);
    // Ticks: long every 10 s, middle at 5 s, short otherwise.
    EXPECT_EQ(image.pixelColor(TimelineX(10), 26), black);
    EXPECT_EQ(image.pixelColor(TimelineX(5), 26), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(TimelineX(5), 30), black);
    EXPECT_EQ(image.pixelColor(TimelineX(7), 30), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(TimelineX(7), 33), black);
    EXPECT_EQ(image.pixelColor(TimelineX(20), 26), black); // the last second has its tick
    // Nothing outside the picture's white.
    EXPECT_EQ(image.pixelColor(image.width() - 1, 0), QColor(Qt::white));
}

TEST(TimelinePainter, APartPaintsTheSamePixelsAsTheWhole)
{
    const PaintFixture f;
    const QImage whole = f.Paint();
    // The three parts are: the left edge, a strip starting at x 60, and a small block inside the
    // rows. For each, the pixel just beyond the part (or at 0 on an edge) must still be magenta.
    for (const QRect part : {QRect(0, 0, 60, 88), QRect(60, 0, 23, 88), QRect(66, 40, 9, 20)}) {
        const QImage partial = f.Paint(part);
        EXPECT_EQ(partial.copy(part), whole.copy(part)) << part.x() << "," << part.width();
        EXPECT_EQ(partial.pixelColor(part.right() + 1 < partial.width() ? part.right() + 1 : 0,
                                     part.bottom() + 1 < partial.height() ? part.bottom() + 1 : 0),
                  QColor(Qt::magenta))
            << "painted outside the exposed part";
    }
}

TEST(TimelinePainter, WithoutStepsDrawsAxesAndLabelsOnly)
{
    PaintFixture f;
    f.picture.steps = nullptr;
    const QImage image = f.Paint();
    EXPECT_EQ(CellColour(image, 0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(timeline::kAxisX, 50), QColor(Qt::black));           // vertical axis
    EXPECT_EQ(image.pixelColor(TimelineX(3), timeline::kAxisY), QColor(Qt::black)); // time axis
    bool label = false;                                                             // "1Т" in row 0
    // Any non-white pixel left of the axis within row 0's band counts as the drawn label.
    for (int x = 11; x < timeline::kAxisX; ++x)
        for (int y = 43; y < 60; ++y)
            label |= image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(label);
}

TEST(TimelinePainter, ToolTipsNameTheDirectionSecondPhaseAndState)
{
    const PaintFixture f;
    struct Case {
        QPoint point;
        const char *text;
    };
    // Step 1, row 1 holds state 4 in phase 1. Step 4 is empty because steps end at 3, even though
    // the axis runs to 20.
    const Case cases[] = {
        {{20, 50}, "1Т"}, // the label of row 0
        {{TimelineX(1) + 2, 42 + 18 + 9}, "2П: 1 с, Ф1, зелёный мигающий"},
        {{TimelineX(3) + 6, 50}, "1Т: 3 с, Ф2, жёлтый мигающий"},
        {{TimelineX(4) + 2, 50}, ""}, // past the last step
        {{20, 42 + 18 * 2 + 1}, ""},  // below the rows
        {{TimelineX(1), 30}, ""},     // the time scale
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimelineToolTip(f.picture, c.point), QString::fromUtf8(c.text)) << c.text;
}

TEST(TimelinePainter, SavesPngSvgAndCsvByExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PaintFixture f;
    QString error;
    // The extension match ignores case. The image is 7 × 20 + 56 = 196 wide by 88 high.
    ASSERT_TRUE(SaveTimeline(f.picture, {1, 5}, dir.filePath("t.PNG"), &error)) << error.toStdString();
    const QImage png(dir.filePath("t.PNG"));
    EXPECT_EQ(png.size(), QSize(7 * 20 + 56, 18 * 2 + 52));
    EXPECT_EQ(CellColour(png, 0, 1), timeline::kGreen);

    ASSERT_TRUE(SaveTimeline(f.picture, {1, 5}, dir.filePath("t.svg"), &error)) << error.toStdString();
    const std::string svg = ReadAll(dir.filePath("t.svg"));
    // The SVG declares the same 196 × 88 size as the PNG.
    EXPECT_NE(svg.find("viewBox=\"0 0 196 88\""), std::string::npos) << svg.substr(0, 400);
    EXPECT_NE(svg.find("#f56854"), std::string::npos); // red cells as vectors

    ASSERT_TRUE(SaveTimeline(f.picture, {1, 5}, dir.filePath("t.csv"), &error));
    const std::string csv = ReadAll(dir.filePath("t.csv"));
    // Columns are named from the numbers passed to SaveTimeline (1 and 5) and hold the fixture's
    // rows.
    EXPECT_TRUE(csv.starts_with("second,phase,dir1,dir5\n0,1,1,2\n1,1,5,4\n")) << csv;
}

TEST(TimelinePainter, RefusesWhatItCannotWrite)
{
    QTemporaryDir dir;
    PaintFixture f;
    QString error;
    EXPECT_FALSE(SaveTimeline(f.picture, {}, dir.filePath("t.bmp"), &error));
    // An unknown extension fails, and the error names the accepted ones.
    EXPECT_TRUE(error.contains(".png")) << error.toStdString();

    f.picture.seconds = kTimelineMaxSeconds; // 604,856 × 88 pixels: over the PNG limit
    // 200 rows make the picture 18 × 200 + 52 = 3,652 pixels high. The error must point to SVG,
    // and no partial file may remain.
    f.picture.labels = QStringList(200, QStringLiteral("x"));
    EXPECT_FALSE(SaveTimelinePng(f.picture, dir.filePath("big.png"), &error));
    EXPECT_TRUE(error.contains("SVG")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("big.png")));

    f.picture.labels.clear();
    // Without labels the picture has no size, so both PNG and SVG are refused.
    for (const char *name : {"none.png", "none.svg"})
        EXPECT_FALSE(SaveTimeline(f.picture, {}, dir.filePath(name), &error)) << name;
}
