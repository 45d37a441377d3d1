/*
 * Turns a PCM sound into a playing channel for the editor. Play checks the sound, the default
 * output device found at construction, and whether that device takes 16-bit samples at the sound's
 * rate and channel count. Past an empty sound, any failed check falls back to a silent channel
 * that stays active for the sound's duration. A real channel copies the samples into its own byte
 * array and lets a QAudioSink pull them through a QBuffer. Callers poll IsActive and may call Stop
 * on either kind of channel.
 */
#include "devices/sollo/QtSoundOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMediaDevices>

namespace vantor::sollo {
namespace {

// Lasts as long as the sound would, without making a sound.
class TSilentChannel : public TSoundChannel {
public:
    explicit TSilentChannel(std::int64_t durationMs) : durationMs_(durationMs) { clock_.start(); }
    void Stop() override { stopped_ = true; }
    // Active until Stop, or until the elapsed time reaches the duration; a zero duration is never
    // active.
    bool IsActive() const override { return !stopped_ && clock_.elapsed() < durationMs_; }

private:
    QElapsedTimer clock_;
    std::int64_t durationMs_;
    bool stopped_ = false;
};

// The sink pulls the samples from a buffer it shares with this channel.
class TSinkChannel : public TSoundChannel {
public:
    TSinkChannel(const QAudioDevice &device, const QAudioFormat &format, const TPcmSound &pcm)
        : bytes_(reinterpret_cast<const char *>(pcm.samples.data()),
                 static_cast<qsizetype>(pcm.samples.size() * sizeof(std::int16_t))),
          sink_(device, format)
    {
        buffer_.setData(bytes_);
        buffer_.open(QIODevice::ReadOnly);
        sink_.start(&buffer_);
    }
    ~TSinkChannel() override { sink_.stop(); }
    bool Started() const { return sink_.error() == QAudio::NoError; }
    void Stop() override { sink_.stop(); }
    bool IsActive() const override
    {
        // Idle once the buffer is used up (or starved); stopped on error or Stop.
        return sink_.state() == QAudio::ActiveState && sink_.error() == QAudio::NoError;
    }

private:
    // Declared before sink_, so the bytes and buffer exist before the sink starts and are
    // destroyed after it.
    QByteArray bytes_;
    QBuffer buffer_;
    QAudioSink sink_;
};

} // namespace

TQtSoundOutput::TQtSoundOutput() : device_(QMediaDevices::defaultAudioOutput())
{}

std::unique_ptr<TSoundChannel> TQtSoundOutput::PlaySilently(const TPcmSound &pcm)
{
    return std::make_unique<TSilentChannel>(pcm.DurationMs());
}

std::unique_ptr<TSoundChannel> TQtSoundOutput::Play(TPcmSound pcm)
{
    // An empty sound gives no channel at all, not a silent one.
    if (pcm.samples.empty())
        return nullptr;
    if (device_.isNull())
        return PlaySilently(pcm);
    QAudioFormat format;
    format.setSampleRate(pcm.sampleRate);
    format.setChannelCount(pcm.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device_.isFormatSupported(format))
        return PlaySilently(pcm);
    auto channel = std::make_unique<TSinkChannel>(device_, format, pcm);
    if (!channel->Started())
        return PlaySilently(pcm);
    return channel;
}

} // namespace vantor::sollo
