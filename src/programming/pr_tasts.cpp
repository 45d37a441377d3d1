/*
 * Implements the request builders and answer parsers of the programming tasks, plus BuildPacket
 * and MatchAnswer, which tie them to the packet framing. BuildPacket has a task write its payload
 * after the header, frames it with the task's command and marks the task sent. MatchAnswer hands
 * an answer's payload to ParseAnswer only for a sent task whose command byte matches. Each
 * ParseAnswer returns kTaskDone, kTaskFailed with a message, or kTaskRunning when a chunked task
 * (write, read, file read) needs another request; chunked tasks move their own position and report
 * Progress, and the next BuildRequest starts from that position.
 */
#include "programming/pr_tasts.h"

#include "link/Packet.h"

#include <algorithm>
#include <cstring>

namespace vantor::programming {

using link::ReadU32;
using link::WriteU32;

namespace {

// A read answer must fit the receive buffer: 19 bytes of framing and header around the data.
constexpr std::uint32_t kLargestReadChunk = std::uint32_t(link::kReceiveBufferSize - 19);

// The message holds only the payload length, and it is used for every answer too short or too
// inconsistent to parse.
QString Malformed(std::size_t length)
{
    return QStringLiteral("неверный формат ответа устройства (%1 байт)").arg(length);
}

} // namespace

TProgTask::TProgTask(std::uint8_t command, QString caption) : caption_(std::move(caption)), command_(command)
{}

TProgTask::~TProgTask() = default;

int TProgTask::BuildRequest(std::uint8_t *)
{
    // The base task has no request; a negative length makes BuildPacket return -1 and frame
    // nothing.
    return -1;
}

int TSimpleProgTask::BuildRequest(std::uint8_t *)
{
    // Simple tasks send the bare command with an empty payload.
    return 0;
}

std::uint8_t TSimpleProgTask::ParseAnswer(const std::uint8_t *payload, std::size_t length, QString *)
{
    // Any answer completes a simple task, and subclasses read what they need in OnAnswer.
    OnAnswer(payload, length);
    return kTaskDone;
}

// ---- TWriteTask ----

TWriteTask::TWriteTask(std::uint8_t command, QString caption, std::uint32_t start,
                       std::shared_ptr<const Bytes> source, std::size_t sourceOffset, std::uint32_t total,
                       std::uint32_t packSize)
    : TProgTask(command, std::move(caption)), start_(start), current_(start), source_(std::move(source)),
      sourceOffset_(sourceOffset), total_(total), pack_(std::clamp<std::uint32_t>(packSize, 1, kMaxPackSize))
{}

std::uint32_t TWriteTask::ChunkLength() const
{
    // A chunk ends at the next multiple of pack_ or at the end of the range, whichever comes
    // first. Example: start 1000, total 5000, pack 1024 give chunks of 24 (up to 1024), then four
    // of 1024, then 880 ending at 6000.
    const std::uint32_t remaining = start_ + total_ - current_;
    return std::min(remaining, pack_ - current_ % pack_);
}

int TWriteTask::BuildRequest(std::uint8_t *payload)
{
    // length_ is kept so ParseAnswer can check the echoed size and advance by it.
    length_ = ChunkLength();
    // Payload: address and chunk length, 4 bytes each, then the chunk's bytes taken from source_
    // at sourceOffset_ plus the bytes already written.
    WriteU32(payload, current_);
    WriteU32(payload + 4, length_);
    if (length_ > 0)
        std::memcpy(payload + 8, source_->data() + sourceOffset_ + (current_ - start_), length_);
    return int(8 + length_);
}

std::uint8_t TWriteTask::ParseAnswer(const std::uint8_t *payload, std::size_t length, QString *message)
{
    // Nine bytes hold the echoed address, the size and a signed error byte.
    if (length < 9) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    const std::uint32_t address = ReadU32(payload);
    const std::uint32_t size = ReadU32(payload + 4);
    const int error = std::int8_t(payload[8]);
    if (error != 0) {
        *message = QStringLiteral("ошибка записи (%1): запись %2 байт в адрес %3")
                       .arg(error)
                       .arg(length_)
                       .arg(current_);
        return kTaskFailed;
    }
    if (address != current_) {
        *message = QStringLiteral("на команду записи вернулся другой адрес: %1 вместо %2")
                       .arg(address)
                       .arg(current_);
        return kTaskFailed;
    }
    if (size != length_) {
        *message =
            QStringLiteral("на команду записи вернулся другой размер: %1 вместо %2").arg(size).arg(length_);
        return kTaskFailed;
    }
    // current_ advances only after the device has echoed both the address and the size of this
    // chunk, so a failed answer leaves it where it was.
    current_ += length_;
    Progress(current_ - start_, total_);
    // ChunkAccepted runs for every chunk but the last; the last returns kTaskDone instead.
    if (current_ - start_ < total_) {
        ChunkAccepted();
        return kTaskRunning;
    }
    return kTaskDone;
}

// ---- TVerifyTask ----

TVerifyTask::TVerifyTask(QString caption, std::uint32_t address, std::uint32_t size, std::uint32_t crc)
    : TProgTask(2, std::move(caption)), address_(address), size_(size), crc_(crc)
{}

int TVerifyTask::BuildRequest(std::uint8_t *payload)
{
    // Sends the address, the size and the expected CRC. The answer is checked in the same order as
    // a write answer: error byte first, then the echoed address and size.
    WriteU32(payload, address_);
    WriteU32(payload + 4, size_);
    WriteU32(payload + 8, crc_);
    return 12;
}

std::uint8_t TVerifyTask::ParseAnswer(const std::uint8_t *payload, std::size_t length, QString *message)
{
    if (length < 9) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    const std::uint32_t address = ReadU32(payload);
    const std::uint32_t size = ReadU32(payload + 4);
    const int error = std::int8_t(payload[8]);
    if (error != 0) {
        *message = QStringLiteral("ошибка верификации (%1) [%2 байт в адрес %3]")
                       .arg(error)
                       .arg(size_)
                       .arg(address_);
        return kTaskFailed;
    }
    if (address != address_) {
        *message = QStringLiteral("на команду верификации вернулся другой адрес: %1 вместо %2")
                       .arg(address)
                       .arg(address_);
        return kTaskFailed;
    }
    if (size != size_) {
        *message = QStringLiteral("на команду верификации вернулся другой размер: %1 вместо %2")
                       .arg(size)
                       .arg(size_);
        return kTaskFailed;
    }
    return kTaskDone;
}

// ---- TGetPackMaxSizeTask ----

TGetPackMaxSizeTask::TGetPackMaxSizeTask()
    : TSimpleProgTask(3, QStringLiteral("запрос максимального размера пакета"))
{}

std::uint8_t TGetPackMaxSizeTask::ParseAnswer(const std::uint8_t *payload, std::size_t length,
                                              QString *message)
{
    // A size the queue could not use is a failure rather than a division by zero later.
    if (length < 4) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    if (ReadU32(payload) == 0) {
        *message = QStringLiteral("устройство сообщило нулевой размер пакета");
        return kTaskFailed;
    }
    // The base ParseAnswer runs OnAnswer, which stores the size, and returns kTaskDone.
    return TSimpleProgTask::ParseAnswer(payload, length, message);
}

void TGetPackMaxSizeTask::OnAnswer(const std::uint8_t *payload, std::size_t length)
{
    // The length check repeats so OnAnswer stays within bounds when called on its own.
    if (length >= 4)
        size_ = ReadU32(payload);
}

// ---- TSetExecutionPointTask ----

TSetExecutionPointTask::TSetExecutionPointTask(std::uint32_t entry)
    : TProgTask(4,
                QStringLiteral("запись точки входа в программу (%1).").arg(entry, 8, 16, QLatin1Char('0'))),
      entry_(entry)
{}

int TSetExecutionPointTask::BuildRequest(std::uint8_t *payload)
{
    WriteU32(payload, entry_);
    return 4;
}

std::uint8_t TSetExecutionPointTask::ParseAnswer(const std::uint8_t *payload, std::size_t length,
                                                 QString *message)
{
    if (length < 1) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    // The status is a signed byte; any non-zero value fails, and the value goes into the message.
    const int status = std::int8_t(payload[0]);
    if (status != 0) {
        *message = QStringLiteral("ошибка записи точки входа в программу (%1)").arg(status);
        return kTaskFailed;
    }
    return kTaskDone;
}

// ---- TSetSerialNumberTask ----

TSetSerialNumberTask::TSetSerialNumberTask(const QString &serial)
    : TProgTask(5, QStringLiteral("запись серийного номера \"%1\"").arg(serial)), serial_(serial.toUtf8())
{}

int TSetSerialNumberTask::BuildRequest(std::uint8_t *payload)
{
    // At most kMaxPackSize - 1 bytes of the UTF-8 serial are copied, leaving room for the
    // terminating zero, so the payload never exceeds kMaxPackSize. An empty serial sends a single
    // zero byte.
    const int n = int(std::min<qsizetype>(serial_.size(), qsizetype(kMaxPackSize) - 1));
    std::memcpy(payload, serial_.constData(), std::size_t(n));
    payload[n] = 0;
    return n + 1;
}

std::uint8_t TSetSerialNumberTask::ParseAnswer(const std::uint8_t *payload, std::size_t length,
                                               QString *message)
{
    if (length < 1) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    const int status = std::int8_t(payload[0]);
    if (status != 0) {
        *message = QStringLiteral("ошибка записи серийного номера (%1)").arg(status);
        return kTaskFailed;
    }
    return kTaskDone;
}

// ---- TGetSerialTask ----

TGetSerialTask::TGetSerialTask() : TSimpleProgTask(6, QStringLiteral("чтение серийного номера устройства"))
{}

void TGetSerialTask::OnAnswer(const std::uint8_t *payload, std::size_t length)
{
    // An empty answer leaves serial_ as it was.
    if (length == 0)
        return;
    // A leading 0xFF byte clears serial_ instead of storing it.
    if (payload[0] == 0xFF) {
        serial_.clear();
        return;
    }
    // The serial ends at the first zero byte, or at the end of the payload when there is none.
    const auto *end = std::find(payload, payload + length, 0);
    serial_ = QByteArray(reinterpret_cast<const char *>(payload), qsizetype(end - payload));
}

// ---- TVerifyConfTask ----

TVerifyConfTask::TVerifyConfTask() : TProgTask(8, QStringLiteral("Верификация конфигурации"))
{}

int TVerifyConfTask::BuildRequest(std::uint8_t *)
{
    // Sends no payload; only the status byte of the answer is checked.
    return 0;
}

std::uint8_t TVerifyConfTask::ParseAnswer(const std::uint8_t *payload, std::size_t length, QString *message)
{
    if (length < 1) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    const int status = std::int8_t(payload[0]);
    if (status != 0) {
        *message = QStringLiteral("Ошибка верификации %1").arg(status);
        return kTaskFailed;
    }
    return kTaskDone;
}

// ---- TReadTask ----

TReadTask::TReadTask(QString caption, std::uint32_t packSize)
    : TProgTask(9, std::move(caption)), pack_(std::clamp<std::uint32_t>(packSize, 1, kLargestReadChunk)),
      length_(pack_)
{}

int TReadTask::BuildRequest(std::uint8_t *payload)
{
    // Asks for length_ bytes at current_. pack_ was clamped to kLargestReadChunk, and length_
    // starts at pack_, so the first request reads a whole pack from address 0.
    WriteU32(payload, current_);
    WriteU32(payload + 4, length_);
    return 8;
}

std::uint8_t TReadTask::ParseAnswer(const std::uint8_t *payload, std::size_t length, QString *message)
{
    if (length < 9) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    const std::uint32_t address = ReadU32(payload);
    const std::uint32_t delivered = ReadU32(payload + 4);
    const int error = std::int8_t(payload[8]);
    const std::uint8_t *data = payload + 9;
    if (error != 0) {
        *message = QStringLiteral("ошибка чтения (%1): чтение %2 байт из адреса %3")
                       .arg(error)
                       .arg(length_)
                       .arg(current_);
        return kTaskFailed;
    }
    if (address != current_) {
        *message = QStringLiteral("на команду чтения вернулся другой адрес: %1 вместо %2")
                       .arg(address)
                       .arg(current_);
        return kTaskFailed;
    }
    // The answer must carry the bytes it claims.
    if (delivered > length - 9) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    // The first answer from address 0 carries the stored size in its first 4 bytes. image_ is
    // sized to that size plus 8 and filled from byte 0, size bytes included.
    if (current_ == 0 && !sizeRead_) {
        if (delivered < 4)
            return kTaskRunning; // no progress: the retry count keeps growing
        storedSize_ = ReadU32(data);
        sizeRead_ = true;
        // Both size checks run once, before image_ is allocated, so a rejected size never sizes
        // the buffer.
        if (storedSize_ == kNoConfiguration) {
            *message = QStringLiteral("Отсутствует файл конфигурации в устройстве");
            return kTaskFailed;
        }
        if (storedSize_ >= kSizeLimit) {
            *message = QStringLiteral("Некорректный размер файла конфигурации");
            return kTaskFailed;
        }
        image_.assign(std::size_t(storedSize_) + 8, 0);
    }
    // Never past the image, whatever the device delivered.
    const std::uint32_t take = std::min<std::uint32_t>(delivered, std::uint32_t(image_.size()) - current_);
    // take is zero when the device delivered nothing, and the next request repeats the same
    // address.
    if (take == 0)
        return kTaskRunning;
    std::memcpy(image_.data() + current_, data, take);
    current_ += take;
    Progress(current_, std::int64_t(image_.size()));
    if (current_ < image_.size()) {
        // Example: pack 1024 and a stored size of 2000 give an image of 2008 bytes. After a first
        // chunk of 1024, the next length_ is 984, and that answer finishes the task.
        length_ = std::min<std::uint32_t>(pack_, std::uint32_t(image_.size()) - current_);
        ChunkAccepted();
        return kTaskRunning;
    }
    return kTaskDone;
}

// ---- TVerifyFileTask ----

TVerifyFileTask::TVerifyFileTask(std::uint8_t index, std::uint32_t size, std::uint32_t crc)
    : TProgTask(12, QStringLiteral("Верификация звукового файла %1").arg(int(index) + 1)), index_(index),
      size_(size), crc_(crc)
{}

int TVerifyFileTask::BuildRequest(std::uint8_t *payload)
{
    // Payload: the file index byte, then size and CRC, 9 bytes in all.
    payload[0] = index_;
    WriteU32(payload + 1, size_);
    WriteU32(payload + 5, crc_);
    return 9;
}

std::uint8_t TVerifyFileTask::ParseAnswer(const std::uint8_t *payload, std::size_t length, QString *message)
{
    if (length < 2) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    // The answer's first byte must echo the index; messages show indexes one-based.
    if (payload[0] != index_) {
        *message = QStringLiteral("Сравнивается не тот файл. Ожидаем %1, пришел %2")
                       .arg(int(index_) + 1)
                       .arg(int(payload[0]) + 1);
        return kTaskFailed;
    }
    const int status = std::int8_t(payload[1]);
    if (status != 0) {
        *message = QStringLiteral("Ошибка верификации %1").arg(status);
        return kTaskFailed;
    }
    *message = QStringLiteral("Контрольная сумма файла %1 совпадает").arg(int(index_) + 1);
    return kTaskDone;
}

// ---- TReadFileTask ----

TReadFileTask::TReadFileTask(QString caption, std::uint8_t index, std::uint32_t total, std::uint32_t packSize)
    : TProgTask(13, std::move(caption)), index_(index), total_(total),
      pack_(std::clamp<std::uint32_t>(packSize, 1, kLargestReadChunk))
{
    // data_ never grows past total, since each take is capped by what remains, so this reserve
    // covers every insert.
    data_.reserve(total);
}

int TReadFileTask::BuildRequest(std::uint8_t *payload)
{
    payload[0] = index_;
    WriteU32(payload + 1, current_);
    // Each request asks for at most pack_ bytes from current_; the last asks only for what remains
    // of total_.
    WriteU32(payload + 5, std::min(pack_, total_ - current_));
    return 9;
}

std::uint8_t TReadFileTask::ParseAnswer(const std::uint8_t *payload, std::size_t length, QString *message)
{
    if (length < 9) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    // The answer repeats the index, offset and delivered count in the request's 9-byte layout,
    // followed by the data.
    const std::uint32_t offset = ReadU32(payload + 1);
    const std::uint32_t delivered = ReadU32(payload + 5);
    if (offset != current_) {
        *message =
            QStringLiteral("на команду чтения вернулся другой адрес: %1 вместо %2").arg(offset).arg(current_);
        return kTaskFailed;
    }
    if (payload[0] != index_) {
        *message = QStringLiteral("на команду чтения вернулся другой номер файла: %1 вместо %2")
                       .arg(int(payload[0]) + 1)
                       .arg(int(index_) + 1);
        return kTaskFailed;
    }
    if (delivered > length - 9) {
        *message = Malformed(length);
        return kTaskFailed;
    }
    // Bytes beyond total_ are ignored. Example: total 3000 and pack 1024 give requests of 1024,
    // 1024 and 952. An answer that delivers nothing keeps the task running at the same offset
    // without ChunkAccepted.
    const std::uint32_t take = std::min(delivered, total_ - current_);
    data_.insert(data_.end(), payload + 9, payload + 9 + take);
    current_ += take;
    Progress(current_, total_);
    if (current_ >= total_)
        return kTaskDone;
    if (take > 0)
        ChunkAccepted();
    return kTaskRunning;
}

// ---- TGetFilesizeTask ----

TGetFilesizeTask::TGetFilesizeTask(std::uint8_t index)
    : TProgTask(14, QStringLiteral("чтение рамера файла: %1").arg(int(index) + 1)), index_(index)
{}

int TGetFilesizeTask::BuildRequest(std::uint8_t *payload)
{
    payload[0] = index_;
    return 1;
}

std::uint8_t TGetFilesizeTask::ParseAnswer(const std::uint8_t *payload, std::size_t length, QString *message)
{
    // The answer is the index byte, then a 32-bit value read as signed. -1 means no such file, and
    // 4 or more is stored in record_. A short answer, a wrong index or any other value gives the
    // generic failure.
    if (length >= 5 && payload[0] == index_) {
        const std::int32_t record = std::int32_t(ReadU32(payload + 1));
        if (record == -1) {
            *message = QStringLiteral("Файла с номером %1 не существует").arg(int(index_) + 1);
            return kTaskFailed;
        }
        if (record >= 4) {
            record_ = record;
            return kTaskDone;
        }
    }
    *message = QStringLiteral("Неизвестная ошибка");
    return kTaskFailed;
}

// ---- TSendSerialNumberTask ----

TSendSerialNumberTask::TSendSerialNumberTask(std::uint16_t serial)
    : TProgTask(15, QStringLiteral("проверка серийного номера \"%1\"").arg(serial)), serial_(serial)
{}

int TSendSerialNumberTask::BuildRequest(std::uint8_t *payload)
{
    // The 16-bit serial is the whole payload, and any answer completes the task unread.
    link::WriteU16(payload, serial_);
    return 2;
}

std::uint8_t TSendSerialNumberTask::ParseAnswer(const std::uint8_t *, std::size_t, QString *)
{
    return kTaskDone;
}

// ---- packets ----

int BuildPacket(TProgTask &task, std::uint8_t *buffer)
{
    // The task writes its payload after the header; a negative length means there is no request
    // and nothing is framed.
    const int length = task.BuildRequest(buffer + link::kPacketHeaderSize);
    if (length < 0)
        return -1;
    link::FramePacket(buffer, task.Command(), std::size_t(length));
    // MarkSent is reached only for a framed request, so MatchAnswer ignores answers for a task
    // that never sent one.
    task.MarkSent();
    // The count returned is the whole packet: the payload plus link::kPacketOverhead.
    return length + int(link::kPacketOverhead);
}

std::uint8_t MatchAnswer(TProgTask &task, const std::uint8_t *packet, std::size_t length, QString *message)
{
    // A packet is not parsed when the task is unsent, when the packet is shorter than the framing,
    // or when its byte at index 8 differs from the task's command; the task's current state comes
    // back unchanged.
    if (!task.Sent() || length < link::kPacketOverhead || packet[8] != task.Command())
        return task.State();
    // ParseAnswer gets only the payload that follows the header, its length being the packet
    // length less link::kPacketOverhead.
    return task.ParseAnswer(packet + link::kPacketHeaderSize, length - link::kPacketOverhead, message);
}

} // namespace vantor::programming
