/*
 * Shows one colour's sound programs as a two-level tree, with program rows holding their tacts as
 * child rows, and draws the selected program as a chart below. Rebuild sorts the device's whole
 * program list, refills the model from scratch and puts focus back on the same program or tact
 * object. Edits come back through OnItemChanged, which writes the value into that object and
 * schedules another Rebuild, so order, ranges and durations are always recomputed from the model
 * objects. Rows are tied to their objects with SetRowObject and RowObject, and kIsTactRole on
 * column 0 tells tact rows from program rows. While refreshing_ is set, the frame's own changes to
 * cells are not written back.
 */
#include "devices/sollo/Sollo3Progs.h"

#include "devices/sollo/ProgramChartView.h"
#include "devices/sollo/SolloConfig.h"
#include "devices/sollo/SolloValueCell.h"
#include "devices/sollo/SoundProgramTexts.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vantor::sollo {
namespace {

// Set to true only on column 0 of tact rows; program rows never set it, so their data is invalid
// and reads as false.
constexpr int kIsTactRole = Qt::UserRole + 41;

// For cells with no value of their own: the text serves as both the stored value and the display.
QStandardItem *TextCell(const QString &text)
{
    return new ValueCell(text, text, false);
}

// A tact without a sound, or whose sound has no data, counts as 0 ms in the program total and in
// the chart.
std::int64_t SoundMs(const TSound *sound)
{
    return sound && sound->HasData() ? sound->facts.durationMs : 0;
}

// The role lives only in column 0, so any cell of a row is first moved to that column.
bool IsTact(const QModelIndex &index)
{
    return index.siblingAtColumn(0).data(kIsTactRole).toBool();
}

} // namespace

// The model's six columns follow the Column enum, from kNumberColumn to kRepeatsColumn.
TSollo3ProgsFrame::TSollo3ProgsFrame(TRodadodDevice &device, int colour, QWidget *parent)
    : TSolloEditor(device, parent), colour_(colour), view_(new SolloTreeView),
      model_(new QStandardItemModel(0, 6, this)), chart_(new ProgramChartView)
{
    // Any colour other than kRed gets the green frame's name.
    setObjectName(colour == kRed ? QStringLiteral("fSollo3ProgsRedFrame")
                                 : QStringLiteral("fSollo3ProgsGreenFrame"));
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("№"), QStringLiteral("Тип отсчета"), QStringLiteral("Время начала действия"),
         QStringLiteral("Звуковой файл"), QStringLiteral("Длит."), QStringLiteral("Кол-во повторов")});
    view_->setObjectName(QStringLiteral("vtSollo3Progs"));
    view_->setModel(model_);
    SetUpScheduleView(*view_, 6);
    view_->setAlternatingRowColors(false);
    view_->setColumnWidth(kNumberColumn, 70);
    view_->setColumnWidth(kTypeColumn, 150);
    view_->setColumnWidth(kStartColumn, 170);
    view_->setColumnWidth(kSoundColumn, 240);
    view_->setColumnWidth(kDurationColumn, 90);

    // 0..255 matches the std::uint8_t of a program's start; the offset delegate below has the same
    // range for a tact's std::uint8_t offset.
    auto *start = new widgets::IntegerCellDelegate(0, 255, view_);
    auto *countType = new widgets::ListCellDelegate(view_);
    countType->setChoices(CountTypeNames());
    auto *offset = new widgets::IntegerCellDelegate(0, 255, view_);
    auto *sounds = new widgets::ListCellDelegate(view_);
    // Choices are built each time the editor opens, so newly loaded sounds appear at once. The
    // value is the sound's 1-based position in the whole list, and empty sounds are skipped
    // without renumbering: with sounds 1 and 3 loaded, the choices carry 0, 1 and 3. OnItemChanged
    // turns the value back into At(value - 1).
    sounds->setChoiceProvider([this](const QModelIndex &) {
        QList<widgets::CellChoice> choices{{NoSoundText(), 0}};
        for (int i = 0; i < device_.Sounds.Count(); ++i) {
            const TSound *sound = device_.Sounds.At(i);
            if (sound->HasData())
                choices.push_back({SoundChoiceText(*sound, i + 1), i + 1});
        }
        return choices;
    });
    // -1 is kEndlessRepeats; OnItemChanged clamps to the same range.
    auto *repeats = new widgets::IntegerCellDelegate(-1, 100, view_);
    startDelegate_ = start;
    countTypeDelegate_ = countType;
    offsetDelegate_ = offset;
    soundDelegate_ = sounds;
    repeatsDelegate_ = repeats;
    // On a program row only the type column is editable, and it holds the program's start. Tact
    // rows edit count type, offset, sound and repeats; the number and duration columns have no
    // delegate on either kind of row.
    view_->setDelegateChooser(
        [this](const QModelIndex &index) -> QAbstractItemDelegate * {
            if (!IsTact(index))
                return index.column() == kTypeColumn ? startDelegate_ : nullptr;
            switch (index.column()) {
            case kTypeColumn: return countTypeDelegate_;
            case kStartColumn: return offsetDelegate_;
            case kSoundColumn: return soundDelegate_;
            case kRepeatsColumn: return repeatsDelegate_;
            default: return nullptr;
            }
        },
        {startDelegate_, countTypeDelegate_, offsetDelegate_, soundDelegate_, repeatsDelegate_});

    chart_->setObjectName(QStringLiteral("pbSollo3Chart"));
    auto *group = new QGroupBox(QStringLiteral("Программы"));
    auto *groupLayout = new QVBoxLayout(group);
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(view_);
    splitter->addWidget(chart_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);
    chart_->setMinimumHeight(150);
    splitter->setSizes({360, 220});
    groupLayout->addWidget(splitter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);

    connect(model_, &QStandardItemModel::itemChanged, this, &TSollo3ProgsFrame::OnItemChanged);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TSollo3ProgsFrame::OnCurrentChanged);
}

