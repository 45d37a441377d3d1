#pragma once
// A group box headed by a check box that switches what it holds on and off: the
// caption reads "   Включено " while checked and "   Выключено " otherwise, and the
// tool tip belongs to the check box and its caption alone. Unchecking disables the
// controls inside (QGroupBox does that for checkable boxes).

#include <QGroupBox>

namespace vantor {

class SwitchGroupBox : public QGroupBox {
    Q_OBJECT

public:
    SwitchGroupBox(const QString &hint, QWidget *parent = nullptr);

    // Checks or unchecks the box without emitting toggled, and sets its caption.
    void SetSwitchedOn(bool on);

protected:
    bool event(QEvent *event) override;

private:
    void UpdateCaption(bool on);

    QString hint_;
};

} // namespace vantor
