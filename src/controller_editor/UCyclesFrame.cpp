/*
 * Implements the cycle page. The constructor builds the coordination controls, the in-place step
 * table and the bottom panel, then connects step, coordination, trigger-tick and cycle-count edits
 * to RefreshTimeline. RefreshTimeline packs the object, cycle number, duration and ticked triggers
 * into a TimelineRequest, runs it through the model library when one is loaded, and gives the
 * result to the paint box through Picture. The items of cblTriggers_ and listedTriggers_ must stay
 * in step, because ticked rows are mapped back to triggers by position. The PlanFrameBase
 * overrides let the shared frame add, delete and renumber steps and rename the cycle.
 */
#include "controller_editor/UCyclesFrame.h"

#include "app/UserDialogs.h"
#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "controller_editor/CycleStepsModel.h"
#include "models/ModelBridge.h"
#include "models/ModelLibrary.h"
#include "models/TimelineView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace vantor {

TfrmCycles::TfrmCycles(TVantorConfig &config, TSOObject &object, TCycle &cycle, QWidget *parent)
    : PlanFrameBase(config, object, QStringLiteral("Номер цикла :"), parent), cycle_(&cycle)
{
    setObjectName(QStringLiteral("frmCycles"));

    cbCoordinated_ = new QCheckBox(QStringLiteral("КУ"));
    cbCoordinated_->setObjectName(QStringLiteral("cbCoordinated"));
    lblOffset_ = new QLabel(QStringLiteral("Смещение :"));
    edOffset_ = new QSpinBox;
    edOffset_->setObjectName(QStringLiteral("edOffset"));
    // With keyboard tracking off, valueChanged fires only when typing is finished, so the model is
    // not rerun on every keystroke.
    edOffset_->setRange(-65535, 65535);
    edOffset_->setSuffix(QStringLiteral(" с"));
    edOffset_->setKeyboardTracking(false);
    extras_->addSpacing(8);
    extras_->addWidget(cbCoordinated_);
    extras_->addWidget(lblOffset_);
    extras_->addWidget(edOffset_);

    model_ = new CycleStepsModel(config_, *cycle_, this);
    list_->setObjectName(QStringLiteral("vtCycles"));
    list_->setModel(model_);
    // The integer editor (0 to 65535) is the default for every column; the algorithm and trigger
    // columns override it with list editors below.
    list_->setItemDelegate(new widgets::IntegerCellDelegate(0, 65535, list_));
    auto *algorithms = new widgets::ListCellDelegate(list_);
    QStringList algorithmTexts;
    for (const char *text : kCycleAlgorithmTexts)
        algorithmTexts << QString::fromUtf8(text);
    algorithms->setChoices(algorithmTexts);
    list_->setItemDelegateForColumn(CycleStepsModel::kAlgorithmColumn, algorithms);
    auto *triggers = new widgets::ListCellDelegate(list_);
    // The choices are rebuilt each time an editor opens, so triggers added on another page show
    // up. Value 0 is "[Нет]" and k is the 1-based trigger number; with two triggers the values are
    // 0, 1 and 2.
    triggers->setChoiceProvider([this](const QModelIndex &) {
        QList<widgets::CellChoice> choices{{QStringLiteral("[Нет]"), 0}};
        for (int k = 1; k <= config_.Triggers.Count(); ++k)
            choices.append({QString::fromStdString(TriggerCaption(k)), k});
        return choices;
    });
    list_->setItemDelegateForColumn(CycleStepsModel::kTriggerColumn, triggers);

    // The step table takes two parts and the timeline panel three parts of the extra height.
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("splCycle"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(list_);
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("pCyclesBottom"));
    BuildBottomPanel(bottom);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout_->addWidget(splitter, 1);

    FinishSetUp();
    // Column 0 keeps its width; columns from kAlgorithmColumn on get 170 pixels and the rest 70.
    for (int column = 1; column < CycleStepsModel::kColumnCount; ++column)
        list_->header()->resizeSection(column, column >= CycleStepsModel::kAlgorithmColumn ? 170 : 70);
    // Fills the controls from the cycle before the handlers below are connected, so loading writes
    // nothing back.
    LoadCoordination();
    FillTriggers();

    // A step edit changes the configuration, so it both reruns the timeline and reports edited; a
    // trigger change only rebuilds the trigger list, which unticks every item.
    connect(model_, &CycleStepsModel::stepEdited, this, [this] {
        RefreshTimeline();
        emit edited();
    });
    connect(model_, &CycleStepsModel::triggerChanged, this, &TfrmCycles::FillTriggers);
    // The offset is meaningful only for a coordinated cycle, so its label and editor are hidden
    // otherwise.
    connect(cbCoordinated_, &QCheckBox::toggled, this, [this](bool on) {
        cycle_->Coordinated = on;
        lblOffset_->setVisible(on);
        edOffset_->setVisible(on);
        RefreshTimeline();
        emit edited();
    });
    connect(edOffset_, &QSpinBox::valueChanged, this, [this](int offset) {
        cycle_->Offset = offset;
        RefreshTimeline();
        emit edited();
    });
    // Ticking a trigger or changing the cycle count only changes the simulation, not the
    // configuration, so these do not emit edited.
    connect(cblTriggers_, &QListWidget::itemChanged, this, [this] { RefreshTimeline(); });
    connect(edCyclesCount_, &QSpinBox::valueChanged, this, [this] { RefreshTimeline(); });
    connect(btnExport_, &QPushButton::clicked, this, &TfrmCycles::ExportTimeline);
}