TSollo3ProgsFrame::~TSollo3ProgsFrame() = default;

void TSollo3ProgsFrame::Rebuild()
{
    // Commits an open editor before its row is removed.
    view_->FinishEditing();
    const QModelIndex current = view_->currentIndex();
    // Focus is remembered by object and column, because every index is invalidated when the rows
    // are removed.
    const void *focused = current.isValid() ? RowObject<void>(current) : nullptr;
    const int focusedColumn = current.isValid() ? current.column() : 0;

    refreshing_ = true;
    // Sorting the whole list orders both colours and sets each nextStart, which the range text and
    // the chart read.
    device_.Programs.Sort();
    model_->removeRows(0, model_->rowCount());
    const std::vector<TSollo3Prog *> programs = device_.Programs.OfColour(colour_);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        TSollo3Prog *prog = programs[p];
        std::int64_t totalMs = 0;
        QList<QList<QStandardItem *>> tactRows;
        for (int t = 0; t < prog->Count(); ++t) {
            TSollo3ProgItem *tact = prog->At(t);
            // IndexOf gives -1 for a tact without a sound, so its position is 0, the same value as
            // the "no sound" choice.
            const int position = device_.Sounds.IndexOf(tact->sound) + 1;
            // For example, tacts playing 1500 ms and 2000 ms give the program row 3500 ms.
            totalMs += SoundMs(tact->sound);
            QStandardItem *first = TextCell(QString());
            SetRowObject(*first, tact);
            first->setData(true, kIsTactRole);
            // The cell stays blank without a sound; a sound without data shows a duration of 0.
            const QString duration = tact->sound ? FormatSoundDuration(SoundMs(tact->sound)) : QString();
            tactRows.push_back(
                {first, new ValueCell(tact->countType, CountTypeNames().value(tact->countType), true),
                 new ValueCell(int(tact->offset), QString::number(tact->offset), true),
                 new ValueCell(position, TactSoundText(tact->sound, position), true), TextCell(duration),
                 new ValueCell(int(tact->repeats), RepeatsText(tact->repeats), true)});
        }
        // Column 1 of a program row holds its start, shown as the range up to nextStart; its other
        // columns are only text.
        QStandardItem *number = TextCell(QString::number(p + 1));
        SetRowObject(*number, prog);
        QList<QStandardItem *> row{
            number,
            new ValueCell(int(prog->start), ProgramRangeText(prog->start, prog->nextStart), true),
            TextCell(QString()),
            TextCell(QString()),
            TextCell(FormatSoundDuration(totalMs)),
            TextCell(QString())};
        // The tact rows hang under column 0 of the program row before that row enters the model.
        for (const QList<QStandardItem *> &tactRow : tactRows)
            number->appendRow(tactRow);
        model_->appendRow(row);
    }
    view_->expandAll();
    refreshing_ = false;
    // If the remembered object no longer exists, no index matches and nothing is focused.
    if (focused) {
        const QModelIndex index = IndexOf(focused);
        if (index.isValid())
            view_->setCurrentIndex(index.siblingAtColumn(focusedColumn));
    }
    UpdateLook();
    UpdateChart();
    emit actionsChanged();
}

