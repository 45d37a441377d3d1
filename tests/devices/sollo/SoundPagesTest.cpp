// The Sollo-4 window's sound list and program pages with real sound files: choosing,
// checking, playing (silently here), saving and deleting sounds; programs and tacts in
// order with their range texts, colours and chart.
#include "devices/sollo/ProgramChartView.h"
#include "devices/sollo/Sollo3.h"
#include "devices/sollo/Sollo3Progs.h"
#include "devices/sollo/SolloConfig.h"
#include "devices/sollo/UConfSollo.h"

#include "app/FileIo.h"
#include "app/UserDialogs.h"

#include "TempHome.h"
#include "TestSounds.h"
#include "WindowTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sndfile.h>

using namespace vantor;
using namespace vantor::sollo;
using namespace vantor::test;

namespace {

// Sound-column text for a sound without data; the info column shows the analysis module's no-data
// message instead.
const QString kNotLoaded = QStringLiteral("Звук не загружен");

// Members are built in declaration order, so the temporary home, the sound directory and the
// scripted dialogs exist before the window is constructed, and the window is destroyed first.
class SoundPagesTest : public ::testing::Test {
protected:
    // The window is shown and made active before each test so that clicks and key presses reach
    // its views.
    void SetUp() override { ShowActive(window_); }

    // Frames are found by object name and dereferenced without a check.
    TSollo3Frame &Sounds() { return *Find<TSollo3Frame>(window_, "fSollo3Frame"); }
    TSollo3ProgsFrame &Green() { return *Find<TSollo3ProgsFrame>(window_, "fSollo3ProgsGreenFrame"); }
    TSollo3ProgsFrame &Red() { return *Find<TSollo3ProgsFrame>(window_, "fSollo3ProgsRedFrame"); }
    TRodadodDevice &Device() { return window_.device(); }

