/*
 * Builds the GPRS and Ethernet settings pages of a device configuration editor, each holding a
 * reference to a PelmarConfig. PelmarServerFields groups the server address, port and
 * fixed-address widgets that both pages use, and turns any change to them into a single edited
 * signal. Each page copies the config into its widgets in Refresh, with loading_ set so that
 * signals raised while filling the widgets are not written back. Each page copies its widgets into
 * the config in Edited and then emits edited. The registration server frames are bound to the
 * config's regs lists and forward their own edits straight to the page's edited signal.
 */
#include "devices/pelmar/PelmarNetworkPages.h"

#include "app/widgets/NumberSpinBoxes.h"
#include "devices/pelmar/MacAddress.h"
#include "devices/pelmar/PelmarConfig.h"
#include "devices/pelmar/PelmarWidgets.h"
#include "devices/pelmar/UReg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vantor {
namespace {

// Creates an unparented line edit; it is reparented when it is added to a layout or form.
QLineEdit *Field(const char *name, int maxLength, int width)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(width);
    return edit;
}

QFormLayout *Form(QWidget *parent)
{
    auto *form = new QFormLayout(parent);
    // Keeps each field at its minimum width instead of stretching it across the form, so the
    // widths given to Field take effect.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

// The frame is reparented into the new group box; the caller places the box and owns it.
QGroupBox *RegGroup(TfrmReg *frame)
{
    auto *group = new QGroupBox(QStringLiteral("Серверы регистрации"));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(frame);
    return group;
}

// Each length is the length of the longest text shown in its comment, and it caps the field's
// input.
constexpr int kAddressLength = 15; // "255.255.255.255"
constexpr int kMacLength = 17;     // "02-1A-2B-3C-4D-5E"

} // namespace

// ---- PelmarServerFields ----

PelmarServerFields::PelmarServerFields(const char *addressName, const char *portName, const char *fixName,
                                       QWidget *parent)
    : QObject(parent), address_(Field(addressName, kPelmarTextLength, 220)),
      port_(new widgets::IntegerSpinBox), fix_(new QCheckBox(QStringLiteral("Фиксированный адрес")))
{
    // The widgets arrive unparented from the initializer list; they are owned by whatever layout
    // Group puts them in.
    port_->setObjectName(QString::fromLatin1(portName));
    fix_->setObjectName(QString::fromLatin1(fixName));
    // The validator is parented to the edit, so it is deleted along with the edit.
    address_->setValidator(new StorableTextValidator(false, QStringLiteral(":"), address_));
    address_->setToolTip(QStringLiteral("IP-адрес или имя сервера"));
    SetUpUnsignedSpin(*port_, 65535);
    // The minimum is raised to 1 after the unsigned setup, so port 0 cannot be entered; the reader
    // clamps ports to the same 1..65535 range.
    port_->setMinimum(1);
    fix_->setToolTip(QStringLiteral("При фиксированном адресе нет обращения к серверам регистрации для "
                                    "уточнения адреса сервера"));
    // setValue and setChecked in Refresh can raise valueChanged and toggled, so the owning pages
    // guard their handlers with loading_.
    connect(address_, &QLineEdit::textEdited, this, &PelmarServerFields::edited);
    connect(port_, &QSpinBox::valueChanged, this, &PelmarServerFields::edited);
    connect(fix_, &QCheckBox::toggled, this, &PelmarServerFields::edited);
}

// Returns a new, unparented group box holding the three widgets; the caller places it in its own
// layout.
QWidget *PelmarServerFields::Group()
{
    auto *group = new QGroupBox(QStringLiteral("Параметры сервера"));
    QFormLayout *form = Form(group);
    form->addRow(QStringLiteral("IP-адрес"), address_);
    form->addRow(QStringLiteral("Порт"), port_);
    form->addRow(fix_);
    return group;
}

void PelmarServerFields::Refresh(const PelmarServer &server)
{
    SetTextKeepingAll(*address_, server.address, kPelmarTextLength);
    port_->setValue(server.port);
    fix_->setChecked(server.fixed);
}

void PelmarServerFields::Store(PelmarServer &server) const
{
    server.address = address_->text().toStdString();
    // The spin box range is 1..65535, so the cast to uint16_t cannot wrap.
    server.port = static_cast<std::uint16_t>(port_->value());
    server.fixed = fix_->isChecked();
}

// ---- PelmarGprsPage ----

