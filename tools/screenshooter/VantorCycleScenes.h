#pragma once
// Screenshot scenes of the cycle and plan pages of a Vantor-5 window (file given):
//   vantor-cycles     the first object's cycle 1 with its timeline
//   vantor-day-plans  the first object's day plan 1

#include <QString>

namespace vantor {
class TfmConfVantor;
}

bool IsVantorCycleScene(const QString &scene);
void SetUpVantorCycleScene(vantor::TfmConfVantor &window, const QString &scene);