    // Writes the bytes under the given name in the temporary directory; a failed write is recorded
    // as a test failure, but the path is returned anyway.
    QString SoundFile(const char *name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // 1.5 s of 8-bit mono at 22050 Hz, a format the device accepts; its duration cell reads
    // 0:01.500.
    QString Wav8() { return SoundFile("gudok.wav", MakeSound(WavFormat(8), 22050, 1, 1500)); }

    // The page enum value is used directly as the tab index.
    void ShowPage(TfmConfSollo::Page page) { window_.pages()->setCurrentIndex(page); }
    QAction &Plus() { return *Find<QAction>(window_, "actPlus"); }
    QAction &Minus() { return *Find<QAction>(window_, "actMinus"); }

    // "+" on the sound page, answering the open dialog with the path (empty cancels).
    void AddSound(const QString &path)
    {
        // "+" acts on the current page, so the sound page is shown first.
        ShowPage(TfmConfSollo::kSoundsPage);
        // The answer is queued before the trigger, because the open dialog is shown during
        // trigger().
        dialogs_.ChooseNextFile(path);
        ASSERT_TRUE(Plus().isEnabled());
        Plus().trigger();
        // Lets queued events run so that the model shows the new sound before the test reads it.
        Settle();
    }
    QString SoundCell(int row, int column)
    {
        return Sounds().view()->model()->index(row, column).data().toString();
    }
    // Refused sounds are checked through this: their sound and info cells carry a red foreground
    // brush.
    QColor SoundCellColour(int row, int column)
    {
        return Sounds().view()->model()->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
    }

    // text must parse as a JSON object, since ParseObject's result is dereferenced; a refused
    // config fails the test with the loader's message and returns false.
    bool Load(const std::string &text)
    {
        QString message;
        const bool loaded = window_.LoadConfigJson(*json::ParseObject(text), message);
        EXPECT_TRUE(loaded) << message.toStdString();
        return loaded;
    }

    TempHome home_;
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    TfmConfSollo window_;
};

TEST_F(SoundPagesTest, AValidSoundShowsItsFacts)
{
    const QString path = Wav8();
    AddSound(path);
    ASSERT_EQ(Device().Sounds.Count(), 1);
    // A valid sound raises no error dialog.
    EXPECT_TRUE(dialogs_.Texts(ScriptedDialogs::Kind::Error).isEmpty());
    const auto shown = dialogs_.Shown();
    ASSERT_FALSE(shown.empty());
    // The first recorded dialog is the open-file dialog, with its caption and the WAV, MP3 and
    // all-files filter.
    EXPECT_EQ(shown[0].kind, ScriptedDialogs::Kind::OpenFile);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Выберите звуковой файл..."));
    EXPECT_EQ(shown[0].text, QStringLiteral("Звуковое сообщение (*.wav);;Файл MP3 (*.mp3);;Все файлы (*)"));

    EXPECT_EQ(SoundCell(0, TSollo3Frame::kNumberColumn), QStringLiteral("1"));
    EXPECT_EQ(SoundCell(0, TSollo3Frame::kSoundColumn), path);
    EXPECT_EQ(SoundCell(0, TSollo3Frame::kInfoColumn), QStringLiteral("WAV PCM Mono: 8bit, 22050 KHz"));
    EXPECT_EQ(SoundCell(0, TSollo3Frame::kVolumeColumn), QStringLiteral("0 db"));
    EXPECT_EQ(SoundCell(0, TSollo3Frame::kDurationColumn), QStringLiteral("0:01.500"));
    EXPECT_EQ(
        Sounds().view()->model()->index(0, TSollo3Frame::kVolumeColumn).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Громкость: 0 db"));
    // A sound added through "+" gets the speech-message type.
    EXPECT_EQ(Device().Sounds.At(0)->type, kSpeechMessage);

    // Name and volume are edited in place and reach the document.
    auto &view = *Sounds().view();
    const QModelIndex name = view.model()->index(0, TSollo3Frame::kNameColumn);
    // A click on the cell opens an in-place editor, which the test finds through indexWidget.
    ClickCell(view, name);
    ASSERT_NE(view.indexWidget(name), nullptr);
    auto *nameEdit = qobject_cast<QLineEdit *>(view.indexWidget(name));
    ASSERT_NE(nameEdit, nullptr);
    nameEdit->setText(QStringLiteral("Гудок")); // keyClicks types ASCII only
    QTest::keyClick(view.indexWidget(name), Qt::Key_Return);
    Settle();
    const QModelIndex volume = view.model()->index(0, TSollo3Frame::kVolumeColumn);
    ClickCell(view, volume);
    ASSERT_NE(view.indexWidget(volume), nullptr);
    // Ctrl+A selects the editor's text so that "-12" replaces the shown volume instead of being
    // appended to it.
    QTest::keyClick(view.indexWidget(volume), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view.indexWidget(volume), "-12");
    QTest::keyClick(view.indexWidget(volume), Qt::Key_Return);
    Settle();
    // The edits are checked in the serialised config: files[0] carries the name under n, the
    // volume under vol and the path under file.
    const json::Json files = window_.GetConfigJson()->at("sollo").at("files");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].at("n"), "Гудок");
    EXPECT_EQ(files[0].at("vol"), -12);
    EXPECT_EQ(files[0].at("file"), path.toStdString());
}

// One refused file: a trace label, a file name in the temporary directory, its contents and the
// error message it must raise.
struct RefusedCase {
    const char *name;
    const char *file;
    QByteArray bytes;
    QString message;
};

TEST_F(SoundPagesTest, ASoundTheDeviceRefusesIsReportedAndEmptied)
{
    const RefusedCase cases[] = {
        {"24 bit", "wide.wav", MakeSound(WavFormat(24), 44100, 1, 300),
         QStringLiteral("Неверная разрядность WAV файла. Допустимая разрядность: 8, 16 бит")},
        {"32 kHz MP3", "rate.mp3", MakeSound(Mp3Format(), 32000, 1, 300),
         QStringLiteral("Неверная частота дискретизации. Допустимые частоты: 11025, 22050, 44100, 48000 Гц")},
        {"text", "notes.wav", QByteArray("Не звук, а текст.\r\n"),
         QStringLiteral("Файл имеет неверный формат. Требуемый формат файла: WAV PCM или MP3")},
    };
    // Each refused file still adds a row, so row is both the index of the latest sound and the
    // expected count minus one.
    int row = 0;
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Take empties the dialog record, so each case sees only its own error.
        dialogs_.Take();
        AddSound(SoundFile(c.file, c.bytes));
        // Exactly one error dialog per refused file, carrying the validation message.
        EXPECT_EQ(dialogs_.Texts(ScriptedDialogs::Kind::Error), QStringList{c.message});
        // The refused sound stays in the list, only without data.
        ASSERT_EQ(Device().Sounds.Count(), row + 1);
        EXPECT_FALSE(Device().Sounds.At(row)->HasData());
        EXPECT_EQ(SoundCell(row, TSollo3Frame::kSoundColumn), kNotLoaded);
        EXPECT_EQ(SoundCellColour(row, TSollo3Frame::kSoundColumn), QColor(Qt::red));
        EXPECT_EQ(SoundCell(row, TSollo3Frame::kInfoColumn), QStringLiteral("Файл не загружен"));
        EXPECT_EQ(SoundCellColour(row, TSollo3Frame::kInfoColumn), QColor(Qt::red));
        EXPECT_TRUE(SoundCell(row, TSollo3Frame::kDurationColumn).isEmpty());
        ++row;
    }
    // Cancelling the dialog leaves the new sound empty.
    AddSound(QString());
    // Three refused files plus the cancelled one make four sounds, none of them with data.
    EXPECT_EQ(Device().Sounds.Count(), 4);
    EXPECT_FALSE(Device().Sounds.At(3)->HasData());
}

