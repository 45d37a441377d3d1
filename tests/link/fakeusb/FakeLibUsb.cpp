// A fake libusb 0.1: one bus with configurable devices whose vendor interface runs the
// simulated device (the same logic as vantor5-devsim).
#include "FakeUsbControl.h"

#include "SimDevice.h"
#include "link/LibUsb01.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Gives each export C linkage and default visibility, so a program that loads this library in
// place of libusb resolves the functions by their plain libusb names.
#define EXPORT extern "C" __attribute__((visibility("default")))

using vantor::devsim::Clock;
using vantor::devsim::SimDevice;
using vantor::devsim::SimOptions;

namespace {

// One record holds a device's whole descriptor tree, and the pointers inside it point back into
// the same record. Records are therefore kept behind unique_ptr, so growing the vector never moves
// them.
struct FakeDevice {
    usb_device device{};
    usb_config_descriptor config{};
    usb_interface interface {};
    usb_interface_descriptor alt{};
    usb_endpoint_descriptor endpoints[2]{};
};

// All shared state, guarded by the one mutex. Rebuild resets the device list, the simulator and
// the counters.
struct State {
    std::mutex mutex;
    FakeUsbConfig config{1, 0x1002, 0x6666, 1, 64, 0, 5, 2, "SN-0001"};
    // Owned copy of the serial that SerialOf reads. fakeusb_configure turns a null serial into an
    // empty string here.
    std::string serial = "SN-0001";
    usb_bus bus{};
    std::vector<std::unique_ptr<FakeDevice>> devices;
    std::unique_ptr<SimDevice> sim;
    // When nonzero, the next usb_bulk_read returns this code once and clears it, without touching
    // any queued data.
    int pendingReadError = 0;
    int writes = 0;
    // The index of each vendor control request (type 0x40, request 3, value 2), in arrival order.
    std::vector<int> announced;
    // Counts usb_open calls minus usb_close calls. Nothing keeps it from going negative.
    int openHandles = 0;
    std::string error = "no error";
};

State &S()
{
    // A function-local static, so the state is built on first use, whichever export is called
    // first.
    static State state;
    return state;
}

// Caller holds the mutex. Devices are chained as a doubly linked list from bus.devices. A count of
// zero or less leaves the list null. A fresh SimDevice replaces the old one, so earlier simulator
// state is lost.
void Rebuild(State &s)
{
    s.devices.clear();
    usb_device *previous = nullptr;
    s.bus.devices = nullptr;
    for (int i = 0; i < s.config.deviceCount; ++i) {
        auto d = std::make_unique<FakeDevice>();
        // Only 0x81 is accepted by usb_bulk_read. With 0x83 every read returns -22.
        d->endpoints[0].bEndpointAddress = s.config.withInEndpoint81 ? 0x81 : 0x83;
        d->endpoints[0].wMaxPacketSize = 64;
        d->endpoints[1].bEndpointAddress = 0x02;
        d->endpoints[1].wMaxPacketSize = std::uint16_t(s.config.outPacketSize);
        d->alt.bInterfaceNumber = 0;
        d->alt.bInterfaceClass = 0xFF;
        d->alt.bNumEndpoints = 2;
        d->alt.endpoint = d->endpoints;
        d->interface.altsetting = &d->alt;
        d->interface.num_altsetting = 1;
        d->config.bNumInterfaces = 1;
        d->config.bConfigurationValue = 1;
        d->config.interface = &d->interface;
        d->device.descriptor.idVendor = s.config.vendorId;
        d->device.descriptor.idProduct = s.config.productId;
        d->device.descriptor.iManufacturer = 1;
        d->device.descriptor.iProduct = 2;
        d->device.descriptor.iSerialNumber = 3;
        d->device.descriptor.bNumConfigurations = 1;
        d->device.config = &d->config;
        d->device.bus = &s.bus;
        // Names are 1-based and zero-padded: device 0 becomes "001", device 11 becomes "012".
        std::snprintf(d->device.filename, sizeof d->device.filename, "%03d", i + 1);
        d->device.prev = previous;
        if (previous)
            previous->next = &d->device;
        else
            s.bus.devices = &d->device;
        previous = &d->device;
        s.devices.push_back(std::move(d));
    }
    SimOptions options;
    options.serial = s.serial;
    options.pollIntervalMs = s.config.pollIntervalMs;
    options.replyTimeoutMs = 200;
    s.sim = std::make_unique<SimDevice>(options);
    // The configuration memory a program in another process finds (FAKEUSB_IMAGE: a file
    // holding a stored image).
    if (const char *path = std::getenv("FAKEUSB_IMAGE")) {
        // A path that cannot be opened is ignored, and the simulator keeps its default memory.
        if (std::FILE *file = std::fopen(path, "rb")) {
            vantor::devsim::Bytes image;
            for (int c; (c = std::fgetc(file)) != EOF;)
                image.push_back(std::uint8_t(c));
            std::fclose(file);
            s.sim->LoadImage(image);
        }
    }
    s.announced.clear();
    s.writes = 0;
    s.pendingReadError = 0;
}

// Handles are the device records themselves.
usb_dev_handle *Handle(usb_device *d)
{
    // A handle is just the device address, so opening allocates nothing and SerialOf can match
    // handles against the device records.
    return reinterpret_cast<usb_dev_handle *>(d);
}

} // namespace

