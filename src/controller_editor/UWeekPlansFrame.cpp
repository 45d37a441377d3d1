/*
 * Binds the shared plan page to one week plan: a WeekPlanEntriesModel fills the list, and column 1
 * edits the weekday from kWeekDayTexts. Naming, renumbering, adding and deleting go to the plan
 * and the object, and entry edits arrive through the model's entryEdited.
 */
#include "controller_editor/UWeekPlansFrame.h"

#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/SignalObjects.h"
#include "controller_editor/PlanEntryModels.h"
#include "controller_editor/PlanRules.h"

#include <QMenu>
#include <QVBoxLayout>

namespace vantor {

TfrmWeekPlans::TfrmWeekPlans(TVantorConfig &config, TSOObject &object, TWeekPlan &plan, QWidget *parent)
    : PlanFrameBase(config, object, QStringLiteral("Номер плана :"), parent), plan_(&plan)
{
    setObjectName(QStringLiteral("frmWeekPlans"));
    model_ = new WeekPlanEntriesModel(plan, this);
    list_->setObjectName(QStringLiteral("vtWeekPlans"));
    list_->setModel(model_);
    auto *days = new widgets::ListCellDelegate(list_);
    QStringList texts;
    for (const char *text : kWeekDayTexts)
        texts << QString::fromUtf8(text);
    days->setChoices(texts);
    list_->setItemDelegateForColumn(1, days);
    layout_->addWidget(list_, 1);
    FinishSetUp();
    SetTargetColumnWidths();
    connect(model_, &PlanEntriesModel::entryEdited, this, &PlanFrameBase::edited);
}

// Reuses the frame for another plan: the pointer and the model are switched before Reload shows
// the new entries.
void TfrmWeekPlans::SetPlan(TWeekPlan &plan)
{
    plan_ = &plan;
    model_->SetPlan(plan);
    Reload();
}

TVantorObject &TfrmWeekPlans::Item() const
{
    return *plan_;
}

int TfrmWeekPlans::Tag() const
{
    // The tag is the plan's number, so it follows any renumbering.
    return plan_->Number;
}

void TfrmWeekPlans::FillEntryMenu(QMenu &menu, int row)
{
    // AddTargetMenus is given kRefDayPlan; the kind and target picked in the menu are written into
    // this row through the model.
    AddTargetMenus(menu, object_, kRefDayPlan, [this, row](std::uint8_t kind, TVantorObject *target) {
        model_->SetTarget(row, kind, target);
    });
}

QString TfrmWeekPlans::ItemName() const
{
    return QString::fromStdString(plan_->Name);
}

void TfrmWeekPlans::SetItemName(const QString &name)
{
    plan_->Name = name.toStdString();
}

int TfrmWeekPlans::Renumber(int typed)
{
    return object_.RenumberWeekPlan(plan_, typed);
}

int TfrmWeekPlans::EntryCount() const
{
    return plan_->Items.Count();
}

bool TfrmWeekPlans::CanAddEntry() const
{
    // New entries are offered only while the plan holds fewer than TWeekPlan::kMaxItems.
    return plan_->Items.Count() < TWeekPlan::kMaxItems;
}

// A null item means nothing was added; otherwise the new entry's row is returned for selection.
std::optional<int> TfrmWeekPlans::AddEntry(std::optional<int> selected)
{
    const TWeekPlanItem *item = AddWeekPlanEntry(*plan_, selected);
    if (item == nullptr)
        return std::nullopt;
    return plan_->Items.IndexOf(item);
}

void TfrmWeekPlans::DeleteEntry(int row)
{
    // Rows outside the list are ignored.
    if (row >= 0 && row < plan_->Items.Count())
        plan_->Items.Delete(row);
}

void TfrmWeekPlans::ReloadEntries()
{
    model_->Reload();
}

} // namespace vantor