TfrmCycles::~TfrmCycles() = default;

// Lays out the timeline (with its truncation notice above it) on the left and the fixed-width
// trigger column on the right.
void TfrmCycles::BuildBottomPanel(QWidget *panel)
{
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    lblTimelineLimit_ = new QLabel;
    lblTimelineLimit_->setObjectName(QStringLiteral("lblTimelineLimit"));
    lblTimelineLimit_->setStyleSheet(QStringLiteral("color: #a04000;"));
    lblTimelineLimit_->setWordWrap(true);
    // Stays hidden until RefreshTimeline finds the timeline truncated.
    lblTimelineLimit_->hide();
    left->addWidget(lblTimelineLimit_);
    scrlbxTimeLine_ = new QScrollArea;
    scrlbxTimeLine_->setObjectName(QStringLiteral("scrlbxTimeLine"));
    scrlbxTimeLine_->setBackgroundRole(QPalette::Base);
    scrlbxTimeLine_->setStyleSheet(QStringLiteral("QScrollArea#scrlbxTimeLine { background: white; }"));
    scrlbxTimeLine_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrlbxTimeLine_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrlbxTimeLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pbLineTime_ = new TimelinePaintBox;
    scrlbxTimeLine_->setWidget(pbLineTime_);
    // The paint box keeps its own size and the scroll area scrolls over it instead of squeezing it
    // into the viewport.
    scrlbxTimeLine_->setWidgetResizable(false);
    scrlbxTimeLine_->viewport()->setAutoFillBackground(true);
    scrlbxTimeLine_->viewport()->setStyleSheet(QStringLiteral("background: white;"));
    left->addWidget(scrlbxTimeLine_, 1);
    layout->addLayout(left, 1);

    auto *gbxTriggers = new QGroupBox(QStringLiteral("С учетом триггеров"));
    gbxTriggers->setObjectName(QStringLiteral("gbxTriggers"));
    gbxTriggers->setFixedWidth(170);
    auto *column = new QVBoxLayout(gbxTriggers);
    cblTriggers_ = new QListWidget;
    cblTriggers_->setObjectName(QStringLiteral("cblTriggers"));
    column->addWidget(cblTriggers_, 1);
    column->addWidget(new QLabel(QStringLiteral("Кол-во циклов:")));
    edCyclesCount_ = new QSpinBox;
    edCyclesCount_->setObjectName(QStringLiteral("edCyclesCount"));
    edCyclesCount_->setRange(1, 255);
    // Five cycles are simulated until the user picks another count from 1 to 255.
    edCyclesCount_->setValue(5);
    edCyclesCount_->setKeyboardTracking(false);
    column->addWidget(edCyclesCount_);
    btnExport_ = new QPushButton(QStringLiteral("Экспорт..."));
    btnExport_->setObjectName(QStringLiteral("btnExport"));
    btnExport_->setToolTip(QStringLiteral("Сохранить временную диаграмму в PNG, SVG или CSV"));
    column->addWidget(btnExport_);
    layout->addWidget(gbxTriggers);
}

