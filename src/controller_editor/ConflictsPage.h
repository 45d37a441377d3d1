#pragma once
// The page "Матрица конфликтов": the relation of every pair of directions. A right
// click on a cell cycles its relation 0 -> 5 -> 10 -> 0, a left click edits its
// clearance time. Rebuilt from the configuration whenever the page is shown.

#include "controller_editor/VantorEditorPage.h"

namespace vantor {

class ConflictMatrixModel;
class ConflictMatrixView;

class ConflictsPage : public VantorEditorPage {
    Q_OBJECT

public:
    explicit ConflictsPage(TVantorConfig &config, QWidget *parent = nullptr);

    void Refresh() override;

    ConflictMatrixModel &Model() const { return *model_; }
    ConflictMatrixView &View() const { return *sgConflicts_; }

private:
    ConflictMatrixModel *model_;
    ConflictMatrixView *sgConflicts_;
};

} // namespace vantor
