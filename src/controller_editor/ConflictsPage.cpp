/*
 * Builds the conflicts page: a ConflictMatrixModel over the configuration, shown in a
 * ConflictMatrixView, with a legend and a usage note underneath. The model's edited signal is
 * passed on as the page's configurationEdited. Refresh rebuilds the model from the configuration.
 */
#include "controller_editor/ConflictsPage.h"

#include "app/widgets/EmptyText.h"
#include "controller/VantorConfig.h"
#include "controller_editor/ConflictMatrixModel.h"
#include "controller_editor/ConflictMatrixView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantor {
namespace {

// One entry of the legend under the matrix: a colour swatch and its meaning.
QWidget *LegendEntry(const QColor &colour, const QString &text, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    auto *layout = new QHBoxLayout(entry);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // A 16 x 12 px swatch whose fill comes from the style sheet, using the given colour's #rrggbb
    // name.
    auto *swatch = new QFrame(entry);
    swatch->setFixedSize(16, 12);
    swatch->setFrameShape(QFrame::Box);
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid palette(mid);").arg(colour.name()));
    layout->addWidget(swatch);
    layout->addWidget(new QLabel(text, entry));
    return entry;
}

} // namespace

ConflictsPage::ConflictsPage(TVantorConfig &config, QWidget *parent) : VantorEditorPage(config, parent)
{
    setObjectName(QStringLiteral("tsConflicts"));
    model_ = new ConflictMatrixModel(config, this);
    sgConflicts_ = new ConflictMatrixView(this);
    sgConflicts_->setObjectName(QStringLiteral("sgConflicts"));
    sgConflicts_->setModel(model_);
    widgets::SetEmptyText(*sgConflicts_, QStringLiteral("[Нет направлений]"));

    auto *legend = new QHBoxLayout;
    legend->setSpacing(16);
    // The swatch colours are set here, separately from the model's cell colours. The last one
    // repeats the marker colour of ConflictMatrixView's delegate.
    legend->addWidget(LegendEntry(QColor(0x00, 0xFF, 0x00), QStringLiteral("нет конфликта (0)"), this));
    legend->addWidget(LegendEntry(QColor(0xFF, 0xFF, 0x00), QStringLiteral("условный (5)"), this));
    legend->addWidget(
        LegendEntry(QColor(0xFF, 0x80, 0x80), QStringLiteral("конфликт (10), в ячейке время, с"), this));
    legend->addWidget(
        LegendEntry(QColor(0x8e, 0x00, 0x8e), ConflictMatrixModel::OneSidedHint().toLower(), this));
    // The stretch pushes the usage note to the right edge.
    legend->addStretch();
    auto *usage = new QLabel(QStringLiteral("Правая кнопка мыши меняет отношение, левая — время"), this);
    usage->setForegroundRole(QPalette::PlaceholderText);
    legend->addWidget(usage);

    auto *layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the grid all extra height; the legend keeps its natural height.
    layout->addWidget(sgConflicts_, 1);
    layout->addLayout(legend);

    connect(model_, &ConflictMatrixModel::edited, this, &VantorEditorPage::configurationEdited);
    // Fills the model once at construction, before the page is first shown.
    Refresh();
}

void ConflictsPage::Refresh()
{
    model_->Rebuild();
}

} // namespace vantor
