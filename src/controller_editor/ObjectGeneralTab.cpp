/*
 * Builds the general tab of one object. A switchable group box for the enabled flag holds the
 * name, an entry-point drop-down button, the number field and a check list of directions backed by
 * ObjectDirectionsModel. Every edit writes straight into TSOObject and emits edited; name changes
 * also emit nameChanged, and direction checks emit directionsChanged. The entry point is picked
 * from a menu built afresh on each click, listing the object's phases, cycles and any plans, and
 * the choice is passed to SetEntry. Refresh reloads the fields from the object and re-lists the
 * directions.
 */
#include "controller_editor/ObjectGeneralTab.h"

#include "app/widgets/CellDelegates.h"
#include "app/widgets/EmptyText.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/VantorConfig.h"
#include "controller_editor/ObjectDirectionsModel.h"
#include "controller_editor/SwitchGroupBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <functional>
#include <limits>
#include <type_traits>

namespace vantor {
namespace {

// A push button that shows a menu arrow; its owner pops a menu up on click (without
// a modal loop, so the menu is rebuilt each time and can be driven like any popup).
class DropDownButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // HasMenu makes the style draw the arrow even though no menu is attached to the button.
        option.features |= QStyleOptionButton::HasMenu;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

// Adds a submenu named title with one action per item of regular, then of special when it is
// given; each action calls choose with kind and that item. type_identity_t keeps special out of
// template deduction, so Item is deduced from regular alone. Each connection uses sub as its
// context, so it ends when the menu is destroyed.
template <class Item>
void AddTargets(QMenu &menu, const QString &title, const TSafeObjList<Item> &regular,
                const std::type_identity_t<TSafeObjList<Item>> *special, std::uint8_t kind,
                const std::function<void(std::uint8_t, TVantorObject *)> &choose)
{
    QMenu *sub = menu.addMenu(title);
    const auto add = [&](Item *item) {
        QAction *action = sub->addAction(ItemDisplayName(item));
        QObject::connect(action, &QAction::triggered, sub, [choose, kind, item] { choose(kind, item); });
    };
    for (Item *item : regular)
        add(item);
    if (special != nullptr)
        for (Item *item : *special)
            add(item);
}

} // namespace

// Tries each known kind in turn: phases and cycles give their DisplayName(), plans give their
// Name. Any other kind, or null, gives an empty string.
QString ItemDisplayName(const TVantorObject *item)
{
    if (const auto *phase = dynamic_cast<const TPhaseSO *>(item))
        return QString::fromStdString(phase->DisplayName());
    if (const auto *cycle = dynamic_cast<const TCycle *>(item))
        return QString::fromStdString(cycle->DisplayName());
    if (const auto *day = dynamic_cast<const TDayPlan *>(item))
        return QString::fromStdString(day->Name);
    if (const auto *week = dynamic_cast<const TWeekPlan *>(item))
        return QString::fromStdString(week->Name);
    if (const auto *year = dynamic_cast<const TYearPlan *>(item))
        return QString::fromStdString(year->Name);
    return {};
}

ObjectGeneralTab::ObjectGeneralTab(TVantorConfig &config, TSOObject &object, QWidget *parent)
    : QWidget(parent), object_(object)
{
    setObjectName(QStringLiteral("tsObjectGeneral"));
    gbxObject_ = new SwitchGroupBox(QStringLiteral("Включить блок"), this);
    gbxObject_->setObjectName(QStringLiteral("gbxObject"));

    edObjectName_ = new QLineEdit(gbxObject_);
    edObjectName_->setObjectName(QStringLiteral("edObjectName"));
    edObjectName_->setMinimumWidth(320);
    btnEntry_ = new DropDownButton(gbxObject_);
    btnEntry_->setObjectName(QStringLiteral("btnEntry"));
    btnEntry_->setMinimumWidth(200);
    btnEntry_->setToolTip(QStringLiteral("С чего начинает работу светофорный объект"));
    edRevurNumber_ = new QSpinBox(gbxObject_);
    edRevurNumber_->setObjectName(QStringLiteral("edRevurNumber"));
    // The number accepts anything from 0 to the largest int32 value.
    edRevurNumber_->setRange(0, std::numeric_limits<std::int32_t>::max());
    edRevurNumber_->setMinimumWidth(120);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setHorizontalSpacing(10);
    form->addRow(QStringLiteral("Наименование :"), edObjectName_);
    form->addRow(QStringLiteral("Точка входа :"), btnEntry_);
    form->addRow(QStringLiteral("Номер СО в Pelmar :"), edRevurNumber_);

    auto *gbxDirections = new QGroupBox(QStringLiteral(" Направления "), gbxObject_);
    gbxDirections->setObjectName(QStringLiteral("gbxDirections"));
    directions_ = new ObjectDirectionsModel(config, object, this);
    vtDirections_ = new widgets::InPlaceTreeView(gbxDirections);
    vtDirections_->setObjectName(QStringLiteral("vtDirections"));
    vtDirections_->setModel(directions_);
    vtDirections_->setRootIsDecorated(false);
    vtDirections_->setItemsExpandable(false);
    vtDirections_->setItemDelegateForColumn(ObjectDirectionsModel::kCheckColumn,
                                            new widgets::CheckCellDelegate(vtDirections_));
    widgets::SetEmptyText(*vtDirections_, QStringLiteral("[Нет свободных направлений]"));
    QHeaderView *header = vtDirections_->header();
    header->resizeSection(ObjectDirectionsModel::kCheckColumn, 34);
    header->resizeSection(ObjectDirectionsModel::kNameColumn, 120);
    header->setStretchLastSection(true);
    auto *directionsLayout = new QVBoxLayout(gbxDirections);
    directionsLayout->addWidget(vtDirections_);

    auto *boxLayout = new QVBoxLayout(gbxObject_);
    boxLayout->addLayout(form);
    boxLayout->addWidget(gbxDirections, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(gbxObject_);

    connect(gbxObject_, &QGroupBox::toggled, this, [this](bool on) {
        object_.Enabled = on;
        emit edited();
    });
    // The name is stored on every keystroke, and each change also raises nameChanged.
    connect(edObjectName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        object_.Name = text.toStdString();
        emit nameChanged();
        emit edited();
    });
    connect(edRevurNumber_, &QSpinBox::valueChanged, this, [this](int value) {
        object_.RevurNumber = value;
        emit edited();
    });
    connect(btnEntry_, &QPushButton::clicked, this, &ObjectGeneralTab::ShowEntryMenu);
    // Checks in the direction list are passed on, and they count as an edit of the object.
    connect(directions_, &ObjectDirectionsModel::directionsChanged, this, [this] {
        emit directionsChanged();
        emit edited();
    });

    Refresh();
}

void ObjectGeneralTab::Refresh()
{
    gbxObject_->SetSwitchedOn(object_.Enabled);
    {
        const QSignalBlocker b1(edObjectName_), b2(edRevurNumber_);
        // The text is set only when it differs, so a refresh leaves the cursor and undo history of
        // an unchanged field alone.
        if (edObjectName_->text().toStdString() != object_.Name)
            edObjectName_->setText(QString::fromStdString(object_.Name));
        edRevurNumber_->setValue(object_.RevurNumber);
    }
    ShowEntry();
    // Re-lists the directions, since they may have come, gone or changed hands since the last
    // refresh.
    directions_->Reload();
}

void ObjectGeneralTab::ShowEntry()
{
    // Without an entry the button reads "[Нет]". An entry of a kind that ItemDisplayName does not
    // know shows an empty caption.
    const QString name = object_.Entry != nullptr ? ItemDisplayName(object_.Entry) : QString();
    btnEntry_->setText(object_.Entry != nullptr ? name : QStringLiteral("[Нет]"));
}

QMenu *ObjectGeneralTab::CreateEntryMenu(QWidget *parent)
{
    // The menu is a child of parent, and choose captures this, so the menu must not outlive the
    // tab.
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pmEntry"));
    const std::function<void(std::uint8_t, TVantorObject *)> choose = [this](std::uint8_t kind,
                                                                             TVantorObject *target) {
        object_.SetEntry(kind, target);
        ShowEntry();
        emit edited();
    };
    // Phases and cycles always get a submenu, even an empty one, and their special lists follow
    // the regular ones. Plans get a submenu only when the object has some.
    AddTargets(*menu, QStringLiteral("Фазы"), object_.Phases, &object_.SpecialPhases, kRefPhase, choose);
    AddTargets(*menu, QStringLiteral("Циклы"), object_.Cycles, &object_.SpecialCycles, kRefCycle, choose);
    if (!object_.DayPlans.Empty())
        AddTargets(*menu, QStringLiteral("Сут. планы"), object_.DayPlans, nullptr, kRefDayPlan, choose);
    if (!object_.WeekPlans.Empty())
        AddTargets(*menu, QStringLiteral("Нед. планы"), object_.WeekPlans, nullptr, kRefWeekPlan, choose);
    if (!object_.YearPlans.Empty())
        AddTargets(*menu, QStringLiteral("Год. планы"), object_.YearPlans, nullptr, kRefYearPlan, choose);
    return menu;
}

void ObjectGeneralTab::ShowEntryMenu()
{
    // WA_DeleteOnClose deletes the menu once it closes, so each click builds a new one from the
    // object's current contents. popup returns at once, with no modal loop. The menu opens under
    // the button's bottom-left corner and is at least as wide as the button.
    QMenu *menu = CreateEntryMenu(btnEntry_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(btnEntry_->width());
    menu->popup(btnEntry_->mapToGlobal(QPoint(0, btnEntry_->height())));
}

} // namespace vantor
