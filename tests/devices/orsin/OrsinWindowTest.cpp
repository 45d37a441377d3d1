// The Orsin-3 window: the port grid and its output menu, "Применить", the tabs of
// the network settings and the address fields.
#include "devices/orsin/UConfOrsin.h"

#include "app/UserDialogs.h"
#include "app/widgets/Ipv4Edit.h"
#include "devices/orsin/OrsinOutputMenu.h"

#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace vantor;
using namespace vantor::test;
using orsin::TDevice;

namespace {

// Fixture showing a fresh TfmConfOrsin before each test. It reaches the port grid, the page tabs
// and the output menu by object name.
class OrsinWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ShowActive(window_); }

    // Takes the "orsin" member of what the window would save now.
    json::Json Written() { return window_.GetConfigJson()->at("orsin"); }
    bool Load(const std::string &text)
    {
        QString message;
        const bool loaded = window_.LoadConfigJson(*json::ParseObject(text), message);
        message_ = message;
        return loaded;
    }
    // The port grid: column 0 shows the port number, column 1 the wired output.
    QTableView &Grid() { return *Find<QTableView>(window_, "StringGrid"); }
    // The port is the 0-based row, while the grid shows it numbered from 1.
    QString OutputCell(int port) { return Grid().model()->index(port, 1).data().toString(); }
    // Page 0 is the main page. The tests show cbEthernet revealing page 1 and cbServer revealing
    // page 2.
    QTabWidget &Pages() { return *Find<QTabWidget>(window_, "pgcMain"); }

    // The spin boxes take effect only through btnConfApply, so the helper always clicks it. A
    // later test shows typed but unapplied counts leaving the grid and document unchanged.
    void SetCounts(int controllers, int ports)
    {
        Find<QSpinBox>(window_, "edControllersCount")->setValue(controllers);
        Find<QSpinBox>(window_, "edOutputCount")->setValue(ports);
        Find<QPushButton>(window_, "btnConfApply")->click();
    }
    // Chooses an output for a port through the menu, as a click on the grid does.
    void Choose(int port, int controller, const QString &name)
    {
        // A click on the port column opens the output menu for that row. controller is a 0-based
        // index, and name is the output's text as the menu shows it.
        ClickCell(Grid(), Grid().model()->index(port, 0));
        orsin::OrsinOutputMenu *menu = window_.outputMenu();
        ASSERT_TRUE(menu->isVisible());
        // Only the actions of that controller's submenu are searched. A disabled match fails the
        // helper instead of being triggered, and the menu must close once a choice is made.
        for (QAction *action : menu->outputActions(controller))
            if (action->text() == name) {
                ASSERT_TRUE(action->isEnabled()) << name.toStdString();
                action->trigger();
                Settle();
                EXPECT_FALSE(menu->isVisible());
                return;
            }
        // Reached only when no action of that controller has the given text.
        ADD_FAILURE() << "no output " << name.toStdString();
    }

    ScriptedDialogs dialogs_;
    TfmConfOrsin window_;
    QString message_;
};

