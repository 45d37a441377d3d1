/*
 * Reads sound bytes held in memory through libsndfile's virtual I/O, sorts them into the stream
 * types the device knows, checks them against the device's rules and turns the results into
 * display texts. TMemoryStream answers libsndfile's callbacks from a QByteArray, and OpenMemory
 * pairs it with the callback table to open a handle that TSndFile closes. AnalyzeSound reads only
 * the header facts, while DecodeSound reads every frame as interleaved 16-bit samples. Both
 * declare the stream as a local before the handle, so the handle is closed before the stream it
 * reads from is destroyed.
 */
#include "devices/sollo/SoundAnalysis.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vantor::sollo {
namespace {

// A read-only libsndfile stream over bytes in memory.
struct TMemoryStream {
    // The bytes being read. The stream does not own them, so the QByteArray must outlive every
    // handle opened over the stream.
    const QByteArray *data = nullptr;
    // The current offset. A seek may move it past the end, and Read then returns 0.
    sf_count_t pos = 0;

    // libsndfile passes back the user pointer given to sf_open_virtual, which OpenMemory sets to
    // this stream.
    static TMemoryStream &Of(void *user) { return *static_cast<TMemoryStream *>(user); }
    static sf_count_t Length(void *user) { return Of(user).data->size(); }
    static sf_count_t Seek(sf_count_t offset, int whence, void *user)
    {
        TMemoryStream &s = Of(user);
        sf_count_t base = 0;
        switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = s.pos; break;
        case SEEK_END: base = s.data->size(); break;
        // An unknown whence value is refused with -1, as is a target before the start (for example
        // SEEK_CUR with -10 at position 4).
        default: return -1;
        }
        const sf_count_t target = base + offset;
        if (target < 0)
            return -1;
        s.pos = target; // beyond the end is allowed; reads there give nothing
        return s.pos;
    }
    static sf_count_t Read(void *out, sf_count_t count, void *user)
    {
        TMemoryStream &s = Of(user);
        const sf_count_t size = s.data->size();
        if (count <= 0 || s.pos >= size)
            return 0;
        // Example: with 100 bytes, position 96 and count 8, four bytes are copied and the position
        // moves to 100; the next read returns 0.
        const sf_count_t n = std::min(count, size - s.pos);
        std::memcpy(out, s.data->constData() + s.pos, static_cast<std::size_t>(n));
        s.pos += n;
        return n;
    }
    // Streams are only opened with SFM_READ, so this stores nothing and reports 0 bytes written.
    static sf_count_t Write(const void *, sf_count_t, void *) { return 0; }
    static sf_count_t Tell(void *user) { return Of(user).pos; }
};

struct TCloseSndFile {
    // unique_ptr calls this only for a non-null handle, so a failed open is never passed to
    // sf_close.
    void operator()(SNDFILE *f) const { sf_close(f); }
};
using TSndFile = std::unique_ptr<SNDFILE, TCloseSndFile>;

// Every callback gets the stream back through the user pointer, not through this table.
SF_VIRTUAL_IO MemoryIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = &TMemoryStream::Length;
    io.seek = &TMemoryStream::Seek;
    io.read = &TMemoryStream::Read;
    io.write = &TMemoryStream::Write;
    io.tell = &TMemoryStream::Tell;
    return io;
}

// Opens the bytes for reading; the stream must outlive the returned handle.
TSndFile OpenMemory(TMemoryStream &stream, SF_INFO &info)
{
    SF_VIRTUAL_IO io = MemoryIo();
    // Cleared so the format field is zero for read mode, and so a failed open leaves no stale
    // facts in the caller's SF_INFO.
    info = SF_INFO{};
    // Empty bytes give no handle without calling libsndfile, so callers see the same result as for
    // unreadable bytes.
    if (stream.data->isEmpty())
        return nullptr;
    return TSndFile(sf_open_virtual(&io, SFM_READ, &info, &stream));
}

// Gives the bit depth of the integer PCM subtypes and 0 for any other subtype; AnalyzeSound uses
// the 0 as its "not integer PCM" test.
int PcmBits(int subtype)
{
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 8;
    case SF_FORMAT_PCM_16: return 16;
    case SF_FORMAT_PCM_24: return 24;
    case SF_FORMAT_PCM_32: return 32;
    default: return 0;
    }
}

} // namespace

