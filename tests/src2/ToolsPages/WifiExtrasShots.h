// Shared by the WiFi and extras screenshot tests: the console's own font at the screen's scale.
// The layout check itself is in LayoutFaults.h.
#pragma once

#include "LayoutFaults.h"
#include "Common/ScreenScaling.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace WifiExtrasShots
{
inline void useConsoleFont()
{
    // The Latin alphabet spans 322 base pixels.
    QFont font = QApplication::font();
    font.setPixelSize(Geometry::scaleWidth(10));
    const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / width);
    QApplication::setFont(font);
}
} // namespace WifiExtrasShots
