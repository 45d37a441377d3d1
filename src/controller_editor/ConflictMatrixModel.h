#pragma once
// The conflict matrix of the page "Матрица конфликтов" as a table: column 0 names the
// row's direction, column c (1 ...) stands for direction c - 1. Cells are coloured by
// relation (green none, yellow conditional, light red conflict with its clearance
// time, window colour for any other value, button face on the diagonal). Every cell
// is its own: nothing keeps the matrix symmetric, but a cell whose mirror cell is
// treated differently by the controller is marked (kOneSidedRole, with a hint).
//
// The model only reads the configuration's matrix; it holds nothing per cell, so a
// matrix of 255 directions (65,025 cells) is shown as fast as a small one.

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace vantor {

class TTrend;
class TVantorConfig;

class ConflictMatrixModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // bool: the mirror cell has a different kind of relation.
    static constexpr int kOneSidedRole = Qt::UserRole + 1;
    // The relation byte of a cell (int).
    static constexpr int kRelationRole = Qt::UserRole + 2;

    explicit ConflictMatrixModel(TVantorConfig &config, QObject *parent = nullptr);

    // Reads the directions and the matrix again.
    void Rebuild();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Qt::EditRole: the cell's clearance time, -65535..65535 s.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A cell of the matrix proper (not column 0, not the diagonal).
    bool IsMatrixCell(const QModelIndex &index) const;
    // The right click: 0 -> 5 -> 10 -> 0. Returns false for other cells.
    bool CycleRelation(const QModelIndex &index);

    static QString OneSidedHint();

signals:
    // A relation or a clearance time changed.
    void edited();

private:
    void MatrixCellChanged(int row, int column);

    TVantorConfig &config_;
    QStringList captions_; // shown number and suffix of each direction
};

} // namespace vantor
