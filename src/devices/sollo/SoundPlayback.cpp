/*
 * Plays one sound at a time on a TSoundOutput. Play decodes the bytes, replaces any running
 * channel and starts the poll timer. Poll ends playback once the channel reports inactive, and
 * Finish stops the timer, drops the channel and emits playingChanged only when the flag actually
 * changes.
 */
#include "devices/sollo/SoundPlayback.h"

namespace vantor::sollo {

TSoundPlayback::TSoundPlayback(QObject *parent) : QObject(parent)
{
    poll_.setInterval(kPollMs);
    // The timer runs only while a channel is held, because Finish stops it.
    connect(&poll_, &QTimer::timeout, this, &TSoundPlayback::Poll);
}

TSoundPlayback::~TSoundPlayback()
{
    // The channel is stopped explicitly rather than left to its destructor.
    if (channel_)
        channel_->Stop();
}

bool TSoundPlayback::Play(TSoundOutput &output, const QByteArray &data)
{
    // The old channel is stopped before decoding, so a failed Play leaves nothing playing.
    if (channel_)
        channel_->Stop();
    channel_.reset();
    std::optional<TPcmSound> pcm = DecodeSound(data);
    if (pcm)
        channel_ = output.Play(std::move(*pcm));
    if (!channel_) {
        Finish();
        return false;
    }
    poll_.start();
    // Replacing a sound that is already playing keeps playing_ true and emits nothing.
    if (!playing_) {
        playing_ = true;
        emit playingChanged(true);
    }
    return true;
}

void TSoundPlayback::Stop()
{
    if (channel_)
        channel_->Stop();
    Finish();
}

void TSoundPlayback::Poll()
{
    if (!channel_ || !channel_->IsActive())
        Finish();
}

void TSoundPlayback::Finish()
{
    poll_.stop();
    channel_.reset(); // frees the decoded samples
    if (playing_) {
        playing_ = false;
        emit playingChanged(false);
    }
}

} // namespace vantor::sollo
