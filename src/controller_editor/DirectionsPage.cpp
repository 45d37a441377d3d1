/*
 * Builds the page with the global minimum times and the direction list: a bar of three seconds
 * spin boxes above an in-place tree view over DirectionTableModel, which uses the two-row
 * DirectionsHeaderView. Each spin box writes its value straight into its TVantorConfig member and
 * emits configurationEdited, and the model's edited signal is passed on the same way. Refresh
 * fills the spin boxes with their signals blocked, writes back the values they actually hold, then
 * rebuilds the model. The constructor calls Refresh once, after every connection is made.
 */
#include "controller_editor/DirectionsPage.h"

#include "app/widgets/CellDelegates.h"
#include "app/widgets/EmptyText.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/VantorConfig.h"
#include "controller_editor/DirectionTableModel.h"
#include "controller_editor/DirectionsHeaderView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vantor {
namespace {

// Global times are seconds a direction's 16-bit own times stand in for.
constexpr int kGlobalTimeMaximum = 65535;

// Makes a seconds field limited to 0..kGlobalTimeMaximum, so a stored value outside that range is
// clamped when shown (see Refresh).
QSpinBox *MakeTimeSpin(const char *name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, kGlobalTimeMaximum);
    spin->setSuffix(QStringLiteral(" с"));
    spin->setMinimumWidth(80);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

} // namespace

DirectionsPage::DirectionsPage(TVantorConfig &config, QWidget *parent) : VantorEditorPage(config, parent)
{
    setObjectName(QStringLiteral("tsDirections"));

    edTminG_ = MakeTimeSpin("edTminG", this);
    edTminR_ = MakeTimeSpin("edTminR", this);
    edTakk_ = MakeTimeSpin("edTakk", this);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    // Each entry gives a caption, its spin box and that spin box's tooltip; the loop below lays
    // the entries out in this order, 14 px apart, with a stretch after the last.
    const struct {
        const char *caption;
        QSpinBox *spin;
        const char *hint;
    } fields[] = {
        {"Тмин зел :", edTminG_, "Минимальное время зеленого, с (для направлений без своего)"},
        {"Тмин кр :", edTminR_, "Минимальное время красного, с (для направлений без своего)"},
        {"Тэкип :", edTakk_, "Время экипажа, с (для направлений без своего)"},
    };
    for (const auto &field : fields) {
        auto *label = new QLabel(QString::fromUtf8(field.caption), this);
        // The label is made the buddy of its spin box, so it stays tied to that field.
        label->setBuddy(field.spin);
        field.spin->setToolTip(QString::fromUtf8(field.hint));
        bar->addWidget(label);
        bar->addWidget(field.spin);
        bar->addSpacing(14);
    }
    bar->addStretch();

    model_ = new DirectionTableModel(config, this);
    vtDirections_ = new widgets::InPlaceTreeView(this);
    vtDirections_->setObjectName(QStringLiteral("vtDirections"));
    vtDirections_->setHeader(new DirectionsHeaderView(vtDirections_));
    vtDirections_->setModel(model_);
    vtDirections_->setRootIsDecorated(false);
    vtDirections_->setAlternatingRowColors(true);
    vtDirections_->setAllColumnsShowFocus(false);
    vtDirections_->setSelectionBehavior(QAbstractItemView::SelectItems);
    widgets::SetEmptyText(*vtDirections_, QStringLiteral("[Нет направлений]"));

    auto *names = new widgets::TextCellDelegate(vtDirections_);
    names->setTrimmed(true);
    vtDirections_->setItemDelegateForColumn(DirectionTableModel::kNameColumn, names);
    // Columns before the first slot column accept 0..65535 and the slot columns accept 0..255;
    // both delegates are given 0 as their blank value.
    auto *times = new widgets::IntegerCellDelegate(0, 65535, vtDirections_);
    times->setBlankValue(0);
    auto *slotTimes = new widgets::IntegerCellDelegate(0, 255, vtDirections_);
    slotTimes->setBlankValue(0);
    // Every column from the priority column up to kColumnCount gets one of the two integer
    // delegates; the name column keeps the trimming text delegate and the type column gets none
    // here.
    for (int column = DirectionTableModel::kPriorityColumn; column < DirectionTableModel::kColumnCount;
         ++column)
        vtDirections_->setItemDelegateForColumn(
            column, column < DirectionTableModel::kFirstSlotColumn ? times : slotTimes);

    QHeaderView *header = vtDirections_->header();
    // Only the name column stretches: the type column is 70 px, the own-time columns 86 px and the
    // slot columns 56 px, and no section can be made narrower than 40 px.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(40);
    header->setSectionResizeMode(DirectionTableModel::kNameColumn, QHeaderView::Stretch);
    header->resizeSection(DirectionTableModel::kTypeColumn, 70);
    for (int column = DirectionTableModel::kPriorityColumn; column < DirectionTableModel::kFirstSlotColumn;
         ++column)
        header->resizeSection(column, 86);
    for (int column = DirectionTableModel::kFirstSlotColumn; column < DirectionTableModel::kColumnCount;
         ++column)
        header->resizeSection(column, 56);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(vtDirections_, 1);

    // Ties a spin box to a pointer to a TVantorConfig member, so all three fields share one
    // handler that stores the new int and reports the edit.
    const auto bind = [this](QSpinBox *spin, std::int32_t TVantorConfig::*member) {
        connect(spin, &QSpinBox::valueChanged, this, [this, member](int value) {
            config_.*member = value;
            emit configurationEdited();
        });
    };
    bind(edTminG_, &TVantorConfig::TMinG);
    bind(edTminR_, &TVantorConfig::TMinR);
    bind(edTakk_, &TVantorConfig::Takk);
    // Edits made in the list are reported through the same configurationEdited signal as edits
    // made in the bar.
    connect(model_, &DirectionTableModel::edited, this, &VantorEditorPage::configurationEdited);
    Refresh();
}

void DirectionsPage::Refresh()
{
    {
        // Signals are blocked while the fields are filled, so loading neither writes back through
        // bind nor emits configurationEdited.
        const QSignalBlocker b1(edTminG_), b2(edTminR_), b3(edTakk_);
        edTminG_->setValue(config_.TMinG);
        edTminR_->setValue(config_.TMinR);
        edTakk_->setValue(config_.Takk);
    }
    // A time beyond the field's range (from a document) is written as the field shows it.
    config_.TMinG = edTminG_->value();
    config_.TMinR = edTminR_->value();
    config_.Takk = edTakk_->value();
    // The list is rebuilt last, from the configuration as it now stands.
    model_->Rebuild();
}

} // namespace vantor
