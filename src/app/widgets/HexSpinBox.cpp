#include "app/widgets/HexSpinBox.h"

#include <QRegularExpression>

#include <limits>

namespace vantor::widgets {

HexSpinBox::HexSpinBox(QWidget *parent) : IntegerSpinBox(parent)
{
    setDisplayIntegerBase(16);
}

void HexSpinBox::setMinimumDigits(int digits)
{
    minimumDigits_ = std::max(1, digits);
    // Changing the base re-renders the text without emitting valueChanged.
    setDisplayIntegerBase(10);
    setDisplayIntegerBase(16);
}

QString HexSpinBox::FormatHex(qint64 value, int minimumDigits)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value, 16).toUpper();
    if (digits.size() < minimumDigits)
        digits = digits.rightJustified(minimumDigits, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString HexSpinBox::textFromValue(int value) const
{
    // No padding while the user types: the spin box re-renders the text after each
    // key, and zeros put in front would land before the cursor.
    return FormatHex(value, hasFocus() ? 1 : minimumDigits_);
}

bool HexSpinBox::MayType(QChar c) const
{
    const QChar upper = c.toUpper();
    return c.isDigit() || (upper >= QLatin1Char('A') && upper <= QLatin1Char('F')) || c == QLatin1Char('-') ||
           c.isSpace();
}

std::optional<qint64> HexSpinBox::ParseNumber(const QString &core) const
{
    static const QRegularExpression hex(QStringLiteral("^-?[0-9A-Fa-f]+$"));
    if (!hex.match(core).hasMatch())
        return std::nullopt;
    const bool negative = core.startsWith(QLatin1Char('-'));
    // Beyond 15 digits a number is out of every range.
    if (core.size() - (negative ? 1 : 0) > 15)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return core.toLongLong(nullptr, 16);
}

} // namespace vantor::widgets
