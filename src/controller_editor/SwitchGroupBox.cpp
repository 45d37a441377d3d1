/*
 * Keeps a checkable group box's caption in step with its checked state and limits its tool tip to
 * the check box and caption. Clicks reach UpdateCaption through the toggled connection, while
 * SetSwitchedOn blocks signals as it checks the box and so sets the caption itself.
 */
#include "controller_editor/SwitchGroupBox.h"

#include <QHelpEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolTip>

namespace vantor {

SwitchGroupBox::SwitchGroupBox(const QString &hint, QWidget *parent) : QGroupBox(parent), hint_(hint)
{
    setCheckable(true);
    UpdateCaption(true);
    connect(this, &QGroupBox::toggled, this, &SwitchGroupBox::UpdateCaption);
}

void SwitchGroupBox::SetSwitchedOn(bool on)
{
    {
        const QSignalBlocker blocker(this);
        setChecked(on);
    }
    // The blocker above also held back toggled, so the connection to UpdateCaption did not fire
    // and the caption is set here.
    UpdateCaption(on);
}

void SwitchGroupBox::UpdateCaption(bool on)
{
    setTitle(on ? QStringLiteral("   Включено ") : QStringLiteral("   Выключено "));
}

bool SwitchGroupBox::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect check =
            style()
                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this)
                .united(
                    style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this));
        // Hovering anywhere else in the box hides any tip already shown, and returning true below
        // keeps QGroupBox from showing its own tip for the whole box.
        if (check.contains(help->pos()))
            QToolTip::showText(help->globalPos(), hint_, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QGroupBox::event(event);
}

} // namespace vantor
