/*
 * ObjectListKinds describes an object's five lists (phases, cycles, day, week and year plans) as
 * ObjectListKind records. Their lambdas capture raw pointers to the object and the configuration,
 * so both must outlive every list built from them. ObjectItemList drives one list page. Sync()
 * reconciles the stack of frames with kind_.items(), RewriteLines() writes one line per frame in
 * the same order, and UpdateMarkers() sets the in-use icon. After each Sync(), line i and page i
 * show the same item, and most methods rely on that index match. Adding and deleting call
 * kind_.add or kind_.remove, then Sync(), then emit edited().
 */
#include "controller_editor/ObjectItemList.h"

#include "app/UserDialogs.h"
#include "controller/VantorConfig.h"
#include "controller_editor/ObjectItemFrames.h"
#include "controller_editor/UPhasesFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vantor {
namespace {

constexpr int kMarkerSize = 14;

// Lines drawn centred; the marker of a referenced item sits just left of its text.
class CentredLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lets the style draw only the background and selection, with the text and icon stripped, then
    // draws the text centred itself. The marker is placed just left of where the text starts, so
    // it follows the text rather than the cell edge. For example, with the cell centre at x=75 and
    // a text width of 40, the text starts at 55 and the marker spans 37 to 51 (55−4−14).
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        const QIcon icon = opt.icon;
        opt.text.clear();
        opt.icon = QIcon();
        // Clearing HasDecoration stops the style from reserving icon space, which would shift the
        // background drawing.
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const int textWidth = opt.fontMetrics.horizontalAdvance(text);
        const int gap = 4;
        const int left = opt.rect.center().x() - textWidth / 2;
        if (!icon.isNull()) {
            const QRect marker(left - gap - kMarkerSize, opt.rect.center().y() - kMarkerSize / 2 + 1,
                               kMarkerSize, kMarkerSize);
            icon.paint(painter, marker);
        }
        painter->save();
        // The pen follows the selection state, so the hand-drawn text stays readable on the
        // highlight.
        painter->setPen(opt.palette.color(QPalette::Normal, (opt.state & QStyle::State_Selected)
                                                                ? QPalette::HighlightedText
                                                                : QPalette::Text));
        painter->drawText(opt.rect, Qt::AlignCenter, text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Lines are at least 22 px high (14 + 8), so the marker fits even with a small font.
        size.setHeight(std::max(size.height(), kMarkerSize + 8));
        return size;
    }
};

QIcon MarkerIcon()
{
    // Loaded once, on the first call, and shared by every line that carries a marker.
    static const QIcon icon(QStringLiteral(":/vantor/in-use.svg"));
    return icon;
}

// Copies the list's pointers, upcast to TVantorObject*, in list order; that order becomes the
// order of pages and lines.
template <class Item>
std::vector<TVantorObject *> ItemsOf(const TSafeObjList<Item> &list)
{
    return std::vector<TVantorObject *>(list.begin(), list.end());
}

// The format is read as UTF-8 and %1 is replaced by the number: "Ф%1" with 3 gives "Ф3".
QString Numbered(const char *format, int number)
{
    return QString::fromUtf8(format).arg(number);
}

} // namespace

