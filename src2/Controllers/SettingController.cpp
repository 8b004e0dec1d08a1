/*
 * Carries the stored settings into the field model and the hardware providers, at construction and
 * again when they change. Changes to the boom's layout lead to setupBoom(), which rereads the
 * settings, picks the layout for the current boom type and refills the model under one deferral.
 * Delays and overlap mode have lighter slots that send a single value. Steering settings go
 * straight to the steering provider, GPS settings to the model and the platform, and camera
 * settings to the video selector. The boom slots ignore the value a signal carries and read the
 * settings afresh.
 */
#include "Controllers/SettingController.h"

#include "Common/OperatorPort.h"
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/JobSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/BacklightArbitrator.h"
#include "HardwareQt/CameraSelector.h"
#include "HardwareQt/PvaProvider.h"
#include "Controllers/FieldModelTarget.h"
#include "Model/RateControlModel.h"
#include "Nozzle/VaxmorTipTable.h"
#include "Platform/BoardDevices.h"
#include "Platform/GpsControl.h"
#include "Platform/ImageHub.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace CS = ConfigSettings;

namespace
{
// Opens a boom-update deferral for a scope, so the model rebuilds the boom once at the end.
class DeferScope
{
public:
    // Begin and end are tied to the object's life, so an early return or an exception still closes
    // the deferral.
    explicit DeferScope(FieldModelTarget& model) : m_model(model) { m_model.beginDeferUpdate(); }
    ~DeferScope() { m_model.endDeferUpdate(); }
    // A copy would end the same deferral twice.
    DeferScope(const DeferScope&) = delete;
    DeferScope& operator=(const DeferScope&) = delete;

private:
    FieldModelTarget& m_model;
};

double width(int i)
{
    return static_cast<double>(CS::BoomCommon::sectionWidth(i)->value());
}

// Section k takes the settings of section i, from both ends towards the middle.
template <class Copy> void mirror(int n, Copy copy)
{
    // Nothing is copied unless the boom is set as symmetric and has two sections or more. With n =
    // 5, section 0 goes to 4 and 1 to 3, and the middle section 2 keeps its own values.
    if (!CS::BoomCommon::symmetricBoom()->value() || n < 2)
        return;
    for (int i = 0, k = n - 1; i < k; ++i, --k)
        copy(i, k);
}

// Writes to the stored setting, not just to the model, so a width entered for the far half is
// replaced.
void mirrorWidth(int i, int k)
{
    CS::BoomCommon::sectionWidth(k)->setValue(CS::BoomCommon::sectionWidth(i)->value());
}

// The settings the straight and the staggered boom share, by group.
struct LinearBoom
{
    const char* logLine;
    CS::SettingsValueBool* behindAntenna;
    CS::SettingsValueRangeFloat* backset;
    CS::SettingsValueRangeDouble* delayOn;
    CS::SettingsValueRangeDouble* delayOff;
    CS::SettingsValueEnumCSwathManagerEOverlapMode* overlapMode;
    CS::SettingsValueBool* protectValves;
    CS::SettingsValueRangeFloat* valveProtectionDelay;
    // Brings in the per-section offsets, which are then mirrored and sent as section backsets.
    bool staggered;
};

// The values are matched to the struct by position. The two delays share a type, so swapping them
// would compile. The members point at settings, so the values are read at the time of use.
LinearBoom straightBoom()
{
    return {"SettingController::setupStraightBoom",
            CS::StraightBoom::implementBehindAntenna(),
            CS::StraightBoom::implementBackset(),
            CS::StraightBoom::delayOn(),
            CS::StraightBoom::delayOff(),
            CS::StraightBoom::overlapMode(),
            CS::StraightBoom::protectValves(),
            CS::StraightBoom::valveProtectionDelay(),
            false};
}

LinearBoom staggeredBoom()
{
    return {"SettingController::setupStaggeredBoom",
            CS::StaggeredBoom::implementBehindAntenna(),
            CS::StaggeredBoom::implementBackset(),
            CS::StaggeredBoom::delayOn(),
            CS::StaggeredBoom::delayOff(),
            CS::StaggeredBoom::overlapMode(),
            CS::StaggeredBoom::protectValves(),
            CS::StaggeredBoom::valveProtectionDelay(),
            true};
}

void setupLinearBoom(FieldModelTarget& model, const LinearBoom& boom, bool deviceDetected, int n, int maxSections)
{
    std::cout << boom.logLine << std::endl;
    // Mirroring has to come first, because the section count and the widths below are read back
    // from the settings it writes.
    mirror(n,
           [&](int i, int k)
           {
               mirrorWidth(i, k);
               if (boom.staggered)
                   CS::StaggeredBoom::sectionOffset(k)->setValue(CS::StaggeredBoom::sectionOffset(i)->value());
           });
    // Widths 0, 0, 3, 3, 0 give zeros = 2 and run = 2, so settings 2 and 3 become model sections 0
    // and 1.
    const auto [zeros, run] = SettingController::countLeadingSections(n);
    model.setBoomBackset(
        SettingController::signedMagnitude(boom.behindAntenna->value(), static_cast<double>(boom.backset->value())));
    // With a controller the boom gets no more sections than that controller handles; without one
    // it is a single section.
    model.setBoomSections(deviceDetected ? std::min(maxSections, run) : 1);
    model.setNumZeroWidthSections(zeros);
    // The whole run goes to the model, even past the sections it was given.
    for (int i = zeros; i < zeros + run; ++i)
    {
        const int j = i - zeros;
        model.setSectionWidth(j, width(i));
        model.setSectionBackset(j, boom.staggered ? static_cast<double>(CS::StaggeredBoom::sectionOffset(i)->value())
                                                  : 0.0);
        // Both linear booms send a length of 0, which also replaces a length left behind by a
        // spreader.
        model.setSectionLength(j, 0.0);
    }
    // With no controller there is no switching lag to allow for, so both delays are sent as 0.
    model.setDelayOffTime(deviceDetected ? boom.delayOff->value() : 0.0);
    model.setDelayOnTime(deviceDetected ? boom.delayOn->value() : 0.0);
    model.setOverlapMode(boom.overlapMode->value());
    model.setAbscTestPointMultiplier(CS::abscTestPointMultiplier()->value());
    // The model has no separate switch for valve protection here; turned off, it is sent as a
    // delay of 0.
    model.setValveProtectionDelay(boom.protectValves->value() ? boom.valveProtectionDelay->value() : 0.0F);
}
} // namespace

