/*
 * Builds the general-settings page and keeps its six controls and the device's general fields in
 * step in both directions. The constructor configures the controls, lays them out in one form
 * group, and connects each control's change signal to a lambda that writes the new value straight
 * into the device and emits edited(). Refresh goes the other way, copying the device into the
 * controls. While it runs, refreshing_ is raised so the setters' signals neither write back nor
 * announce an edit. The constructor does not call Refresh, so the controls show the device's
 * values only after a caller does.
 */
#include "devices/sollo/SolloGeneralPage.h"

#include "app/widgets/TimeZoneCombo.h"
#include "devices/sollo/SolloConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vantor::sollo {

SolloGeneralPage::SolloGeneralPage(TRodadodDevice &device, QWidget *parent)
    : QWidget(parent), device_(device), edProjectName_(new QLineEdit), edID_(new QLineEdit),
      edVolume_(new QDoubleSpinBox),
      cbCycles_(new QCheckBox(QStringLiteral("Обучение по двум циклами светофорного объекта"))),
      cbAdaptiveNoise_(new QCheckBox(QStringLiteral("Учитывать внешний шум"))), cbTimeZone_(new QComboBox)
{
    setObjectName(QStringLiteral("tsGeneral"));
    edProjectName_->setObjectName(QStringLiteral("edProjectName"));
    edID_->setObjectName(QStringLiteral("edID"));
    // An optional minus sign and at most 18 digits always fit a signed 64-bit Id; an empty text or
    // a lone "-" is also accepted and stores 0.
    edID_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), edID_));
    edVolume_->setObjectName(QStringLiteral("edVolume"));
    // A real value in the document, shown and typed as whole decibels.
    edVolume_->setRange(-100, 100);
    // With no decimals, Refresh shows a fractional device Volume rounded (2.6 shows as "3 db"),
    // but the guarded handler leaves 2.6 in the device until the user edits.
    edVolume_->setDecimals(0);
    edVolume_->setSuffix(QStringLiteral(" db"));
    // valueChanged then fires when typing is finished or an arrow is used, so typing "-45" does
    // not store -4 and emit edited() on every keystroke.
    edVolume_->setKeyboardTracking(false);
    cbCycles_->setObjectName(QStringLiteral("cbCycles"));
    cbAdaptiveNoise_->setObjectName(QStringLiteral("cbAdaptiveNoise"));
    cbTimeZone_->setObjectName(QStringLiteral("cbTimeZone"));
    cbTimeZone_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbTimeZone_->setMinimumContentsLength(36);
    // The combo is filled before any handler is connected, so selections made while filling never
    // reach the device.
    widgets::LoadTimeZones(*cbTimeZone_);

    auto *group = new QGroupBox(QStringLiteral(" Общие настройки "));
    group->setObjectName(QStringLiteral("gbGeneral"));
    auto *form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    edProjectName_->setMaximumWidth(480);
    edID_->setMaximumWidth(160);
    edVolume_->setMaximumWidth(160);
    cbTimeZone_->setMaximumWidth(480);
    form->addRow(QStringLiteral("Наименование :"), edProjectName_);
    form->addRow(QStringLiteral("Идентификатор: "), edID_);
    form->addRow(QStringLiteral("Общая громкость: "), edVolume_);
    form->addRow(QString(), cbCycles_);
    form->addRow(QString(), cbAdaptiveNoise_);
    form->addRow(QStringLiteral("Часовой пояс :"), cbTimeZone_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();

    connect(edProjectName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (refreshing_)
            return;
        device_.Name = text;
        emit edited();
    });
    connect(edID_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (refreshing_)
            return;
        // toLongLong returns 0 for a text it cannot parse, such as "" or "-".
        device_.Id = text.toLongLong();
        emit edited();
    });
    connect(edVolume_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (refreshing_)
            return;
        device_.Volume = value;
        emit edited();
    });
    connect(cbCycles_, &QCheckBox::toggled, this, [this](bool on) {
        if (refreshing_)
            return;
        device_.LearnTwoCycles = on;
        emit edited();
    });
    connect(cbAdaptiveNoise_, &QCheckBox::toggled, this, [this](bool on) {
        if (refreshing_)
            return;
        device_.AdaptiveNoise = on;
        emit edited();
    });
    connect(cbTimeZone_, &QComboBox::currentIndexChanged, this, [this] {
        if (refreshing_)
            return;
        // When the selected entry yields no zone, the device keeps its previous time zone, yet
        // edited() is still emitted.
        if (const auto zone = widgets::SelectedTimeZone(*cbTimeZone_))
            device_.TimeZone = *zone;
        emit edited();
    });
}

void SolloGeneralPage::Refresh()
{
    // Every handler returns early while this is set, so loading the controls from the device is
    // not taken for a user edit.
    refreshing_ = true;
    edProjectName_->setText(device_.Name);
    edID_->setText(QString::number(device_.Id));
    edVolume_->setValue(device_.Volume);
    cbCycles_->setChecked(device_.LearnTwoCycles);
    cbAdaptiveNoise_->setChecked(device_.AdaptiveNoise);
    widgets::SelectTimeZone(*cbTimeZone_, device_.TimeZone);
    refreshing_ = false;
}

} // namespace vantor::sollo