// The push_back order below is the page order: phases, cycles, day plans, week plans, year plans.
// Each lambda static_casts the TVantorObject back to its concrete type, so it may only be given
// items from its own kind's list.
std::vector<ObjectListKind> ObjectListKinds(TVantorConfig &config, TSOObject &object)
{
    TSOObject *o = &object;
    TVantorConfig *c = &config;
    std::vector<ObjectListKind> kinds;

    ObjectListKind phases;
    phases.kind = kRefPhase;
    phases.name = QStringLiteral("Phases");
    phases.addText = QStringLiteral("Добавить фазу");
    phases.deleteText = QStringLiteral("Удалить фазу");
    phases.items = [o] { return ItemsOf(o->Phases); };
    // A phase line is "Ф<number>" normally, but after a renumbering it uses the phase's
    // DisplayName().
    phases.line = [](const TVantorObject &item, bool renumbered) {
        const auto &phase = static_cast<const TPhaseSO &>(item);
        return renumbered ? QString::fromStdString(phase.DisplayName()) : Numbered("Ф%1", phase.Number);
    };
    phases.referenced = [o](const TVantorObject &item) {
        return o->IsReferenced(static_cast<const TPhaseSO *>(&item));
    };
    phases.add = [o]() -> TVantorObject * { return o->NewPhase(); };
    // The refusal pointer is passed straight to the object's delete call, which fills it when it
    // keeps the item.
    phases.remove = [o](TVantorObject &item, std::string *refusal) {
        return o->DeletePhase(static_cast<TPhaseSO *>(&item), refusal);
    };
    phases.createFrame = [c, o](TVantorObject &item, QWidget *parent) -> TObjectItemFrame * {
        return new TfrmPhases(*c, *o, static_cast<TPhaseSO &>(item), parent);
    };
    kinds.push_back(std::move(phases));

    ObjectListKind cycles;
    cycles.kind = kRefCycle;
    cycles.name = QStringLiteral("Cycles");
    cycles.addText = QStringLiteral("Добавить цикл");
    cycles.deleteText = QStringLiteral("Удалить цикл");
    cycles.items = [o] { return ItemsOf(o->Cycles); };
    cycles.line = [](const TVantorObject &item, bool) {
        return Numbered("Цикл %1", static_cast<const TCycle &>(item).Number);
    };
    cycles.referenced = [o](const TVantorObject &item) {
        return o->IsReferenced(static_cast<const TCycle *>(&item));
    };
    cycles.add = [o]() -> TVantorObject * { return o->NewCycle(); };
    cycles.remove = [o](TVantorObject &item, std::string *refusal) {
        return o->DeleteCycle(static_cast<TCycle *>(&item), refusal);
    };
    cycles.createFrame = [c, o](TVantorObject &item, QWidget *parent) {
        return CreateCycleFrame(*c, *o, static_cast<TCycle &>(item), parent);
    };
    kinds.push_back(std::move(cycles));

    ObjectListKind days;
    days.kind = kRefDayPlan;
    days.name = QStringLiteral("DayPlans");
    days.addText = QStringLiteral("Добавить сут. план");
    days.deleteText = QStringLiteral("Удалить сут. план");
    days.items = [o] { return ItemsOf(o->DayPlans); };
    days.line = [](const TVantorObject &item, bool renumbered) {
        // Lines rewritten after a renumbering have always been spelt without the blank.
        return Numbered(renumbered ? "Сут.план %1" : "Сут. план %1",
                        static_cast<const TDayPlan &>(item).Number);
    };
    days.referenced = [o](const TVantorObject &item) {
        return o->IsReferenced(static_cast<const TDayPlan *>(&item));
    };
    days.add = [o]() -> TVantorObject * { return o->NewDayPlan(); };
    days.remove = [o](TVantorObject &item, std::string *refusal) {
        return o->DeleteDayPlan(static_cast<TDayPlan *>(&item), refusal);
    };
    days.createFrame = [c, o](TVantorObject &item, QWidget *parent) {
        return CreateDayPlanFrame(*c, *o, static_cast<TDayPlan &>(item), parent);
    };
    kinds.push_back(std::move(days));

    ObjectListKind weeks;
    weeks.kind = kRefWeekPlan;
    weeks.name = QStringLiteral("WeekPlans");
    weeks.addText = QStringLiteral("Добавить нед. план");
    weeks.deleteText = QStringLiteral("Удалить нед. план");
    weeks.items = [o] { return ItemsOf(o->WeekPlans); };
    weeks.line = [](const TVantorObject &item, bool) {
        return Numbered("Нед. план %1", static_cast<const TWeekPlan &>(item).Number);
    };
    weeks.referenced = [o](const TVantorObject &item) {
        return o->IsReferenced(static_cast<const TWeekPlan *>(&item));
    };
    weeks.add = [o]() -> TVantorObject * { return o->NewWeekPlan(); };
    weeks.remove = [o](TVantorObject &item, std::string *refusal) {
        return o->DeleteWeekPlan(static_cast<TWeekPlan *>(&item), refusal);
    };
    weeks.createFrame = [c, o](TVantorObject &item, QWidget *parent) {
        return CreateWeekPlanFrame(*c, *o, static_cast<TWeekPlan &>(item), parent);
    };
    kinds.push_back(std::move(weeks));

    ObjectListKind years;
    years.kind = kRefYearPlan;
    years.name = QStringLiteral("YearPlans");
    years.addText = QStringLiteral("Добавить год. план");
    years.deleteText = QStringLiteral("Удалить год. план");
    years.items = [o] { return ItemsOf(o->YearPlans); };
    years.line = [](const TVantorObject &item, bool) {
        return Numbered("Год. план %1", static_cast<const TYearPlan &>(item).Number);
    };
    years.referenced = [o](const TVantorObject &item) {
        return o->IsReferenced(static_cast<const TYearPlan *>(&item));
    };
    years.add = [o]() -> TVantorObject * { return o->NewYearPlan(); };
    years.remove = [o](TVantorObject &item, std::string *refusal) {
        return o->DeleteYearPlan(static_cast<TYearPlan *>(&item), refusal);
    };
    years.createFrame = [c, o](TVantorObject &item, QWidget *parent) {
        return CreateYearPlanFrame(*c, *o, static_cast<TYearPlan &>(item), parent);
    };
    kinds.push_back(std::move(years));
    return kinds;
}

