/*
 * Ties an overlay to the manager that accepted it. bSetManager sets m_manager and vClearManager
 * resets it; the state queries and vClose rest on that pointer, so without a manager they answer
 * false or do nothing. The optional hooks have empty defaults here.
 */
#include "COverlayInterface.h"

#include "COverlayManager.h"

COverlayInterface::COverlayInterface() : QWidget(nullptr)
{
    hide();
}

COverlayInterface::~COverlayInterface()
{
    // An overlay of automatic storage (a page's wait message) goes while still managed.
    if (m_manager)
        m_manager->vOverlayDestroyed(this);
}

void COverlayInterface::vQueued(int, COverlayManager*) {}

void COverlayInterface::vOthersWaiting() {}

void COverlayInterface::vBackPlanePressed() {}

bool COverlayInterface::bIsModal()
{
    return false;
}

void COverlayInterface::vClose()
{
    if (m_manager)
        m_manager->vCloseOverlay(this);
}

bool COverlayInterface::bIsShown() const
{
    return m_manager && m_manager->pclGetCurrent() == this;
}

bool COverlayInterface::bIsWaiting() const
{
    return m_manager && m_manager->pclGetCurrent() != this;
}

bool COverlayInterface::bOthersWaiting() const
{
    return m_manager && m_manager->bHasPendingOverlays();
}

bool COverlayInterface::bSetManager(int priority, COverlayManager* manager)
{
    // An overlay belongs to one manager at a time; a refusal leaves its manager and priority as
    // they were.
    if (m_manager)
        return false;
    m_manager = manager;
    m_priority = priority;
    vQueued(priority, manager);
    return true;
}

void COverlayInterface::vClearManager()
{
    // Cleared before the hook, so inside vRemoved the overlay already counts as unmanaged and
    // vClose does nothing.
    m_manager = nullptr;
    vRemoved();
}

void COverlayInterface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (bIsShown())
        m_manager->vCenterOverlay(this);
}
