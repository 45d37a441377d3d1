/*
 * Edits the device's sound list as a flat table with columns for number, name, file, info, volume,
 * duration and play. A row's object is its `TSound`, stored on the column-0 item; after each
 * change `Rebuild` refills rows from `device_.Sounds` in list order, so a list index is also a row
 * number. Files are loaded through the context menu or the folder icon drawn in the sound cell,
 * and that icon is hit-tested in `eventFilter`. Clicking the play column toggles playback on
 * `output_`, and each sound's `playingChanged` signal refreshes the play icons. `refreshing_`
 * tells `OnItemChanged` to ignore cell changes made by the code itself.
 */
#include "devices/sollo/Sollo3.h"

#include "app/UserDialogs.h"
#include "devices/sollo/QtSoundOutput.h"
#include "devices/sollo/SolloConfig.h"
#include "devices/sollo/SolloValueCell.h"

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vantor::sollo {
namespace {

constexpr int kIconSize = 16;
constexpr int kIconMargin = 3;

// Gives a square icon placed against the cell's right edge with a margin, centred vertically.
// Example: for a cell with right edge 299 and centre y 10, the rect starts at x 299−3−16+1 = 281
// and y 10−8+1 = 3. It covers x 281–296, which leaves 3 pixels before the edge.
QRect IconRectIn(const QRect &cell)
{
    return {cell.right() - kIconMargin - kIconSize + 1, cell.center().y() - kIconSize / 2 + 1, kIconSize,
            kIconSize};
}

// The "Звук" cell: the text, and the folder icon at its right edge.
class SoundFileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem text = option;
        // The text area is narrowed by the icon and both margins (22 pixels), so text does not run
        // under the icon.
        text.rect.setRight(option.rect.right() - kIconSize - 2 * kIconMargin);
        QStyledItemDelegate::paint(painter, text, index);
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : nullptr;
        // No icon is drawn when the option carries no widget to take a style from.
        if (style)
            style->standardIcon(QStyle::SP_DirOpenIcon, nullptr, widget)
                .paint(painter, IconRectIn(option.rect));
    }
};

QString VolumeText(int volume)
{
    return QStringLiteral("%1 db").arg(volume);
}

QString NotLoadedText()
{
    return QStringLiteral("Звук не загружен");
}

QString MemoryWarning()
{
    return QStringLiteral("Размер выбранного набор файлов превышает максимальную память устройства");
}

QStandardItem *Cell(const QString &text, bool editable = false)
{
    auto *item = new QStandardItem(text);
    item->setEditable(editable);
    // The tooltip repeats the text, so a cut-off value can still be read.
    item->setToolTip(text);
    return item;
}

} // namespace

