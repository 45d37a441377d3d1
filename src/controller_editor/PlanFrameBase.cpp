/*
 * Builds the top bar and in-place entry list shared by the cycle and plan frames, and wires them
 * to virtual hooks each concrete frame implements. The constructor only creates widgets and
 * connections. The subclass installs its model and then calls FinishSetUp, which sizes the header
 * and calls Reload. Name edits reach SetItemName, and number edits reach Renumber and
 * refreshRequested. Add and delete run AddEntry or DeleteEntry, then ReloadEntries, UpdateButtons
 * and EntriesChanged. Every change ends with edited. AddTargetMenus fills the target submenus of
 * the entries' right-click menus.
 */
#include "controller_editor/PlanFrameBase.h"

#include "app/widgets/InPlaceViews.h"
#include "controller/SignalObjects.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vantor {

void AddTargetMenus(QMenu &menu, const TSOObject &object, int maxKind,
                    const std::function<void(std::uint8_t kind, TVantorObject *target)> &choose)
{
    // Each action keeps its own copy of choose, kind and target, so it still works after this call
    // returns. Using the submenu as context removes the connection together with the menu.
    const auto add = [&](QMenu *submenu, const QString &text, std::uint8_t kind, TVantorObject *target) {
        QAction *action = submenu->addAction(text);
        QObject::connect(action, &QAction::triggered, submenu,
                         [choose, kind, target] { choose(kind, target); });
    };
    QMenu *phases = menu.addMenu(QStringLiteral("Фазы"));
    phases->setObjectName(QStringLiteral("miPhases"));
    for (const auto *list : {&object.Phases, &object.SpecialPhases})
        for (TPhaseSO *phase : *list)
            add(phases, QString::fromStdString(phase->DisplayName()), kRefPhase, phase);
    // "Фазы" always appears, and "Циклы" appears for maxKind kRefCycle or more even when empty.
    // The plan submenus appear only when the object has such plans, so maxKind kRefCycle yields
    // just "Фазы" and "Циклы".
    if (maxKind >= kRefCycle) {
        QMenu *cycles = menu.addMenu(QStringLiteral("Циклы"));
        cycles->setObjectName(QStringLiteral("miCycles"));
        for (const auto *list : {&object.Cycles, &object.SpecialCycles})
            for (TCycle *cycle : *list)
                add(cycles, QString::fromStdString(cycle->DisplayName()), kRefCycle, cycle);
    }
    if (maxKind >= kRefDayPlan && !object.DayPlans.Empty()) {
        QMenu *days = menu.addMenu(QStringLiteral("Сут. планы"));
        days->setObjectName(QStringLiteral("miDayPlans"));
        for (TDayPlan *plan : object.DayPlans)
            add(days, QString::fromStdString(plan->Name), kRefDayPlan, plan);
    }
    if (maxKind >= kRefWeekPlan && !object.WeekPlans.Empty()) {
        QMenu *weeks = menu.addMenu(QStringLiteral("Нед. планы"));
        weeks->setObjectName(QStringLiteral("miWeekPlans"));
        for (TWeekPlan *plan : object.WeekPlans)
            add(weeks, QString::fromStdString(plan->Name), kRefWeekPlan, plan);
    }
}

PlanFrameBase::PlanFrameBase(TVantorConfig &config, TSOObject &object, const QString &numberCaption,
                             QWidget *parent)
    : TObjectItemFrame(parent), config_(config), object_(object)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(6, 6, 6, 6);
    layout_->setSpacing(6);

    topBar_ = new QHBoxLayout;
    topBar_->setSpacing(6);
    topBar_->addWidget(new QLabel(QStringLiteral("Наименование :")));
    edName_ = new QLineEdit;
    edName_->setObjectName(QStringLiteral("edName"));
    edName_->setMinimumWidth(180);
    topBar_->addWidget(edName_, 1);
    topBar_->addSpacing(8);
    topBar_->addWidget(new QLabel(numberCaption));
    edNumber_ = new QSpinBox;
    edNumber_->setObjectName(QStringLiteral("edNumber"));
    edNumber_->setRange(1, 255);
    edNumber_->setValue(1);
    edNumber_->setKeyboardTracking(false); // a number counts once typed, not per digit
    topBar_->addWidget(edNumber_);
    // Subclasses put extra fields in this layout; it sits between the number and the buttons.
    extras_ = new QHBoxLayout;
    extras_->setSpacing(6);
    topBar_->addLayout(extras_);
    topBar_->addSpacing(8);
    btnAdd_ = new QPushButton(QStringLiteral("Добавить запись"));
    btnAdd_->setObjectName(QStringLiteral("btnAddRecord"));
    btnDelete_ = new QPushButton(QStringLiteral("Удалить запись"));
    btnDelete_->setObjectName(QStringLiteral("btnDeleteRecord"));
    topBar_->addWidget(btnAdd_);
    topBar_->addWidget(btnDelete_);
    layout_->addLayout(topBar_);

    list_ = new widgets::InPlaceTreeView;
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setUniformRowHeights(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);

    // editingFinished also fires when focus leaves the field, so the comparison keeps an unchanged
    // name from being reported as an edit.
    connect(edName_, &QLineEdit::editingFinished, this, [this] {
        if (edName_->text() != ItemName()) {
            SetItemName(edName_->text());
            emit edited();
        }
    });
    // With keyboard tracking off, this fires once per committed number rather than once per digit
    // typed.
    connect(edNumber_, &QSpinBox::valueChanged, this, &PlanFrameBase::NumberTyped);
    connect(btnAdd_, &QPushButton::clicked, this, &PlanFrameBase::AddClicked);
    connect(btnDelete_, &QPushButton::clicked, this, &PlanFrameBase::DeleteClicked);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // A right-click outside any row does nothing. Otherwise the row becomes current first, so
        // SelectedRow reports it while the menu is filled.
        const QModelIndex index = list_->indexAt(position);
        if (!index.isValid())
            return;
        list_->setCurrentIndex(index);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("pmEntry"));
        FillEntryMenu(menu, index.row());
        // When the subclass adds nothing, no empty menu pops up.
        if (!menu.isEmpty())
            menu.exec(list_->viewport()->mapToGlobal(position));
    });
}

