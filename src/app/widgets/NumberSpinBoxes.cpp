/*
 * Two spin boxes built on one scheme. validate returns Invalid only for characters that can never
 * be part of a number, so the base keeps any out-of-range text. OnTextChanged rechecks after every
 * text change, rolls value() back to committed_ and switches the mark. committed_ follows
 * valueChanged only when the change comes neither from typing nor from a restore, and follows
 * editingFinished only when the text is valid. The typing_ and restoring_ flags, set around base
 * calls in the key, input-method and focus handlers, tell these slots where a change came from.
 * The helpers below hold the frame painting, tooltip switching and affix stripping that both
 * classes share.
 */
#include "app/widgets/NumberSpinBoxes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::widgets {

namespace {

const QColor kInvalidFrame(0xd3, 0x2f, 0x2f);

// Characters a number may hold while it is typed: digits, signs, either decimal
// separator and blanks. Everything else is refused at the key.
bool NumberCharacter(QChar c)
{
    return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char(',') || c.isSpace();
}

QString StripAffixes(const QString &text, const QString &prefix, const QString &suffix)
{
    // An affix is removed only when it is actually present, so a text that lost its suffix keeps
    // all its characters and is judged as typed.
    QString core = text;
    if (!prefix.isEmpty() && core.startsWith(prefix))
        core.remove(0, prefix.size());
    if (!suffix.isEmpty() && core.endsWith(suffix))
        core.chop(suffix.size());
    return core.trimmed();
}

void PaintInvalidFrame(QWidget &widget)
{
    QPainter painter(&widget);
    painter.setPen(QPen(kInvalidFrame, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1));
}

// Shows or takes back the invalid state's tooltip; the field's own tooltip returns.
void ShowMark(QAbstractSpinBox &box, bool invalid, const QString &rangeText, QString &normalToolTip)
{
    box.setProperty("invalid", invalid);
    if (invalid) {
        // Callers call this only on a change of state, so the range text itself is never saved as
        // the normal tooltip.
        normalToolTip = box.toolTip();
        box.setToolTip(rangeText);
        if (box.isVisible())
            QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())), rangeText, &box);
    } else {
        box.setToolTip(normalToolTip);
        QToolTip::hideText();
    }
    box.update();
}

} // namespace

QString RangeText(const QString &minimum, const QString &maximum)
{
    // The two-argument arg fills both places in one pass, so a minimum text that happens to hold
    // "%2" is not substituted again.
    return QStringLiteral("Допустимые значения: от %1 до %2").arg(minimum, maximum);
}

// ---- integers ----

IntegerSpinBox::IntegerSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setProperty("invalid", false);
    // The initial value is the first fallback for an invalid text.
    committed_ = value();
    // Every keystroke, not only those that change the value.
    connect(lineEdit(), &QLineEdit::textChanged, this, &IntegerSpinBox::OnTextChanged);
    connect(this, &QSpinBox::valueChanged, this, &IntegerSpinBox::OnValueChanged);
    // editingFinished also comes with Enter and with leaving the field; an invalid text there must
    // not move the fallback.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (!invalid_)
            committed_ = value();
    });
}

QString IntegerSpinBox::rangeText() const
{
    // The bounds go through textFromValue, so a subclass that shows values in another format shows
    // its range in that format too.
    return RangeText(textFromValue(minimum()), textFromValue(maximum()));
}

QString IntegerSpinBox::Core(const QString &text) const
{
    return StripAffixes(text, prefix(), suffix());
}

bool IntegerSpinBox::MayType(QChar c) const
{
    return NumberCharacter(c);
}

std::optional<qint64> IntegerSpinBox::ParseNumber(const QString &core) const
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(core).hasMatch())
        return std::nullopt;
    // A leading sign is dropped only to count the digits; toLongLong reads the sign itself.
    const QString digits =
        core.startsWith(QLatin1Char('+')) || core.startsWith(QLatin1Char('-')) ? core.mid(1) : core;
    // Any number of digits is a number; beyond 18 it is out of every range.
    if (digits.size() > 18) {
        // Eighteen digits always fit in qint64, so toLongLong cannot overflow below this; a
        // 19-digit "-1234567890123456789" saturates to the minimum and is out of every int range.
        const bool negative = core.startsWith(QLatin1Char('-'));
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    return core.toLongLong();
}

