// Where the input pop-ups (keypad, keyboard, calculator) appear: centred over the main window's
// content area. The main window registers its content widget; until it does, the pop-ups centre
// on the screen. Also the parts and steps the pop-ups share.
#pragma once

#include <functional>

class QKeyEvent;
class QLineEdit;
class QuenmarkPushButton;
class QWidget;

namespace InputPopupPlacement
{
// Not owned; null forgets it.
void setContentWidget(QWidget* content);
QWidget* contentWidget();
// limitWidth: a pop-up wider than the screen gets the screen width. centre: moves it to the middle.
void limitWidth(QWidget* popup);
void centre(QWidget* popup);
// The style gives every captioned push button a desktop size (at least 80 pixels wide), which puts
// a row of keys beyond a small screen: each key of the pop-up is let shrink to the room its caption
// needs. Called again when the captions change.
void fitKeysToCaptions(QWidget* popup);
// The keypad's and keyboard's shared show and hide steps: the line edit takes the keys while the
// pop-up shows (not on a spontaneous show, which the window system makes), and the pop-up is
// fitted to the screen and, when asked, centred.
void showing(QWidget* popup, QLineEdit* edit, bool bSpontaneous, bool bCentre);
void hiding(QLineEdit* edit, bool bSpontaneous);

// The large transparent icon buttons at the two ends of a pop-up's entry row, made in that order
// with the parent given: a touch on cancel closes the pop-up, one on accept runs onAccept.
struct EntryButtons
{
    QuenmarkPushButton* cancel;
    QuenmarkPushButton* accept;
};
EntryButtons entryButtons(QWidget* popup, QWidget* parent, const std::function<void()>& onAccept);
// Escape closes the pop-up and Return runs onAccept; false for any other key, left to the caller.
bool bEntryKey(QWidget* popup, const QKeyEvent& event, const std::function<void()>& onAccept);
} // namespace InputPopupPlacement
