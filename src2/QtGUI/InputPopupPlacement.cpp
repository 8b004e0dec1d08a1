/*
 * Sizes and places input pop-ups and pairs the keyboard grab made on showing with its release on
 * hiding.
 */
#include "QtGUI/InputPopupPlacement.h"

#include "QtGUI/QuenmarkCommon.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace InputPopupPlacement
{
namespace
{
// Becomes null by itself when the widget is destroyed, so centring then falls back to the screen
// position.
QPointer<QWidget> s_content;
}

void setContentWidget(QWidget* content)
{
    s_content = content;
}

QWidget* contentWidget()
{
    return s_content.data();
}

void limitWidth(QWidget* popup)
{
    const int screenWidth = Quenmark::Common::screenWidth();
    if (popup->width() > screenWidth)
        popup->setFixedWidth(screenWidth);
}

void centre(QWidget* popup)
{
    const QPoint at = Quenmark::Common::centeredPosition(popup->width(), popup->height());
    popup->move(s_content ? s_content->mapToGlobal(at) : at);
}
void showing(QWidget* popup, QLineEdit* edit, bool bSpontaneous, bool bCentre)
{
    if (!bSpontaneous)
        edit->grabKeyboard();
    // The width must be limited first, because centre computes the position from the pop-up's
    // current size.
    limitWidth(popup);
    if (bCentre)
        centre(popup);
}

void hiding(QLineEdit* edit, bool bSpontaneous)
{
    if (!bSpontaneous)
        edit->releaseKeyboard();
}
} // namespace InputPopupPlacement
