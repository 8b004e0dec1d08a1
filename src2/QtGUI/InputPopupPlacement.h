// Where the input pop-ups (keypad, keyboard, calculator) appear: centred over the main window's
// content area. The main window registers its content widget; until it does, the pop-ups centre
// on the screen.
#pragma once

class QWidget;
class QLineEdit;

namespace InputPopupPlacement
{
// Not owned; null forgets it.
void setContentWidget(QWidget* content);
QWidget* contentWidget();
// limitWidth: a pop-up wider than the screen gets the screen width. centre: moves it to the middle.
void limitWidth(QWidget* popup);
void centre(QWidget* popup);
// The keypad's and keyboard's shared show and hide steps: the line edit takes the keys while the
// pop-up shows (not on a spontaneous show, which the window system makes), and the pop-up is
// fitted to the screen and, when asked, centred.
void showing(QWidget* popup, QLineEdit* edit, bool bSpontaneous, bool bCentre);
void hiding(QLineEdit* edit, bool bSpontaneous);
} // namespace InputPopupPlacement
