// Rules of the Vantor-5 window that span its pages: "+" and "–" only where they act, a
// new direction's name shown at once, and the "Конфигурация" page always current.
#include "VantorWindowFixture.h"

#include "controller_editor/SigGroupTreeModel.h"

#include <QPlainTextEdit>
#include <QTreeView>

namespace vantor::test {
namespace {

using WindowRulesTest = VantorWindowTest;

TEST_F(WindowRulesTest, AddAndDeleteAreEnabledOnlyWhereTheyAct)
{
    const struct {
        TfmConfVantor::Page page;
        bool adds, deletes;
    } cases[] = {
        {TfmConfVantor::kGeneralPage, false, false}, {TfmConfVantor::kSigGroupsPage, true, true},
        {TfmConfVantor::kBlocksPage, true, true},    {TfmConfVantor::kSchemePage, false, false},
        {TfmConfVantor::kConfigPage, false, false},
    };
    for (const auto &c : cases) {
        window_->ShowPage(c.page);
        EXPECT_EQ(Find<QToolButton>("btnAdd")->isEnabled(), c.adds) << c.page;
        EXPECT_EQ(Find<QToolButton>("btnDelete")->isEnabled(), c.deletes) << c.page;
    }
}

TEST_F(WindowRulesTest, ANewDirectionShowsTheNameItWillBeSavedUnder)
{
    AddFromMenu(TfmConfVantor::kSigGroupsPage, QStringLiteral("Транспортная"));
    AddFromMenu(TfmConfVantor::kSigGroupsPage, QStringLiteral("Стрелка"));
    auto *tree = Find<QTreeView>("vtSigGroups");
    QAbstractItemModel *model = tree->model();
    const QModelIndex arrow = model->index(1, 0);
    tree->expand(arrow);
    const QModelIndex description = model->index(0, SigGroupTreeModel::kDescriptionColumn, arrow);
    EXPECT_EQ(description.data().toString(), QStringLiteral("2С"));
    EXPECT_EQ(Document()["dirs"]["at"][1]["n"], "2С"); // what a saved file holds

    // Opening and closing the editor without a change keeps the name a default.
    Click(tree, description);
    ASSERT_NE(tree->indexWidget(description), nullptr);
    QTest::keyClick(tree->indexWidget(description), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Config().Groups[1]->Directions[0]->Name, "");
}

TEST_F(WindowRulesTest, TheConfigurationPageShowsTheDocumentAsItIsNow)
{
    window_->ShowPage(TfmConfVantor::kSigGroupsPage);
    AddFromMenu(TfmConfVantor::kSigGroupsPage, QStringLiteral("Пешеходная"));
    window_->ShowPage(TfmConfVantor::kConfigPage);
    const QString text = Find<QPlainTextEdit>("edJson")->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\"1П\""))) << text.toStdString();
}

} // namespace
} // namespace vantor::test
