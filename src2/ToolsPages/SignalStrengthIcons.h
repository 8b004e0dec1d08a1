// The WiFi signal pictures, one per bar count 0..5, at the small list icon size.
#pragma once

#include <QList>
#include <QPixmap>

namespace ToolsViewWidgets
{
class SignalStrengthIcons
{
public:
    static constexpr int kMaxBars = 5;

    SignalStrengthIcons();
    // The bar count must come from the WLAN layer's signalBars (0..5).
    const QPixmap& forBars(int bars) const;

private:
    QList<QPixmap> m_icons;
};
} // namespace ToolsViewWidgets
