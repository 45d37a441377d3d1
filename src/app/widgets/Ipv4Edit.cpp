/*
 * Keeps a line edit's text and a last complete address in step. The validator refuses only keys
 * that would give a fifth part or a non-digit. UpdateMark runs on every text change to set or
 * clear the red frame, the range tooltip and the "invalid" property. TakeText runs on
 * editingFinished to parse, normalize and store the text. address_ is what focusOutEvent puts back
 * for an incomplete text, while invalid_, shared by UpdateMark, paintEvent and focusOutEvent,
 * keeps an out-of-range text on screen instead.
 */
#include "app/widgets/Ipv4Edit.h"

#include "app/widgets/NumberSpinBoxes.h"

#include <QPainter>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

namespace vantor::widgets {

namespace {

bool OutOfRange(const QString &digits)
{
    // The length test comes first, so "0255" is out of range although its value fits, and a part
    // too long for toInt is caught before it is converted.
    return digits.size() > 3 || digits.toInt() > 255;
}

// Whether a text has a part of digits that no address can hold.
bool HasPartOutOfRange(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // Empty parts and parts holding other characters are not marked; in "1..300" only "300" is.
    return std::any_of(parts.begin(), parts.end(), [](const QString &part) {
        return !part.isEmpty() &&
               std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }) && OutOfRange(part);
    });
}

class Ipv4Validator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        const QStringList parts = input.split(QLatin1Char('.'));
        if (parts.size() > 4)
            return Invalid;
        bool complete = parts.size() == 4;
        for (const QString &part : parts) {
            if (part.isEmpty()) {
                complete = false;
                continue;
            }
            // Compared with '0'..'9' rather than isDigit, so digits of other scripts are refused
            // as well.
            for (const QChar c : part)
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return Invalid;
            // Out of range: kept as typed and marked, never cut to a valid-looking part.
            if (OutOfRange(part))
                complete = false;
        }
        return complete ? Acceptable : Intermediate;
    }
};

} // namespace

Ipv4Edit::Ipv4Edit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new Ipv4Validator(this));
    setText(FormatAddress(address_));
    setProperty("invalid", false);
    connect(this, &QLineEdit::editingFinished, this, &Ipv4Edit::TakeText);
    connect(this, &QLineEdit::textChanged, this, &Ipv4Edit::UpdateMark);
}

void Ipv4Edit::UpdateMark()
{
    const bool invalid = HasPartOutOfRange(text());
    // Work is done only on a change of state, so the field's own tooltip is saved once when the
    // field becomes invalid and is not overwritten by the range text on later keys.
    if (invalid == invalid_)
        return;
    invalid_ = invalid;
    setProperty("invalid", invalid);
    const QString range = RangeText(QStringLiteral("0"), QStringLiteral("255"));
    if (invalid) {
        normalToolTip_ = toolTip();
        setToolTip(range);
        // The tip pops up under the field only while the field is on screen; otherwise the range
        // stays just as its tooltip.
        if (isVisible())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), range, this);
    } else {
        setToolTip(normalToolTip_);
        QToolTip::hideText();
    }
    update();
}

void Ipv4Edit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!invalid_)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), 2));
    // Drawn over the base painting and inset by one pixel, so the two-pixel pen stays inside the
    // widget.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void Ipv4Edit::setAddress(const Octets &address)
{
    address_ = address;
    setText(FormatAddress(address));
}

std::optional<Ipv4Edit::Octets> Ipv4Edit::ParseAddress(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    Octets address{};
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts[i];
        // Up to three digits with leading zeros pass ("010" is 10); "0010" is refused by its
        // length.
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        const int number = part.toInt();
        if (number > 255)
            return std::nullopt;
        address[i] = static_cast<std::uint8_t>(number);
    }
    return address;
}

QString Ipv4Edit::FormatAddress(const Octets &address)
{
    return QStringLiteral("%1.%2.%3.%4").arg(address[0]).arg(address[1]).arg(address[2]).arg(address[3]);
}

std::uint32_t Ipv4Edit::ToValue(const Octets &address)
{
    return std::uint32_t(address[0]) << 24 | std::uint32_t(address[1]) << 16 |
           std::uint32_t(address[2]) << 8 | address[3];
}

Ipv4Edit::Octets Ipv4Edit::FromValue(std::uint32_t value)
{
    return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
            std::uint8_t(value)};
}

void Ipv4Edit::TakeText()
{
    // A text that does not parse changes nothing and emits nothing, so address_ stays the last
    // complete address.
    if (const auto parsed = ParseAddress(text())) {
        address_ = *parsed;
        setText(FormatAddress(address_)); // "010.1.1.1" becomes "10.1.1.1"
        emit addressEdited();
    }
}

void Ipv4Edit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event); // a complete text is taken through editingFinished
    // An incomplete address goes back to the last one; a part out of range stays
    // marked until corrected.
    if (!hasAcceptableInput() && !invalid_)
        setText(FormatAddress(address_));
}

} // namespace vantor::widgets
