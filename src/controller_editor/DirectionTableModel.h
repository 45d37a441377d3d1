#pragma once
// The direction list of the page "Направления": one row per direction in direction
// order, with its name, priority, own minimum times and the seven transition slots.
// A slot the direction's type does not use is shaded, empty and cannot be edited; a
// value of 0 (the global time applies, or no step) shows as an empty cell.

#include <QAbstractTableModel>

#include <vector>

namespace vantor {

class TTrend;
class TVantorConfig;

class DirectionTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        kTypeColumn,
        kNameColumn,
        kPriorityColumn,
        kTMinGColumn,
        kTMinRColumn,
        kTakkColumn,
        kFirstSlotColumn, // "ПЗ"; the slot columns run to kColumnCount - 1
        kColumnCount = kFirstSlotColumn + 7,
    };

    explicit DirectionTableModel(TVantorConfig &config, QObject *parent = nullptr);

    // Reads the directions of the configuration again.
    void Rebuild();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    TTrend *DirectionAt(int row) const;
    // The timing slot a column shows (1, 2, 3, 4, 6, 7, 8), or -1 for the other columns.
    static int SlotOfColumn(int column);
    // Caption and hint of a column ("ПЗ", "Поздний зеленый").
    static QString Caption(int column);
    static QString Hint(int column);

signals:
    // A value changed through an editor.
    void edited();

private:
    bool IsSlotCell(const QModelIndex &index) const;
    bool IsValidSlotCell(const QModelIndex &index) const;
    int NumberAt(const QModelIndex &index) const;

    TVantorConfig &config_;
    std::vector<TTrend *> directions_;
};

} // namespace vantor
