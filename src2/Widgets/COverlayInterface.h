// The base of every message, question, wait notice and splash put over the pages: the overlay
// manager shows one at a time and asks it through the hooks below what to do.
#pragma once

#include <QWidget>

class COverlayManager;

class COverlayInterface : public QWidget
{
    Q_OBJECT

public:
    // Without a parent and hidden; the manager makes it a child of its back plane while shown.
    COverlayInterface();
    ~COverlayInterface() override;

    // Called just before it is shown, with the back plane's size; false drops the overlay.
    virtual bool bPrepareToShow(int width, int height) = 0;
    // Pushed back into the queue by an overlay of priority 3.
    virtual void vDeactivate() = 0;
    // It has left the manager.
    virtual void vRemoved() = 0;
    // Whether the shown overlay may be closed by a request of someone else.
    virtual bool bMayClose() = 0;
    virtual bool bDeleteWhenRemoved() = 0;
    virtual void vQueued(int priority, COverlayManager* manager);
    // Another overlay was queued behind this one while it waits.
    virtual void vOthersWaiting();
    // The back plane was touched while this overlay is shown.
    virtual void vBackPlanePressed();
    // The back plane paints the splash image behind a modal overlay.
    virtual bool bIsModal();

    // Closes it on the next pass of the event loop, so a handler may close its own overlay.
    void vClose();
    bool bIsShown() const;
    bool bIsWaiting() const;
    bool bOthersWaiting() const;
    int iGetPriority() const { return m_priority; }
    COverlayManager* pclGetManager() const { return m_manager; }

    // For the manager only.
    bool bSetManager(int priority, COverlayManager* manager);
    void vClearManager();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_priority = 0;
    COverlayManager* m_manager = nullptr;
};
