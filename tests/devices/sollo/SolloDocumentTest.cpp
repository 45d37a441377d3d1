// The "sollo" document: what a new configuration writes, and what the reader takes,
// keeps and refuses.
#include "devices/sollo/SolloConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vantor;
using namespace vantor::sollo;

namespace {

// Parses the text as a JSON object. A parse failure is reported together with the text, but an
// empty object is still returned, so the test goes on and the loader reports its own error for the
// missing member.
json::Json Document(const std::string &text)
{
    auto root = json::ParseObject(text);
    EXPECT_TRUE(root) << text;
    return root ? *root : json::Json::object();
}

TEST(SolloDocumentTest, ANewConfigurationWritesItsDefaults)
{
    // A freshly constructed device already holds its default plans and holidays, and nothing is
    // loaded into it before writing.
    const TRodadodDevice device;
    // The written zone depends on the machine running the test, so the expected text is built from
    // the same entry instead of being fixed.
    const TimeZoneEntry zone = SystemTimeZoneEntry();
    // Each holiday row is [month index, day index, day-plan number]. Month and day count from
    // zero, the plan counts from one, and 0 means no plan. So [0,6,0] is ReferenceDate(1, 7)
    // without a day plan, as the schedule test checks for Holidays[5].
    const std::string holidays =
        R"({"n":"Новый год","plan":[[0,0,0]]},{"n":"Новогодние каникулы","plan":[[0,1,0]]},)"
        R"({"n":"Новогодние каникулы","plan":[[0,2,0]]},{"n":"Новогодние каникулы","plan":[[0,3,0]]},)"
        R"({"n":"Новогодние каникулы","plan":[[0,4,0]]},{"n":"Рождество Христово","plan":[[0,6,0]]},)"
        R"({"n":"День защитника Отечества","plan":[[1,22,0]]},{"n":"Международный женский день","plan":[[2,7,0]]},)"
        R"({"n":"Праздник весны и труда","plan":[[4,0,0]]},{"n":"День Победы","plan":[[4,8,0]]},)"
        R"({"n":"День России","plan":[[5,11,0]]},{"n":"День народного единства","plan":[[10,3,0]]})";
    // The defaults in writing order are: version 1, id 0, volume 0, adaptive off and lc 1; one day
    // plan with a single row at 00:00; one week plan whose weekday 0 uses day plan 1; and one year
    // entry at month 0, day 0 using week plan 1.
    const std::string expected =
        R"({"sollo":{"ver":1,"n":"Новая конфигурация","id":0,"vol":0,"adaptive":false,"lc":1,"geo":{"tz":)" +
        std::to_string(zone.OffsetMinutes()) + R"(,"tzname":")" + zone.displayName.toStdString() +
        R"("},"files":[],"progs":{"red":[],"green":[]},"plans":{)"
        R"("days":[{"n":"Новый суточный план","plan":[[0,0,0,0]]}],)"
        R"("week":[{"n":"Новый недельный план","plan":[[0,1]]}],)"
        R"("year":[{"plan":[[0,0,1]]}],"special":[)" +
        holidays + "]}}}";
    // The comparison is on compact text, so member order, number formatting and the non-ASCII
    // names are all part of what is checked.
    EXPECT_EQ(json::RenderCompact(GetConfigJson(device)), expected);
}

// A document with every part, written and read back unchanged.
const char *kFull =
    R"({"sollo":{"ver":1,"n":"Переход 5","id":17,"vol":-3.5,"adaptive":true,"lc":2,)"
    R"("geo":{"tz":180,"tzname":"(UTC+03:00) Europe/Moscow"},)"
    R"("files":[{"file":"/nowhere/a.wav","n":"Звук А","vol":-6},{"file":"/nowhere/b.mp3","n":"","vol":4}],)"
    R"("progs":{"red":[{"n":"Программа 1","sec":0,"tacts":[{"sec":3,"file":2,"rep":1}]}],)"
    R"("green":[{"n":"Программа 1","sec":0,"tacts":[{"sec":0,"file":1,"rep":-1},{"sec":-5,"file":0,"rep":2}]},)"
    R"({"n":"Программа 2","sec":30,"tacts":[]}]},)"
    R"("plans":{"days":[{"n":"Будни","plan":[[0,0,-10,0],[7,30,5,10]]},{"n":"Выходные","plan":[[0,0,0,0]]}],)"
    R"("week":[{"n":"Обычная","plan":[[0,1],[5,2],[6,0]]}],)"
    R"("year":[{"plan":[[0,0,1],[5,14,0]]}],)"
    R"("special":[{"n":"Новый год","plan":[[0,0,2]]}]}}})";