// The model is re-tied before Reload so the table reads the new cycle's steps.
void TfrmCycles::SetCycle(TCycle &cycle)
{
    cycle_ = &cycle;
    model_->SetCycle(cycle);
    Reload();
    LoadCoordination();
    FillTriggers();
    RefreshTimeline();
}

void TfrmCycles::Refresh()
{
    Reload();
    LoadCoordination();
    FillTriggers();
    RefreshTimeline();
}

TVantorObject &TfrmCycles::Item() const
{
    return *cycle_;
}

int TfrmCycles::Tag() const
{
    return cycle_->Number;
}

// The blockers keep the toggled and valueChanged handlers from writing the same values back and
// emitting edited.
void TfrmCycles::LoadCoordination()
{
    const QSignalBlocker checkBlocker(cbCoordinated_);
    const QSignalBlocker offsetBlocker(edOffset_);
    cbCoordinated_->setChecked(cycle_->Coordinated);
    edOffset_->setValue(cycle_->Offset);
    lblOffset_->setVisible(cycle_->Coordinated);
    edOffset_->setVisible(cycle_->Coordinated);
}

void TfrmCycles::FillEntryMenu(QMenu &menu, int row)
{
    // The chosen phase is stored in the clicked row; the trigger list and timeline are rebuilt
    // because both are derived from the cycle's steps.
    AddTargetMenus(menu, object_, kRefPhase, [this, row](std::uint8_t, TVantorObject *target) {
        model_->SetPhase(row, dynamic_cast<TPhaseSO *>(target));
        FillTriggers();
        RefreshTimeline();
    });
}

