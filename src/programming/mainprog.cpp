/*
 * A dialog that drives one TProgSession for reading, writing or updating a device. It builds the
 * connection page and the controls, and puts the user's connection choices into options_ before
 * each connect. It shows what the session reports through the callbacks set in WireSession, which
 * the destructor clears before the session is destroyed. UpdateControls is the one place that
 * enables controls from the session's state, and it is called after every change. Closing goes
 * through done, which asks first while an operation is active, then disconnects and saves the
 * window's placement.
 */
#include "programming/mainprog.h"

#include "app/ScreenFit.h"
#include "app/Settings.h"
#include "app/UserDialogs.h"
#include "app/pr_sets.h"
#include "app/widgets/NumberSpinBoxes.h"
#include "link/SerialPorts.h"
#include "link/pr_usb.h"
#include "programming/pr_logFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace vantor::programming {

namespace {

// "Показывать все" is remembered until the program ends.
bool g_showAllPorts = false;

// Interval of the USB list poll. The timer runs only while the USB page is shown and automatic
// updating is on.
constexpr int kUsbRefreshMs = 750;

// The status label and the log each show a single line. "\r\n" is replaced before "\n", so
// "a\r\nb" becomes "a b" and not "a  b".
QString OneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Null when there are no program settings; every caller then falls back to a default.
TMainFormSettings *FormSettings()
{
    TProgSettings *settings = TProgSettings::Current();
    return settings ? &settings->MainForm() : nullptr;
}

} // namespace

TMainProgFrm::TMainProgFrm(int deviceTag, int mode, std::string input, QWidget *parent)
    : QDialog(parent), tag_(deviceTag), mode_(mode)
{
    setObjectName(QStringLiteral("MainProgFrm"));
    // Time base that the transfer meter uses for its speed.
    clock_.start();
    if (const TMainFormSettings *form = FormSettings())
        options_.lastDir = form->LastDir();
    // Taken once, when the window is built. A HeldSoundData created later does not reach this
    // window.
    options_.soundData = HeldSoundData::Current(); // a window's sounds held in memory
    // Modes 1 and 3 keep their own copy of what they write.
    session_ = std::make_unique<TProgSession>(tag_, mode_, std::move(input), options_);
    log_ = new TLogForm(this);
    BuildControls();
    WireSession();

    // kModeWrite and kModeWriteFile share the default title and button text.
    switch (mode_) {
    case kModeRead:
        setWindowTitle(QStringLiteral("Считывание конфигурации"));
        btnCommand_->setText(QStringLiteral("Прочитать"));
        break;
    case kModeFirmware:
        setWindowTitle(QStringLiteral("Базовый программатор"));
        btnCommand_->setText(QStringLiteral("Обновить"));
        break;
    default:
        setWindowTitle(QStringLiteral("Запись конфигурации"));
        btnCommand_->setText(QStringLiteral("Записать"));
        break;
    }
    UpdateControls();
}

TMainProgFrm::~TMainProgFrm()
{
    // Stopped first, so that no tick can reach the session while it is being taken down.
    tmrUsbRefresh_->stop();
    // The session's last words (its disconnect) must not reach the controls being torn down.
    TProgSession &s = *session_;
    s.OnChanged = nullptr;
    s.OnStatus = nullptr;
    s.OnLog = nullptr;
    s.OnProgress = nullptr;
    s.Ask = nullptr;
    s.OnError = nullptr;
    s.ChooseFirmwareFile = nullptr;
    s.ChooseSoundSavePath = nullptr;
    s.OnFinished = nullptr;
    session_.reset();
}

// ---------------------------------------------------------------------------
// Controls