// ---- control exports for the tests ----

EXPORT void fakeusb_configure(const FakeUsbConfig *config)
{
    State &s = S();
    std::lock_guard lock(s.mutex);
    s.config = *config;
    // A null serial is stored as empty, which later makes every serial-string request fail with
    // -1.
    s.serial = config->serial ? config->serial : "";
    Rebuild(s);
}

EXPORT void fakeusb_inject_read_error(int code)
{
    std::lock_guard lock(S().mutex);
    S().pendingReadError = code;
}

EXPORT int fakeusb_write_chunks(int *sizes, int max)
{
    std::lock_guard lock(S().mutex);
    // Copies at most max indices but returns the full count. A result larger than max tells the
    // caller the list was cut short.
    const int n = std::min<int>(max, int(S().announced.size()));
    std::copy_n(S().announced.begin(), n, sizes);
    return int(S().announced.size());
}

EXPORT void fakeusb_with_device(void (*fn)(void *, void *), void *context)
{
    std::lock_guard lock(S().mutex);
    // The simulator pointer is valid only during fn, because the next Rebuild replaces the
    // simulator.
    fn(context, S().sim.get());
}

EXPORT int fakeusb_open_handles()
{
    std::lock_guard lock(S().mutex);
    return S().openHandles;
}

// ---- the libusb 0.1 interface ----

EXPORT const usb_version *usb_get_version()
{
    static usb_version version;
    version.dll = {0, 1, 12, 2};
    // Refilled on every call, so a changed driverMajor shows up in later queries.
    version.driver = {S().config.driverMajor, 1, 12, 2};
    return &version;
}

EXPORT void usb_init()
{
    State &s = S();
    std::lock_guard lock(s.mutex);
    // Only the first usb_init builds the bus, and only if fakeusb_configure has not already done
    // so. A FAKEUSB_DEVICES value that is not a number parses as 0, which means no devices.
    if (!s.sim) {
        // A program under test in another process (vantor5-tool) gets its bus from the
        // environment: FAKEUSB_DEVICES devices, the first with the serial "SN-0001".
        if (const char *count = std::getenv("FAKEUSB_DEVICES"))
            s.config.deviceCount = std::atoi(count);
        Rebuild(s);
    }
}

EXPORT void usb_set_debug(int)
{}

EXPORT int usb_find_busses()
{
    return 1;
}

EXPORT int usb_find_devices()
{
    return 0;
}

EXPORT usb_bus *usb_get_busses()
{
    return &S().bus;
}

EXPORT usb_dev_handle *usb_open(usb_device *device)
{
    std::lock_guard lock(S().mutex);
    ++S().openHandles;
    return Handle(device);
}

EXPORT int usb_close(usb_dev_handle *)
{
    std::lock_guard lock(S().mutex);
    --S().openHandles;
    return 0;
}

