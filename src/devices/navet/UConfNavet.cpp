/*
 * Edits a Navet configuration in `config_` through one form: a name, an identifier that is kept
 * but hidden, a time zone, two radio choices, and one-row grids of three currents and four phases.
 * Each control writes into `config_` from its own change signal. `RefreshControls` does the
 * reverse and sets `refreshing_` so the setters' signals do not write back what they were just
 * given. A document is read all or nothing, the controls are refreshed either way, and only a
 * successful read reaches the base window's `LoadConfigJson`.
 */
#include "devices/navet/UConfNavet.h"

#include "app/DeviceButtons.h"
#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"
#include "app/widgets/TimeZoneCombo.h"
#include "devices/DocumentValues.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace vantor {

namespace {

// Largest value a current or phase cell takes from the keyboard.
constexpr int kCellMaximum = 65535;

} // namespace

// `RefreshControls` dereferences every control that `BuildControls` creates, so the two must run
// in this order, and `MarkUnmodified` comes after both.
TfmConfNavet::TfmConfNavet(QWidget *parent) : TfmBaseMDI(kNavetTag, parent)
{
    setObjectName(QStringLiteral("fmConfNavet"));
    setWindowTitle(QStringLiteral("Конфигурация Navet"));
    BuildControls();
    RefreshControls();
    MarkUnmodified();
}

TfmConfNavet::~TfmConfNavet() = default;

// Builds a boxed column of radio buttons, one per item, with button ids equal to the item indices.
// Checking a button stores its id in `*field`, so checking "Реверсивный" (index 1) sets
// `config_.Type` to 1. `buttons` receives the group so `RefreshControls` can check a button by id.
QGroupBox *TfmConfNavet::CreateRadioGroup(const char *name, const QString &caption, const QStringList &items,
                                          QButtonGroup *&buttons, int *field)
{
    auto *group = new QGroupBox(caption);
    group->setObjectName(QString::fromLatin1(name));
    buttons = new QButtonGroup(group);
    auto *layout = new QVBoxLayout(group);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i]);
        radio->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        buttons->addButton(radio, i);
        layout->addWidget(radio);
    }
    layout->addStretch();
    // `idToggled` fires for the button being unchecked as well as for the one being checked, so
    // only the checked one writes its id.
    connect(buttons, &QButtonGroup::idToggled, this, [this, field](int id, bool checked) {
        if (checked && !refreshing_)
            *field = id;
    });
    return group;
}

// Builds a one-row table whose model (returned through `model`, owned by this window) has one cell
// per header. Each cell starts at 0 in the edit role, so `itemChanged` later carries a number that
// is stored by column index.
widgets::InPlaceTableView *TfmConfNavet::CreateGrid(const char *name, QStandardItemModel *&model,
                                                    const QStringList &headers)
{
    model = new QStandardItemModel(1, int(headers.size()), this);
    model->setHorizontalHeaderLabels(headers);
    for (int column = 0; column < headers.size(); ++column) {
        auto *item = new QStandardItem;
        item->setData(0, Qt::EditRole);
        item->setTextAlignment(Qt::AlignCenter);
        model->setItem(0, column, item);
    }
    auto *grid = new widgets::InPlaceTableView;
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    // Digits only; a cell left empty becomes 0.
    grid->setItemDelegate(new widgets::IntegerCellDelegate(0, kCellMaximum, grid));
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is exactly one header, one row and both frame edges. For example, a 25-pixel
    // header, a 30-pixel row and a 1-pixel frame give 57, so the single row shows fully without
    // scroll bars.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() +
                         grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
    return grid;
}

