#pragma once
// TfrmCycles: the page of one cycle of a traffic-light object. Its steps are edited in
// place (phase from the right-click menu "Фазы", duration, Tmin, clearance time,
// algorithm, trigger), "КУ" makes the cycle coordinated with an offset, and the
// bottom panel shows the cycle's timeline: what the controller does when it runs the
// cycle "Кол-во циклов:" times, second by second, with the ticked triggers of
// "С учетом триггеров" taken as active. Every change to the cycle (its name excepted)
// recomputes the timeline at once; "Экспорт..." saves it as PNG, SVG or CSV.

#include "controller_editor/PlanFrameBase.h"
#include "models/CycleTimeline.h"
#include "models/TimelinePainter.h"

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QScrollArea;

namespace vantor {

class CycleStepsModel;
class TCycle;
class TimelinePaintBox;
class TTrigger;

class TfrmCycles : public PlanFrameBase {
    Q_OBJECT

public:
    TfrmCycles(TVantorConfig &config, TSOObject &object, TCycle &cycle, QWidget *parent = nullptr);
    ~TfrmCycles() override;

    // Re-ties the page to another cycle of the object (after a renumbering).
    void SetCycle(TCycle &cycle);
    TCycle &Cycle() const { return *cycle_; }
    int Tag() const override;
    TVantorObject &Item() const override;
    void FillEntryMenu(QMenu &menu, int row) override;
    // The page is shown again or the configuration changed elsewhere.
    void Refresh() override;

    // StepTimeline followed by PaintTimeline: runs the model and shows the result.
    void RefreshTimeline();
    const TTimeLine &Timeline() const { return timeline_; }
    // Rebuilds "С учетом триггеров" from the steps, every item unticked.
    void FillTriggers();
    // "Экспорт...": asks for a file and saves the timeline there.
    void ExportTimeline();

protected:
    void showEvent(QShowEvent *event) override;

    QString ItemName() const override;
    void SetItemName(const QString &name) override;
    int Renumber(int typed) override;
    int EntryCount() const override;
    std::optional<int> AddEntry(std::optional<int> selected) override;
    void DeleteEntry(int row) override;
    void ReloadEntries() override;
    void EntriesChanged() override;

private:
    void BuildBottomPanel(QWidget *panel);
    void LoadCoordination();
    TimelinePicture Picture() const;

    TCycle *cycle_;
    CycleStepsModel *model_ = nullptr;
    QCheckBox *cbCoordinated_ = nullptr;
    QLabel *lblOffset_ = nullptr;
    QSpinBox *edOffset_ = nullptr;
    QScrollArea *scrlbxTimeLine_ = nullptr;
    TimelinePaintBox *pbLineTime_ = nullptr;
    QListWidget *cblTriggers_ = nullptr;
    QSpinBox *edCyclesCount_ = nullptr;
    QPushButton *btnExport_ = nullptr;
    QLabel *lblTimelineLimit_ = nullptr;
    std::vector<TTrigger *> listedTriggers_; // the items of cblTriggers, in order
    TTimeLine timeline_;
};

} // namespace vantor
