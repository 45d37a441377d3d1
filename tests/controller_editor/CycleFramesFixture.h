#pragma once
// A small configuration for the cycle and plan pages: two transport groups (two
// directions), one object holding both, phases 1 (Tmin 15) and 2, two triggers.
// The timeline runs against the recording stand-in for the model library unless a
// test binds another one.

#include "app/UserDialogs.h"
#include "app/widgets/InPlaceViews.h"
#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "models/ModelLibrary.h"

#include "FakeModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace vantor::test {

class CycleFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake_.IsLoaded()) << fake_.Library().ErrorString().toStdString();
        ModelLibrary::SetCurrent(&fake_.Library());
        config_.AddGroup(GroupKind::Transport);
        config_.AddGroup(GroupKind::Transport);
        config_.AddTrigger();
        config_.AddTrigger();
        object_ = config_.NewObject();
        object_->AddDirection(config_.Direction(0));
        object_->AddDirection(config_.Direction(1));
        phase1_ = object_->NewPhase();
        phase2_ = object_->NewPhase();
        phase2_->Tmin = 5;
    }
    void TearDown() override { ModelLibrary::SetCurrent(nullptr); }

    // The "vantor5" object the window would save.
    json::Json Document() { return GetConfigJson(config_).at("vantor5"); }

    // Clicks a cell, which opens its editor, and returns the editor.
    static QWidget *OpenEditor(QAbstractItemView *view, int row, int column)
    {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
        return view->indexWidget(index);
    }

    static void TypeAndEnter(QWidget *editor, const QString &text)
    {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Fills the entry menu of a row and triggers the item with this text in it.
    template <class Frame>
    static bool ChooseFromMenu(Frame &frame, int row, const QString &submenu, const QString &text)
    {
        QMenu menu;
        frame.FillEntryMenu(menu, row);
        for (QMenu *sub : menu.findChildren<QMenu *>())
            if (sub->title() == submenu)
                for (QAction *action : sub->actions())
                    if (action->text() == text) {
                        action->trigger();
                        return true;
                    }
        return false;
    }

    template <class Widget>
    static Widget *Find(QWidget &parent, const char *name)
    {
        auto *widget = parent.findChild<Widget *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    FakeModel fake_;
    TVantorConfig config_;
    TSOObject *object_ = nullptr;
    TPhaseSO *phase1_ = nullptr;
    TPhaseSO *phase2_ = nullptr;
    ScriptedDialogs dialogs_;
};

} // namespace vantor::test
