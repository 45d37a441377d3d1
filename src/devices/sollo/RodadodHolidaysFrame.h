#pragma once
// The holiday page of the Sollo-4 window ("Праздники"): vtHolidays, one row per
// holiday in date order with its date, name and day plan (chosen from pmDayPlans,
// where "[нет]" clears it).

#include "devices/sollo/SolloWidgets.h"

class QMenu;
class QStandardItemModel;

namespace vantor::sollo {

struct THoliday;

class THolidaysFrame : public TSolloEditor {
    Q_OBJECT

public:
    enum Column { kDateColumn, kNameColumn, kDayPlanColumn };

    explicit THolidaysFrame(TRodadodDevice &device, QWidget *parent = nullptr);

    bool CanAdd() const override;
    void Add() override;
    bool CanDelete() const override;
    void Delete() override;
    void Rebuild() override;

    SolloTreeView *view() const { return view_; }
    QMenu *dayPlansMenu() const { return pmDayPlans_; }

private:
    THoliday *FocusedHoliday() const;
    void OnClicked(const QModelIndex &index);
    void OnItemChanged(QStandardItem *item);
    void RebuildAndFocus(const void *object, int editColumn = -1);

    SolloTreeView *view_;
    QStandardItemModel *model_;
    QMenu *pmDayPlans_;
    bool refreshing_ = false;
};

} // namespace vantor::sollo