PelmarGprsPage::PelmarGprsPage(PelmarConfig &config, QWidget *parent)
    : QWidget(parent), config_(config), edPIN_(Field("edPIN", 4, 80)),
      edAPN_(Field("edAPN", kPelmarTextLength, 220)), edLogin_(Field("edLogin", kPelmarTextLength, 220)),
      edPassword_(Field("edPassword", kPelmarTextLength, 220)),
      server_(new PelmarServerFields("edRegIP", "edRegPort", "cbFixServer", this)), frmRegGPRS_(new TfrmReg)
{
    setObjectName(QStringLiteral("tsGPRS"));
    frmRegGPRS_->setObjectName(QStringLiteral("frmRegGPRS"));
    // Accepts up to four digits, matching the maximum length of 4; an empty PIN is also accepted.
    edPIN_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edPIN_));

    auto *sim = new QGroupBox(QStringLiteral("Настройки GPRS"));
    QFormLayout *form = Form(sim);
    form->addRow(QStringLiteral("PIN-код"), edPIN_);
    form->addRow(QStringLiteral("Точка доступа"), edAPN_);
    form->addRow(QStringLiteral("Логин"), edLogin_);
    form->addRow(QStringLiteral("Пароль"), edPassword_);
    auto *top = new QHBoxLayout;
    top->addWidget(sim);
    top->addWidget(server_->Group());
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // A stretch factor of 1 gives the registration group all the spare vertical space below the
    // top row.
    layout->addWidget(RegGroup(frmRegGPRS_), 1);

    // The text fields and the server fields go through Edited, which writes the whole GPRS section
    // back to the config. The registration frame is bound to config_.Gprs.regs at 127, and its
    // edits go straight to edited without passing through Edited.
    for (QLineEdit *edit : {edPIN_, edAPN_, edLogin_, edPassword_})
        connect(edit, &QLineEdit::textEdited, this, &PelmarGprsPage::Edited);
    connect(server_, &PelmarServerFields::edited, this, &PelmarGprsPage::Edited);
    connect(frmRegGPRS_, &TfrmReg::edited, this, &PelmarGprsPage::edited);
    frmRegGPRS_->Bind(config_.Gprs.regs);
    // Runs after the connections are made, so the loading_ guard is what stops this first fill
    // from writing back into the config.
    Refresh();
}

void PelmarGprsPage::Refresh()
{
    const PelmarGprs &g = config_.Gprs;
    // Setting the server's port and fixed flag can fire Edited; loading_ makes that call return
    // before half-filled widgets overwrite the config.
    loading_ = true;
    SetTextKeepingAll(*edPIN_, g.pin, 4);
    SetTextKeepingAll(*edAPN_, g.apn, kPelmarTextLength);
    SetTextKeepingAll(*edLogin_, g.user, kPelmarTextLength);
    SetTextKeepingAll(*edPassword_, g.password, kPelmarTextLength);
    server_->Refresh(g.server);
    frmRegGPRS_->Reload();
    loading_ = false;
}

void PelmarGprsPage::Edited()
{
    // Returns early while Refresh is filling the widgets.
    if (loading_)
        return;
    PelmarGprs &g = config_.Gprs;
    // Every field is rewritten from its widget on any edit, not just the field that changed.
    g.pin = edPIN_->text().toStdString();
    g.apn = edAPN_->text().toStdString();
    g.user = edLogin_->text().toStdString();
    g.password = edPassword_->text().toStdString();
    server_->Store(g.server);
    emit edited();
}

// ---- PelmarEthernetPage ----

