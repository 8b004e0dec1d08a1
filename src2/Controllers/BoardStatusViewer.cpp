/*
 * Gives pages a single object through which to read and follow the state of the receiver, the
 * steering controller and the other modules. Reports arrive by relay: when a listener connects to
 * one of this class's signals, connectNotify joins that signal to the matching provider signal,
 * once per signal. The getters work without any listener and ask the provider or the GPS functions
 * directly at each call, so the viewer holds no device state of its own. The only thing it
 * remembers is which signals have been relayed.
 */
#include "Controllers/BoardStatusViewer.h"

#include "Controllers/KV9100Settings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/CameraSelector.h"
#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/OrmskerryHandler.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/RateControlProvider.h"
#include "HardwareQt/VorraProvider.h"
#include "Platform/BoardDevices.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <QMetaMethod>
#include <QTimer>

BoardStatusViewer::BoardStatusViewer() : QObject(nullptr) {}

// A provider is made and followed only once someone listens for its reports: a page that shows
// the receiver's state must not bring up the steering controller's provider with it.
void BoardStatusViewer::connectNotify(const QMetaMethod& signal)
{
    // A second listener shares the existing relay; another connection would deliver each report
    // twice.
    if (m_relayed.contains(signal.methodIndex()))
        return;
    // The entry is not taken out again here, so a relay stays in place after its last listener has
    // gone and serves later ones.
    m_relayed.insert(signal.methodIndex());
    using LibPlatformHardware::GpsNotifier;
    using VaxmorModules::AutoSteerProvider;
    using Self = BoardStatusViewer;
    // Compares the signal being connected with one of this class's own. Each branch below joins a
    // provider signal to it, signal to signal, so no slot is needed. Qt calls connectNotify on the
    // sender, here the provider, so these connects do not re-enter this method. A new signal needs
    // its own branch, or its listeners will hear nothing.
    const auto is = [&signal](auto relay) { return signal == QMetaMethod::fromSignal(relay); };
    QMetaObject::Connection c;
    if (is(&Self::ggaQualityChanged))
        c = connect(LibPlatformHardware::gpsNotifier(), &GpsNotifier::ggaQualityChanged, this,
                    &Self::ggaQualityChanged);
    else if (is(&Self::lostGga))
        c = connect(LibPlatformHardware::gpsNotifier(), &GpsNotifier::lostGga, this, &Self::lostGga);
    else if (is(&Self::autoSteerStatusChanged))
        c = connect(VaxmorModules::autoSteer(), &AutoSteerProvider::statusChanged, this, &Self::autoSteerStatusChanged);
    else if (is(&Self::autoSteerProbeFinished))
        c = connect(VaxmorModules::autoSteer(), &VaxmorModuleInterface_Qt::probeFinished, this,
                    &Self::autoSteerProbeFinished);
    else if (is(&Self::disengageInfoChanged))
        c = connect(VaxmorModules::autoSteer(), &AutoSteerProvider::disengageInfoChanged, this,
                    &Self::disengageInfoChanged);
    else if (is(&Self::boomSectionProbeFinished))
        c = connect(VaxmorModules::pvaProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                    &Self::boomSectionProbeFinished);
    else if (is(&Self::cameraSelectorProbeFinished))
        c = connect(VaxmorModules::cameraSelector(), &VaxmorModuleInterface_Qt::probeFinished, this,
                    &Self::cameraSelectorProbeFinished);
    else if (is(&Self::ioModuleProbeFinished))
        c = connect(VaxmorModules::vorraProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                    &Self::ioModuleProbeFinished);
    else if (is(&Self::sasCalStatusChanged))
        c = connect(VaxmorModules::autoSteer(), &AutoSteerProvider::sasCalStatusChanged, this,
                    &Self::sasCalStatusChanged);
    else if (is(&Self::sasCalProgressChanged))
        c = connect(VaxmorModules::autoSteer(), &AutoSteerProvider::sasCalProgressChanged, this,
                    &Self::sasCalProgressChanged);
    else if (is(&Self::sasCalPerformedChanged))
        c = connect(VaxmorModules::autoSteer(), &AutoSteerProvider::sasCalPerformedChanged, this,
                    &Self::sasCalPerformedChanged);
    else if (is(&Self::sasAdjustStatusChanged))
        c = connect(VaxmorModules::autoSteer(), &AutoSteerProvider::sasAdjustStatusChanged, this,
                    &Self::sasAdjustStatusChanged);
    else if (is(&Self::sasAdjustProgressChanged))
        c = connect(VaxmorModules::autoSteer(), &AutoSteerProvider::sasAdjustProgressChanged, this,
                    &Self::sasAdjustProgressChanged);
    else
        return; // QObject's own signals
    // Reached only when a branch has tried to connect; signals without a relay have returned
    // already.
    svCheckConnected(c);
}

