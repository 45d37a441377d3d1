/*
 * Hosts the signal-group tree of a configuration and the commands that change it: adding a group
 * of a chosen kind, deleting a group, and editing a group's references through a context menu.
 * Each change rebuilds the model with RebuildKeepingView through Refresh, then emits
 * configurationEdited. Edits made in the tree cells reach configurationEdited through the model's
 * edited signal. SelectFinding lets the safety panel jump to the direction a finding names.
 */
#include "controller_editor/SigGroupsPage.h"

#include "app/widgets/CellDelegates.h"
#include "app/widgets/EmptyText.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/VantorConfig.h"
#include "controller_editor/SigGroupTreeModel.h"
#include "controller_editor/VantorIcons.h"
#include "safety/SafetyFinding.h"

#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

namespace vantor {
namespace {

// The add-group menu: caption, kind tag, image.
struct AddGroupItem {
    const char *caption;
    // The kind tag passed to AddGroupByTag; the menu order does not follow tag order.
    int tag;
    // The image index passed to editor::GroupImage.
    int image;
};
constexpr AddGroupItem kAddGroupItems[] = {
    {"Транспортная", 0, 2},      {"Пешеходная", 10, 3},       {"Стрелка", 30, 5},
    {"Трамвайная", 40, 6},       {"Реверсивная", 65, 9},      {"Информационная секция", 75, 11},
    {"Табло \"ЖДИТЕ\"", 80, 12}, {"Табло \"ИДИТЕ\"", 85, 13}, {"Светильник", 70, 10},
};

} // namespace

SigGroupsPage::SigGroupsPage(TVantorConfig &config, QWidget *parent) : VantorEditorPage(config, parent)
{
    setObjectName(QStringLiteral("tsSigGroups"));
    model_ = new SigGroupTreeModel(config, this);
    vtSigGroups_ = new widgets::InPlaceTreeView(this);
    vtSigGroups_->setObjectName(QStringLiteral("vtSigGroups"));
    vtSigGroups_->setModel(model_);
    vtSigGroups_->setAlternatingRowColors(true);
    vtSigGroups_->setContextMenuPolicy(Qt::CustomContextMenu);
    widgets::SetEmptyText(*vtSigGroups_, QStringLiteral("[Нет сигнальных групп]"));

    auto *names = new widgets::TextCellDelegate(vtSigGroups_);
    // Group and direction names are trimmed when the editor commits, matching the trim in setData.
    names->setTrimmed(true);
    vtSigGroups_->setItemDelegateForColumn(SigGroupTreeModel::kDescriptionColumn, names);
    // Both count columns accept only integers from 0 to 255.
    for (int column : {SigGroupTreeModel::kHeadsColumn, SigGroupTreeModel::kAlarmsColumn})
        vtSigGroups_->setItemDelegateForColumn(column,
                                               new widgets::IntegerCellDelegate(0, 255, vtSigGroups_));

    QHeaderView *header = vtSigGroups_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(SigGroupTreeModel::kDescriptionColumn, QHeaderView::Stretch);
    header->resizeSection(SigGroupTreeModel::kNameColumn, 220);
    header->resizeSection(SigGroupTreeModel::kHeadsColumn, 140);
    header->resizeSection(SigGroupTreeModel::kAlarmsColumn, 190);
    header->setDefaultAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vtSigGroups_);

    connect(model_, &SigGroupTreeModel::edited, this, &VantorEditorPage::configurationEdited);
    connect(vtSigGroups_, &QWidget::customContextMenuRequested, this, &SigGroupsPage::ShowContextMenu);
    Refresh();
}

void SigGroupsPage::Refresh()
{
    model_->RebuildKeepingView(*vtSigGroups_);
}

bool SigGroupsPage::SelectFinding(const SafetyFinding &finding)
{
    if (finding.directions.empty())
        return false;
    // Finding directions are numbered from 1, while Direction takes a 0-based index. Only the
    // first direction named is selected.
    const TTrend *direction = config_.Direction(finding.directions.front() - 1);
    const QModelIndex index = model_->IndexOf(direction, SigGroupTreeModel::kDirectionRow);
    // Nothing is selected, and the caller is told so, when the direction no longer exists or has
    // no row.
    if (direction == nullptr || !index.isValid())
        return false;
    vtSigGroups_->setCurrentIndex(index);
    vtSigGroups_->scrollTo(index);
    return true;
}

void SigGroupsPage::FillAddMenu(QMenu &menu)
{
    for (const AddGroupItem &item : kAddGroupItems) {
        QAction *action = menu.addAction(editor::GroupImage(item.image), QString::fromUtf8(item.caption));
        // The tag is also stored on the action, and the lambda captures its own copy for AddGroup.
        action->setData(item.tag);
        const int tag = item.tag;
        connect(action, &QAction::triggered, this, [this, tag] { AddGroup(tag); });
    }
}

