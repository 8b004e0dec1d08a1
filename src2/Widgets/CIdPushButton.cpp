/*
 * Follows a touch from mousePressEvent through mouseMoveEvent to mouseReleaseEvent with the flag
 * m_bPressed, replacing QPushButton's own move and release handling. The slots wired in vInit turn
 * Qt's pressed and released into signals that carry the id. Sliding off the button clears the flag
 * and emits Cancelled, so the release that follows finds nothing to do.
 */
#include "CIdPushButton.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Tools/SvAssert.h"

#include <QMouseEvent>

CIdPushButton::CIdPushButton(int id, QWidget* parent) : QPushButton(parent), m_iId(id) { vInit(); }

CIdPushButton::CIdPushButton(QWidget* parent) : QPushButton(parent) { vInit(); }

CIdPushButton::CIdPushButton(int id, const QString& text, QWidget* parent) : QPushButton(text, parent), m_iId(id)
{
    vInit();
}

CIdPushButton::CIdPushButton(const char* iconPath, const QSize& iconSize, QWidget* parent) : QPushButton(parent)
{
    vSetIcon(iconPath, iconSize);
    vInit();
}

CIdPushButton::CIdPushButton(int id, const char* iconPath, const QSize& iconSize, QWidget* parent)
    : QPushButton(parent), m_iId(id)
{
    vSetIcon(iconPath, iconSize);
    vInit();
}

void CIdPushButton::vInit()
{
    setFocusPolicy(Qt::NoFocus);
    svCheckConnected(connect(this, &QAbstractButton::pressed, this, &CIdPushButton::OnPressed));
    svCheckConnected(connect(this, &QAbstractButton::released, this, &CIdPushButton::OnReleased));
}

void CIdPushButton::vSetIcon(const QIcon& icon, const QSize& size)
{
    setIcon(icon);
    setIconSize(size);
}

void CIdPushButton::vSetIcon(const char* path, const QSize& size)
{
    vSetIcon(QIcon(ImageCache::renderSvg(QString::fromUtf8(path), size)), size);
}

int CIdPushButton::iCancelMargin() { return 0; }

void CIdPushButton::mousePressEvent(QMouseEvent* event)
{
    // A press while one is already held is dropped before it reaches QPushButton, so Pressed is
    // not repeated.
    if (m_bPressed)
        return;
    m_bPressed = true;
    QPushButton::mousePressEvent(event);
}

void CIdPushButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bPressed)
        return;
    const int margin = iCancelMargin();
    // With a margin of 10, a button of 100 by 40 keeps the press for x from -10 to 109 and y from
    // -10 to 49.
    if (!rect().adjusted(-margin, -margin, margin, margin).contains(event->position().toPoint()))
    {
        m_bPressed = false;
        setDown(false);
        emit Cancelled(m_iId);
    }
}

void CIdPushButton::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_bPressed)
        return;
    setDown(false);
    m_bPressed = false;
    // QPushButton's release handler is not called, so its signals are emitted here. A handler of
    // clicked still sees the old check state; Toggled reports the new one.
    emit released();
    emit clicked(false);
    if (isCheckable())
    {
        nextCheckState();
        emit Toggled(m_iId, isChecked());
    }
}

void CIdPushButton::OnPressed() { emit Pressed(m_iId); }

void CIdPushButton::OnReleased()
{
    emit Released(m_iId);
    emit Released();
}