// Picks the changed() overload that carries Arg, which must match the signal's parameter type
// exactly or the cast does not compile. The slot may take fewer arguments than the signal. The
// connection is direct, so the slot has finished before the setting's emit returns.
template <class Arg, class Setting, class Receiver, class Slot>
void SettingController::watch(Setting* setting, Receiver* receiver, Slot slot)
{
    svCheckConnected(
        connect(setting, static_cast<void (Setting::*)(Arg)>(&Setting::changed), receiver, slot, Qt::DirectConnection));
}

// A null model selects the shared one from modelTarget(). Only a reference is kept, so a model
// passed in must outlive the controller.
SettingController::SettingController(FieldModelTarget* model)
    : QObject(nullptr), m_model(model ? *model : FieldModelTarget::modelTarget())
{
    // This only connects. The boom is first built when the PVA probe finishes or a boom setting
    // changes.
    connectBoomSettings();

    // The current guidance values are pushed by hand, since the connections made below report
    // later changes only.
    m_model.setCurvedABContinuationStyle(CS::GenericGuidance::curvedABContinuationMode()->value());
    // At start-up whatever the steering state; changes go through handleLookAhead().
    m_model.setLookAhead(CS::GenericGuidance::lookAhead()->value());
    m_model.setAppliedTolerance(CS::appliedDataTolerance()->value());
    m_model.setGuidancePattern(CS::GenericGuidance::guidancePattern()->value());
    m_model.setGuidanceWidth(CS::GenericGuidance::guidanceWidth()->value());
    connectGuidanceSettings();

    // The steering module gets these values from its own set-up; only changes are pushed.
    connectSteeringSettings();
    connectGpsSettings();
    connectCameraSettings();

    watch<QString>(CS::TipInfo::currentTip(), this, &SettingController::currentTipChanged);
    currentTipChanged(CS::TipInfo::currentTip()->value());

    LibPlatformHardware::BacklightArbitrator* backlight = LibPlatformHardware::backlightArbitrator();
    watch<int>(CS::Console::lcdBrightness(), backlight, &LibPlatformHardware::BacklightArbitrator::setBrightness);
    backlight->setBrightness(CS::Console::lcdBrightness()->value());
    // The floor depends on the board and the display, not on a setting, so it is given once and
    // not watched.
    backlight->setMinBrightness(minimumBrightness());
}

