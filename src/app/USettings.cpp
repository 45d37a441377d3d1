/*
 * Builds the settings dialog: one "Главное" tab holding a connection group with two spin boxes,
 * for the connection delay in milliseconds and the maximum number of connection attempts, above OK
 * and Отмена buttons. LoadFrom copies both values from a TSettings into the spin boxes, and
 * StoreTo writes whatever the spin boxes hold back into a TSettings. The dialog keeps no copy of
 * the settings itself, so the spin boxes are the only state between those two calls.
 */
#include "app/USettings.h"

#include "app/Settings.h"
#include "app/widgets/NumberSpinBoxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor {

TfmSettings::TfmSettings(QWidget *parent)
    : QDialog(parent), seComIntervalDelay_(new widgets::IntegerSpinBox),
      seComConnectTryCount_(new widgets::IntegerSpinBox)
{
    setObjectName(QStringLiteral("fmSettings"));
    setWindowTitle(QStringLiteral("Настройки"));

    seComIntervalDelay_->setObjectName(QStringLiteral("seComIntervalDelay"));
    // The bounds come from TSettings, so the dialog and the settings object agree on what the
    // engineer may enter.
    seComIntervalDelay_->setRange(TSettings::kMinComIntervalDelay, TSettings::kMaxComIntervalDelay);
    // A step of 50 ms per arrow press; acceleration speeds the change up while an arrow is held
    // down.
    seComIntervalDelay_->setSingleStep(50);
    seComIntervalDelay_->setAccelerated(true);
    seComConnectTryCount_->setObjectName(QStringLiteral("seComConnectTryCount"));
    seComConnectTryCount_->setRange(TSettings::kMinComConnectTryCount, TSettings::kMaxComConnectTryCount);

    auto *group = new QGroupBox(QStringLiteral(" Подключение "));
    group->setObjectName(QStringLiteral("gbConnection"));
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Задержка подключения (мс) : "), seComIntervalDelay_);
    form->addRow(QStringLiteral("Макс. кол-во попыток :"), seComConnectTryCount_);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsMainPage"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(group);
    pageLayout->addStretch();

    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pgcSettings"));
    pages->addTab(page, QStringLiteral("Главное"));

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Tying the two roles to accept and reject means exec reports Accepted only for ОК, and Отмена
    // or closing the window reports Rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

void TfmSettings::LoadFrom(const TSettings &settings)
{
    seComIntervalDelay_->setValue(settings.ComIntervalDelay());
    seComConnectTryCount_->setValue(settings.ComConnectTryCount());
}

void TfmSettings::StoreTo(TSettings &settings) const
{
    // These narrowing casts keep the value intact only while the constructor's ranges fit in 16
    // and 8 bits; widening those ranges past the target types would truncate silently.
    settings.SetComIntervalDelay(static_cast<std::uint16_t>(seComIntervalDelay_->value()));
    settings.SetComConnectTryCount(static_cast<std::uint8_t>(seComConnectTryCount_->value()));
}

} // namespace vantor
