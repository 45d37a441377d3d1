/*
 * Builds the frame of one object: a tab widget with the general tab first, then one ObjectItemList
 * per kind that ObjectListKinds returns, captioned in that order. A list that renumbers an item is
 * re-synced and the item reselected. Switching tabs refreshes only the page now shown, while
 * Refresh updates every page.
 */
#include "controller_editor/USOObjectFrame.h"

#include "controller/VantorConfig.h"
#include "controller_editor/ObjectGeneralTab.h"
#include "controller_editor/ObjectItemFrames.h"
#include "controller_editor/ObjectItemList.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor {

TfrmSOObject::TfrmSOObject(TVantorConfig &config, TSOObject &object, QWidget *parent)
    : QWidget(parent), object_(object)
{
    setObjectName(QStringLiteral("frmSOObject"));
    pgcObject_ = new QTabWidget(this);
    pgcObject_->setObjectName(QStringLiteral("pgcObject"));
    pgcObject_->setDocumentMode(true);
    general_ = new ObjectGeneralTab(config, object, pgcObject_);
    pgcObject_->addTab(general_, QStringLiteral("Общие"));
    const QStringList captions = {QStringLiteral("Фазы"), QStringLiteral("Циклы"),
                                  QStringLiteral("Сут. планы"), QStringLiteral("Нед. планы"),
                                  QStringLiteral("Год. планы")};
    int page = 0;
    // captions[page++] holds five captions, so ObjectListKinds must return at most five kinds, in
    // caption order. Each kind is moved into its list, and the lambda captures that list so a
    // renumbering is handled on the right page.
    for (ObjectListKind &kind : ObjectListKinds(config, object)) {
        auto *list = new ObjectItemList(std::move(kind), pgcObject_);
        pgcObject_->addTab(list, captions[page++]);
        lists_.push_back(list);
        connect(list, &ObjectItemList::refreshRequested, this,
                [this, list](TObjectItemFrame *frame) { ItemRenumbered(list, frame); });
        connect(list, &ObjectItemList::edited, this, &TfrmSOObject::edited);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgcObject_);

    connect(general_, &ObjectGeneralTab::nameChanged, this, &TfrmSOObject::nameChanged);
    connect(general_, &ObjectGeneralTab::edited, this, &TfrmSOObject::edited);
    // A change of directions alters every phase's entries, so the whole phase list is refreshed
    // before other objects are told.
    connect(general_, &ObjectGeneralTab::directionsChanged, this, [this] {
        // Every phase gained or lost an entry.
        List(kRefPhase).RefreshAll();
        emit directionsChanged();
    });
    connect(pgcObject_, &QTabWidget::currentChanged, this, &TfrmSOObject::RefreshCurrentPage);
}

// Removing tabs during destruction can emit currentChanged. Blocking it keeps RefreshCurrentPage
// from touching an object that may already be gone.
TfrmSOObject::~TfrmSOObject()
{
    // The object may be freed already (a document replaced it): the dying pages must
    // not ask for a refresh.
    pgcObject_->blockSignals(true);
}

// When no list matches, the first list is returned, so lists_ must never be empty.
ObjectItemList &TfrmSOObject::List(RefKind kind) const
{
    for (ObjectItemList *list : lists_)
        if (list->Kind().kind == kind)
            return *list;
    return *lists_.front();
}

ObjectItemList *TfrmSOObject::CurrentList() const
{
    // qobject_cast yields nullptr for the general tab, which is not an ObjectItemList.
    return qobject_cast<ObjectItemList *>(pgcObject_->currentWidget());
}

void TfrmSOObject::ShowPage(InnerPage page)
{
    // InnerPage values equal tab indices because "Общие" is tab 0 and the lists follow in order.
    pgcObject_->setCurrentIndex(page);
}

void TfrmSOObject::RefreshCurrentPage()
{
    if (ObjectItemList *list = CurrentList())
        list->RefreshCurrent();
    else
        general_->Refresh();
}

void TfrmSOObject::Refresh()
{
    general_->Refresh();
    for (ObjectItemList *list : lists_)
        list->RefreshAll();
}

void TfrmSOObject::ItemRenumbered(ObjectItemList *list, TObjectItemFrame *frame)
{
    // The renumbered item's frame stays tied to it; the pages take the list's new order.
    list->Sync(true);
    // Sync(true) first rewrites the lines in the new order; only then can Select find the item's
    // line.
    list->Select(&frame->Item());
    RefreshCurrentPage();
}

} // namespace vantor
