/*
 * Shows one TfrmSOObject tab per object of the configuration, kept in the order of
 * config_.Objects. A stack swaps the tab widget for the "[Нет объектов]" panel while there are no
 * tabs. Refresh() either rebuilds every tab or refreshes the existing ones. UpdateTabs() keeps
 * each frame's tag and tab caption in step with its object's position and name. The Add and Delete
 * menus are built from the current frame and its current list, and SelectFinding() moves to the
 * tab, page and item a safety finding names.
 */
#include "controller_editor/ObjectsPage.h"

#include "safety/SafetyFinding.h"

#include "controller/VantorConfig.h"
#include "controller_editor/ObjectGeneralTab.h"
#include "controller_editor/ObjectItemList.h"
#include "controller_editor/USOObjectFrame.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor {

ObjectsPage::ObjectsPage(TVantorConfig &config, QWidget *parent) : VantorEditorPage(config, parent)
{
    setObjectName(QStringLiteral("tsObjects"));
    pgcObjects_ = new QTabWidget;
    pgcObjects_->setObjectName(QStringLiteral("pgcObjects"));
    pnlNoObjects_ = new QLabel(QStringLiteral("[Нет объектов]"));
    pnlNoObjects_->setObjectName(QStringLiteral("pnlNoObjects"));
    pnlNoObjects_->setAlignment(Qt::AlignCenter);
    // The placeholder colour marks the panel as an empty-state hint rather than data.
    pnlNoObjects_->setForegroundRole(QPalette::PlaceholderText);
    pnlNoObjects_->setFrameShape(QFrame::StyledPanel);
    objectArea_ = new QStackedWidget(this);
    objectArea_->addWidget(pgcObjects_);
    objectArea_->addWidget(pnlNoObjects_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(objectArea_);
    RebuildObjectPages();
}

std::vector<TfrmSOObject *> ObjectsPage::ObjectFrames() const
{
    std::vector<TfrmSOObject *> frames;
    for (int i = 0; i < pgcObjects_->count(); ++i)
        frames.push_back(static_cast<TfrmSOObject *>(pgcObjects_->widget(i)));
    return frames;
}

TfrmSOObject *ObjectsPage::CurrentFrame() const
{
    return static_cast<TfrmSOObject *>(pgcObjects_->currentWidget());
}

void ObjectsPage::Refresh()
{
    // Objects come and go only through this page, except when a document is loaded.
    const auto frames = ObjectFrames();
    // Frames and objects are compared by position and identity; any difference in count, order or
    // object rebuilds every tab, which discards each frame's selection and page.
    bool same = static_cast<int>(frames.size()) == config_.Objects.Count();
    for (std::size_t i = 0; same && i < frames.size(); ++i)
        same = &frames[i]->Object() == config_.Objects.At(static_cast<int>(i));
    if (!same) {
        RebuildObjectPages();
        return;
    }
    for (TfrmSOObject *frame : frames)
        frame->Refresh();
    UpdateTabs();
    ShowEmptyPanel();
}

void ObjectsPage::ReleaseObjects()
{
    while (pgcObjects_->count() > 0) {
        QWidget *page = pgcObjects_->widget(0);
        // The tab is removed before its frame is deleted, so the tab widget never holds a freed
        // page.
        pgcObjects_->removeTab(0);
        delete page;
    }
}

void ObjectsPage::RebuildObjectPages()
{
    ReleaseObjects();
    for (TSOObject *object : config_.Objects)
        AddObjectPage(*object);
    UpdateTabs();
    ShowEmptyPanel();
}

TfrmSOObject *ObjectsPage::AddObjectPage(TSOObject &object)
{
    auto *frame = new TfrmSOObject(config_, object);
    pgcObjects_->addTab(frame, QString());
    connect(frame, &TfrmSOObject::nameChanged, this, &ObjectsPage::UpdateTabs);
    connect(frame, &TfrmSOObject::directionsChanged, this, [this, frame] {
        // A direction taken by this object leaves the others' lists, a freed one
        // appears in them.
        for (TfrmSOObject *other : ObjectFrames())
            if (other != frame)
                other->General().Refresh();
    });
    // Any edit in an object frame is passed on as this page's configurationEdited().
    connect(frame, &TfrmSOObject::edited, this, &VantorEditorPage::configurationEdited);
    return frame;
}

void ObjectsPage::UpdateTabs()
{
    // The tag of an object frame is always its object's position.
    const auto frames = ObjectFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The tag is the 1-based position: the first object gets 1. SelectFinding() uses the same
        // numbering.
        frames[i]->SetTag(config_.Objects.IndexOf(&frames[i]->Object()) + 1);
        pgcObjects_->setTabText(
            static_cast<int>(i),
            QStringLiteral("Объект: \"%1\"").arg(QString::fromStdString(frames[i]->Object().Name)));
    }
}

