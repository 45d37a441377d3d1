#pragma once
// The USB device a device command talks to: "--usb [VID:PID]" lists the devices with those
// IDs (libusb 0.1, loaded at run time) and "--serial S" picks one by its serial number.

#include "link/pr_usb.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantor::tool {

struct UsbIds {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
};

// "1002:6666" (hexadecimal, 1 to 4 digits each); nothing for anything else.
std::optional<UsbIds> ParseUsbIds(const std::string &text);
inline bool LooksLikeUsbIds(const std::string &text)
{
    return ParseUsbIds(text).has_value();
}

struct UsbChoice {
    std::optional<link::TUSBDevice> device;
    std::string error; // one line, when there is no device
};

// The only device with the IDs, or the one whose serial number is `serial`. An absent
// library, no device, several devices without a serial number or no device with it give
// the reason instead.
UsbChoice ChooseUsbDevice(UsbIds ids, const std::optional<std::string> &serial);

} // namespace vantor::tool