TEST_F(SoundPagesTest, SoundsBeyondTheDeviceMemoryAreReportedAndKept)
{
    // 16-bit mono: 6 MiB of samples each.
    const QByteArray big = MakeSound(WavFormat(16), 44100, 1, 0, 3 * 1024 * 1024);
    // The first big file alone raises no warning, so the device memory holds at least one such
    // file.
    AddSound(SoundFile("one.wav", big));
    EXPECT_TRUE(dialogs_.Texts(ScriptedDialogs::Kind::Warning).isEmpty());
    AddSound(SoundFile("two.wav", big));
    // The warning appears only once the two files together exceed the device memory; the second
    // sound keeps its data and no error is shown.
    EXPECT_EQ(dialogs_.Texts(ScriptedDialogs::Kind::Warning),
              QStringList{
                  QStringLiteral("Размер выбранного набор файлов превышает максимальную память устройства")});
    ASSERT_EQ(Device().Sounds.Count(), 2);
    EXPECT_TRUE(Device().Sounds.At(1)->HasData());
    EXPECT_TRUE(dialogs_.Texts(ScriptedDialogs::Kind::Error).isEmpty());
}

TEST_F(SoundPagesTest, PlayAndStopWithoutAnAudioDevice)
{
    AddSound(Wav8());
    TSound *sound = Device().Sounds.At(0);
    auto &view = *Sounds().view();
    // Each click on the play cell toggles playback; no audio device is needed for the state to
    // change.
    const QModelIndex play = view.model()->index(0, TSollo3Frame::kPlayColumn);
    ClickCell(view, play);
    EXPECT_TRUE(sound->IsPlaying());
    // The play cell reports its state through Qt::UserRole + 1, which the delegate uses for its
    // icon.
    EXPECT_TRUE(play.data(Qt::UserRole + 1).toBool());
    ClickCell(view, play);
    EXPECT_FALSE(sound->IsPlaying());

    // Played to its end (1.5 s), the flag clears by itself and the window stayed usable.
    ClickCell(view, play);
    EXPECT_TRUE(sound->IsPlaying());
    // Waits up to 10 s for the 1.5 s sound to stop by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sound->IsPlaying(); }, 10000));
    EXPECT_FALSE(view.model()->index(0, TSollo3Frame::kPlayColumn).data(Qt::UserRole + 1).toBool());
}

