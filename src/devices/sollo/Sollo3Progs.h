#pragma once
// TSollo3ProgsFrame: the sound programs of one signal colour ("Программа (зел)",
// "Программа (крас)"). vtSollo3Progs shows the programs with their tacts as child rows;
// below it, the chart of the selected program: what each tact plays over the phase.
//
// Every change of a start, offset, count type or sound puts the programs back in order
// (greens before reds, by start; tacts from the start ascending, then from the end
// descending) and recomputes the ranges.

#include "devices/sollo/SolloWidgets.h"

class QStandardItem;
class QStandardItemModel;

namespace vantor::sollo {

class ProgramChartView;
class TSollo3Prog;
struct TSollo3ProgItem;

class TSollo3ProgsFrame : public TSolloEditor {
    Q_OBJECT

public:
    enum Column { kNumberColumn, kTypeColumn, kStartColumn, kSoundColumn, kDurationColumn, kRepeatsColumn };

    // colour: kGreen or kRed; the frame shows and adds programs of that colour only.
    TSollo3ProgsFrame(TRodadodDevice &device, int colour, QWidget *parent = nullptr);
    ~TSollo3ProgsFrame() override;

    bool CanAdd() const override { return true; }
    void Add() override;
    bool CanDelete() const override;
    void Delete() override;
    void Rebuild() override;

    int colour() const { return colour_; }
    SolloTreeView *view() const { return view_; }
    ProgramChartView *chart() const { return chart_; }

    // The program of the focused row (a program row or one of its tacts).
    TSollo3Prog *SelectedProgram() const;
    // Focuses the row of a program or a tact.
    void Focus(const void *object);

private:
    QModelIndex IndexOf(const void *object) const;
    void OnItemChanged(QStandardItem *item);
    void OnCurrentChanged();
    void UpdateLook();
    void UpdateChart();

    int colour_;
    SolloTreeView *view_;
    QStandardItemModel *model_;
    ProgramChartView *chart_;
    QAbstractItemDelegate *startDelegate_;
    QAbstractItemDelegate *countTypeDelegate_;
    QAbstractItemDelegate *offsetDelegate_;
    QAbstractItemDelegate *soundDelegate_;
    QAbstractItemDelegate *repeatsDelegate_;
    bool refreshing_ = false;
};

} // namespace vantor::sollo
