#pragma once
// One list page of a traffic-light object frame ("Фазы", "Циклы", "Сут. планы",
// "Нед. планы", "Год. планы"): a list box with one centred line per item (a marker
// before the text while the item is referred to) beside a stack of pages with hidden
// tabs, one editor frame per item. Clicking a line shows its frame.
//
// The page follows the item list of the object: Sync() puts the frames in the list's
// order (a frame stays tied to its item), creates frames for new items and drops
// those of items that are gone, and rewrites the lines.

#include "controller/SignalObjects.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QStackedWidget;

namespace vantor {

class TObjectItemFrame;
class TVantorConfig;

// What one list page lists and how it adds, deletes and shows its items.
struct ObjectListKind {
    RefKind kind = kRefNone;
    QString name;       // object-name stem: "Phases" gives lbPhases and pgcPhases
    QString addText;    // "Добавить фазу"
    QString deleteText; // "Удалить фазу"
    std::function<std::vector<TVantorObject *>()> items;
    // The list line; `renumbered` after a number changed (some lines are then spelt
    // differently).
    std::function<QString(const TVantorObject &, bool renumbered)> line;
    std::function<bool(const TVantorObject &)> referenced;
    std::function<TVantorObject *()> add;
    // Frees the item, or keeps it (false) and gives the text to show.
    std::function<bool(TVantorObject &, std::string *refusal)> remove;
    std::function<TObjectItemFrame *(TVantorObject &, QWidget *parent)> createFrame;
};

// The list pages of one object, in the order of the object frame's pages.
std::vector<ObjectListKind> ObjectListKinds(TVantorConfig &config, TSOObject &object);

class ObjectItemList : public QWidget {
    Q_OBJECT

public:
    explicit ObjectItemList(ObjectListKind kind, QWidget *parent = nullptr);
    ~ObjectItemList() override;

    const ObjectListKind &Kind() const { return kind_; }
    QListWidget &Lines() const { return *lines_; }
    QStackedWidget &Pages() const { return *pages_; }
    std::vector<TObjectItemFrame *> Frames() const;
    TObjectItemFrame *CurrentFrame() const;

    // Frames and lines follow the object's list; the current item stays current.
    void Sync(bool renumbered = false);
    // Refreshes the markers of the lines and the current frame.
    void RefreshCurrent();
    // Refreshes every frame (the configuration changed elsewhere).
    void RefreshAll();
    void Select(const TVantorObject *item);

    // "+": a new item with its frame; its line becomes current.
    TVantorObject *AddItem();
    // "–": the selected item (the last one without a selection). A referenced item
    // stays and its refusal is shown in an error box. False when nothing was deleted.
    bool DeleteItem();

signals:
    // A frame asked for a refresh after its item was renumbered.
    void refreshRequested(vantor::TObjectItemFrame *frame);
    void edited();

private:
    TObjectItemFrame *FrameOf(const TVantorObject *item) const;
    void RewriteLines(bool renumbered);
    void UpdateMarkers();
    void ShowRow(int row);

    ObjectListKind kind_;
    QListWidget *lines_;
    QStackedWidget *pages_;
};

} // namespace vantor
