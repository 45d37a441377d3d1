#pragma once
// The day-plan page of the Sollo-4 window ("Суточные планы"): the tree
// vtRodadodDayPlans with the day plans as rows and their volume steps as child rows.
//
// A plan row shows its position (with the anchor while a week plan uses it) and its
// name; an item row its time, limited to the minutes between its neighbours, and
// its two volumes (-100..100 dB).

#include "devices/sollo/SolloWidgets.h"

class QStandardItemModel;

namespace vantor::sollo {

class TRodadodDayPlanItem;

class TRodadodDayPlansEditor : public TSolloEditor {
    Q_OBJECT

public:
    enum Column { kTimeColumn, kVolumeColumn, kRequestVolumeColumn };

    explicit TRodadodDayPlansEditor(TRodadodDevice &device, QWidget *parent = nullptr);

    bool CanAdd() const override;
    void Add() override;
    bool CanDelete() const override;
    void Delete() override;
    void Rebuild() override;

    SolloTreeView *view() const { return view_; }

private:
    // The focused day plan, and the focused item when an item row is focused.
    TRodadodDayPlan *FocusedPlan() const;
    TRodadodDayPlanItem *FocusedItem() const;
    void OnItemChanged(QStandardItem *item);
    // Rebuilds and focuses the row of `object` (a plan or an item).
    void RebuildAndFocus(const void *object);

    SolloTreeView *view_;
    QStandardItemModel *model_;
    widgets::TextCellDelegate *names_;
    widgets::IntegerCellDelegate *volumes_;
    LimitedTimeCellDelegate *times_;
    bool refreshing_ = false;
};

} // namespace vantor::sollo
