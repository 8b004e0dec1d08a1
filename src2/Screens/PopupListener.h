// Tells the operator about events no page asks for: GPS quality changes, the steering controller
// disengaging or refusing to engage, and the end of next-row guidance for the current row.
#pragma once

#include "Hardware/CantrelProtocol.h"
#include "Widgets/CPopupMessage.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

namespace QMPopupListener
{

class PopupListener : public QObject
{
    Q_OBJECT

public:
    // The overlay manager must exist first.
    PopupListener();
    ~PopupListener() override;

    // The two messages shown again for every event of their kind (for viewers and tests).
    CPopupMessage* steeringMessage() const { return m_steeringMessage.data(); }
    CPopupMessage* gpsMessage() const { return m_gpsMessage.data(); }

    static QString strQualityName(int quality);
    // The text for the lowest of cause bits 0 to 10; null when none of them is set.
    static QString strCauseText(uint32_t cause, bool disengaged);

private slots:
    void gpsQualityChanged(int quality);
    void disengageInfoChanged(CantrelProtocol::SDisengageInfo info);
    void handleHaveGuidanceChanged(bool haveGuidance);

private:
    void vShowSteering(const QString& title, const QString& text);

    // Owned; the overlay manager's back plane parents them while shown, so a window torn down
    // first takes them along.
    QPointer<CPopupMessage> m_steeringMessage;
    QPointer<CPopupMessage> m_gpsMessage;
    QPixmap m_gpsIcons[3];
};

// The one listener, built on first use.
PopupListener* popupListener();

} // namespace QMPopupListener
