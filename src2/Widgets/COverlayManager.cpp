/*
 * Takes overlays from the queue m_pending to m_current and, once they are to close, through
 * m_closePending to vRemoveOverlay. Adding and closing meet in vCloseAllClosePending, which
 * removes what is marked and then lets vShowNextOverlay fill an empty m_current. vRequestClose,
 * vForceClose and bCloseCurrent do this at once, while vCloseOverlay leaves it to a timer so that
 * the calling handler can return first. An overlay counts as managed as long as its own manager
 * pointer names this object. vInitialize must come before pclGetInstance.
 */
#include "COverlayManager.h"

#include "COverlayInterface.h"
#include "CSplashButtonWidget.h"
#include "OverlayOperatorPort.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QCoreApplication>
#include <QEventLoop>

COverlayManager* COverlayManager::s_singleton = nullptr;

void COverlayManager::vInitialize(QWidget* parent)
{
    SV_ASSERT(s_singleton==__null);
    s_singleton = new COverlayManager(parent);
    // While there are overlays, they are how jobs and controllers reach the operator.
    Operator::install(&OverlayOperatorPort::instance());
}

COverlayManager* COverlayManager::pclGetInstance()
{
    SV_ASSERT(s_singleton != __null);
    return s_singleton;
}

bool COverlayManager::bIsInitialized()
{
    return s_singleton != nullptr;
}

void COverlayManager::vDestroy()
{
    delete s_singleton;
    s_singleton = nullptr;
}

COverlayManager::COverlayManager(QWidget* parent) : QObject(parent), m_closeTimer(new QTimer(this))
{
    m_backPlane = new CSplashButtonWidget(parent);
    m_backPlane->setGeometry(0, 0, parent->width(), parent->height());
    m_backPlane->hide();
    // An interval of 0 fires when the event loop is next reached; the timer repeats until
    // vCloseAllClosePending stops it.
    m_closeTimer->setInterval(0);
    m_closeTimer->setSingleShot(false);
    svCheckConnected(connect(m_backPlane, &CSplashButtonWidget::Released, this, &COverlayManager::vBackPlaneClicked));
    svCheckConnected(connect(m_closeTimer, &QTimer::timeout, this, &COverlayManager::vCloseAllClosePending));
}

COverlayManager::~COverlayManager()
{
    if (m_current)
        vMarkClosing(m_current);
    // vMarkClosing takes entries out of m_pending, so the loop walks a copy.
    const QList<COverlayInterface*> waiting = m_pending;
    for (COverlayInterface* overlay : waiting)
        vMarkClosing(overlay);
    m_pending.clear();
    vCloseAllClosePending();
    if (s_singleton == this)
    {
        s_singleton = nullptr;
        // A port that someone else has installed in the meantime stays in place.
        if (&Operator::port() == &OverlayOperatorPort::instance())
            Operator::install(nullptr);
    }
}

bool COverlayManager::bIsManaged(const COverlayInterface* overlay) const
{
    return overlay && overlay->pclGetManager() == this;
}

