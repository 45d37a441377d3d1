/*
 * Prepares the check screenshot. It changes one entry of the loaded configuration, runs the
 * window's safety check so the findings include that change, and sets the splitter proportions.
 * When there is a finding, it shows the first one and selects the first row of the check panel's
 * list.
 */
#include "VantorCheckScene.h"

#include "controller/VantorConfig.h"
#include "controller_editor/SafetyCheckPanel.h"
#include "controller_editor/UConfVantor.h"
#include "safety/SafetyFinding.h"

#include <QSplitter>
#include <QTreeWidget>

bool IsVantorCheckScene(const QString &scene)
{
    return scene == QLatin1String("vantor-check");
}

void SetUpVantorCheckScene(vantor::TfmConfVantor &window)
{
    vantor::TVantorConfig &config = window.Config();
    // Each level of indexing is guarded, so a file with no objects, no phases or fewer than two
    // entries is checked unchanged.
    if (config.Objects.Count() > 0 && config.Objects[0]->Phases.Count() > 0 &&
        config.Objects[0]->Phases[0]->Entries.Count() > 1)
        config.Objects[0]->Phases[0]->Entries[1]->State = 2;
    const auto findings = window.RunSafetyCheck();
    if (auto *splitter = window.findChild<QSplitter *>(QStringLiteral("splCheck")))
        splitter->setSizes({520, 300});
    // With no findings, only the check and the splitter sizes apply, and nothing is selected.
    if (findings.empty())
        return;
    window.ShowFinding(findings.front());
    if (auto *list = window.CheckPanel()->List())
        list->setCurrentItem(list->topLevelItem(0));
}
