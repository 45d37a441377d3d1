/*
 * Implements the day-plan page: a table of entries, each with a kind (sunset, sunrise or clock
 * time), a time or angle value, and a target chosen from the right-click menu. DayPlanEntriesModel
 * reads and writes the plan, and its entryEdited signal is forwarded as the frame's edited. The
 * PlanFrameBase overrides let the shared frame add, delete, rename and renumber plans.
 */
#include "controller_editor/UDayPlansFrame.h"

#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/SignalObjects.h"
#include "controller_editor/PlanEntryModels.h"
#include "controller_editor/PlanRules.h"

#include <QMenu>
#include <QVBoxLayout>

namespace vantor {
namespace {

// "Время / Угол": a time editor for a clock-time entry, an angle for a sunrise or
// sunset entry. The view installs this delegate on the editor, so Enter and Escape
// end editing here; the editors themselves come from the two shared delegates.
class DayValueDelegate : public widgets::CellDelegate {
public:
    // Angles may be typed from -65535 to 65535.
    explicit DayValueDelegate(QObject *parent) : CellDelegate(parent), angle_(-65535, 65535) {}

    QString FormatValue(const QVariant &value, const QModelIndex &index) const override
    {
        return For(index).FormatValue(value, index);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        return For(index).createEditor(parent, option, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        For(index).setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        For(index).setModelData(editor, model, index);
    }

private:
    // The editor is chosen per row from kIsClockTimeRole, so after a row's kind is changed its
    // next edit uses the matching editor.
    const widgets::CellDelegate &For(const QModelIndex &index) const
    {
        if (index.data(DayPlanEntriesModel::kIsClockTimeRole).toBool())
            return time_;
        return angle_;
    }

    widgets::TimeCellDelegate time_;
    widgets::IntegerCellDelegate angle_;
};

} // namespace

TfrmDayPlans::TfrmDayPlans(TVantorConfig &config, TSOObject &object, TDayPlan &plan, QWidget *parent)
    : PlanFrameBase(config, object, QStringLiteral("Номер плана :"), parent), plan_(&plan)
{
    setObjectName(QStringLiteral("frmDayPlans"));
    model_ = new DayPlanEntriesModel(plan, this);
    list_->setObjectName(QStringLiteral("vtDayPlans"));
    list_->setModel(model_);
    auto *kinds = new widgets::ListCellDelegate(list_);
    // The stored values are TDayPlanItem's kind constants; the labels are only what the user sees.
    kinds->setChoices(QList<widgets::CellChoice>{{QStringLiteral("Закат"), TDayPlanItem::kAtSunset},
                                                 {QStringLiteral("Восход"), TDayPlanItem::kAtSunrise},
                                                 {QStringLiteral("Время"), TDayPlanItem::kAtTime}});
    list_->setItemDelegateForColumn(1, kinds);
    list_->setItemDelegateForColumn(2, new DayValueDelegate(list_));
    layout_->addWidget(list_, 1);
    FinishSetUp();
    SetTargetColumnWidths();
    connect(model_, &PlanEntriesModel::entryEdited, this, &PlanFrameBase::edited);
}

// The model is re-tied before Reload so the table shows the new plan's entries.
void TfrmDayPlans::SetPlan(TDayPlan &plan)
{
    plan_ = &plan;
    model_->SetPlan(plan);
    Reload();
}

TVantorObject &TfrmDayPlans::Item() const
{
    return *plan_;
}

int TfrmDayPlans::Tag() const
{
    return plan_->Number;
}

void TfrmDayPlans::FillEntryMenu(QMenu &menu, int row)
{
    // The menu reports both the kind of reference and the chosen object, and both are stored in
    // the clicked row.
    AddTargetMenus(menu, object_, kRefCycle, [this, row](std::uint8_t kind, TVantorObject *target) {
        model_->SetTarget(row, kind, target);
    });
}

QString TfrmDayPlans::ItemName() const
{
    return QString::fromStdString(plan_->Name);
}

void TfrmDayPlans::SetItemName(const QString &name)
{
    plan_->Name = name.toStdString();
}

int TfrmDayPlans::Renumber(int typed)
{
    return object_.RenumberDayPlan(plan_, typed);
}

int TfrmDayPlans::EntryCount() const
{
    return plan_->Items.Count();
}

std::optional<int> TfrmDayPlans::AddEntry(std::optional<int> selected)
{
    // AddDayPlanEntry decides where the entry goes; the frame gets back its row in the plan.
    return plan_->Items.IndexOf(AddDayPlanEntry(*plan_, selected));
}

void TfrmDayPlans::DeleteEntry(int row)
{
    // Out-of-range rows are ignored.
    if (row >= 0 && row < plan_->Items.Count())
        plan_->Items.Delete(row);
}

void TfrmDayPlans::ReloadEntries()
{
    model_->Reload();
}

} // namespace vantor