TSollo3Frame::TSollo3Frame(TRodadodDevice &device, QWidget *parent, std::unique_ptr<TSoundOutput> output)
    : TSolloEditor(device, parent), view_(new SolloTreeView), model_(new QStandardItemModel(0, 7, this)),
      pmSolloSounds_(new QMenu(this)), output_(std::move(output))
{
    // A caller may pass its own sound output. When none is given, a `TQtSoundOutput` is made.
    if (!output_)
        output_ = std::make_unique<TQtSoundOutput>();
    setObjectName(QStringLiteral("fSollo3Frame"));
    model_->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Наименование"),
                                       QStringLiteral("Звук"), QStringLiteral("Информация"),
                                       QStringLiteral("Громкость"), QStringLiteral("Длит."), QString()});
    view_->setObjectName(QStringLiteral("VTSolloSounds"));
    view_->setModel(model_);
    SetUpScheduleView(*view_, 7);
    view_->setRootIsDecorated(false);
    // Without this, the last column (play) would stretch. The sound column stretches instead.
    view_->header()->setStretchLastSection(false);
    view_->setColumnWidth(kNumberColumn, 40);
    view_->setColumnWidth(kNameColumn, 180);
    view_->setColumnWidth(kSoundColumn, 300);
    view_->setColumnWidth(kInfoColumn, 260);
    view_->setColumnWidth(kVolumeColumn, 90);
    view_->setColumnWidth(kDurationColumn, 80);
    view_->setColumnWidth(kPlayColumn, 28);
    view_->header()->setSectionResizeMode(kSoundColumn, QHeaderView::Stretch);
    view_->setItemDelegateForColumn(kNameColumn, new widgets::TextCellDelegate(view_));
    auto *volume = new widgets::IntegerCellDelegate(-100, 100, view_);
    volume->setSuffix(QStringLiteral(" db"));
    view_->setItemDelegateForColumn(kVolumeColumn, volume);
    view_->setItemDelegateForColumn(kSoundColumn, new SoundFileDelegate(view_));
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse tracking sends move events with no button held, so the cursor can change over the
    // folder icon.
    view_->viewport()->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);

    pmSolloSounds_->setObjectName(QStringLiteral("pmSolloSounds"));
    QAction *choose = pmSolloSounds_->addAction(QStringLiteral("Выбрать звук..."));
    choose->setObjectName(QStringLiteral("miChooseSound"));
    QAction *save = pmSolloSounds_->addAction(QStringLiteral("Сохранить звуковой файл..."));
    save->setObjectName(QStringLiteral("miSaveSound"));
    QAction *clear = pmSolloSounds_->addAction(QStringLiteral("Удалить звук"));
    clear->setObjectName(QStringLiteral("miClearSound"));
    // The actions are enabled each time the menu opens, for the sound that is current then. Saving
    // and deleting need loaded data.
    connect(pmSolloSounds_, &QMenu::aboutToShow, this, [this, choose, save, clear] {
        const TSound *sound = FocusedSound();
        choose->setEnabled(sound != nullptr);
        save->setEnabled(sound && sound->HasData());
        clear->setEnabled(sound && sound->HasData());
    });
    connect(choose, &QAction::triggered, this, [this] {
        if (TSound *sound = FocusedSound())
            ChooseFile(sound, false);
    });
    connect(save, &QAction::triggered, this, [this] {
        if (TSound *sound = FocusedSound(); sound && sound->HasData())
            SaveData(sound);
    });
    connect(clear, &QAction::triggered, this, [this] {
        TSound *sound = FocusedSound();
        if (!sound || !sound->HasData())
            return;
        // Playback is stopped before the data it plays is cleared.
        sound->Stop();
        sound->Clear();
        RebuildAndFocus(sound);
        emit edited();
    });

    auto *group = new QGroupBox(QStringLiteral("Звуки"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(view_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);

    connect(view_, &QWidget::customContextMenuRequested, this, &TSollo3Frame::ShowMenu);
    connect(model_, &QStandardItemModel::itemChanged, this, &TSollo3Frame::OnItemChanged);
    connect(view_, &QAbstractItemView::clicked, this, &TSollo3Frame::OnClicked);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TSolloEditor::actionsChanged);
}

TSollo3Frame::~TSollo3Frame() = default;

void TSollo3Frame::Rebuild()
{
    view_->FinishEditing();
    refreshing_ = true;
    model_->removeRows(0, model_->rowCount());
    for (int i = 0; i < device_.Sounds.Count(); ++i) {
        TSound *sound = device_.Sounds.At(i);
        // `Rebuild` runs many times for the same sounds. `Qt::UniqueConnection` stops each run
        // from adding another connection.
        connect(&sound->Playback(), &TSoundPlayback::playingChanged, this, &TSollo3Frame::UpdatePlayIcons,
                Qt::UniqueConnection);
        const bool hasData = sound->HasData();
        const QString problem = sound->Validate();
        const bool valid = problem.isEmpty();

        QStandardItem *number = Cell(QString::number(i + 1));
        SetRowObject(*number, sound);
        // A name can be edited only once the sound has data.
        QStandardItem *name = Cell(sound->name, hasData);
        QStandardItem *file = Cell(hasData ? sound->path : NotLoadedText());
        if (!hasData)
            file->setForeground(Qt::red);
        QStandardItem *info;
        if (valid) {
            info = Cell(SoundInfoText(sound->facts));
        } else {
            // Text and volume hints are shown only for a sound that passes `Validate`. Otherwise
            // the problem text is shown in red.
            info = Cell(problem.isEmpty() ? QStringLiteral("Неизвестно") : problem);
            info->setForeground(Qt::red);
        }
        auto *volume =
            new ValueCell(int(sound->volume), valid ? VolumeText(sound->volume) : QString(), hasData);
        volume->setToolTip(valid ? QStringLiteral("Громкость: %1").arg(VolumeText(sound->volume))
                                 : QString());
        QStandardItem *duration = Cell(valid ? FormatSoundDuration(sound->facts.durationMs) : QString());
        QStandardItem *play = Cell(QString());
        model_->appendRow({number, name, file, info, volume, duration, play});
    }
    refreshing_ = false;
    // This runs after `refreshing_` is reset. `UpdatePlayIcons` sets the flag again itself.
    UpdatePlayIcons();
    emit actionsChanged();
}

