// Sollo-4 sounds: format facts, validation, texts and decoding of real WAV, FLAC and MP3
// files made by libsndfile, read from memory.
#include "devices/sollo/SoundAnalysis.h"

#include "TestSounds.h"

#include <sndfile.h>

#include <gtest/gtest.h>

using namespace vantor::sollo;
using vantor::test::MakeSound;
using vantor::test::Mp3Format;
using vantor::test::WavFormat;

namespace {

// Expected ValidateSound text for empty bytes; NoDataComesFirst expects it even when the facts
// passed in came from a valid file.
const QString kNoData = QStringLiteral("Файл не загружен");
// Expected both for bytes AnalyzeSound cannot open and for opened files that are neither WAV PCM
// nor MP3, as the float WAV and FLAC cases show.
const QString kFormat = QStringLiteral("Файл имеет неверный формат. Требуемый формат файла: WAV PCM или MP3");
// Expected for any rate outside the four accepted ones; the cases use 32000 Hz for both WAV and
// MP3.
const QString kRate =
    QStringLiteral("Неверная частота дискретизации. Допустимые частоты: 11025, 22050, 44100, 48000 Гц");
// Expected for WAV PCM at 24 or 32 bits; the 8- and 16-bit cases pass.
const QString kBits = QStringLiteral("Неверная разрядность WAV файла. Допустимая разрядность: 8, 16 бит");

// One generated file and the facts AnalyzeSound must report for it; format is the libsndfile
// SF_FORMAT_* value handed to MakeSound.
struct FactsCase {
    const char *name;
    int format;
    int rate;
    int channels;
    TSoundStreamType type;
    // Expected 0 where the facts report no sample width (float WAV and MP3); FLAC still reports
    // 16.
    int bits;
    QString message; // empty: valid
    QString info;    // the information text of a valid sound
};

class SoundFactsTest : public ::testing::TestWithParam<FactsCase> {};

TEST_P(SoundFactsTest, FactsAndValidationOfARealFile)
{
    const FactsCase &c = GetParam();
    // The fourth MakeSound argument reads as a length in milliseconds, as the MP3 durations near
    // 2000 and 1000 ms below show.
    const QByteArray bytes = MakeSound(c.format, c.rate, c.channels, 500);
    // Stops the case here, since empty bytes would only produce the no-data message and hide what
    // was meant to be tested.
    ASSERT_FALSE(bytes.isEmpty()) << "libsndfile could not write " << c.name;
    const TSoundFacts facts = AnalyzeSound(bytes);
    EXPECT_EQ(facts.type, c.type);
    EXPECT_EQ(facts.sampleRate, c.rate);
    EXPECT_EQ(facts.channels, c.channels);
    EXPECT_EQ(facts.bits, c.bits);
    // ValidateSound takes the bytes and the facts already computed from them; an empty expected
    // message means the file is accepted.
    EXPECT_EQ(ValidateSound(bytes, facts), c.message);
    // The info text is compared only for accepted files, so the refused cases leave info empty.
    if (c.message.isEmpty()) {
        EXPECT_EQ(SoundInfoText(facts), c.info);
    }
}

// The name generator turns FactsCase::name into the test name, e.g. Files/SoundFactsTest.Wav24.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundFactsTest,
    ::testing::Values(
        FactsCase{"Wav8Mono22050",
                  WavFormat(8),
                  22050,
                  1,
                  TSoundStreamType::WavPcm,
                  8,
                  {},
                  QStringLiteral("WAV PCM Mono: 8bit, 22050 KHz")},
        FactsCase{"Wav16Stereo44100",
                  WavFormat(16),
                  44100,
                  2,
                  TSoundStreamType::WavPcm,
                  16,
                  {},
                  QStringLiteral("WAV PCM Stereo: 16bit, 44100 KHz")},
        FactsCase{"Wav16Mono11025",
                  WavFormat(16),
                  11025,
                  1,
                  TSoundStreamType::WavPcm,
                  16,
                  {},
                  QStringLiteral("WAV PCM Mono: 16bit, 11025 KHz")},
        FactsCase{"Wav24", WavFormat(24), 44100, 1, TSoundStreamType::WavPcm, 24, kBits, {}},
        FactsCase{"Wav32", WavFormat(32), 48000, 1, TSoundStreamType::WavPcm, 32, kBits, {}},
        // The sample rate is checked before the resolution.
        FactsCase{"Wav24At32000", WavFormat(24), 32000, 1, TSoundStreamType::WavPcm, 24, kRate, {}},
        FactsCase{
            "WavFloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, TSoundStreamType::Other, 0, kFormat, {}},
        FactsCase{
            "Flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, TSoundStreamType::Other, 16, kFormat, {}},
        FactsCase{"Mp3Mono44100",
                  Mp3Format(),
                  44100,
                  1,
                  TSoundStreamType::Mp3,
                  0,
                  {},
                  QStringLiteral("MP3 Mono: 44100 KHz")},
        FactsCase{"Mp3Stereo48000",
                  Mp3Format(),
                  48000,
                  2,
                  TSoundStreamType::Mp3,
                  0,
                  {},
                  QStringLiteral("MP3 Stereo: 48000 KHz")},
        FactsCase{"Mp3At32000", Mp3Format(), 32000, 1, TSoundStreamType::Mp3, 0, kRate, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SoundValidationTest, BytesThatAreNoSoundFailWithTheFormatMessage)
{
    // Three inputs that cannot be opened: plain text, a RIFF/WAVE header cut off right after the
    // fmt chunk id, and one zero byte; the explicit 16 is needed because the literal contains NUL
    // bytes.
    for (const QByteArray &bytes :
         {QByteArray("This is a text file renamed to message.wav\r\nNothing to hear here.\r\n"),
          QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), QByteArray(1, '\0')}) {
        const TSoundFacts facts = AnalyzeSound(bytes);
        // An unopened result must also leave durationMs at 0, and it is what leads to the format
        // message.
        EXPECT_FALSE(facts.Opened()) << bytes.toStdString();
        EXPECT_EQ(facts.durationMs, 0);
        EXPECT_EQ(ValidateSound(bytes, facts), kFormat) << bytes.toStdString();
    }
}

TEST(SoundValidationTest, NoDataComesFirst)
{
    EXPECT_EQ(ValidateSound({}, AnalyzeSound({})), kNoData);
    // Facts left over from earlier data do not make an empty sound valid.
    const QByteArray wav = MakeSound(WavFormat(16), 22050, 1, 100);
    // Valid facts paired with empty bytes still give the no-data message, so the bytes are checked
    // before the facts.
    EXPECT_EQ(ValidateSound({}, AnalyzeSound(wav)), kNoData);
}

TEST(SoundDurationTest, LengthIsTruncatedToWholeMilliseconds)
{
    // 22050 + 33 frames at 22050 Hz = 1.0014966 s.
    EXPECT_EQ(AnalyzeSound(MakeSound(WavFormat(16), 22050, 1, 0, 22050 + 33)).durationMs, 1001);
    // 11024 frames at 11025 Hz is 999.9 ms, truncated to 999 rather than rounded to 1000; the two
    // channels do not change the frame count.
    EXPECT_EQ(AnalyzeSound(MakeSound(WavFormat(8), 11025, 2, 0, 11024)).durationMs, 999);
    // MP3 frames carry encoder padding; the decoder reports the real length.
    const std::int64_t mp3 = AnalyzeSound(MakeSound(Mp3Format(), 44100, 1, 2000)).durationMs;
    // A 60 ms tolerance allows for the encoder's framing around the 2000 ms asked for.
    EXPECT_NEAR(double(mp3), 2000.0, 60.0);
}

TEST(SoundDurationTest, DurationText)
{
    // Minutes are unpadded, seconds two digits and milliseconds three: 61001 gives 1:01.001; a
    // negative length shows as zero.
    const std::pair<std::int64_t, const char *> cases[] = {{0, "0:00.000"},       {754, "0:00.754"},
                                                           {1001, "0:01.001"},    {61001, "1:01.001"},
                                                           {600000, "10:00.000"}, {-5, "0:00.000"}};
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(FormatSoundDuration(ms), QString::fromUtf8(text)) << ms;
}

TEST(SoundDecodeTest, DecodesTheSamplesOfWavAndMp3)
{
    // 2205 frames at 22050 Hz is exactly 100 ms.
    const QByteArray wav = MakeSound(WavFormat(16), 22050, 2, 0, 2205);
    const auto pcm = DecodeSound(wav);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 2);
    // samples holds interleaved frames, so its size is frames times channels.
    ASSERT_EQ(pcm->samples.size(), 2205u * 2);
    EXPECT_EQ(pcm->DurationMs(), 100);
    // The tone written by the test: both channels equal, not silent.
    EXPECT_EQ(pcm->samples[20], pcm->samples[21]);
    EXPECT_NE(pcm->samples[20], 0);

    const auto mp3 = DecodeSound(MakeSound(Mp3Format(), 48000, 1, 1000));
    ASSERT_TRUE(mp3);
    EXPECT_EQ(mp3->sampleRate, 48000);
    EXPECT_NEAR(double(mp3->DurationMs()), 1000.0, 60.0);

    // Bytes that are no sound and empty bytes both decode to an empty result.
    EXPECT_FALSE(DecodeSound(QByteArray("plain text, not a sound")));
    EXPECT_FALSE(DecodeSound({}));
}

} // namespace