TEST_F(SoundPagesTest, PopupMenuChoosesSavesAndDropsTheData)
{
    const QString path = Wav8();
    // A cancelled dialog leaves one row without data, so the menu starts in its no-data state.
    AddSound(QString());
    auto &view = *Sounds().view();
    // The menu acts on the current row of the sound view.
    view.setCurrentIndex(view.model()->index(0, TSollo3Frame::kNameColumn));
    QMenu &menu = *Sounds().soundsMenu();
    // Emitting aboutToShow makes the frame enable the actions for the current sound without the
    // menu being opened.
    emit menu.aboutToShow();
    const QList<QAction *> actions = menu.actions();
    // Three actions: choose, save and drop; save and drop need data.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Выбрать звук..."));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled()); // no data yet
    EXPECT_FALSE(actions[2]->isEnabled());

    // Chosen from the menu: loaded without the checks (a 24-bit file stays).
    const QString wide = SoundFile("wide.wav", MakeSound(WavFormat(24), 44100, 1, 200));
    dialogs_.ChooseNextFile(wide);
    actions[0]->trigger();
    Settle();
    EXPECT_TRUE(Device().Sounds.At(0)->HasData());
    EXPECT_TRUE(dialogs_.Texts(ScriptedDialogs::Kind::Error).isEmpty());
    // For a kept 24-bit file, the info column shows the validation message in place of the facts.
    EXPECT_EQ(SoundCell(0, TSollo3Frame::kInfoColumn),
              QStringLiteral("Неверная разрядность WAV файла. Допустимая разрядность: 8, 16 бит"));

    // Saved unchanged.
    emit menu.aboutToShow();
    // Enable states are refreshed only on aboutToShow, which is why it was emitted again once the
    // sound had data.
    ASSERT_TRUE(actions[1]->isEnabled());
    const QString copy = dir_.filePath(QStringLiteral("copy.wav"));
    // Clears the record so that Shown holds only the save dialog.
    dialogs_.Take();
    dialogs_.ChooseNextFile(copy);
    actions[1]->trigger();
    const auto shown = dialogs_.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Сохранить звуковой файл как..."));
    EXPECT_EQ(shown[0].text, QStringLiteral("Звуковое сообщение (*.wav)"));
    // The saved file must equal the sound's bytes; a file that cannot be read compares as empty
    // and fails.
    EXPECT_EQ(QByteArray::fromStdString(ReadWholeFile(copy).value_or("")), Device().Sounds.At(0)->data);

    // Dropped: the row says so, name and volume stay.
    Device().Sounds.At(0)->name = QStringLiteral("Речь");
    // Dropping clears the data only; the row then shows the not-loaded text.
    actions[2]->trigger();
    Settle();
    EXPECT_FALSE(Device().Sounds.At(0)->HasData());
    EXPECT_EQ(Device().Sounds.At(0)->name, QStringLiteral("Речь"));
    EXPECT_EQ(SoundCell(0, TSollo3Frame::kSoundColumn), kNotLoaded);
}

TEST_F(SoundPagesTest, TheFolderIconChoosesAFile)
{
    AddSound(QString());
    auto &view = *Sounds().view();
    const QModelIndex cell = view.model()->index(0, TSollo3Frame::kSoundColumn);
    // FolderIconRect gives the clickable icon area inside the cell; its centre must lie within the
    // cell for the click below to land on it.
    const QRect icon = Sounds().FolderIconRect(cell);
    ASSERT_TRUE(view.visualRect(cell).contains(icon.center()));
    QTest::mouseMove(view.viewport(), icon.center());
    // Hovering over the icon switches to a pointing-hand cursor.
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    dialogs_.ChooseNextFile(Wav8());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, icon.center());
    Settle();
    EXPECT_TRUE(Device().Sounds.At(0)->HasData());
    // Elsewhere in the cell: no dialog.
    dialogs_.Take();
    // A point 4 px in from the cell's top-left corner lies outside the icon.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).topLeft() + QPoint(4, 4));
    Settle();
    EXPECT_TRUE(dialogs_.Shown().empty());
}

// %1 and %2 become the paths of a.wav and b.wav; a tact's file is a 1-based index into files with
// 0 for no sound, a negative sec counts from the end of the phase, and a tact without rep shows as
// endless.
constexpr const char *kPrograms = R"({"sollo":{"files":[{"file":"%1"},{"file":"%2"}],
  "progs":{"red":[{"sec":0,"tacts":[{"sec":0,"file":2,"rep":1}]}],
           "green":[{"sec":10,"tacts":[{"sec":5,"file":1},{"sec":-2,"file":2},{"sec":1,"file":0},{"sec":-8,"file":1}]},
                    {"sec":0,"tacts":[{"sec":0,"file":1,"rep":2}]},
                    {"sec":20,"tacts":[{"sec":0,"file":2,"rep":-1}]}]}}})";

