/*
 * Turns on-screen buttons into key presses for a target widget. The key code comes from the
 * button's accessible name, the typed text from its caption.
 */
#include "Widgets/SyntheticKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace SyntheticKeys
{
// sendEvent() returns after the event is handled, so it can live on the stack. No release follows
// the press.
void sendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    QApplication::sendEvent(target, &event);
}

bool isTextless(int key)
{
    switch (key)
    {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Pause:
    case Qt::Key_Print:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return key >= Qt::Key_F1 && key <= Qt::Key_F12;
    }
}

void sendCaptionKey(QWidget* target, const QAbstractButton* button)
{
    QString name = button->accessibleName();
    // The name is read as hexadecimal with or without its prefix: "0x41" gives 65, Qt::Key_A. An
    // empty or unreadable name sends nothing.
    if (name.startsWith("0x", Qt::CaseInsensitive))
        name = name.mid(2);
    bool ok = false;
    const int key = name.toInt(&ok, 16);
    if (name.isEmpty() || !ok)
        return;
    QString text = button->text().trimmed();
    // Trimming would leave a space caption empty, so its text is set here.
    if (key == Qt::Key_Space)
        text = " ";
    else if (isTextless(key))
        text.clear();
    sendKey(target, key, text);
}
} // namespace SyntheticKeys
