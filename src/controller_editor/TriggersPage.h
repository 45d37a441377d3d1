#pragma once
// The page "Триггеры": the trigger tree, edited in place (drop-down lists for the
// logical operation, the reset event and the source, check boxes toggled by a click),
// "+" with "Добавить триггер" / "Добавить аргумент" and "–" with "Удалить триггер" /
// "Удалить аргумент".

#include "controller_editor/VantorEditorPage.h"

namespace vantor {

namespace widgets {
class InPlaceTreeView;
}
class TTrigger;
class TTriggerItem;
class TriggerTreeModel;

class TriggersPage : public VantorEditorPage {
    Q_OBJECT

public:
    explicit TriggersPage(TVantorConfig &config, QWidget *parent = nullptr);

    void Refresh() override;
    void FillAddMenu(QMenu &menu) override;
    void FillDeleteMenu(QMenu &menu) override;

    // "Добавить триггер": a trigger with defaults at the end, made current.
    TTrigger *AddTrigger();
    // "Добавить аргумент": to the selected trigger (an argument row stands for its
    // trigger), without a selection to the last one; nullptr when there is none.
    TTriggerItem *AddArgument();
    // "Удалить аргумент": the selected argument; with a trigger row selected, or
    // without a selection the last trigger, that trigger's first argument.
    void DeleteArgument();
    // "Удалить триггер": the selected trigger (or the selected argument's), without
    // a selection the last; it leaves the groups, phase entries and cycle steps that
    // refer to it.
    void DeleteTrigger();

    TriggerTreeModel &Model() const { return *model_; }

private:
    // The trigger "+" and "–" act on (see above).
    TTrigger *TargetTrigger() const;
    TTriggerItem *TargetArgument() const;
    void Changed();

    TriggerTreeModel *model_;
    widgets::InPlaceTreeView *vtTriggers_;
};

} // namespace vantor
