#pragma once
// A small sound configuration for the safety check, built in code: three transport
// directions, 1 and 2 in hard conflict both ways (clearance 3 s), 3 free of conflicts;
// one object with phase 1 (directions 1 and 3 green) and phase 2 (direction 2 green),
// cycle 1 running them 20 s each, entered through the cycle.

#include "controller/VantorConfig.h"
#include "models/ModelLibrary.h"
#include "safety/SafetyFinding.h"

#include "TestPaths.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantor::test {

// The configuration and its parts; each test builds its own.
struct SoundConfig {
    SoundConfig()
    {
        config.Conflicts.Resize(0);
        for (int i = 0; i < 3; ++i) {
            TTrendGroup *group = config.AddGroup(GroupKind::Transport);
            TTrend *direction = group->Directions[0];
            direction->Name = "Поток " + std::to_string(i + 1);
            direction->SetSlot(kSlotGreenFlashing, 2);
            direction->SetSlot(kSlotYellow, 3);
        }
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                const bool hard = (a == 0 && b == 1) || (a == 1 && b == 0);
                config.Conflicts.SetRelation(a, b, hard ? 10 : 0);
                config.Conflicts.SetTime(a, b, 3);
            }
        object = config.NewObject();
        object->Name = "Перекрёсток";
        for (int i = 0; i < 3; ++i)
            object->AddDirection(config.Direction(i));
        phase1 = object->NewPhase();
        phase1->Name = "Главная";
        phase1->Entries[0]->State = 2;
        phase1->Entries[2]->State = 2;
        phase2 = object->NewPhase();
        phase2->Name = "Второстепенная";
        phase2->Entries[1]->State = 2;
        cycle = object->NewCycle();
        cycle->Name = "Дневной";
        for (TPhaseSO *phase : {phase1, phase2}) {
            TCycleItem *step = cycle->AddStep();
            step->Phase = phase;
            step->Duration = 20;
        }
        object->SetEntry(kRefCycle, cycle);
    }

    TVantorConfig config;
    TSOObject *object = nullptr;
    TPhaseSO *phase1 = nullptr;
    TPhaseSO *phase2 = nullptr;
    TCycle *cycle = nullptr;
};

inline std::unique_ptr<ModelLibrary> RealLibrary()
{
    auto library =
        std::make_unique<ModelLibrary>(QDir(BinDir()).filePath(QStringLiteral("libvantor_model.so")));
    EXPECT_TRUE(library->Load()) << library->ErrorString().toStdString();
    return library;
}

inline std::vector<std::string> Codes(const std::vector<SafetyFinding> &findings)
{
    std::vector<std::string> codes;
    for (const SafetyFinding &finding : findings)
        codes.push_back(finding.code);
    return codes;
}

inline const SafetyFinding *FindCode(const std::vector<SafetyFinding> &findings, const std::string &code)
{
    const auto it = std::find_if(findings.begin(), findings.end(),
                                 [&](const SafetyFinding &finding) { return finding.code == code; });
    return it == findings.end() ? nullptr : &*it;
}

} // namespace vantor::test
