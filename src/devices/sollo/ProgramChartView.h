#pragma once
// Paints a TProgramChart: one bar row per tact under a seconds axis, each bar labelled
// with its sound's name. Used below the program list of the program pages.

#include "devices/sollo/ProgramChart.h"

#include <QColor>
#include <QWidget>

namespace vantor::sollo {

class ProgramChartView : public QWidget {
    Q_OBJECT
public:
    explicit ProgramChartView(QWidget *parent = nullptr);

    void SetChart(TProgramChart chart);
    void Clear(); // no program selected
    const TProgramChart &Chart() const { return chart_; }
    bool HasChart() const { return shown_; }

    static QColor ColourOf(TChartColour colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TProgramChart chart_;
    bool shown_ = false;
};

} // namespace vantor::sollo
