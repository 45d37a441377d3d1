// The rules of the safety check that read the configuration: each fires where it
// should (severity, code, place, directions) and stays silent on a sound
// configuration.
#include "SafetyFixture.h"

#include "safety/SafetyCheck.h"
#include "safety/SafetyRules.h"

#include <functional>
#include <optional>

using namespace vantor;

namespace {

using test::Codes;

// The fixture's configuration must give no finding at all; comparing code lists rather than
// findings makes gtest print every unexpected code when this fails.
TEST(SafetyRules, ASoundConfigurationHasNoFinding)
{
    test::SoundConfig sound;
    EXPECT_EQ(Codes(CheckConfigurationRules(sound.config)), std::vector<std::string>{});
}

// One change to the sound configuration and what CheckConfigurationRules must then report. The
// codes list covers all findings in their order. The remaining fields are compared only with the
// first finding, and only when the list is not empty. For silent cases they are never read.
struct RuleCase {
    const char *name;
    std::function<void(TVantorConfig &, TSOObject &)> change;
    std::vector<std::string> codes; // every finding, in order
    SafetySeverity severity;        // of the first one
    std::vector<int> directions;    // of the first one
    // These are compared with the finding's own optional fields, so nullopt requires the finding
    // to carry no such place. For example, the short-step case expects object 1, phase 2, cycle 1
    // and second 20.
    std::optional<int> object, phase, cycle, second;
    // Matched with find, so only this part has to occur somewhere in the message.
    const char *message; // a part of the first one's message
};

TEST(SafetyRules, EachRuleFiresWhereItShould)
{
    const RuleCase cases[] = {
        {"a phase greens a hard conflict",
         [](TVantorConfig &, TSOObject &object) { object.Phases[0]->Entries[1]->State = 2; },
         {safety_code::kPhaseConflict},
         SafetySeverity::Error,
         {1, 2},
         1,
         1,
         std::nullopt,
         std::nullopt,
         "Объект 1 «Перекрёсток», фаза 1 «Главная»: фаза включает конфликтующие направления 1 «Поток 1» и 2 "
         "«Поток 2»."},
        {"the hard conflict is in one cell only, and a phase greens both",
         [](TVantorConfig &config, TSOObject &object) {
             // The fixture writes 10 in both cells for a hard conflict. Writing 5 into cell (1, 0)
             // leaves it hard only from 0 to 1. The one-sided finding comes before the phase
             // conflict, and its directions are 1-based with the cell's row first, {2, 1}.
             config.Conflicts.SetRelation(1, 0, 5);
             // Entry 1 is direction 2. The fixture uses state 2 for green, so phase 1 now greens
             // directions 1, 2 and 3.
             object.Phases[0]->Entries[1]->State = 2;
         },
         {safety_code::kOneSidedConflict, safety_code::kPhaseConflict},
         SafetySeverity::Error,
         {2, 1},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "направление 1 «Поток 1» конфликтует с 2 «Поток 2», а 2 с 1 — нет: направление 2 может включить "
         "зелёный, пока горит зелёный у 1."},
        {"a hard conflict without clearance time",
         [](TVantorConfig &config, TSOObject &) { config.Conflicts.SetTime(1, 0, 0); },
         {safety_code::kZeroClearance},
         SafetySeverity::Warning,
         {2, 1},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "Время экипажа 0 с в конфликте направлений 2 «Поток 2» и 1 «Поток 1»"},
        {"a soft conflict needs no clearance time",
         [](TVantorConfig &config, TSOObject &) {
             // Relation 5 in both cells together with time 0 must produce no finding, unlike the
             // zero-time case above where the relation is 10.
             config.Conflicts.SetRelation(0, 2, 5);
             config.Conflicts.SetRelation(2, 0, 5);
             config.Conflicts.SetTime(0, 2, 0);
         },
         {},
         SafetySeverity::Warning,
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         ""},
        {"a step shorter than its phase's minimum",
         [](TVantorConfig &, TSOObject &object) { object.Cycles[0]->Steps[1]->Duration = 14; },
         {safety_code::kShortStep},
         SafetySeverity::Warning,
         {},
         1,
         2,
         1,
         20,
         "цикл 1 «Дневной», шаг 2: длительность 14 с меньше Т мин фазы (фаза 2 «Второстепенная», 15 с)."},
        {"a step of a special phase has no minimum to keep",
         [](TVantorConfig &, TSOObject &object) {
             // A third step of 3 s points at whatever FindPhase(13) returns. No short-step finding
             // is expected, although phase 2's minimum is reported as 15 s.
             TCycleItem *step = object.Cycles[0]->AddStep();
             step->Phase = object.FindPhase(13);
             step->Duration = 3;
         },
         {},
         SafetySeverity::Warning,
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         ""},
        {"a step without phase",
         [](TVantorConfig &, TSOObject &object) { object.Cycles[0]->AddStep()->Duration = 5; },
         {safety_code::kMissingReference},
         SafetySeverity::Warning,
         {},
         1,
         std::nullopt,
         1,
         std::nullopt,
         "Объект 1 «Перекрёсток», цикл 1 «Дневной», шаг 3: шаг не ссылается ни на одну фазу."},
        {"no entry point, and a day plan entry without target",
         [](TVantorConfig &, TSOObject &object) {
             // This drops the link to cycle 1 that the fixture set. The default-constructed day
             // plan item then adds a second missing reference, which is reported after the entry
             // point's.
             object.SetEntry(kRefNone, nullptr);
             TDayPlan *plan = object.NewDayPlan();
             plan->Items.Append(std::make_unique<TDayPlanItem>());
         },
         {safety_code::kMissingReference, safety_code::kMissingReference},
         SafetySeverity::Warning,
         {},
         1,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "Объект 1 «Перекрёсток»: точка входа ни на что не ссылается"},
        {"an object without directions and a direction in no object",
         [](TVantorConfig &config, TSOObject &) {
             // This adds a fourth direction, index 3, that no object contains, so kFreeDirection
             // is expected last.
             config.AddGroup(GroupKind::Walkman)->Directions[0]->Name = "Пешеходы";
             for (int other = 0; other < 3; ++other) { // the new direction conflicts with nothing
                 config.Conflicts.SetRelation(3, other, 0);
                 config.Conflicts.SetRelation(other, 3, 0);
             }
             // The new object 2 has neither an entry point nor directions. Its missing reference
             // is the first finding, before kEmptyObject.
             config.NewObject()->Name = "Пустой";
         },
         {safety_code::kMissingReference, safety_code::kEmptyObject, safety_code::kFreeDirection},
         SafetySeverity::Warning,
         {},
         2,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "Объект 2 «Пустой»: точка входа ни на что не ссылается"},
        {"a transport direction without yellow",
         [](TVantorConfig &config, TSOObject &) { config.Direction(2)->SetSlot(kSlotYellow, 0); },
         {safety_code::kNoYellow},
         SafetySeverity::Warning,
         {3},
         1,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "Транспортное направление 3 «Поток 3»: переход с зелёного на красный идёт без жёлтого (Ж = 0)."},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh configuration, so no change carries over into the next case.
        test::SoundConfig sound;
        c.change(sound.config, *sound.object);
        const std::vector<SafetyFinding> findings = CheckConfigurationRules(sound.config);
        // ASSERT returns from the whole test body, so a code mismatch also skips the cases that
        // follow.
        ASSERT_EQ(Codes(findings), c.codes);
        // A silent case has no first finding to inspect.
        if (findings.empty())
            continue;
        const SafetyFinding &first = findings.front();
        EXPECT_EQ(first.severity, c.severity);
        EXPECT_EQ(first.directions, c.directions);
        EXPECT_EQ(first.object, c.object);
        EXPECT_EQ(first.phase, c.phase);
        EXPECT_EQ(first.cycle, c.cycle);
        EXPECT_EQ(first.second, c.second);
        EXPECT_NE(first.message.find(c.message), std::string::npos) << first.message;
    }
}

} // namespace
