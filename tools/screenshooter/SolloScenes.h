#pragma once
// Screenshot scenes of the Sollo-4 window: a new, maximized window on one page.
//   sollo          "Общие"            sollo-days     "Суточные планы"
//   sollo-week     "Недельные планы"  sollo-year     "Годовой план"
//   sollo-holidays "Праздники"

#include <QString>

namespace vantor {
class TfmMain;
}

bool IsSolloScene(const QString &scene);
void SetUpSolloScene(vantor::TfmMain &main, const QString &scene);