void SettingController::connectBoomSettings()
{
    // The section count and the delays depend on whether a controller is there, so the boom is
    // built again once the probe has an answer.
    svCheckConnected(connect(VaxmorModules::pvaProvider(), &VaxmorModules::PvaProvider::probeFinished, this,
                             &SettingController::setupBoom, Qt::DirectConnection));
    watch<AppliedPaths::BoomType>(CS::BoomCommon::boomType(), this, &SettingController::setupBoom);
    watch<bool>(CS::BoomCommon::symmetricBoom(), this, &SettingController::setupBoom);
    watch<int>(CS::BoomCommon::boomSections(), this, &SettingController::setupBoom);
    // Watches the widths up to kMaxSections, not just those in use, so raising the section count
    // needs no new connections.
    for (int i = 0; i < kMaxSections; ++i)
        watch<float>(CS::BoomCommon::sectionWidth(i), this, &SettingController::setupBoom);
    watch<double>(CS::abscTestPointMultiplier(), this, &SettingController::setupBoom);
    watch<float>(CS::BoomCommon::lateralImplementOffset(), this, &SettingController::setupBoom);

    // Both groups are watched whatever the boom type is, and the type is looked up when a slot
    // runs. Changing the type therefore needs no reconnecting.
    for (const LinearBoom& boom : {straightBoom(), staggeredBoom()})
    {
        if (boom.staggered)
            for (int i = 0; i < kMaxSections; ++i)
                watch<float>(CS::StaggeredBoom::sectionOffset(i), this, &SettingController::setupBoom);
        watch<bool>(boom.behindAntenna, this, &SettingController::setupBoom);
        watch<float>(boom.backset, this, &SettingController::setupBoom);
        // The delays and the overlap mode are single model values, so they skip the full rebuild
        // that the geometry settings need.
        watch<double>(boom.delayOn, this, &SettingController::delayOnChanged);
        watch<double>(boom.delayOff, this, &SettingController::delayOffChanged);
        watch<CSwathManager::EOverlapMode>(boom.overlapMode, this, &SettingController::overlapModeChanged);
        watch<bool>(boom.protectValves, this, &SettingController::setupBoom);
        watch<float>(boom.valveProtectionDelay, this, &SettingController::setupBoom);
    }

    for (int i = 0; i < kMaxSections; ++i)
    {
        watch<float>(CS::SpreaderBoom::sectionStartOffset(i), this, &SettingController::setupBoom);
        watch<float>(CS::SpreaderBoom::sectionStopOffset(i), this, &SettingController::setupBoom);
        watch<double>(CS::SpreaderBoom::sectionLength(i), this, &SettingController::setupBoom);
        watch<double>(CS::SpreaderBoom::sectionBackset(i), this, &SettingController::setupBoom);
    }
    watch<AppliedPaths::SpreaderSetup>(CS::SpreaderBoom::setupType(), this, &SettingController::setupBoom);
    watch<float>(CS::SpreaderBoom::startDistance(), this, &SettingController::setupBoom);
    watch<float>(CS::SpreaderBoom::stopDistance(), this, &SettingController::setupBoom);
    watch<float>(CS::SpreaderBoom::antennaToDispersalMechanismDistance(), this, &SettingController::setupBoom);
    watch<double>(CS::SpreaderBoom::delayOn(), this, &SettingController::delayOnChanged);
    watch<double>(CS::SpreaderBoom::delayOff(), this, &SettingController::delayOffChanged);
    watch<CSwathManager::EOverlapMode>(CS::SpreaderBoom::overlapMode(), this, &SettingController::overlapModeChanged);
    watch<bool>(CS::SpreaderBoom::protectValves(), this, &SettingController::setupBoom);
    watch<float>(CS::SpreaderBoom::valveProtectionDelay(), this, &SettingController::setupBoom);
    watch<double>(CS::SpreaderBoom::spreadBackset(), this, &SettingController::setupBoom);
}

