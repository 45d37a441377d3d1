#pragma once
// Screenshot scenes of the Sollo-4 sound pages: a maximized window with sound files the
// scene writes into a temporary folder (two the device accepts, one it refuses).
//   sollo-sounds  "Звуковые файлы"
//   sollo-green   "Программа (зел)", the second program selected with its chart

#include <QString>

namespace vantor {
class TfmMain;
}

bool IsSolloSoundScene(const QString &scene);
void SetUpSolloSoundScene(vantor::TfmMain &main, const QString &scene);
