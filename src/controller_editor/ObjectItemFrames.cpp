/*
 * Builds the summary frame that the cycle, day-plan, week-plan and year-plan pages use for each of
 * their items: a group box showing the item's name and number, read from the item again on every
 * Refresh(). The four Create…Frame functions ignore the configuration and the object they are
 * given, and each returns a TItemSummaryFrame tied to its item. ItemName finds the name by probing
 * the item's dynamic type.
 */
#include "controller_editor/ObjectItemFrames.h"

#include "controller/SignalObjects.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vantor {
namespace {

// Probes cycle, day plan, week plan, year plan and phase in turn; an item of any other type gets
// an empty name instead of an error.
QString ItemName(const TVantorObject &item)
{
    if (const auto *cycle = dynamic_cast<const TCycle *>(&item))
        return QString::fromStdString(cycle->Name);
    if (const auto *day = dynamic_cast<const TDayPlan *>(&item))
        return QString::fromStdString(day->Name);
    if (const auto *week = dynamic_cast<const TWeekPlan *>(&item))
        return QString::fromStdString(week->Name);
    if (const auto *year = dynamic_cast<const TYearPlan *>(&item))
        return QString::fromStdString(year->Name);
    if (const auto *phase = dynamic_cast<const TPhaseSO *>(&item))
        return QString::fromStdString(phase->Name);
    return {};
}

} // namespace

TItemSummaryFrame::TItemSummaryFrame(TVantorObject &item, QWidget *parent)
    : TObjectItemFrame(parent), item_(item)
{
    setObjectName(QStringLiteral("frmItemSummary"));
    auto *box = new QGroupBox(this);
    lblName_ = new QLabel(box);
    lblName_->setObjectName(QStringLiteral("lblItemName"));
    // The name can be selected with the mouse, so it can be copied although the label is
    // read-only.
    lblName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblNumber_ = new QLabel(box);
    lblNumber_->setObjectName(QStringLiteral("lblItemNumber"));
    auto *form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Наименование :"), lblName_);
    form->addRow(QStringLiteral("Номер :"), lblNumber_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(box);
    layout->addStretch();
    // Filled at once, so the frame shows its item before the object frame first calls Refresh().
    Refresh();
}

void TItemSummaryFrame::Refresh()
{
    lblName_->setText(ItemName(item_));
    // The number comes from TSOObject::TargetNumber on the item, not from a field of the frame, so
    // a renumbered item shows its new number on the next Refresh().
    lblNumber_->setText(QString::number(TSOObject::TargetNumber(&item_)));
}

TObjectItemFrame *CreateCycleFrame(TVantorConfig &, TSOObject &, TCycle &cycle, QWidget *parent)
{
    return new TItemSummaryFrame(cycle, parent);
}

TObjectItemFrame *CreateDayPlanFrame(TVantorConfig &, TSOObject &, TDayPlan &plan, QWidget *parent)
{
    return new TItemSummaryFrame(plan, parent);
}

TObjectItemFrame *CreateWeekPlanFrame(TVantorConfig &, TSOObject &, TWeekPlan &plan, QWidget *parent)
{
    return new TItemSummaryFrame(plan, parent);
}

TObjectItemFrame *CreateYearPlanFrame(TVantorConfig &, TSOObject &, TYearPlan &plan, QWidget *parent)
{
    return new TItemSummaryFrame(plan, parent);
}

} // namespace vantor
