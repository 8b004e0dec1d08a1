/*
 * Takes the colours of overlay panels from a widget's palette and paints the framed panel with
 * them. Frame and line colours are measured against the opaque panel colour and give way to the
 * palette's text colour when the contrast is under 3. No state is kept here, so a changed palette
 * shows at the next paint.
 */
#include "Widgets/OverlayLook.h"

#include "Widgets/BackgroundWidget.h"
#include "Common/ScreenScaling.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace OverlayLook
{
namespace
{
// Below this a frame or a text is hard to pick out in a sunlit cab.
constexpr double MIN_CONTRAST = 3.0;

// Undoes the sRGB gamma, turning 0..255 into linear light from 0 to 1.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}
} // namespace

double dContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor panelColour(const QWidget* widget)
{
    QColor colour = widget->palette().color(QPalette::Window);
    colour.setAlpha(255);
    return colour;
}

QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QColor frameColour(const QWidget* widget)
{
    const QColor panel = panelColour(widget);
    const QColor highlight = widget->palette().color(QPalette::Highlight);
    // The ratio ignores alpha, so a translucent highlight is turned down before it is measured.
    if (highlight.alpha() == 255 && dContrastRatio(highlight, panel) >= MIN_CONTRAST)
        return highlight;
    return textColour(widget);
}

int iFrameWidth()
{
    return std::max(1, Geometry::scale(2));
}

void vDrawPanel(QPainter& painter, const QWidget* widget, const QRect& area)
{
    painter.save();
    painter.fillRect(area, panelColour(widget));
    const int w = iFrameWidth();
    QPen pen(frameColour(widget), w);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path: half a width inside keeps the whole frame visible.
    const qreal half = w / 2.0;
    painter.drawRect(QRectF(area).adjusted(half, half, -half, -half));
    painter.restore();
}

void vPaintPanel(QWidget* widget)
{
    {
        // The painter ends with this block, before the style background is painted on the same
        // widget.
        QPainter painter(widget);
        vDrawPanel(painter, widget, widget->rect());
    }
    BackgroundWidget::vPaintStyleBackground(widget);
}

QColor backPlaneShade()
{
    return QColor(0, 0, 0, 112);
}

QColor readableOn(const QWidget* widget, const QColor& wanted)
{
    const QColor backdrop = panelColour(widget);
    if (dContrastRatio(wanted, backdrop) >= MIN_CONTRAST)
        return wanted;
    return textColour(widget);
}
} // namespace OverlayLook
