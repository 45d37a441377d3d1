#pragma once
// TfmConfSollo: the configuration window of the Sollo-4 sound informer
// ("Конфигурация Sollo").
//
// The window owns its TRodadodDevice; every page edits it directly, so
// GetConfigJson is the document writer's output and LoadConfigJson the reader's,
// after which every page is rebuilt. "+" and "–" act on the page shown (pgcConf):
// 1 day plans, 2 week plans, 3 the year plan, 4 holidays, and 5 to 7 (sounds,
// green and red programs) once their editors are set with SetPageEditor.

#include "app/UBaseMDI.h"
#include "devices/sollo/SolloConfig.h"

#include <array>

class QAction;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vantor {

namespace sollo {
class SolloGeneralPage;
class TSolloEditor;
class TRodadodDayPlansEditor;
class TRodadodWeekPlansFrame;
class TRodadodYearPlanFrame;
class THolidaysFrame;
} // namespace sollo

class TfmConfSollo : public TfmBaseMDI {
    Q_OBJECT

public:
    // Pages of pgcConf, in order.
    enum Page {
        kGeneralPage,
        kDayPlansPage,
        kWeekPlansPage,
        kYearPlanPage,
        kHolidaysPage,
        kSoundsPage,
        kGreenProgramsPage,
        kRedProgramsPage,
        kPageCount
    };

    explicit TfmConfSollo(QWidget *parent = nullptr);
    ~TfmConfSollo() override;

    std::optional<json::Json> GetConfigJson() override;
    bool LoadConfigJson(json::Json root, QString &message) override;
    // The sounds' data as loaded and checked, for a write to the device.
    programming::SoundDataSource HeldSounds() override;

    sollo::TRodadodDevice &device() { return device_; }
    QTabWidget *pages() const { return pgcConf_; }

    // Puts an editor on one of the pages (replacing what it showed); the window
    // then runs its "+" and "–" and rebuilds it with the others. The window owns it.
    void SetPageEditor(Page page, sollo::TSolloEditor *editor);
    sollo::TSolloEditor *PageEditor(Page page) const { return editors_[std::size_t(page)]; }

    // Every page from the device (after a reset or a read).
    void RebuildAll();

private:
    QWidget *BuildTopPanel();
    void UpdateActions();
    void Plus();
    void Minus();
    // A page changed the device: the others show it again.
    void OnEdited(sollo::TSolloEditor *source);

    sollo::TRodadodDevice device_;
    QAction *actPlus_;
    QAction *actMinus_;
    QToolButton *btnAdd_;
    QToolButton *btnDel_;
    QPushButton *btnRead_;
    QPushButton *btnWrite_;
    QTabWidget *pgcConf_;
    sollo::SolloGeneralPage *general_;
    std::array<sollo::TSolloEditor *, kPageCount> editors_{};
    bool loading_ = false;
};

} // namespace vantor