TEST_F(OrsinWindowTest, ANewWindowShowsEightPortsAndNoNetworkTabs)
{
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Контроллер видеофиксации"));
    // A fresh window writes one controller, eight ports and an empty wiring table, with no "eth"
    // or "server" member.
    EXPECT_EQ(json::RenderCompact(Written()), R"({"vantor_count":1,"output_count":8,"table":[]})");
    ASSERT_EQ(Grid().model()->rowCount(), 8);
    EXPECT_EQ(Grid().model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Порт"));
    EXPECT_EQ(Grid().model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Выход"));
    for (int port = 0; port < 8; ++port) {
        EXPECT_EQ(Grid().model()->index(port, 0).data().toString(), QString::number(port + 1));
        EXPECT_EQ(OutputCell(port), QString());
    }
    EXPECT_EQ(Find<QSpinBox>(window_, "edControllersCount")->value(), 1);
    EXPECT_EQ(Find<QSpinBox>(window_, "edOutputCount")->value(), 8);
    // The network fields hold their defaults while their pages are hidden: port 1024, an all-ones
    // mask and an all-zero MAC.
    EXPECT_EQ(Find<QSpinBox>(window_, "edPort")->value(), 1024);
    EXPECT_EQ(Find<widgets::Ipv4Edit>(window_, "edMask")->text(), QStringLiteral("255.255.255.255"));
    EXPECT_EQ(Find<QLineEdit>(window_, "edMacAddress")->text(), QStringLiteral("00:00:00:00:00:00"));
    // Only the main page, without a tab strip.
    EXPECT_FALSE(Pages().tabBar()->isVisible());
    // Pages 1 and 2 stay hidden until their switch is ticked.
    EXPECT_FALSE(Pages().isTabVisible(1));
    EXPECT_FALSE(Pages().isTabVisible(2));
    EXPECT_EQ(Pages().currentIndex(), 0);
    EXPECT_FALSE(window_.IsModified());
}

TEST_F(OrsinWindowTest, NetworkSwitchesShowTheirTabsAndTheirSettings)
{
    // Ticking the server switch reveals page 2 and, with it, the tab strip. The Ethernet page
    // stays hidden.
    Find<QCheckBox>(window_, "cbServer")->click();
    EXPECT_TRUE(Pages().tabBar()->isVisible());
    EXPECT_TRUE(Pages().isTabVisible(2));
    EXPECT_FALSE(Pages().isTabVisible(1));
    EXPECT_EQ(Pages().tabText(0), QStringLiteral("Главная"));
    Pages().setCurrentIndex(2);
    Find<QCheckBox>(window_, "cbEthernet")->click();
    EXPECT_TRUE(Pages().isTabVisible(1));
    // This holds even though page 2 was current when Ethernet was ticked.
    EXPECT_EQ(Pages().currentIndex(), 0); // each change shows the first page
    // Ticking both switches adds "eth" with its default values and "server" with port 1024.
    EXPECT_EQ(json::RenderCompact(Written()),
              R"({"vantor_count":1,"output_count":8,"table":[],"eth":{"ping":false,"dhcp":false,)"
              R"("mac":"00:00:00:00:00:00","ip":"0.0.0.0","gate":"0.0.0.0","mask":"255.255.255.255"},)"
              R"("server":{"port":1024}})");

    // Unticking both removes both members and hides the strip again.
    Find<QCheckBox>(window_, "cbEthernet")->click();
    Find<QCheckBox>(window_, "cbServer")->click();
    EXPECT_FALSE(Pages().tabBar()->isVisible());
    EXPECT_FALSE(Written().contains("eth"));
    EXPECT_FALSE(Written().contains("server"));
}

TEST_F(OrsinWindowTest, TheOutputMenuWiresPortsAndDisablesOutputsInUse)
{
    // Two controllers give a none entry, a separator and one submenu per controller.
    SetCounts(2, 8);
    orsin::OrsinOutputMenu *menu = window_.outputMenu();
    QStringList items;
    for (QAction *action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("[Нет]"), QStringLiteral("-"),
                                  QStringLiteral("Контроллер №1"), QStringLiteral("Контроллер №2")}));
    // Each controller offers 32 outputs.
    ASSERT_EQ(menu->outputActions(1).size(), 32);
    EXPECT_EQ(menu->outputActions(1)[4]->data().toInt(), 36);
    // Lamp colours by the name's letter: "11з" and "12з" are green.
    EXPECT_EQ(orsin::OrsinOutputMenu::LampOf(menu->outputActions(0)[0]->text()), 0);
    EXPECT_EQ(orsin::OrsinOutputMenu::LampOf(menu->outputActions(0)[4]->text()), 1);
    EXPECT_EQ(orsin::OrsinOutputMenu::LampOf(menu->outputActions(0)[30]->text()), 2);
    EXPECT_EQ(orsin::OrsinOutputMenu::LampOf(menu->outputActions(0)[31]->text()), 2);
    // Four columns of eight, filled column by column.
    auto *controller2 = menu->findChild<QMenu *>(QStringLiteral("miController2"));
    ASSERT_NE(controller2, nullptr);
    auto *layout = controller2->findChild<QGridLayout *>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->rowCount(), 8);
    EXPECT_EQ(layout->columnCount(), 4);
    // Outputs fill controller 2's grid column by column. Output i sits at row i % 8 and column i /
    // 8, so output 12 is at row 4, column 1.
    for (QToolButton *button : controller2->findChildren<QToolButton *>()) {
        const int output = menu->outputActions(1).indexOf(button->defaultAction());
        ASSERT_GE(output, 0);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, output % 8) << button->text().toStdString();
        EXPECT_EQ(column, output / 8) << button->text().toStdString();
    }

    // Wires port row 4 to output "2ж" of the second controller (index 1).
    Choose(4, 1, QStringLiteral("2ж"));
    // With two controllers, the cell shows the controller number in parentheses before the output
    // name.
    EXPECT_EQ(OutputCell(4), QStringLiteral("(2) 2ж"));
    // The entry holds block 2 for the second controller, k_out 5 for port row 4 plus one, and
    // d_out 5 for output position 4 plus one. That same position is the one disabled below.
    EXPECT_EQ(json::RenderCompact(Written()["table"]), R"([{"block":2,"k_out":5,"d_out":5}])");
    // The chosen port's row stays selected after the menu closes.
    EXPECT_TRUE(Grid().selectionModel()->isRowSelected(4, {}));

    // Opened again, the output in use is disabled; "[Нет]" unwires the port.
    ClickCell(Grid(), Grid().model()->index(0, 1));
    EXPECT_FALSE(menu->outputActions(1)[4]->isEnabled());
    EXPECT_TRUE(menu->outputActions(0)[4]->isEnabled());
    // The menu is hidden so that the next click opens it again for port 4.
    menu->hide();
    ClickCell(Grid(), Grid().model()->index(4, 1));
    // The none action clears the cell and removes the port's entry, leaving an empty table.
    menu->noneAction()->trigger();
    EXPECT_EQ(OutputCell(4), QString());
    EXPECT_EQ(json::RenderCompact(Written()["table"]), "[]");
}

