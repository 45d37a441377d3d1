#pragma once
// TfrmPhases: the editor frame of one phase on the page "Фазы" of an object frame.
// Top fields "Наименование :", "Т мин :", "Тэкип :" and "Номер фазы :", and the
// entry list (PhaseEntriesModel): a click on "Состояние" switches the direction on
// or off in this phase; the other columns of a switched-on entry open their editors.
//
// The number field follows the numbering rule of the object's phases: a number
// another phase has gives the next free number below (typed below the current
// number) or the highest plus one (typed above). After the number changes the
// phases are re-sorted and the frame asks the object frame for a refresh.

#include "controller_editor/ObjectItemFrames.h"

class QLineEdit;
class QSpinBox;

namespace vantor {

namespace widgets {
class InPlaceTableView;
}
class PhaseEntriesModel;
class TPhaseSO;

class TfrmPhases : public TObjectItemFrame {
    Q_OBJECT

public:
    TfrmPhases(TVantorConfig &config, TSOObject &object, TPhaseSO &phase, QWidget *parent = nullptr);

    TVantorObject &Item() const override;
    TPhaseSO &Phase() const { return phase_; }
    PhaseEntriesModel &EntriesModel() const { return *entries_; }
    widgets::InPlaceTableView &EntriesView() const { return *sgEntries_; }

    void Refresh() override;

private:
    void TakeNumber(int typed);

    TSOObject &object_;
    TPhaseSO &phase_;
    QLineEdit *edPhaseName_;
    QSpinBox *edPhaseTmin_;
    QSpinBox *edPhaseTakk_;
    QSpinBox *edPhaseNumber_;
    PhaseEntriesModel *entries_;
    widgets::InPlaceTableView *sgEntries_;
};

} // namespace vantor
