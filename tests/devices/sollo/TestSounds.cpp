/*
 * Builds real sound files for the tests through libsndfile. WavFormat and Mp3Format pick a
 * libsndfile format code, and MakeSound writes a 440 Hz sine tone in that format to a temporary
 * file and returns the file's bytes. WriteBytes saves bytes to a path.
 */
#include "TestSounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace vantor::test {

int WavFormat(int bits)
{
    switch (bits) {
    case 8: return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    case 16: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case 24: return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    // Any bit depth other than 8, 16 or 24 falls through to 32-bit PCM.
    default: return SF_FORMAT_WAV | SF_FORMAT_PCM_32;
    }
}

int Mp3Format()
{
    return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
}

QByteArray MakeSound(int format, int sampleRate, int channels, int ms, std::int64_t frames)
{
    // MP3 needs the encoder's own file handling, so every format goes through a file.
    QTemporaryDir dir;
    // Every failure returns an empty array. The directory and its file are removed when `dir` goes
    // out of scope, so the bytes are read back before returning.
    if (!dir.isValid())
        return {};
    const QString path = dir.filePath(QStringLiteral("sound"));
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        return {};
    if (frames < 0)
        frames = std::int64_t(sampleRate) * ms / 1000;
    std::vector<short> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(8000 * std::sin(double(i / channels) * 2 * M_PI * 440 / sampleRate));
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace vantor::test
