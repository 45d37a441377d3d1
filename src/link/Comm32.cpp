/*
 * Wraps a QSerialPort as a raw byte link. Open opens the named device read-write at 8 data bits,
 * no parity, one stop bit and no flow control, feeds readyRead through ReadAvailable to
 * OnReceived, and registers the port. Close undoes all of this, and every failure surfaces as
 * ECommsError. SetLinkBaudRate changes the file-wide rate and pushes it to each registered port.
 */
#include "link/Comm32.h"

#include <QByteArray>
#include <QSerialPort>

#include <set>

#include <sys/stat.h>

namespace vantor::link {
namespace {

// The shared link rate. A change made through SetLinkBaudRate reaches only the ports that are
// registered as open at that moment.
qint32 g_linkBaudRate = 10417;

// Open ports, so a change of the link baud rate reaches them (main thread only).
std::set<TComm32 *> &OpenPorts()
{
    // A function-local static, so the set exists before any port registers. Ports join at the end
    // of a successful Open and leave at the start of Close.
    static std::set<TComm32 *> ports;
    return ports;
}

} // namespace

ECommsError::ECommsError(const QString &text) : std::runtime_error(text.toStdString())
{}

qint32 LinkBaudRate()
{
    return g_linkBaudRate;
}

void SetLinkBaudRate(qint32 baud)
{
    if (baud == g_linkBaudRate)
        return;
    g_linkBaudRate = baud;
    for (TComm32 *port : OpenPorts())
        port->SetBaudRate(baud);
}

TComm32::TComm32() = default;

TComm32::~TComm32()
{
    try {
        Close();
    } catch (const ECommsError &) {
        // closing on destruction never throws
    }
}

bool TComm32::IsOpen() const
{
    return port_ && port_->isOpen();
}

void TComm32::SetBaudRate(qint32 baud)
{
    baud_ = baud;
    if (IsOpen())
        port_->setBaudRate(baud);
}

void TComm32::Open()
{
    if (IsOpen())
        throw ECommsError(QStringLiteral("Заданный порт уже открыт!"));
    const QByteArray path = portName_.toLocal8Bit();
    struct stat info {};
    // A failed stat, as for a path that does not exist, is let through so that QSerialPort reports
    // it below. Only an existing file that is not a character device is refused here.
    if (::stat(path.constData(), &info) == 0 && !S_ISCHR(info.st_mode))
        throw ECommsError(QStringLiteral("Задан не COM-порт"));

    delete port_;
    port_ = new QSerialPort;
    port_->setPortName(portName_);
    if (!port_->open(QIODevice::ReadWrite)) {
        // The engineer needs to know which: another program holds the port, or it is gone.
        QString why;
        switch (port_->error()) {
        case QSerialPort::DeviceNotFoundError: why = QStringLiteral(" Порт не найден."); break;
        case QSerialPort::PermissionError:
            why = QStringLiteral(" Порт занят другой программой или нет прав доступа к нему.");
            break;
        default: why = QStringLiteral(" ") + port_->errorString(); break;
        }
        delete port_;
        port_ = nullptr;
        throw ECommsError(QStringLiteral("Невозможно открыть порт!") + why);
    }
    // The && chain stops at the first refused setting. Any refusal closes and frees the port, so
    // port_ is null again and IsOpen stays false.
    const bool settingsOk = port_->setBaudRate(baud_) && port_->setDataBits(QSerialPort::Data8) &&
                            port_->setParity(QSerialPort::NoParity) &&
                            port_->setStopBits(QSerialPort::OneStop) &&
                            port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!settingsOk) {
        port_->close();
        delete port_;
        port_ = nullptr;
        throw ECommsError(QStringLiteral("Неверно заданы параметры порта!"));
    }
    port_->clear(QSerialPort::AllDirections);
    // A pseudo-terminal or a bridge without modem lines refuses these; that is fine.
    port_->setRequestToSend(true);
    port_->setDataTerminalReady(false);
    port_->clearError();
    // The connection goes through context_, so Close can cut exactly this link with one disconnect
    // before the port object goes.
    QObject::connect(port_, &QSerialPort::readyRead, &context_, [this] { ReadAvailable(); });
    OpenPorts().insert(this);
}

void TComm32::Close()
{
    // The port leaves the registry first, so a later SetLinkBaudRate never reaches it, even when a
    // closing step throws.
    OpenPorts().erase(this);
    if (!port_)
        return;
    QSerialPort *port = port_;
    // port_ is cleared before any closing step, so a ReadAvailable or Write reached meanwhile
    // finds no port.
    port_ = nullptr;
    QObject::disconnect(port, nullptr, &context_, nullptr);
    bool failed = false;
    QString reason;
    if (port->isOpen()) {
        port->setRequestToSend(false);
        port->setDataTerminalReady(false);
        port->clearError();
        if (!port->clear(QSerialPort::AllDirections)) {
            failed = true;
            reason = port->errorString();
        }
        port->close();
    }
    // We may be inside one of its signals (a packet handler that disconnects).
    port->deleteLater();
    // The port is already closed and scheduled for deletion when the buffer-clear failure is
    // reported.
    if (failed)
        throw ECommsError(reason);
}

void TComm32::Write(const std::uint8_t *bytes, std::size_t length)
{
    // Bytes written while the port is closed are dropped without an error.
    if (IsOpen())
        port_->write(reinterpret_cast<const char *>(bytes), qint64(length));
}

void TComm32::ReadAvailable()
{
    if (!port_)
        return;
    const QByteArray bytes = port_->readAll();
    // Empty reads are not forwarded. The pointer is valid only during the OnReceived call, because
    // bytes is a local.
    if (!bytes.isEmpty() && OnReceived)
        OnReceived(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

} // namespace vantor::link
