/*
 * Table-cell delegates, each pairing one editor widget with one kind of value: text, integer,
 * decimal, hexadecimal, time of day, day and month, drop-down list, IPv4 address, and a check box
 * drawn and toggled without any editor. Every setEditorData reads the model's EditRole value
 * inside a LoadingGuard, converts and clamps it into the editor's range, and sets the editor only
 * when the value differs, so a refill while editing leaves the cursor alone. Every setModelData
 * writes back in the type the model already held: a text cell gets text, a number cell a number.
 * FormatValue supplies the shown text for values that are not strings, and each editor is hooked
 * through CommitOnChange to one of its change signals.
 */
#include "app/widgets/CellDelegates.h"

#include "app/widgets/HexSpinBox.h"
#include "app/widgets/Ipv4Edit.h"
#include "app/widgets/NumberSpinBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vantor::widgets {

namespace {

// Only a QString counts as text; any other type takes the number branch or is shown through
// toString.
bool IsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// Integer and floating types only; bool is not listed, so a bool value is not a number here.
bool IsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// The first fill of an editor selects its text, so that typing replaces it; later
// fills (the model changed while editing) leave the cursor alone.
void SelectAllOnFirstFill(QAbstractSpinBox *editor)
{
    // The mark lives on the editor itself, so it lasts for that editor's lifetime and each new
    // editor starts unmarked.
    if (!editor->property("vantorFilled").toBool()) {
        editor->setProperty("vantorFilled", true);
        editor->selectAll();
    }
}

// Stores a number in the form the model held it: a text stays a text.
void StoreNumber(QAbstractItemModel *model, const QModelIndex &index, qint64 number)
{
    const QVariant old = index.data(Qt::EditRole);
    // Example: old value "12" (a QString) and number 15 store "15"; old value int 12 stores a
    // qint64 15.
    model->setData(index, IsText(old) ? QVariant(QString::number(number)) : QVariant(number), Qt::EditRole);
}

} // namespace

// ---- text ----

TextCellDelegate::TextCellDelegate(QObject *parent) : CellDelegate(parent)
{}

QWidget *TextCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    // Zero or a negative maxLength_ leaves QLineEdit's own limit.
    if (maxLength_ > 0)
        edit->setMaxLength(maxLength_);
    // An empty pattern means no validator; the validator is parented to the edit, so it goes away
    // with it.
    if (!pattern_.pattern().isEmpty())
        edit->setValidator(new QRegularExpressionValidator(pattern_, edit));
    CommitOnChange(edit, &QLineEdit::textEdited);
    return edit;
}

void TextCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    LoadingGuard guard(*this);
    auto *edit = static_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // Skipping an equal text keeps the cursor and selection where the user left them when the
    // model echoes back a commit.
    if (edit->text() != text)
        edit->setText(text);
}

void TextCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    // With trimmed_ set, leading and trailing blanks are dropped before storing.
    model->setData(index, trimmed_ ? text.trimmed() : text, Qt::EditRole);
}

// ---- integer ----

IntegerCellDelegate::IntegerCellDelegate(int minimum, int maximum, QObject *parent)
    : CellDelegate(parent), minimum_(minimum), maximum_(maximum)
{}

QString IntegerCellDelegate::FormatValue(const QVariant &value, const QModelIndex &) const
{
    // Only numbers get the suffix, e.g. 250 with suffix " ms" shows "250 ms"; a value stored as
    // text is shown unchanged.
    return IsNumber(value) ? QString::number(value.toLongLong()) + suffix_ : value.toString();
}

QWidget *IntegerCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                           const QModelIndex &) const
{
    auto *spin = new IntegerSpinBox(parent);
    spin->setFrame(false);
    spin->setRange(minimum_, maximum_);
    spin->setSuffix(suffix_);
    spin->setAccelerated(true);
    // The cast names the QSpinBox signal so the pointer-to-member resolves on the base class.
    CommitOnChange(static_cast<QSpinBox *>(spin), &QSpinBox::valueChanged);
    return spin;
}

void IntegerCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    LoadingGuard guard(*this);
    auto *spin = static_cast<QSpinBox *>(editor);
    bool ok = false;
    const qint64 number = index.data(Qt::EditRole).toLongLong(&ok);
    // A value that does not convert becomes 0 before clamping; e.g. with range 1..99, "abc" shows
    // 1 and 500 shows 99.
    const int value = static_cast<int>(std::clamp<qint64>(ok ? number : 0, minimum_, maximum_));
    if (spin->value() != value)
        spin->setValue(value);
    SelectAllOnFirstFill(spin);
}

void IntegerCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const
{
    auto *spin = static_cast<IntegerSpinBox *>(editor);
    // Blank is handled before the invalid check, so an emptied spin box is accepted: it stores
    // blankValue_ when set, else the minimum, both clamped; e.g. range 5..60 with no blankValue_
    // stores 5.
    if (spin->cleanText().trimmed().isEmpty()) {
        StoreNumber(model, index, std::clamp(blankValue_.value_or(minimum_), minimum_, maximum_));
        return;
    }
    if (spin->isInvalid())
        return; // not a number of the range: the cell keeps its value
    // interpretText makes value() reflect text typed but not yet applied by the spin box.
    spin->interpretText();
    StoreNumber(model, index, spin->value());
}

// ---- number with decimals ----

NumberCellDelegate::NumberCellDelegate(double minimum, double maximum, int decimals, QObject *parent)
    : CellDelegate(parent), minimum_(minimum), maximum_(maximum), decimals_(decimals)
{}

// Example with decimals 2: 2.5 gives "2.50" then "2.5"; 3 gives "3.00", then "3.", then "3". With
// decimals 0 nothing is trimmed, so "100" keeps its zeros.
QString NumberCellDelegate::Format(double value, int decimals, const QLocale &locale)
{
    // No group separators: "9,999" reads as a decimal to many engineers.
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'f', decimals);
    const QString point = locale.decimalPoint();
    // The decimal-point check stops zeros of the integer part from being cut when the locale
    // printed no point.
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A small negative that rounds away, e.g. -0.001 with 2 decimals, gives "-0.00", trimmed to
    // "-0", shown as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString NumberCellDelegate::FormatValue(const QVariant &value, const QModelIndex &) const
{
    return IsNumber(value) ? Format(value.toDouble(), decimals_, QLocale()) : value.toString();
}

QWidget *NumberCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *spin = new DecimalSpinBox(parent);
    spin->setFrame(false);
    spin->setDecimals(decimals_);
    spin->setRange(minimum_, maximum_);
    spin->setSingleStep(step_);
    CommitOnChange(static_cast<QDoubleSpinBox *>(spin), &QDoubleSpinBox::valueChanged);
    return spin;
}

void NumberCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    LoadingGuard guard(*this);
    auto *spin = static_cast<QDoubleSpinBox *>(editor);
    // A value that does not convert reads as 0, then is clamped into the range.
    const double value = std::clamp(index.data(Qt::EditRole).toDouble(), minimum_, maximum_);
    if (spin->value() != value)
        spin->setValue(value);
    SelectAllOnFirstFill(spin);
}

void NumberCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    auto *spin = static_cast<DecimalSpinBox *>(editor);
    // Unlike the integer cell, the invalid check comes first here; a blank field stores 0 clamped
    // into the range, e.g. 1.5 for a range of 1.5..10.
    if (spin->isInvalid())
        return; // not a number of the range: the cell keeps its value
    double value = std::clamp(0.0, minimum_, maximum_);
    if (!spin->cleanText().trimmed().isEmpty()) {
        spin->interpretText();
        value = spin->value();
    }
    const QVariant old = index.data(Qt::EditRole);
    // A text cell gets the same locale-formatted, trimmed text that FormatValue shows.
    model->setData(index, IsText(old) ? QVariant(Format(value, decimals_, QLocale())) : QVariant(value),
                   Qt::EditRole);
}

// ---- hexadecimal ----

HexCellDelegate::HexCellDelegate(int minimum, int maximum, int minimumDigits, QObject *parent)
    : CellDelegate(parent), minimum_(minimum), maximum_(maximum), minimumDigits_(minimumDigits)
{}