void ObjectsPage::ShowEmptyPanel()
{
    // The panel replaces the tabs only when there are none at all.
    objectArea_->setCurrentWidget(pgcObjects_->count() > 0 ? static_cast<QWidget *>(pgcObjects_)
                                                           : pnlNoObjects_);
}

TSOObject *ObjectsPage::AddObject()
{
    TSOObject *object = config_.NewObject();
    TfrmSOObject *frame = AddObjectPage(*object);
    UpdateTabs();
    ShowEmptyPanel();
    // The new object's frame, appended as the last tab, becomes current.
    pgcObjects_->setCurrentWidget(frame);
    emit configurationEdited();
    return object;
}

void ObjectsPage::DeleteCurrentObject()
{
    TfrmSOObject *frame = CurrentFrame();
    if (frame == nullptr)
        return;
    TSOObject *object = &frame->Object();
    pgcObjects_->removeTab(pgcObjects_->indexOf(frame));
    // The frame is deleted before DeleteObject, so no frame is left pointing at the freed object.
    delete frame;
    config_.DeleteObject(object); // its directions become free for the other objects
    UpdateTabs();
    for (TfrmSOObject *other : ObjectFrames())
        other->General().Refresh();
    ShowEmptyPanel();
    emit configurationEdited();
}

void ObjectsPage::FillAddMenu(QMenu &menu)
{
    // "Добавить объект" is always offered; the item entry is added only while the current frame
    // shows a list page.
    connect(menu.addAction(QStringLiteral("Добавить объект")), &QAction::triggered, this,
            [this] { AddObject(); });
    TfrmSOObject *frame = CurrentFrame();
    ObjectItemList *list = frame ? frame->CurrentList() : nullptr;
    if (list == nullptr)
        return;
    connect(menu.addAction(list->Kind().addText), &QAction::triggered, list, [list] { list->AddItem(); });
}

void ObjectsPage::FillDeleteMenu(QMenu &menu)
{
    TfrmSOObject *frame = CurrentFrame();
    QAction *deleteObject = menu.addAction(QStringLiteral("Удалить объект"));
    deleteObject->setEnabled(frame != nullptr);
    connect(deleteObject, &QAction::triggered, this, &ObjectsPage::DeleteCurrentObject);
    ObjectItemList *list = frame ? frame->CurrentList() : nullptr;
    if (list == nullptr)
        return;
    QAction *deleteItem = menu.addAction(list->Kind().deleteText);
    // Enabled only while the list has lines; DeleteItem() itself would return false on an empty
    // list.
    deleteItem->setEnabled(list->Lines().count() > 0);
    connect(deleteItem, &QAction::triggered, list, [list] { list->DeleteItem(); });
}

bool ObjectsPage::SelectFinding(const SafetyFinding &finding)
{
    // The finding's object number is a 1-based tab position; a missing, zero or too-large number
    // selects nothing and returns false.
    if (!finding.object || *finding.object < 1 || *finding.object > pgcObjects_->count())
        return false;
    pgcObjects_->setCurrentIndex(*finding.object - 1);
    TfrmSOObject *frame = CurrentFrame();
    TSOObject &object = frame->Object();
    const auto show = [frame](TfrmSOObject::InnerPage page, RefKind kind, const TVantorObject *item) {
        frame->ShowPage(page);
        if (item)
            frame->List(kind).Select(item);
    };
    // A cycle takes precedence over a phase, and a phase over a plan; with none of them, the
    // General page is shown. When the numbered item is not found, the page is still shown but its
    // selection stays unchanged.
    if (finding.cycle)
        show(TfrmSOObject::kCyclesPage, kRefCycle, object.FindCycle(*finding.cycle));
    else if (finding.phase)
        show(TfrmSOObject::kPhasesPage, kRefPhase, object.FindPhase(*finding.phase));
    else if (finding.plan && finding.plan->kind == kRefDayPlan)
        show(TfrmSOObject::kDayPlansPage, kRefDayPlan, object.FindDayPlan(finding.plan->number));
    else if (finding.plan && finding.plan->kind == kRefWeekPlan)
        show(TfrmSOObject::kWeekPlansPage, kRefWeekPlan, object.FindWeekPlan(finding.plan->number));
    else if (finding.plan && finding.plan->kind == kRefYearPlan)
        show(TfrmSOObject::kYearPlansPage, kRefYearPlan, object.FindYearPlan(finding.plan->number));
    else
        frame->ShowPage(TfrmSOObject::kGeneralPage);
    // True whenever the object tab was found, even if the item itself was not.
    return true;
}

} // namespace vantor