// Loads two sounds (2 s at 22050 Hz and 0.75 s at 44100 Hz), one red and three green programs, and
// names only the first sound so that cells show a name for it and a path for b.wav.
class ProgramPagesTest : public SoundPagesTest {
protected:
    void SetUp() override
    {
        SoundPagesTest::SetUp();
        const QString a = SoundFile("a.wav", MakeSound(WavFormat(16), 22050, 1, 2000));
        const QString b = SoundFile("b.wav", MakeSound(WavFormat(16), 44100, 1, 750));
        const QString text = QString::fromUtf8(kPrograms).arg(a, b);
        // ASSERT inside SetUp ends the setup when the config is refused.
        ASSERT_TRUE(Load(text.toStdString()));
        Device().Sounds.At(0)->name = QStringLiteral("Гудок");
        // The name is set on the document directly, so the views are rebuilt to show it.
        window_.RebuildAll();
        ShowPage(TfmConfSollo::kGreenProgramsPage);
    }
    // Tacts are child rows under their program's column-0 index.
    QAbstractItemModel &Model() { return *Green().view()->model(); }
    QString Cell(int program, int column) { return Model().index(program, column).data().toString(); }
    QString TactCell(int program, int tact, int column)
    {
        return Model().index(tact, column, Model().index(program, 0)).data().toString();
    }
};

TEST_F(ProgramPagesTest, ProgramsAndTactsInOrderWithTheirTexts)
{
    ASSERT_EQ(Model().rowCount(), 3);
    // Programs are sorted by start, and each range runs up to the next program's start: 0, 10 and
    // 20 give "up to 10", "10 to 20" and "from 20".
    const char *ranges[] = {"до 10 c.", "c 10 до 20 c.", "c 20 c."};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(Cell(p, TSollo3ProgsFrame::kNumberColumn), QString::number(p + 1));
        EXPECT_EQ(Cell(p, TSollo3ProgsFrame::kTypeColumn), QString::fromUtf8(ranges[p]));
    }
    // The program starting at 10: tacts (start 1), (start 5), (end 8), (end 2).
    const std::pair<const char *, const char *> tacts[] = {
        {"от начала фазы", "1"}, {"от начала фазы", "5"}, {"c конца фазы", "8"}, {"c конца фазы", "2"}};
    // Tacts are sorted as well: those from the phase start by rising offset, then those from the
    // end by falling offset, so 5, -2, 1, -8 show as 1, 5, end 8, end 2.
    ASSERT_EQ(Model().rowCount(Model().index(1, 0)), 4);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(TactCell(1, t, TSollo3ProgsFrame::kTypeColumn), QString::fromUtf8(tacts[t].first));
        EXPECT_EQ(TactCell(1, t, TSollo3ProgsFrame::kStartColumn), QString::fromUtf8(tacts[t].second));
    }
    // File 0 shows the no-sound entry.
    EXPECT_EQ(TactCell(1, 0, TSollo3ProgsFrame::kSoundColumn), QStringLiteral("[Нет]"));
    // File 1 is the sound named in SetUp.
    EXPECT_EQ(TactCell(1, 1, TSollo3ProgsFrame::kSoundColumn), QStringLiteral("Гудок"));
    // b.wav has no name, so its path is shown.
    EXPECT_TRUE(TactCell(1, 3, TSollo3ProgsFrame::kSoundColumn).endsWith(QStringLiteral("b.wav")));
    EXPECT_EQ(TactCell(1, 1, TSollo3ProgsFrame::kDurationColumn), QStringLiteral("0:02.000"));
    // This tact has no rep in the config and shows the endless text.
    EXPECT_EQ(TactCell(1, 1, TSollo3ProgsFrame::kRepeatsColumn), QStringLiteral("Бесконечно"));
    // The program's length sums its tacts' sounds: 2 + 0.75 + 2 s.
    EXPECT_EQ(Cell(1, TSollo3ProgsFrame::kDurationColumn), QStringLiteral("0:04.750"));
    // The red page shows the red program only.
    EXPECT_EQ(Red().view()->model()->rowCount(), 1);
}