bool COverlayManager::bAddOverlay(COverlayInterface* overlay, int priority)
{
    if (priority == PRIORITY_NOT_QUEUED || !overlay || overlay->pclGetManager())
        return false;

    if (priority == PRIORITY_AT_ONCE)
    {
        // With B shown and C, D waiting, adding A gives A, C, D here and A, B, C, D once B is put
        // at index 1, so B is next in line after A.
        m_pending.insert(0, overlay);
        if (!overlay->bSetManager(priority, this))
        {
            m_pending.removeOne(overlay);
            return false;
        }
        if (m_current)
        {
            COverlayInterface* displaced = m_current;
            m_pending.insert(1, displaced);
            // Called while m_current still names the displaced overlay, so bIsShown is still true
            // inside the hook.
            displaced->vDeactivate();
            m_current = nullptr;
            // Only one overlay is visible over the back plane.
            displaced->hide();
        }
        // The new overlay is itself in the queue, so only a size above 1 means that others wait
        // behind it.
        if (m_pending.size() > 1)
            overlay->vOthersWaiting();
        vCloseAllClosePending();
        // Draw it before the caller goes on with blocking work; touches wait, so a button's
        // handler cannot run again in the middle of its own work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }

    qsizetype index = 0;
    // Equal priorities keep their order of arrival: with 5, 2, 2, 0 waiting, a new 2 goes to index
    // 3, just before the 0.
    while (index < m_pending.size() && m_pending.at(index)->iGetPriority() >= priority)
        ++index;
    const bool inserted = index < m_pending.size();
    m_pending.insert(index, overlay);
    if (!overlay->bSetManager(priority, this))
    {
        m_pending.removeOne(overlay);
        return false;
    }
    if (inserted)
        overlay->vOthersWaiting();
    // A hook may change m_pending, so the walk goes over a copy, from the nearest overlay to the
    // front. The shown overlay is not in the queue and is not told.
    const QList<COverlayInterface*> ahead = m_pending.mid(0, index);
    for (qsizetype i = ahead.size() - 1; i >= 0; --i)
        if (bIsManaged(ahead.at(i)))
            ahead.at(i)->vOthersWaiting();
    // If nothing is shown, the head of the queue appears before this returns. Closes that
    // vCloseOverlay had left to the timer are carried out here too.
    vCloseAllClosePending();
    return true;
}

void COverlayManager::vSetGeometry(int width, int height)
{
    if (m_backPlane)
        m_backPlane->setGeometry(0, 0, width, height);
    if (m_current)
        vCenterOverlay(m_current);
}

void COverlayManager::vMarkClosing(COverlayInterface* overlay)
{
    // It leaves the queue at once, so it cannot be picked for showing while it waits for removal.
    // If it is the shown one, m_current keeps it until vCloseAllClosePending.
    m_pending.removeAll(overlay);
    // Two closes before the next pass must not remove it twice.
    if (!m_closePending.contains(overlay))
        m_closePending.append(overlay);
}

void COverlayManager::vRequestClose(COverlayInterface* overlay)
{
    if (!bIsManaged(overlay))
        return;
    // Only the shown overlay is asked; a waiting one is closed without a call of bMayClose.
    if (overlay == m_current && !overlay->bMayClose())
        return;
    vMarkClosing(overlay);
    vCloseAllClosePending();
}

void COverlayManager::vForceClose(COverlayInterface* overlay)
{
    if (!bIsManaged(overlay))
        return;
    vMarkClosing(overlay);
    vCloseAllClosePending();
}

bool COverlayManager::bCloseCurrent()
{
    // True also when nothing was shown. After a close, the next waiting overlay may already be up
    // when the caller gets the answer.
    if (!m_current)
        return true;
    if (!m_current->bMayClose())
        return false;
    vMarkClosing(m_current);
    vCloseAllClosePending();
    return true;
}

void COverlayManager::vCloseOverlay(COverlayInterface* overlay)
{
    if (!bIsManaged(overlay))
        return;
    vMarkClosing(overlay);
    if (!m_closeTimer->isActive())
        m_closeTimer->start();
}

void COverlayManager::vCloseAllClosePending()
{
    m_closeTimer->stop();
    // The shown overlay gives up its place before the removal hooks run, so pclGetCurrent no
    // longer returns it inside them.
    if (m_current && m_closePending.contains(m_current))
    {
        if (m_backPlane)
            m_backPlane->hide();
        m_current = nullptr;
    }
    // One at a time: a removal hook may close or destroy another overlay of the list.
    while (!m_closePending.isEmpty())
        vRemoveOverlay(m_closePending.takeFirst());
    vShowNextOverlay();
}

void COverlayManager::vRemoveOverlay(COverlayInterface* overlay)
{
    if (!bIsManaged(overlay))
        return;
    // Asked before vClearManager, so what vRemoved changes no longer affects the answer.
    const bool remove = overlay->bDeleteWhenRemoved();
    overlay->vClearManager();
    overlay->hide();
    // Taken off the back plane, so an overlay that is kept is not destroyed together with it.
    overlay->setParent(nullptr);
    if (remove)
        delete overlay;
}

void COverlayManager::vShowNextOverlay()
{
    while (!m_current && !m_pending.isEmpty())
    {
        COverlayInterface* overlay = m_pending.takeFirst();
        SV_ASSERT(overlay != __null);
        // Set before bPrepareToShow, because vCenterOverlay ignores every overlay but the current
        // one, and a resize during the preparation must count as one of the shown overlay.
        m_current = overlay;
        if (!m_backPlane)
            return;
        m_backPlane->hide();
        overlay->setParent(m_backPlane);
        m_backPlane->vSetSplashShown(overlay->bIsModal());
        if (overlay->bPrepareToShow(m_backPlane->width(), m_backPlane->height()))
        {
            overlay->show();
            vCenterOverlay(overlay);
            // Pages made after the manager would otherwise lie above the back plane.
            m_backPlane->raise();
            m_backPlane->show();
            return;
        }
        // An overlay that declines to be shown is removed like a closed one, and the loop tries
        // the next in the queue.
        vRemoveOverlay(overlay);
        m_current = nullptr;
    }
}

void COverlayManager::vCenterOverlay(COverlayInterface* overlay)
{
    if (!overlay || overlay != m_current || !m_backPlane)
        return;
    // On a back plane of 800 by 480, an overlay of 300 by 200 goes to 250, 140.
    overlay->move((m_backPlane->width() - overlay->width()) / 2, (m_backPlane->height() - overlay->height()) / 2);
}

void COverlayManager::vBackPlaneClicked()
{
    if (m_current)
        m_current->vBackPlanePressed();
}

// Runs from the base destructor, when the subclass part of the overlay is already gone, so no hook
// is called and the pointer is only dropped. The next overlay is left to the timer rather than
// shown from within a destructor.
void COverlayManager::vOverlayDestroyed(COverlayInterface* overlay)
{
    m_closePending.removeAll(overlay);
    if (overlay == m_current)
    {
        if (m_backPlane)
            m_backPlane->hide();
        m_current = nullptr;
        if (!m_closeTimer->isActive())
            m_closeTimer->start();
    }
    else
    {
        m_pending.removeAll(overlay);
    }
}
