/*
 * Shows three area figures in one label inside a vertically scrolling frame. The constructor only
 * builds the nested layouts; the text stays empty until refresh runs on a visible cell. Each
 * refresh reads the unit setting and the boundary model afresh, so a change of units or region
 * appears at the next call without any signal.
 */
#include "Screens/BoundaryStatusInfoWidget.h"

#include "ConfigSettings/CultureSettings.h"
#include "Controllers/BoundaryArbitrator.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldModelBoundaries.h"
#include "Common/ScreenMetrics.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace StatusBarWidgets
{

BoundaryStatusInfoWidget::BoundaryStatusInfoWidget(QWidget* parent) : BackgroundWidget(parent), m_label(new QLabel)
{
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_label);
    inner->addStretch();

    auto* container = new QWidget;
    container->setProperty("hasBackground", true);
    // The layout has to be in place before the container is handed to the scroll area, or Qt would
    // not show the content.
    container->setLayout(inner);

    auto* scroll = new QScrollArea;
    scroll->setWidget(container);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setProperty("hasBackground", true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(Quenmark::Common::defaultMargins());
    outer->addWidget(scroll);
    setLayout(outer);
}

void BoundaryStatusInfoWidget::refresh()
{
    // A cell that has just been shown therefore keeps its old text until the next call.
    if (!isVisible())
        return;
    const bool metric = ConfigSettings::Culture::metric()->value();
    const double factor = QMBoundaryArbitrator::dAreaFactor(metric);
    const QString units = metric ? tr("ha", "Abbr for hectares") : tr("ac", "Abbr for acres");
    const FieldModelBoundaries& m = FieldApplicationModel::boundariesPart();
    const BoundedRegion* region = m.boundedRegion();
    const double working = std::fabs(factor * m.boundedArea());
    // Without a region the field and internal areas read as zero. The sign is dropped, so a
    // negative area prints as its size.
    const double field = std::fabs(factor * (region != nullptr ? region->fieldArea() : 0.0));
    const double internal = std::fabs(factor * (region != nullptr ? region->internalArea() : 0.0));
    // The decimals are chosen from the value after conversion to the displayed unit, not from
    // square metres.
    auto format = [&](const QString& pattern, double value)
    { return pattern.arg(value, 0, 'f', QMBoundaryArbitrator::iAreaDecimals(value)).arg(units); };
    // The finished lines go in with a single arg call, so text inside one line is not taken for a
    // place marker of another.
    m_label->setText(
        QString("%L1\n%L2\n%L3")
            .arg(format(tr("Working Area: %L1 %2", "%L1 is the value, %2 is the units"), working),
                 format(tr("Field Area: %L1 %2", "%L1 is the value, %2 is the units"), field),
                 format(tr("Internal Area: %L1 %2", "%L1 is the value, %2 is the units"), internal)));
}

} // namespace StatusBarWidgets