void TSollo3Frame::UpdatePlayIcons()
{
    // Called from `Rebuild` and from playback signals. The old flag is kept so a call made during
    // a rebuild does not reset it early, and the icon changes below raise `itemChanged`, which the
    // flag causes to be ignored.
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const TSound *sound = RowObject<TSound>(model_->index(row, 0));
        QStandardItem *cell = model_->item(row, kPlayColumn);
        if (!sound || !cell)
            continue;
        // An invalid sound gets no icon. Its play cell has nothing to show.
        if (!sound->IsValid()) {
            cell->setIcon(QIcon());
            cell->setToolTip(QString());
        } else if (sound->IsPlaying()) {
            cell->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
            cell->setToolTip(QStringLiteral("Остановить"));
        } else {
            cell->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
            cell->setToolTip(QStringLiteral("Прослушать"));
        }
        // The playing state is also stored as data under `UserRole + 1`.
        cell->setData(sound->IsPlaying(), Qt::UserRole + 1);
    }
    refreshing_ = wasRefreshing;
}

void TSollo3Frame::RebuildAndFocus(const TSound *sound)
{
    Rebuild();
    // The list index is the row number because `Rebuild` appends rows in list order. A sound not
    // in the list gets no focus.
    const int row = device_.Sounds.IndexOf(sound);
    if (row >= 0)
        view_->setCurrentIndex(model_->index(row, kNameColumn));
}

TSound *TSollo3Frame::FocusedSound() const
{
    const QModelIndex index = view_->currentIndex();
    return index.isValid() ? RowObject<TSound>(index) : nullptr;
}

bool TSollo3Frame::CanDelete() const
{
    return FocusedSound() != nullptr;
}

void TSollo3Frame::Add()
{
    // The row is built and focused before the file dialog opens. If the dialog is cancelled, the
    // sound stays in the list without data.
    TSound *sound = device_.Sounds.Add();
    RebuildAndFocus(sound);
    emit edited();
    ChooseFile(sound);
}

void TSollo3Frame::Delete()
{
    TSound *sound = FocusedSound();
    if (!sound)
        return;
    const int row = device_.Sounds.IndexOf(sound);
    // Playback stops and programs are told to forget the sound while its pointer is still valid,
    // before it is deleted.
    sound->Stop();
    device_.Programs.ForgetSound(sound);
    device_.Sounds.Delete(row);
    Rebuild();
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), kNameColumn));
    emit edited();
}

bool TSollo3Frame::ChooseFile(TSound *sound, bool checked)
{
    FileDialogOptions options;
    options.title = QStringLiteral("Выберите звуковой файл...");
    options.filter = QStringLiteral("Звуковое сообщение (*.wav);;Файл MP3 (*.mp3);;Все файлы (*)");
    const QString path = UserDialogs::ChooseFileToOpen(this, options);
    // A cancelled dialog leaves the sound unchanged and returns `false`.
    if (path.isEmpty())
        return false;
    sound->Stop();
    sound->LoadFromFile(path);
    if (checked) {
        const QString problem = sound->Validate();
        // A file that fails validation is reported and unloaded again. A set too large for memory
        // only gets a warning and stays loaded.
        if (!problem.isEmpty()) {
            UserDialogs::ShowError(this, problem);
            sound->Clear();
        } else if (ExceedsSoundMemory(device_.Sounds.TotalSize())) {
            UserDialogs::ShowWarning(this, MemoryWarning());
        }
    }
    RebuildAndFocus(sound);
    emit edited();
    return true;
}

