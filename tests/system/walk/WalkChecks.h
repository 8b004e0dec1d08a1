// What an operator would see wrong in a picture of the console: controls cut off by the window, by
// the tab bar or by their own page, captions wider than their control, text too faint to read on
// its background, labels lower than their text, and page pixels that show through a pop-up.
#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>

class QWidget;

namespace Walk
{
// The main window as the screen shows it: the window and, on top, every other shown top-level
// window (the input pop-ups are windows of their own).
QImage picture(QWidget* window);

// Layout and legibility faults of the shown widgets of the window and its pop-up windows. page,
// when given, is the tab page on show: its widgets must stay inside it, above the tab bar. only,
// when given, limits the check to that widget and what it holds (a pop-up over the page).
QStringList faults(QWidget* window, const QImage& shot, QWidget* page, QWidget* only = nullptr);

// Controls a finger cannot hit well: shown, usable buttons and drop-downs less than minHeight
// pixels high (the tab bar's own arrows and the scroll bars' are the style's), named by caption
// or, without one, by object name. The few the screens cannot make larger are listed, with why,
// in the check and pass.
QStringList smallTargets(QWidget* window, int minHeight, QWidget* only = nullptr);

// WCAG contrast ratio of two colours, 1 to 21.
double contrast(QRgb a, QRgb b);

// Pixels inside rect that differ between two pictures of the same size.
int differingPixels(const QImage& a, const QImage& b, const QRect& rect);
} // namespace Walk