TEST(SolloDocumentTest, AFullDocumentSurvivesReadingAndWriting)
{
    TRodadodDevice device;
    QString error;
    ASSERT_TRUE(LoadConfigJson(device, Document(kFull), &error)) << error.toStdString();
    // Writing the loaded device must give back the exact input text. Every member read has to be
    // kept, including the sound with an empty name and the program with an empty tact list.
    EXPECT_EQ(json::RenderCompact(GetConfigJson(device)), kFull);

    EXPECT_TRUE(device.LearnTwoCycles);
    EXPECT_DOUBLE_EQ(device.Volume, -3.5);
    // There is one red program and there are two green ones. Sort puts green before red, so index
    // 0 is the green program starting at 0.
    ASSERT_EQ(device.Programs.Count(), 3);
    const TSollo3Prog *green = device.Programs.At(0);
    ASSERT_EQ(green->Count(), 2);
    // A tact with "sec":-5 is read as counted from the end with offset 5. From-start tacts sort
    // first, so it sits at index 1.
    EXPECT_EQ(green->At(1)->countType, kFromEnd);
    EXPECT_EQ(green->At(1)->offset, 5);
    // nextStart is the start of the next program of the same colour, here 30 from the second green
    // program.
    EXPECT_EQ(green->nextStart, 30);
    EXPECT_EQ(device.Programs.At(1)->nextStart, 0) << "the last green program runs to the end of its phase";
    // Week rows [0,1] and [5,2] link day plans 1 and 2 once each. The holiday's link to day plan 2
    // is not counted, and row [6,0] links nothing.
    EXPECT_EQ(device.DayPlans[0]->UseCount(), 1);
    EXPECT_EQ(device.DayPlans[1]->UseCount(), 1);
    EXPECT_EQ(device.WeekPlans[0]->At(2)->DayPlan(), nullptr);
    // Holiday plan numbers are one-based, so 2 selects DayPlans[1].
    EXPECT_EQ(device.Holidays[0]->dayPlan, device.DayPlans[1].get());
}

TEST(SolloDocumentTest, LearningOverTwoCyclesIsOnlyForLcAboveOne)
{
    const struct {
        const char *lc;
        bool on;
        int written;
    } cases[] = {
        {R"("lc":2)", true, 2}, {R"("lc":1)", false, 1}, {R"("lc":0)", false, 1}, {R"("x":0)", false, 1}};
    for (const auto &c : cases) {
        TRodadodDevice device;
        // The flag starts opposite to the expected value, so each case shows that the load sets it
        // both ways. The "x":0 case shows that a missing lc clears the flag instead of keeping the
        // old value.
        device.LearnTwoCycles = !c.on;
        ASSERT_TRUE(LoadConfigJson(device, Document(std::string(R"({"sollo":{)") + c.lc + "}}")));
        EXPECT_EQ(device.LearnTwoCycles, c.on) << c.lc;
        // WriteSolloConfig returns the members inside "sollo". lc is written as 2 when learning
        // over two cycles and as 1 otherwise, so 0 and a missing lc both come back as 1.
        EXPECT_EQ(WriteSolloConfig(device)["lc"], c.written) << c.lc;
    }
}

