/*
 * Paints a pressure gauge for a spray tip and supplies texts and colours for tip series and sizes.
 * Each paint first works out the graph rectangle and gauge range in computeGeometry; xOf and
 * pointer then map pressures onto them, so between paints they reflect the last layout. Pressures
 * are held in bar and speeds computed in metres per second, and the chosen units affect only
 * steps, rounding and labels. A new tip, pressure or unit asks for a repaint, while the other
 * slots only store their value for the next one.
 */
#include "Widgets/QtDropSizeWidget.h"

#include "Widgets/OverlayLook.h"

#include "Tools/UnitConversion.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
// Red is in the lowest byte, then green, then blue: 0x0000FF is pure red.
QColor packedColor(uint32_t rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}
} // namespace

QtDropSizeWidget::QtDropSizeWidget(QWidget* parent) : QWidget(parent), m_tip(defaultTip())
{
    setLayout(new QVBoxLayout);
}

TipInfoCommon::TipInfo QtDropSizeWidget::defaultTip()
{
    TipInfoCommon::TipInfo tip{};
    tip.pacName = "default";
    tip.fMinPressure = tip.fMaxPressure = tip.fRatedPressure = -1.0f;
    tip.fMinFlow = tip.fMaxFlow = tip.fRatedFlow = -1.0f;
    for (auto& band : tip.afBand)
        band[0] = band[1] = -1.0f;
    return tip;
}

void QtDropSizeWidget::setTip(TipInfoCommon::TipInfo tip)
{
    m_tip = tip;
    update();
}

void QtDropSizeWidget::setPressure(double pressure)
{
    // An unchanged pressure sends no signal, so two objects connected to each other both ways come
    // to rest.
    if (pressure == m_pressure)
        return;
    m_pressure = pressure;
    emit pressureChanged(pressure);
    update();
}

// Used only for the speed scale, which is drawn when rate, spacing and density are all above zero.
void QtDropSizeWidget::setApplicationRate(double rate)
{
    m_rate = rate;
}

void QtDropSizeWidget::setTipSpacing(double spacing)
{
    m_spacing = spacing;
}

void QtDropSizeWidget::setProductDensity(double density)
{
    m_density = density;
}

void QtDropSizeWidget::setUnits(DropSizeUnitTypes units)
{
    m_units = units;
    update();
}

void QtDropSizeWidget::enableSpeedBar(bool enabled)
{
    m_speedBar = enabled;
}

void QtDropSizeWidget::setPressureIncrement(DropSizeUnitTypes units, double step)
{
    // The comparison gives the index: 0 for metric, 1 for US. The step is in the displayed unit,
    // bar or psi, and is converted to bar where it is used.
    m_pressureStep[units == UnitsUs] = step;
}

void QtDropSizeWidget::setSpeedIncrement(DropSizeUnitTypes units, double step)
{
    m_speedStep[units == UnitsUs] = step;
}

double QtDropSizeWidget::pressureFactor() const
{
    return m_units == UnitsMetric
               ? 1.0
               : UnitConversion::Pressure::cvtFactor(UnitConversion::Pressure::Bars, UnitConversion::Pressure::Psi);
}

double QtDropSizeWidget::speedFactor() const
{
    // From metres per second to km/h or mph.
    return m_units == UnitsMetric ? 3.6 : 2.236;
}

// Linear and not clamped: on a gauge from 1 to 5 bar, 2 bar lies a quarter of the way along, and a
// pressure off the gauge falls outside the graph.
double QtDropSizeWidget::xOf(double pressure) const
{
    return m_graph.x() + (pressure - m_minGaugePressure) / m_span * m_graph.width();
}

// Sets m_graph, the gauge limits and m_span from the widget's size, the tip and the units. It must
// run before anything is placed with xOf or pointer.
void QtDropSizeWidget::computeGeometry(const QString& pressureUnit, const QString& speedUnit,
                                       const QFontMetrics& metrics)
{
    const int w = width();
    const int h = height();
    const int unitWidth = std::max(metrics.horizontalAdvance(pressureUnit), metrics.horizontalAdvance(speedUnit));
    // The wider unit text is taken off the width to leave room for it to the right of the graph.
    const double graphWidth = static_cast<int>((8 * w) / 10 - unitWidth);
    // The speed scale needs room above, so the graph starts lower and is flatter: at a height of
    // 200 it is 50 high from 80, against 100 high from 40 without the scale.
    if (m_speedBar)
        m_graph = QRectF(w / 10.0, (2 * h) / 5, graphWidth, h / 4);
    else
        m_graph = QRectF(w / 10.0, h / 5, graphWidth, h / 2);

    const double factor = pressureFactor();
    const double step = m_pressureStep[m_units == UnitsUs] / factor;
    // One step of margin on each side of the tip's range: 2 to 4 bar with a step of 1 gives a
    // gauge from 1 to 5.
    double minimum = m_tip.fMinPressure - step;
    double maximum = m_tip.fMaxPressure + step;
    if (m_units == UnitsMetric)
    {
        minimum = std::floor(minimum + 0.5);
        maximum = std::floor(maximum + 0.5);
    }
    else
    {
        // Rounds to the nearest 10 psi and converts back to bar: a minimum of 13 psi becomes 10.
        minimum = std::floor(minimum * factor / 10.0 + 0.5) * 10.0 / factor;
        maximum = std::floor(maximum * factor / 10.0 + 0.5) * 10.0 / factor;
    }
    if (minimum <= 0.0)
        minimum = 0.0;
    m_minGaugePressure = minimum;
    m_maxGaugePressure = maximum;
    // The span is a divisor in xOf and pointer. The default tip in metric units gives 0 for both
    // limits, and the lower bound of 1 keeps that from dividing by zero.
    m_span = std::max(maximum - minimum, 1.0);
}

