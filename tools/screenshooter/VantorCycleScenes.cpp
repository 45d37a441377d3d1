/*
 * Opens the objects page, then shows the first object's cycles page or day plans page and selects
 * the first row of the matching list. One scene test chooses both the frame page and the list
 * reference kind, so the page shown and the list selected always belong together.
 */
#include "VantorCycleScenes.h"

#include "controller_editor/ObjectItemList.h"
#include "controller_editor/ObjectsPage.h"
#include "controller_editor/UConfVantor.h"
#include "controller_editor/USOObjectFrame.h"

#include <QListWidget>

bool IsVantorCycleScene(const QString &scene)
{
    return scene == QLatin1String("vantor-cycles") || scene == QLatin1String("vantor-day-plans");
}

void SetUpVantorCycleScene(vantor::TfmConfVantor &window, const QString &scene)
{
    using vantor::TfmConfVantor;
    using vantor::TfrmSOObject;
    window.ShowPage(TfmConfVantor::kObjectsPage);
    auto *page = static_cast<vantor::ObjectsPage *>(window.PageWidget(TfmConfVantor::kObjectsPage));
    // A null page widget or an empty object list leaves the window on the objects page with
    // nothing selected.
    if (page == nullptr || page->ObjectFrames().empty())
        return;
    TfrmSOObject *frame = page->ObjectFrames().front();
    // Any scene other than "vantor-cycles" takes the day plan branch, so IsVantorCycleScene must
    // accept the name before this runs.
    const bool cycles = scene == QLatin1String("vantor-cycles");
    frame->ShowPage(cycles ? TfrmSOObject::kCyclesPage : TfrmSOObject::kDayPlansPage);
    vantor::ObjectItemList &list = frame->List(cycles ? vantor::kRefCycle : vantor::kRefDayPlan);
    list.Lines().setCurrentRow(0);
}
