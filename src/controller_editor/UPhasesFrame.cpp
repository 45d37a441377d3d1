/*
 * Builds the editor for one phase: a name field and number spin boxes bound to the phase's fields,
 * above a table of its entries that PhaseEntriesModel serves, with one delegate per column. Every
 * edit is written straight into the phase and then announced with edited. The number goes through
 * the object's renumbering, and the frame then asks for a refresh because the order of the phases
 * may have changed. Refresh copies the phase back into the fields with their signals blocked, so
 * showing a value never counts as an edit, and then reloads the entry model.
 */
#include "controller_editor/UPhasesFrame.h"

#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/VantorConfig.h"
#include "controller_editor/PhaseEntriesModel.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vantor {
namespace {

// "Состояние": the cell is its colour, also on the selected row; a left click or
// Space switches the entry.
class StateCellDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the entry model: the switching is done by its ToggleState, not by
    // writing data through the view.
    StateCellDelegate(PhaseEntriesModel &model, QObject *parent) : QStyledItemDelegate(parent), model_(model)
    {}

    // Paints only the colour the model gives as BackgroundRole, inset by one pixel, with no text.
    // This holds on a selected row too, so the state stays visible there. Focus adds a 2-pixel
    // highlight frame drawn inside the cell.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QColor colour = index.data(Qt::BackgroundRole).value<QColor>();
        painter->fillRect(option.rect.adjusted(1, 1, -1, -1), colour);
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
            painter->restore();
        }
    }

    // With no editor, double clicks and edit keys open nothing; the state changes only through
    // editorEvent.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

protected:
    // Only a left-button release inside this cell, or the Space key, toggles the entry.
    // ToggleState's result tells the view whether the event was used. All other events return
    // false and get the view's normal handling.
    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint()))
                return model_.ToggleState(index.row());
        } else if (event->type() == QEvent::KeyPress) {
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
                return model_.ToggleState(index.row());
        }
        return false;
    }

private:
    PhaseEntriesModel &model_;
};

// Keyboard tracking is off, so valueChanged fires on Enter, on focus loss or on arrow steps, not
// on each keystroke. Typing "12" therefore never first writes 1 into the phase, and for the number
// field it never renumbers the phase to 1 on the way.
QSpinBox *MakeSpin(const char *name, int minimum, int maximum, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setMinimumWidth(90);
    spin->setKeyboardTracking(false); // a value is taken when typing is finished
    return spin;
}

} // namespace