TSoundFacts AnalyzeSound(const QByteArray &data)
{
    TMemoryStream stream{&data, 0};
    SF_INFO info;
    TSndFile file = OpenMemory(stream, info);
    TSoundFacts facts;
    if (!file)
        return facts;
    // The format word holds the container in the type-mask bits and the sample encoding in the
    // sub-mask bits.
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    facts.sampleRate = info.samplerate;
    facts.channels = info.channels;
    // Example: a float WAV has a subtype that PcmBits maps to 0, so it falls through to Other with
    // bits 0.
    if ((major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) && PcmBits(subtype) != 0) {
        facts.type = TSoundStreamType::WavPcm;
        facts.bits = PcmBits(subtype);
    } else if (major == SF_FORMAT_MPEG && subtype == SF_FORMAT_MPEG_LAYER_III) {
        // bits stays 0 because MP3 has no source resolution.
        facts.type = TSoundStreamType::Mp3;
    } else {
        facts.type = TSoundStreamType::Other;
        facts.bits = PcmBits(subtype);
    }
    // Example: 132300 frames at 44100 Hz give 3000 ms, and 22051 frames at 22050 Hz give 1000 ms
    // because the remainder is truncated. A zero rate or frame count leaves the duration at 0.
    if (info.samplerate > 0 && info.frames > 0)
        facts.durationMs = static_cast<std::int64_t>(info.frames) * 1000 / info.samplerate;
    return facts;
}

// Checks run in a fixed order and return the first failure's message; an empty string means the
// sound is accepted.
QString ValidateSound(const QByteArray &data, const TSoundFacts &facts)
{
    if (data.isEmpty())
        return QStringLiteral("Файл не загружен");
    // This check comes after the data check, so bytes that are present but unreadable (type None)
    // get the format message.
    if (facts.type != TSoundStreamType::WavPcm && facts.type != TSoundStreamType::Mp3)
        return QStringLiteral("Файл имеет неверный формат. Требуемый формат файла: WAV PCM или MP3");
    switch (facts.sampleRate) {
    case 11025:
    case 22050:
    case 44100:
    case 48000: break;
    default:
        return QStringLiteral(
            "Неверная частота дискретизации. Допустимые частоты: 11025, 22050, 44100, 48000 Гц");
    }
    // The bit-depth rule applies only to WAV PCM; MP3 passes it with bits 0.
    if (facts.type == TSoundStreamType::WavPcm && facts.bits != 8 && facts.bits != 16)
        return QStringLiteral("Неверная разрядность WAV файла. Допустимая разрядность: 8, 16 бит");
    return {};
}

QString SoundTypeName(TSoundStreamType type)
{
    switch (type) {
    case TSoundStreamType::WavPcm: return QStringLiteral("WAV PCM");
    case TSoundStreamType::Mp3: return QStringLiteral("MP3");
    default: return {};
    }
}

QString SoundInfoText(const TSoundFacts &facts)
{
    // Zero channels, as in facts for unreadable bytes, also shows as Mono.
    const QString layout = facts.channels < 2 ? QStringLiteral("Mono") : QStringLiteral("Stereo");
    if (facts.type == TSoundStreamType::WavPcm)
        return QStringLiteral("%1 %2: %3bit, %4 KHz")
            .arg(SoundTypeName(facts.type), layout)
            .arg(facts.bits)
            .arg(facts.sampleRate);
    return QStringLiteral("%1 %2: %3 KHz").arg(SoundTypeName(facts.type), layout).arg(facts.sampleRate);
}

QString FormatSoundDuration(std::int64_t ms)
{
    // A negative duration is shown as 0:00.000.
    if (ms < 0)
        ms = 0;
    // Example: 125034 ms gives minutes 2, seconds 5 and milliseconds 34, shown as "2:05.034".
    // Minutes are never carried into hours.
    const std::int64_t minutes = ms / 60000;
    const int seconds = static_cast<int>(ms / 1000 % 60);
    const int millis = static_cast<int>(ms % 1000);
    return QStringLiteral("%1:%2.%3")
        .arg(minutes)
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(millis, 3, 10, QLatin1Char('0'));
}

std::int64_t TPcmSound::DurationMs() const
{
    // This guards the division, so a default TPcmSound with rate and channels at 0 reports 0.
    if (sampleRate <= 0 || channels <= 0)
        return 0;
    // Frames are samples divided by channels. Example: 88200 stereo samples at 44100 Hz give 1000
    // ms.
    return static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels)) * 1000 / sampleRate;
}

std::optional<TPcmSound> DecodeSound(const QByteArray &data)
{
    TMemoryStream stream{&data, 0};
    SF_INFO info;
    TSndFile file = OpenMemory(stream, info);
    // A handle without channels or without a rate is refused, so every returned sound has both
    // positive.
    if (!file || info.channels <= 0 || info.samplerate <= 0)
        return std::nullopt;
    TPcmSound pcm;
    pcm.sampleRate = info.samplerate;
    pcm.channels = info.channels;
    // The frame count of an MP3 is an estimate: read until the decoder has no more.
    constexpr sf_count_t kChunkFrames = 8192;
    // One buffer of 8192 frames is reused for every read; sf_readf_short converts any sample
    // format to 16-bit.
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
    for (;;) {
        // got counts frames, so each append is got times channels samples, and a short last read
        // appends only what it filled.
        const sf_count_t got = sf_readf_short(file.get(), chunk.data(), kChunkFrames);
        if (got <= 0)
            break;
        pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    return pcm;
}

} // namespace vantor::sollo