void TMainProgFrm::BuildControls()
{
    pgcConnection_ = new QTabWidget;
    pgcConnection_->setObjectName(QStringLiteral("pgcConnection"));
    pgcConnection_->addTab(BuildUsbPage(), QStringLiteral("USB"));
    pgcConnection_->addTab(BuildComPage(), QStringLiteral("COM"));
    // Only the serial page is offered; the USB page stays built for the day it is.
    pgcConnection_->setCurrentIndex(kPageCom);
    pgcConnection_->setTabVisible(kPageUsb, false);
    pgcConnection_->tabBar()->hide();
    pgcConnection_->setDocumentMode(true);
    // Runs after the current page is set, because it sizes by the current index.
    FitPages();

    gbControl_ = new QGroupBox(QStringLiteral(" Управление "));
    gbControl_->setObjectName(QStringLiteral("gbControl"));
    btnConnect_ = new QPushButton(QStringLiteral("Подключить"));
    btnConnect_->setObjectName(QStringLiteral("btnConnect"));
    btnDisconnect_ = new QPushButton(QStringLiteral("Отключить"));
    btnDisconnect_->setObjectName(QStringLiteral("btnDisconnect"));
    btnCommand_ = new QPushButton;
    btnCommand_->setObjectName(QStringLiteral("btnCommand"));
    // The command button is the default, so Enter runs the command.
    btnCommand_->setDefault(true);
    btnShowLog_ = new QPushButton(QStringLiteral("Показать лог"));
    btnShowLog_->setObjectName(QStringLiteral("btnShowLog"));
    btnShowLog_->setCheckable(true);
    chkSelectSerial_ = new QCheckBox(QStringLiteral("Подключиться к устройству с серийным номером :"));
    chkSelectSerial_->setObjectName(QStringLiteral("chkSelectSerial"));
    edSerial_ = new vantor::widgets::IntegerSpinBox;
    edSerial_->setObjectName(QStringLiteral("edSerial"));
    // The range matches the std::uint16_t that ConnectDevice casts the value to.
    edSerial_->setRange(0, 65535);
    edSerial_->setMinimumWidth(90);
    auto *controlLayout = new QGridLayout(gbControl_);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnConnect_, btnDisconnect_, btnCommand_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnShowLog_);
    controlLayout->addLayout(buttons, 0, 0, 1, 3);
    controlLayout->addWidget(chkSelectSerial_, 1, 0);
    controlLayout->addWidget(edSerial_, 1, 1);
    controlLayout->setColumnStretch(2, 1);

    gbService_ = new QGroupBox(QStringLiteral("Сервис"));
    gbService_->setObjectName(QStringLiteral("gbService"));
    auto *lblSerial = new QLabel(QStringLiteral("S/N:"));
    lblSerial->setObjectName(QStringLiteral("lblSerialNumber"));
    edtSerialNumber_ = new QLineEdit;
    edtSerialNumber_->setObjectName(QStringLiteral("edtSerialNumber"));
    edtSerialNumber_->setReadOnly(true);
    edtSerialNumber_->setMinimumWidth(160);
    lblSerial->setBuddy(edtSerialNumber_);
    btnSetSerial_ = new QPushButton(QStringLiteral("Установить серийный номер"));
    btnSetSerial_->setObjectName(QStringLiteral("btnSetSerial"));
    btnSetSerial_->setVisible(false); // not offered in any mode
    auto *serviceLayout = new QHBoxLayout(gbService_);
    serviceLayout->addWidget(lblSerial);
    serviceLayout->addWidget(edtSerialNumber_);
    serviceLayout->addWidget(btnSetSerial_);
    serviceLayout->addStretch();

    pbProgress_ = new QProgressBar;
    pbProgress_->setObjectName(QStringLiteral("pbProgress"));
    pbProgress_->setRange(0, 100);
    pbProgress_->setValue(0);
    pbProgress_->setFormat(QStringLiteral("%p %"));

    // The status: the message, wrapped at word boundaries over as many lines as it needs
    // (never cut, so no number is shown shortened), above a status bar with the amount
    // and speed of a running transfer.
    sbStatus_ = new QStatusBar;
    sbStatus_->setObjectName(QStringLiteral("sbStatus"));
    sbStatus_->setSizeGripEnabled(true);
    lblStatus_ = new QLabel;
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setMinimumWidth(0);
    lblStatus_->setWordWrap(true);
    // The Ignored horizontal policy lets the label be narrower than its text, so a long message
    // wraps instead of widening the window.
    lblStatus_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    lblStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStatus_->setFrameShape(QFrame::StyledPanel);
    lblStatus_->setMargin(3);
    lblTransfer_ = new QLabel;
    lblTransfer_->setObjectName(QStringLiteral("lblTransfer"));
    lblTransfer_->setVisible(false);
    sbStatus_->addPermanentWidget(lblTransfer_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcConnection_);
    layout->addWidget(gbControl_);
    layout->addWidget(gbService_);
    layout->addWidget(pbProgress_);
    layout->addStretch();
    layout->addWidget(lblStatus_);
    layout->addWidget(sbStatus_);
    layout->setContentsMargins(9, 9, 9, 0);

    tmrUsbRefresh_ = new QTimer(this);
    tmrUsbRefresh_->setObjectName(QStringLiteral("tmrUsbRefresh"));
    tmrUsbRefresh_->setInterval(kUsbRefreshMs);
    // Each tick refreshes the list only when the USB page is shown, no connection exists or is
    // being made, and automatic updating is on. Otherwise it just updates the controls, so the
    // list never changes under a connection.
    connect(tmrUsbRefresh_, &QTimer::timeout, this, [this] {
        if (pgcConnection_->currentIndex() != kPageUsb)
            return;
        const TMainFormSettings *form = FormSettings();
        // The stored setting is preferred to the checkbox, which writes into that setting whenever
        // it is toggled.
        const bool autoUpdate = form ? form->AutoUpdateDevList() : chkAutoUpdate_->isChecked();
        if (session_->ConnectionState() == link::kStateDisconnected && !session_->IsConnecting() &&
            autoUpdate)
            RefreshUsbDevices();
        else
            UpdateControls();
    });

    connect(pgcConnection_, &QTabWidget::currentChanged, this, &TMainProgFrm::OnPageChanged);
    connect(btnConnect_, &QPushButton::clicked, this, &TMainProgFrm::ConnectDevice);
    connect(btnDisconnect_, &QPushButton::clicked, this, &TMainProgFrm::DisconnectDevice);
    connect(btnCommand_, &QPushButton::clicked, this, &TMainProgFrm::RunCommand);
    connect(btnShowLog_, &QPushButton::toggled, this, [this](bool down) {
        // The log is placed only when it is about to appear, so while it stays open it remains
        // where the user moved it.
        if (down && !log_->isVisible())
            PlaceLogWindow();
        log_->setVisible(down);
    });
    // Closing the log window by itself also releases the button, which keeps the two in step.
    connect(log_, &TLogForm::hidden, this, [this] { btnShowLog_->setChecked(false); });
    connect(chkSelectSerial_, &QCheckBox::toggled, edSerial_, &QWidget::setEnabled);
    // The initial state is set by hand, because toggled fires only on a change.
    edSerial_->setEnabled(chkSelectSerial_->isChecked());

    // At least 600 pixels wide, at the layout's preferred height.
    resize(std::max(600, sizeHint().width()), sizeHint().height());
}

