/*
 * Turns board status and guidance signals into operator popups. GPS quality and steering events
 * each reuse one kept message: the handler sets new texts, restarts the timer, shows the message
 * and plays the sound itself. The end of next-row guidance gets a new message each time. The last
 * announced quality is shared by the whole program, so a change is always worded against what was
 * announced before.
 */
#include "Screens/PopupListener.h"

#include "Guidance/EGuidePattern.h"
#include "Controllers/BoardStatusViewer.h"
#include "Model/FieldModelGuidance.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/ImageCache.h"
#include "Common/ScreenMetrics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <array>

namespace QMPopupListener
{

namespace
{

// One value for the whole program: the quality the operator was last told about.
int g_lastQuality = 0;

// Event types as disengageInfoChanged reads them: 0 and 1 close the steering message, 2 has a
// fixed text, 5 is ignored, and the rest take their text from the cause mask.
enum EDisengageKinds
{
    KIND_ENGAGED = 0,
    KIND_IDLE = 1,
    KIND_FOOT_SWITCH = 2,
    KIND_DISENGAGED = 3,
    KIND_ENGAGE_REFUSED = 4,
    KIND_UNDEFINED = 5
};

// Bits 0 to 10 each have a case in strCauseText; the scan stops here, so higher bits have no
// effect.
constexpr int kCauseBits = 11;

// Makes a message that outlives its closing, so it can be shown again. Title and text are filled
// in before each show, and it is silent because the handlers play the sound themselves.
CPopupMessage* kept(float t0, float t1, float t2)
{
    CPopupMessage* message =
        CPopupMessage::pclShowWarning(QString(), QString(), t0, t1, t2, COverlayManager::PRIORITY_NOT_QUEUED);
    message->vSetDeleteOnClose(false);
    message->vSetSound(CPopupMessage::SOUND_NONE);
    return message;
}

} // namespace

// Both messages exist before the first signal is connected, so the handlers find them ready.
PopupListener::PopupListener()
    : m_steeringMessage(kept(1.0F, 1.0F, 8.0F)), m_gpsMessage(kept(3.0F, 1.0F, 0.0F))
{
    BoardStatusViewer* board = boardStatusViewer();
    svCheckConnected(connect(board, &BoardStatusViewer::ggaQualityChanged, this, &PopupListener::gpsQualityChanged));
    svCheckConnected(
        connect(board, &BoardStatusViewer::disengageInfoChanged, this, &PopupListener::disengageInfoChanged));
    svCheckConnected(connect(&FieldApplicationModel::guidancePart(), &FieldModelGuidance::haveGuidanceChanged, this,
                             &PopupListener::handleHaveGuidanceChanged));
}

PopupListener::~PopupListener()
{
    // A QPointer reads null once its message has been destroyed elsewhere, and deleting null does
    // nothing, so no message is deleted twice.
    delete m_steeringMessage.data();
    delete m_gpsMessage.data();
}

QString PopupListener::strQualityName(int quality)
{
    switch (quality)
    {
    case 0:
        return QObject::tr("No GPS");
    case 1:
        return QObject::tr("GPS");
    case 2:
        return QObject::tr("DGPS");
    case 3:
        return QObject::tr("PPS");
    case 4:
        return QObject::tr("RTK");
    case 5:
        return QObject::tr("Float RTK");
    case 6:
        return QObject::tr("DR");
    default:
        // A quality without a name is shown as its number, so 7 reads "7".
        return QString("%L1").arg(quality);
    }
}

QString PopupListener::strCauseText(uint32_t cause, bool disengaged)
{
    int bit = 0;
    // Finds the lowest set bit, so only one of several causes is reported: 0x0C has bits 2 and 3
    // set and gives the seat or transport switch text. With no known bit set, the count ends at 11
    // and takes the default.
    while (bit < kCauseBits && (cause & (1U << bit)) == 0)
        ++bit;
    switch (bit)
    {
    case 0:
        return disengaged ? tr("Maximum speed exceeded activated disengage.")
                          : tr("Maximum speed exceeded prevented engage attempt.");
    case 1:
        return disengaged ? tr("Below minimum speed activated disengage.")
                          : tr("Below minimum speed prevented engage attempt.");
    case 2:
        return disengaged ? tr("Seat switch or transport switch activated disengage.")
                          : tr("Seat switch or transport switch prevented engage attempt.");
    case 3:
        return disengaged ? tr("Steering wheel activated disengage.")
                          : tr("Steering wheel turning prevented engage attempt.");
    case 4:
        return disengaged ? tr("Reverse activated disengage.") : tr("Reverse prevented engage attempt.");
    case 5:
        return tr("Auto Steering not receiving valid navigation information.");
    case 6:
        return QString(""); // title only
    case 7:
        return disengaged ? tr("Auto Steering test mode activated disengage.")
                          : tr("Auto Steering test mode prevented engage attempt.");
    case 8:
        return disengaged ? tr("Turn rate error activated disengage.")
                          : tr("Turn rate error prevented engage attempt.");
    case 9:
        return disengaged ? tr("Steering Angle Sensor error activated disengage.")
                          : tr("Steering Angle Sensor error prevented engage attempt.");
    case 10:
        return disengaged ? tr("Steering wheel error activated disengage.")
                          : tr("Steering wheel error prevented engage attempt.");
    default:
        // Null rather than just empty: the caller tests isNull(), which drops this case but still
        // shows the title-only one.
        return QString();
    }
}

void PopupListener::gpsQualityChanged(int quality)
{
    // The stored value starts at 0, so a first report of 0 shows nothing.
    if (quality == g_lastQuality)
        return;
    if (m_gpsIcons[0].isNull())
    {
        const QSize size = Quenmark::Common::largeIconSize();
        m_gpsIcons[0] = ImageCache::pixmap(":/images/status_gps_red.svg", size);
        m_gpsIcons[1] = ImageCache::pixmap(":/images/status_gps_yellow.svg", size);
        m_gpsIcons[2] = ImageCache::pixmap(":/images/status_gps_green.svg", size);
    }
    m_gpsMessage->vSetTitle(tr("GPS quality changed"));
    // Must be built before g_lastQuality is overwritten below, since it names the old quality
    // first: a change from 1 to 4 reads "GPS to RTK".
    m_gpsMessage->vSetText(
        QString("%L1 %2 %L3").arg(strQualityName(g_lastQuality), tr("to"), strQualityName(quality)));
    // 0 gets the red icon, 1 the yellow one and any other value the green one.
    m_gpsMessage->vSetPixmap(m_gpsIcons[quality == 0 ? 0 : (quality == 1 ? 1 : 2)]);
    g_lastQuality = quality;
    m_gpsMessage->vRestartTimer();
    m_gpsMessage->bShow(0);
    CPopupMessage::vPlaySound(CPopupMessage::SOUND_INFORMATION);
}

// All steering events share one message, so a newer event replaces the text of the one before.
void PopupListener::vShowSteering(const QString& title, const QString& text)
{
    m_steeringMessage->vSetTitle(title);
    m_steeringMessage->vSetText(text);
    m_steeringMessage->vRestartTimer();
    m_steeringMessage->bShow(0);
    CPopupMessage::vPlaySound(CPopupMessage::SOUND_WARNING);
}

void PopupListener::disengageInfoChanged(CantrelProtocol::SDisengageInfo info)
{
    const int kind = info.usEventType;
    if (kind == KIND_ENGAGED || kind == KIND_IDLE)
    {
        COverlayManager* manager = COverlayManager::pclGetInstance();
        // A close is requested only while the overlay manager holds the message; otherwise there
        // is nothing to take down.
        if (manager != nullptr && manager->bIsManaged(m_steeringMessage))
            manager->vRequestClose(m_steeringMessage);
        return;
    }
    if (kind == KIND_FOOT_SWITCH)
    {
        vShowSteering(tr("Auto Steering Disengage"), tr("Foot switch activated disengage."));
        return;
    }
    if (kind == KIND_UNDEFINED)
        return;
    // Anything but 3 that gets this far is worded as a refused engage attempt: type 4 with cause 1
    // gives "Maximum speed exceeded prevented engage attempt."
    const bool disengaged = kind == KIND_DISENGAGED;
    const QString text = strCauseText(info.ulCause, disengaged);
    // A mask without any known cause has no message.
    if (text.isNull())
        return;
    vShowSteering(disengaged ? tr("Auto Steering Disengage") : tr("Auto Steering Engage Attempt Failed"), text);
}

void PopupListener::handleHaveGuidanceChanged(bool haveGuidance)
{
    // Guidance ending under any other pattern stays silent.
    if (haveGuidance || FieldApplicationModel::guidancePart().currentGuidancePattern() != Guidance::I_PATTERN_NEXTROW)
        return;
    // Unlike the two kept messages, this one is created for each event and no pointer to it is
    // held here.
    CPopupMessage::pclShowWarning(tr("NextRow guidance has ended for the current row."), 1.0F, 1.0F, 8.0F, 0);
}

PopupListener* popupListener()
{
    return &Services::service<PopupListener>("QMPopupListener::popupListener");
}

} // namespace QMPopupListener
