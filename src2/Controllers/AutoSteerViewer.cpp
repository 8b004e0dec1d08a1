/*
 * Decides at each handled position whether the steering controller may engage and which curvature
 * it should follow. Until a compatible controller is reported, only the probe signal is connected;
 * handleHaveDeviceRxd then makes the other connections once and sends the whole configuration.
 * From there positions drive sendPeriodicInfo, while changes of line, width, GPS quality or power
 * withdraw permission at once and set m_disengagePending. That flag forces one more refusal at a
 * later position before permission can return. Changed settings go straight from the setting to
 * the provider.
 */
#include "Controllers/AutoSteerViewer.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Jobs/JobManager.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/PowerNotifier.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Common/OperatorPort.h"
#include "Tools/CheckedConnection.h"
#include "Common/QuenmarkSoundManager.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace CS = ConfigSettings;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;

namespace
{
constexpr CantrelProtocol::ULStatusMask kEngaged = 0x001;
// Beyond this cross-track error the vehicle turns as hard as it may.
constexpr double kFullTurnError = 3.0;
// Equals a turning radius of 10 m, as 1000 / 100 = 10.
constexpr double kFullTurnPerKm = 100.0;
// What the controller's 16-bit curvature field carries (0.25 1/km steps from -8032).
constexpr double kMinPerKm = -8032.0;
// The top of the 16-bit range: -8032 + 65535 * 0.25 = 8351.75.
constexpr double kMaxPerKm = 8351.75;
// Stands in for an error of zero, which would otherwise divide by zero in the radius.
constexpr double kTinyError = 1e-11;

VaxmorModules::AutoSteerProvider* steer()
{
    return VaxmorModules::autoSteer();
}

// The controller takes one setting at a time.
void vPause()
{
    ::usleep(1000);
}
} // namespace

AutoSteerViewer::AutoSteerViewer() : QObject(nullptr), m_enabled(CS::AutoSteer::enable()->value())
{
    svCheckConnected(
        connect(steer(), &VaxmorModuleInterface_Qt::probeFinished, this, &AutoSteerViewer::handleHaveDeviceRxd));
}

// Computes the circle that leaves the reference point along the heading and is off by e at the
// look-ahead distance. With lookAhead 10 and e 1 the radius is 101 / 2 = 50.5 m, which gives about
// 19.8 1/km. The sign of e sets the side of the turn; that of lookAhead is lost in the square.
double AutoSteerViewer::dCurvature(double e0, double lookAhead, double e)
{
    if (std::fabs(e0) > kFullTurnError)
        return e0 > 0.0 ? kFullTurnPerKm : -kFullTurnPerKm;
    if (std::fabs(e) < kTinyError)
        e = kTinyError;
    // With lookAhead 0 and e 0.1 the radius is 0.05 m, so 20000 1/km would result and is cut to
    // 8351.75.
    const double radius = (e * e + lookAhead * lookAhead) / (2.0 * e);
    // Near the line at a standstill 2000/e grows without bound; a wrapped field would steer the
    // other way.
    return std::clamp(1.0 / (radius / 1000.0), kMinPerKm, kMaxPerKm);
}

double AutoSteerViewer::calculateCurvature() const
{
    FieldModelGuidance& m = guidancePart();
    const CPosition reference = positionPart().position(2);
    const double e0 = m.crossTrack(reference);
    // Past the full-turn limit the result depends on the sign of e0 alone, so the look-ahead point
    // need not be worked out.
    if (std::fabs(e0) > kFullTurnError)
        return dCurvature(e0, 0.0, e0);
    // The setting is multiplied by speed, so the distance grows as the vehicle goes faster. At a
    // standstill it is 0 and the point ahead is the reference point itself.
    const double lookAhead = static_cast<double>(CS::AutoSteer::lookAhead()->value()) * positionPart().dGetSpeed();
    CPosition ahead = reference;
    ahead.vMovePolar(positionPart().dGetBearing(), lookAhead);
    return dCurvature(e0, lookAhead, m.crossTrack(ahead));
}

void AutoSteerViewer::handleEnableChanged(bool enabled)
{
    m_enabled = enabled;
}

void AutoSteerViewer::handleGuidancePatternChanged()
{
    disengageAutoSteer();
}

void AutoSteerViewer::positionHandled()
{
    sendPeriodicInfo();
}

void AutoSteerViewer::statusChanged(CantrelProtocol::ULStatusMask mask)
{
    if (m_statusKnown && mask == m_lastStatus)
        return;
    const CantrelProtocol::ULStatusMask previous = m_lastStatus;
    m_lastStatus = mask;
    m_statusKnown = true;
    // Only the change from not engaged to engaged sounds: 0x000 to 0x001 plays, while 0x001 to
    // 0x003 does not, since the engaged bit was already set.
    if (!(previous & kEngaged) && (mask & kEngaged))
        QMSoundManager::QuenmarkSoundManager::instance()->play(QMSoundManager::Sound3);
}

