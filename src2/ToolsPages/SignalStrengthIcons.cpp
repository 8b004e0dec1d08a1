/*
 * Loads the six pictures once at construction and hands them out by bar count. The position in the
 * list is the count, so forBars(3) gives the picture with 3 bars.
 */
#include "ToolsPages/SignalStrengthIcons.h"

#include "Widgets/ImageCache.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

namespace ToolsViewWidgets
{

SignalStrengthIcons::SignalStrengthIcons()
{
    static const char* const paths[kMaxBars + 1] = {
        ":/images/signal_strength_0bars.svg", ":/images/signal_strength_1bars.svg",
        ":/images/signal_strength_2bars.svg", ":/images/signal_strength_3bars.svg",
        ":/images/signal_strength_4bars.svg", ":/images/signal_strength_5bars.svg"};
    for (const char* path : paths)
        m_icons.append(ImageCache::pixmap(path, Quenmark::Common::scaledSize20x20b()));
}

// The reference is good while this object lives, since no method changes the list after
// construction.
const QPixmap& SignalStrengthIcons::forBars(int bars) const
{
    SV_ASSERT(bars >= 0 && bars <= kMaxBars);
    return m_icons.at(bars);
}

} // namespace ToolsViewWidgets
