/*
 * Creates a new, empty Sollo-4 configuration through the main window, maximizes its window and
 * shows the page named by the scene. IsSolloScene decides which names come here.
 */
#include "SolloScenes.h"

#include "app/UMain.h"
#include "devices/sollo/UConfSollo.h"

#include <QMdiSubWindow>
#include <QTabWidget>

#include <cstdio>

bool IsSolloScene(const QString &scene)
{
    return scene == QLatin1String("sollo") || scene.startsWith(QLatin1String("sollo-"));
}

void SetUpSolloScene(vantor::TfmMain &main, const QString &scene)
{
    using vantor::TfmConfSollo;
    // No example data is loaded here, unlike the sound scenes; the pages show a fresh
    // configuration.
    auto *window = qobject_cast<TfmConfSollo *>(main.NewConfiguration(vantor::kSolloTag));
    if (!window) {
        std::fprintf(stderr, "vantor5-screenshot: no Sollo-4 window\n");
        return;
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    const struct {
        const char *scene;
        TfmConfSollo::Page page;
    } scenes[] = {
        {"sollo", TfmConfSollo::kGeneralPage},           {"sollo-days", TfmConfSollo::kDayPlansPage},
        {"sollo-week", TfmConfSollo::kWeekPlansPage},    {"sollo-year", TfmConfSollo::kYearPlanPage},
        {"sollo-holidays", TfmConfSollo::kHolidaysPage},
    };
    // A prefixed name with no row leaves the page the window opened on.
    for (const auto &s : scenes)
        if (scene == QLatin1String(s.scene))
            window->pages()->setCurrentIndex(s.page);
}