// The serial number of the first device is the configured one; the others' get "/2", "/3" ...
// appended, so several devices can be told apart (an empty one stays empty).
std::string SerialOf(usb_dev_handle *handle)
{
    // Runs without the mutex. Device 0, and any handle that matches no device, gets the plain
    // serial. For example, the third device gets "SN-0001/3".
    State &s = S();
    if (s.serial.empty())
        return s.serial;
    for (std::size_t i = 1; i < s.devices.size(); ++i)
        if (Handle(&s.devices[i]->device) == handle)
            return s.serial + "/" + std::to_string(i + 1);
    return s.serial;
}

EXPORT int usb_get_string_simple(usb_dev_handle *handle, int index, char *buffer, std::size_t length)
{
    // Indices 1 to 3 match iManufacturer, iProduct and iSerialNumber as set in Rebuild.
    std::string text = index == 1   ? "Morvane"
                       : index == 2 ? "Vantor USB"
                       : index == 3 ? SerialOf(handle)
                                    : "";
    if (text.empty() || length == 0)
        return -1;
    // Truncates to fit the terminator. For example, "Morvane" with a length of 4 copies "Mor" and
    // returns 3.
    text = text.substr(0, length - 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return int(text.size());
}

EXPORT int usb_set_configuration(usb_dev_handle *, int)
{
    return 0;
}

EXPORT int usb_claim_interface(usb_dev_handle *, int interface)
{
    // Only interface 0, the one built in Rebuild, can be claimed.
    return interface == 0 ? 0 : -22;
}

EXPORT int usb_release_interface(usb_dev_handle *, int)
{
    return 0;
}

EXPORT char *usb_strerror()
{
    // Reads "no error" until the first injected read error replaces it.
    return S().error.data();
}

EXPORT int usb_control_msg(usb_dev_handle *, int requestType, int request, int value, int index, char *, int,
                           int)
{
    State &s = S();
    std::lock_guard lock(s.mutex);
    // Only records these requests. Every control request succeeds and transfers nothing.
    if (requestType == 0x40 && request == 3 && value == 2)
        s.announced.push_back(index);
    return 0;
}

EXPORT int usb_bulk_write(usb_dev_handle *, int endpoint, const char *bytes, int size, int)
{
    State &s = S();
    std::lock_guard lock(s.mutex);
    if (endpoint != 0x02)
        return -22;
    // Counted only after the endpoint check passes. With shortWriteEvery 5, writes 5, 10, 15 and
    // so on return size - 1 and never reach the simulator. Writes of 1 byte are counted but never
    // shortened.
    ++s.writes;
    if (s.config.shortWriteEvery > 0 && s.writes % s.config.shortWriteEvery == 0 && size > 1)
        return size - 1; // not taken: the host has to repeat the chunk
    s.sim->Receive(reinterpret_cast<const std::uint8_t *>(bytes), std::size_t(size), Clock::now());
    return size;
}

EXPORT int usb_bulk_read(usb_dev_handle *, int endpoint, char *bytes, int size, int timeout)
{
    State &s = S();
    if (endpoint != 0x81)
        return -22;
    // A timeout of 0 gives one pass, then -110 if nothing is ready.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    for (;;) {
        {
            // The lock is taken per pass and released for the 1 ms sleep, so writes and test
            // controls can run while a read waits.
            std::lock_guard lock(s.mutex);
            if (s.pendingReadError != 0) {
                const int error = s.pendingReadError;
                s.pendingReadError = 0;
                s.error = "simulated read error";
                return error;
            }
            const auto now = Clock::now();
            // Advances the simulator to now before reading, so replies that are due get queued.
            s.sim->Advance(now);
            int n = 0;
            auto &out = s.sim->Outgoing();
            // Takes due chunks front first and may split one. For example, with size 64 and two
            // due chunks of 40 bytes, it returns 40 + 24 and the second chunk keeps 16.
            while (!out.empty() && out.front().notBefore <= now && n < size) {
                auto &chunk = out.front().bytes;
                const int take = std::min<int>(size - n, int(chunk.size()));
                std::memcpy(bytes + n, chunk.data(), std::size_t(take));
                chunk.erase(chunk.begin(), chunk.begin() + take);
                n += take;
                if (chunk.empty())
                    out.pop_front();
            }
            if (n > 0)
                return n;
            if (now >= deadline)
                return -110;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