TTrendGroup *SigGroupsPage::AddGroup(int tag)
{
    TTrendGroup *group = config_.AddGroupByTag(tag);
    // The model is rebuilt before IndexOf, so the new group already has a row to expand and
    // select.
    Refresh();
    const QModelIndex row = model_->IndexOf(group, SigGroupTreeModel::kGroupRow);
    vtSigGroups_->expand(row);
    vtSigGroups_->setCurrentIndex(row);
    vtSigGroups_->scrollTo(row);
    emit configurationEdited();
    return group;
}

void SigGroupsPage::DeleteSelected()
{
    TTrendGroup *group = model_->GroupAt(vtSigGroups_->currentIndex());
    // Without a current row, the last group is deleted.
    if (group == nullptr)
        group = config_.Groups.Last();
    if (group == nullptr)
        return;
    // The position is taken before deletion because the group is gone afterwards.
    const int position = config_.Groups.IndexOf(group);
    config_.DeleteGroup(group);
    Refresh();
    // The group that took its place (or the new last one) becomes current.
    if (TTrendGroup *next = config_.Groups.At(std::min(position, config_.Groups.Count() - 1)))
        vtSigGroups_->setCurrentIndex(model_->IndexOf(next, SigGroupTreeModel::kGroupRow));
    emit configurationEdited();
}

QMenu *SigGroupsPage::CreateReferenceMenu(const QModelIndex &index, QWidget *parent)
{
    TTrendGroup *group = model_->GroupAt(index);
    // Only groups without own directions (reference groups) get this menu. Child rows of other
    // groups give none, because GroupAt returns their parent.
    if (group == nullptr || group->HasOwnDirections())
        return nullptr;
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pmReferences"));
    // A group that can take no further reference shows every entry disabled.
    const bool full = !group->CanAddReference();
    const auto changed = [this] {
        Refresh();
        emit configurationEdited();
    };

    for (TTrendGroup *source : config_.Groups) {
        if (!source->HasOwnDirections())
            continue;
        QMenu *sub =
            menu->addMenu(editor::SigGroupTypeIcon(source->SigGroupType()),
                          QString::fromStdString(source->DefaultName() + " - " + source->KindName()));
        for (TTrend *direction : source->Directions) {
            if (!direction->IsDirection())
                continue;
            QAction *action =
                sub->addAction(QString::fromStdString(config_.Groups.DirectionCaption(direction)));
            action->setCheckable(true);
            action->setChecked(group->Directions.Contains(direction));
            // An information section follows at most two sources, a panel one.
            action->setEnabled(!full && !action->isChecked());
            connect(action, &QAction::triggered, this, [group, direction, changed] {
                // CanAddReference is checked again when the action fires, since the group may have
                // filled up after the menu was built.
                if (group->CanAddReference() && group->AddDirectionRef(direction))
                    changed();
            });
        }
    }
    if (config_.Triggers.Count() > 0) {
        QMenu *sub = menu->addMenu(editor::GroupImage(14), QStringLiteral("Триггеры"));
        for (int i = 0; i < config_.Triggers.Count(); ++i) {
            TTrigger *trigger = config_.Triggers.At(i);
            QAction *action = sub->addAction(QString::fromStdString(TriggerCaption(i + 1)));
            action->setCheckable(true);
            action->setChecked(group->Triggers.Contains(trigger));
            // Checked triggers stay disabled, so this menu only adds references and never adds one
            // twice.
            action->setEnabled(!full && !action->isChecked());
            connect(action, &QAction::triggered, this, [group, trigger, changed] {
                if (group->CanAddReference() && group->AddTriggerRef(trigger))
                    changed();
            });
        }
    }
    // The remove entry appears only on a child row, that is, on a reference.
    if (index.parent().isValid()) {
        menu->addSeparator();
        QAction *remove = menu->addAction(editor::GroupImage(1), QStringLiteral("[Удалить]"));
        const int kind = model_->KindAt(index);
        // The row's kind and object are captured now, because Refresh rebuilds the model.
        void *object = model_->ObjectAt(index);
        connect(remove, &QAction::triggered, this, [group, kind, object, changed] {
            const bool removed = kind == SigGroupTreeModel::kTriggerRow
                                     ? group->RemoveTriggerRef(static_cast<TTrigger *>(object))
                                     : group->RemoveDirectionRef(static_cast<TTrend *>(object));
            if (removed)
                changed();
        });
    }
    return menu;
}

void SigGroupsPage::ShowContextMenu(const QPoint &position)
{
    const QModelIndex index = vtSigGroups_->indexAt(position);
    // A right click on a row makes it current first, so it matches the row the menu acts on.
    if (index.isValid())
        vtSigGroups_->setCurrentIndex(index);
    QMenu *menu = CreateReferenceMenu(index, vtSigGroups_);
    if (menu == nullptr)
        return;
    // The menu deletes itself after closing. popup returns at once instead of waiting for a
    // choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The position arrives in viewport coordinates, so the viewport maps it to the screen.
    menu->popup(vtSigGroups_->viewport()->mapToGlobal(position));
}

} // namespace vantor
