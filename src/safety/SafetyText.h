#pragma once
// How the safety check names the places of a configuration in its Russian messages.

#include <cstdint>
#include <string>

namespace vantor {

class TCycle;
class TPhaseSO;
class TVantorConfig;

// "2 «Мира в обе стороны»": the document's number (index + 1) and the name (or the
// default name while the name is empty).
std::string DirectionLabel(const TVantorConfig &config, int index);
// "объект 1 «Перекрёсток»" (0-based index; without a name: "объект 1").
std::string ObjectLabel(const TVantorConfig &config, int index);
// "фаза 1 «Ленина»", "цикл 2 «Час пик»" (without a name: "фаза 1").
std::string PhaseLabel(const TPhaseSO &phase);
std::string CycleLabel(const TCycle &cycle);
// "суточный план 1 «Будни»" for RefKind 3, 4, 5.
std::string PlanLabel(int kind, int number, const std::string &name);
// "06:00:12" for a second of the day.
std::string ClockText(std::uint32_t secondOfDay);
// Capitalises the first letter of a Cyrillic or Latin text.
std::string Capitalised(std::string text);

} // namespace vantor