TEST(SolloDocumentTest, SoundsLoadTheirFilesAndMissingFilesKeepPathsAndTacts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString present = dir.filePath(QStringLiteral("бип.wav"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF----WAVE");
    file.close();
    const QString missing = dir.filePath(QStringLiteral("нет.wav"));
    // There are three file elements: a present file with a name, one with no "file" member, and a
    // missing file with vol 150. Tacts refer to sounds by one-based number.
    const std::string text =
        R"({"sollo":{"files":[{"file":")" + present.toStdString() +
        R"(","n":"Бип"},{"n":"без файла"},{"file":")" + missing.toStdString() +
        R"(","vol":150}],"progs":{"green":[{"sec":0,"tacts":[{"sec":1,"file":2},{"sec":2,"file":1}]}]}}})";
    TRodadodDevice device;
    ASSERT_TRUE(LoadConfigJson(device, Document(text)));
    ASSERT_EQ(device.Sounds.Count(), 2) << "an element without \"file\" is no sound";
    const TSound *loaded = device.Sounds.At(0);
    // Because the element without "file" is dropped, the missing file becomes sound 2, and tact
    // "file":2 refers to it rather than to the dropped element.
    const TSound *absent = device.Sounds.At(1);
    EXPECT_EQ(loaded->data, QByteArray("RIFF----WAVE"));
    EXPECT_EQ(loaded->name, QStringLiteral("Бип"));
    EXPECT_EQ(loaded->type, kSpeechMessage);
    // A missing file still yields a sound. It has no data, but its path is kept for writing back,
    // and its vol of 150 is held as 100.
    EXPECT_FALSE(absent->HasData());
    EXPECT_EQ(absent->path, missing);
    EXPECT_EQ(absent->volume, 100);
    const TSollo3Prog *prog = device.Programs.At(0);
    // Tacts point at TSound objects, so the numbers in the document become pointers when the
    // document is loaded.
    EXPECT_EQ(prog->At(0)->sound, absent);
    EXPECT_EQ(prog->At(1)->sound, loaded);

    const json::Json written = WriteSolloConfig(device);
    // The path of a missing file survives writing, so saving does not lose a sound that is absent
    // on this machine.
    EXPECT_EQ(written["files"][1]["file"], missing.toStdString());
    // Tacts without "rep" are written with rep -1. Their numbers are recomputed from sound
    // positions: 2 for the absent sound and 1 for the loaded one.
    EXPECT_EQ(json::RenderCompact(written["progs"]["green"][0]["tacts"]),
              R"([{"sec":1,"file":2,"rep":-1},{"sec":2,"file":1,"rep":-1}])");
}

// A document naming a device file, a folder or a pipe as a sound: read at once, without
// data and with its path kept, instead of reading for ever.
TEST(SolloDocumentTest, SoundsThatAreNoRegularFilesAreNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // mkfifo makes a named pipe. Opening one for reading waits for a writer, so a loader that
    // simply read it would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // /dev/zero never ends and a directory has no file content. Each path must give one sound with
    // no data that still keeps its path.
    for (const QString &path : {QStringLiteral("/dev/zero"), dir.path(), pipe}) {
        const std::string text = R"({"sollo":{"files":[{"file":")" + path.toStdString() + R"(","n":"x"}]}})";
        TRodadodDevice device;
        ASSERT_TRUE(LoadConfigJson(device, Document(text))) << path.toStdString();
        ASSERT_EQ(device.Sounds.Count(), 1);
        EXPECT_FALSE(device.Sounds.At(0)->HasData()) << path.toStdString();
        EXPECT_EQ(device.Sounds.At(0)->path, path);
    }
}

