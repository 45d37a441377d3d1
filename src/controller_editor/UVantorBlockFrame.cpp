/*
 * Edits one controller block: the enable switch, name and ID, the read-only model type and output
 * count, and a table of outputs from BlockOutputsModel with drag and drop and a context menu for
 * wiring. Changes are written straight into the block. The name emits only captionChanged, while
 * the enable switch and the ID also emit edited. An ID held by another block is refused, and
 * wiring changes are reported through a queued signal after the triggering action has finished.
 */
#include "controller_editor/UVantorBlockFrame.h"

#include "app/UserDialogs.h"
#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"
#include "app/widgets/NumberSpinBoxes.h"
#include "controller/VantorConfig.h"
#include "controller_editor/BlockOutputsModel.h"
#include "controller_editor/SwitchGroupBox.h"
#include "controller_editor/WiringMenus.h"
#include "models/VantorModels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vantor {

TfrmVantorBlock::TfrmVantorBlock(TVantorConfig &config, TController &block, QWidget *parent)
    : QWidget(parent), config_(config), block_(block)
{
    setObjectName(QStringLiteral("frmVantorBlock"));
    gbxBlock_ = new SwitchGroupBox(QStringLiteral("Включить блок"), this);
    gbxBlock_->setObjectName(QStringLiteral("gbxBlock"));

    edBlockName_ = new QLineEdit(gbxBlock_);
    edBlockName_->setObjectName(QStringLiteral("edBlockName"));
    edBlockName_->setMinimumWidth(160);
    // The ID is kept within 0..65535; uniqueness among the blocks is checked by TakeId and
    // FinishId.
    edBlockId_ = new widgets::IntegerSpinBox(gbxBlock_);
    edBlockId_->setObjectName(QStringLiteral("edBlockId"));
    edBlockId_->setRange(0, 65535);
    edBlockId_->setMinimumWidth(90);
    edBlockId_->setToolTip(QStringLiteral("Подключения светофоров ссылаются на блок по идентификатору"));
    lblType_ = new QLabel(gbxBlock_);
    lblType_->setObjectName(QStringLiteral("lblType"));
    lblType_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblType_->setWordWrap(true); // a long model name wraps instead of being cut
    lblOutputCount_ = new QLabel(gbxBlock_);
    lblOutputCount_->setObjectName(QStringLiteral("lblOutputCount"));

    auto *left = new QFormLayout;
    left->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->addRow(QStringLiteral("Наименование :"), edBlockName_);
    left->addRow(QStringLiteral("Идентификатор :"), edBlockId_);
    auto *right = new QFormLayout;
    right->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addRow(QStringLiteral("Тип:"), lblType_);
    right->addRow(QStringLiteral("Кол-во выходов:"), lblOutputCount_);
    auto *fields = new QHBoxLayout;
    fields->addLayout(left);
    fields->addSpacing(24);
    fields->addLayout(right, 1);

    auto *gbxOutputs = new QGroupBox(QStringLiteral("Выходы"), gbxBlock_);
    gbxOutputs->setObjectName(QStringLiteral("gbxOutputs"));
    outputs_ = new BlockOutputsModel(config, block, this);
    vtOutputs_ = new widgets::InPlaceTreeView(gbxOutputs);
    vtOutputs_->setObjectName(QStringLiteral("vtOutputs"));
    vtOutputs_->setModel(outputs_);
    vtOutputs_->setRootIsDecorated(false);
    vtOutputs_->setItemsExpandable(false);
    vtOutputs_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Outputs can be dragged and dropped onto rows as links; overwrite mode makes a drop target a
    // row rather than a gap between rows.
    vtOutputs_->setDragEnabled(true);
    vtOutputs_->setAcceptDrops(true);
    vtOutputs_->setDropIndicatorShown(true);
    vtOutputs_->setDragDropMode(QAbstractItemView::DragDrop);
    vtOutputs_->setDragDropOverwriteMode(true); // drops land on a row, never between rows
    vtOutputs_->setDefaultDropAction(Qt::LinkAction);

    // Power is edited with two decimals up to 9999.99; its lower bound is the model's
    // kPowerSwitched.
    auto *power = new widgets::NumberCellDelegate(BlockOutputsModel::kPowerSwitched, 9999.99, 2, vtOutputs_);
    vtOutputs_->setItemDelegateForColumn(BlockOutputsModel::kPowerColumn, power);
    // Day and night brightness run from 0 to 100, and -1 is shown as a blank cell.
    for (int column : {int(BlockOutputsModel::kDayColumn), int(BlockOutputsModel::kNightColumn)}) {
        auto *brightness = new widgets::IntegerCellDelegate(-1, 100, vtOutputs_);
        brightness->setBlankValue(-1); // blank: not set
        vtOutputs_->setItemDelegateForColumn(column, brightness);
    }
    // Every column from kShortCurrentColumn through kOnVoltageColumn gets a 0..9999.99 editor,
    // which relies on those columns being adjacent in the model.
    for (int column = BlockOutputsModel::kShortCurrentColumn; column <= BlockOutputsModel::kOnVoltageColumn;
         ++column)
        vtOutputs_->setItemDelegateForColumn(column,
                                             new widgets::NumberCellDelegate(0, 9999.99, 2, vtOutputs_));

    QHeaderView *header = vtOutputs_->header();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(28);
    // Every column as wide as its caption and values need, so output names ("Реле 12")
    // and captions are shown whole and the table fits the window's default size.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *outputsLayout = new QVBoxLayout(gbxOutputs);
    outputsLayout->addWidget(vtOutputs_);
    auto *blockLayout = new QVBoxLayout(gbxBlock_);
    blockLayout->addLayout(fields);
    blockLayout->addWidget(gbxOutputs, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(gbxBlock_);

    connect(gbxBlock_, &QGroupBox::toggled, this, [this](bool on) {
        block_.Enabled = on;
        SetEnabledCaption(on);
        emit edited();
    });
    // The name is written on every keystroke and only changes the caption; this handler emits no
    // edited.
    connect(edBlockName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        block_.Name = text.toStdString();
        emit captionChanged();
    });
    // TakeId checks each new value, while FinishId resolves a value still taken once editing ends.
    connect(edBlockId_, &QSpinBox::valueChanged, this, &TfrmVantorBlock::TakeId);
    connect(edBlockId_, &QSpinBox::editingFinished, this, &TfrmVantorBlock::FinishId);
    // A click on an output cell is passed to the model, which toggles monitoring.
    connect(vtOutputs_, &QAbstractItemView::clicked, outputs_, &BlockOutputsModel::ToggleMonitoring);
    connect(vtOutputs_, &QWidget::customContextMenuRequested, this, &TfrmVantorBlock::ShowOutputMenu);
    // Queued so that listeners rebuild only after the drop has finished.
    connect(outputs_, &BlockOutputsModel::wiringChanged, this, &TfrmVantorBlock::wiringChanged,
            Qt::QueuedConnection); // after the drop has finished
    connect(outputs_, &BlockOutputsModel::edited, this, &TfrmVantorBlock::edited);

    Refresh();
}