// Lays out the read/write bar, the general box and the signal box. Every handler connected here
// writes into `config_` unless `refreshing_` is set.
void TfmConfNavet::BuildControls()
{
    auto *top = new QHBoxLayout;
    top->addStretch();
    btnRead_ = new QPushButton(QStringLiteral("Прочитать"));
    btnRead_->setObjectName(QStringLiteral("btnRead"));
    btnWrite_ = new QPushButton(QStringLiteral("Записать"));
    btnWrite_->setObjectName(QStringLiteral("btnWrite"));
    top->addWidget(btnRead_);
    top->addWidget(btnWrite_);
    BindDeviceButtons(*this, btnRead_, btnWrite_);

    // " Общие настройки "
    edProjectName_ = new QLineEdit;
    edProjectName_->setObjectName(QStringLiteral("edProjectName"));
    connect(edProjectName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!refreshing_)
            config_.Name = text;
    });
    // The identifier is kept and written, but not shown.
    edID_ = new QLineEdit;
    edID_->setObjectName(QStringLiteral("edID"));
    // An optional minus sign and at most 18 digits always fit in a `long long`, so `toLongLong`
    // never overflows. Empty text or a lone "-" gives 0.
    edID_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), edID_));
    connect(edID_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!refreshing_)
            config_.Id = text.toLongLong();
    });
    lblID_ = new QLabel(QStringLiteral("Идентификатор: "));
    lblID_->setObjectName(QStringLiteral("lblID"));
    cbTimeZone_ = new QComboBox;
    cbTimeZone_->setObjectName(QStringLiteral("cbTimeZone"));
    cbTimeZone_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbTimeZone_->setMinimumContentsLength(36);
    widgets::LoadTimeZones(*cbTimeZone_);
    connect(cbTimeZone_, &QComboBox::currentIndexChanged, this, [this] {
        if (refreshing_)
            return;
        // A selection that `SelectedTimeZone` cannot resolve leaves `config_.TimeZone` unchanged.
        if (const auto zone = widgets::SelectedTimeZone(*cbTimeZone_))
            config_.TimeZone = *zone;
    });

    edProjectName_->setMaximumWidth(480);
    cbTimeZone_->setMaximumWidth(480);
    auto *general = new QGroupBox(QStringLiteral(" Общие настройки "));
    general->setObjectName(QStringLiteral("gbGeneral"));
    auto *form = new QFormLayout(general);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Наименование :"), edProjectName_);
    form->addRow(lblID_, edID_);
    form->addRow(QStringLiteral("Часовой пояс :"), cbTimeZone_);
    // The row stays in the form, but hidden it takes no space. `RefreshControls` still fills
    // `edID_`, so `Id` keeps its value.
    lblID_->hide();
    edID_->hide();

    // " Светофор "
    auto *type = CreateRadioGroup("rbType", QStringLiteral(" Тип "),
                                  {QStringLiteral("Транспортный"), QStringLiteral("Реверсивный")}, rbType_,
                                  &config_.Type);
    // Item order fixes the stored value: in the role group, "Ведомый" is 0 and "Ведущий" is 1 in
    // `MasterRole`. Both groups write through pointers into `config_`.
    auto *role = CreateRadioGroup("rbRole", QStringLiteral(" Роль "),
                                  {QStringLiteral("Ведомый"), QStringLiteral("Ведущий")}, rbRole_,
                                  &config_.MasterRole);

    auto *currentsBox = new QGroupBox(QStringLiteral(" Токи (mA)  "));
    currentsBox->setObjectName(QStringLiteral("gbCurrents"));
    auto *currentsLayout = new QVBoxLayout(currentsBox);
    currentsLayout->addWidget(
        CreateGrid("sgCurrents", currents_,
                   {QStringLiteral("Красный"), QStringLiteral("Зеленый"), QStringLiteral("Желтый")}));
    // Column 0, 1 and 2 go to `Currents[0]`, `[1]` and `[2]` (red, green, yellow). The cell
    // delegate keeps each value between 0 and `kCellMaximum`.
    connect(currents_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!refreshing_)
            config_.Currents[std::size_t(item->column())] = item->data(Qt::EditRole).toLongLong();
    });

    QStringList phaseHeaders;
    // Headers run "Ф1" to "Ф4", so the column of "Ф1" is 0 and edits `Phases[0]`.
    for (int i = 1; i <= 4; ++i)
        phaseHeaders << QStringLiteral("Ф%1").arg(i);
    auto *phasesBox = new QGroupBox(QStringLiteral(" Фазы (сек) "));
    phasesBox->setObjectName(QStringLiteral("gbPhases"));
    auto *phasesLayout = new QVBoxLayout(phasesBox);
    phasesLayout->addWidget(CreateGrid("sgPhases", phases_, phaseHeaders));
    connect(phases_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!refreshing_)
            config_.Phases[std::size_t(item->column())] = item->data(Qt::EditRole).toLongLong();
    });

    auto *signal = new QGroupBox(QStringLiteral(" Светофор "));
    signal->setObjectName(QStringLiteral("gbSignal"));
    auto *choices = new QHBoxLayout;
    choices->addWidget(type);
    choices->addWidget(role);
    auto *signalLayout = new QVBoxLayout(signal);
    signalLayout->addLayout(choices);
    signalLayout->addWidget(currentsBox);
    signalLayout->addWidget(phasesBox);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(general);
    layout->addWidget(signal);
    layout->addStretch();
}

// `Type` and `MasterRole` must be 0 or 1, the only ids the groups hold. `QButtonGroup::button`
// returns null for any other id. The `setData` calls fire `itemChanged`, which `refreshing_` keeps
// from writing back.
void TfmConfNavet::RefreshControls()
{
    refreshing_ = true;
    edProjectName_->setText(config_.Name);
    edID_->setText(QString::number(config_.Id));
    widgets::SelectTimeZone(*cbTimeZone_, config_.TimeZone);
    rbType_->button(config_.Type)->setChecked(true);
    rbRole_->button(config_.MasterRole)->setChecked(true);
    for (int column = 0; column < 3; ++column)
        currents_->item(0, column)->setData(qlonglong(config_.Currents[std::size_t(column)]), Qt::EditRole);
    for (int column = 0; column < 4; ++column)
        phases_->item(0, column)->setData(qlonglong(config_.Phases[std::size_t(column)]), Qt::EditRole);
    refreshing_ = false;
}

std::optional<json::Json> TfmConfNavet::GetConfigJson()
{
    return navet::GetConfigJson(config_);
}

// `ReadAllOrNothing` writes `config_` to a document first. If the read fails, it reads that
// document back and leaves the reason in `message`. The controls are refreshed in both cases, and
// `root` is moved to the base only after success.
bool TfmConfNavet::LoadConfigJson(json::Json root, QString &message)
{
    const bool loaded = devices::ReadAllOrNothing(
        config_, root, &message, [](const auto &c) { return navet::GetConfigJson(c); },
        [](auto &c, const json::Json &document, QString *error) {
            return navet::LoadConfigJson(c, document, error);
        });
    RefreshControls();
    if (!loaded)
        return false;
    return TfmBaseMDI::LoadConfigJson(std::move(root), message);
}

} // namespace vantor
