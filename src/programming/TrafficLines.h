#pragma once
// Telling the lines of the traffic log apart.

#include <QString>

namespace vantor::programming {

// True for a traffic line ("PC:  …" or "Dev: …" followed by hex bytes) that holds
// nothing but whole poll packets: the idle back and forth of a connected device.
bool IsPollTrafficLine(const QString &text);

} // namespace vantor::programming
