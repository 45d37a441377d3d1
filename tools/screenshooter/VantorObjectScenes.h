#pragma once
// Screenshot scenes of the page "Объекты" of a Vantor-5 window (file given):
//   vantor-objects  the first object's page "Общие"
//   vantor-phases   the first object's page "Фазы", phase 1 selected

#include <QString>

namespace vantor {
class TfmConfVantor;
}

bool IsVantorObjectScene(const QString &scene);
void SetUpVantorObjectScene(vantor::TfmConfVantor &window, const QString &scene);
