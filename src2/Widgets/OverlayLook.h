// The console's own look for what it puts over the pages (messages, questions, wait notices, the
// keypad, keyboard and calculator): an opaque panel in the palette's window colour with a frame,
// and a shaded back plane behind it. No colour-scheme style sheet has to be installed for these to
// be readable; one that is installed paints its own background and border over this look.
#pragma once

#include <QColor>

class QPainter;
class QRect;
class QWidget;

namespace OverlayLook
{
// The contrast ratio of two opaque colours as the web accessibility guidelines define it, from
// 1 (the same) to 21 (black on white).
double dContrastRatio(const QColor& a, const QColor& b);

// The colours the widget's palette gives its panel, frame and text. The panel is always opaque;
// the frame is the highlight colour unless that is too close to the panel, then the text colour.
QColor panelColour(const QWidget* widget);
QColor frameColour(const QWidget* widget);
QColor textColour(const QWidget* widget);
int iFrameWidth();

// Draws a framed panel over the area, in the widget's colours.
void vDrawPanel(QPainter& painter, const QWidget* widget, const QRect& area);
// Fills the widget with its panel and frame, then lets the style sheet paint over it.
void vPaintPanel(QWidget* widget);

// What the back plane lays over the page behind a message.
QColor backPlaneShade();

// A colour for lines and text drawn straight onto the widget's backdrop: the wanted one when it
// stands out from the backdrop, else the palette's text colour.
QColor readableOn(const QWidget* widget, const QColor& wanted);
} // namespace OverlayLook
