#pragma once
// The page "Направления": the global minimum times in a bar at the top and, below,
// the list of every direction with its priority, own minimum times and transition
// slots, edited in place. The list is read again whenever the page is shown.

#include "controller_editor/VantorEditorPage.h"

class QSpinBox;

namespace vantor {

namespace widgets {
class InPlaceTreeView;
}
class DirectionTableModel;

class DirectionsPage : public VantorEditorPage {
    Q_OBJECT

public:
    explicit DirectionsPage(TVantorConfig &config, QWidget *parent = nullptr);

    void Refresh() override;

    DirectionTableModel &Model() const { return *model_; }

private:
    DirectionTableModel *model_;
    widgets::InPlaceTreeView *vtDirections_;
    QSpinBox *edTminG_;
    QSpinBox *edTminR_;
    QSpinBox *edTakk_;
};

} // namespace vantor
