#pragma once
// "Проверка": the findings of the last safety check of a Vantor-5 window, shown below
// its pages. One row per finding with its severity icon and message; a double click
// (or Enter) on a row asks the window to show the finding's place.

#include "safety/SafetyFinding.h"

#include <QWidget>

#include <vector>

class QLabel;
class QTreeWidget;

namespace vantor {

class SafetyCheckPanel : public QWidget {
    Q_OBJECT

public:
    explicit SafetyCheckPanel(QWidget *parent = nullptr);

    void SetFindings(std::vector<SafetyFinding> findings);
    const std::vector<SafetyFinding> &Findings() const { return findings_; }
    QTreeWidget *List() const { return list_; }

signals:
    void findingActivated(const vantor::SafetyFinding &finding);

private:
    std::vector<SafetyFinding> findings_;
    QLabel *summary_;
    QTreeWidget *list_;
};

} // namespace vantor