// Object names are built from the stem: "Phases" gives tsPhases, lbPhases and pgcPhases.
ObjectItemList::ObjectItemList(ObjectListKind kind, QWidget *parent) : QWidget(parent), kind_(std::move(kind))
{
    setObjectName(QStringLiteral("ts") + kind_.name);
    lines_ = new QListWidget(this);
    lines_->setObjectName(QStringLiteral("lb") + kind_.name);
    lines_->setItemDelegate(new CentredLineDelegate(lines_));
    lines_->setFixedWidth(150);
    lines_->setSelectionMode(QAbstractItemView::SingleSelection);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pgc") + kind_.name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lines_);
    layout->addWidget(pages_, 1);

    // Connected before the first Sync(). Sync() and RewriteLines() block the list's signals, so
    // filling the page does not fire ShowRow().
    connect(lines_, &QListWidget::currentRowChanged, this, &ObjectItemList::ShowRow);
    Sync();
}

ObjectItemList::~ObjectItemList()
{
    // The items may be gone already (a document replaced the object): no signal of a
    // dying list or stack may reach a frame.
    lines_->blockSignals(true);
    pages_->blockSignals(true);
}

// Each page is cast to TObjectItemFrame; only frames made by kind_.createFrame are ever put into
// pages_.
std::vector<TObjectItemFrame *> ObjectItemList::Frames() const
{
    std::vector<TObjectItemFrame *> frames;
    for (int i = 0; i < pages_->count(); ++i)
        frames.push_back(static_cast<TObjectItemFrame *>(pages_->widget(i)));
    return frames;
}

TObjectItemFrame *ObjectItemList::CurrentFrame() const
{
    return static_cast<TObjectItemFrame *>(pages_->currentWidget());
}

// A linear search that compares addresses: a frame belongs to exactly the item object it was
// created with.
TObjectItemFrame *ObjectItemList::FrameOf(const TVantorObject *item) const
{
    for (TObjectItemFrame *frame : Frames())
        if (&frame->Item() == item)
            return frame;
    return nullptr;
}

// Keeps the current and selected frames by pointer, because their indices shift while pages are
// removed and moved. It then orders the frames by the item list, creating any that are missing,
// deletes frames whose items are gone, and moves the rest into place. For example, pages [A,B,C]
// with items [C,A] become [C,A]: B is deleted and C moves to index 0.
void ObjectItemList::Sync(bool renumbered)
{
    TObjectItemFrame *current = CurrentFrame();
    const int row = lines_->currentRow();
    const TObjectItemFrame *selected =
        row >= 0 && row < pages_->count() ? Frames()[std::size_t(row)] : nullptr;
    const std::vector<TVantorObject *> items = kind_.items();
    std::vector<TObjectItemFrame *> ordered;
    ordered.reserve(items.size());
    // Keeps the stack's currentChanged signals, raised by removing and inserting pages, from
    // reaching listeners during the reordering.
    const QSignalBlocker blocker(pages_);
    for (TVantorObject *item : items) {
        TObjectItemFrame *frame = FrameOf(item);
        if (frame == nullptr) {
            frame = kind_.createFrame(*item, pages_);
            // Passes the frame along, so the object frame knows which item was renumbered.
            connect(frame, &TObjectItemFrame::refreshRequested, this,
                    [this, frame] { emit refreshRequested(frame); });
            // An edit in one frame can change which items are referenced, so the markers are
            // redone before edited() goes out.
            connect(frame, &TObjectItemFrame::edited, this, [this] {
                UpdateMarkers();
                emit edited();
            });
        }
        ordered.push_back(frame);
    }
    // Frames of items that are gone; their items are never touched again.
    for (TObjectItemFrame *frame : Frames())
        if (std::find(ordered.begin(), ordered.end(), frame) == ordered.end()) {
            pages_->removeWidget(frame);
            if (frame == current)
                current = nullptr;
            if (frame == selected)
                selected = nullptr;
            delete frame;
        }
    // Only a frame whose index differs is moved; the frames before index k are already in place.
    for (int k = 0; k < static_cast<int>(ordered.size()); ++k)
        if (pages_->indexOf(ordered[static_cast<std::size_t>(k)]) != k) {
            pages_->removeWidget(ordered[static_cast<std::size_t>(k)]);
            pages_->insertWidget(k, ordered[static_cast<std::size_t>(k)]);
        }
    // When the current frame was deleted, the stack keeps whichever page it switched to on
    // removal.
    if (current != nullptr)
        pages_->setCurrentWidget(current);
    RewriteLines(renumbered);
    const QSignalBlocker lineBlocker(lines_);
    // Blocked, so restoring the row does not run ShowRow() and refresh the frame; -1 clears the
    // selection when the selected item is gone.
    lines_->setCurrentRow(selected != nullptr ? pages_->indexOf(const_cast<TObjectItemFrame *>(selected))
                                              : -1);
}

