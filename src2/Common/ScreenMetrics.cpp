/*
 * Derives page, icon and margin sizes from fixed design values through the Geometry scaling
 * functions. Sizes made with scaleSize() stretch each side by its own factor, while single lengths
 * use the smaller of the two factors. The results are not stored, so a changed display type shows
 * in the next call.
 */
#include "Common/ScreenMetrics.h"

#include "Common/ScreenScaling.h"

namespace QC = Quenmark::Common;

int QC::hardKeyRepeatInterval() { return 100; }
int QC::jobListRefreshInterval() { return 10000; }
// On an 800 x 600 screen with the 320 x 240 base this gives 125 x 413, as 412.5 rounds up.
QSize QC::scaledSize50x165() { return Geometry::scaleSize(50, 165); }
QSize QC::scaledSize25x120() { return Geometry::scaleSize(25, 120); }
QSize QC::scaledSize20x20() { return Geometry::scaleSize(20, 20); }
QSize QC::scaledSize20x20b() { return Geometry::scaleSize(20, 20); }
QSize QC::iconSize() { return Geometry::scaleSize(30, 30); }
QSize QC::largeIconSize() { return Geometry::scaleSize(35, 35); }
QSize QC::messageIconSize() { return Geometry::scaleSize(30, 30); }
QSize QC::scaledSize60x35() { return Geometry::scaleSize(60, 35); }
QSize QC::baseScreenSize() { return Geometry::scaleSize(320, 240); }
int QC::scaled50() { return Geometry::scale(50); }
int QC::scaled50b() { return Geometry::scale(50); }
QPoint QC::scaledSize0x30() { return QPoint(Geometry::scale(0), Geometry::scale(30)); }
int QC::scaled1() { return Geometry::scale(1); }
int QC::scaled2() { return Geometry::scale(2); }
int QC::scaled34() { return Geometry::scale(34); }
int QC::screenWidth() { return Geometry::screenWidth(); }
int QC::screenHeight() { return Geometry::screenHeight(); }
// Leaves out a strip 30 design units high: 800 x 600 gives 800 x 525.
QSize QC::pageSize() { return QSize(screenWidth(), screenHeight() - Geometry::scale(30)); }

QSize QC::pageSizeWithSideBar()
{
    return QSize(screenWidth() - Geometry::scale(100), screenHeight() - Geometry::scale(30));
}

QSize QC::pageSizeWithNarrowBar()
{
    return QSize(screenWidth() - Geometry::scale(20), screenHeight() - Geometry::scale(30));
}

// Takes w and h in screen pixels, not design units; anything larger than the screen gets a
// negative coordinate.
QPoint QC::centeredPosition(int w, int h) { return QPoint((screenWidth() - w) / 2, (screenHeight() - h) / 2); }

QMargins QC::defaultMargins()
{
    // On 480 x 272 the side margins become 3 pixels and the top and bottom ones 2.
    return QMargins(Geometry::scaleWidth(2), Geometry::scaleHeight(2), Geometry::scaleWidth(2),
                    Geometry::scaleHeight(2));
}
