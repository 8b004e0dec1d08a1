// Shows the overlays one at a time, centred over the main window's widget, on a full-window back
// plane that keeps touches from the page below; the others wait in a queue ordered by priority.
// Priority 3 shows an overlay at once in front of the shown one; -1000 is refused (a convenience
// function's way to build an overlay without queuing it); any other value only orders the queue.
#pragma once

#include "CSplashButtonWidget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class COverlayInterface;
class QWidget;

class COverlayManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int PRIORITY_AT_ONCE = 3;
    static constexpr int PRIORITY_NOT_QUEUED = -1000;

    // The one manager, over the main window's widget.
    static void vInitialize(QWidget* parent);
    static COverlayManager* pclGetInstance();
    static bool bIsInitialized();
    static void vDestroy();

    ~COverlayManager() override;

    // False when refused; the caller then keeps the overlay.
    bool bAddOverlay(COverlayInterface* overlay, int priority);
    void vSetGeometry(int width, int height);
    // Close at once; the first only when the shown overlay allows it.
    void vRequestClose(COverlayInterface* overlay);
    void vForceClose(COverlayInterface* overlay);
    bool bCloseCurrent();

    COverlayInterface* pclGetCurrent() const { return m_current; }
    bool bHasPendingOverlays() const { return !m_pending.isEmpty(); }
    bool bIsManaged(const COverlayInterface* overlay) const;
    CSplashButtonWidget* pclGetBackPlane() const { return m_backPlane; }
    // The queue, index 0 shown next.
    const QList<COverlayInterface*>& pending() const { return m_pending; }

    // Used by the overlays themselves.
    void vCloseOverlay(COverlayInterface* overlay);
    void vOverlayDestroyed(COverlayInterface* overlay);
    void vCenterOverlay(COverlayInterface* overlay);

private slots:
    void vBackPlaneClicked();
    void vCloseAllClosePending();

private:
    explicit COverlayManager(QWidget* parent);

    void vRemoveOverlay(COverlayInterface* overlay);
    void vShowNextOverlay();
    void vMarkClosing(COverlayInterface* overlay);

    static COverlayManager* s_singleton;

    QList<COverlayInterface*> m_pending;
    QList<COverlayInterface*> m_closePending;
    COverlayInterface* m_current = nullptr;
    // Owned by the parent widget; it may go before the manager when that widget is destroyed.
    QPointer<CSplashButtonWidget> m_backPlane;
    QTimer* m_closeTimer;
};
