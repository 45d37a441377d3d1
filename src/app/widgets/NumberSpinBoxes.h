#pragma once
// Number fields that never change what was typed into another valid-looking number.
//
// A plain spin box rejects the key that would take its text out of range, so "70000"
// typed into 0..65535 silently becomes 7000, and it drops a decimal separator that is
// not the locale's ("3.75" becomes 375 in a Russian locale). These take what is typed
// as it is:
//
// - a text that is no number of the range (too large, too small, a separator in an
//   integer, too many decimals, "3,7,5") stays as typed, gets a red frame and a
//   tooltip naming the range, and is not taken: value() goes back to what the field
//   held before the edit and stays there until a valid number is typed. Leaving the
//   field keeps the text and the mark (nothing is corrected behind the user's back);
//   Enter in a grid cell keeps the editor open;
// - decimal fields take "." and "," alike as the decimal separator and show the
//   locale's one;
// - keys that can never be part of a number (letters) are refused, as before.
//
// Both keep the interfaces of QSpinBox and QDoubleSpinBox, so code and tests that
// look for those find them. Tests read isInvalid(); the dynamic property "invalid"
// says the same to code that does not know these classes (saving while an editor is
// open leaves an invalid one alone).

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

namespace vantor::widgets {

// The tooltip of an invalid field: "Допустимые значения: от 0 до 65535".
QString RangeText(const QString &minimum, const QString &maximum);

class IntegerSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit IntegerSpinBox(QWidget *parent = nullptr);

    // True while the text is not a number of the range (shown with a red frame).
    bool isInvalid() const { return invalid_; }
    // The tooltip shown while invalid.
    virtual QString rangeText() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    // Nothing is corrected: the base would drop group separators, so "3,75" became 375.
    void fixup(QString &input) const override;
    int valueFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The number a text (without prefix and suffix, trimmed) stands for; nothing when
    // it is none. Decimal digits with an optional sign here.
    virtual std::optional<qint64> ParseNumber(const QString &core) const;
    // Whether a character may be typed at all (others are refused).
    virtual bool MayType(QChar c) const;
    // The text without prefix and suffix, trimmed.
    QString Core(const QString &text) const;

private:
    void OnTextChanged();
    void OnValueChanged(int value);

    bool invalid_ = false;
    bool typing_ = false;
    bool restoring_ = false;
    int committed_ = 0;     // the value before the current edit
    QString normalToolTip_; // the tooltip the field had before it became invalid
};

class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit DecimalSpinBox(QWidget *parent = nullptr);

    bool isInvalid() const { return invalid_; }
    QString rangeText() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    double valueFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString Core(const QString &text) const;
    std::optional<double> ParseNumber(const QString &core) const;
    void OnTextChanged();
    void OnValueChanged(double value);

    bool invalid_ = false;
    bool typing_ = false;
    bool restoring_ = false;
    double committed_ = 0;
    QString normalToolTip_;
};

} // namespace vantor::widgets