bool BoardStatusViewer::onConsoleBoard()
{
    return LibPlatform::Board::isTarget();
}

bool BoardStatusViewer::haveGga() const
{
    return LibPlatformHardware::gpsNotifier()->haveGga();
}

bool BoardStatusViewer::haveVtg() const
{
    return LibPlatformHardware::gpsNotifier()->haveVtg();
}

SVFamily::GPS::SGGA BoardStatusViewer::gga() const
{
    // Read by polling: this returns the GGA data as it stands at the call, independent of the
    // relayed quality signal.
    return SVFamily::GPS::stGetGga();
}

SVFamily::GPS::SVTG BoardStatusViewer::velocity() const
{
    return SVFamily::GPS::stGetVelocity();
}

int BoardStatusViewer::receiverType() const
{
    return SVFamily::GPS::eGetReceiverType();
}

std::string BoardStatusViewer::receiverVersion() const
{
    return SVFamily::GPS::strGetReceiverVersion();
}

bool BoardStatusViewer::csiReceiver() const
{
    return SVFamily::GPS::bIsCsiReceiver();
}

bool BoardStatusViewer::autoSteerFound(int waitMs) const
{
    // The first argument asks for no new probe, and the caller's waitMs is handed through
    // unchanged. The compatibility getter and the boom section pair follow the same pattern.
    return VaxmorModules::autoSteer()->haveDevice(false, waitMs);
}

bool BoardStatusViewer::autoSteerCompatible(int waitMs) const
{
    return VaxmorModules::autoSteer()->deviceCompatible(false, waitMs);
}

bool BoardStatusViewer::boomSectionFound(int waitMs) const
{
    return VaxmorModules::pvaProvider()->haveDevice(false, waitMs);
}

bool BoardStatusViewer::boomSectionCompatible(int waitMs) const
{
    return VaxmorModules::pvaProvider()->deviceCompatible(false, waitMs);
}

int BoardStatusViewer::boomSectionModuleSections() const
{
    return VaxmorModules::pvaProvider()->activeProviderSections();
}

bool BoardStatusViewer::ioModuleCompatible() const
{
    return VaxmorModules::vorraProvider()->deviceCompatible(false, -1);
}

uint32_t BoardStatusViewer::autoSteerModuleType() const
{
    return VaxmorModules::autoSteer()->moduleType();
}

// Hands out the provider's live engine by reference, so although this method is const, the caller
// can act on the controller through it.
CantrelProtocol::CCantrel& BoardStatusViewer::steeringEngine() const
{
    return VaxmorModules::autoSteer()->engine();
}

bool BoardStatusViewer::serialRateProtocolOn() const
{
    // The protocol counts as on while the provider's poll timer runs. That says nothing about
    // whether a controller answers; serialRateControllerAnswers() covers that.
    return LibPlatformHardware::kv9100Provider()->pollTimer()->isActive();
}

bool BoardStatusViewer::canRateModuleAnswers() const
{
    return LibPlatformHardware::rateControlProvider()->haveDevice(false);
}

bool BoardStatusViewer::serialRateControllerAnswers() const
{
    return LibPlatformHardware::kv9100Provider()->haveDevice();
}

QString BoardStatusViewer::serialRateControllerVersion() const
{
    // Each byte becomes one character, and the text ends at the first zero byte. The QString holds
    // its own copy, so it does not depend on the provider's string.
    return QString::fromLatin1(LibPlatformHardware::kv9100Provider()->versionText().c_str());
}

BoardStatusViewer::Modules BoardStatusViewer::modules()
{
    // The values are matched to the members of Modules by position, so the order here must follow
    // the order there. The call fetches all five providers, whether or not anyone listens to them.
    return {VaxmorModules::pvaProvider(), VaxmorModules::autoSteer(), VaxmorModules::ormskerryHandler(),
            VaxmorModules::cameraSelector(), VaxmorModules::vorraProvider()};
}

BoardStatusViewer* boardStatusViewer()
{
    // The service root returns a reference and this passes on its address, so the caller does not
    // own the object and must not delete it.
    return &Services::service<BoardStatusViewer>("boardStatusViewer");
}