QModelIndex TSollo3ProgsFrame::IndexOf(const void *object) const
{
    // Searches the stored pointers, child rows included, and returns the first match; the pointer
    // is compared as a quintptr, so object must be the very address stored by SetRowObject.
    const QModelIndexList found = model_->match(model_->index(0, 0), kObjectRole,
                                                QVariant::fromValue(reinterpret_cast<quintptr>(object)), 1,
                                                Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

void TSollo3ProgsFrame::Focus(const void *object)
{
    const QModelIndex index = IndexOf(object);
    if (index.isValid())
        view_->setCurrentIndex(index);
}

TSollo3Prog *TSollo3ProgsFrame::SelectedProgram() const
{
    QModelIndex index = view_->currentIndex();
    if (!index.isValid())
        return nullptr;
    // A tact row resolves to its parent program row.
    index = index.siblingAtColumn(0);
    if (IsTact(index))
        index = index.parent();
    return RowObject<TSollo3Prog>(index);
}

bool TSollo3ProgsFrame::CanDelete() const
{
    return view_->currentIndex().isValid() || view_->selectionModel()->hasSelection();
}

void TSollo3ProgsFrame::Add()
{
    const QModelIndex current = view_->currentIndex();
    const void *added = nullptr;
    // With a tact focused, a default tact joins that tact's program. Otherwise a new program of
    // this colour with start 0 and one default tact is added, even when a program row is focused.
    // Rebuild then sorts the new item into place, and focus follows it by object.
    if (current.isValid() && IsTact(current)) {
        TSollo3Prog *prog = RowObject<TSollo3Prog>(current.siblingAtColumn(0).parent());
        added = prog->Add();
    } else {
        TSollo3Prog *prog = device_.Programs.Add(colour_);
        prog->Add();
        added = prog;
    }
    Rebuild();
    Focus(added);
    emit edited();
}

void TSollo3ProgsFrame::Delete()
{
    QModelIndexList selected = view_->selectionModel()->selectedRows();
    // With a selection, only the first selected row is deleted.
    QModelIndex index = selected.isEmpty() ? view_->currentIndex() : selected.first();
    if (!index.isValid())
        return;
    index = index.siblingAtColumn(0);
    if (IsTact(index)) {
        TSollo3Prog *prog = RowObject<TSollo3Prog>(index.parent());
        const int at = prog->IndexOf(RowObject<TSollo3ProgItem>(index));
        if (at >= 0)
            prog->Delete(at);
        Rebuild();
        // After a tact is deleted, focus moves to its program.
        Focus(prog);
    } else {
        // The program's tacts go with it, since the program owns them.
        const int at = device_.Programs.IndexOf(RowObject<TSollo3Prog>(index));
        if (at >= 0)
            device_.Programs.Delete(at);
        // Clearing the current index leaves Rebuild nothing to restore, since the object it would
        // remember is the program just freed.
        view_->setCurrentIndex({});
        Rebuild();
        // Focus stays at the same row number, or at the new last row: deleting row 2 of three
        // leaves two rows, and min(2, 1) focuses row 1.
        if (model_->rowCount() > 0)
            view_->setCurrentIndex(model_->index(std::min(index.row(), model_->rowCount() - 1), 0));
    }
    emit edited();
}

void TSollo3ProgsFrame::OnItemChanged(QStandardItem *item)
{
    // Ignores changes the frame makes itself, such as filling rows or recolouring cells.
    if (refreshing_)
        return;
    const QModelIndex index = item->index();
    const int value = item->data(Qt::EditRole).toInt();
    if (IsTact(index)) {
        TSollo3ProgItem *tact = RowObject<TSollo3ProgItem>(index);
        switch (item->column()) {
        // Any value other than kFromEnd is stored as kFromStart.
        case kTypeColumn: tact->countType = value == kFromEnd ? kFromEnd : kFromStart; break;
        case kStartColumn: tact->offset = static_cast<std::uint8_t>(value); break;
        case kSoundColumn:
            // The value is the 1-based position given by the sound delegate; 0 or anything out of
            // range leaves the tact without a sound.
            tact->sound =
                value > 0 && value <= device_.Sounds.Count() ? device_.Sounds.At(value - 1) : nullptr;
            break;
        case kRepeatsColumn: tact->repeats = static_cast<std::int8_t>(std::clamp(value, -1, 100)); break;
        default: return;
        }
    } else if (item->column() == kTypeColumn) {
        // On a program row the type column carries the start; changes to other columns of a
        // program row are ignored.
        RowObject<TSollo3Prog>(index)->start = static_cast<std::uint8_t>(value);
    } else {
        return;
    }
    // The rows are rebuilt in order once the editor has let go of the cell.
    QTimer::singleShot(0, this, [this] { Rebuild(); });
    emit edited();
}

void TSollo3ProgsFrame::OnCurrentChanged()
{
    UpdateLook();
    UpdateChart();
    emit actionsChanged();
}

void TSollo3ProgsFrame::UpdateLook()
{
    const TSollo3Prog *selected = SelectedProgram();
    const bool wasRefreshing = refreshing_;
    // setForeground and setFont emit itemChanged, which would otherwise write the cells back and
    // schedule another Rebuild. The old flag is restored, not cleared, so a call made inside
    // Rebuild leaves refreshing_ as Rebuild set it.
    refreshing_ = true;
    for (int p = 0; p < model_->rowCount(); ++p) {
        QStandardItem *programCell = model_->item(p, 0);
        const bool isSelected = RowObject<TSollo3Prog>(programCell->index()) == selected;
        // The selected program and all its tact rows turn red, the rest dark blue; only
        // program-row cells are made bold.
        const QBrush brush(isSelected ? QColor(Qt::red) : QColor(Qt::darkBlue));
        for (int c = 0; c < model_->columnCount(); ++c) {
            QStandardItem *cell = model_->item(p, c);
            cell->setForeground(brush);
            QFont font = cell->font();
            font.setBold(true);
            cell->setFont(font);
            for (int t = 0; t < programCell->rowCount(); ++t)
                if (QStandardItem *tactCell = programCell->child(t, c))
                    tactCell->setForeground(brush);
        }
    }
    refreshing_ = wasRefreshing;
}

void TSollo3ProgsFrame::UpdateChart()
{
    const TSollo3Prog *prog = SelectedProgram();
    // With nothing focused, or a model with no rows, the chart is emptied.
    if (!prog) {
        chart_->Clear();
        return;
    }
    std::vector<TChartTactInput> tacts;
    for (int t = 0; t < prog->Count(); ++t) {
        const TSollo3ProgItem *tact = prog->At(t);
        TChartTactInput input;
        input.fromEnd = tact->countType == kFromEnd;
        input.offset = tact->offset;
        input.soundMs = SoundMs(tact->sound);
        input.repeats = tact->repeats;
        // Only tacts with a sound get a label, numbered by their 1-based position in the sound
        // list.
        if (tact->sound)
            input.label = TactSoundText(tact->sound, device_.Sounds.IndexOf(tact->sound) + 1);
        tacts.push_back(input);
    }
    // nextStart is 0 for the last program of its colour, which runs to the end of its phase.
    chart_->SetChart(BuildProgramChart(prog->nextStart, tacts));
}

} // namespace vantor::sollo
