/*
 * Opens a fixed example configuration of a crossing by parsing a JSON literal and handing it to
 * the main window's configuration dispatch. It then maximizes the resulting Pelmar-3 window and
 * picks its main tab, and for the detector scenes a sub-tab, by scene name. PelmarSceneNames lists
 * the scenes and IsPelmarScene tests a name. SetUpPelmarScene does the work on a main window that
 * already exists.
 */
#include "PelmarScenes.h"

#include "app/UMain.h"
#include "devices/pelmar/UConfPelmar.h"
#include "json/JsonText.h"

#include <QMdiSubWindow>
#include <QTabWidget>

#include <cstdio>

namespace {

// What an engineer might have set up for a crossing with two objects and detectors.
constexpr const char *kExample = R"({"revur":{
  "name":"Перекрёсток Ленина — Мира","sid":"SID-0417","oid":"ЦОДД-12","id":2001,"utcs_id":65023,
  "time_interval":60,"time_source":0,"tmax":120,"tmin":500,"door":true,
  "geo":{"en":true},
  "gprs":{"en":true,"prior":0,"apn":"internet.example","pin":"1234","user":"gsm","psw":"gsm",
          "server":{"fix":false,"url":"centre.example.net:7000"},
          "regs":[{"ip":"192.0.2.10","port":80,"script":"reg1.example.net/cgi-bin/svc.cgi"},
                  {"ip":"192.0.2.20","port":80,"script":"reg2.example.net/cgi-bin/svc.cgi"}]},
  "eth":{"en":true,"prior":1,"ping":true,"dhcp":false,"mac":"02-4F-1C-9A-33-07","ip":"10.12.0.17",
         "gate":"10.12.0.1","mask":"255.255.255.0","server":{"fix":true,"url":"10.12.0.2:7000"},
         "regs":[{"ip":"192.0.2.10","port":80,"script":"reg1.example.net/cgi-bin/svc.cgi"}]},
  "so":[{"en":true,"name":"СО Ленина — Мира","id":1,"du_time":300,"phase_change_messages":true},
        {"en":true,"name":"КНО Мира, 12","id":2,"du_time":120,"phase_change_messages":false}],
  "det":{"en":true,"name":"Контроллер датчиков","id":4001,"app_id":65009,
         "dirs":[{"name":"Ленина, прямо"},{"name":"Ленина, налево"},{"name":"Мира, прямо"},{"name":""}],
         "bods":[{"name":"БОД Ленина","num":0,"distance":-120,"lanes":[{"num":1,"dir":1},{"num":2,"dir":2}]},
                 {"name":"БОД Мира","num":1,"distance":80,"lanes":[{"num":1,"dir":3},{"num":2,"dir":0},{"num":2,"dir":3}]},
                 {"name":"","num":1,"distance":0,"lanes":[{"num":1,"dir":0}]}]},
  "web":{"en":true,"port":80,"login":"YWRtaW46cGFzcw=="},"max_packet":1024}})";

} // namespace

// The screenshot tool adds these to its list of known scenes, and each of them has its own row in
// the table in SetUpPelmarScene.
QStringList PelmarSceneNames()
{
    return {QStringLiteral("pelmar"),     QStringLiteral("pelmar-gprs"), QStringLiteral("pelmar-eth"),
            QStringLiteral("pelmar-ids"), QStringLiteral("pelmar-so"),   QStringLiteral("pelmar-det"),
            QStringLiteral("pelmar-dirs")};
}

bool IsPelmarScene(const QString &scene)
{
    // Any name with the "pelmar-" prefix passes, not only the listed ones; an unlisted one still
    // opens the example but matches no table row, so no tab is switched.
    return scene == QLatin1String("pelmar") || scene.startsWith(QLatin1String("pelmar-"));
}

void SetUpPelmarScene(vantor::TfmMain &main, const QString &scene)
{
    using vantor::TfmConfPelmar;
    // A failed parse or a refused dispatch ends the scene with just a message, leaving the main
    // window with no Pelmar window in it.
    const auto document = vantor::json::ParseObject(kExample);
    if (!document || !main.DispatchConfig(*document, vantor::kNoDevice)) {
        std::fprintf(stderr, "vantor5-screenshot: the Pelmar-3 example did not open\n");
        return;
    }
    // The dispatched configuration is expected to become the active device window; if that is not
    // a Pelmar window, the scene stops before any tab is touched.
    auto *window = qobject_cast<TfmConfPelmar *>(main.activeDeviceWindow());
    if (!window)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    // Both tab widgets are found by object name inside the Pelmar window.
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("pgcMain"));
    auto *detector = window->findChild<QTabWidget *>(QStringLiteral("pgcDetector"));
    // A detectorTab of -1 leaves the detector's sub-tab alone. pelmar-det and pelmar-dirs both use
    // the detector tab, with sub-tab 1 (the BODs) and sub-tab 0 (the directions).
    const struct {
        const char *scene;
        int tab;
        int detectorTab;
    } scenes[] = {
        {"pelmar", TfmConfPelmar::kGeneralTab, -1},      {"pelmar-gprs", TfmConfPelmar::kGprsTab, -1},
        {"pelmar-eth", TfmConfPelmar::kEthernetTab, -1}, {"pelmar-ids", TfmConfPelmar::kIdsTab, -1},
        {"pelmar-so", TfmConfPelmar::kObjectsTab, -1},   {"pelmar-det", TfmConfPelmar::kDetectorTab, 1},
        {"pelmar-dirs", TfmConfPelmar::kDetectorTab, 0},
    };
    // Scene names in the table are distinct, so at most one row applies; the main tab is set
    // first, then the detector sub-tab.
    for (const auto &s : scenes)
        if (scene == QLatin1String(s.scene)) {
            tabs->setCurrentIndex(s.tab);
            if (s.detectorTab >= 0)
                detector->setCurrentIndex(s.detectorTab);
        }
}
