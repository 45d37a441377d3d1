#pragma once
// What the cycle and plan pages of a traffic-light object share: the top bar
// ("Наименование :", the number field, "Добавить запись", "Удалить запись"), the
// entry list edited in place, and its right-click menu of targets.
//
// The number field takes a free number at once and sorts the object's list; a taken
// number is replaced by the next free one (typed below the current number) or by the
// highest plus one (typed above). The frame then asks the object frame to put its
// pages in the new order (`refreshRequested`); its tag is always its item's number.

#include "controller_editor/ObjectItemFrames.h"

#include <cstdint>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace vantor {

class TSOObject;
class TVantorConfig;
class TVantorObject;

namespace widgets {
class InPlaceTreeView;
}

// Adds the target submenus of an entry's right-click menu: "Фазы" (regular, then
// special phases), and for maxKind 2 and more "Циклы" (regular, then special cycles),
// for 3 and more "Сут. планы", for 4 "Нед. планы" (the plan menus only when the
// object has such plans). Choosing calls `choose` with the kind and the item.
void AddTargetMenus(QMenu &menu, const TSOObject &object, int maxKind,
                    const std::function<void(std::uint8_t kind, TVantorObject *target)> &choose);

class PlanFrameBase : public TObjectItemFrame {
    Q_OBJECT

public:
    ~PlanFrameBase() override;

    // The item's number, which the object frame uses as the page's tag.
    virtual int Tag() const = 0;
    widgets::InPlaceTreeView *List() const { return list_; }
    // The right-click menu of an entry (filled, not shown).
    virtual void FillEntryMenu(QMenu &menu, int row) = 0;
    // Shows the item as it is now (after a change elsewhere, or another item).
    void Reload();
    void Refresh() override { Reload(); }

protected:
    PlanFrameBase(TVantorConfig &config, TSOObject &object, const QString &numberCaption, QWidget *parent);
    // The concrete frame sets up its list's model and delegates, then calls this.
    void FinishSetUp();

    virtual QString ItemName() const = 0;
    virtual void SetItemName(const QString &name) = 0;
    virtual int Renumber(int typed) = 0; // returns the number taken
    virtual int EntryCount() const = 0;
    virtual bool CanAddEntry() const { return true; }
    // Adds an entry before the selected row (or as the rules say) and returns its row;
    // nothing when none was added.
    virtual std::optional<int> AddEntry(std::optional<int> selected) = 0;
    virtual void DeleteEntry(int row) = 0;
    // The list follows the item's entries again.
    virtual void ReloadEntries() = 0;
    // After entries were added or deleted.
    virtual void EntriesChanged() {}

    std::optional<int> SelectedRow() const;
    // Plan pages: room for the target's name and the switch column.
    void SetTargetColumnWidths();
    void UpdateButtons();

    TVantorConfig &config_;
    TSOObject &object_;
    QVBoxLayout *layout_ = nullptr;
    QHBoxLayout *topBar_ = nullptr;
    QLineEdit *edName_ = nullptr;
    QSpinBox *edNumber_ = nullptr;
    QHBoxLayout *extras_ = nullptr; // between the number and the buttons (the cycle's "КУ")
    QPushButton *btnAdd_ = nullptr;
    QPushButton *btnDelete_ = nullptr;
    widgets::InPlaceTreeView *list_ = nullptr;

private:
    void NumberTyped(int number);
    void AddClicked();
    void DeleteClicked();
};

} // namespace vantor
