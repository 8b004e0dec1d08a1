/*
 * Fits input pop-ups to the screen, places them and handles their keyboard grab; the registered
 * content widget is the only state kept between calls. showing and hiding belong in a pop-up's
 * show and hide events as a pair, so that each grab is released. entryButtons and bEntryKey lead
 * touches and keys to the same two ends, close or onAccept.
 */
#include "Widgets/InputPopupPlacement.h"

#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QKeyEvent>

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace InputPopupPlacement
{
namespace
{
// QPointer turns null when the widget is destroyed, so centre then falls back to the plain screen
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
// Keys without text, such as icon buttons, are skipped. With a padding of 8, a caption 20 wide and
// 12 high gets a minimum size of 28 by 16.
void fitKeysToCaptions(QWidget* popup)
{
    const int padding = 2 * Geometry::scale(4);
    for (QuenmarkPushButton* key : popup->findChildren<QuenmarkPushButton*>())
        if (!key->text().isEmpty())
            key->setMinimumSize(key->fontMetrics().horizontalAdvance(key->text()) + padding,
                                key->fontMetrics().height() + padding / 2);
}

void showing(QWidget* popup, QLineEdit* edit, bool bSpontaneous, bool bCentre)
{
    if (!bSpontaneous)
        edit->grabKeyboard();
    // The width is limited first because centre works from the pop-up's current size.
    limitWidth(popup);
    if (bCentre)
        centre(popup);
}

void hiding(QLineEdit* edit, bool bSpontaneous)
{
    if (!bSpontaneous)
        edit->releaseKeyboard();
}

EntryButtons entryButtons(QWidget* popup, QWidget* parent, const std::function<void()>& onAccept)
{
    auto iconButton = [parent](const char* file)
    {
        auto* button = new QuenmarkPushButton(parent);
        button->setIconFromFile(file, Quenmark::Common::largeIconSize());
        button->setProperty("transparent", true);
        return button;
    };
    const EntryButtons buttons{iconButton(":/images/cancel.svg"), iconButton(":/images/accept.svg")};
    svCheckConnected(
        QObject::connect(buttons.cancel, qOverload<int>(&QuenmarkPushButton::takeAction), popup, &QWidget::close));
    // With popup as the context object the connection ends when it is destroyed, so the copied
    // onAccept cannot run after that.
    svCheckConnected(QObject::connect(buttons.accept, qOverload<int>(&QuenmarkPushButton::takeAction), popup,
                                      [onAccept](int) { onAccept(); }));
    return buttons;
}

bool bEntryKey(QWidget* popup, const QKeyEvent& event, const std::function<void()>& onAccept)
{
    if (event.key() == Qt::Key_Escape)
        popup->close();
    else if (event.key() == Qt::Key_Return)
        onAccept();
    else
        return false;
    return true;
}
} // namespace InputPopupPlacement
