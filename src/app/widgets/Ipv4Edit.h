#pragma once
// An IPv4 address field: four decimal parts 0..255 separated by dots.
//
// Only digits and dots can be typed, at most four parts. A part above 255 (or of more
// than three digits) is not cut: the text stays as typed with a red frame and a
// tooltip naming the range, and is not taken, also when the field is left. The field
// always has a complete address: leaving it (or pressing Enter) with a complete text
// takes that address and emits addressEdited; leaving it with an incomplete one puts
// the last complete address back.

#include <QLineEdit>

#include <array>
#include <cstdint>
#include <optional>

namespace vantor::widgets {

class Ipv4Edit : public QLineEdit {
    Q_OBJECT

public:
    using Octets = std::array<std::uint8_t, 4>; // first octet first

    explicit Ipv4Edit(QWidget *parent = nullptr);

    Octets address() const { return address_; }
    void setAddress(const Octets &address);
    // The address as one number, first octet in the most significant byte.
    std::uint32_t addressValue() const { return ToValue(address_); }
    void setAddressValue(std::uint32_t value) { setAddress(FromValue(value)); }

    // "a.b.c.d" with exactly four decimal parts 0..255; nothing otherwise.
    static std::optional<Octets> ParseAddress(const QString &text);
    static QString FormatAddress(const Octets &address);
    static std::uint32_t ToValue(const Octets &address);
    static Octets FromValue(std::uint32_t value);

    // True while a part is out of range (shown with a red frame); also the dynamic
    // property "invalid".
    bool isInvalid() const { return invalid_; }

signals:
    // The user finished editing with a complete address (which may be unchanged).
    void addressEdited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void TakeText();
    void UpdateMark();

    Octets address_{};
    bool invalid_ = false;
    QString normalToolTip_;
};

} // namespace vantor::widgets