QValidator::State IntegerSpinBox::validate(QString &input, int &) const
{
    const QString core = Core(input);
    // An empty text is kept as Intermediate so the field can be cleared while a new number is
    // typed.
    if (core.isEmpty())
        return QValidator::Intermediate;
    // MayType is virtual, so a subclass can admit further characters (hex letters) without
    // changing this check.
    for (const QChar c : core)
        if (!MayType(c))
            return QValidator::Invalid;
    const auto number = ParseNumber(core);
    if (!number)
        return QValidator::Intermediate;
    // Anything parsable but outside minimum()..maximum(), such as 70000 in 0..65535, stays
    // Intermediate: the text is kept but not taken.
    return *number >= minimum() && *number <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void IntegerSpinBox::fixup(QString &) const
{}

int IntegerSpinBox::valueFromText(const QString &text) const
{
    const auto number = ParseNumber(Core(text));
    // Falling back to the current value means the base never takes an out-of-range number; the
    // cast below is safe because the number already lies inside the int range.
    if (!number || *number < minimum() || *number > maximum())
        return value();
    return static_cast<int>(*number);
}

void IntegerSpinBox::OnValueChanged(int value)
{
    // A value set by the program or by the arrows is the one an invalid text falls
    // back to; one taken while typing is not.
    if (!typing_ && !restoring_)
        committed_ = value;
}

void IntegerSpinBox::OnTextChanged()
{
    if (restoring_)
        return;
    QString text = lineEdit()->text();
    int position = 0;
    // The check runs on a copy, and an empty text is not marked, so clearing the field shows no
    // frame.
    const bool invalid = !Core(text).isEmpty() && validate(text, position) != QValidator::Acceptable;
    if (invalid && value() != committed_) {
        // Typing "70000" took 7000 on the way: the field goes back to what it held
        // before the edit, and the text stays as typed.
        const QString typed = lineEdit()->text();
        const int cursor = lineEdit()->cursorPosition();
        // restoring_ keeps OnValueChanged from treating committed_ as a new fallback and keeps
        // this handler from running again on the textChanged that setValue and setText emit;
        // setValue rewrites the text, so the typed text and the cursor are put back afterwards.
        restoring_ = true;
        setValue(committed_);
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(cursor);
        restoring_ = false;
    }
    // ShowMark is called only on a change of state, which keeps its saved tooltip intact.
    if (invalid != invalid_) {
        invalid_ = invalid;
        ShowMark(*this, invalid, rangeText(), normalToolTip_);
    }
}

void IntegerSpinBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && invalid_) {
        // Enter would put the last value back into the text, like leaving the field.
        const QString typed = lineEdit()->text();
        // restoring_ keeps the value the base re-applies from becoming the fallback and keeps
        // OnTextChanged from re-marking while the text is swapped back.
        restoring_ = true;
        QSpinBox::keyPressEvent(event);
        lineEdit()->setText(typed);
        restoring_ = false;
        return;
    }
    // A value taken during a key press counts as typed, so OnValueChanged leaves committed_
    // unchanged.
    typing_ = true;
    QSpinBox::keyPressEvent(event);
    typing_ = false;
}

void IntegerSpinBox::inputMethodEvent(QInputMethodEvent *event)
{
    // Text composed through an input method counts as typing too.
    typing_ = true;
    QSpinBox::inputMethodEvent(event);
    typing_ = false;
}

void IntegerSpinBox::focusOutEvent(QFocusEvent *event)
{
    if (!invalid_) {
        QSpinBox::focusOutEvent(event);
        return;
    }
    // The spin box would put the last value back into the text: the typed text and
    // its mark stay instead.
    const QString typed = lineEdit()->text();
    // restoring_ stops the base's rewrite from reaching OnTextChanged, so the mark stays while the
    // typed text is put back.
    restoring_ = true;
    QSpinBox::focusOutEvent(event);
    lineEdit()->setText(typed);
    restoring_ = false;
}

void IntegerSpinBox::paintEvent(QPaintEvent *event)
{
    QSpinBox::paintEvent(event);
    // The frame goes over the base painting so the base style cannot cover it.
    if (invalid_)
        PaintInvalidFrame(*this);
}

// ---- numbers with decimals ----

DecimalSpinBox::DecimalSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    setProperty("invalid", false);
    committed_ = value();
    connect(lineEdit(), &QLineEdit::textChanged, this, &DecimalSpinBox::OnTextChanged);
    connect(this, &QDoubleSpinBox::valueChanged, this, &DecimalSpinBox::OnValueChanged);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (!invalid_)
            committed_ = value();
    });
}

QString DecimalSpinBox::rangeText() const
{
    return RangeText(textFromValue(minimum()), textFromValue(maximum()));
}

QString DecimalSpinBox::Core(const QString &text) const
{
    return StripAffixes(text, prefix(), suffix());
}