void SettingController::connectGuidanceSettings()
{
    // The lambdas hold this plain pointer to the model. Passing the controller as context ends the
    // connections when the controller is destroyed.
    FieldModelTarget* model = &m_model;
    svCheckConnected(connect(CS::GenericGuidance::guidanceWidth(),
                             QOverload<double>::of(&CS::SettingsValueRangeDouble::changed), this,
                             [model](double w) { model->setGuidanceWidth(w); }));
    svCheckConnected(
        connect(CS::GenericGuidance::curvedABContinuationMode(),
                QOverload<CGuideCurvedAB::EContinuationStyle>::of(
                    &CS::SettingsValueEnumCGuideCurvedABEContinuationStyle::changed),
                this, [model](CGuideCurvedAB::EContinuationStyle s) { model->setCurvedABContinuationStyle(s); }));
    // Look-ahead needs a slot of its own instead of a plain forward, because engaged steering
    // turns it to 0.
    watch<double>(CS::GenericGuidance::lookAhead(), this, &SettingController::handleLookAhead);
    svCheckConnected(connect(CS::appliedDataTolerance(), QOverload<double>::of(&CS::SettingsValueRangeDouble::changed),
                             this, [model](double t) { model->setAppliedTolerance(t); }));
    svCheckConnected(
        connect(CS::GenericGuidance::guidancePattern(),
                QOverload<Guidance::EGuidePattern>::of(&CS::SettingsValueEnumGuidanceEGuidePattern::changed), this,
                [model](Guidance::EGuidePattern p) { model->setGuidancePattern(p); }));
}

void SettingController::connectSteeringSettings()
{
    using VaxmorModules::AutoSteerProvider;
    AutoSteerProvider* steer = VaxmorModules::autoSteer();
    // The provider itself is the receiver, so a new value reaches it without passing through this
    // controller.
    watch<float>(CS::AutoSteer::valveGain(), steer, &AutoSteerProvider::sendProportionalGain);
    watch<float>(CS::AutoSteer::aggressiveness(), steer, &AutoSteerProvider::sendAggressiveness);
    watch<float>(CS::AutoSteer::lookAhead(), steer, &AutoSteerProvider::sendLookahead);
    watch<int>(CS::AutoSteer::sensitivity(), steer, &AutoSteerProvider::sendSensitivity);
    watch<EVehicleTypes>(CS::AutoSteer::steerType(), steer, &AutoSteerProvider::sendVehicleType);
    watch<float>(CS::AutoSteer::maxDuty(), steer, &AutoSteerProvider::sendValveMaxDuty);
    watch<float>(CS::AutoSteer::minDutyLeft(), steer, &AutoSteerProvider::sendValveMinDutyLeft);
    watch<float>(CS::AutoSteer::minDutyRight(), steer, &AutoSteerProvider::sendValveMinDutyRight);
    watch<int>(CS::AutoSteer::valveFrequency(), steer, &AutoSteerProvider::sendValveFrequency);
    // Engaging or disengaging arrives as a status change, so the model's look-ahead is worked out
    // again each time.
    svCheckConnected(connect(steer, &AutoSteerProvider::statusChanged, this, &SettingController::handleLookAhead));
}

void SettingController::connectGpsSettings()
{
    const auto port = CS::GPS::port()->value();
    // The platform restarts the GPS service itself; no wait message this early.
    if (LibPlatform::GPS::getMountingLocation() != port)
        LibPlatform::GPS::setMountingLocation(port);
    // Start-up only tells the model; restarting the service is left to
    // handleGpsRequirementChanged().
    updateGpsRequirements();
    watch<LibPlatform::GPS::GpsRequirement>(CS::GPS::requirement(), this,
                                            &SettingController::handleGpsRequirementChanged);
    watch<LibPlatform::GPS::MountingLocation>(CS::GPS::port(), this, &SettingController::handleGpsPortChanged);
    // Both ends are included, which makes 39 settings, all served by one slot.
    for (int prn = 120; prn <= 158; ++prn)
        watch<bool>(CS::GPS::enablePrn(prn), this, &SettingController::updatePrnConfig);
}

