#pragma once
// TfrmWeekPlans: the page of one week plan: at most seven entries, each a weekday and
// what runs on it (a phase, cycle or day plan). Weekdays are fitted between their
// neighbours, so the list stays in weekday order.

#include "controller_editor/PlanFrameBase.h"

namespace vantor {

class TWeekPlan;
class WeekPlanEntriesModel;

class TfrmWeekPlans : public PlanFrameBase {
    Q_OBJECT

public:
    TfrmWeekPlans(TVantorConfig &config, TSOObject &object, TWeekPlan &plan, QWidget *parent = nullptr);
    void SetPlan(TWeekPlan &plan);
    TWeekPlan &Plan() const { return *plan_; }
    int Tag() const override;
    TVantorObject &Item() const override;
    void FillEntryMenu(QMenu &menu, int row) override;

protected:
    QString ItemName() const override;
    void SetItemName(const QString &name) override;
    int Renumber(int typed) override;
    int EntryCount() const override;
    bool CanAddEntry() const override;
    std::optional<int> AddEntry(std::optional<int> selected) override;
    void DeleteEntry(int row) override;
    void ReloadEntries() override;

private:
    TWeekPlan *plan_;
    WeekPlanEntriesModel *model_;
};

} // namespace vantor
