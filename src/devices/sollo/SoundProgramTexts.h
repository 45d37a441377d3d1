#pragma once
// Texts of the Sollo-4 sound and program pages that follow rules of their own.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vantor::sollo {

class TSound;

// The range of phase lengths a program serves, from its start s and next start n:
// "до n c." (from 0, or s = n), "c s до n c.", "c s c." (the last program).
QString ProgramRangeText(int start, int nextStart);

QStringList CountTypeNames();     // "от начала фазы", "c конца фазы"
QString RepeatsText(int repeats); // "Бесконечно" for -1
QString NoSoundText();            // "[Нет]"

// A tact's sound in its row: the name, else the path, else "Звуковой файл %d" with the
// 1-based position in the sound list; "[Нет]" without a sound.
QString TactSoundText(const TSound *sound, int position);
// A sound in the tact's list of sounds: the name, or when it is blank "type - path",
// or "type - Звуковой файл N" when the path is blank too.
QString SoundChoiceText(const TSound &sound, int position);

} // namespace vantor::sollo
