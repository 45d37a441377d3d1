#pragma once
// Screenshot scenes of the Vantor-5 window's directions, conflict matrix and trigger
// pages, with the (maximised) window of the file given:
//   vantor-directions  "Направления"
//   vantor-conflicts   "Матрица конфликтов", one relation made one-sided so that its
//                      marker shows
//   vantor-triggers    "Триггеры", every trigger expanded

#include <QStringList>

namespace vantor {
class TfmConfVantor;
}

QStringList VantorEditorSceneNames();
bool IsVantorEditorScene(const QString &scene);
void SetUpVantorEditorScene(vantor::TfmConfVantor &window, const QString &scene);