void AutoSteerViewer::handleGpsQualityChanged(int quality)
{
    // Qualities 4 and 5 are the two RTK states of a GGA report, fixed and float, and a switch
    // between them keeps permission. Any other pair withdraws it, including the first report,
    // which is compared with 0.
    const bool rtkOnly = (m_lastGpsQuality == 4 && quality == 5) || (m_lastGpsQuality == 5 && quality == 4);
    if (!rtkOnly)
    {
        steer()->sendEngageOkay(false);
        m_disengagePending = true;
    }
    m_lastGpsQuality = quality;
}

void AutoSteerViewer::sendPeriodicInfo()
{
    if (!steer()->deviceCompatible(false, -1))
        return;
    // Returns before the pending flag is looked at, so a refusal set while steering is disabled is
    // still carried out at the first position after it is enabled.
    if (!m_enabled)
    {
        steer()->sendEngageOkay(false);
        return;
    }
    FieldModelGuidance& m = guidancePart();
    // The checks stop at the first failure, so the guideline is consulted only with an active job,
    // usable GPS and guidance present.
    const bool permitted = [&]
    {
        if (!QMJM::manager().jobActive() || !positionPart().haveUsableGps() || !m.haveGuidance())
            return false;
        // Except in ExtendHeading mode, the reference point must lie on the guideline.
        if (CS::GenericGuidance::curvedABContinuationMode()->value() != CGuideCurvedAB::ExtendHeading &&
            !m.onGuideline(positionPart().position(2)))
            return false;
        return !steer()->engagePrevented();
    }();
    // Comes before the normal send, so even when all conditions hold this position sends a refusal
    // with zero curvature. Permission can be granted at the next one at the earliest.
    if (m_disengagePending)
    {
        m_disengagePending = false;
        steer()->sendEngageOkay(false);
        steer()->sendCurvature(0.0f);
        return;
    }
    steer()->sendEngageOkay(permitted);
    // The curvature is worked out only when permitted, which also ensures that there is guidance
    // to measure against.
    steer()->sendCurvature(permitted ? static_cast<float>(calculateCurvature()) : 0.0f);
}

void AutoSteerViewer::disengageAutoSteer()
{
    // Without a screen the port shows nothing.
    if (steer()->engine().ulGetStatus() & kEngaged)
        Operator::port().tell({Operator::Kind::Warning, tr("Warning"), tr("Auto Steering Disengaged"), 1.0F, 1.0F,
                               8.0F, Operator::PRIORITY_NORMAL});
    // Sent at once rather than at the next position, and also when the controller is not engaged;
    // only the warning depends on that.
    steer()->sendEngageOkay(false);
    m_disengagePending = true;
}

void AutoSteerViewer::handlePowerDown(int stage)
{
    // Other power-down stages leave permission as it is.
    if (stage != LibPlatformHardware::PowerDownStage::OutputsOff)
        return;
    steer()->sendEngageOkay(false);
    m_disengagePending = true;
}

