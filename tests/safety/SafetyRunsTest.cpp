// The safety check's runs of the real controller model: conflicting greens and
// clearance times watched second by second in the cycle previews and the automatic
// day, and the example intersection with its variants.
#include "SafetyFixture.h"

#include "ExampleConfigs.h"

#include "controller/ConfigDocument.h"
#include "models/VantorModels.h"
#include "safety/SafetyCheck.h"
#include "safety/SafetyRuns.h"

#include <QElapsedTimer>

using namespace vantor;
using test::Codes;
using test::FindCode;

namespace {

// Short runs keep the tests quick; the rules watched are the same.
SafetyRunOptions QuickRuns()
{
    SafetyRunOptions options;
    options.automaticSeconds = 600;
    return options;
}

TEST(SafetyRuns, ASoundConfigurationRunsWithoutFinding)
{
    test::SoundConfig sound;
    const auto library = test::RealLibrary();
    EXPECT_EQ(Codes(CheckSafety(sound.config, library.get())), std::vector<std::string>{});
}

TEST(SafetyRuns, AOneSidedConflictLetsBothGoGreenTogether)
{
    // Both directions commanded green in phase 1; direction 2 does not wait for 1.
    test::SoundConfig sound;
    sound.config.Conflicts.SetRelation(1, 0, 0);
    sound.phase1->Entries[1]->State = 2;
    const auto library = test::RealLibrary();
    const auto findings = CheckModelRuns(sound.config, GetConfigJson(sound.config), *library, QuickRuns());

    // The preview of cycle 1 and the automatic run (entered through the same cycle).
    const SafetyFinding *preview = FindCode(findings, safety_code::kGreenConflict);
    ASSERT_NE(preview, nullptr) << ::testing::PrintToString(Codes(findings));
    EXPECT_TRUE(preview->IsError());
    EXPECT_EQ(preview->directions, (std::vector<int>{1, 2}));
    EXPECT_EQ(preview->object, 1);
    EXPECT_EQ(preview->cycle, 1);
    EXPECT_EQ(preview->phase, 1);
    ASSERT_TRUE(preview->second);
    EXPECT_NE(
        preview->message.find("Объект 1 «Перекрёсток», цикл 1 «Дневной» (5 циклов, триггеры выключены), "
                              "секунда " +
                              std::to_string(*preview->second) +
                              ", фаза 1: конфликтующие направления 1 «Поток 1» и 2 «Поток 2» горят "
                              "зелёным одновременно. Повторяется"),
        std::string::npos)
        << preview->message;
    const auto automatic = std::find_if(findings.begin(), findings.end(), [](const SafetyFinding &f) {
        return f.code == safety_code::kGreenConflict && f.message.rfind("Автоматический режим", 0) == 0;
    });
    ASSERT_NE(automatic, findings.end());
    EXPECT_EQ(automatic->object, 1);
    EXPECT_NE(automatic->message.find("Автоматический режим (триггеры выключены), 00:00:"), std::string::npos)
        << automatic->message;
}

TEST(SafetyRuns, GreenBeforeTheClearanceTimeIsAnError)
{
    // Direction 2 lists no conflict with 1: when phase 2 starts it goes green while 1
    // shows its yellow (no green flashing before it). (Later periods also green both:
    // 1 waits its clearance after 2 and has not had its minimum green when phase 2
    // comes again.)
    test::SoundConfig sound;
    sound.config.Conflicts.SetRelation(1, 0, 0);
    sound.config.Direction(0)->SetSlot(kSlotGreenFlashing, 0);
    const auto library = test::RealLibrary();
    const auto findings = CheckModelRuns(sound.config, GetConfigJson(sound.config), *library, QuickRuns());
    const SafetyFinding *clearance = FindCode(findings, safety_code::kClearance);
    ASSERT_NE(clearance, nullptr) << ::testing::PrintToString(Codes(findings));
    EXPECT_EQ(clearance->directions, (std::vector<int>{2, 1})); // B's cell for A
    EXPECT_EQ(clearance->cycle, 1);
    EXPECT_EQ(clearance->phase, 2);
    EXPECT_EQ(clearance->second, 20);
    EXPECT_NE(
        clearance->message.find("направление 2 «Поток 2» включает зелёный, когда конфликтующее 1 «Поток 1» "
                                "горит красным 0 с, а время экипажа 3 с."),
        std::string::npos)
        << clearance->message;
}

TEST(SafetyRuns, TheModelRefusingTheConfigurationIsAnError)
{
    test::SoundConfig sound;
    for (int i = 0; i < 256; ++i) // one more step than the model can count
        sound.cycle->AddStep()->Phase = sound.phase1;
    const auto library = test::RealLibrary();
    const auto findings = CheckModelRuns(sound.config, GetConfigJson(sound.config), *library, QuickRuns());
    ASSERT_EQ(Codes(findings), std::vector<std::string>{safety_code::kModelRefused});
    EXPECT_TRUE(findings[0].IsError());
    EXPECT_NE(findings[0].message.find("(код -9); работа контроллера не проверена."), std::string::npos)
        << findings[0].message;
}

class SafetyExampleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ClearVantorModels();
        ASSERT_EQ(LoadModelPlugins(test::BinDir(), {}), 5);
    }
    static void TearDownTestSuite() { ClearVantorModels(); }

    void SetUp() override { BuildCrossroad(config_); }

    TVantorConfig config_;
    std::unique_ptr<ModelLibrary> library_ = test::RealLibrary();
};

