/*
 * Shows the findings of a safety check as a two-column list, with a summary line above it and a
 * close button that hides the panel. SetFindings stores the findings and rebuilds one top-level
 * row per finding in the same order. Because of this, a row's position is also its index into
 * findings_. Activating a row emits findingActivated with the stored finding.
 */
#include "controller_editor/SafetyCheckPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantor {

SafetyCheckPanel::SafetyCheckPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlCheck"));
    auto *title = new QLabel(QStringLiteral("<b>Проверка</b>"), this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("lblCheckSummary"));
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("btnCloseCheck"));
    close->setAutoRaise(true);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(QStringLiteral("Скрыть"));
    // Closing only hides the panel; the findings stay until the next SetFindings.
    connect(close, &QToolButton::clicked, this, &QWidget::hide);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("vtFindings"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Вид"), QStringLiteral("Сообщение")});
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setWordWrap(true);
    list_->setUniformRowHeights(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setStretchLastSection(true);
    // The first (severity) column starts 150 pixels wide; the message column takes the remaining
    // width.
    list_->header()->resizeSection(0, 150);
    list_->setToolTip(QStringLiteral("Двойной щелчок показывает место в конфигурации"));
    // itemActivated fires on double click and on Enter. The bounds check guards rows that no
    // longer match the stored findings.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int index = list_->indexOfTopLevelItem(item);
        if (index >= 0 && index < static_cast<int>(findings_.size()))
            emit findingActivated(findings_[static_cast<std::size_t>(index)]);
    });

    auto *head = new QHBoxLayout;
    head->setContentsMargins(4, 2, 2, 0);
    head->addWidget(title);
    head->addSpacing(12);
    head->addWidget(summary_, 1);
    head->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(head);
    layout->addWidget(list_, 1);
}

void SafetyCheckPanel::SetFindings(std::vector<SafetyFinding> findings)
{
    // The findings are stored before the rows are rebuilt, so the activation handler always
    // indexes the vector the rows came from.
    findings_ = std::move(findings);
    list_->clear();
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const SafetyFinding &finding : findings_) {
        auto *item = new QTreeWidgetItem(list_);
        item->setIcon(0, finding.IsError() ? error : warning);
        item->setText(0, finding.IsError() ? QStringLiteral("Ошибка") : QStringLiteral("Предупреждение"));
        item->setText(1, QString::fromStdString(finding.message));
        item->setToolTip(1, QString::fromStdString(finding.message));
    }
    const int errors = ErrorCount(findings_);
    // Every finding that is not an error is counted as a warning.
    const int warnings = static_cast<int>(findings_.size()) - errors;
    if (findings_.empty())
        summary_->setText(
            QStringLiteral("Замечаний нет: конфликтующих зелёных и нарушений времени экипажа не найдено."));
    else
        summary_->setText(QStringLiteral("Ошибок: %1, предупреждений: %2").arg(errors).arg(warnings));
    // Any error turns the summary red. An empty style sheet returns it to the default colour.
    summary_->setStyleSheet(errors > 0 ? QStringLiteral("color: #c62828;") : QString());
}

} // namespace vantor
