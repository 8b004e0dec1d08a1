/*
 * Turns each handled fix into an arrow angle and paints it over a fixed scale. While the widget is
 * visible, positionHandled checks that velocity and guidance can be used, derives a target angle
 * from the cross-track error and moves the angle and its rate part of the way there. If a check
 * fails the arrow is taken away but angle and rate stay, so the swing resumes from them. Showing
 * the widget resets both.
 */
#include "Screens/GovTurnIndicatorWidget.h"

#include "ConfigSettings/GuidanceSettings.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GovWidgets
{
namespace
{
constexpr double kMinSpeed = 0.4; // m/s; slower the error says nothing about steering
constexpr double kMaxAngle = 45;  // degrees
constexpr double kGain = 0.65;
} // namespace

GovTurnIndicatorWidget::GovTurnIndicatorWidget(QWidget* parent) : QWidget(parent)
{
    const QSize page = Quenmark::Common::pageSize();
    const int w = page.width();
    // Everything is placed relative to the page size: the pivot at half its width, the base line
    // three quarters of the way down.
    m_pivotX = static_cast<int>(0.5 * w);
    m_baseLineY = static_cast<int>(0.75 * page.height());
    const int arrowWidth = static_cast<int>(0.4 * w);
    const int scaleWidth = static_cast<int>(0.3 * w);
    m_arrow = ImageCache::pixmap(":/images/turn_indicator_top.svg", QSize(arrowWidth, static_cast<int>(0.4 * w / 6)));
    m_scale =
        ImageCache::pixmap(":/images/turn_indicator_bottom.svg", QSize(scaleWidth, static_cast<int>(0.3 * w / 6)));
    m_arrowWidth = m_arrow.width();
    m_arrowHeight = m_arrow.height();
    m_scaleWidth = m_scale.width();
    m_scaleHeight = m_scale.height();

    svCheckConnected(connect(&FieldApplicationModel::positionPart(), &FieldModelPosition::positionHandled, this,
                             &GovTurnIndicatorWidget::positionHandled));
}

void GovTurnIndicatorWidget::setVisible(bool visible)
{
    m_indication = false;
    QWidget::setVisible(visible);
    if (visible)
    {
        // A fresh start: the arrow swings in from straight ahead.
        m_rate = 0;
        m_angle = 0;
        // Computes a first angle from the data at hand instead of waiting for the next fix.
        positionHandled();
    }
}

void GovTurnIndicatorWidget::indicationOff()
{
    m_indication = false;
    update();
}

void GovTurnIndicatorWidget::positionHandled()
{
    if (!isVisible())
        return;
    FieldModelPosition& model = FieldApplicationModel::positionPart();
    if (!model.bKnowVelocity() || model.vehicleInReverse())
        return indicationOff();
    const double speed = model.dGetSpeed();
    if (speed < kMinSpeed)
        return indicationOff();
    double first = 0, crossTrack = 0;
    int side = 0;
    bool onApplied = false;
    if (!FieldApplicationModel::guidancePart().guidanceState(first, crossTrack, side, onApplied))
        return indicationOff();
    if (side == 0)
        crossTrack = -crossTrack;

    const double lookAhead = ConfigSettings::GenericGuidance::govTurnIndicatorlookAhead()->value();
    // The angle of the error against the distance covered in the look-ahead time. An error of 2 m
    // at 2 m/s with 5 s gives atan2(2, 10), about 11.3 degrees; 5 m against 1 m gives 78.7, cut to
    // 45.
    const double target =
        std::clamp(std::atan2(crossTrack, speed * lookAhead) * 180 / std::numbers::pi, -kMaxAngle, kMaxAngle);
    if (m_indication && m_angle == target)
        return;
    // Second-order smoothing: the arrow eases towards the target instead of jumping.
    const double e = target - m_angle - m_rate;
    // From rest with a target of 10, the rate becomes 6.5 and the angle 4.2; the next fixes give
    // 8.1 and then 10.3, a slight overshoot before it settles.
    m_rate += kGain * e;
    m_angle += kGain * m_rate;
    m_indication = true;
    update();
}

void GovTurnIndicatorWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.resetTransform();
    painter.drawPixmap(m_pivotX - m_scaleWidth / 2, m_baseLineY - m_scaleHeight / 2, m_scale);
    if (!m_indication)
        return;
    // The arrow hangs from the middle of its top edge, above the scale, and turns about it.
    painter.translate(m_pivotX, m_baseLineY - static_cast<int>(m_arrowHeight * 1.2 * 0.5));
    painter.rotate(m_angle);
    painter.translate(-m_arrowWidth / 2, 0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(0, 0, m_arrow);
}
} // namespace GovWidgets
