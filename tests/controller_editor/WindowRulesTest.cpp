// Rules of the Vantor-5 window that span its pages: "+" and "–" only where they act, a
// new direction's name shown at once, and the "Конфигурация" page always current.
#include "VantorWindowFixture.h"

#include "controller_editor/SigGroupTreeModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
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

// "Блоки и подключения" at the window's default size: every label, the block's type and
// every output name readable, and the outputs table without a sideways scroll bar.
TEST_F(WindowRulesTest, TheBlocksPageIsReadableAtTheDefaultSize)
{
    window_->resize(756, 566);
    AddFromMenu(TfmConfVantor::kBlocksPage, QStringLiteral("Блок детекторов БД-16 (2 вых.)"));
    AddFromMenu(TfmConfVantor::kBlocksPage, QStringLiteral("Силовой блок СБ-24 (24 вых.)"));
    QApplication::processEvents();
    for (auto *frame : window_->findChildren<QWidget *>(QStringLiteral("frmVantorBlock"))) {
        if (!frame->isVisible())
            continue;
        for (auto *label : frame->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString();
            else
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        auto *outputs = frame->findChild<QTreeView *>(QStringLiteral("vtOutputs"));
        ASSERT_NE(outputs, nullptr);
        EXPECT_EQ(outputs->horizontalScrollBar()->maximum(), 0) << "the outputs table scrolls sideways";
        for (int row = 0; row < outputs->model()->rowCount(); ++row) {
            const QString name = outputs->model()->index(row, 0).data().toString();
            EXPECT_GT(outputs->header()->sectionSize(0), outputs->fontMetrics().horizontalAdvance(name))
                << "the output name " << name.toStdString() << " is cut";
        }
    }
}

} // namespace
} // namespace vantor::test
