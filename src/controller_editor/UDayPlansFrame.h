#pragma once
// TfrmDayPlans: the page of one day plan of a traffic-light object. Each entry says what
// runs (a phase or cycle, from the right-click menu) from a clock time or from sunrise
// or sunset at a sun angle. New entries and edited times are fitted between the
// clock-time entries around them, so the times stay in order.

#include "controller_editor/PlanFrameBase.h"

namespace vantor {

class DayPlanEntriesModel;
class TDayPlan;

class TfrmDayPlans : public PlanFrameBase {
    Q_OBJECT

public:
    TfrmDayPlans(TVantorConfig &config, TSOObject &object, TDayPlan &plan, QWidget *parent = nullptr);
    void SetPlan(TDayPlan &plan);
    TDayPlan &Plan() const { return *plan_; }
    int Tag() const override;
    TVantorObject &Item() const override;
    void FillEntryMenu(QMenu &menu, int row) override;

protected:
    QString ItemName() const override;
    void SetItemName(const QString &name) override;
    int Renumber(int typed) override;
    int EntryCount() const override;
    std::optional<int> AddEntry(std::optional<int> selected) override;
    void DeleteEntry(int row) override;
    void ReloadEntries() override;

private:
    TDayPlan *plan_;
    DayPlanEntriesModel *model_;
};

} // namespace vantor