QPolygon QtDropSizeWidget::pointer() const
{
    const double gw = m_graph.width();
    const double gh = m_graph.height();
    const double a = gw / m_span;
    // A pressure off the gauge leaves the pointer at the nearer end of the graph.
    const int px = std::clamp(static_cast<int>(0.5 + (m_pressure - m_minGaugePressure) * a), 0, static_cast<int>(gw));
    // The diamond is taller than the graph by this much, about half above and half below: a graph
    // 100 high gives 35, so the tip starts 17 above it.
    const int s = static_cast<int>(0.35 * gh);
    const int hw = static_cast<int>(gw / 75.0 + 0.5);
    const int gx = static_cast<int>(m_graph.x());
    const int y0 = static_cast<int>(m_graph.y()) - s / 2;
    const int middle = y0 + static_cast<int>(0.5 + (s + gh) / 2.0);
    QPolygon diamond;
    diamond << QPoint(gx + px, y0) << QPoint(gx + px + hw, middle)
            << QPoint(gx + px, y0 + static_cast<int>(gh) + s) << QPoint(gx + px - hw, middle);
    return diamond;
}

QColor QtDropSizeWidget::drawnScaleColor() const
{
    return m_scaleColorSet ? m_scaleColor : OverlayLook::readableOn(this, m_scaleColor);
}