TEST_F(OrsinWindowTest, ApplyChangesTheCountsAndUnwiresWhatLeaves)
{
    SetCounts(2, 8);
    // Three wirings: ports 0 and 5 to controller 1, port 6 to controller 2.
    Choose(0, 0, QStringLiteral("1к"));
    Choose(5, 0, QStringLiteral("3з"));
    Choose(6, 1, QStringLiteral("12з"));
    EXPECT_EQ(OutputCell(0), QStringLiteral("(1) 1к"));

    // Counts typed but not applied change nothing yet.
    Find<QSpinBox>(window_, "edOutputCount")->setValue(4);
    // Only the spin box has changed, so the grid still has eight rows and the document eight
    // ports.
    EXPECT_EQ(Grid().model()->rowCount(), 8);
    EXPECT_EQ(Written()["output_count"], 8);

    // One controller and four ports: ports 5 and 6 leave with their rows, and port 6 loses its
    // controller too. Only port 0 keeps its wiring. With a single controller its cell drops the
    // "(1)" prefix.
    SetCounts(1, 4);
    ASSERT_EQ(Grid().model()->rowCount(), 4);
    EXPECT_EQ(OutputCell(0), QStringLiteral("1к"));
    EXPECT_EQ(json::RenderCompact(Written()),
              R"({"vantor_count":1,"output_count":4,"table":[{"block":1,"k_out":1,"d_out":1}]})");
    // The second controller's outputs are gone from the menu.
    EXPECT_EQ(window_.outputMenu()->outputActions(1).size(), 0);

    // Growing back to eight ports adds new rows that start empty. Wiring removed by the shrink
    // does not come back.
    SetCounts(1, 8); // new rows start empty
    for (int port = 4; port < 8; ++port)
        EXPECT_EQ(OutputCell(port), QString());
}