QWidget *TMainProgFrm::BuildComPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsCOM"));
    auto *label = new QLabel(QStringLiteral("Порт:"));
    cbbPort_ = new QComboBox;
    cbbPort_->setObjectName(QStringLiteral("cbbPort"));
    cbbPort_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbbPort_->setMinimumContentsLength(24);
    label->setBuddy(cbbPort_);
    btnRefreshCom_ = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString());
    btnRefreshCom_->setObjectName(QStringLiteral("btnRefreshCOM"));
    btnRefreshCom_->setToolTip(QStringLiteral("Обновить список портов"));
    chkShowAll_ = new QCheckBox(QStringLiteral("Показывать все"));
    chkShowAll_->setObjectName(QStringLiteral("chkShowAll"));
    // Restored from the file-level flag, so the choice carries over from one window to the next.
    chkShowAll_->setChecked(g_showAllPorts);

    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 4); // in line with the groups below
    layout->addWidget(label);
    layout->addWidget(cbbPort_, 1);
    layout->addWidget(btnRefreshCom_);
    layout->addWidget(chkShowAll_);

    connect(btnRefreshCom_, &QPushButton::clicked, this, &TMainProgFrm::RefreshPorts);
    connect(chkShowAll_, &QCheckBox::toggled, this, [this](bool on) {
        g_showAllPorts = on;
        RefreshPorts();
    });
    connect(cbbPort_, &QComboBox::activated, this, &TMainProgFrm::OnPortPicked);
    return page;
}

