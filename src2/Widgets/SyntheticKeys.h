// The input pop-ups type through synthetic key events, so the line edit's own insertion, deletion
// and cursor handling apply.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace SyntheticKeys
{
// A key press with no modifiers and no auto-repeat, sent synchronously.
void sendKey(QWidget* target, int key, const QString& text);
// Keys without text of their own (Escape, arrows, F1..F12 and the like).
bool isTextless(int key);
// The key of a button whose accessible name holds its key code in hex; nothing for a button
// without one.
void sendCaptionKey(QWidget* target, const QAbstractButton* button);
} // namespace SyntheticKeys