PelmarEthernetPage::PelmarEthernetPage(PelmarConfig &config, QWidget *parent)
    : QWidget(parent), config_(config), edMAC_(Field("edMAC", kMacLength, 160)),
      btnRandMac_(new QPushButton(QStringLiteral("Случайный"))),
      cbUseDHCP_(new QCheckBox(QStringLiteral("DHCP"))), edSelfIP_(Field("edSelfIP", kAddressLength, 160)),
      edGateIP_(Field("edGateIP", kAddressLength, 160)), edMask_(Field("edMask", kAddressLength, 160)),
      cbCanPing_(new QCheckBox(QStringLiteral("Разрешить ping"))),
      server_(new PelmarServerFields("edServerIP", "edServerPort", "cbFixEthServer", this)),
      frmRegEthernet_(new TfrmReg)
{
    setObjectName(QStringLiteral("tsEthernet"));
    btnRandMac_->setObjectName(QStringLiteral("btnRandMac"));
    cbUseDHCP_->setObjectName(QStringLiteral("cbUseDHCP"));
    cbCanPing_->setObjectName(QStringLiteral("cbCanPing"));
    frmRegEthernet_->setObjectName(QStringLiteral("frmRegEthernet"));
    edMAC_->setToolTip(QStringLiteral("MAC-адрес устройства"));
    btnRandMac_->setToolTip(QStringLiteral("Задать случайный MAC-адрес"));
    cbCanPing_->setToolTip(QStringLiteral("Разрешить проверку соединения"));

    auto *device = new QGroupBox(QStringLiteral("Настройки устройства"));
    QFormLayout *form = Form(device);
    auto *mac = new QHBoxLayout;
    mac->addWidget(edMAC_);
    mac->addWidget(btnRandMac_);
    form->addRow(QStringLiteral("MAC-адрес"), mac);
    form->addRow(cbUseDHCP_);
    form->addRow(QStringLiteral("IP-адрес"), edSelfIP_);
    form->addRow(QStringLiteral("IP-адрес шлюза"), edGateIP_);
    form->addRow(QStringLiteral("Маска подсети"), edMask_);
    form->addRow(cbCanPing_);
    auto *top = new QHBoxLayout;
    top->addWidget(device);
    // AlignTop keeps the server group at the top at its natural height instead of stretching it to
    // the height of the taller device group.
    top->addWidget(server_->Group(), 0, Qt::AlignTop);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(RegGroup(frmRegEthernet_), 1);

    for (QLineEdit *edit : {edMAC_, edSelfIP_, edGateIP_, edMask_})
        connect(edit, &QLineEdit::textEdited, this, &PelmarEthernetPage::Edited);
    for (QCheckBox *check : {cbUseDHCP_, cbCanPing_})
        connect(check, &QCheckBox::toggled, this, &PelmarEthernetPage::Edited);
    connect(server_, &PelmarServerFields::edited, this, &PelmarEthernetPage::Edited);
    // Writes the new MAC into the config first, then Refresh shows it. Edited is suppressed during
    // Refresh, so edited has to be emitted here explicitly.
    connect(btnRandMac_, &QPushButton::clicked, this, [this] {
        config_.Ethernet.mac = RandomMacAddress();
        Refresh();
        emit edited();
    });
    connect(frmRegEthernet_, &TfrmReg::edited, this, &PelmarEthernetPage::edited);
    frmRegEthernet_->Bind(config_.Ethernet.regs);
    Refresh();
}

void PelmarEthernetPage::Refresh()
{
    const PelmarEthernet &e = config_.Ethernet;
    loading_ = true;
    SetTextKeepingAll(*edMAC_, e.mac, kMacLength);
    cbUseDHCP_->setChecked(e.dhcp);
    SetTextKeepingAll(*edSelfIP_, e.ip, kAddressLength);
    SetTextKeepingAll(*edGateIP_, e.gate, kAddressLength);
    SetTextKeepingAll(*edMask_, e.mask, kAddressLength);
    cbCanPing_->setChecked(e.ping);
    server_->Refresh(e.server);
    frmRegEthernet_->Reload();
    loading_ = false;
    // Called after loading_ is cleared so that the enabled state of the address fields matches the
    // freshly loaded DHCP flag.
    ApplyDhcp();
}

void PelmarEthernetPage::ApplyDhcp()
{
    // With DHCP checked, the manual IP, gateway and mask fields are disabled. Their text is still
    // kept and stored by Edited.
    for (QLineEdit *edit : {edSelfIP_, edGateIP_, edMask_})
        edit->setEnabled(!cbUseDHCP_->isChecked());
}

void PelmarEthernetPage::Edited()
{
    // Runs before the loading_ check, so toggling DHCP during Refresh still updates which fields
    // are enabled.
    ApplyDhcp();
    if (loading_)
        return;
    PelmarEthernet &e = config_.Ethernet;
    e.mac = edMAC_->text().toStdString();
    e.dhcp = cbUseDHCP_->isChecked();
    e.ip = edSelfIP_->text().toStdString();
    e.gate = edGateIP_->text().toStdString();
    e.mask = edMask_->text().toStdString();
    e.ping = cbCanPing_->isChecked();
    server_->Store(e.server);
    emit edited();
}

} // namespace vantor
