/*
 * Builds the log window: a read-only, fixed-font text pane capped at kMaxLines blocks, a note
 * label above it that starts hidden, and a row of two check boxes and three buttons below. Log
 * filters each line by Logging() and the poll box before appending it. It keeps the view at the
 * bottom only if it was already there, and counts lines so the note can report how many the pane
 * has discarded. The logging switch is read from and written to the programmer settings when they
 * exist, with logging_ as the fallback. Clear resets both counters, and SaveInteractive writes the
 * pane's text with an atomic file write.
 */
#include "programming/pr_logFrm.h"

#include "app/FileIo.h"
#include "app/UserDialogs.h"
#include "app/pr_sets.h"
#include "programming/TrafficLines.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vantor::programming {

TLogForm::TLogForm(QWidget *owner)
    : QWidget(owner, Qt::Window), mmoLog_(new QPlainTextEdit),
      chkLog_(new QCheckBox(QStringLiteral("Вести лог"))),
      chkPolls_(new QCheckBox(QStringLiteral("Показывать опросы"))), lblDropped_(new QLabel),
      btnClear_(new QPushButton(QStringLiteral("Очистить"))),
      btnSave_(new QPushButton(QStringLiteral("Сохранить"))),
      btnClose_(new QPushButton(QStringLiteral("Закрыть")))
{
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("Лог"));
    mmoLog_->setObjectName(QStringLiteral("mmoLog"));
    chkLog_->setObjectName(QStringLiteral("chkLog"));
    chkPolls_->setObjectName(QStringLiteral("chkPolls"));
    chkPolls_->setToolTip(QStringLiteral("Записывать в лог и пакеты опроса, которыми устройство и программа "
                                         "обмениваются, пока нет команды"));
    lblDropped_->setObjectName(QStringLiteral("lblDropped"));
    lblDropped_->setVisible(false);
    btnClear_->setObjectName(QStringLiteral("btnClear"));
    btnSave_->setObjectName(QStringLiteral("btnSave"));
    btnClose_->setObjectName(QStringLiteral("btnClose"));

    // Hex dumps line up in a fixed-width font; long lines scroll instead of wrapping.
    mmoLog_->setReadOnly(true);
    mmoLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mmoLog_->setUndoRedoEnabled(false);
    mmoLog_->setMaximumBlockCount(kMaxLines); // the oldest lines go first

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkLog_);
    buttons->addWidget(chkPolls_);
    buttons->addStretch();
    buttons->addWidget(btnClear_);
    buttons->addWidget(btnSave_);
    buttons->addWidget(btnClose_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblDropped_);
    layout->addWidget(mmoLog_, 1);
    layout->addLayout(buttons);

    // The box starts from the stored setting; the toggled connection is made after this call, so
    // this setChecked does not write the setting back.
    chkLog_->setChecked(Logging());
    connect(chkLog_, &QCheckBox::toggled, this, &TLogForm::SetLogging);
    connect(btnClear_, &QPushButton::clicked, this, &TLogForm::Clear);
    connect(btnSave_, &QPushButton::clicked, this, &TLogForm::SaveInteractive);
    connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
    resize(760, 420);
}

TLogForm::~TLogForm() = default;

bool TLogForm::Logging() const
{
    // When a TProgSettings is current it decides, and logging_ matters only without one.
    if (TProgSettings *settings = TProgSettings::Current())
        return settings->MainForm().Log();
    return logging_;
}

void TLogForm::SetLogging(bool on)
{
    logging_ = on;
    if (TProgSettings *settings = TProgSettings::Current())
        settings->MainForm().SetLog(on);
    // Called from the box's toggled signal, the box already matches. Called from code, setChecked
    // re-enters this method once through toggled, and that second call stops here.
    if (chkLog_->isChecked() != on)
        chkLog_->setChecked(on);
}

void TLogForm::Log(qint64 ms, const QString &text)
{
    // Poll lines are recognised by IsPollTrafficLine from the text alone, and they are skipped
    // only while the poll box is unticked.
    if (!Logging() || (!ShowsPolls() && IsPollTrafficLine(text)))
        return;
    // Follow the end only when the reader is there, so scrolling back to read stays put.
    QScrollBar *bar = mmoLog_->verticalScrollBar();
    // Sampled before appending, because appending raises the maximum: a reader at the bottom stays
    // there, and one scrolled up keeps their place.
    const bool atEnd = bar->value() >= bar->maximum();
    mmoLog_->appendPlainText(QStringLiteral("[%1] %2").arg(ms).arg(text));
    if (atEnd)
        bar->setValue(bar->maximum());
    // lines_ counts every accepted line since the last Clear, while the pane keeps only kMaxLines.
    // For example, the 20,005th line gives dropped_ = 5, matching the five blocks the pane has
    // discarded.
    if (++lines_ > kMaxLines) {
        dropped_ = lines_ - kMaxLines;
        UpdateDroppedNote();
    }
}

bool TLogForm::ShowsPolls() const
{
    return chkPolls_->isChecked();
}

void TLogForm::UpdateDroppedNote()
{
    // The note is hidden while nothing has been dropped, so Clear, which zeroes dropped_, hides it
    // again.
    lblDropped_->setVisible(dropped_ > 0);
    lblDropped_->setText(QStringLiteral("Показаны последние %1 строк лога; более ранние удалены: %2.")
                             .arg(kMaxLines)
                             .arg(dropped_));
}

QString TLogForm::Text() const
{
    return mmoLog_->toPlainText();
}

void TLogForm::Clear()
{
    mmoLog_->clear();
    lines_ = dropped_ = 0;
    UpdateDroppedNote();
}

bool TLogForm::SaveInteractive()
{
    const QString path = UserDialogs::ChooseFileToSave(
        this, {QStringLiteral("Сохранить лог"), QStringLiteral("Text (*.txt)"), QStringLiteral("txt"), {}});
    if (path.isEmpty())
        return false;
    QString text = Text();
    // Non-empty text gets a final line break so the file ends with one; an empty log is written as
    // an empty file.
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    QString error;
    // toStdString converts to UTF-8, so the Cyrillic messages reach the file as UTF-8.
    if (!WriteFileAtomically(path, text.toStdString(), &error)) {
        UserDialogs::ShowError(this, error);
        return false;
    }
    return true;
}

void TLogForm::closeEvent(QCloseEvent *event)
{
    event->accept(); // hidden, never destroyed: the programmer window owns it
    emit hidden();
}

} // namespace vantor::programming
