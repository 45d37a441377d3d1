#pragma once
// The step list of a cycle page: one row per step with the phase it runs, its
// duration (red while below the phase's minimum), Tmin, clearance time, algorithm and
// trigger. Values of 0 show as empty cells.

#include <QAbstractTableModel>

namespace vantor {

class TCycle;
class TCycleItem;
class TPhaseSO;
class TVantorConfig;

class CycleStepsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        kPhaseColumn,
        kDurationColumn,
        kTminColumn,
        kTakkColumn,
        kAlgorithmColumn,
        kTriggerColumn,
        kColumnCount
    };

    CycleStepsModel(TVantorConfig &config, TCycle &cycle, QObject *parent = nullptr);

    // Another cycle now shows in the list (the pages were re-tied after a renumbering).
    void SetCycle(TCycle &cycle);
    TCycleItem *StepAt(int row) const;
    // The list follows the cycle's steps again (steps added or deleted).
    void Reload();
    void SetPhase(int row, TPhaseSO *phase);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A value of a step changed (the timeline follows).
    void stepEdited();
    // A step's trigger changed (the trigger list of the timeline follows).
    void triggerChanged();

private:
    TVantorConfig &config_;
    TCycle *cycle_;
};

} // namespace vantor