// Reuses the existing line items: surplus ones are taken from the end and missing ones appended,
// so for n frames there are exactly n lines.
void ObjectItemList::RewriteLines(bool renumbered)
{
    const QSignalBlocker blocker(lines_);
    const auto frames = Frames();
    while (lines_->count() > static_cast<int>(frames.size()))
        delete lines_->takeItem(lines_->count() - 1);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QString text = kind_.line(frames[i]->Item(), renumbered);
        if (static_cast<int>(i) < lines_->count())
            lines_->item(static_cast<int>(i))->setText(text);
        else
            lines_->addItem(text);
    }
    UpdateMarkers();
}

void ObjectItemList::UpdateMarkers()
{
    const auto frames = Frames();
    // Bounded by both counts, so a call while lines and frames differ in number touches only the
    // rows both have.
    for (std::size_t i = 0; i < frames.size() && static_cast<int>(i) < lines_->count(); ++i)
        lines_->item(static_cast<int>(i))
            ->setIcon(kind_.referenced(frames[i]->Item()) ? MarkerIcon() : QIcon());
}

void ObjectItemList::ShowRow(int row)
{
    // Rows out of range, including -1 when the selection clears, are ignored.
    if (row < 0 || row >= pages_->count())
        return;
    pages_->setCurrentIndex(row);
    // Refreshing on show lets the frame pick up changes made while it was hidden.
    CurrentFrame()->Refresh();
}

void ObjectItemList::Select(const TVantorObject *item)
{
    // Does nothing for an item without a frame, such as nullptr or an item of another list.
    if (TObjectItemFrame *frame = FrameOf(item)) {
        const int row = pages_->indexOf(frame);
        pages_->setCurrentIndex(row);
        // Blocked, so selecting does not also refresh the frame through ShowRow().
        const QSignalBlocker blocker(lines_);
        lines_->setCurrentRow(row);
    }
}

void ObjectItemList::RefreshCurrent()
{
    UpdateMarkers();
    if (TObjectItemFrame *frame = CurrentFrame())
        frame->Refresh();
}

// Syncs first because the configuration may have added or removed items elsewhere; then every
// frame refreshes, not just the visible one.
void ObjectItemList::RefreshAll()
{
    Sync();
    for (TObjectItemFrame *frame : Frames())
        frame->Refresh();
}

TVantorObject *ObjectItemList::AddItem()
{
    TVantorObject *item = kind_.add();
    // A null result from kind_.add means nothing was added: no Sync and no edited().
    if (item == nullptr)
        return nullptr;
    Sync();
    Select(item);
    emit edited();
    return item;
}

bool ObjectItemList::DeleteItem()
{
    const auto frames = Frames();
    if (frames.empty())
        return false;
    // Without a valid selection the last item is taken: with 3 frames and row −1, row becomes 2.
    int row = lines_->currentRow();
    if (row < 0 || row >= static_cast<int>(frames.size()))
        row = static_cast<int>(frames.size()) - 1;
    TObjectItemFrame *frame = frames[static_cast<std::size_t>(row)];
    TVantorObject &item = frame->Item();
    // A referenced item is not deleted; kind_.remove is called only to obtain the refusal text for
    // the error box.
    if (kind_.referenced(item)) {
        std::string refusal;
        kind_.remove(item, &refusal); // refuses and gives the text; the item stays
        UserDialogs::ShowError(this, QString::fromStdString(refusal));
        return false;
    }
    // The frame goes first, so that nothing can look at a freed item.
    pages_->removeWidget(frame);
    delete frame;
    // Called with a null refusal once the frame is gone, so no frame still points at the freed
    // item.
    kind_.remove(item, nullptr);
    Sync();
    const int count = pages_->count();
    if (count > 0) {
        // The selection moves to the same row, clamped to the end: deleting row 2 of 3 leaves 2
        // pages and selects row 1, the new last.
        const int next = std::min(row, count - 1);
        pages_->setCurrentIndex(next);
        const QSignalBlocker blocker(lines_);
        lines_->setCurrentRow(next);
    }
    emit edited();
    return true;
}

} // namespace vantor
