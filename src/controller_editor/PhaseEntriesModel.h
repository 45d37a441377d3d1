#pragma once
// The entry list of a phase frame: one row per entry of the phase, that is per
// direction of the object in the object's order. Columns "Тип" (the direction's
// number and type suffix), "Состояние" (red for state 1, green for state 2; no
// text), "Т мин", "Т экип", "Алгоритм", "Триггер" and "Приоритет". Values of 0 show
// as empty cells. Only entries in state 2 can be edited.

#include <QAbstractTableModel>

namespace vantor {

class TPhaseSO;
class TVantorConfig;

class PhaseEntriesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        kTypeColumn,
        kStateColumn,
        kTminColumn,
        kTakkColumn,
        kAlgorithmColumn,
        kTriggerColumn,
        kPriorityColumn,
        kColumnCount
    };
    static constexpr int kStateOff = 1; // the phase does not switch the direction on
    static constexpr int kStateOn = 2;  // the phase switches the direction on

    PhaseEntriesModel(TVantorConfig &config, TPhaseSO &phase, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Switches an entry between state 1 and 2.
    bool ToggleState(int row);
    // Rows and values are read again (directions or triggers changed).
    void Reload();

signals:
    void edited();

private:
    TVantorConfig &config_;
    TPhaseSO &phase_;
};

} // namespace vantor
