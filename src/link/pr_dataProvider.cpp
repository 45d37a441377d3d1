/*
 * Turns a device byte stream into checked packets. TDAO owns a provider (serial, USB, or one made
 * by a factory) and moves through Disconnected, Connecting, Connected and Disconnecting. Incoming
 * bytes collect in buffer_, and Scan looks for the magic word, a length and a matching CRC,
 * handing each frame to OnPacket. scanning_ queues bytes that arrive during a callback, and
 * generation_ tells a running scan that Connect has reset the buffer.
 */
#include "link/pr_dataProvider.h"

#include "link/Checksums.h"
#include "link/ComProvider.h"
#include "link/UsbProvider.h"

#include <algorithm>
#include <cstring>

namespace vantor::link {

TprDataProvider::TprDataProvider(TDAO &owner) : owner_(owner)
{}

TprDataProvider::~TprDataProvider() = default;

QString TprDataProvider::GetDisplayName() const
{
    // Returns the text after the last '/', so "/dev/ttyUSB0" gives "ttyUSB0". Without a slash,
    // lastIndexOf gives -1 and the whole address is kept.
    return address_.mid(address_.lastIndexOf(QLatin1Char('/')) + 1);
}

void TprDataProvider::SetAddress(const QString &name)
{
    // A bare name gets the /dev/ prefix, so "ttyS0" becomes "/dev/ttyS0". A name that starts with
    // '/' stays as given.
    const QString address = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
    if (address != address_)
        address_ = address;
}

TDAO::TDAO(int connectType, ProviderFactory factory) : connectType_(connectType)
{
    if (connectType != kConnectSerial && connectType != kConnectUsb)
        throw ELinkError("Unsupported connect type");
    // A supplied factory takes precedence over the built-in provider for either connect type.
    if (factory)
        provider_ = factory(*this);
    else if (connectType == kConnectSerial)
        provider_ = std::make_unique<TComProvider>(*this);
    else
        provider_ = std::make_unique<TUSBProvider>(*this);
}

TDAO::~TDAO()
{
    // Observers are dropped first, so the Disconnect below changes state without calling back into
    // an object being destroyed.
    OnStateChange = nullptr;
    OnMessage = nullptr;
    Disconnect();
}

void TDAO::SetState(std::uint8_t state)
{
    if (state == state_)
        return;
    state_ = state;
    if (OnStateChange)
        OnStateChange();
}

bool TDAO::Connect()
{
    // Any state other than Disconnected counts as connected or on the way, and reports success.
    if (state_ != kStateDisconnected)
        return true;
    SetState(kStateConnecting);
    ++generation_; // a scan in progress (we may be inside its callback) must stop
    // Stale bytes and queued input from the previous session are discarded.
    buffer_.fill(0);
    fill_ = 0;
    scanPos_ = 0;
    pending_.clear();
    QString error;
    const bool ok = provider_->Connect(&error);
    if (!ok) {
        SetState(kStateDisconnected);
        QString text = QStringLiteral("Не удалось подключиться к устройству");
        if (!error.isEmpty())
            text += QStringLiteral(": ") + error;
        Message(text);
    }
    return ok;
}

void TDAO::Disconnect()
{
    // Only a session in progress is taken down. Disconnected and Disconnecting return at once.
    if (state_ != kStateConnecting && state_ != kStateConnected)
        return;
    SetState(kStateDisconnecting);
    provider_->Disconnect();
    SetState(kStateDisconnected);
}

void TDAO::Send(const std::uint8_t *bytes, std::size_t length)
{
    if (OnTraffic)
        OnTraffic(QStringLiteral("PC:  ") + QString::fromLatin1(HexDump(bytes, length)));
    provider_->Send(bytes, length);
}

void TDAO::Message(const QString &text)
{
    if (OnMessage)
        OnMessage(text);
}

void TDAO::RequestReconnect()
{
    if (OnReconnectRequest)
        OnReconnectRequest();
}

void TDAO::OnData(const std::uint8_t *bytes, std::size_t length)
{
    // Without a packet handler, incoming bytes are not even buffered.
    if (!OnPacket || length == 0)
        return;
    // Bytes that arrive while Scan is inside OnPacket are queued here. The loop below takes them
    // up once that scan returns, so the buffer never changes under a running scan.
    if (scanning_) {
        pending_.insert(pending_.end(), bytes, bytes + length);
        return;
    }
    // Connecting becomes Connected only when the first data arrives.
    if (state_ == kStateConnecting)
        SetState(kStateConnected);

    std::vector<std::uint8_t> chunk;
    for (;;) {
        if (fill_ + length > kReceiveBufferSize) {
            // Make room by dropping what has been scanned already.
            std::memmove(buffer_.data(), buffer_.data() + scanPos_, fill_ - scanPos_);
            fill_ -= scanPos_;
            scanPos_ = 0;
        }
        // Bytes that still do not fit after compaction are not stored.
        const std::size_t fits = std::min(length, kReceiveBufferSize - fill_);
        std::memcpy(buffer_.data() + fill_, bytes, fits);
        fill_ += fits;
        if (OnTraffic)
            OnTraffic(QStringLiteral("Dev: ") + QString::fromLatin1(HexDump(bytes, length)));
        Scan();
        if (pending_.empty())
            break;
        // The queued bytes move into chunk, so anything queued during the next scan lands in an
        // empty pending_.
        chunk.swap(pending_);
        pending_.clear();
        bytes = chunk.data();
        length = chunk.size();
    }
}

void TDAO::Scan()
{
    scanning_ = true;
    const std::uint64_t generation = generation_;
    std::size_t cursor = scanPos_;
    // The loop runs while a whole header fits at cursor. fill_ is checked first so that the
    // subtraction cannot wrap.
    while (fill_ >= kPacketHeaderSize && fill_ - kPacketHeaderSize >= cursor) {
        const std::uint8_t *at = buffer_.data() + cursor;
        if (ReadU32(at) == kPacketMagic) {
            // LEN + 9 computed in 64 bits: a huge LEN must not wrap into a small total.
            const std::uint64_t total = std::uint64_t(ReadU32(at + 4)) + 9;
            // LEN counts the command byte, so a frame is at least 10 bytes: LEN 0 would
            // make the CRC byte the command (a zero one a poll).
            if (total >= kPacketOverhead && total <= kMaxPacketSize && cursor + total <= fill_ &&
                Crc8(at, std::size_t(total - 1)) == at[total - 1]) {
                // For example, LEN 1 gives a total of 10: four magic bytes, four length bytes, the
                // command byte and the CRC byte. The CRC covers the first 9 bytes.
                if (OnPacket)
                    OnPacket(at, std::size_t(total));
                if (generation != generation_)
                    break; // reconnected from inside the callback: the buffer is new
                // On USB links, the first four bytes of a delivered frame, where its magic was,
                // are zeroed in the buffer.
                if (connectType_ == kConnectUsb)
                    std::memset(buffer_.data() + cursor, 0, 4);
                cursor += std::size_t(total);
                // scanPos_ moves only past delivered frames. Bytes passed over by ++cursor are
                // scanned again next time, so a frame whose tail has not arrived yet is found once
                // it has.
                scanPos_ = cursor;
                continue;
            }
        }
        ++cursor;
    }
    scanning_ = false;
}

} // namespace vantor::link