QString HexCellDelegate::FormatValue(const QVariant &value, const QModelIndex &) const
{
    return IsNumber(value) ? HexSpinBox::FormatHex(value.toLongLong(), minimumDigits_) : value.toString();
}

QWidget *HexCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &) const
{
    auto *spin = new HexSpinBox(parent);
    spin->setFrame(false);
    spin->setRange(minimum_, maximum_);
    spin->setMinimumDigits(minimumDigits_);
    CommitOnChange(static_cast<QSpinBox *>(spin), &QSpinBox::valueChanged);
    return spin;
}

void HexCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    LoadingGuard guard(*this);
    auto *spin = static_cast<HexSpinBox *>(editor);
    const QVariant data = index.data(Qt::EditRole);
    bool ok = false;
    // A text cell holds the number as it is shown: in hexadecimal.
    const qint64 number = IsText(data) ? data.toString().toLongLong(&ok, 16) : data.toLongLong(&ok);
    const int value = static_cast<int>(std::clamp<qint64>(ok ? number : 0, minimum_, maximum_));
    if (spin->value() != value)
        spin->setValue(value);
    SelectAllOnFirstFill(spin);
}

void HexCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *spin = static_cast<HexSpinBox *>(editor);
    if (spin->isInvalid())
        return; // not a number of the range: the cell keeps its value
    // A blank field stores 0 clamped into the range, e.g. the minimum when the range starts above
    // 0.
    int value = std::clamp(0, minimum_, maximum_);
    if (!spin->cleanText().trimmed().isEmpty()) {
        spin->interpretText();
        value = spin->value();
    }
    const QVariant old = index.data(Qt::EditRole);
    // A text cell gets the FormatHex form, which setEditorData reads back in base 16.
    model->setData(index,
                   IsText(old) ? QVariant(HexSpinBox::FormatHex(value, minimumDigits_)) : QVariant(value),
                   Qt::EditRole);
}

// ---- time of day ----

TimeCellDelegate::TimeCellDelegate(QObject *parent) : CellDelegate(parent)
{}

namespace {

// Anything but a QTime is taken as minutes since midnight, clamped to 0..1439: 605 gives 10:05,
// 2000 gives 23:59, and a value that does not convert gives 00:00.
QTime TimeOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    const int minutes = std::clamp(value.toInt(), 0, 24 * 60 - 1);
    return QTime(minutes / 60, minutes % 60);
}

} // namespace

QString TimeCellDelegate::FormatValue(const QVariant &value, const QModelIndex &) const
{
    return value.typeId() == QMetaType::QTime || IsNumber(value)
               ? TimeOf(value).toString(QStringLiteral("HH:mm"))
               : value.toString();
}

QWidget *TimeCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *edit = new QTimeEdit(parent);
    edit->setFrame(false);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    CommitOnChange(static_cast<QDateTimeEdit *>(edit), &QDateTimeEdit::timeChanged);
    return edit;
}

void TimeCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    LoadingGuard guard(*this);
    auto *edit = static_cast<QTimeEdit *>(editor);
    const QTime time = TimeOf(index.data(Qt::EditRole));
    if (edit->time() != time)
        edit->setTime(time);
}

void TimeCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    auto *edit = static_cast<QTimeEdit *>(editor);
    edit->interpretText();
    const QTime time = edit->time();
    // The stored type is kept: a QTime cell gets a QTime, any other cell gets minutes, e.g. 10:05
    // stores 605.
    if (index.data(Qt::EditRole).typeId() == QMetaType::QTime)
        model->setData(index, time, Qt::EditRole);
    else
        model->setData(index, time.hour() * 60 + time.minute(), Qt::EditRole);
}

// ---- day and month ----

DateCellDelegate::DateCellDelegate(QObject *parent) : CellDelegate(parent)
{}

QString DateCellDelegate::FormatValue(const QVariant &value, const QModelIndex &) const
{
    // Only the day and month are shown; the year is not.
    return value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("dd.MM"))
                                              : value.toString();
}

QWidget *DateCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *edit = new QDateEdit(parent);
    edit->setFrame(false);
    edit->setDisplayFormat(QStringLiteral("dd.MM"));
    // A leap year, so that 29.02 can be chosen.
    edit->setDateRange(QDate(2000, 1, 1), QDate(2000, 12, 31));
    CommitOnChange(static_cast<QDateTimeEdit *>(edit), &QDateTimeEdit::dateChanged);
    return edit;
}

void DateCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    LoadingGuard guard(*this);
    auto *edit = static_cast<QDateEdit *>(editor);
    const QDate date = index.data(Qt::EditRole).toDate();
    // The year is moved to 2000 to fit the editor's range; a missing or invalid date shows 01.01.
    const QDate shown = date.isValid() ? QDate(2000, date.month(), date.day()) : QDate(2000, 1, 1);
    if (edit->date() != shown)
        edit->setDate(shown);
}

void DateCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    auto *edit = static_cast<QDateEdit *>(editor);
    edit->interpretText();
    const QDate chosen = edit->date();
    const QDate old = index.data(Qt::EditRole).toDate();
    // The old year is kept when the chosen day exists in it; e.g. an old date in 2023 with 29.02
    // chosen falls back to 2000, as does a cell with no valid date.
    const int year =
        old.isValid() && QDate::isValid(old.year(), chosen.month(), chosen.day()) ? old.year() : 2000;
    model->setData(index, QDate(year, chosen.month(), chosen.day()), Qt::EditRole);
}

// ---- drop-down list ----

namespace {

// A combo box that says when its list closes.
class PopupComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onPopupHidden;

    // The callback runs after the base class has hidden the list.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (onPopupHidden)
            onPopupHidden();
    }
};

} // namespace

ListCellDelegate::ListCellDelegate(QObject *parent) : CellDelegate(parent)
{}

void ListCellDelegate::setChoices(const QList<CellChoice> &choices)
{
    // The list is copied into the lambda, so every cell gets the same choices; this replaces any
    // earlier provider.
    provider_ = [choices](const QModelIndex &) { return choices; };
}

void ListCellDelegate::setChoices(const QStringList &texts)
{
    // Each text's value is its position, 0 to n-1.
    QList<CellChoice> choices;
    for (int i = 0; i < texts.size(); ++i)
        choices.append({texts[i], i});
    setChoices(choices);
}

QList<CellChoice> ListCellDelegate::Choices(const QModelIndex &index) const
{
    // With no provider the list is empty and the editor has no items.
    return provider_ ? provider_(index) : QList<CellChoice>{};
}

QString ListCellDelegate::FormatValue(const QVariant &value, const QModelIndex &index) const
{
    // Values are compared as QVariants; with duplicate values the first choice's text wins.
    for (const CellChoice &choice : Choices(index))
        if (choice.value == value)
            return choice.text;
    // A number matching no choice shows blank; a text value shows as is.
    return IsNumber(value) ? QString() : value.toString();
}

QWidget *ListCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    auto *combo = new PopupComboBox(parent);
    combo->setFrame(false);
    for (const CellChoice &choice : Choices(index))
        combo->addItem(choice.text, choice.value);
    // CommitAndClose is not const while createEditor is, hence the cast.
    auto *self = const_cast<ListCellDelegate *>(this);
    // The QPointer turns null if the editor is deleted before a deferred call runs, and
    // CommitAndClose returns on null.
    QPointer<PopupComboBox> guarded(combo);
    // activated fires only for a user's choice, not for setCurrentIndex in setEditorData.
    connect(combo, &QComboBox::activated, this, [self, guarded] { self->CommitAndClose(guarded); });
    // A choice arrives right after the list hides; a list closed without a choice
    // ends editing once that has had its chance.
    combo->onPopupHidden = [self, guarded] {
        // Deferring puts this after the activated commit that follows the list hiding; if that
        // commit already ran, the editor is marked closed and this call does nothing.
        QTimer::singleShot(0, self, [self, guarded] { self->CommitAndClose(guarded); });
    };
    // Opening the list waits until the view has placed and shown the editor, and is skipped if it
    // is no longer visible.
    QTimer::singleShot(0, combo, [guarded] {
        if (guarded && guarded->isVisible())
            guarded->showPopup();
    });
    return combo;
}

void ListCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    LoadingGuard guard(*this);
    auto *combo = static_cast<QComboBox *>(editor);
    // A value that is none of the choices (a trigger list without "none") leaves the
    // list without a current item, so closing it without a choice stores nothing.
    const int position = combo->findData(index.data(Qt::EditRole));
    // findData gives -1 when no choice matches, which leaves no current item.
    if (combo->currentIndex() != position)
        combo->setCurrentIndex(position);
}

void ListCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // With no current item (-1) the cell keeps its value.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentData(), Qt::EditRole);
}

// ---- IPv4 address ----

Ipv4CellDelegate::Ipv4CellDelegate(QObject *parent) : CellDelegate(parent)
{}

QString Ipv4CellDelegate::FormatValue(const QVariant &value, const QModelIndex &) const
{
    // A number is taken as a 32-bit value and passed through Ipv4Edit's conversion before
    // formatting.
    return IsNumber(value)
               ? Ipv4Edit::FormatAddress(Ipv4Edit::FromValue(static_cast<std::uint32_t>(value.toLongLong())))
               : value.toString();
}

QWidget *Ipv4CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *edit = new Ipv4Edit(parent);
    edit->setFrame(false);
    CommitOnChange(static_cast<QLineEdit *>(edit), &QLineEdit::textEdited);
    return edit;
}

void Ipv4CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    LoadingGuard guard(*this);
    auto *edit = static_cast<Ipv4Edit *>(editor);
    const QVariant value = index.data(Qt::EditRole);
    // A text that does not parse leaves the editor as it was created.
    if (IsNumber(value))
        edit->setAddressValue(static_cast<std::uint32_t>(value.toLongLong()));
    else if (const auto address = Ipv4Edit::ParseAddress(value.toString()))
        edit->setAddress(*address);
}

void Ipv4CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    const auto address = Ipv4Edit::ParseAddress(static_cast<Ipv4Edit *>(editor)->text());
    // Only a complete address reaches the model, in the same type the cell held.
    if (!address)
        return; // incomplete: the cell keeps its address
    if (IsNumber(index.data(Qt::EditRole)))
        model->setData(index, static_cast<qlonglong>(Ipv4Edit::ToValue(*address)), Qt::EditRole);
    else
        model->setData(index, Ipv4Edit::FormatAddress(*address), Qt::EditRole);
}

// ---- check box ----

CheckCellDelegate::CheckCellDelegate(QObject *parent) : CellDelegate(parent)
{}

namespace {

// The indicator's size comes from the style, and it is centred in the cell.
QRect CheckRect(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton button;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, option.widget);
    QRect rect(QPoint(0, 0), indicator.size());
    rect.moveCenter(option.rect.center());
    return rect;
}

} // namespace

void CheckCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The item background, selection and focus are drawn with the text removed, so only the box
    // shows the value.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QStyleOptionButton box;
    box.rect = CheckRect(option);
    // Only the enabled and hover states are carried over from the cell.
    box.state = option.state & (QStyle::State_Enabled | QStyle::State_MouseOver);
    box.state |= index.data(Qt::EditRole).toBool() ? QStyle::State_On : QStyle::State_Off;
    // A read-only cell draws a disabled box even in an enabled view.
    if (!(index.flags() & Qt::ItemIsEditable))
        box.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

QSize CheckCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QRect rect = CheckRect(option);
    // The fixed 8x4 margin keeps the box off the cell edges.
    return rect.size() + QSize(8, 4);
}

QWidget *CheckCellDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No editor is made: the value is toggled in editorEvent.
    return nullptr;
}

bool CheckCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Both editable and enabled are required, otherwise the event goes back to the view.
    if (!(index.flags() & Qt::ItemIsEditable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left-button release inside the cell toggles, so pressing and dragging out changes
        // nothing.
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseButtonPress:
    // Presses and double-clicks are reported as handled and change nothing; only the release
    // toggles.
    case QEvent::MouseButtonDblClick: return true; // the release toggles
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default: break;
    }
    if (!toggle)
        return false;
    // The model's setData result is returned, so a refused change reports the event as unhandled.
    return model->setData(index, !index.data(Qt::EditRole).toBool(), Qt::EditRole);
}

} // namespace vantor::widgets