// The group box's toggled signal is blocked while it loads, so the caption is set explicitly after
// the blockers end. Type and output count are labels only and are rewritten on each refresh.
void TfrmVantorBlock::Refresh()
{
    {
        const QSignalBlocker b1(gbxBlock_), b2(edBlockName_), b3(edBlockId_);
        gbxBlock_->setChecked(block_.Enabled);
        if (edBlockName_->text().toStdString() != block_.Name)
            edBlockName_->setText(QString::fromStdString(block_.Name));
        edBlockId_->setValue(block_.ID);
    }
    SetEnabledCaption(block_.Enabled);
    lblType_->setText(QString::fromStdString(block_.Model().DisplayName));
    lblOutputCount_->setText(QString::number(block_.Outputs.Count()));
    outputs_->RefreshAll();
}

void TfrmVantorBlock::SetEnabledCaption(bool enabled)
{
    gbxBlock_->setTitle(enabled ? QStringLiteral("   Включено ") : QStringLiteral("   Выключено "));
}

// Skips this block, so its own ID never counts as taken; returns the first other block with that
// ID, or nullptr.
const TController *TfrmVantorBlock::BlockWithId(int id) const
{
    for (const TController *other : config_.Blocks)
        if (other != &block_ && other->ID == id)
            return other;
    return nullptr;
}

// Example: another block has ID 5 and this one has 3. Typing 5 turns the field red and keeps the
// block at 3. Typing 3 again clears the red and emits nothing, because the ID is unchanged.
void TfrmVantorBlock::TakeId()
{
    // Wiring refers to blocks by ID, so two blocks never share one: an ID that is
    // taken is shown in red and not applied.
    const int id = edBlockId_->value();
    const bool taken = BlockWithId(id) != nullptr;
    edBlockId_->setStyleSheet(taken ? QStringLiteral("QSpinBox { color: #c62828; }") : QString());
    if (taken || id == block_.ID)
        return;
    block_.ID = id;
    emit captionChanged();
    emit edited();
}

// When editing ends on an ID that is still taken, the field returns to the block's ID without
// re-entering TakeId, the red is cleared and the user is told which block holds the number. A free
// ID was already applied by TakeId.
void TfrmVantorBlock::FinishId()
{
    const int id = edBlockId_->value();
    const TController *other = BlockWithId(id);
    if (other == nullptr)
        return;
    {
        const QSignalBlocker blocker(edBlockId_);
        edBlockId_->setValue(block_.ID);
    }
    edBlockId_->setStyleSheet(QString());
    UserDialogs::ShowError(this, QStringLiteral("Идентификатор %1 уже занят блоком «%2».\n"
                                                "Светофоры подключаются к блокам по идентификатору, "
                                                "поэтому у каждого блока он свой.")
                                     .arg(id)
                                     .arg(QString::fromStdString(other->Name)));
}

// A click on empty space, or on a row without an output, shows no menu. The row is made current
// first so the menu's target is visible.
void TfrmVantorBlock::ShowOutputMenu(const QPoint &position)
{
    const QModelIndex index = vtOutputs_->indexAt(position);
    TControllerOutput *output = outputs_->OutputAt(index);
    if (output == nullptr)
        return;
    vtOutputs_->setCurrentIndex(index);
    // The wiring change is deferred until the menu action's handler has returned.
    const auto changed = [this] {
        QMetaObject::invokeMethod(
            this, [this] { emit wiringChanged(); }, Qt::QueuedConnection);
    };
    QMenu *menu = CreateOutputMenu(config_, *output, changed, vtOutputs_);
    // The menu is shown without blocking and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(vtOutputs_->viewport()->mapToGlobal(position));
}

} // namespace vantor
