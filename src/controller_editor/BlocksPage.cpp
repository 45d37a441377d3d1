/*
 * Builds the blocks page: a stacked area showing either one tab per controller block or the empty
 * panel, beside the signal-head tree, all inside a splitter. Tabs follow the order of
 * config_.Blocks, and Refresh rebuilds them only when their count or order no longer matches.
 * Wiring changes from block frames, the head tree and lamp menus all reach WiringChanged, which
 * refreshes every frame and the head tree and reports an edit. Adding and deleting blocks goes
 * through TVantorConfig first, then updates the tabs, the empty panel and the head tree.
 */
#include "controller_editor/BlocksPage.h"

#include "app/UserDialogs.h"
#include "app/widgets/CellDelegates.h"
#include "app/widgets/EmptyText.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/VantorConfig.h"
#include "controller_editor/SemaphoreTreeModel.h"
#include "controller_editor/UVantorBlockFrame.h"
#include "controller_editor/VantorIcons.h"
#include "controller_editor/WiringMenus.h"
#include "models/BlockModelMenu.h"
#include "models/VantorModels.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vantor {

BlocksPage::BlocksPage(TVantorConfig &config, QWidget *parent) : VantorEditorPage(config, parent)
{
    setObjectName(QStringLiteral("tsBlocks"));

    pgcBlocks_ = new QTabWidget;
    pgcBlocks_->setObjectName(QStringLiteral("pgcBlocks"));
    pgcBlocks_->setDocumentMode(true);
    pnlNoBlocks_ = new QLabel(QStringLiteral("[Нет блоков]"));
    pnlNoBlocks_->setObjectName(QStringLiteral("pnlNoBlocks"));
    pnlNoBlocks_->setAlignment(Qt::AlignCenter);
    pnlNoBlocks_->setForegroundRole(QPalette::PlaceholderText);
    pnlNoBlocks_->setFrameShape(QFrame::StyledPanel);
    blockArea_ = new QStackedWidget;
    blockArea_->addWidget(pgcBlocks_);
    blockArea_->addWidget(pnlNoBlocks_);

    auto *gbxSemaphores = new QGroupBox(QStringLiteral("Светофоры"));
    gbxSemaphores->setObjectName(QStringLiteral("gbxSemaphores"));
    heads_ = new SemaphoreTreeModel(config, this);
    vtSemaphores_ = new widgets::InPlaceTreeView(gbxSemaphores);
    vtSemaphores_->setObjectName(QStringLiteral("vtSemaphores"));
    vtSemaphores_->setModel(heads_);
    vtSemaphores_->setContextMenuPolicy(Qt::CustomContextMenu);
    vtSemaphores_->setDragEnabled(true);
    vtSemaphores_->setAcceptDrops(true);
    vtSemaphores_->setDropIndicatorShown(true);
    vtSemaphores_->setDragDropMode(QAbstractItemView::DragDrop);
    vtSemaphores_->setDragDropOverwriteMode(true); // drops land on a lamp, never between rows
    vtSemaphores_->setDefaultDropAction(Qt::LinkAction);
    widgets::SetEmptyText(*vtSemaphores_, QStringLiteral("[Нет светофоров]"));
    auto *names = new widgets::TextCellDelegate(vtSemaphores_);
    names->setTrimmed(true);
    vtSemaphores_->setItemDelegateForColumn(SemaphoreTreeModel::kHeadColumn, names);
    // Widens the group column of the head tree so group names fit.
    vtSemaphores_->header()->resizeSection(SemaphoreTreeModel::kGroupColumn, 175);
    auto *semaphoresLayout = new QVBoxLayout(gbxSemaphores);
    semaphoresLayout->addWidget(vtSemaphores_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splBlocks"));
    splitter_->addWidget(blockArea_);
    splitter_->addWidget(gbxSemaphores);
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);
    splitter_->setSizes({760, 480});
    splitter_->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter_);

    // Queued, so the frames and the tree are refreshed from the event loop after the model's own
    // handler, such as a drop, has returned, not in the middle of it.
    connect(heads_, &SemaphoreTreeModel::wiringChanged, this, &BlocksPage::WiringChanged,
            Qt::QueuedConnection);
    connect(heads_, &SemaphoreTreeModel::edited, this, &VantorEditorPage::configurationEdited);
    connect(vtSemaphores_, &QWidget::customContextMenuRequested, this, &BlocksPage::ShowLampMenu);

    // RebuildBlockPages creates the tabs first, so the Refresh that follows finds them matching
    // and only refreshes their contents.
    RebuildBlockPages();
    Refresh();
}

