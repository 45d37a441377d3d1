/*
 * Decides whether a traffic-log line holds only repeated copies of the link's poll packet. It
 * takes the hex bytes after the "PC:  " or "Dev: " prefix and compares each one in turn with the
 * poll packet, wrapping around at its end.
 */
#include "programming/TrafficLines.h"

#include "link/Packet.h"

#include <QList>
#include <QStringView>

namespace vantor::programming {

bool IsPollTrafficLine(const QString &text)
{
    QStringView bytes;
    for (const QLatin1StringView prefix : {QLatin1StringView("PC:  "), QLatin1StringView("Dev: ")})
        if (text.startsWith(prefix))
            bytes = QStringView(text).mid(prefix.size());
    // A line with neither prefix, or with nothing after it, is never a poll line.
    if (bytes.isEmpty())
        return false;
    const std::uint8_t *poll = link::PollPacket();
    std::size_t count = 0;
    for (const QStringView word : bytes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = word.toUInt(&ok, 16);
        // Each word must be exactly two hex digits, and byte n is compared with poll[n mod the
        // packet size].
        if (!ok || word.size() != 2 || value != poll[count % link::kPollPacketSize])
            return false;
        ++count;
    }
    // A trailing partial packet fails. With a 4-byte packet, 8 matching bytes pass and 6 do not.
    return count > 0 && count % link::kPollPacketSize == 0;
}

} // namespace vantor::programming
