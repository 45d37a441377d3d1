// Playing Sollo-4 sounds from the editor: the playing flag and its 500 ms poll, on a
// recording output and on the real Qt Multimedia output (silent without an output
// device, as on test machines); and the painted program chart.
#include "devices/sollo/SoundPlayback.h"
#include "devices/sollo/ProgramChartView.h"
#include "devices/sollo/QtSoundOutput.h"

#include "TestSounds.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantor::sollo;
using vantor::test::MakeSound;
using vantor::test::WavFormat;

namespace {

struct ChannelLog {
    bool active = true;
    int stops = 0;
    TPcmSound pcm;
};

class RecordingChannel : public TSoundChannel {
public:
    explicit RecordingChannel(std::shared_ptr<ChannelLog> log) : log_(std::move(log)) {}
    void Stop() override
    {
        ++log_->stops;
        log_->active = false;
    }
    bool IsActive() const override { return log_->active; }

private:
    std::shared_ptr<ChannelLog> log_;
};

class RecordingOutput : public TSoundOutput {
public:
    std::unique_ptr<TSoundChannel> Play(TPcmSound pcm) override
    {
        auto log = std::make_shared<ChannelLog>();
        log->pcm = std::move(pcm);
        channels.push_back(log);
        return std::make_unique<RecordingChannel>(log);
    }
    std::vector<std::shared_ptr<ChannelLog>> channels;
};

TEST(SoundPlaybackTest, PlayingFlagFollowsTheOutputThroughThePoll)
{
    const QByteArray wav = MakeSound(WavFormat(16), 22050, 1, 200);
    RecordingOutput output;
    TSoundPlayback playback;
    QSignalSpy changes(&playback, &TSoundPlayback::playingChanged);

    ASSERT_TRUE(playback.Play(output, wav));
    EXPECT_TRUE(playback.IsPlaying());
    ASSERT_EQ(output.channels.size(), 1u);
    EXPECT_EQ(output.channels[0]->pcm.sampleRate, 22050);
    EXPECT_EQ(output.channels[0]->pcm.samples.size(), 4410u);

    // Still playing at the next poll: the flag stays.
    QTest::qWait(TSoundPlayback::kPollMs + 100);
    EXPECT_TRUE(playback.IsPlaying());

    // The output has finished: the next poll clears the flag.
    output.channels[0]->active = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !playback.IsPlaying(); }, 3 * TSoundPlayback::kPollMs));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(changes[0][0].toBool());
    EXPECT_FALSE(changes[1][0].toBool());
}

TEST(SoundPlaybackTest, StopAndReplay)
{
    const QByteArray wav = MakeSound(WavFormat(8), 11025, 1, 300);
    RecordingOutput output;
    TSoundPlayback playback;
    ASSERT_TRUE(playback.Play(output, wav));
    // Playing again restarts from the beginning on a fresh channel.
    ASSERT_TRUE(playback.Play(output, wav));
    ASSERT_EQ(output.channels.size(), 2u);
    EXPECT_EQ(output.channels[0]->stops, 1);
    EXPECT_TRUE(playback.IsPlaying());

    playback.Stop();
    EXPECT_FALSE(playback.IsPlaying());
    EXPECT_EQ(output.channels[1]->stops, 1);
    playback.Stop(); // stopping twice is harmless
    EXPECT_FALSE(playback.IsPlaying());
}

TEST(SoundPlaybackTest, BytesThatDoNotDecodeDoNotPlay)
{
    RecordingOutput output;
    TSoundPlayback playback;
    EXPECT_FALSE(playback.Play(output, QByteArray("RIFF but no wave at all")));
    EXPECT_FALSE(playback.Play(output, {}));
    EXPECT_FALSE(playback.IsPlaying());
    EXPECT_TRUE(output.channels.empty());
}

TEST(SoundPlaybackTest, QtOutputPlaysWithoutBlockingAndEnds)
{
    // Without an output device the sound plays silently for its length; with one it
    // is heard. Either way Play returns at once and the flag clears when it ends.
    const QByteArray wav = MakeSound(WavFormat(16), 44100, 2, 400);
    TQtSoundOutput output;
    TSoundPlayback playback;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(playback.Play(output, wav));
    EXPECT_TRUE(playback.IsPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !playback.IsPlaying(); }, 10000));
    EXPECT_GE(clock.elapsed(), 400); // it lasted as long as the sound

    ASSERT_TRUE(playback.Play(output, wav));
    playback.Stop();
    EXPECT_FALSE(playback.IsPlaying());
}

TEST(SoundPlaybackTest, SilentChannelLastsTheSoundsLength)
{
    TPcmSound pcm;
    pcm.sampleRate = 1000;
    pcm.channels = 1;
    pcm.samples.assign(300, 0); // 300 ms
    auto channel = TQtSoundOutput::PlaySilently(pcm);
    EXPECT_TRUE(channel->IsActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !channel->IsActive(); }, 5000));
    auto stopped = TQtSoundOutput::PlaySilently(pcm);
    stopped->Stop();
    EXPECT_FALSE(stopped->IsActive());
}

TEST(ProgramChartViewTest, PaintsTheBarsInTheirColours)
{
    ProgramChartView view;
    view.resize(640, 160);
    // 0..20 s: tact 1 plays 0..6 s then idles, tact 2 has no sound from 10 s.
    view.SetChart(
        BuildProgramChart(20, {{false, 0, 3000, 2, QStringLiteral("Гудок")}, {false, 10, 0, 1, {}}}));
    const QImage image = view.grab().toImage();

    // Find the bars by colour along each row's middle and check where they lie.
    struct Span {
        int first, last;
    };
    auto spanOf = [&](const QColor &colour, int y) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return Span{first, last};
    };
    int greenRow = -1;
    for (int y = 0; y < image.height() && greenRow < 0; ++y)
        if (spanOf(ProgramChartView::ColourOf(TChartColour::Green), y).first >= 0)
            greenRow = y;
    ASSERT_GE(greenRow, 0) << "no green bar painted";
    const int y1 = greenRow + 5;
    const auto green = spanOf(ProgramChartView::ColourOf(TChartColour::Green), y1);
    const auto red = spanOf(ProgramChartView::ColourOf(TChartColour::Red), y1);
    ASSERT_GE(red.first, 0);
    // Green covers 6 of 20 seconds and red the other 14, side by side.
    EXPECT_NEAR(double(red.last - green.first) / double(green.last - green.first), 20.0 / 6.0, 0.3);
    EXPECT_LE(std::abs(red.first - green.last), 3);

    // The grey bar of tact 2 sits on a lower row and starts halfway.
    bool grey = false;
    for (int y = y1 + 1; y < image.height() && !grey; ++y) {
        const auto span = spanOf(ProgramChartView::ColourOf(TChartColour::Grey), y);
        if (span.first >= 0) {
            grey = true;
            EXPECT_NEAR(double(span.first - green.first) / double(red.last - green.first), 0.5, 0.03);
        }
    }
    EXPECT_TRUE(grey);

    view.Clear();
    const QImage empty = view.grab().toImage();
    for (int x = 0; x < empty.width(); ++x)
        ASSERT_NE(empty.pixelColor(x, y1), ProgramChartView::ColourOf(TChartColour::Green));
}

} // namespace
