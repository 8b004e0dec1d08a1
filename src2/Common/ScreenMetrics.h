// Standard sizes of the pages, in screen pixels: base-screen design values scaled to the display,
// and the intervals of the board's hard keys and the job list.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

namespace Quenmark::Common
{
int hardKeyRepeatInterval();  // ms
int jobListRefreshInterval(); // ms
QSize scaledSize50x165();
QSize scaledSize25x120();
QSize scaledSize20x20();
QSize scaledSize20x20b();
QSize iconSize();
QSize largeIconSize();
QSize messageIconSize();
QSize scaledSize60x35();
QSize baseScreenSize();
int scaled50();
int scaled50b();
QPoint scaledSize0x30();
int scaled1();
int scaled2();
int scaled34();
int screenWidth();
int screenHeight();
QSize pageSize();
QSize pageSizeWithSideBar();
QSize pageSizeWithNarrowBar();
QPoint centeredPosition(int w, int h);
QMargins defaultMargins();
} // namespace Quenmark::Common