TEST_F(SafetyExampleTest, TheExampleIntersectionHasNoErrorAndChecksQuickly)
{
    QElapsedTimer timer;
    timer.start();
    const auto findings = CheckSafety(config_, library_.get()); // the whole day
    EXPECT_LT(timer.elapsed(), 5000) << "the check should take well under a second";
    EXPECT_EQ(ErrorCount(findings), 0) << ::testing::PrintToString(Codes(findings));
}

TEST_F(SafetyExampleTest, VariantsGiveTheExpectedFindings)
{
    // Each variant starts from a freshly built example: the changes reach its objects
    // through config_ when they run.
    const struct {
        const char *name;
        std::function<void()> change;
        const char *code;
        SafetySeverity severity;
        std::vector<int> directions;
    } variants[] = {
        {"Mira switched on in Lenina's phase",
         [&] { config_.Objects[0]->Phases[0]->Entries[1]->State = 2; },
         safety_code::kPhaseConflict,
         SafetySeverity::Error,
         {1, 2}},
        {"Lenina's conflict with Mira recorded on Mira's side only",
         [&] { config_.Conflicts.SetRelation(0, 1, 0); },
         safety_code::kOneSidedConflict,
         SafetySeverity::Error,
         {1, 2}},
        {"the conflict of Lenina and Mira without clearance",
         [&] {
             config_.Conflicts.SetTime(0, 1, 0);
             config_.Conflicts.SetTime(1, 0, 0);
         },
         safety_code::kZeroClearance,
         SafetySeverity::Warning,
         {1, 2}},
    };
    for (const auto &variant : variants) {
        SCOPED_TRACE(variant.name);
        BuildCrossroad(config_);
        variant.change();
        const auto findings = CheckSafety(config_, library_.get(), QuickRuns());
        const SafetyFinding *finding = FindCode(findings, variant.code);
        ASSERT_NE(finding, nullptr) << ::testing::PrintToString(Codes(findings));
        EXPECT_EQ(finding->severity, variant.severity);
        EXPECT_EQ(finding->directions, variant.directions);
        EXPECT_EQ(ErrorCount(findings) > 0, variant.severity == SafetySeverity::Error);
        if (ErrorCount(findings) > 0) { // errors are listed first
            EXPECT_TRUE(findings.front().IsError());
        }
    }
}

} // namespace
