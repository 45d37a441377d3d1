/*
 * Shows the objects page and then one page of the first object's frame. For "vantor-phases" that
 * is the phases page with the first phase row selected; for any other name it is the general page.
 * Because of that, callers should filter names with IsVantorObjectScene first.
 */
#include "VantorObjectScenes.h"

#include "controller_editor/ObjectItemList.h"
#include "controller_editor/ObjectsPage.h"
#include "controller_editor/UConfVantor.h"
#include "controller_editor/USOObjectFrame.h"

#include <QListWidget>

bool IsVantorObjectScene(const QString &scene)
{
    return scene == QLatin1String("vantor-objects") || scene == QLatin1String("vantor-phases");
}

void SetUpVantorObjectScene(vantor::TfmConfVantor &window, const QString &scene)
{
    using vantor::TfmConfVantor;
    using vantor::TfrmSOObject;
    window.ShowPage(TfmConfVantor::kObjectsPage);
    auto *page = static_cast<vantor::ObjectsPage *>(window.PageWidget(TfmConfVantor::kObjectsPage));
    // Without a page widget or with no objects, the window stays on the objects page.
    if (page == nullptr || page->ObjectFrames().empty())
        return;
    TfrmSOObject *frame = page->ObjectFrames().front();
    if (scene == QLatin1String("vantor-phases")) {
        frame->ShowPage(TfrmSOObject::kPhasesPage);
        vantor::ObjectItemList &phases = frame->List(vantor::kRefPhase);
        phases.Lines().setCurrentRow(0);
    } else {
        frame->ShowPage(TfrmSOObject::kGeneralPage);
    }
}