TEST_F(ProgramPagesTest, EditingAStartReordersThePrograms)
{
    auto &view = *Green().view();
    // The program "до 10" gets start 30: it becomes the last one (nothing starts at 0 now).
    const QModelIndex start = Model().index(0, TSollo3ProgsFrame::kTypeColumn);
    ClickCell(view, start);
    QWidget *editor = view.indexWidget(start);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "30");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    ASSERT_EQ(Model().rowCount(), 3);
    // After re-sorting, the former first program comes last, and since nothing starts at 0 any
    // more the first range gains a lower bound.
    EXPECT_EQ(Cell(0, TSollo3ProgsFrame::kTypeColumn), QStringLiteral("c 10 до 20 c."));
    EXPECT_EQ(Cell(1, TSollo3ProgsFrame::kTypeColumn), QStringLiteral("c 20 до 30 c."));
    EXPECT_EQ(Cell(2, TSollo3ProgsFrame::kTypeColumn), QStringLiteral("c 30 c."));
    // The moved program keeps its single tact.
    EXPECT_EQ(Model().rowCount(Model().index(2, 0)), 1); // it kept its tact
}

TEST_F(ProgramPagesTest, ChoosingATactsSound)
{
    auto &view = *Green().view();
    // Tact 0 of the program starting at 10 has no sound (file 0).
    const QModelIndex sound = Model().index(0, TSollo3ProgsFrame::kSoundColumn, Model().index(1, 0));
    ClickCell(view, sound);
    auto *combo = qobject_cast<QComboBox *>(view.indexWidget(sound));
    ASSERT_NE(combo, nullptr);
    // Entries are the no-sound item followed by each sound in list order.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("[Нет]"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Гудок"));
    // A sound without a name: its type and path.
    EXPECT_TRUE(combo->itemText(2).startsWith(QStringLiteral("Речевое сообщение - ")));
    EXPECT_TRUE(combo->itemText(2).endsWith(QStringLiteral("b.wav")));
    combo->setCurrentIndex(2);
    // activated is emitted by hand, because QComboBox emits it only on user interaction, not on
    // setCurrentIndex.
    emit combo->activated(2);
    Settle();
    // OfColour lists the green programs in the order shown, so index 1 is the one starting at 10.
    TSollo3Prog *prog = Device().Programs.OfColour(kGreen)[1];
    // The tact ends up pointing at the sound object itself, not at a copy.
    EXPECT_EQ(prog->At(0)->sound, Device().Sounds.At(1));
}

