// Where the input pop-ups (keypad, keyboard, calculator) appear: centred over the main window's
// content area. The main window registers its content widget; until it does, the pop-ups centre
// on the screen.
#pragma once

class QWidget;

namespace InputPopupPlacement
{
// Not owned; null forgets it.
void setContentWidget(QWidget* content);
QWidget* contentWidget();
// limitWidth: a pop-up wider than the screen gets the screen width. centre: moves it to the middle.
void limitWidth(QWidget* popup);
void centre(QWidget* popup);
} // namespace InputPopupPlacement