QWidget *TMainProgFrm::BuildUsbPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsUSB"));
    int vid = TUSBSettings::kDefaultVID, pid = TUSBSettings::kDefaultPID;
    if (const TProgSettings *settings = TProgSettings::Current()) {
        vid = settings->USB().VID();
        pid = settings->USB().PID();
    }
    lblDevs_ = new QLabel(link::UsbListLabel(std::uint16_t(vid), std::uint16_t(pid)));
    lblDevs_->setObjectName(QStringLiteral("lblDevs"));
    lstDevs_ = new QListWidget;
    lstDevs_->setObjectName(QStringLiteral("lstDevs"));
    lblUsbVersion_ = new QLabel;
    lblUsbVersion_->setObjectName(QStringLiteral("lblUsbVersion"));
    btnRefreshUsb_ = new QPushButton(QStringLiteral("Обновить список"));
    btnRefreshUsb_->setObjectName(QStringLiteral("btnRefreshUSB"));
    chkAutoUpdate_ = new QCheckBox(QStringLiteral("Автообновление списка устройств"));
    chkAutoUpdate_->setObjectName(QStringLiteral("chkAutoUpdate"));
    const TMainFormSettings *form = FormSettings();
    // Without settings, automatic updating starts on.
    chkAutoUpdate_->setChecked(form ? form->AutoUpdateDevList() : true);
    // The manual refresh button is shown only when automatic updating is off.
    btnRefreshUsb_->setVisible(!chkAutoUpdate_->isChecked());

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkAutoUpdate_);
    bottom->addStretch();
    bottom->addWidget(btnRefreshUsb_);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(lblDevs_);
    layout->addWidget(lstDevs_, 1);
    layout->addWidget(lblUsbVersion_);
    layout->addLayout(bottom);

    connect(btnRefreshUsb_, &QPushButton::clicked, this, &TMainProgFrm::RefreshUsbDevices);
    connect(chkAutoUpdate_, &QCheckBox::toggled, this, [this](bool on) {
        if (TMainFormSettings *settings = FormSettings())
            settings->SetAutoUpdateDevList(on);
        btnRefreshUsb_->setVisible(!on);
        // The timer runs only while the USB page is the current one.
        if (on && pgcConnection_->currentIndex() == kPageUsb)
            tmrUsbRefresh_->start();
        else
            tmrUsbRefresh_->stop();
    });
    connect(lstDevs_, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
    return page;
}

