#pragma once
// The page "Общие" of an object frame: the group box headed by the object's enabled
// check box ("Включить блок") with "Наименование :", "Точка входа :" and "Номер СО в
// Pelmar :", and the check list " Направления " of the directions the object may
// take.
//
// "Точка входа :" is a drop-down button: its menu is built anew each time it opens,
// "Фазы" (regular phases, then the special ones), "Циклы" (likewise), and
// "Сут. планы", "Нед. планы", "Год. планы" while the object has such plans. The
// button shows the entry point's display name, "[Нет]" while there is none.

#include <QWidget>

class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace vantor {

namespace widgets {
class InPlaceTreeView;
}
class ObjectDirectionsModel;
class SwitchGroupBox;
class TSOObject;
class TVantorConfig;
class TVantorObject;

class ObjectGeneralTab : public QWidget {
    Q_OBJECT

public:
    ObjectGeneralTab(TVantorConfig &config, TSOObject &object, QWidget *parent = nullptr);

    ObjectDirectionsModel &DirectionsModel() const { return *directions_; }
    widgets::InPlaceTreeView &DirectionsView() const { return *vtDirections_; }
    QPushButton &EntryButton() const { return *btnEntry_; }

    // The entry-point menu as it is now; the caller owns it.
    QMenu *CreateEntryMenu(QWidget *parent);
    void Refresh();

signals:
    void nameChanged();
    // The object's directions changed (phase entries came or went).
    void directionsChanged();
    void edited();

private:
    void ShowEntryMenu();
    void ShowEntry();

    TSOObject &object_;
    SwitchGroupBox *gbxObject_;
    QLineEdit *edObjectName_;
    QPushButton *btnEntry_;
    QSpinBox *edRevurNumber_;
    ObjectDirectionsModel *directions_;
    widgets::InPlaceTreeView *vtDirections_;
};

// A display name of a phase, cycle or plan as menus and lists show it: "Ф3",
// "Фаза КК", a cycle's or plan's name, "Цикл ЖМ". Empty for nullptr.
QString ItemDisplayName(const TVantorObject *item);

} // namespace vantor