TfrmPhases::TfrmPhases(TVantorConfig &config, TSOObject &object, TPhaseSO &phase, QWidget *parent)
    : TObjectItemFrame(parent), object_(object), phase_(phase)
{
    setObjectName(QStringLiteral("frmPhases"));
    auto *top = new QGroupBox(this);
    top->setObjectName(QStringLiteral("gbxPhase"));
    edPhaseName_ = new QLineEdit(top);
    edPhaseName_->setObjectName(QStringLiteral("edPhaseName"));
    edPhaseName_->setMinimumWidth(260);
    // The 0..65535 range matches the std::uint16_t casts that the handlers below apply to Tmin and
    // Takk; phase numbers run from 1 to 255.
    edPhaseTmin_ = MakeSpin("edPhaseTmin", 0, 65535, top);
    edPhaseTmin_->setSuffix(QStringLiteral(" с"));
    edPhaseTakk_ = MakeSpin("edPhaseTakk", 0, 65535, top);
    edPhaseTakk_->setSuffix(QStringLiteral(" с"));
    edPhaseNumber_ = MakeSpin("edPhaseNumber", 1, 255, top);

    auto *grid = new QGridLayout(top);
    grid->setHorizontalSpacing(10);
    const auto label = [top](const QString &text) {
        auto *l = new QLabel(text, top);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Наименование :")), 0, 0);
    grid->addWidget(edPhaseName_, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Номер фазы :")), 0, 4);
    grid->addWidget(edPhaseNumber_, 0, 5);
    grid->addWidget(label(QStringLiteral("Т мин :")), 1, 0);
    grid->addWidget(edPhaseTmin_, 1, 1);
    grid->addWidget(label(QStringLiteral("Тэкип :")), 1, 2);
    grid->addWidget(edPhaseTakk_, 1, 3);
    grid->setColumnStretch(6, 1);

    entries_ = new PhaseEntriesModel(config, phase, this);
    sgEntries_ = new widgets::InPlaceTableView(this);
    sgEntries_->setObjectName(QStringLiteral("sgPhaseEntries"));
    sgEntries_->setModel(entries_);
    sgEntries_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgEntries_->verticalHeader()->hide();
    sgEntries_->verticalHeader()->setDefaultSectionSize(24);
    sgEntries_->setItemDelegateForColumn(PhaseEntriesModel::kStateColumn,
                                         new StateCellDelegate(*entries_, sgEntries_));
    // The entry columns Tmin and Takk take the same 0..65535 range as the top fields; the priority
    // column takes 0..255.
    for (int column : {int(PhaseEntriesModel::kTminColumn), int(PhaseEntriesModel::kTakkColumn)})
        sgEntries_->setItemDelegateForColumn(column, new widgets::IntegerCellDelegate(0, 65535, sgEntries_));
    sgEntries_->setItemDelegateForColumn(PhaseEntriesModel::kPriorityColumn,
                                         new widgets::IntegerCellDelegate(0, 255, sgEntries_));
    // The algorithm choices are a fixed list built once from kPhaseAlgorithmTexts.
    auto *algorithms = new widgets::ListCellDelegate(sgEntries_);
    QStringList algorithmTexts;
    for (const char *text : kPhaseAlgorithmTexts)
        algorithmTexts << QString::fromUtf8(text);
    algorithms->setChoices(algorithmTexts);
    sgEntries_->setItemDelegateForColumn(PhaseEntriesModel::kAlgorithmColumn, algorithms);
    auto *triggers = new widgets::ListCellDelegate(sgEntries_);
    // The trigger choices are built each time the editor opens, from the configuration's trigger
    // count at that moment, so triggers added later still appear. The values are 1-based: with 3
    // triggers the choices carry 1, 2 and 3, each captioned by TriggerCaption of that value. The
    // lambda keeps a pointer to config, so the configuration must outlive this view.
    TVantorConfig *c = &config;
    triggers->setChoiceProvider([c](const QModelIndex &) {
        QList<widgets::CellChoice> choices;
        for (int i = 0; i < c->Triggers.Count(); ++i)
            choices.append({QString::fromStdString(TriggerCaption(i + 1)), i + 1});
        return choices;
    });
    sgEntries_->setItemDelegateForColumn(PhaseEntriesModel::kTriggerColumn, triggers);

    QHeaderView *header = sgEntries_->horizontalHeader();
    header->setMinimumSectionSize(40);
    header->resizeSection(PhaseEntriesModel::kTypeColumn, 70);
    header->resizeSection(PhaseEntriesModel::kStateColumn, 80);
    header->resizeSection(PhaseEntriesModel::kTminColumn, 70);
    header->resizeSection(PhaseEntriesModel::kTakkColumn, 70);
    header->resizeSection(PhaseEntriesModel::kAlgorithmColumn, 210);
    header->resizeSection(PhaseEntriesModel::kTriggerColumn, 80);
    header->resizeSection(PhaseEntriesModel::kPriorityColumn, 84);
    header->setStretchLastSection(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(top);
    layout->addWidget(sgEntries_, 1);

    // The name is written only when the text differs, so leaving the field without a change emits
    // no edited.
    connect(edPhaseName_, &QLineEdit::editingFinished, this, [this] {
        const std::string name = edPhaseName_->text().toStdString();
        if (name == phase_.Name)
            return;
        phase_.Name = name;
        emit edited();
    });
    // Tmin and Takk emit edited on every value change; Refresh blocks these signals, so loading
    // the phase does not count as an edit.
    connect(edPhaseTmin_, &QSpinBox::valueChanged, this, [this](int value) {
        phase_.Tmin = static_cast<std::uint16_t>(value);
        emit edited();
    });
    connect(edPhaseTakk_, &QSpinBox::valueChanged, this, [this](int value) {
        phase_.Takk = static_cast<std::uint16_t>(value);
        emit edited();
    });
    connect(edPhaseNumber_, &QSpinBox::valueChanged, this, &TfrmPhases::TakeNumber);
    // Edits made in the entry table reach the object frame through this frame's own edited signal.
    connect(entries_, &PhaseEntriesModel::edited, this, &TObjectItemFrame::edited);

    Refresh();
}

TVantorObject &TfrmPhases::Item() const
{
    return phase_;
}

// Setting the name text only when it differs leaves the field as it is while the name is
// unchanged. The blockers keep the handlers above from writing the phase's own values back and
// emitting edited.
void TfrmPhases::Refresh()
{
    {
        const QSignalBlocker b1(edPhaseName_), b2(edPhaseTmin_), b3(edPhaseTakk_), b4(edPhaseNumber_);
        if (edPhaseName_->text().toStdString() != phase_.Name)
            edPhaseName_->setText(QString::fromStdString(phase_.Name));
        edPhaseTmin_->setValue(phase_.Tmin);
        edPhaseTakk_->setValue(phase_.Takk);
        edPhaseNumber_->setValue(phase_.Number);
    }
    entries_->Reload();
}

// An unchanged number returns at once. This also covers values that a refresh sets.
void TfrmPhases::TakeNumber(int typed)
{
    if (typed == phase_.Number)
        return;
    // A number another phase has is replaced by the numbering rule; the field shows
    // the number the phase took.
    const int taken = object_.RenumberPhase(&phase_, typed);
    {
        const QSignalBlocker blocker(edPhaseNumber_);
        edPhaseNumber_->setValue(taken);
    }
    emit refreshRequested();
    emit edited();
}

} // namespace vantor
