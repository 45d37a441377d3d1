/*
 * Builds the Russian display texts of the program and sound pages from plain values and TSound
 * entries.
 */
#include "devices/sollo/SoundProgramTexts.h"

#include "devices/sollo/Sollo3Types.h"

namespace vantor::sollo {

QString ProgramRangeText(int start, int nextStart)
{
    // Examples: (0, 30) and (30, 30) give "до 30 c."; (10, 30) gives "c 10 до 30 c."; (10, 0)
    // gives "c 10 c."; (0, 0) gives "c 0 c.".
    if (nextStart != 0 && (start == nextStart || start == 0))
        return QStringLiteral("до %1 c.").arg(nextStart);
    if (start != 0 && nextStart != 0)
        return QStringLiteral("c %1 до %2 c.").arg(start).arg(nextStart);
    return QStringLiteral("c %1 c.").arg(start);
}

QStringList CountTypeNames()
{
    return {QStringLiteral("от начала фазы"), QStringLiteral("c конца фазы")};
}

QString RepeatsText(int repeats)
{
    // -1 marks endless repetition; every other value, including 0, is shown as a number.
    return repeats == -1 ? QStringLiteral("Бесконечно") : QString::number(repeats);
}

QString NoSoundText()
{
    return QStringLiteral("[Нет]");
}

QString TactSoundText(const TSound *sound, int position)
{
    if (!sound)
        return NoSoundText();
    // Unlike SoundChoiceText, this returns a name that is only spaces as it is.
    if (!sound->name.isEmpty())
        return sound->name;
    if (!sound->path.isEmpty())
        return sound->path;
    return QStringLiteral("Звуковой файл %1").arg(position);
}

QString SoundChoiceText(const TSound &sound, int position)
{
    if (!sound.name.trimmed().isEmpty())
        return sound.name;
    const QStringList types = SoundTypeNames();
    // A type index outside the SoundTypeNames list leaves the type text empty, which gives " -
    // path".
    const QString type = sound.type >= 0 && sound.type < types.size() ? types[sound.type] : QString();
    const QString where =
        sound.path.isEmpty() ? QStringLiteral("Звуковой файл ") + QString::number(position) : sound.path;
    return QStringLiteral("%1 - %2").arg(type, where);
}

} // namespace vantor::sollo