PlanFrameBase::~PlanFrameBase()
{
    // Closing the frame moves the focus out of the fields; the item is no longer
    // reachable through the concrete frame by then.
    edName_->disconnect(this);
    edNumber_->disconnect(this);
    // The list is disconnected too, so a late context-menu request cannot reach FillEntryMenu.
    list_->disconnect(this);
}

// This must run after the subclass has set its model, because the header sections exist only then.
// Reload calls virtual hooks, which cannot reach the subclass from the base constructor.
void PlanFrameBase::FinishSetUp()
{
    list_->header()->setStretchLastSection(true);
    list_->header()->setDefaultAlignment(Qt::AlignCenter);
    list_->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The first column starts at 150 px; plan pages widen it through SetTargetColumnWidths.
    list_->header()->resizeSection(0, 150);
    Reload();
}

void PlanFrameBase::Reload()
{
    {
        // The blockers keep the programmatic setValue from reaching NumberTyped and reporting an
        // edit.
        const QSignalBlocker nameBlocker(edName_);
        const QSignalBlocker numberBlocker(edNumber_);
        edName_->setText(ItemName());
        edNumber_->setValue(Tag());
    }
    ReloadEntries();
    UpdateButtons();
}

std::optional<int> PlanFrameBase::SelectedRow() const
{
    const QModelIndex current = list_->currentIndex();
    // A current index alone is not enough; the row must also be selected. After a reload clears
    // the selection, this returns nothing.
    if (!current.isValid() || !list_->selectionModel()->isRowSelected(current.row(), current.parent()))
        return std::nullopt;
    return current.row();
}

void PlanFrameBase::SetTargetColumnWidths()
{
    list_->header()->resizeSection(0, 170);
    list_->header()->resizeSection(1, 110);
}

void PlanFrameBase::UpdateButtons()
{
    btnAdd_->setEnabled(CanAddEntry());
    // Delete stays enabled while any entry exists; without a selection it removes the last entry.
    btnDelete_->setEnabled(EntryCount() > 0);
}

void PlanFrameBase::NumberTyped(int number)
{
    // A value equal to the current number, such as the one Reload sets, changes nothing.
    if (number == Tag())
        return;
    // Renumber returns the number actually taken, which can differ from the typed one. The field
    // shows that number, with signals blocked so the change does not come back through this slot.
    const int taken = Renumber(number);
    {
        const QSignalBlocker blocker(edNumber_);
        edNumber_->setValue(taken);
    }
    // The object frame is asked to reorder its pages before the change is reported.
    emit refreshRequested();
    emit edited();
}

void PlanFrameBase::AddClicked()
{
    // The rules are checked again at click time rather than relying only on the button's enabled
    // state.
    if (!CanAddEntry())
        return;
    // The list is rebuilt without a selection, so the next entry is appended again.
    AddEntry(SelectedRow());
    ReloadEntries();
    UpdateButtons();
    EntriesChanged();
    emit edited();
}

void PlanFrameBase::DeleteClicked()
{
    if (EntryCount() == 0)
        return;
    // With no selected row, the last entry goes: of 5 entries, row 4 is deleted.
    const int row = SelectedRow().value_or(EntryCount() - 1);
    DeleteEntry(row);
    ReloadEntries();
    UpdateButtons();
    EntriesChanged();
    emit edited();
}

} // namespace vantor
