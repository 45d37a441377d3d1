#pragma once
// Sollo-4 sounds and sound programs (the model side).
//
// A TSound holds a sound file's bytes in memory together with the path it was
// loaded from and the members the document writes. A program (TSollo3Prog) is a
// list of tacts for one signal colour, chosen by the length of the phase: it
// applies from its start (seconds) up to the next program's start. Each tact
// (TSollo3ProgItem) plays a sound at an offset counted from the start or from the
// end of the phase, a number of times.

#include "devices/sollo/SoundAnalysis.h"
#include "devices/sollo/SoundPlayback.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace vantor::sollo {

// Sound types; every sound starts as a spoken message.
enum SoundType : int { kTransitionSignal = 0, kOrientationSignal = 1, kSpeechMessage = 2 };
// "Сигнал перехода (зеленый сигнал)", "Сигнал ориентации (красный сигнал)", "Речевое сообщение".
QStringList SoundTypeNames();

// What the sound list may hold in all: the device's sound memory (10 MiB).
inline constexpr std::int64_t kMaxSoundBytes = 10 * 1024 * 1024;

class TSound {
public:
    TSound() = default;
    virtual ~TSound() = default;
    TSound(const TSound &) = delete;
    TSound &operator=(const TSound &) = delete;

    // The largest sound file taken (the device holds 10 MiB of sounds in all).
    static constexpr qint64 kMaxFileBytes = 64ll * 1024 * 1024;

    // Clears the sound, keeps the path and reads the whole file into the data.
    // False (and no data) when the file cannot be read, is no regular file (a device
    // or a pipe) or is larger than kMaxFileBytes.
    bool LoadFromFile(const QString &path);
    // Drops the data and the path; name, volume and type stay.
    virtual void Clear();
    bool HasData() const { return !data.isEmpty(); }
    // Writes the data unchanged to a file.
    bool SaveToFile(const QString &path) const;

    // Reads the format facts of the data again (after the data was set directly).
    void Analyze() { facts = AnalyzeSound(data); }
    // Empty when the device accepts the sound, else why not.
    QString Validate() const { return ValidateSound(data, facts); }
    bool IsValid() const { return Validate().isEmpty(); }

    // Playback from the editor; never waits for the sound to end.
    bool Play(TSoundOutput &output) { return Playback().Play(output, data); }
    void Stop()
    {
        if (playback_)
            playback_->Stop();
    }
    bool IsPlaying() const { return playback_ && playback_->IsPlaying(); }
    TSoundPlayback &Playback();

    QString path; // the file the data came from; kept for a file that is missing here
    QString name;
    std::int8_t volume = 0; // dB, -100..100
    int type = kSpeechMessage;
    QByteArray data;
    TSoundFacts facts; // of data; type None without data

private:
    std::unique_ptr<TSoundPlayback> playback_;
};

class TSoundList {
public:
    int Count() const { return static_cast<int>(sounds_.size()); }
    TSound *At(int index) const { return sounds_[static_cast<std::size_t>(index)].get(); }
    int IndexOf(const TSound *sound) const;
    TSound *Add(std::unique_ptr<TSound> sound = std::make_unique<TSound>());
    // Removes and frees the sound; the caller clears the tacts that used it first.
    void Delete(int index);
    void Clear() { sounds_.clear(); }
    // Bytes of sound data in all.
    std::int64_t TotalSize() const;

private:
    std::vector<std::unique_ptr<TSound>> sounds_;
};

enum ProgColour : int { kGreen = 0, kRed = 1 };
enum CountType : int { kFromStart = 0, kFromEnd = 1 }; // "от начала фазы", "c конца фазы"

inline constexpr int kEndlessRepeats = -1; // "Бесконечно"

struct TSollo3ProgItem {
    int countType = kFromStart;
    std::uint8_t offset = 0;               // s
    TSound *sound = nullptr;               // not owned: a sound of the device's list, or none
    std::int8_t repeats = kEndlessRepeats; // -1 endless, else 0..100
};

class TSollo3Prog {
public:
    explicit TSollo3Prog(int colour = kGreen) : colour(colour) {}

    int Count() const { return static_cast<int>(tacts_.size()); }
    TSollo3ProgItem *At(int index) const { return tacts_[static_cast<std::size_t>(index)].get(); }
    int IndexOf(const TSollo3ProgItem *tact) const;
    TSollo3ProgItem *Add(const TSollo3ProgItem &tact = {});
    void Delete(int index);
    // From-start tacts ascending by offset, then from-end tacts descending.
    void SortTacts();

    int colour;
    std::uint8_t start = 0;     // s
    std::uint8_t nextStart = 0; // s; derived by TSollo3ProgList::Sort

private:
    std::vector<std::unique_ptr<TSollo3ProgItem>> tacts_;
};

// The green and the red programs in one list.
class TSollo3ProgList {
public:
    int Count() const { return static_cast<int>(progs_.size()); }
    TSollo3Prog *At(int index) const { return progs_[static_cast<std::size_t>(index)].get(); }
    int IndexOf(const TSollo3Prog *prog) const;
    TSollo3Prog *Add(int colour);
    void Delete(int index);
    void Clear() { progs_.clear(); }
    // The programs of one colour, in list order.
    std::vector<TSollo3Prog *> OfColour(int colour) const;
    // Removes the programs of one colour.
    void ClearColour(int colour);

    // Greens before reds, each colour ascending by start (stable), each program's
    // tacts sorted, and each program's next start set to the start of the next
    // program of its colour; the last of each colour gets 0 (it runs to the end
    // of its phase).
    void Sort();

    // Leaves every tact that plays `sound` without a sound.
    void ForgetSound(const TSound *sound);

private:
    std::vector<std::unique_ptr<TSollo3Prog>> progs_;
};

} // namespace vantor::sollo
