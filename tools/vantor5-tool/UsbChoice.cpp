/*
 * Parses VID:PID arguments and picks the one USB device a device command will use. ParseUsbIds
 * splits the text at the first colon and reads each side with ParseHexWord. ChooseUsbDevice lists
 * the devices with those IDs through link::ListUsbDevices. It returns either a device with an
 * empty error, or no device with a one-line reason that uses HexWord for the IDs and DeviceList
 * for the candidates.
 */
#include "UsbChoice.h"

#include <QString>

#include <cctype>

namespace vantor::tool {

namespace {

std::optional<std::uint16_t> ParseHexWord(const std::string &text)
{
    // Up to four digits always fit in 16 bits, so the cast at the end cannot truncate.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        // Letters go through tolower, so "ab" and "AB" both give 0xAB.
        value = value * 16 +
                unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return std::uint16_t(value);
}

std::string HexWord(std::uint16_t value)
{
    // Zero-pads to four uppercase digits, so 0x6a prints as "006A".
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper().toStdString();
}

std::string DeviceList(const std::vector<link::TUSBDevice> &devices)
{
    std::string list;
    for (std::size_t i = 0; i < devices.size(); ++i)
        list += (i ? "; " : "") + link::UsbDeviceItemText(i, devices[i]).toStdString();
    return list;
}

} // namespace

std::optional<UsbIds> ParseUsbIds(const std::string &text)
{
    // Only the first colon splits, so in "1:2:3" the product part "2:3" fails the hex check.
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const auto vendor = ParseHexWord(text.substr(0, colon));
    const auto product = ParseHexWord(text.substr(colon + 1));
    if (!vendor || !product)
        return std::nullopt;
    return UsbIds{*vendor, *product};
}

UsbChoice ChooseUsbDevice(UsbIds ids, const std::optional<std::string> &serial)
{
    std::vector<link::TUSBDevice> devices;
    try {
        devices = link::ListUsbDevices(ids.vendor, ids.product);
    } catch (const link::EUSBModuleException &e) {
        // The exception text may contain CRLF; replacing it keeps the error on one line, as
        // UsbChoice::error expects.
        return {std::nullopt, e.Text().replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toStdString()};
    }
    if (devices.empty())
        return {std::nullopt, "USB-устройство с VID/PID " + HexWord(ids.vendor) + "h/" +
                                  HexWord(ids.product) + "h не найдено"};
    // A given serial must match exactly, even when only one device was found; the first match
    // wins.
    if (serial) {
        for (const auto &device : devices)
            if (device.serial.toStdString() == *serial)
                return {device, {}};
        return {std::nullopt,
                "нет USB-устройства с серийным номером \"" + *serial + "\"; найдены: " + DeviceList(devices)};
    }
    // Without a serial, several candidates are refused instead of one being picked silently.
    if (devices.size() > 1)
        return {std::nullopt,
                "найдено несколько USB-устройств, выберите одно параметром --serial: " + DeviceList(devices)};
    return {devices.front(), {}};
}

} // namespace vantor::tool