// The cast holds because AddBlockPage is the only place that adds tabs, and each tab it adds is a
// TfrmVantorBlock.
std::vector<TfrmVantorBlock *> BlocksPage::BlockFrames() const
{
    std::vector<TfrmVantorBlock *> frames;
    for (int i = 0; i < pgcBlocks_->count(); ++i)
        frames.push_back(static_cast<TfrmVantorBlock *>(pgcBlocks_->widget(i)));
    return frames;
}

void BlocksPage::Refresh()
{
    // Blocks come and go only through this page, except when a document is loaded.
    const auto frames = BlockFrames();
    // Tabs are compared with the blocks position by position, by pointer. After a document load
    // the blocks are new objects, so the pointers differ and the pages are rebuilt.
    bool same = static_cast<int>(frames.size()) == config_.Blocks.Count();
    for (std::size_t i = 0; same && i < frames.size(); ++i)
        same = &frames[i]->Block() == config_.Blocks.At(static_cast<int>(i));
    if (!same)
        RebuildBlockPages();
    for (TfrmVantorBlock *frame : BlockFrames())
        frame->Refresh();
    UpdateCaptions();
    ShowEmptyPanel();
    // Rebuilds the head tree while keeping the view's state.
    heads_->RebuildKeepingView(*vtSemaphores_);
}

void BlocksPage::ReleaseObjects()
{
    // removeTab does not delete the page, so each page is deleted here. Index 0 is taken until no
    // tabs remain.
    while (pgcBlocks_->count() > 0) {
        QWidget *page = pgcBlocks_->widget(0);
        pgcBlocks_->removeTab(0);
        delete page;
    }
}

void BlocksPage::RebuildBlockPages()
{
    ReleaseObjects();
    for (TController *block : config_.Blocks)
        AddBlockPage(*block);
    ShowEmptyPanel();
}

TfrmVantorBlock *BlocksPage::AddBlockPage(TController &block)
{
    auto *frame = new TfrmVantorBlock(config_, block);
    pgcBlocks_->addTab(frame, editor::BlockIcon(), BlockCaption(block));
    // A changed caption, for example a new block ID, renames every tab and redraws the lamps that
    // show it.
    connect(frame, &TfrmVantorBlock::captionChanged, this, [this] {
        UpdateCaptions();
        heads_->RefreshWiring(); // lamps show the block's ID
        emit configurationEdited();
    });
    connect(frame, &TfrmVantorBlock::wiringChanged, this, &BlocksPage::WiringChanged);
    connect(frame, &TfrmVantorBlock::edited, this, &VantorEditorPage::configurationEdited);
    return frame;
}

void BlocksPage::UpdateCaptions()
{
    for (int i = 0; i < pgcBlocks_->count(); ++i)
        pgcBlocks_->setTabText(i,
                               BlockCaption(static_cast<TfrmVantorBlock *>(pgcBlocks_->widget(i))->Block()));
}

void BlocksPage::ShowEmptyPanel()
{
    blockArea_->setCurrentWidget(pgcBlocks_->count() > 0 ? static_cast<QWidget *>(pgcBlocks_) : pnlNoBlocks_);
}

void BlocksPage::FillAddMenu(QMenu &menu)
{
    const auto &models = VantorModels();
    // The model's tag is stored in the action and captured by value, so the triggered action adds
    // a block of that model.
    const auto addItem = [this](QMenu &into, const BlockModelMenuItem &item) {
        QAction *action = into.addAction(editor::BlockIcon(), QString::fromStdString(item.caption));
        action->setData(item.tag);
        const int tag = item.tag;
        connect(action, &QAction::triggered, this, [this, tag] { AddBlockForTag(tag); });
    };
    // Items with children become submenus holding their children; all other items become plain
    // actions.
    for (const BlockModelMenuItem &item : BuildBlockModelMenu(models)) {
        if (!item.IsSubmenu()) {
            addItem(menu, item);
            continue;
        }
        QMenu *sub = menu.addMenu(QString::fromStdString(item.caption));
        sub->menuAction()->setData(item.tag);
        for (const BlockModelMenuItem &child : item.children)
            addItem(*sub, child);
    }
    // An empty registry leaves a single disabled line explaining why the menu has no models.
    if (models.empty()) {
        QAction *none = menu.addAction(
            QStringLiteral("Нет моделей блоков: рядом с программой не найдено ни одного файла *.vdl"));
        none->setEnabled(false);
    }
}