void SettingController::connectCameraSettings()
{
    // Nothing is restored during construction; that waits for the probe or for a change to one of
    // the camera settings below.
    svCheckConnected(connect(VaxmorModules::cameraSelector(), &VaxmorModules::CameraSelector::probeFinished, this,
                             &SettingController::restoreVideoSettings));
    // The logo setting is read when the cameras are restored, not watched.
    for (int i = 0; i < kCameras; ++i)
    {
        watch<bool>(CS::Cameras::flipped(i), this, &SettingController::restoreVideoSettings);
        watch<bool>(CS::Cameras::mirrored(i), this, &SettingController::restoreVideoSettings);
        watch<bool>(CS::Cameras::activated(i), this, &SettingController::restoreVideoSettings);
    }
}

// Serves the overlap settings of all three boom groups. A change in a group that is not in use
// just sends the current type's value again, so it cannot reach the model. An unknown type leaves
// the model as it is.
void SettingController::overlapModeChanged()
{
    switch (CS::BoomCommon::boomType()->value())
    {
    case AppliedPaths::StraightType:
        m_model.setOverlapMode(CS::StraightBoom::overlapMode()->value());
        break;
    case AppliedPaths::SpreaderType:
        m_model.setOverlapMode(CS::SpreaderBoom::overlapMode()->value());
        break;
    case AppliedPaths::StaggeredType:
        m_model.setOverlapMode(CS::StaggeredBoom::overlapMode()->value());
        break;
    default:
        break;
    }
}

// Whichever group's delay changed, the current boom type's value applies.
void SettingController::delayOnChanged()
{
    switch (CS::BoomCommon::boomType()->value())
    {
    case AppliedPaths::StraightType:
        m_model.setDelayOnTime(CS::StraightBoom::delayOn()->value());
        break;
    case AppliedPaths::SpreaderType:
        m_model.setDelayOnTime(CS::SpreaderBoom::delayOn()->value());
        break;
    case AppliedPaths::StaggeredType:
        m_model.setDelayOnTime(CS::StaggeredBoom::delayOn()->value());
        break;
    default:
        break;
    }
}

// Follows the same rule as delayOnChanged(): the boom type in use decides which group is read, and
// an unknown type changes nothing.
void SettingController::delayOffChanged()
{
    switch (CS::BoomCommon::boomType()->value())
    {
    case AppliedPaths::StraightType:
        m_model.setDelayOffTime(CS::StraightBoom::delayOff()->value());
        break;
    case AppliedPaths::SpreaderType:
        m_model.setDelayOffTime(CS::SpreaderBoom::delayOff()->value());
        break;
    case AppliedPaths::StaggeredType:
        m_model.setDelayOffTime(CS::StaggeredBoom::delayOff()->value());
        break;
    default:
        break;
    }
}

void SettingController::handleLookAhead()
{
    VaxmorModules::AutoSteerProvider* steer = VaxmorModules::autoSteer();
    // Steering does its own look-ahead while engaged.
    const bool engaged = steer->deviceCompatible(false, -1) && (steer->engine().ulGetStatus() & 0x1U) != 0;
    // Engaged means a compatible device with status bit 0 set: status 5 counts, 4 does not. The
    // device test comes first, so the engine's status is not read without one. On disengaging, the
    // stored distance returns.
    m_model.setLookAhead(engaged ? 0.0 : CS::GenericGuidance::lookAhead()->value());
}

void SettingController::handleGpsPortChanged()
{
    // The new port is committed before the receiver is switched over.
    CS::commitAll();
    // The notice must be held in a variable: it stays up until the end of the function, which
    // covers the slow call below. Dropping the returned pointer would close it at once.
    const auto wait = Operator::port().wait(QString(), tr("Initializing GPS receiver, please wait..."));
    LibPlatform::GPS::setMountingLocation(CS::GPS::port()->value());
}

void SettingController::handleGpsRequirementChanged()
{
    // The model and the stored settings both carry the new requirement before the service
    // restarts.
    updateGpsRequirements();
    CS::commitAll();
    const auto wait = Operator::port().wait(QString(), tr("Initializing GPS receiver, please wait..."));
    // Changing the requirement needs this explicit restart, whereas a port change makes the
    // platform restart the service itself.
    LibPlatform::GPS::restartGpsService();
}

void SettingController::updateGpsRequirements()
{
    const LibPlatform::GPS::GpsRequirement r = CS::GPS::requirement()->value();
    // The two flags exclude each other; a requirement that is neither of these sends both as
    // false, which means no restriction to one kind.
    m_model.setGpsRequirements(r == LibPlatform::GPS::GpsUncorrOnly, r == LibPlatform::GPS::GpsDiffOnly);
}