void TMainProgFrm::WireSession()
{
    TProgSession &s = *session_;
    s.OnChanged = [this] { UpdateControls(); };
    s.OnStatus = [this](const QString &text) { ShowStatus(text); };
    s.OnLog = [this](qint64 ms, const QString &text) { Log(ms, text); };
    s.OnProgress = [this](qint64 done, qint64 total) { OnProgress(done, total); };
    // The kind of question is not used; every question is a yes/no box with no as the default.
    s.Ask = [this](Question, const QString &text) {
        return UserDialogs::Ask(this, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    s.OnError = [this](const QString &text) { UserDialogs::ShowError(this, text); };
    s.ChooseFirmwareFile = [this](const QString &lastDir) {
        const QString path = UserDialogs::ChooseFileToOpen(
            this, {QStringLiteral("Выберите файл прошивки"), QStringLiteral("Morvane firmware file (*.mff)"),
                   QStringLiteral("mff"), lastDir});
        // The chosen folder is also stored in settings, and ConnectDevice copies it into options_
        // before the next connect.
        if (!path.isEmpty())
            if (TMainFormSettings *settings = FormSettings())
                settings->SetLastDir(QFileInfo(path).absolutePath());
        return path;
    };
    s.ChooseSoundSavePath = [this](int index, const QString &name) {
        // The filter is built from the suggested name's suffix; a name without one offers only
        // "all files".
        const QString suffix = QFileInfo(name).suffix();
        FileDialogOptions options{QStringLiteral("Сохранить звуковой файл №%1").arg(index + 1),
                                  suffix.isEmpty()
                                      ? QStringLiteral("Все файлы (*)")
                                      : QStringLiteral("Звуковой файл (*.%1);;Все файлы (*)").arg(suffix),
                                  suffix,
                                  {}};
        options.fileName = name;
        return UserDialogs::ChooseFileToSave(this, options);
    };
    s.OnFinished = [this](const Outcome &outcome) { OnFinished(outcome); };
}

void TMainProgFrm::UpdateControls()
{
    const TProgSession &s = *session_;
    const std::uint8_t state = s.ConnectionState();
    const bool connecting = s.IsConnecting();
    const bool disconnected = state == link::kStateDisconnected && !connecting;
    const bool usbPage = pgcConnection_->currentIndex() == kPageUsb;

    btnRefreshCom_->setEnabled(disconnected);
    // After the USB library has failed once, manual refresh stays off for the life of the window.
    btnRefreshUsb_->setEnabled(disconnected && !usbLibraryFailed_);
    // Connect is possible only when something is picked on the page shown.
    const bool picked = usbPage ? lstDevs_->currentRow() >= 0 : cbbPort_->currentIndex() >= 0;
    btnConnect_->setEnabled(disconnected && picked);
    // Also while connecting: the engineer must be able to stop a connect loop, and to
    // leave a connection whose session could not be set up.
    btnDisconnect_->setEnabled(connecting || state == link::kStateConnecting ||
                               state == link::kStateConnected);
    btnCommand_->setEnabled(s.CanRunCommand());
    btnSetSerial_->setEnabled(s.CanRunCommand());
    // The connection page is locked while the session is busy, so the page and the connect type
    // cannot change in the middle of an operation.
    pgcConnection_->setEnabled(!s.IsBusy());
    // The port choice is locked while connected with a live session and while connecting.
    const bool portFree = !(state == link::kStateConnected && s.IsConnected()) && !connecting;
    cbbPort_->setEnabled(portFree);
    chkShowAll_->setEnabled(portFree);
    lstDevs_->setEnabled(portFree);
    // The text is set only when it differs, so an unchanged number keeps any selection the user
    // made in the field.
    if (edtSerialNumber_->text() != s.SerialNumber())
        edtSerialNumber_->setText(s.SerialNumber());
}

// ---------------------------------------------------------------------------
// Lists

void TMainProgFrm::RefreshPorts()
{
    if (pgcConnection_->currentIndex() == kPageUsb) {
        RefreshUsbDevices();
        return;
    }
    ports_ = link::ListSerialPorts(g_showAllPorts);
    // Blocked so that refilling the list fires no activated signal, which would remember a port
    // the user never picked.
    const QSignalBlocker block(cbbPort_);
    cbbPort_->clear();
    for (const link::TItemInfo &port : ports_) {
        cbbPort_->addItem(port.display);
        cbbPort_->setItemData(cbbPort_->count() - 1, port.address, Qt::ToolTipRole);
    }
    cbbPort_->setCurrentIndex(link::SelectPort(ports_));
    // An empty list leaves a status message explaining why Connect stays disabled.
    if (ports_.empty())
        ShowStatus(link::NoPortsText());
    UpdateControls();
}

void TMainProgFrm::RefreshUsbDevices()
{
    // A call made while a refresh is running returns at once.
    if (refreshingUsb_)
        return;
    refreshingUsb_ = true;
    int vid = TUSBSettings::kDefaultVID, pid = TUSBSettings::kDefaultPID;
    if (const TProgSettings *settings = TProgSettings::Current()) {
        vid = settings->USB().VID();
        pid = settings->USB().PID();
    }
    // Keep the engineer's choice across the automatic refreshes.
    const QString chosen = lstDevs_->currentRow() >= 0 && lstDevs_->currentRow() < int(usbDevices_.size())
                               ? usbDevices_[std::size_t(lstDevs_->currentRow())].caption
                               : QString();
    try {
        if (lblUsbVersion_->text().isEmpty())
            lblUsbVersion_->setText(link::UsbVersionText());
        usbDevices_ = link::ListUsbDevices(std::uint16_t(vid), std::uint16_t(pid));
    } catch (const link::EUSBModuleException &e) {
        usbDevices_.clear();
        usbLibraryFailed_ = true;
        tmrUsbRefresh_->stop(); // one box, not one every 750 ms
        lstDevs_->clear();
        // The flag is reset before the error box, so a later manual page change can try again.
        refreshingUsb_ = false;
        UpdateControls();
        UserDialogs::ShowError(this, e.Text());
        return;
    }
    // Repainting is held off while the list is rebuilt item by item.
    lstDevs_->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(lstDevs_);
        lstDevs_->clear();
        // The automatic pick is used unless the device chosen before is still listed.
        int select = link::AutoSelectUsbDevice(usbDevices_);
        for (std::size_t i = 0; i < usbDevices_.size(); ++i) {
            lstDevs_->addItem(link::UsbDeviceItemText(i, usbDevices_[i]));
            if (!chosen.isEmpty() && usbDevices_[i].caption == chosen)
                select = int(i);
        }
        lstDevs_->setCurrentRow(select);
    }
    lstDevs_->setUpdatesEnabled(true);
    refreshingUsb_ = false;
    UpdateControls();
}

void TMainProgFrm::FitPages()
{
    // The page control takes the size of the page shown, not of the largest page.
    for (int i = 0; i < pgcConnection_->count(); ++i) {
        QWidget *page = pgcConnection_->widget(i);
        // Pages not shown get the Ignored policy, so they add nothing to the tab widget's size.
        if (i == pgcConnection_->currentIndex())
            page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        else
            page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    pgcConnection_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    pgcConnection_->updateGeometry();
}

void TMainProgFrm::OnPageChanged(int index)
{
    FitPages();
    // The connect type follows the page shown.
    options_.connectType = index == kPageUsb ? link::kConnectUsb : link::kConnectSerial;
    if (index == kPageUsb) {
        RefreshUsbDevices();
        if (chkAutoUpdate_->isChecked() && !usbLibraryFailed_)
            tmrUsbRefresh_->start();
    } else {
        tmrUsbRefresh_->stop();
        RefreshPorts();
    }
    UpdateControls();
}

void TMainProgFrm::OnPortPicked(int index)
{
    // Bounds-checked because the list can be refilled between showing and picking.
    if (index >= 0 && index < int(ports_.size()))
        link::RememberPort(ports_[std::size_t(index)].name);
    UpdateControls();
}

// ---------------------------------------------------------------------------
// Commands

void TMainProgFrm::ConnectDevice()
{
    // Repeats the button's own check, so calling this slot in any other way does nothing while
    // connecting is not allowed.
    if (!btnConnect_->isEnabled())
        return;
    if (pgcConnection_->currentIndex() == kPageUsb) {
        const int row = lstDevs_->currentRow();
        if (row < 0 || row >= int(usbDevices_.size()))
            return;
        options_.connectType = link::kConnectUsb;
        options_.usbDevice = usbDevices_[std::size_t(row)];
    } else {
        const int index = cbbPort_->currentIndex();
        if (index < 0 || index >= int(ports_.size()))
            return;
        options_.connectType = link::kConnectSerial;
        options_.port = ports_[std::size_t(index)].address;
        // Both the address and the name are kept: the address to open the port, the name as the
        // list shows it.
        options_.portCaption = ports_[std::size_t(index)].name; // as the list names it
    }
    // The delay and try count come from the general settings; without settings, the earlier values
    // stay.
    if (const TSettings *settings = TSettings::Current()) {
        options_.comIntervalDelay = settings->ComIntervalDelay();
        options_.comConnectTryCount = settings->ComConnectTryCount();
    }
    if (chkSelectSerial_->isChecked())
        options_.selectSerial = std::uint16_t(edSerial_->value());
    else
        options_.selectSerial.reset();
    // lastDir is read again because the firmware chooser may have changed it in settings since the
    // window opened.
    if (const TMainFormSettings *form = FormSettings())
        options_.lastDir = form->LastDir();
    // The options reach the session before Connect, which uses them.
    session_->SetOptions(options_);
    session_->Connect(); // runs the event loop while it waits between tries
}

void TMainProgFrm::DisconnectDevice()
{
    // Disconnecting during a write asks first; any answer other than yes keeps the connection.
    if (session_->IsWriting() &&
        UserDialogs::Ask(
            this, QStringLiteral("Запись не завершена: конфигурация устройства будет повреждена. Прервать?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    session_->Disconnect();
}

void TMainProgFrm::RunCommand()
{
    if (!session_->CanRunCommand())
        return;
    // The previous outcome is dropped, so only this command's result is held.
    outcome_.reset();
    session_->RunCommand();
}

// ---------------------------------------------------------------------------
// What the session reports

void TMainProgFrm::PlaceLogWindow()
{
    // Beside the programmer window, so its buttons stay in reach.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // The log takes the larger of its frame size and its client size, placed beside this window
    // within the screen's free area.
    const QRect place =
        PlaceBeside(frameGeometry(), log_->frameGeometry().size().expandedTo(log_->size()), area);
    log_->move(place.topLeft());
}

void TMainProgFrm::ShowStatus(const QString &text)
{
    // Clears the green or red of an earlier outcome, so running messages show in the normal
    // colour.
    lblStatus_->setStyleSheet(QString());
    lblStatus_->setText(OneLine(text));
    lblStatus_->setToolTip(text);
}

void TMainProgFrm::Log(qint64 ms, const QString &text)
{
    log_->Log(ms, OneLine(text));
}

void TMainProgFrm::OnProgress(qint64 done, qint64 total)
{
    // A total of zero or less resets the bar and the meter and hides the transfer label.
    if (total <= 0) {
        pbProgress_->setRange(0, 100);
        pbProgress_->setValue(0);
        meter_.Reset();
        lblTransfer_->clear();
        lblTransfer_->setVisible(false);
        return;
    }
    // The bar counts in units that fit an int.
    int shift = 0;
    // Shifts the total right until it fits in an int. A total of 5,000,000,000 needs shift 2,
    // which gives a range of 1,250,000,000, and done is shifted the same way.
    while ((total >> shift) > INT_MAX)
        ++shift;
    pbProgress_->setRange(0, int(total >> shift));
    // done is clamped to total so the bar never goes past full.
    pbProgress_->setValue(int(std::min(done, total) >> shift));
    meter_.Update(done, total, clock_.elapsed());
    lblTransfer_->setText(meter_.Text());
    lblTransfer_->setVisible(true);
}

void TMainProgFrm::OnFinished(const Outcome &outcome)
{
    outcome_ = outcome;
    // The last word stays readable: green when the device holds what was meant.
    if (!outcome.message.isEmpty()) {
        // An empty message keeps the last status text but still colours it.
        lblStatus_->setText(OneLine(outcome.message));
        lblStatus_->setToolTip(outcome.message);
    }
    lblStatus_->setStyleSheet(outcome.ok ? QStringLiteral("color: #1b6e20;")
                                         : QStringLiteral("color: #b71c1c;"));
    UpdateControls();
    // A read is handed back at once; a Sollo-4 read waits for the engineer to close,
    // so the sound files fetched can be looked at first.
    if (mode_ == kModeRead && outcome.ok && tag_ != 5)
        accept();
}

QString TMainProgFrm::StatusText() const
{
    return lblStatus_->text();
}

QString TMainProgFrm::TransferText() const
{
    // isVisibleTo(sbStatus_) tests only the label's own state, so the answer does not depend on
    // whether the window itself is on screen.
    return lblTransfer_->isVisibleTo(sbStatus_) ? lblTransfer_->text() : QString();
}

std::string TMainProgFrm::WorkStream() const
{
    // Only a read hands a document back; the write modes return an empty string.
    return mode_ == kModeRead ? session_->WorkStream() : std::string();
}

// ---------------------------------------------------------------------------
// Showing and closing

void TMainProgFrm::showEvent(QShowEvent *event)
{
    // Done only on the first show: restore the placement and fill the list of the current page.
    if (!shown_) {
        shown_ = true;
        RestorePlacement();
        if (pgcConnection_->currentIndex() == kPageUsb)
            OnPageChanged(kPageUsb);
        else
            RefreshPorts();
    }
    // Brought back in line with the checkbox each time the window is shown.
    edSerial_->setEnabled(chkSelectSerial_->isChecked());
    UpdateControls();
    QDialog::showEvent(event);
}

bool TMainProgFrm::ConfirmClose()
{
    if (!session_->IsOperationActive())
        return true;
    return UserDialogs::Ask(this,
                            QStringLiteral("Операция с устройством ещё не завершена.\n"
                                           "Прервать её и закрыть окно?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TMainProgFrm::done(int result)
{
    // Guards against a second call while this one is still running, for example from a close
    // during a dialog or the disconnect.
    if (closing_)
        return;
    // A refused close leaves the window open and the operation running.
    if (!ConfirmClose())
        return;
    closing_ = true;
    tmrUsbRefresh_->stop();
    session_->Disconnect();
    SavePlacement();
    log_->hide();
    QDialog::done(result);
    // Reset after closing, so the same dialog can be shown and closed again.
    closing_ = false;
}

void TMainProgFrm::RestorePlacement()
{
    const TMainFormSettings *form = FormSettings();
    // A saved size below 200 by 150 is treated as unusable and ignored.
    if (!form || form->Width() < 200 || form->Height() < 150)
        return;
    const QRect saved(form->Left(), form->Top(), form->Width(), form->Height());
    // The saved rectangle is applied only when it overlaps some screen's free area, so the window
    // never opens entirely off screen.
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(saved)) {
            resize(saved.size());
            move(saved.topLeft());
            break;
        }
    // The maximized state is applied even when the saved rectangle was not.
    if (form->Maximized())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainProgFrm::SavePlacement()
{
    TMainFormSettings *form = FormSettings();
    // A window that is not visible leaves the saved placement as it was.
    if (!form || !isVisible())
        return;
    // The normal geometry is the size the window returns to from maximized, so that is what gets
    // saved.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    form->SetLeft(normal.left());
    form->SetTop(normal.top());
    form->SetWidth(normal.width());
    form->SetHeight(normal.height());
    form->SetMaximized(isMaximized());
    form->SetConnectType(options_.connectType);
}

} // namespace vantor::programming
