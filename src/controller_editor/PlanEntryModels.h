#pragma once
// The entry lists of the day, week and year plan pages. Column 0 ("Состояние") shows
// what an entry runs: the display name of its phase or cycle, the name of its day or
// week plan, "Неизвестно" for a kind the plan cannot run, "Нет" without a target.
// Column 1 ("Переход") and, for day plans, column 2 ("Время / Угол") are edited in
// place; every edited time, weekday or date is fitted between its neighbours.

#include <QAbstractTableModel>

#include <cstdint>

namespace vantor {

class TDayPlan;
class TWeekPlan;
class TYearPlan;
class TVantorObject;
struct TPlanTarget;

// The text of column 0 for a target, when the plan runs kinds 1..maxKind.
QString PlanTargetText(const TPlanTarget &target, int maxKind);

class PlanEntriesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual TPlanTarget *TargetAt(int row) const = 0;
    void SetTarget(int row, std::uint8_t kind, TVantorObject *target);
    // The list follows its plan again (entries added or deleted, another plan).
    void Reload();

    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void entryEdited();

protected:
    virtual int ColumnCount() const = 0;
    virtual QString ValueCaption() const { return {}; }
};

class DayPlanEntriesModel : public PlanEntriesModel {
    Q_OBJECT

public:
    // A role of column 2: true for a clock-time entry (a time editor), false for a
    // sunrise or sunset entry (an angle).
    static constexpr int kIsClockTimeRole = Qt::UserRole + 1;

    DayPlanEntriesModel(TDayPlan &plan, QObject *parent = nullptr) : PlanEntriesModel(parent), plan_(&plan) {}
    void SetPlan(TDayPlan &plan);
    TPlanTarget *TargetAt(int row) const override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

protected:
    int ColumnCount() const override { return 3; }
    QString ValueCaption() const override { return QStringLiteral("Время / Угол"); }

private:
    TDayPlan *plan_;
};

class WeekPlanEntriesModel : public PlanEntriesModel {
    Q_OBJECT

public:
    WeekPlanEntriesModel(TWeekPlan &plan, QObject *parent = nullptr) : PlanEntriesModel(parent), plan_(&plan)
    {}
    void SetPlan(TWeekPlan &plan);
    TPlanTarget *TargetAt(int row) const override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

protected:
    int ColumnCount() const override { return 2; }

private:
    TWeekPlan *plan_;
};

class YearPlanEntriesModel : public PlanEntriesModel {
    Q_OBJECT

public:
    YearPlanEntriesModel(TYearPlan &plan, QObject *parent = nullptr) : PlanEntriesModel(parent), plan_(&plan)
    {}
    void SetPlan(TYearPlan &plan);
    TPlanTarget *TargetAt(int row) const override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

protected:
    int ColumnCount() const override { return 2; }

private:
    TYearPlan *plan_;
};

} // namespace vantor