TEST_F(OrsinWindowTest, TheMacFieldTakesHexDigitsOnlyAndDhcpLocksTheAddresses)
{
    // The Ethernet switch reveals page 1, where the MAC and address fields are.
    Find<QCheckBox>(window_, "cbEthernet")->click();
    Pages().setCurrentIndex(1);
    auto *mac = Find<QLineEdit>(window_, "edMacAddress");
    mac->setFocus();
    // The cursor goes to the start, so typed digits fill the address from its first place.
    mac->home(false);
    // The characters g, the dot, x and Z are dropped. The twelve hex digits "10abC2d3e4f5" fill
    // the six groups and are shown upper-case with colons.
    QTest::keyClicks(mac, "g.1x0aZbC2d3e4f5");
    EXPECT_EQ(mac->text(), QStringLiteral("10:AB:C2:D3:E4:F5"));
    // Moving focus away commits the field to the document.
    Find<widgets::Ipv4Edit>(window_, "edIP")->setFocus(); // leaving stores it
    EXPECT_EQ(Written()["eth"]["mac"], "10:AB:C2:D3:E4:F5");

    // Left incomplete, the stored address comes back.
    mac->setFocus();
    mac->end(false);
    // Four Backspaces leave the address incomplete. On leaving, the field shows the stored value
    // again instead of taking the partial one.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(mac, Qt::Key_Backspace);
    Find<widgets::Ipv4Edit>(window_, "edIP")->setFocus();
    EXPECT_EQ(mac->text(), QStringLiteral("10:AB:C2:D3:E4:F5"));

    // The random MAC is shown in the field and also held in device().Mac.
    Find<QPushButton>(window_, "BtnRandomMAc")->click();
    const auto parsed = orsin::ParseMacText(mac->text());
    ASSERT_EQ(parsed.status, orsin::ParsedAddress<6>::kTaken);
    EXPECT_EQ(parsed.bytes, window_.device().Mac);
    // In the first byte, bit 1 is set and bit 0 clear, which under the IEEE MAC rules marks a
    // locally administered unicast address.
    EXPECT_EQ(parsed.bytes[0] & 0x03, 0x02);

    auto *ip = Find<widgets::Ipv4Edit>(window_, "edIP");
    ip->setFocus();
    // Selecting all makes the typed address replace the old one. Return commits it without leaving
    // the field.
    ip->selectAll();
    QTest::keyClicks(ip, "10.20.30.40");
    QTest::keyClick(ip, Qt::Key_Return);
    EXPECT_EQ(Written()["eth"]["ip"], "10.20.30.40");

    // Ticking DHCP disables the three address fields and stores dhcp true; unticking enables them
    // again.
    Find<QCheckBox>(window_, "cbDHCP")->click();
    EXPECT_FALSE(ip->isEnabled());
    EXPECT_FALSE(Find<widgets::Ipv4Edit>(window_, "edGate")->isEnabled());
    EXPECT_FALSE(Find<widgets::Ipv4Edit>(window_, "edMask")->isEnabled());
    EXPECT_EQ(Written()["eth"]["dhcp"], true);
    Find<QCheckBox>(window_, "cbDHCP")->click();
    EXPECT_TRUE(ip->isEnabled());
}

