#pragma once
// The "Общие" page of the Sollo-4 window: group " Общие настройки " with the name,
// identifier, overall volume (a whole number of dB, -100..100), the two learning
// and noise switches and the time zone. Each control stores into the device as it
// changes.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace vantor::sollo {

class TRodadodDevice;

class SolloGeneralPage : public QWidget {
    Q_OBJECT

public:
    explicit SolloGeneralPage(TRodadodDevice &device, QWidget *parent = nullptr);

    // Controls from the device.
    void Refresh();

signals:
    void edited();

private:
    TRodadodDevice &device_;
    bool refreshing_ = false;
    QLineEdit *edProjectName_;
    QLineEdit *edID_;
    QDoubleSpinBox *edVolume_;
    QCheckBox *cbCycles_;
    QCheckBox *cbAdaptiveNoise_;
    QComboBox *cbTimeZone_;
};

} // namespace vantor::sollo