void TSollo3Frame::SaveData(TSound *sound)
{
    FileDialogOptions options;
    options.title = QStringLiteral("Сохранить звуковой файл как...");
    options.filter = QStringLiteral("Звуковое сообщение (*.wav)");
    // The suggested file name is the name of the file the sound was loaded from.
    options.fileName = QFileInfo(sound->path).fileName();
    const QString path = UserDialogs::ChooseFileToSave(this, options);
    if (path.isEmpty())
        return;
    if (!sound->SaveToFile(path))
        UserDialogs::ShowError(this, QStringLiteral("Не удалось сохранить звуковой файл «%1».").arg(path));
}

void TSollo3Frame::TogglePlay(TSound *sound)
{
    if (!sound || !sound->HasData())
        return;
    if (sound->IsPlaying()) {
        sound->Stop();
    } else {
        // Other sounds are stopped first, so at most one sound from this list plays at a time.
        StopAll();
        sound->Play(*output_);
    }
    // The icons are updated here right away rather than waiting for a `playingChanged` signal.
    UpdatePlayIcons();
}

void TSollo3Frame::StopAll()
{
    for (int i = 0; i < device_.Sounds.Count(); ++i)
        device_.Sounds.At(i)->Stop();
}

QRect TSollo3Frame::FolderIconRect(const QModelIndex &index) const
{
    return IconRectIn(view_->visualRect(index.siblingAtColumn(kSoundColumn)));
}

bool TSollo3Frame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_->viewport()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
            // `position()` is in viewport coordinates, the same as `indexAt` and `visualRect`.
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = view_->indexAt(pos);
            const bool overIcon =
                index.isValid() && index.column() == kSoundColumn && FolderIconRect(index).contains(pos);
            if (overIcon)
                view_->viewport()->setCursor(Qt::PointingHandCursor);
            else
                view_->viewport()->unsetCursor();
            if (overIcon && event->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                TSound *sound = RowObject<TSound>(index);
                // The dialog is modal: open it once the click is over.
                QTimer::singleShot(0, this, [this, sound] {
                    if (device_.Sounds.IndexOf(sound) >= 0)
                        ChooseFile(sound);
                });
            }
        }
    }
    // Events are always passed on, so clicks still reach the view and its `clicked` signal.
    return TSolloEditor::eventFilter(watched, event);
}

void TSollo3Frame::ShowMenu(const QPoint &pos)
{
    const QModelIndex index = view_->indexAt(pos);
    // A right-click on a row makes that row current, so the menu's actions apply to it. A click on
    // empty space keeps the previous current row.
    if (index.isValid())
        view_->setCurrentIndex(index);
    pmSolloSounds_->popup(view_->viewport()->mapToGlobal(pos));
}

void TSollo3Frame::OnClicked(const QModelIndex &index)
{
    // Clicking the play cell starts or stops that row's sound.
    if (index.column() == kPlayColumn)
        TogglePlay(RowObject<TSound>(index));
}

void TSollo3Frame::OnItemChanged(QStandardItem *item)
{
    if (refreshing_)
        return;
    TSound *sound = RowObject<TSound>(item->index());
    if (!sound)
        return;
    // Tooltip and shown-text changes raise `itemChanged` again, and this flag makes that nested
    // call return early.
    refreshing_ = true; // the hints below change the items again
    if (item->column() == kNameColumn) {
        sound->name = item->text();
        item->setToolTip(sound->name);
    } else if (item->column() == kVolumeColumn) {
        // Out-of-range values are pulled into −100…100, so 150 is stored as 100. That range fits
        // the `int8` field.
        const int volume = std::clamp(item->data(Qt::EditRole).toInt(), -100, 100);
        sound->volume = static_cast<std::int8_t>(volume);
        item->setData(VolumeText(volume), kShownTextRole);
        item->setToolTip(QStringLiteral("Громкость: %1").arg(VolumeText(volume)));
    }
    refreshing_ = false;
    // Only name and volume changes count as edits.
    if (item->column() == kNameColumn || item->column() == kVolumeColumn)
        emit edited();
}

} // namespace vantor::sollo
