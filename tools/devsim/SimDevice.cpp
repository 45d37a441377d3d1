/*
 * Runs the simulated device's protocol. Receive collects host bytes, finds framed packets and
 * hands each good one to HandlePacket, which updates the memories and queues an answer through
 * Answer and Send. Advance, paced by NextEvent, sends polls and repeats them when no reply
 * arrives. All output waits in outgoing_ as OutChunk pieces after Send has applied any faults
 * drawn from the seeded generator, so a caller drains Outgoing and calls Advance and Receive with
 * the current time. The poll state (awaitingReply_, unanswered_, replyDeadline_, nextPoll_) is
 * shared by SendPoll, TakeReply, Answer and the echo branch, and silentUntil_ blocks both sending
 * and hearing.
 */
#include "SimDevice.h"

#include "link/Checksums.h"

#include <algorithm>
#include <cstring>

namespace vantor::devsim {
namespace {

constexpr std::uint32_t kMagic = 0xAA55A55Au;
constexpr std::size_t kLargestPacket = 33801 + 18;
// Size of one sparse firmware page in firmwarePages_; address 5000 falls in page 1 at offset 904.
constexpr std::uint32_t kPage = 4096;
// The answer to a command the device does not support: a packet of its own command code.
constexpr std::uint8_t kUnsupported = 0xFF;

// Reads four bytes as a little-endian value: bytes 04 03 02 01 give 0x01020304. The caller must
// make sure four bytes are readable.
std::uint32_t U32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Appends v little-endian, the inverse of U32.
void Put32(Bytes &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// Builds one wire packet: magic, a length that counts the command byte plus the payload, the
// command, the payload and a CRC-8. An empty poll is 4+4+1+0+1 = 10 bytes with length field 1, so
// the whole packet is always the length field plus 9, which Receive relies on.
Bytes Frame(std::uint8_t command, const Bytes &payload)
{
    Bytes packet;
    packet.reserve(payload.size() + 10);
    Put32(packet, kMagic);
    Put32(packet, std::uint32_t(payload.size() + 1));
    packet.push_back(command);
    packet.insert(packet.end(), payload.begin(), payload.end());
    // The CRC-8 covers the magic and length as well, not just the command and payload.
    packet.push_back(Crc8(packet.data(), packet.size()));
    return packet;
}

// Formats an address as 0x with uppercase hex digits, used only in log lines.
std::string Hex(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

} // namespace

// Both memories start erased (all 0xFF), and the generator is seeded from the options, so the same
// seed replays the same fault schedule for the same traffic. The first poll is due at once.
SimDevice::SimDevice(SimOptions options)
    : options_(std::move(options)), random_(options_.seed), config_(kConfigMemory, 0xFF),
      sound_(kSoundMemory, 0xFF)
{
    nextPoll_ = Clock::now();
}

// Log lines go nowhere when no OnLog handler is set.
void SimDevice::Log(const std::string &line)
{
    if (OnLog)
        OnLog(line);
}

// A probability of zero or below returns before drawing, so disabled faults consume no random
// numbers and do not shift the schedule of enabled ones. A probability of 1 or more always
// succeeds, since the draw is below 1.
bool SimDevice::Chance(double probability)
{
    if (probability <= 0)
        return false;
    return std::uniform_real_distribution<double>(0, 1)(random_) < probability;
}

// The number command 15 must name: the selectNumber option when it is 0 or more, otherwise the
// serial parsed as an unsigned decimal. A serial stoul cannot parse, including an empty one, gives
// 0. Command 5 changes the serial and so this number.
std::uint32_t SimDevice::SelectNumber() const
{
    if (options_.selectNumber >= 0)
        return std::uint32_t(options_.selectNumber);
    try {
        return std::uint32_t(std::stoul(options_.serial));
    } catch (...) {
        return 0;
    }
}

// Counts every verification (commands 2, 8, 12). With failVerifyFirst = 2 the first two fail
// regardless, and later ones fail only by the failVerify chance, which is not even drawn while the
// forced failures last.
bool SimDevice::FailVerification()
{
    ++verifications_;
    return verifications_ <= options_.failVerifyFirst || Chance(options_.failVerify);
}

// Resets the traffic record but keeps the memories, the poll state, and the answer and
// verification counters that drive the silence and failVerifyFirst schedules.
void SimDevice::ClearHistory()
{
    requests_.clear();
    sent_.clear();
    echoes_ = polls_ = badPackets_ = 0;
}

// Echoes are not stored in requests_, so they never count here; use EchoCount for them.
int SimDevice::RequestCount(std::uint8_t command) const
{
    return int(std::count_if(requests_.begin(), requests_.end(),
                             [command](const Request &r) { return r.command == command; }));
}

// Tells the driving loop when to call Advance next. That is soon and repeatedly while paused or
// while output waits; otherwise the end of a silence, the moment an arriving host packet would
// count as stalled, or else the reply deadline or the next poll time.
Clock::time_point SimDevice::NextEvent() const
{
    if (paused_)
        return Clock::now() + std::chrono::milliseconds(50);
    const auto now = Clock::now();
    if (silentUntil_ > now)
        return silentUntil_;
    if (!outgoing_.empty())
        return now + std::chrono::milliseconds(50); // whoever drains the output wakes us sooner
    // Once input has been quiet for replyTimeoutMs, HostPacketArriving turns false and Advance may
    // poll again.
    if (HostPacketArriving(now))
        return lastInput_ + std::chrono::milliseconds(options_.replyTimeoutMs);
    return awaitingReply_ ? replyDeadline_ : nextPoll_;
}

// After a double poll unanswered_ is 2: the first reply only lowers it to 1 and returns false, so
// the schedule waits for the second. Any reply while one or none is outstanding clears the wait
// and returns true.
bool SimDevice::TakeReply()
{
    if (unanswered_ > 1) {
        --unanswered_;
        return false;
    }
    unanswered_ = 0;
    awaitingReply_ = false;
    return true;
}

// input_ keeps only bytes Receive could not yet use as a whole packet, so a non-empty input_ last
// fed less than the reply timeout ago counts as a packet still coming in.
bool SimDevice::HostPacketArriving(Clock::time_point now) const
{
    return !input_.empty() && now - lastInput_ < std::chrono::milliseconds(options_.replyTimeoutMs);
}

void SimDevice::Advance(Clock::time_point now)
{
    // A deselected device stops polling altogether until a command 15 names it again.
    if (paused_ || now < silentUntil_ || deselected_)
        return;
    const bool lineBusy = !outgoing_.empty() || HostPacketArriving(now);
    if (lineBusy) {
        // A poll still on its way out, or a request on its way in: the host cannot
        // have missed the poll yet.
        if (awaitingReply_)
            replyDeadline_ =
                std::max(replyDeadline_, now + std::chrono::milliseconds(options_.replyTimeoutMs));
        return;
    }
    // The reply timed out: forget any outstanding count and poll again right now.
    if (awaitingReply_ && now >= replyDeadline_) {
        awaitingReply_ = false;
        unanswered_ = 0;
        nextPoll_ = now;
    }
    if (!awaitingReply_ && now >= nextPoll_)
        SendPoll(now);
}

// Each poll resets the outstanding count to 1 and starts the reply deadline at the send time.
// Advance pushes that deadline back while the poll still waits in outgoing_.
void SimDevice::SendPoll(Clock::time_point now)
{
    ++polls_;
    awaitingReply_ = true;
    unanswered_ = 1;
    replyDeadline_ = now + std::chrono::milliseconds(options_.replyTimeoutMs);
    Send(Frame(0, {}), now);
    if (Chance(options_.doublePoll)) {
        // As if the first poll's reply were overdue: both polls get their replies.
        Send(Frame(0, {}), now);
        // Two replies are now expected; TakeReply holds the schedule until both have come.
        unanswered_ = 2;
        Log("fault: poll sent twice");
    }
}

// sent_ keeps the packet as meant, before any faults. Faults apply in order. The CRC flip targets
// the last byte, which is still the CRC-8 because drop and insert come after it. A dropped byte
// can be at any position, and 1 to 3 random bytes can go anywhere, including the very end.
void SimDevice::Send(Bytes packet, Clock::time_point now)
{
    if (options_.recordSent)
        sent_.push_back(packet);
    if (Chance(options_.corruptCrc)) {
        packet.back() ^= 0x5A;
        Log("fault: CRC-8 corrupted");
    }
    if (packet.size() > 1 && Chance(options_.dropByte)) {
        packet.erase(packet.begin() + std::ptrdiff_t(random_() % packet.size()));
        Log("fault: byte dropped");
    }
    if (Chance(options_.insertBytes)) {
        const std::size_t count = 1 + random_() % 3;
        const std::size_t at = random_() % (packet.size() + 1);
        Bytes noise(count);
        for (auto &b : noise)
            b = std::uint8_t(random_());
        packet.insert(packet.begin() + std::ptrdiff_t(at), noise.begin(), noise.end());
        Log("fault: " + std::to_string(count) + " byte(s) inserted");
    }
    // Without splitting, the packet is one chunk due now. Otherwise pieces go out 1 ms apart: a
    // 25-byte packet with splitChunk 10 becomes 10, 10 and 5 bytes at now, now+1 ms and now+2 ms.
    if (options_.splitChunk == 0 || packet.size() <= options_.splitChunk) {
        outgoing_.push_back({std::move(packet), now});
        return;
    }
    auto at = now;
    for (std::size_t i = 0; i < packet.size(); i += options_.splitChunk) {
        const std::size_t n = std::min(options_.splitChunk, packet.size() - i);
        outgoing_.push_back(
            {Bytes(packet.begin() + std::ptrdiff_t(i), packet.begin() + std::ptrdiff_t(i + n)), at});
        at += std::chrono::milliseconds(1);
    }
}

// Appends the bytes, then scans input_ for packets. at moves one byte at a time past anything that
// is not the magic, has an impossible length or fails the CRC-8, and the scan stops at a packet
// that is still incomplete. Everything before at is then erased, so only unparsed bytes stay.
void SimDevice::Receive(const std::uint8_t *bytes, std::size_t length, Clock::time_point now)
{
    if (now < silentUntil_)
        return; // a silent device hears nothing either
    input_.insert(input_.end(), bytes, bytes + length);
    lastInput_ = now;
    std::size_t at = 0;
    // Ten bytes is the smallest packet (empty payload), so fewer remaining bytes cannot start a
    // check.
    while (input_.size() - at >= 10) {
        if (U32(&input_[at]) != kMagic) {
            ++at;
            continue;
        }
        // The length field plus 9 is the whole packet as Frame builds it; a field of 0 gives 9 and
        // is rejected as below the minimum.
        const std::size_t total = std::size_t(U32(&input_[at + 4])) + 9;
        if (total < 10 || total > kLargestPacket) {
            ++at;
            continue;
        }
        if (input_.size() - at < total)
            break; // wait for the rest
        if (Crc8(&input_[at], total - 1) != input_[at + total - 1]) {
            ++badPackets_;
            Log("bad packet skipped (CRC-8)");
            // Skipping only one byte lets a real packet that starts inside the bad one still be
            // found.
            ++at;
            continue;
        }
        const Bytes packet(input_.begin() + std::ptrdiff_t(at), input_.begin() + std::ptrdiff_t(at + total));
        at += total;
        HandlePacket(packet, now);
        // The packet just handled started a silence, so bytes after it are thrown away.
        if (now < silentUntil_) {
            input_.clear();
            return;
        }
    }
    input_.erase(input_.begin(), input_.begin() + std::ptrdiff_t(at));
}

// Queues the answer. When it was the last outstanding reply, nextPoll_ = now lets the following
// Advance poll at once. answers_ counts every answer, 0xFF ones included, so with silenceEvery 3
// the 3rd, 6th and later multiples each start a silence of silenceMs, up to silenceLimit of them.
void SimDevice::Answer(std::uint8_t command, Bytes payload, Clock::time_point now)
{
    Send(Frame(command, payload), now);
    if (TakeReply())
        nextPoll_ = now; // the next poll follows the answer at once
    ++answers_;
    if (options_.silenceEvery > 0 && answers_ % options_.silenceEvery == 0 && options_.silenceMs > 0 &&
        (options_.silenceLimit == 0 || silences_ < options_.silenceLimit)) {
        ++silences_;
        silentUntil_ = now + std::chrono::milliseconds(options_.silenceMs); // after this answer
        Log("fault: silent for " + std::to_string(options_.silenceMs) + " ms");
    }
}

// Dispatches one CRC-checked packet: byte 8 is the command, the payload starts at 9, and n = size
// - 10 is its length. A command whose payload is too short for its fields returns before being
// recorded or answered.
void SimDevice::HandlePacket(const Bytes &packet, Clock::time_point now)
{
    const std::uint8_t command = packet[8];
    const std::uint8_t *p = packet.data() + 9;
    const std::size_t n = packet.size() - 10;

    // Selection is handled even while deselected, so a device can be selected again. The payload
    // is two bytes little-endian: E9 03 gives 1001, the default serial.
    if (command == 15) {
        const std::uint32_t wanted = n >= 2 ? std::uint32_t(p[0] | p[1] << 8) : 0xFFFFFFFFu;
        requests_.push_back({command, wanted, 0});
        deselected_ = wanted != SelectNumber();
        Log("select by serial " + std::to_string(wanted) + (deselected_ ? ": not me, silent" : ": selected"));
        if (!deselected_)
            Answer(15, {}, now);
        return;
    }
    if (deselected_)
        return;
    // An echo is the host's reply to a poll. It is not recorded and gets no answer, and the next
    // poll waits the poll interval.
    if (command == 0) {
        ++echoes_;
        if (TakeReply())
            nextPoll_ = now + std::chrono::milliseconds(options_.pollIntervalMs);
        return;
    }

    // With the default of -1, no command byte matches.
    if (command == options_.muteCommand) {
        if (TakeReply()) // ignored: poll again after the interval, as after an echo
            nextPoll_ = now + std::chrono::milliseconds(options_.pollIntervalMs);
        return;
    }
    // Fault flags are drawn once per request before the switch, even for commands that ignore some
    // of them, so enabling one fault changes the draws for the rest of the run.
    const bool wrongAddress = Chance(options_.wrongAddress);
    const bool wrongLength = Chance(options_.wrongLength);
    const bool wrongIndex = Chance(options_.wrongIndex);
    const bool errorCode = Chance(options_.errorCode);
    const std::uint32_t pack = options_.packSize;
    // True when a write exceeds the pack size or spans a pack boundary. With pack 1024, address
    // 1000 and length 30 ends at 1029 in block 1 but starts in block 0, so it crosses. A zero
    // length never crosses.
    auto crossesPack = [pack](std::uint32_t address, std::uint32_t length) {
        return length > pack || (length > 0 && address / pack != (address + length - 1) / pack);
    };

    switch (command) {
    case 1:
    case 7:
    case 10: { // writes: u32 address, u32 length, data -> address, length, error
        if (n < 8)
            return;
        const std::uint32_t address = U32(p), length = U32(p + 4);
        requests_.push_back({command, address, length});
        std::int8_t error = 0;
        // Command 7 targets configuration memory and 10 the sound area. Command 1 writes the
        // sparse firmware pages, which have no size limit.
        Bytes *memory = command == 7 ? &config_ : command == 10 ? &sound_ : nullptr;
        // The checks run in order and the first hit wins: 2 for a payload that differs from the
        // stated length, 3 for a pack boundary, 4 for a write past the end of memory. The 64-bit
        // sum keeps address + length from wrapping.
        if (n - 8 != length)
            error = 2;
        else if (crossesPack(address, length))
            error = 3;
        else if (memory && std::uint64_t(address) + length > memory->size())
            error = 4;
        if (error == 0) {
            if (memory) {
                std::memcpy(memory->data() + address, p + 8, length);
            } else {
                // Firmware pages are created on first touch and erased to 0xFF, so a write to
                // bytes 4090..4100 fills the end of page 0 and the start of page 1.
                for (std::uint32_t i = 0; i < length; ++i) {
                    Bytes &page = firmwarePages_[(address + i) / kPage];
                    if (page.empty())
                        page.assign(kPage, 0xFF);
                    page[(address + i) % kPage] = p[8 + i];
                }
            }
        }
        Log("write (" + std::to_string(command) + ") " + std::to_string(length) + " bytes at " +
            std::to_string(address) + (error ? ", error " + std::to_string(error) : ""));
        Bytes answer;
        // The error fault replaces any error with 1. The address and length faults only change the
        // echoed values, not what was written.
        Put32(answer, address + (wrongAddress ? 1 : 0));
        Put32(answer, length + (wrongLength ? 1 : 0));
        answer.push_back(std::uint8_t(errorCode ? 1 : error));
        Answer(command, answer, now);
        return;
    }
    case 2: { // verify firmware block
        if (n < 12)
            return;
        const std::uint32_t address = U32(p), size = U32(p + 4), crc = U32(p + 8);
        requests_.push_back({command, address, size});
        // Unwritten firmware reads as 0xFF, so the host's CRC-32 must cover erased bytes too.
        const Bytes block = FirmwareAt(address, size);
        std::int8_t error = Crc32(block.data(), block.size()) == crc ? 0 : 1;
        if (FailVerification())
            error = 1;
        Log("verify block " + std::to_string(size) + " bytes at " + Hex(address) +
            (error ? ": differs" : ": ok"));
        Bytes answer;
        Put32(answer, address + (wrongAddress ? 1 : 0));
        Put32(answer, size + (wrongLength ? 1 : 0));
        answer.push_back(std::uint8_t(errorCode ? 1 : error));
        Answer(command, answer, now);
        return;
    }
    case 3:
        requests_.push_back({command, 0, 0});
        // With answersPackSize off, the reply is an empty packet of command 0xFF instead of the
        // four-byte size.
        if (!options_.answersPackSize) {
            Log("pack size asked: not supported outside the bootloader");
            Answer(kUnsupported, {}, now);
            return;
        }
        Log("pack size asked: " + std::to_string(pack));
        {
            Bytes answer;
            Put32(answer, pack);
            Answer(command, answer, now);
        }
        return;
    // Stores the entry point; only the error fault applies to this answer.
    case 4:
        if (n < 4)
            return;
        requests_.push_back({command, U32(p), 0});
        entryPoint_ = U32(p);
        Log("entry point " + Hex(U32(p)));
        Answer(command, {std::uint8_t(errorCode ? 1 : 0)}, now);
        return;
    // Sets the serial to the payload up to the first zero byte, or all of it when there is none.
    // An empty payload gives an empty serial, which command 6 then reports as 0xFF.
    case 5: {
        requests_.push_back({command, 0, std::uint32_t(n)});
        const auto end = std::find(p, p + n, 0);
        options_.serial.assign(p, end);
        Log("serial number set: " + options_.serial);
        Answer(command, {std::uint8_t(errorCode ? 1 : 0)}, now);
        return;
    }
    case 6: {
        requests_.push_back({command, 0, 0});
        Bytes answer;
        if (options_.serial.empty()) {
            answer.push_back(0xFF);
        } else {
            answer.assign(options_.serial.begin(), options_.serial.end());
            answer.push_back(0);
        }
        Answer(command, answer, now);
        return;
    }
    // Checks the image in configuration memory: N at offset 0, N bytes of text, then the CRC-32 of
    // the text at 4 + N. With N = 10 the image spans 18 bytes and the CRC sits at offset 14.
    // Status is 1 for an erased or oversized N and 2 for a CRC mismatch.
    case 8: {
        requests_.push_back({command, 0, 0});
        const std::uint32_t size = U32(config_.data());
        std::int8_t status = 1;
        if (size != 0xFFFFFFFFu && std::uint64_t(size) + 8 <= config_.size())
            status = Crc32(config_.data() + 4, size) == U32(config_.data() + 4 + size) ? 0 : 2;
        if (FailVerification())
            status = 2;
        Log(std::string("verify configuration: ") + (status ? "differs" : "ok"));
        Answer(command, {std::uint8_t(errorCode ? 1 : status)}, now);
        return;
    }
    // Reads configuration memory: at most the pack size, clipped at the end of memory, and zero
    // bytes from the end onward. Address 4 MiB - 100 with length 1024 delivers 100 bytes.
    case 9: {
        if (n < 8)
            return;
        const std::uint32_t address = U32(p), length = U32(p + 4);
        requests_.push_back({command, address, length});
        std::uint32_t delivered = std::min(length, pack);
        if (address >= config_.size())
            delivered = 0;
        else
            delivered = std::uint32_t(std::min<std::uint64_t>(delivered, config_.size() - address));
        Bytes answer;
        Put32(answer, address + (wrongAddress ? 1 : 0));
        Put32(answer, delivered + (wrongLength ? 1 : 0));
        answer.push_back(std::uint8_t(errorCode ? 1 : 0));
        answer.insert(
            answer.end(), config_.begin() + std::ptrdiff_t(std::min<std::size_t>(address, config_.size())),
            config_.begin() + std::ptrdiff_t(std::min<std::size_t>(address, config_.size()) + delivered));
        Log("read configuration " + std::to_string(delivered) + " bytes at " + std::to_string(address));
        Answer(command, answer, now);
        return;
    }
    // Reports the file as the same only when it exists, its size equals the stated one and its
    // CRC-32 matches. Logs number files from 1, while the wire index starts at 0.
    case 12: {
        if (n < 9)
            return;
        const std::uint8_t index = p[0];
        const std::uint32_t size = U32(p + 1), crc = U32(p + 5);
        requests_.push_back({command, index, size});
        std::size_t offset = 0, stored = 0;
        std::int8_t status = 1;
        if (FindSoundFile(index, &offset, &stored) && stored == size &&
            Crc32(sound_.data() + offset, stored) == crc)
            status = 0;
        if (FailVerification())
            status = 1;
        Log("verify sound file " + std::to_string(index + 1) + (status ? ": differs" : ": same"));
        Answer(command, {std::uint8_t(index + (wrongIndex ? 1 : 0)), std::uint8_t(errorCode ? 1 : status)},
               now);
        return;
    }
    // Delivers min(length, pack, bytes left after offset), or nothing when the file is missing or
    // offset is at or past its end.
    case 13: {
        if (n < 9)
            return;
        const std::uint8_t index = p[0];
        const std::uint32_t offset = U32(p + 1), length = U32(p + 5);
        requests_.push_back({command, index, length});
        std::size_t at = 0, size = 0;
        std::uint32_t delivered = 0;
        if (FindSoundFile(index, &at, &size) && offset < size)
            delivered = std::uint32_t(std::min<std::uint64_t>({length, pack, size - offset}));
        Bytes answer{std::uint8_t(index + (wrongIndex ? 1 : 0))};
        Put32(answer, offset + (wrongAddress ? 1 : 0));
        Put32(answer, delivered + (wrongLength ? 1 : 0));
        answer.insert(answer.end(), sound_.begin() + std::ptrdiff_t(at + offset),
                      sound_.begin() + std::ptrdiff_t(at + offset + delivered));
        Log("read sound file " + std::to_string(index + 1) + ": " + std::to_string(delivered) + " bytes at " +
            std::to_string(offset));
        Answer(command, answer, now);
        return;
    }
    // Reports the record length (file size plus the 4-byte header), or -1, sent as FF FF FF FF,
    // when there is no such file.
    case 14: {
        if (n < 1)
            return;
        const std::uint8_t index = p[0];
        requests_.push_back({command, index, 0});
        std::size_t at = 0, size = 0;
        const std::int32_t record = FindSoundFile(index, &at, &size) ? std::int32_t(size + 4) : -1;
        Bytes answer{std::uint8_t(index + (wrongIndex ? 1 : 0))};
        Put32(answer, std::uint32_t(record));
        Log("sound file " + std::to_string(index + 1) + " size asked: " + std::to_string(record));
        Answer(command, answer, now);
        return;
    }
    // Unknown commands get no reply at all, unlike command 3 with answersPackSize off, which gets
    // 0xFF.
    default: Log("unknown command " + std::to_string(command) + ": not answered"); return;
    }
}

// Walks the records from the start. Each begins with a u32 equal to file size + 4, and the file
// data is padded to a multiple of 4: a 5-byte file has record 9, and the next record starts 4 + 8
// = 12 bytes later. The walk returns false at the 0xFFFFFFFF terminator, at a record below 4, or
// at one running past the area.
bool SimDevice::FindSoundFile(std::size_t index, std::size_t *offset, std::size_t *size) const
{
    std::size_t at = 0;
    for (std::size_t i = 0;; ++i) {
        if (at + 4 > sound_.size())
            return false;
        const std::uint32_t record = U32(sound_.data() + at);
        if (record == 0xFFFFFFFFu || record < 4 || at + record > sound_.size())
            return false;
        const std::size_t fileSize = record - 4;
        if (i == index) {
            *offset = at + 4;
            *size = fileSize;
            return true;
        }
        at += 4 + (fileSize + 3) / 4 * 4;
    }
}

// Lays files out as FindSoundFile reads them, padding with 0xFF and ending with the terminator. No
// files give just FF FF FF FF.
Bytes SimDevice::BuildSoundArea(const std::vector<Bytes> &files)
{
    Bytes area;
    for (const Bytes &file : files) {
        Put32(area, std::uint32_t(file.size() + 4));
        area.insert(area.end(), file.begin(), file.end());
        area.resize((area.size() + 3) / 4 * 4, 0xFF);
    }
    Put32(area, 0xFFFFFFFFu);
    return area;
}

void SimDevice::SetSoundFiles(const std::vector<Bytes> &files)
{
    // Erases the whole area before copying, so records of earlier files cannot remain after the
    // new terminator.
    std::fill(sound_.begin(), sound_.end(), 0xFF);
    const Bytes area = BuildSoundArea(files);
    std::copy(area.begin(), area.end(), sound_.begin());
}

// Collects files until FindSoundFile fails, so a damaged record ends the list at that point.
std::vector<Bytes> SimDevice::SoundFiles() const
{
    std::vector<Bytes> files;
    std::size_t at = 0, size = 0;
    for (std::size_t i = 0; FindSoundFile(i, &at, &size); ++i)
        files.emplace_back(sound_.begin() + std::ptrdiff_t(at), sound_.begin() + std::ptrdiff_t(at + size));
    return files;
}

// Erases first so bytes of a longer previous image do not survive; an image larger than 4 MiB is
// cut off.
void SimDevice::LoadImage(const Bytes &image)
{
    std::fill(config_.begin(), config_.end(), 0xFF);
    std::copy_n(image.begin(), std::min(image.size(), config_.size()), config_.begin());
}

// Returns N, the text and the CRC as N + 8 bytes without checking the CRC. The result is empty
// when N is erased or the image would not fit.
Bytes SimDevice::StoredImage() const
{
    const std::uint32_t size = U32(config_.data());
    if (size == 0xFFFFFFFFu || std::uint64_t(size) + 8 > config_.size())
        return {};
    return Bytes(config_.begin(), config_.begin() + std::ptrdiff_t(size + 8));
}

// Builds N, the text and its CRC-32, so command 8 will report the image as matching.
void SimDevice::StoreJson(const std::string &text)
{
    Bytes image;
    Put32(image, std::uint32_t(text.size()));
    image.insert(image.end(), text.begin(), text.end());
    Put32(image, Crc32(text.data(), text.size()));
    LoadImage(image);
}

// Returns the text between the 4-byte N and the trailing 4-byte CRC; the CRC is not compared here.
std::string SimDevice::StoredJson() const
{
    const Bytes image = StoredImage();
    if (image.size() < 8)
        return {};
    return std::string(image.begin() + 4, image.end() - 4);
}

// Assembles the bytes from the sparse pages; addresses on pages never written read as 0xFF.
Bytes SimDevice::FirmwareAt(std::uint32_t address, std::uint32_t size) const
{
    Bytes out(size, 0xFF);
    for (std::uint32_t i = 0; i < size; ++i) {
        auto page = firmwarePages_.find((address + i) / kPage);
        if (page != firmwarePages_.end())
            out[i] = page->second[(address + i) % kPage];
    }
    return out;
}

} // namespace vantor::devsim
