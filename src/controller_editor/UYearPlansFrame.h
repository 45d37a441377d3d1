#pragma once
// TfrmYearPlans: the page of one year plan: entries for days of the year (29 February
// included), each running a phase, cycle, day plan or week plan. Dates are fitted
// between their neighbours, so the list stays in date order.

#include "controller_editor/PlanFrameBase.h"

namespace vantor {

class TYearPlan;
class YearPlanEntriesModel;

class TfrmYearPlans : public PlanFrameBase {
    Q_OBJECT

public:
    TfrmYearPlans(TVantorConfig &config, TSOObject &object, TYearPlan &plan, QWidget *parent = nullptr);
    void SetPlan(TYearPlan &plan);
    TYearPlan &Plan() const { return *plan_; }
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
    TYearPlan *plan_;
    YearPlanEntriesModel *model_;
};

} // namespace vantor