void QtDropSizeWidget::paintEvent(QPaintEvent*)
{
    const QColor scaleColor = drawnScaleColor();
    const bool metric = m_units == UnitsMetric;
    const QString pressureUnit = metric ? tr("bar", "Abbr for the pressure unit bar")
                                        : tr("psi", "Abbr for the pressure unit pounds per square inch.");
    QString speedUnit;
    if (m_speedBar)
        speedUnit = metric ? tr("km/h", "Abbr for kilometers per hour") : tr("mph", "Abbr for miles per hour");

    // The tick labels take the font the style sheet gives this name.
    QLabel probe;
    probe.setObjectName("QtDropSizeWidget_tickLabel");
    // Polishing applies the style without showing the label. The probe has no parent, so only an
    // application-wide style sheet can reach it, not one set on this widget or its parents.
    probe.ensurePolished();
    const QFont labelFont = probe.font();
    const QFontMetrics metrics(labelFont);
    computeGeometry(pressureUnit, speedUnit, metrics);

    QPainter painter(this);
    painter.setFont(labelFont);
    const double gw = m_graph.width();
    const int t = height() / 25;
    const double factor = pressureFactor();
    QPen scalePen(scaleColor);
    scalePen.setWidth(static_cast<int>(gw / 150));
    painter.setPen(scalePen);

    // Pressure ticks below the graph.
    const double pressureStep = m_pressureStep[!metric] / factor;
    const double graphBottom = m_graph.bottom();
    double lastLabelEnd = m_graph.x();
    double lastTickX = -1e9;
    const int labelTop = static_cast<int>(graphBottom) + t + 1;
    // The small tolerance keeps the last tick when repeated addition ends slightly above the
    // maximum. A step of zero or less draws no ticks, as the loop would otherwise never end.
    for (double p = m_minGaugePressure; p <= m_maxGaugePressure + 1e-9 && pressureStep > 0; p += pressureStep)
    {
        const double x = xOf(p);
        painter.drawLine(QPointF(x, graphBottom), QPointF(x, graphBottom + t));
        // Ticks that fall on the same pixel column share one label, so texts are not printed over
        // each other.
        if (static_cast<int>(x) == static_cast<int>(lastTickX))
            continue;
        lastTickX = x;
        const QString label = QString("%1").arg(p * factor, 0, 'f', 0);
        const int labelWidth = metrics.horizontalAdvance(label);
        const QRectF box(x - labelWidth / 2.0, labelTop, labelWidth, metrics.height());
        painter.drawText(box, Qt::AlignCenter, label);
        lastLabelEnd = box.right();
    }
    // The unit stands just right of the graph, or after the last label when that reaches further.
    double unitX = m_graph.x() + 1.02 * gw;
    if (unitX < lastLabelEnd)
        unitX = lastLabelEnd + gw / 100.0;
    painter.drawText(QRectF(unitX, labelTop + t / 2, metrics.horizontalAdvance(pressureUnit) + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, pressureUnit);

    // Travel speeds above the graph, where the tip's pressure for that speed lies in its range.
    if (m_speedBar && m_rate > 0 && m_spacing > 0 && m_density > 0)
    {
        const double speedStep = m_speedStep[!metric];
        const double speedFactorValue = speedFactor();
        const double graphTop = m_graph.top();
        const int labelBottom = static_cast<int>(graphTop) - t - 1;
        double lastEnd = m_graph.x();
        // At most 100 speeds are tried, which bounds the loop even if the pressure never reaches
        // the end of the gauge.
        for (int i = 0; i <= 99; ++i)
        {
            // Back to metres per second for the flow calculation: in metric units with a step of
            // 1, i = 10 is 10 / 3.6 = 2.78.
            const double v = i * speedStep / speedFactorValue;
            const float flow = TipInfoCommon::rateTerm(static_cast<float>(m_rate), static_cast<float>(v),
                                                       static_cast<float>(m_spacing));
            const double p = TipInfoCommon::pressureForFlow(flow, 1, m_tip.fRatedPressure, m_tip.fRatedFlow,
                                                            static_cast<float>(m_density));
            // Speeds outside the tip's range get no tick, but the loop goes on because a higher
            // speed may come into range.
            if (TipInfoCommon::pressureInRange(m_tip, static_cast<float>(p)) != 0.0f)
            {
                const double x = xOf(p);
                painter.drawLine(QPointF(x, graphTop), QPointF(x, graphTop - t));
                const QString label = QString("%1").arg(v * speedFactorValue, 0, 'f', 0);
                const int labelWidth = metrics.horizontalAdvance(label);
                const QRectF box(x - labelWidth / 2.0, labelBottom - metrics.height(), labelWidth, metrics.height());
                painter.drawText(box, Qt::AlignCenter, label);
                lastEnd = box.right();
            }
            if (p >= m_maxGaugePressure)
                break;
        }
        double speedUnitX = m_graph.x() + 1.02 * gw;
        if (speedUnitX < lastEnd)
            speedUnitX = lastEnd + gw / 100.0;
        painter.drawText(QRectF(speedUnitX, labelBottom - metrics.height() + t / 2,
                                metrics.horizontalAdvance(speedUnit) + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, speedUnit);
    }

    // Bands of the drop-size classes.
    QPen bandPen(scaleColor);
    bandPen.setWidth(static_cast<int>(gw / 300));
    painter.setPen(bandPen);
    // This base colour stays visible wherever no class has a band.
    painter.fillRect(m_graph, packedColor(TipInfoCommon::dropSizeColor(0)));
    for (int k = 1; k <= TipInfoCommon::I_DROP_SIZE_CLASSES; ++k)
    {
        if (!TipInfoCommon::hasDropSize(m_tip, k))
            continue;
        const double x0 = xOf(TipInfoCommon::beginPressure(m_tip, k));
        const double x1 = xOf(TipInfoCommon::endPressure(m_tip, k));
        painter.fillRect(QRectF(x0, m_graph.y(), x1 - x0, m_graph.height()),
                         packedColor(TipInfoCommon::dropSizeColor(k)));
    }
    scalePen.setWidth(static_cast<int>(gw / 150));
    painter.setPen(scalePen);
    painter.setBrush(Qt::NoBrush);
    // Drawn after the bands, which would otherwise cover the inner part of the frame.
    painter.drawRect(m_graph);

    // The pointer at the present pressure.
    QPen pointerPen(scaleColor);
    pointerPen.setWidth(static_cast<int>(gw / 300));
    pointerPen.setCapStyle(Qt::SquareCap);
    pointerPen.setJoinStyle(Qt::BevelJoin);
    painter.setPen(pointerPen);
    painter.setBrush(Qt::red);
    // Comes last so that nothing covers the pointer.
    painter.drawPolygon(pointer());
}

QString QtDropSizeWidget::tipNameText(int series)
{
    return QString::fromLatin1(VaxmorTipTable::getSeriesCode(series));
}

QString QtDropSizeWidget::tipDescriptionText(int series)
{
    // The two parts are joined without a separator, so any space between them has to come from the
    // table's texts.
    return QString::fromLatin1(VaxmorTipTable::getSeriesName(series)) +
           QString::fromLatin1(VaxmorTipTable::getSeriesVariant(series));
}

QColor QtDropSizeWidget::tipColor(int isoColorCode)
{
    return packedColor(VaxmorTipTable::getSizeColor(isoColorCode));
}

QString QtDropSizeWidget::tipTextColorName(int isoColorCode)
{
    switch (isoColorCode)
    {
    case 2:
    case 3:
    case 4:
    case 8:
    case 10:
    case 12:
        return "white";
    // Codes not listed above, unknown ones included, get black text.
    default:
        return "black";
    }
}

void QtDropSizeWidget::applyTipColorStyle(QWidget* widget, const VaxmorTipTable::VaxmorTipInfo& tip)
{
    const QColor color = tipColor(tip.iSize);
    // This replaces any style sheet the widget already had. The run of spaces is mere whitespace
    // between the two declarations.
    widget->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(color.red()).arg(color.green()).arg(color.blue()) +
                          QString(49, ' ') + QString("color: %1").arg(tipTextColorName(tip.iSize)));
}