void TfrmCycles::FillTriggers()
{
    // Blocked so clearing and adding items does not fire itemChanged, and with it RefreshTimeline,
    // once per item.
    const QSignalBlocker blocker(cblTriggers_);
    cblTriggers_->clear();
    listedTriggers_ = CycleTriggers(*cycle_);
    for (TTrigger *trigger : listedTriggers_) {
        // Captions use the 1-based position of the trigger in the configuration.
        auto *item = new QListWidgetItem(
            QString::fromStdString(TriggerCaption(config_.Triggers.IndexOf(trigger) + 1)), cblTriggers_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// The picture points into timeline_ rather than copying the steps, so it is valid only until the
// next RefreshTimeline.
TimelinePicture TfrmCycles::Picture() const
{
    TimelinePicture picture;
    picture.steps = &timeline_.steps;
    picture.seconds = timeline_.seconds;
    for (const std::string &label : ObjectDirectionLabels(object_))
        picture.labels << QString::fromStdString(label);
    return picture;
}

void TfrmCycles::RefreshTimeline()
{
    // StepTimeline: the model runs the cycle on the configuration as it is now.
    TimelineRequest request;
    request.soIndex = config_.Objects.IndexOf(&object_);
    request.cycleNumber = Tag();
    request.seconds = TimelineSeconds(edCyclesCount_->value(), *cycle_);
    request.directions = object_.Directions.Count();
    // One flag per configured trigger. Row k of the list stands for listedTriggers_[k]; with three
    // triggers and rows showing triggers 1 and 3, ticking row 1 gives index 2 and flags {0, 0, 1}.
    request.triggers.assign(static_cast<std::size_t>(config_.Triggers.Count()), 0);
    for (int k = 0; k < cblTriggers_->count(); ++k)
        if (cblTriggers_->item(k)->checkState() == Qt::Checked &&
            k < static_cast<int>(listedTriggers_.size()))
            if (const int index = config_.Triggers.IndexOf(listedTriggers_[static_cast<std::size_t>(k)]);
                index >= 0)
                request.triggers[static_cast<std::size_t>(index)] = 1;
    if (const ModelLibrary *library = ModelLibrary::Current()) {
        timeline_ = StepTimeline(ModelBridge(*library), GetConfigJson(config_), request);
    } else {
        // Without a model library the timeline is empty, but still records the requested length
        // and the length clipped to kTimelineMaxSeconds.
        timeline_ = TTimeLine{};
        timeline_.requestedSeconds = request.seconds;
        timeline_.seconds = std::min(request.seconds, kTimelineMaxSeconds);
    }

    // PaintTimeline: the box takes the picture's size and paints what is exposed.
    pbLineTime_->SetPicture(Picture());
    // The notice shows the shown and the requested seconds only when the timeline was cut short.
    lblTimelineLimit_->setVisible(timeline_.Truncated());
    if (timeline_.Truncated())
        lblTimelineLimit_->setText(
            QStringLiteral("Показаны первые %1 с из %2 с: диаграмма ограничена сутками.")
                .arg(timeline_.seconds)
                .arg(timeline_.requestedSeconds));
}

void TfrmCycles::ExportTimeline()
{
    FileDialogOptions options;
    options.title = QStringLiteral("Экспорт временной диаграммы");
    options.filter = QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg);;Таблица CSV (*.csv)");
    options.defaultSuffix = QStringLiteral("png");
    options.fileName = QStringLiteral("Цикл %1.png").arg(Tag());
    const QString path = UserDialogs::ChooseFileToSave(this, options);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    // The directions' labels go into the picture and their numbers are passed separately; a
    // failure is reported with SaveTimeline's error text.
    if (!SaveTimeline(Picture(), ObjectDirectionNumbers(config_, object_), path, &error))
        UserDialogs::ShowError(this, error);
}

void TfrmCycles::showEvent(QShowEvent *event)
{
    PlanFrameBase::showEvent(event);
    RefreshTimeline(); // the page is shown again: other pages may have changed the configuration
}

QString TfrmCycles::ItemName() const
{
    return QString::fromStdString(cycle_->Name);
}

void TfrmCycles::SetItemName(const QString &name)
{
    cycle_->Name = name.toStdString();
}

int TfrmCycles::Renumber(int typed)
{
    return object_.RenumberCycle(cycle_, typed);
}

int TfrmCycles::EntryCount() const
{
    return cycle_->Steps.Count();
}

std::optional<int> TfrmCycles::AddEntry(std::optional<int> selected)
{
    // With no selection the step is appended. The returned row is clamped to the last step, so a
    // selected row past the end still yields a valid index; with three steps and no selection it
    // is 3.
    const int row = selected.value_or(cycle_->Steps.Count());
    cycle_->InsertStep(row);
    return std::min(row, cycle_->Steps.Count() - 1);
}

void TfrmCycles::DeleteEntry(int row)
{
    // Out-of-range rows are ignored.
    if (row >= 0 && row < cycle_->Steps.Count())
        cycle_->Steps.Delete(row);
}

void TfrmCycles::ReloadEntries()
{
    model_->Reload();
}

void TfrmCycles::EntriesChanged()
{
    // After steps are added or deleted the trigger list and timeline are rebuilt from the cycle.
    FillTriggers();
    RefreshTimeline();
}

} // namespace vantor
