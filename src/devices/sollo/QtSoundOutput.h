#pragma once
// The configurator's sound output: Qt Multimedia's QAudioSink on the default output
// device. A computer without an output device (a server, a test machine) plays silently:
// the sound "plays" for its duration, so the editor behaves the same everywhere.

#include "devices/sollo/SoundPlayback.h"

#include <QAudioDevice>

namespace vantor::sollo {

class TQtSoundOutput : public TSoundOutput {
public:
    TQtSoundOutput(); // looks for the default output device
    bool HasDevice() const { return !device_.isNull(); }
    std::unique_ptr<TSoundChannel> Play(TPcmSound pcm) override;

    // Plays silently whatever device exists (tests, or a user who wants quiet).
    static std::unique_ptr<TSoundChannel> PlaySilently(const TPcmSound &pcm);

private:
    QAudioDevice device_;
};

} // namespace vantor::sollo
