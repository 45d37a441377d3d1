#pragma once
// The trigger tree of the page "Триггеры": one row per trigger (number, name,
// logical operation, post-inversion, reset event and its arguments) and under it one
// row per argument (source, block and detector numbers, the six detector states).
// Lists hold their entry's index in Qt::EditRole and its text in Qt::DisplayRole;
// check boxes hold a bool.

#include "controller_editor/NodeTreeModel.h"

namespace vantor {

class TTrigger;
class TTriggerItem;
class TVantorConfig;

class TriggerTreeModel : public editor::NodeTreeModel {
    Q_OBJECT

public:
    enum Column {
        kNumberColumn,    // "*"
        kNameColumn,      // name / source
        kLogColumn,       // logical operation / block number
        kNotColumn,       // post-inversion / detector number
        kResetColumn,     // reset event
        kResetArg1Column, // direction or object number, from reset event 2
        kResetArg2Column, // phase number, from reset event 15
        kFreeColumn,
        kTriggeredColumn,
        kOccupiedColumn,
        kFaultyColumn,
        kReleasedColumn,
        kInvertedColumn,
        kColumnCount
    };
    enum RowKind { kTriggerRow, kArgumentRow };

    explicit TriggerTreeModel(TVantorConfig &config, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The trigger of a row (an argument row's own trigger); nullptr for none.
    TTrigger *TriggerAt(const QModelIndex &index) const;
    TTriggerItem *ArgumentAt(const QModelIndex &index) const;

    // Whether a trigger shows and edits its reset arguments 1 and 2.
    static bool ShowsResetArg1(const TTrigger &trigger);
    static bool ShowsResetArg2(const TTrigger &trigger);

signals:
    // A value changed through an editor.
    void edited();

protected:
    void Build() override;

private:
    QVariant TriggerData(const TTrigger &trigger, int column, int role) const;
    QVariant ArgumentData(const TTriggerItem &argument, int column, int role) const;
    bool SetTrigger(TTrigger &trigger, int column, const QVariant &value);
    bool SetArgument(TTriggerItem &argument, int column, const QVariant &value);

    TVantorConfig &config_;
};

} // namespace vantor
