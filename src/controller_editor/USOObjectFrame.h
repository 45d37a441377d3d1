#pragma once
// TfrmSOObject: the frame of one traffic-light object on the page "Объекты", with the
// inner pages "Общие", "Фазы", "Циклы", "Сут. планы", "Нед. планы" and "Год. планы".
// The list pages hold one editor frame per item (ObjectItemList); an item frame that
// renumbers its item emits refreshRequested, and this frame then re-orders the pages,
// rewrites the lines, selects the item's line and page and refreshes the current
// inner page.
//
// The frame's tag is always its object's 1-based position in the configuration's
// object list; the model of the controller names the object by it.

#include "controller/SignalObjects.h"

#include <QWidget>

class QMenu;
class QTabWidget;

namespace vantor {

class ObjectGeneralTab;
class ObjectItemList;
class TObjectItemFrame;
class TVantorConfig;

class TfrmSOObject : public QWidget {
    Q_OBJECT

public:
    enum InnerPage { kGeneralPage, kPhasesPage, kCyclesPage, kDayPlansPage, kWeekPlansPage, kYearPlansPage };

    TfrmSOObject(TVantorConfig &config, TSOObject &object, QWidget *parent = nullptr);
    ~TfrmSOObject() override;

    TSOObject &Object() const { return object_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    ObjectGeneralTab &General() const { return *general_; }
    // The list page of a reference kind (phases .. year plans).
    ObjectItemList &List(RefKind kind) const;
    // The list page shown now; nullptr on "Общие".
    ObjectItemList *CurrentList() const;
    void ShowPage(InnerPage page);

    // Shows the object as it is now (the configuration changed elsewhere).
    void Refresh();

signals:
    // The name changed: the tab caption follows.
    void nameChanged();
    // The object's directions changed: other objects' check lists follow.
    void directionsChanged();
    void edited();

private:
    void ItemRenumbered(ObjectItemList *list, TObjectItemFrame *frame);
    void RefreshCurrentPage();

    TSOObject &object_;
    int tag_ = 0;
    QTabWidget *pgcObject_;
    ObjectGeneralTab *general_;
    std::vector<ObjectItemList *> lists_;
};

} // namespace vantor
