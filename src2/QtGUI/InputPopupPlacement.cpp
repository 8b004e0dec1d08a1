#include "QtGUI/InputPopupPlacement.h"

#include "QtGUI/QuenmarkCommon.h"

#include <QPointer>
#include <QWidget>

namespace InputPopupPlacement
{
namespace
{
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
} // namespace InputPopupPlacement
