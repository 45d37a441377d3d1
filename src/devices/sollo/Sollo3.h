#pragma once
// TSollo3Frame: the sound list of the Sollo-4 window ("Звуковые файлы").
//
// VTSolloSounds shows one row per sound: its position, name, file (or "Звук не загружен"
// in red, with a folder icon that chooses a file), what the device will make of it
// (format facts, or why it refuses the sound, in red), volume, duration, and a play or
// stop button. "+" adds a sound and asks for its file at once; "–" deletes the focused
// sound, leaving the tacts that used it without a sound. The popup menu pmSolloSounds
// chooses a file, saves the data unchanged, or drops the data.

#include "devices/sollo/SolloWidgets.h"

#include <memory>

class QMenu;
class QStandardItem;
class QStandardItemModel;

namespace vantor::sollo {

class TSound;
class TSoundOutput;

class TSollo3Frame : public TSolloEditor {
    Q_OBJECT

public:
    enum Column {
        kNumberColumn,
        kNameColumn,
        kSoundColumn,
        kInfoColumn,
        kVolumeColumn,
        kDurationColumn,
        kPlayColumn
    };

    // Plays through the output given, or through Qt Multimedia's default output.
    explicit TSollo3Frame(TRodadodDevice &device, QWidget *parent = nullptr,
                          std::unique_ptr<TSoundOutput> output = nullptr);
    ~TSollo3Frame() override;

    bool CanAdd() const override { return true; }
    void Add() override;
    bool CanDelete() const override;
    void Delete() override;
    void Rebuild() override;

    SolloTreeView *view() const { return view_; }
    QMenu *soundsMenu() const { return pmSolloSounds_; }

    // Asks for a file and loads it into the sound. Checked: a sound the device refuses
    // is reported and emptied, a set of sounds beyond the device's memory is reported
    // (and kept). False when the engineer cancelled.
    bool ChooseFile(TSound *sound, bool checked = true);
    // The play button: stops the sound when it plays, else stops every sound and plays it.
    void TogglePlay(TSound *sound);
    void StopAll();

    // Where the folder icon of a "Звук" cell lies, in viewport coordinates.
    QRect FolderIconRect(const QModelIndex &index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TSound *FocusedSound() const;
    void ShowMenu(const QPoint &pos);
    void SaveData(TSound *sound);
    void OnClicked(const QModelIndex &index);
    void OnItemChanged(QStandardItem *item);
    void UpdatePlayIcons();
    void RebuildAndFocus(const TSound *sound);

    SolloTreeView *view_;
    QStandardItemModel *model_;
    QMenu *pmSolloSounds_;
    std::unique_ptr<TSoundOutput> output_;
    bool refreshing_ = false;
};

} // namespace vantor::sollo
