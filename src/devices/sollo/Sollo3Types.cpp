/*
 * Implements the sound list and the program lists, each of which owns its items through vectors of
 * unique_ptr. Indexes are found by comparing pointers, and Delete takes a valid index without
 * checking it. TSound reads and writes a file's bytes and refreshes its format facts.
 * TSollo3ProgList::Sort restores the order of programs and tacts and derives each nextStart, which
 * the editors call after every change.
 */
#include "devices/sollo/Sollo3Types.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace vantor::sollo {

QStringList SoundTypeNames()
{
    return {QStringLiteral("Сигнал перехода (зеленый сигнал)"),
            QStringLiteral("Сигнал ориентации (красный сигнал)"), QStringLiteral("Речевое сообщение")};
}

bool TSound::LoadFromFile(const QString &filePath)
{
    Clear();
    // The path is kept even when loading fails, so the sound still names the file asked for.
    path = filePath;
    // Only a regular file of a size a device could hold a part of: a document naming a
    // device file (/dev/zero) or a pipe must not hang the program or fill its memory.
    const QFileInfo info(filePath);
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    const bool read = file.error() == QFileDevice::NoError;
    if (!read)
        data.clear();
    // Runs even after a failed read, so the facts then describe empty data.
    Analyze();
    return read;
}

void TSound::Clear()
{
    Stop();
    data.clear();
    path.clear();
    facts = {};
}

TSoundPlayback &TSound::Playback()
{
    // Created on first use, so sounds that are never played hold no playback state.
    if (!playback_)
        playback_ = std::make_unique<TSoundPlayback>();
    return *playback_;
}

bool TSound::SaveToFile(const QString &filePath) const
{
    // QSaveFile replaces the target only on commit, so a failed or short write leaves an existing
    // file as it was.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

int TSoundList::IndexOf(const TSound *sound) const
{
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].get() == sound)
            return static_cast<int>(i);
    return -1;
}

TSound *TSoundList::Add(std::unique_ptr<TSound> sound)
{
    sounds_.push_back(std::move(sound));
    return sounds_.back().get();
}

void TSoundList::Delete(int index)
{
    sounds_.erase(sounds_.begin() + index);
}

std::int64_t TSoundList::TotalSize() const
{
    std::int64_t total = 0;
    for (const auto &sound : sounds_)
        total += sound->data.size();
    return total;
}

int TSollo3Prog::IndexOf(const TSollo3ProgItem *tact) const
{
    for (std::size_t i = 0; i < tacts_.size(); ++i)
        if (tacts_[i].get() == tact)
            return static_cast<int>(i);
    return -1;
}

TSollo3ProgItem *TSollo3Prog::Add(const TSollo3ProgItem &tact)
{
    tacts_.push_back(std::make_unique<TSollo3ProgItem>(tact));
    return tacts_.back().get();
}

void TSollo3Prog::Delete(int index)
{
    tacts_.erase(tacts_.begin() + index);
}

void TSollo3Prog::SortTacts()
{
    // Stable, so equal offsets keep their order. For example, from-start offsets 5 and 0 and
    // from-end offsets 3 and 10 become 0, 5, 10, 3.
    std::stable_sort(tacts_.begin(), tacts_.end(), [](const auto &a, const auto &b) {
        if (a->countType != b->countType)
            return a->countType == kFromStart;
        return a->countType == kFromStart ? a->offset < b->offset : a->offset > b->offset;
    });
}

int TSollo3ProgList::IndexOf(const TSollo3Prog *prog) const
{
    for (std::size_t i = 0; i < progs_.size(); ++i)
        if (progs_[i].get() == prog)
            return static_cast<int>(i);
    return -1;
}

TSollo3Prog *TSollo3ProgList::Add(int colour)
{
    progs_.push_back(std::make_unique<TSollo3Prog>(colour));
    return progs_.back().get();
}

void TSollo3ProgList::Delete(int index)
{
    progs_.erase(progs_.begin() + index);
}

std::vector<TSollo3Prog *> TSollo3ProgList::OfColour(int colour) const
{
    std::vector<TSollo3Prog *> progs;
    for (const auto &prog : progs_)
        if (prog->colour == colour)
            progs.push_back(prog.get());
    return progs;
}

void TSollo3ProgList::ClearColour(int colour)
{
    std::erase_if(progs_, [colour](const auto &prog) { return prog->colour == colour; });
}

void TSollo3ProgList::Sort()
{
    // For example, greens starting at 0 and 30 and a red at 0 get nextStart 30, 0 and 0: the green
    // at 30 is the last green, and the red is the only red.
    std::stable_sort(progs_.begin(), progs_.end(), [](const auto &a, const auto &b) {
        const bool aRed = a->colour == kRed;
        const bool bRed = b->colour == kRed;
        if (aRed != bRed)
            return bRed;
        return a->start < b->start;
    });
    for (std::size_t i = 0; i < progs_.size(); ++i) {
        progs_[i]->SortTacts();
        // The last program of a colour is found by a change of colour in the neighbour, which
        // holds only after the sort above.
        const bool last = i + 1 == progs_.size() || progs_[i + 1]->colour != progs_[i]->colour;
        progs_[i]->nextStart = last ? 0 : progs_[i + 1]->start;
    }
}

void TSollo3ProgList::ForgetSound(const TSound *sound)
{
    // Clears the pointer, so a tact never points at a sound that TSoundList::Delete then frees.
    for (const auto &prog : progs_)
        for (int i = 0; i < prog->Count(); ++i)
            if (prog->At(i)->sound == sound)
                prog->At(i)->sound = nullptr;
}

} // namespace vantor::sollo
