#pragma once
// The editor frames of the items in a traffic-light object's lists: one frame per
// phase, cycle, day plan, week plan and year plan, shown on the hidden-tab pages of
// the object frame (TfrmSOObject).
//
// Every such frame derives from TObjectItemFrame. A frame stays tied to its item for
// its whole life; the object frame keeps the pages in the order of the item list.
// What a frame tells the object frame:
//   refreshRequested()  the item's number changed and its list was re-sorted: the
//                       object frame puts the pages in the new order, rewrites the
//                       list lines, selects the line and page of this frame's item
//                       and refreshes its current inner page;
//   edited()            any other change that other frames or pages show (a step's
//                       phase, a plan entry's target, a name).
// The object frame calls Refresh() whenever the frame is shown again or the
// configuration changed elsewhere (a direction or trigger went, a document was
// loaded).

#include <QWidget>

class QLabel;

namespace vantor {

class TCycle;
class TDayPlan;
class TSOObject;
class TVantorConfig;
class TVantorObject;
class TWeekPlan;
class TYearPlan;

class TObjectItemFrame : public QWidget {
    Q_OBJECT

public:
    explicit TObjectItemFrame(QWidget *parent = nullptr) : QWidget(parent) {}

    // The phase, cycle or plan this frame edits.
    virtual TVantorObject &Item() const = 0;
    // Shows the item as it is now.
    virtual void Refresh() {}

signals:
    void refreshRequested();
    void edited();
};

// The frames of the pages "Циклы", "Сут. планы", "Нед. планы" and "Год. планы".
TObjectItemFrame *CreateCycleFrame(TVantorConfig &config, TSOObject &object, TCycle &cycle, QWidget *parent);
TObjectItemFrame *CreateDayPlanFrame(TVantorConfig &config, TSOObject &object, TDayPlan &plan,
                                     QWidget *parent);
TObjectItemFrame *CreateWeekPlanFrame(TVantorConfig &config, TSOObject &object, TWeekPlan &plan,
                                      QWidget *parent);
TObjectItemFrame *CreateYearPlanFrame(TVantorConfig &config, TSOObject &object, TYearPlan &plan,
                                      QWidget *parent);

// A frame that shows its item's name and number only: the pages of the cycles and
// plans use it until their own editors are in place.
class TItemSummaryFrame : public TObjectItemFrame {
    Q_OBJECT

public:
    TItemSummaryFrame(TVantorObject &item, QWidget *parent = nullptr);

    TVantorObject &Item() const override { return item_; }
    void Refresh() override;

private:
    TVantorObject &item_;
    QLabel *lblName_;
    QLabel *lblNumber_;
};

} // namespace vantor
