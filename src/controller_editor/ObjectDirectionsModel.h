#pragma once
// The check list " Направления " of an object frame: every direction (in direction
// index order, groups without own directions left out) that belongs to no object or
// to this object. Columns "*" (checked: the direction belongs to this object),
// "Наименование" (number and type suffix) and "Описание" (the direction's name, or
// its group's kind name while the name is empty). Checking adds the direction to the
// object, unchecking removes it; the phase entries follow.

#include <QAbstractTableModel>

#include <vector>

namespace vantor {

class TSOObject;
class TTrend;
class TVantorConfig;

class ObjectDirectionsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kCheckColumn, kNameColumn, kDescriptionColumn, kColumnCount };

    ObjectDirectionsModel(TVantorConfig &config, TSOObject &object, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    TTrend *DirectionAt(int row) const;
    // The rows are listed again (directions came, went or changed hands).
    void Reload();

signals:
    // A direction was added to or removed from the object.
    void directionsChanged();

private:
    TVantorConfig &config_;
    TSOObject &object_;
    std::vector<TTrend *> rows_;
};

} // namespace vantor