// A satellite's enable setting is on disk as soon as it changes.
void SettingController::updatePrnConfig(bool)
{
    CS::commitAll();
}

void SettingController::restoreVideoSettings()
{
    VideoSelectorProtocol::CCameraList cameras;
    // Settings count cameras from 0 and the selector from 1, so an active setting 2 selects input
    // 3.
    for (int i = 0; i < kCameras; ++i)
        if (CS::Cameras::activated(i)->value())
            cameras.insert(i + 1);
    // The selector is never handed an empty list; with no camera active it gets input 0 alone.
    if (cameras.empty())
        cameras.insert(0);
    VaxmorModules::CameraSelector* selector = VaxmorModules::cameraSelector();
    selector->selectInputs(cameras);

    if (!selector->haveDevice(false, -1))
    {
        // Without a video selector the K27 board shows camera 1 on its own input.
        if (LibPlatform::Board::getBoardType() == LibPlatform::Board::K27Board)
        {
            LibPlatform::ImageHub::setVideoFlipped(CS::Cameras::flipped(0)->value());
            LibPlatform::ImageHub::setVideoMirrored(CS::Cameras::mirrored(0)->value());
        }
        // The flip, mirror and logo commands below go to the selector device, so there is nothing
        // more to send without one.
        return;
    }
    // Sent for inactive cameras too, so their orientation is already set when they are selected
    // later.
    for (int n = 1; n <= kCameras; ++n)
        selector->selector().vSetFlipped(n, CS::Cameras::flipped(n - 1)->value());
    for (int n = 1; n <= kCameras; ++n)
        selector->selector().vSetMirrored(n, CS::Cameras::mirrored(n - 1)->value());
    selector->selector().vSetShowLogo(CS::Cameras::showVaxmorLogo()->value());
}

void SettingController::currentTipChanged(const QString& modelName)
{
    const QByteArray name = modelName.toUtf8();
    const int index = VaxmorTipTable::findTip(name.constData());
    // A name that is not in the table leaves the rate model with the tip it had.
    if (index < 0 || index >= VaxmorTipTable::I_TIP_COUNT)
        return;
    VaxmorTipTable::VaxmorTipInfo tip{};
    VaxmorTipTable::getTipInfo(tip, index);
    RateControlModel::model().setTipInfo(tip);
}

// The board decides first, and only the K27 board looks at the display: QVGA gives 10, SVGA 1 and
// other displays 50. An unknown board gets the highest floor, 100.
int SettingController::minimumBrightness(int boardType, int displayType)
{
    switch (boardType)
    {
    case LibPlatform::Board::K27Board:
        if (displayType == Geometry::QVGA)
            return 10;
        if (displayType == Geometry::SVGA)
            return 1;
        return 50;
    case LibPlatform::Board::TalvikBoard:
    case LibPlatform::Board::LurBoard:
        return 25;
    default:
        return 100;
    }
}

int SettingController::minimumBrightness()
{
    return minimumBrightness(LibPlatform::Board::getBoardType(), Geometry::displayType());
}

// Counts the zero-width sections at the start and then the unbroken run of wider ones. The first
// gap ends the count, so sections behind it are left out: widths 0, 2, 2, 0, 2 give {1, 2}. If all
// widths are zero the result is {n, 0}, and n = 0 gives {0, 0}.
std::pair<int, int> SettingController::countLeadingSections(int n)
{
    int zeros = 0;
    int run = 0;
    for (int i = 0; i < n; ++i)
    {
        const double w = width(i);
        if (run == 0)
        {
            if (w < kZeroWidth)
                ++zeros;
            else
                run = 1;
        }
        else if (w > kZeroWidth)
            ++run;
        else
            break;
    }
    return {zeros, run};
}

// The flag alone decides the sign, whatever sign was stored: -2 behind the antenna gives 2, and 2
// ahead of it gives -2.
double SettingController::signedMagnitude(bool behind, double value)
{
    return behind ? std::fabs(value) : -std::fabs(value);
}