std::optional<double> DecimalSpinBox::ParseNumber(const QString &core) const
{
    // Only the first character of the locale's decimal point is used, matching the one validate
    // writes into the text.
    const QChar point = locale().decimalPoint().front();
    static const QRegularExpression shape(QStringLiteral("^[+-]?([0-9]*)(?:\\x{0001}([0-9]*))?$"));
    QString text = core;
    // The locale's separator is swapped for a control character so one pattern matches whatever
    // separator the locale uses; with a ',' point, "3,75" becomes whole "3" and fraction "75".
    text.replace(point, QChar(0x0001));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(1);
    const QString fraction = match.captured(2);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt; // "-", ","
    if (fraction.size() > decimals())
        return std::nullopt; // more decimals than the field keeps: not rounded silently
    // More than fifteen whole digits is beyond any practical range, so an infinity of the right
    // sign stands for it and always fails the range check.
    if (whole.size() > 15)
        return core.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    text.replace(QChar(0x0001), QLatin1Char('.'));
    bool ok = false;
    const double number = text.toDouble(&ok); // C notation once the point is a '.'
    return ok ? std::optional<double>(number) : std::nullopt;
}

QValidator::State DecimalSpinBox::validate(QString &input, int &) const
{
    // "." and "," are both the decimal separator; the text shows the locale's.
    const QChar point = locale().decimalPoint().front();
    // The input is edited in place, so the displayed text takes the locale's separator: "3.75"
    // shows as "3,75" where the point is ','.
    for (QChar &c : input)
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            c = point;
    const QString core = Core(input);
    if (core.isEmpty())
        return QValidator::Intermediate;
    // NumberCharacter already covers '.' and ','; the extra test lets a locale point that is
    // neither through.
    for (const QChar c : core)
        if (!NumberCharacter(c) && c != point)
            return QValidator::Invalid;
    const auto number = ParseNumber(core);
    if (!number)
        return QValidator::Intermediate;
    // The bounds compare at the field's precision: 9999.99 is in 0..9999.99.
    const double scale = std::pow(10.0, decimals());
    // Rounding both the number and the bounds to the field's decimals keeps binary fractions from
    // pushing a typed bound just outside.
    const double scaled = std::round(*number * scale);
    const bool inRange = scaled >= std::round(minimum() * scale) && scaled <= std::round(maximum() * scale);
    return inRange ? QValidator::Acceptable : QValidator::Intermediate;
}

void DecimalSpinBox::fixup(QString &) const
{}

double DecimalSpinBox::valueFromText(const QString &text) const
{
    QString normalized = text;
    int position = 0;
    // Validating a copy gives the same normalization as the shown text; Acceptable guarantees that
    // ParseNumber yields a number below.
    if (validate(normalized, position) != QValidator::Acceptable)
        return value();
    // The clamp keeps a number accepted at rounded precision, like 9999.99 against a maximum
    // stored a hair below it, inside the exact bounds.
    return std::clamp(*ParseNumber(Core(normalized)), minimum(), maximum());
}

void DecimalSpinBox::OnValueChanged(double value)
{
    if (!typing_ && !restoring_)
        committed_ = value;
}

void DecimalSpinBox::OnTextChanged()
{
    if (restoring_)
        return;
    QString text = lineEdit()->text();
    int position = 0;
    const bool invalid = !Core(text).isEmpty() && validate(text, position) != QValidator::Acceptable;
    // As in IntegerSpinBox, the value is rolled back only when typing has moved it off the
    // fallback.
    if (invalid && value() != committed_) {
        const QString typed = lineEdit()->text();
        const int cursor = lineEdit()->cursorPosition();
        restoring_ = true;
        setValue(committed_);
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(cursor);
        restoring_ = false;
    }
    if (invalid != invalid_) {
        invalid_ = invalid;
        ShowMark(*this, invalid, rangeText(), normalToolTip_);
    }
}

void DecimalSpinBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Same handling as in IntegerSpinBox: the typed text and the mark survive Enter.
    if (enter && invalid_) {
        // Enter would put the last value back into the text, like leaving the field.
        const QString typed = lineEdit()->text();
        restoring_ = true;
        QDoubleSpinBox::keyPressEvent(event);
        lineEdit()->setText(typed);
        restoring_ = false;
        return;
    }
    typing_ = true;
    QDoubleSpinBox::keyPressEvent(event);
    typing_ = false;
}

void DecimalSpinBox::inputMethodEvent(QInputMethodEvent *event)
{
    typing_ = true;
    QDoubleSpinBox::inputMethodEvent(event);
    typing_ = false;
}

void DecimalSpinBox::focusOutEvent(QFocusEvent *event)
{
    if (!invalid_) {
        QDoubleSpinBox::focusOutEvent(event);
        return;
    }
    const QString typed = lineEdit()->text();
    restoring_ = true;
    QDoubleSpinBox::focusOutEvent(event);
    lineEdit()->setText(typed);
    restoring_ = false;
}

void DecimalSpinBox::paintEvent(QPaintEvent *event)
{
    QDoubleSpinBox::paintEvent(event);
    if (invalid_)
        PaintInvalidFrame(*this);
}

} // namespace vantor::widgets