TEST(SolloDocumentTest, UnusableValuesStopTheReadNamingTheMemberAndKeepWhatWasRead)
{
    // Each message names the member by its full path with indices, then shows the offending value
    // as JSON (null when the member is absent), then the reason. List positions are checked
    // against what was read: "file":3 against 0 sounds, and week plan 2 against 0 day plans.
    const struct {
        const char *document;
        const char *message;
    } cases[] = {
        {R"({"sollo":{"n":"Стоп","progs":{"green":[{"sec":0,"tacts":[{"sec":1,"file":3}]}]}}})",
         "Некорректное значение «sollo.progs.green[0].tacts[0].file» (3): такой позиции нет, в списке 0 "
         "элемент(ов)."},
        {R"({"sollo":{"n":"Стоп","progs":{"red":[{"sec":0,"tacts":[{"file":0}]}]}}})",
         "Некорректное значение «sollo.progs.red[0].tacts[0].sec» (null): значение обязательно."},
        {R"({"sollo":{"n":"Стоп","progs":{"red":[{"tacts":[]}]}}})",
         "Некорректное значение «sollo.progs.red[0].sec» (null): значение обязательно."},
        {R"({"sollo":{"n":"Стоп","plans":{"week":[{"plan":[[0,2]]}]}}})",
         "Некорректное значение «sollo.plans.week[0].plan[0][1]» (2): такой позиции нет, в списке 0 "
         "элемент(ов)."},
        {R"({"sollo":{"n":"Стоп","plans":{"days":[{"n":"Д"}],"special":[{"plan":[[1,29,1]]}]}}})",
         "Некорректное значение «sollo.plans.special[0].plan[0]» ([1,29,1]): такой даты нет."},
        {R"({"sollo":{"n":"Стоп","plans":{"days":[{"plan":[[0,"пять",0,0]]}]}}})",
         "Некорректное значение «sollo.plans.days[0].plan[0][1]» (\"пять\"): ожидается целое число."},
        {R"({"sollo":{"n":"Стоп","vol":"громко"}})",
         "Некорректное значение «sollo.vol» (\"громко\"): ожидается число."},
        {R"({"sollo":{"n":"Стоп","plans":{"week":[{"plan":[[7,0]]}]}}})",
         "Некорректное значение «sollo.plans.week[0].plan[0][0]» (7): ожидается день недели 0..6."},
    };
    // In every case "n" comes before the bad member, so the name shows that members read before
    // the failure are kept. In the special case a day plan exists, so only the date is refused:
    // month index 1, day index 29.
    for (const auto &c : cases) {
        TRodadodDevice device;
        QString error;
        EXPECT_FALSE(LoadConfigJson(device, Document(c.document), &error)) << c.document;
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        EXPECT_EQ(device.Name, QStringLiteral("Стоп")) << "what was read before stays";
    }
}

TEST(SolloDocumentTest, ADocumentWithoutTheMemberChangesNothing)
{
    TRodadodDevice device;
    device.Name = QStringLiteral("Своя");
    QString error;
    // Without a "sollo" member the load fails with a general message before touching the device,
    // so the name and the twelve default holidays are still there.
    EXPECT_FALSE(LoadConfigJson(device, Document(R"({"navet":{}})"), &error));
    EXPECT_EQ(error, QStringLiteral("Некорректная конфигурация"));
    EXPECT_EQ(device.Name, QStringLiteral("Своя"));
    EXPECT_EQ(device.Holidays.size(), 12u);
}

TEST(SolloDocumentTest, DayPlanRowsFollowTheInsertionRule)
{
    // Times beyond the day keep the inserted time; rows beyond the room are skipped.
    TRodadodDevice device;
    // The rows are 08:00; 30:00, which is no time of day; 23:59; and 23:59 again.
    ASSERT_TRUE(LoadConfigJson(
        device,
        Document(
            R"({"sollo":{"plans":{"days":[{"plan":[[8,0,1,1],[30,0,2,2],[23,59,3,3],[23,59,4,4]]}]}}})")));
    ASSERT_EQ(device.DayPlans.size(), 1u);
    const TRodadodDayPlan &plan = *device.DayPlans[0];
    // A day plan without "n" gets the default name.
    EXPECT_EQ(plan.Name(), QStringLiteral("Новый суточный план"));
    // The second row is inserted after 08:00. Its own time is refused, so it keeps the inserted
    // 09:00 (540). The third row takes 23:59. The fourth finds no minute after 23:59 and is
    // skipped, which leaves three items.
    ASSERT_EQ(plan.Count(), 3);
    EXPECT_EQ(plan.At(0)->Time(), 480);
    EXPECT_EQ(plan.At(1)->Time(), 540) << "08:00 + 1 h, since 30:00 is no time of day";
    EXPECT_EQ(plan.At(2)->Time(), 1439);
    EXPECT_EQ(plan.At(2)->volume, 3);
    // Reading starts from an empty device, so week plans and holidays absent from the document
    // stay empty, unlike in a new configuration.
    EXPECT_TRUE(device.WeekPlans.empty());
    EXPECT_TRUE(device.Holidays.empty()) << "no default holidays when reading";
}

} // namespace