TEST_F(OrsinWindowTest, AnAddressBeingTypedIsSavedAsShownWithoutLeavingTheField)
{
    // Saving with Ctrl+S leaves the focus where it is: what a field shows complete
    // is what the document holds.
    Find<QCheckBox>(window_, "cbEthernet")->click();
    // Page 1 holds the address fields; focus stays in each field while the document is read.
    Pages().setCurrentIndex(1);
    auto *gate = Find<widgets::Ipv4Edit>(window_, "edGate");
    gate->setFocus();
    gate->selectAll();
    // A complete gateway is stored as it is typed, before the field loses focus.
    QTest::keyClicks(gate, "10.1.1.254");
    EXPECT_EQ(Written()["eth"]["gate"], "10.1.1.254");
    auto *mac = Find<QLineEdit>(window_, "edMacAddress");
    mac->setFocus();
    mac->home(false);
    // Twelve hex digits make a complete MAC, which is stored while focus stays in the field.
    QTest::keyClicks(mac, "021122334455");
    EXPECT_TRUE(mac->hasFocus());
    EXPECT_EQ(Written()["eth"]["mac"], "02:11:22:33:44:55");
    EXPECT_TRUE(window_.IsModified());

    // Half typed, nothing is taken; left half typed, field and document agree again.
    mac->end(false);
    // One Backspace leaves the MAC incomplete, so the document keeps the last complete value.
    QTest::keyClick(mac, Qt::Key_Backspace);
    EXPECT_EQ(Written()["eth"]["mac"], "02:11:22:33:44:55");
    gate->setFocus();
    EXPECT_EQ(Written()["eth"]["mac"], mac->text().toStdString()); // "…:5" is taken as 05
    gate->selectAll();
    // An incomplete gateway is likewise not taken. After focus leaves, field and document show the
    // same address.
    QTest::keyClicks(gate, "10.1.1.");
    EXPECT_EQ(Written()["eth"]["gate"], "10.1.1.254");
    mac->setFocus();
    EXPECT_EQ(Written()["eth"]["gate"], gate->text().toStdString());
}

TEST_F(OrsinWindowTest, LoadingShowsTheDocumentAndABadAddressIsReportedClearly)
{
    // Two controllers, six ports, one wiring and a server on port 8080, but no "eth" member.
    const std::string text =
        R"({"orsin":{"vantor_count":2,"output_count":6,"table":[{"block":2,"k_out":5,"d_out":5}],)"
        R"("server":{"port":8080}}})";
    ASSERT_TRUE(Load(text)) << message_.toStdString();
    EXPECT_EQ(Grid().model()->rowCount(), 6);
    // The entry with block 2, k_out 5 and d_out 5 shows at row 4 as "(2) 2ж", the same form the
    // menu writes.
    EXPECT_EQ(OutputCell(4), QStringLiteral("(2) 2ж"));
    EXPECT_EQ(Find<QSpinBox>(window_, "edControllersCount")->value(), 2);
    EXPECT_EQ(Find<QSpinBox>(window_, "edOutputCount")->value(), 6);
    EXPECT_TRUE(Find<QCheckBox>(window_, "cbServer")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(window_, "cbEthernet")->isChecked());
    EXPECT_TRUE(Pages().isTabVisible(2));
    EXPECT_EQ(Find<QSpinBox>(window_, "edPort")->value(), 8080);
    // The document comes back unchanged, and loading does not mark the window modified.
    EXPECT_EQ(json::RenderCompact(*window_.GetConfigJson()), json::RenderCompact(*json::ParseObject(text)));
    EXPECT_FALSE(window_.IsModified());

    // The third part of the address holds a letter O in place of a digit.
    EXPECT_FALSE(Load(R"({"orsin":{"eth":{"ip":"192.168.O.1"}}})"));
    // The message gives the full path, the quoted value and the reason for the refusal.
    EXPECT_EQ(message_, QStringLiteral("Некорректное значение «orsin.eth.ip» (\"192.168.O.1\"): "
                                       "часть «O» не является числом."));
    // Refused half-way: what was read before the bad value does not reach the window.
    EXPECT_FALSE(Find<QCheckBox>(window_, "cbEthernet")->isChecked());
    // "eth" is read before its bad ip, yet the window keeps its earlier state: Ethernet off, six
    // rows and the same saved document.
    EXPECT_EQ(Grid().model()->rowCount(), 6);
    EXPECT_EQ(json::RenderCompact(*window_.GetConfigJson()), json::RenderCompact(*json::ParseObject(text)));
    // An unknown root member gets only the general message.
    EXPECT_FALSE(Load(R"({"vantor5":{}})"));
    EXPECT_EQ(message_, QStringLiteral("Некорректная конфигурация"));
}

} // namespace
