#pragma once
// Playing a sound from the editor. The decoded PCM goes to an audio output (the
// configurator's is Qt Multimedia, see QtSoundOutput); a 500 ms poll timer notices when
// the output has finished and clears the playing flag. Nothing here waits for the sound:
// the window stays usable while it plays.

#include "devices/sollo/SoundAnalysis.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace vantor::sollo {

// One sound started on an output.
class TSoundChannel {
public:
    virtual ~TSoundChannel() = default;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0; // true until the sound has played out or was stopped
};

// Where sounds are played. Play starts the sound from its beginning and returns at once.
class TSoundOutput {
public:
    virtual ~TSoundOutput() = default;
    virtual std::unique_ptr<TSoundChannel> Play(TPcmSound pcm) = 0;
};

class TSoundPlayback : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 500;

    explicit TSoundPlayback(QObject *parent = nullptr);
    ~TSoundPlayback() override;

    // Starts the sound from its beginning (stopping what this playback played); false
    // when the bytes do not decode or the output gives no channel.
    bool Play(TSoundOutput &output, const QByteArray &data);
    void Stop();
    bool IsPlaying() const { return playing_; }

signals:
    void playingChanged(bool playing);

private:
    void Poll();
    void Finish();

    std::unique_ptr<TSoundChannel> channel_;
    QTimer poll_;
    bool playing_ = false;
};

} // namespace vantor::sollo
