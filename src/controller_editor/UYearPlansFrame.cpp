/*
 * Binds the shared plan page to one year plan: a YearPlanEntriesModel fills the list, and column 1
 * edits the date. Naming, renumbering, adding and deleting go to the plan and the object, and
 * entry edits arrive through the model's entryEdited.
 */
#include "controller_editor/UYearPlansFrame.h"

#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/SignalObjects.h"
#include "controller_editor/PlanEntryModels.h"
#include "controller_editor/PlanRules.h"

#include <QMenu>
#include <QVBoxLayout>

namespace vantor {

TfrmYearPlans::TfrmYearPlans(TVantorConfig &config, TSOObject &object, TYearPlan &plan, QWidget *parent)
    : PlanFrameBase(config, object, QStringLiteral("Номер плана :"), parent), plan_(&plan)
{
    setObjectName(QStringLiteral("frmYearPlans"));
    model_ = new YearPlanEntriesModel(plan, this);
    list_->setObjectName(QStringLiteral("vtYearPlans"));
    list_->setModel(model_);
    list_->setItemDelegateForColumn(1, new widgets::DateCellDelegate(list_));
    layout_->addWidget(list_, 1);
    FinishSetUp();
    SetTargetColumnWidths();
    connect(model_, &PlanEntriesModel::entryEdited, this, &PlanFrameBase::edited);
}

// Reuses the frame for another plan: the pointer and the model are switched before Reload shows
// the new entries.
void TfrmYearPlans::SetPlan(TYearPlan &plan)
{
    plan_ = &plan;
    model_->SetPlan(plan);
    Reload();
}

TVantorObject &TfrmYearPlans::Item() const
{
    return *plan_;
}

int TfrmYearPlans::Tag() const
{
    // The tag is the plan's number, so it follows any renumbering.
    return plan_->Number;
}

void TfrmYearPlans::FillEntryMenu(QMenu &menu, int row)
{
    // AddTargetMenus is given kRefWeekPlan; the chosen kind and target are written into this row
    // through the model.
    AddTargetMenus(menu, object_, kRefWeekPlan, [this, row](std::uint8_t kind, TVantorObject *target) {
        model_->SetTarget(row, kind, target);
    });
}

QString TfrmYearPlans::ItemName() const
{
    return QString::fromStdString(plan_->Name);
}

void TfrmYearPlans::SetItemName(const QString &name)
{
    plan_->Name = name.toStdString();
}

int TfrmYearPlans::Renumber(int typed)
{
    return object_.RenumberYearPlan(plan_, typed);
}

int TfrmYearPlans::EntryCount() const
{
    return plan_->Items.Count();
}

bool TfrmYearPlans::CanAddEntry() const
{
    // At most 366 entries, one for each day of the year with 29 February included.
    return plan_->Items.Count() < 366;
}

// The selection is ignored: AddYearPlanEntry places the new entry itself. A null item means
// nothing was added; otherwise its row is returned.
std::optional<int> TfrmYearPlans::AddEntry(std::optional<int>)
{
    const TYearPlanItem *item = AddYearPlanEntry(*plan_);
    if (item == nullptr)
        return std::nullopt;
    return plan_->Items.IndexOf(item);
}

void TfrmYearPlans::DeleteEntry(int row)
{
    // Rows outside the list are ignored.
    if (row >= 0 && row < plan_->Items.Count())
        plan_->Items.Delete(row);
}

void TfrmYearPlans::ReloadEntries()
{
    model_->Reload();
}

} // namespace vantor
