#pragma once
// The year-plan page of the Sollo-4 window ("Годовой план"): vtYearPlan, one row
// per entry in date order, the date "dd.mm" (edited as "dd.MM" within the year)
// and the week plan that applies from it, chosen from pmWeekPlans.

#include "devices/sollo/SolloWidgets.h"

class QMenu;
class QStandardItemModel;

namespace vantor::sollo {

struct TRodadodYearPlanItem;

class TRodadodYearPlanFrame : public TSolloEditor {
    Q_OBJECT

public:
    enum Column { kDateColumn, kWeekPlanColumn };

    explicit TRodadodYearPlanFrame(TRodadodDevice &device, QWidget *parent = nullptr);

    bool CanAdd() const override;
    void Add() override;
    bool CanDelete() const override;
    void Delete() override;
    void Rebuild() override;

    SolloTreeView *view() const { return view_; }
    QMenu *weekPlansMenu() const { return pmWeekPlans_; }

private:
    TRodadodYearPlanItem *FocusedEntry() const;
    void OnClicked(const QModelIndex &index);
    void OnItemChanged(QStandardItem *item);
    void RebuildAndFocus(const void *object, int editColumn = -1);

    SolloTreeView *view_;
    QStandardItemModel *model_;
    QMenu *pmWeekPlans_;
    bool refreshing_ = false;
};

} // namespace vantor::sollo
