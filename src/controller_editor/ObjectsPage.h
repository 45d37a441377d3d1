#pragma once
// The page "Объекты": one tab per traffic-light object, captioned Объект: "<name>",
// each holding the object's frame (TfrmSOObject); the panel "[Нет объектов]" covers
// the page while there is none. "+" offers "Добавить объект" and the add item of the
// current object's inner page, "–" "Удалить объект" and the matching delete item.

#include "controller_editor/VantorEditorPage.h"

#include <vector>

class QLabel;
class QStackedWidget;
class QTabWidget;

namespace vantor {

class TfrmSOObject;
class TSOObject;

class ObjectsPage : public VantorEditorPage {
    Q_OBJECT

public:
    explicit ObjectsPage(TVantorConfig &config, QWidget *parent = nullptr);

    void Refresh() override;
    void ReleaseObjects() override;
    void FillAddMenu(QMenu &menu) override;
    void FillDeleteMenu(QMenu &menu) override;
    // Shows the finding's object and, where it names one, its phase, cycle or plan.
    bool SelectFinding(const SafetyFinding &finding) override;

    // "Добавить объект": the editor's new object with its tab, which becomes current.
    TSOObject *AddObject();
    // "Удалить объект": the current tab's object goes, whatever refers to it.
    void DeleteCurrentObject();

    std::vector<TfrmSOObject *> ObjectFrames() const;
    TfrmSOObject *CurrentFrame() const;

private:
    void RebuildObjectPages();
    TfrmSOObject *AddObjectPage(TSOObject &object);
    void UpdateTabs();
    void ShowEmptyPanel();

    QStackedWidget *objectArea_;
    QTabWidget *pgcObjects_;
    QLabel *pnlNoObjects_;
};

} // namespace vantor