void AutoSteerViewer::handleHaveDeviceRxd(bool haveDevice, bool compatibleDevice)
{
    // Armed once: a later probe must not double every reaction.
    if (!(haveDevice && compatibleDevice) || m_armed)
        return;
    m_armed = true;
    VaxmorModules::AutoSteerProvider* p = steer();
    // The connections from here to the enable setting cover what can make a granted line or
    // position stale. Most lead straight to disengageAutoSteer; a new guidance signal that can
    // change the line needs one too.
    svCheckConnected(connect(&guidancePart(), &FieldModelGuidance::guidancePatternChanged, this,
                             &AutoSteerViewer::handleGuidancePatternChanged));
    svCheckConnected(
        connect(&positionPart(), &FieldModelPosition::positionHandled, this, &AutoSteerViewer::positionHandled));
    svCheckConnected(connect(&positionPart(), &FieldModelPosition::gpsQualityChanged, this,
                             &AutoSteerViewer::handleGpsQualityChanged));
    svCheckConnected(connect(LibPlatformHardware::gpsNotifier(), &LibPlatformHardware::GpsNotifier::lostGga, this,
                             &AutoSteerViewer::disengageAutoSteer));
    svCheckConnected(
        connect(&boomPart(), &FieldModelBoom::guidanceWidthChanged, this, &AutoSteerViewer::disengageAutoSteer));
    svCheckConnected(connect(&guidancePart(), &FieldModelGuidance::straightABGuidelineChanged, this,
                             &AutoSteerViewer::disengageAutoSteer));
    svCheckConnected(connect(&guidancePart(), &FieldModelGuidance::curvedABGuidelineChanged, this,
                             &AutoSteerViewer::disengageAutoSteer));
    svCheckConnected(connect(&guidancePart(), &FieldModelGuidance::circleGuidelineChanged, this,
                             &AutoSteerViewer::disengageAutoSteer));
    svCheckConnected(connect(&guidancePart(), &FieldModelGuidance::straightABGuidelineMoved, this,
                             &AutoSteerViewer::disengageAutoSteer));
    svCheckConnected(connect(&guidancePart(), &FieldModelGuidance::curvedABGuidelineMoved, this,
                             &AutoSteerViewer::disengageAutoSteer));
    svCheckConnected(
        connect(CS::AutoSteer::enable(), &CS::SettingsValueBool::changed, this, &AutoSteerViewer::handleEnableChanged));

    // The minimum duties go out only with the whole configuration.
    using Float = CS::SettingsValueRangeFloat;
    using Int = CS::SettingsValueRangeInt;
    using Provider = VaxmorModules::AutoSteerProvider;
    // These bypass this object: the provider sends the one changed value without the rest of the
    // configuration. The one-argument overload of changed matches the provider's parameter.
    svCheckConnected(
        connect(CS::AutoSteer::lookAhead(), QOverload<float>::of(&Float::changed), p, &Provider::sendLookahead));
    svCheckConnected(connect(CS::AutoSteer::aggressiveness(), QOverload<float>::of(&Float::changed), p,
                             &Provider::sendAggressiveness));
    svCheckConnected(
        connect(CS::AutoSteer::sensitivity(), QOverload<int>::of(&Int::changed), p, &Provider::sendSensitivity));
    svCheckConnected(
        connect(CS::AutoSteer::valveGain(), QOverload<float>::of(&Float::changed), p, &Provider::sendProportionalGain));
    svCheckConnected(connect(CS::AutoSteer::steerType(),
                             QOverload<EVehicleTypes>::of(&CS::SettingsValueEnumEVehicleTypes::changed), p,
                             &Provider::sendVehicleType));
    svCheckConnected(
        connect(CS::Vehicle::antennaHeight(), QOverload<float>::of(&Float::changed), p, &Provider::sendAntennaHeight));
    svCheckConnected(
        connect(CS::AutoSteer::valveFrequency(), QOverload<int>::of(&Int::changed), p, &Provider::sendValveFrequency));
    svCheckConnected(
        connect(CS::AutoSteer::maxDuty(), QOverload<float>::of(&Float::changed), p, &Provider::sendValveMaxDuty));
    svCheckConnected(connect(CS::AutoSteer::valveType(),
                             QOverload<EScmValveTypes_t>::of(&CS::SettingsValueEnumEScmValveTypes_t::changed), p,
                             &Provider::sendValveType));
    svCheckConnected(
        connect(CS::AutoSteer::steerWheelSensorType(),
                QOverload<ESteeringWheelSensorType_t>::of(&CS::SettingsValueEnumESteeringWheelSensorType_t::changed), p,
                &Provider::sendSteerWheelSensorType));
    svCheckConnected(
        connect(CS::AutoSteer::useAngleSensor(), &CS::SettingsValueBool::changed, p, &Provider::sendUseAngleSensor));

    svCheckConnected(connect(LibPlatformHardware::powerNotifier(),
                             QOverload<int>::of(&LibPlatformHardware::PowerNotifier::powerDown), this,
                             &AutoSteerViewer::handlePowerDown));
    svCheckConnected(connect(p, &Provider::statusChanged, this, &AutoSteerViewer::statusChanged));
    // Comes after the setting connections, so a setting changed later is passed on individually.
    sendConfig();
}

// Sends thirteen settings with twelve pauses of at least 1 ms between them, so the calling thread
// is blocked for 12 ms or more. A setting added here needs its own pause before the next send.
void AutoSteerViewer::sendConfig()
{
    VaxmorModules::AutoSteerProvider* p = steer();
    p->sendAggressiveness(CS::AutoSteer::aggressiveness()->value());
    vPause();
    p->sendLookahead(CS::AutoSteer::lookAhead()->value());
    vPause();
    p->sendProportionalGain(CS::AutoSteer::valveGain()->value());
    vPause();
    p->sendSensitivity(CS::AutoSteer::sensitivity()->value());
    vPause();
    p->sendVehicleType(CS::AutoSteer::steerType()->value());
    vPause();
    p->sendAntennaHeight(CS::Vehicle::antennaHeight()->value());
    vPause();
    p->sendValveFrequency(CS::AutoSteer::valveFrequency()->value());
    vPause();
    p->sendValveMaxDuty(CS::AutoSteer::maxDuty()->value());
    vPause();
    p->sendValveMinDutyLeft(CS::AutoSteer::minDutyLeft()->value());
    vPause();
    p->sendValveMinDutyRight(CS::AutoSteer::minDutyRight()->value());
    vPause();
    p->sendValveType(CS::AutoSteer::valveType()->value());
    vPause();
    p->sendSteerWheelSensorType(CS::AutoSteer::steerWheelSensorType()->value());
    vPause();
    p->sendUseAngleSensor(CS::AutoSteer::useAngleSensor()->value());
}
