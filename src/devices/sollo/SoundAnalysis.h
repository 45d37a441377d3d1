#pragma once
// Sollo-4 sound files held in memory: what the device needs to know about them.
// libsndfile reads the bytes through a virtual stream (never the path), so the facts
// always describe exactly the bytes that will be sent to the device.
//
// The device plays WAV PCM (8 or 16 bit) and MP3 at 11025, 22050, 44100 or 48000 Hz.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantor::sollo {

enum class TSoundStreamType {
    None,   // the bytes are no sound libsndfile can read
    WavPcm, // RIFF WAVE with integer PCM samples
    Mp3,    // MPEG layer III
    Other,  // a sound, but of a kind the device does not play (WAV float, FLAC, ...)
};

struct TSoundFacts {
    TSoundStreamType type = TSoundStreamType::None;
    int sampleRate = 0;          // Hz
    int channels = 0;            //
    int bits = 0;                // source resolution; 0 where the format has none (MP3)
    std::int64_t durationMs = 0; // whole milliseconds, truncated

    bool Opened() const { return type != TSoundStreamType::None; }
    friend bool operator==(const TSoundFacts &, const TSoundFacts &) = default;
};

// Device memory for sounds: 10 MiB. A list whose data reaches it gets a warning (the
// sound is kept: the engineer decides what to drop).
inline constexpr std::int64_t kSoundMemoryBytes = 10 * 1024 * 1024;
inline bool ExceedsSoundMemory(std::int64_t totalBytes)
{
    return totalBytes >= kSoundMemoryBytes;
}

// Reads the format facts; empty or unreadable bytes give type None.
TSoundFacts AnalyzeSound(const QByteArray &data);

// Empty when the device accepts the sound, else the first failed check's message:
// no data, format, sample rate, WAV resolution (in this order).
QString ValidateSound(const QByteArray &data, const TSoundFacts &facts);

QString SoundTypeName(TSoundStreamType type); // "WAV PCM", "MP3", else ""

// "WAV PCM Mono: 8bit, 22050 KHz" / "MP3 Stereo: 44100 KHz" (the rate is in Hz; the
// unit text is what the engineers know from the device's papers).
QString SoundInfoText(const TSoundFacts &facts);

// "n:ss.zzz": minutes, seconds and milliseconds.
QString FormatSoundDuration(std::int64_t ms);

// Interleaved 16-bit samples, as an audio output takes them.
struct TPcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::int64_t DurationMs() const;
};

// Decodes the whole sound; nothing when libsndfile cannot read it.
std::optional<TPcmSound> DecodeSound(const QByteArray &data);

} // namespace vantor::sollo