TEST_F(ProgramPagesTest, PlusAndMinusOnThePrograms)
{
    auto &view = *Green().view();
    // A tact focused: "+" adds a tact to its program.
    view.setCurrentIndex(Model().index(0, 0, Model().index(0, 0)));
    Plus().trigger();
    Settle();
    EXPECT_EQ(Device().Programs.OfColour(kGreen)[0]->Count(), 2);
    // A program focused: "+" adds a program (start 0, one tact from the start, endless, no sound).
    view.setCurrentIndex(Model().index(2, 0));
    Plus().trigger();
    Settle();
    ASSERT_EQ(Model().rowCount(), 4);
    // The new program becomes the selection, which is how the test reaches it.
    const TSollo3Prog *added = Green().SelectedProgram();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->start, 0);
    ASSERT_EQ(added->Count(), 1);
    EXPECT_EQ(added->At(0)->countType, kFromStart);
    EXPECT_EQ(added->At(0)->sound, nullptr);
    EXPECT_EQ(added->At(0)->repeats, -1);
    EXPECT_EQ(added->colour, kGreen);

    // "–" on a tact deletes the tact, on a program the program with its tacts.
    view.setCurrentIndex(Model().index(1, 0, Model().index(2, 0)));
    // "–" needs the row to be selected as well as current.
    view.selectionModel()->select(view.currentIndex(),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(Minus().isEnabled());
    const int tactsBefore = Model().rowCount(Model().index(2, 0));
    Minus().trigger();
    Settle();
    EXPECT_EQ(Model().rowCount(Model().index(2, 0)), tactsBefore - 1);
    view.setCurrentIndex(Model().index(0, 0));
    view.selectionModel()->select(view.currentIndex(),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Deleting a program row removes the program with its tacts and leaves the red programs
    // untouched.
    Minus().trigger();
    Settle();
    EXPECT_EQ(Model().rowCount(), 3);
    EXPECT_EQ(Device().Programs.OfColour(kGreen).size(), 3u);
    EXPECT_EQ(Device().Programs.OfColour(kRed).size(), 1u);
}

TEST_F(ProgramPagesTest, SelectedProgramIsRedAndHasTheChart)
{
    auto &view = *Green().view();
    // Making a tact current selects its program for colouring and for the chart.
    view.setCurrentIndex(Model().index(0, 0, Model().index(0, 0)));
    auto colour = [&](const QModelIndex &index) {
        return index.data(Qt::ForegroundRole).value<QBrush>().color();
    };
    // The selected program and its tacts are drawn red; other programs are dark blue.
    EXPECT_EQ(colour(Model().index(0, 1)), QColor(Qt::red));
    EXPECT_EQ(colour(Model().index(0, 1, Model().index(0, 0))), QColor(Qt::red));
    EXPECT_EQ(colour(Model().index(1, 1)), QColor(Qt::darkBlue));
    // Program rows are bold, tact rows are not.
    EXPECT_TRUE(Model().index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(Model().index(0, 1, Model().index(1, 0)).data(Qt::FontRole).value<QFont>().bold());

    // The first program (0..10 s): its tact plays the 2 s sound twice.
    ProgramChartView &chart = *Green().chart();
    // The chart covers the selected program's span, 10 s for the one starting at 0.
    ASSERT_TRUE(chart.HasChart());
    EXPECT_EQ(chart.Chart().widthSec, 10);
    ASSERT_EQ(chart.Chart().rows.size(), 1u);
    EXPECT_EQ(chart.Chart().rows[0].label, QStringLiteral("Гудок"));
    // Segments are in milliseconds: green while the 2 s sound plays twice (0 to 4000), red for the
    // rest of the 10 s.
    EXPECT_EQ(chart.Chart().rows[0].segments,
              (std::vector<TChartSegment>{{0, 4000, TChartColour::Green}, {4000, 10000, TChartColour::Red}}));

    // The last program runs to 60 s.
    view.setCurrentIndex(Model().index(2, 0));
    // Moving the selection moves the red colour with it.
    EXPECT_EQ(colour(Model().index(2, 1)), QColor(Qt::red));
    EXPECT_EQ(colour(Model().index(0, 1)), QColor(Qt::darkBlue));
    // The last program has no following start, and its chart is 60 s wide.
    EXPECT_EQ(chart.Chart().widthSec, 60);
}

TEST_F(ProgramPagesTest, DeletingASoundLeavesItsTactsWithoutOne)
{
    ShowPage(TfmConfSollo::kSoundsPage);
    auto &sounds = *Sounds().view();
    // Row 1 is b.wav, the sound used by the red program and by two green tacts.
    sounds.setCurrentIndex(sounds.model()->index(1, TSollo3Frame::kNameColumn));
    ASSERT_TRUE(Minus().isEnabled());
    Minus().trigger();
    Settle();
    ASSERT_EQ(Device().Sounds.Count(), 1);
    ShowPage(TfmConfSollo::kGreenProgramsPage);
    // Program 2 (start 10): its tact (end 2) used b.wav; program 3's only tact too.
    EXPECT_EQ(TactCell(1, 3, TSollo3ProgsFrame::kSoundColumn), QStringLiteral("[Нет]"));
    // Tacts bound to the deleted sound fall back to the no-sound entry, while tacts using the
    // first sound keep it.
    EXPECT_EQ(TactCell(2, 0, TSollo3ProgsFrame::kSoundColumn), QStringLiteral("[Нет]"));
    EXPECT_EQ(TactCell(1, 1, TSollo3ProgsFrame::kSoundColumn), QStringLiteral("Гудок"));
    // The red program's only tact used b.wav as well.
    EXPECT_EQ(Red()
                  .view()
                  ->model()
                  ->index(0, TSollo3ProgsFrame::kSoundColumn, Red().view()->model()->index(0, 0))
                  .data()
                  .toString(),
              QStringLiteral("[Нет]"));
    const json::Json green = window_.GetConfigJson()->at("sollo").at("progs").at("green");
    // In the serialised config, a tact without a sound is written as file 0.
    EXPECT_EQ(green[2].at("tacts")[0].at("file"), 0);
}

} // namespace
