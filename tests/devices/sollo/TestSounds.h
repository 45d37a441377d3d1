#pragma once
// Real sound files for the Sollo-4 tests, written by libsndfile (WAV, FLAC and MP3):
// a sine tone of the given format, rate, channels and length.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vantor::test {

// libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...). Frames: rate * ms / 1000
// unless `frames` is given. Empty on failure (the test then fails on its own checks).
QByteArray MakeSound(int format, int sampleRate, int channels, int ms, std::int64_t frames = -1);

int WavFormat(int bits); // PCM 8 (unsigned, as WAV stores it), 16, 24 or 32 bit
int Mp3Format();         // MPEG layer III

// Writes bytes into a file; false on failure.
bool WriteBytes(const QString &path, const QByteArray &bytes);

} // namespace vantor::test