void SettingController::setupBoom()
{
    // Covers the calls below, including those in the layout functions, and closes when this
    // function returns.
    DeferScope defer(m_model);
    VaxmorModules::PvaProvider* pva = VaxmorModules::pvaProvider();
    const bool deviceDetected = pva->haveDevice(false, 1000) && pva->deviceCompatible(false, 1000);
    // Without a compatible controller the boom counts as one section. Mirroring then does nothing,
    // so the stored settings of the other sections are left alone.
    int numSections = 1;
    int maxSections = 1;
    if (deviceDetected)
    {
        numSections = CS::BoomCommon::boomSections()->value();
        maxSections = pva->activeProviderSections();
    }
    // The section count is used as an index into the per-section settings, so it must not pass
    // kMaxSections even if the stored count or the controller reports more.
    numSections = std::min(numSections, kMaxSections);
    maxSections = std::min(maxSections, kMaxSections);
    m_model.setLateralGuidePointOffset(static_cast<double>(CS::BoomCommon::lateralImplementOffset()->value()));
    switch (CS::BoomCommon::boomType()->value())
    {
    case AppliedPaths::StraightType:
        setupStraightBoom(deviceDetected, numSections, maxSections);
        break;
    case AppliedPaths::SpreaderType:
        setupSpreaderBoom(deviceDetected, numSections, maxSections);
        break;
    case AppliedPaths::StaggeredType:
        setupStaggeredBoom(deviceDetected, numSections, maxSections);
        break;
    // An unknown type keeps the previous sections, though the lateral offset has already been
    // sent.
    default:
        break;
    }
}

void SettingController::setupStraightBoom(bool deviceDetected, int numSections, int maxSections)
{
    setupLinearBoom(m_model, straightBoom(), deviceDetected, numSections, maxSections);
}

void SettingController::setupStaggeredBoom(bool deviceDetected, int numSections, int maxSections)
{
    setupLinearBoom(m_model, staggeredBoom(), deviceDetected, numSections, maxSections);
}