TController *BlocksPage::AddBlockForTag(int tag)
{
    const auto &models = VantorModels();
    const int index = ModelIndexFromTag(tag, models);
    // A tag that names no registry model yields a negative index; the user then sees an error and
    // nothing is added.
    if (index < 0) {
        UserDialogs::ShowError(this, QStringLiteral("Invalid model id."));
        return nullptr;
    }
    TController *block = config_.AddBlock(*models[static_cast<std::size_t>(index)]);
    TfrmVantorBlock *frame = AddBlockPage(*block);
    ShowEmptyPanel();
    // The new block's page becomes the current tab.
    pgcBlocks_->setCurrentWidget(frame);
    emit configurationEdited();
    return block;
}

void BlocksPage::DeleteSelected()
{
    auto *frame = static_cast<TfrmVantorBlock *>(pgcBlocks_->currentWidget());
    if (frame == nullptr)
        return;
    // The block is taken from the frame before the frame is deleted. The frame is deleted before
    // the configuration deletes the block, so no page refers to a deleted block.
    TController *block = &frame->Block();
    const int position = pgcBlocks_->currentIndex();
    pgcBlocks_->removeTab(position);
    delete frame;
    config_.DeleteBlock(block);
    ShowEmptyPanel();
    // DeleteBlock unwired the lamps fed by the block, so the head tree must be redrawn.
    heads_->RefreshWiring();
    emit configurationEdited();
}

void BlocksPage::WiringChanged()
{
    for (TfrmVantorBlock *frame : BlockFrames())
        frame->Refresh();
    heads_->RefreshWiring();
    emit configurationEdited();
}

QMenu *BlocksPage::CreateLampMenu(const QModelIndex &index, QWidget *parent)
{
    TSemaphoreObject *head = heads_->HeadAt(index);
    const int lampPos = heads_->LampAt(index);
    // Only lamp rows get a menu; head and group rows return nullptr.
    if (head == nullptr || lampPos < 0)
        return nullptr;
    const auto changed = [this] {
        // Queued, so the refresh runs after the menu action that changed the wiring has returned.
        QMetaObject::invokeMethod(this, &BlocksPage::WiringChanged, Qt::QueuedConnection);
    };
    return vantor::CreateLampMenu(config_, *head, lampPos, changed, parent);
}

void BlocksPage::ShowLampMenu(const QPoint &position)
{
    const QModelIndex index = vtSemaphores_->indexAt(position);
    QMenu *menu = CreateLampMenu(index, vtSemaphores_);
    if (menu == nullptr)
        return;
    vtSemaphores_->setCurrentIndex(index);
    // The menu deletes itself once closed, since nothing else keeps it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The position arrives in viewport coordinates, hence the mapping through the viewport.
    menu->popup(vtSemaphores_->viewport()->mapToGlobal(position));
}

void BlocksPage::resizeEvent(QResizeEvent *event)
{
    VantorEditorPage::resizeEvent(event);
    // The outputs table needs about 640 px and the heads about 340: side by side only
    // when both fit, else the heads go below, so nothing needs scrolling sideways.
    const Qt::Orientation wanted = width() >= kSideBySideWidth ? Qt::Horizontal : Qt::Vertical;
    // Sizes are reset only when the orientation flips, so a user's splitter drag survives other
    // resizes.
    if (splitter_->orientation() == wanted)
        return;
    splitter_->setOrientation(wanted);
    const int length = wanted == Qt::Horizontal ? splitter_->width() : splitter_->height();
    // Keeps the 3:2 split. For example, a page 1000 px wide goes vertical, and a splitter 700 px
    // high gets 420 and 280.
    splitter_->setSizes({length * 3 / 5, length * 2 / 5});
}

} // namespace vantor
