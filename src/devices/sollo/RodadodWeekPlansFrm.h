#pragma once
// The week-plan page of the Sollo-4 window ("Недельные планы"): the tree
// vtWeekPlans, week plans with their days as child rows.
//
// A click on a day's weekday opens pmWeekDays (weekdays other days of the plan
// use are disabled), a click on its day plan opens pmDayPlans. Days are kept in
// weekday order. A week plan the year plan uses carries the anchor.

#include "devices/sollo/SolloWidgets.h"

class QMenu;
class QStandardItemModel;

namespace vantor::sollo {

class TRodadodWeekPlanItem;

class TRodadodWeekPlansFrame : public TSolloEditor {
    Q_OBJECT

public:
    enum Column { kNumberColumn, kNameColumn };

    explicit TRodadodWeekPlansFrame(TRodadodDevice &device, QWidget *parent = nullptr);

    bool CanAdd() const override;
    void Add() override;
    bool CanDelete() const override;
    void Delete() override;
    void Rebuild() override;

    SolloTreeView *view() const { return view_; }
    QMenu *weekDaysMenu() const { return pmWeekDays_; }
    QMenu *dayPlansMenu() const { return pmDayPlans_; }

private:
    TRodadodWeekPlan *FocusedPlan() const;
    TRodadodWeekPlanItem *FocusedDay() const;
    void OnClicked(const QModelIndex &index);
    void OnItemChanged(QStandardItem *item);
    void RebuildAndFocus(const void *object, bool editName = false);
    // A day's weekday or day plan changed from a menu.
    void DayChanged(TRodadodWeekPlan *plan, TRodadodWeekPlanItem *day);

    SolloTreeView *view_;
    QStandardItemModel *model_;
    NamedTextCellDelegate *names_;
    QMenu *pmWeekDays_;
    QMenu *pmDayPlans_;
    bool refreshing_ = false;
};

} // namespace vantor::sollo