void SettingController::setupSpreaderBoom(bool deviceDetected, int numSections, int maxSections)
{
    namespace SB = CS::SpreaderBoom;
    std::cout << "SettingController::setupSpreaderBoom" << std::endl;
    // A second deferral nested inside the one setupBoom() holds; it ends first, and the outer one
    // ends after it.
    DeferScope defer(m_model);
    const int n = numSections;
    // The first section is the reference, without offsets.
    SB::sectionStartOffset(0)->setValue(0.0F);
    SB::sectionStopOffset(0)->setValue(0.0F);
    SB::sectionBackset(0)->setValue(0.0);
    // Section 0 has just been zeroed, so on a symmetric boom the last section's offsets and
    // backset become 0 as well. Mirroring before the zeroing would copy the old values there.
    mirror(n,
           [](int i, int k)
           {
               mirrorWidth(i, k);
               SB::sectionStartOffset(k)->setValue(SB::sectionStartOffset(i)->value());
               SB::sectionStopOffset(k)->setValue(SB::sectionStopOffset(i)->value());
               SB::sectionBackset(k)->setValue(SB::sectionBackset(i)->value());
               SB::sectionLength(k)->setValue(SB::sectionLength(i)->value());
           });
    const auto [zeros, run] = countLeadingSections(n);
    m_model.setNumZeroWidthSections(zeros);
    // Adds up all n sections, including any behind a gap that the run leaves out.
    double workingWidth = 0.0;
    for (int i = 0; i < n; ++i)
        workingWidth += width(i);
    std::cout << "calculated workingWidth -> " << workingWidth << std::endl;
    const int modelSections = deviceDetected ? std::min(run, maxSections) : 1;
    const double dispersal = static_cast<double>(SB::antennaToDispersalMechanismDistance()->value());

    if (SB::setupType()->value() == AppliedPaths::DefaultSetup)
    {
        m_model.setOverlapMode(SB::overlapMode()->value());
        // In this setup the spread begins a set distance from the dispersal mechanism, so the two
        // distances add up: 4 and 1.5 give 5.5.
        m_model.setBoomBackset(dispersal + SB::spreadBackset()->value());
        m_model.setBoomSections(modelSections);
        for (int i = zeros; i < zeros + run; ++i)
        {
            const int j = i - zeros;
            m_model.setSectionWidth(j, width(i));
            m_model.setSectionBackset(j, SB::sectionBackset(i)->value());
            m_model.setSectionLength(j, SB::sectionLength(i)->value());
        }
        m_model.setDelayOffTime(SB::delayOff()->value());
        m_model.setDelayOnTime(SB::delayOn()->value());
        m_model.setValveProtectionDelay(SB::protectValves()->value() ? SB::valveProtectionDelay()->value() : 0.0F);
    }
    else
    {
        const double startDistance = static_cast<double>(SB::startDistance()->value());
        const double stopDistance = static_cast<double>(SB::stopDistance()->value());
        // Holding the count at 0 or more keeps a negative one from turning into a huge unsigned
        // size.
        std::vector<double> start(static_cast<size_t>(std::max(n, 0)));
        std::vector<double> stop(start.size());
        for (int i = 0; i < n; ++i)
        {
            const double a = static_cast<double>(SB::sectionStartOffset(i)->value());
            const double b = static_cast<double>(SB::sectionStopOffset(i)->value());
            std::cout << "in calculateStartEdgeDist:" << std::endl
                      << "  startDistance -> " << startDistance << std::endl
                      << "  startOffset   -> " << a << std::endl;
            // With dispersal 2, start distance 10, stop distance 4, working width 12 and no
            // offsets, start is 2 + (10 - 6) = 6 and stop is 2 + (6 - 4) = 4.
            start[static_cast<size_t>(i)] = dispersal + ((startDistance + a) - 0.5 * workingWidth);
            stop[static_cast<size_t>(i)] = dispersal + (b + (0.5 * workingWidth - stopDistance));
        }
        // Section 0 decides for the whole boom, as its offsets are 0. Stop 4 lies below start 6 in
        // the example, which gives Overlap0; equal edges or no sections at all stay at Overlap50.
        CSwathManager::EOverlapMode mode = CSwathManager::Overlap50;
        if (n > 0 && stop[0] > start[0])
        {
            mode = CSwathManager::Overlap100;
            std::cout << "  set overlap mode -> 100" << std::endl;
        }
        else if (n > 0 && stop[0] < start[0])
        {
            mode = CSwathManager::Overlap0;
            std::cout << "  set overlap mode -> 0" << std::endl;
        }
        else
            std::cout << "  set overlap mode -> 50" << std::endl;
        m_model.setOverlapMode(mode);

        // With no sections min_element() returns the end iterator, which must not be dereferenced,
        // so 0 is used instead.
        const double minStart = n > 0 ? *std::min_element(start.begin(), start.end()) : 0.0;
        const double minStop = n > 0 ? *std::min_element(stop.begin(), stop.end()) : 0.0;
        // The smallest edge of all sections becomes the boom's line, 4 in the example, so no
        // section backset below can be negative.
        const double boomBackset = std::min(minStart, minStop);
        std::cout << "    (minStartEdgeDist -> " << minStart << ")" << std::endl
                  << "    (minStopEdgeDist  -> " << minStop << ")" << std::endl;
        m_model.setBoomBackset(boomBackset);
        std::cout << "  set boom backset -> " << boomBackset << std::endl;
        m_model.setBoomSections(modelSections);
        for (int i = zeros; i < zeros + run; ++i)
        {
            const int j = i - zeros;
            const size_t s = static_cast<size_t>(i);
            // A section with stop offset 1 in the example has edges 6 and 5: backset 5 - 4 = 1 and
            // length 1. Section 0 gets backset 0 and length 2.
            const double backset = std::min(stop[s], start[s]) - boomBackset;
            const double length = std::fabs(stop[s] - start[s]);
            std::cout << "  setting up section " << j << ":" << std::endl;
            m_model.setSectionWidth(j, width(i));
            std::cout << "    set width -> " << width(i) << std::endl;
            m_model.setSectionBackset(j, backset);
            std::cout << "    set backset -> " << backset << std::endl;
            m_model.setSectionLength(j, length);
            std::cout << "    set length -> " << length << std::endl;
        }
        // Zeros are sent outright, so delays and valve protection left by another setup or boom
        // type do not linger in the model.
        m_model.setDelayOffTime(0.0);
        m_model.setDelayOnTime(0.0);
        m_model.setValveProtectionDelay(0.0F);
    }
    m_model.setAbscTestPointMultiplier(CS::abscTestPointMultiplier()->value());
}
