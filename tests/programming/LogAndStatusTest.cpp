// The log window keeps idle polls out unless asked and stays bounded; the programmer's
// status shows a long message whole.
#include "programming/mainprog.h"
#include "programming/pr_logFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace vantor::programming;

namespace {

// One idle poll frame, as logged when sent and when received. Both forms are kept out of the log
// by default.
const QString kPollOut = QStringLiteral("PC:  5a a5 55 aa 01 00 00 00 00 b6 ");
const QString kPollIn = QStringLiteral("Dev: 5a a5 55 aa 01 00 00 00 00 b6 ");

TEST(LogWindow, PollsAreLeftOutUnlessAskedFor)
{
    TLogForm log;
    log.SetLogging(true);
    log.Log(1, kPollIn);
    log.Log(2, kPollOut);
    log.Log(3, QStringLiteral("Подключено"));
    // A line is the number in brackets followed by the text. Both polls were left out.
    EXPECT_EQ(log.Text(), QStringLiteral("[3] Подключено"));

    // Checking chkPolls lets polls in. Lines are joined with a newline and no trailing one.
    log.findChild<QCheckBox *>(QStringLiteral("chkPolls"))->setChecked(true);
    log.Log(4, kPollIn);
    EXPECT_EQ(log.Text(), QStringLiteral("[3] Подключено\n[4] ") + kPollIn);
}

TEST(LogWindow, KeepsTheNewestLinesAndSaysHowManyWentBefore)
{
    TLogForm log;
    log.SetLogging(true);
    // Five lines beyond the limit, so exactly the five oldest, 0 to 4, must be dropped.
    const int total = TLogForm::kMaxLines + 5;
    for (int i = 0; i < total; ++i)
        log.Log(i, QStringLiteral("строка %1").arg(i));
    const QStringList lines = log.Text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), TLogForm::kMaxLines);
    EXPECT_EQ(lines.first(), QStringLiteral("[5] строка 5"));
    EXPECT_EQ(lines.last(), QStringLiteral("[%1] строка %1").arg(total - 1));
    EXPECT_EQ(log.DroppedLines(), 5);
    auto *note = log.findChild<QLabel *>(QStringLiteral("lblDropped"));
    // isVisibleTo is used because the form itself is never shown.
    EXPECT_TRUE(note->isVisibleTo(&log));
    EXPECT_TRUE(note->text().contains(QStringLiteral("удалены: 5"))) << note->text().toStdString();

    // Clearing resets the dropped count and hides the note again.
    log.Clear();
    EXPECT_EQ(log.DroppedLines(), 0);
    EXPECT_FALSE(note->isVisibleTo(&log));
}

// "…запись 1024 байт в адрес 4194304" at the window's default width: all of it, wrapped.
TEST(ProgrammerStatus, ALongMessageIsShownWhole)
{
    TMainProgFrm window(1, kModeWrite, "{}");
    window.show();
    const QString message =
        QStringLiteral("Ошибка: устройство не ответило на команду записи конфигурации: "
                       "запись 1024 байт в адрес 4194304 не подтверждена после трёх попыток");
    // processEvents lets the label re-layout after the status change, before its size is measured.
    window.Session().OnStatus(message);
    QApplication::processEvents();
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblStatus"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), message);
    EXPECT_TRUE(label->wordWrap());
    // With word wrap on, the label's height must be at least what its text needs at its width, so
    // no wrapped line is cut off.
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the wrapped lines fit";
    EXPECT_LE(label->width(), window.width());
}

} // namespace
