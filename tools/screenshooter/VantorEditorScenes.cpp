/*
 * Maps three scene names to pages of the window and adds a tweak for two of them. The conflicts
 * scene changes one matrix cell through the model, and the triggers scene expands the whole tree.
 * IsVantorEditorScene reads the same name list, so a name added there is accepted.
 * SetUpVantorEditorScene does nothing for a name it has no branch for.
 */
#include "VantorEditorScenes.h"

#include "controller_editor/ConflictMatrixModel.h"
#include "controller_editor/ConflictsPage.h"
#include "controller_editor/UConfVantor.h"

#include <QTreeView>

QStringList VantorEditorSceneNames()
{
    return {QStringLiteral("vantor-directions"), QStringLiteral("vantor-conflicts"),
            QStringLiteral("vantor-triggers")};
}

bool IsVantorEditorScene(const QString &scene)
{
    // A new copy of the list is built on each call, and the test is an exact, case-sensitive
    // match.
    return VantorEditorSceneNames().contains(scene);
}

void SetUpVantorEditorScene(vantor::TfmConfVantor &window, const QString &scene)
{
    using vantor::TfmConfVantor;
    if (scene == QLatin1String("vantor-directions")) {
        window.ShowPage(TfmConfVantor::kDirectionsPage);
    } else if (scene == QLatin1String("vantor-conflicts")) {
        window.ShowPage(TfmConfVantor::kConflictsPage);
        auto *page = static_cast<vantor::ConflictsPage *>(window.PageWidget(TfmConfVantor::kConflictsPage));
        vantor::ConflictMatrixModel &model = page->Model();
        // The first direction against the third: set on one side only.
        if (model.rowCount() > 2)
            model.CycleRelation(model.index(0, 3));
    } else if (scene == QLatin1String("vantor-triggers")) {
        window.ShowPage(TfmConfVantor::kTriggersPage);
        // If no QTreeView named "vtTriggers" is found, the page is shown with its tree left as it
        // was.
        if (auto *tree = window.findChild<QTreeView *>(QStringLiteral("vtTriggers")))
            tree->expandAll();
    }
}
