#include "Controllers/BoomSectionViewer.h"

#include "Geodetic/SpeedAndAngles.h"
#include "HardwareQt/PvaProvider.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelPosition.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QTimer>

using FieldApplicationModel::boomPart;
using FieldApplicationModel::positionPart;

BoomSectionViewer::BoomSectionViewer()
    : QObject(nullptr), m_desired(boomPart().desiredModuleStatus())
{
    FieldModelBoom* boom = &boomPart();
    svCheckConnected(connect(boom, &FieldModelBoom::desiredModuleStatusChanged, this,
                             &BoomSectionViewer::desiredModuleStatusChanged));
    svCheckConnected(
        connect(&positionPart(), &FieldModelPosition::positionHandled, this, &BoomSectionViewer::positionHandled));
    svCheckConnected(connect(VaxmorModules::pvaProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                             &BoomSectionViewer::pvaProbeFinished));
    svCheckConnected(connect(boom, &FieldModelBoom::pvaModeChanged, this, &BoomSectionViewer::pvaModeChanged));
}

void BoomSectionViewer::desiredModuleStatusChanged(SwathManager::SectionsStatus moduleStatus)
{
    m_desired = moduleStatus;
}

void BoomSectionViewer::positionHandled()
{
    // One status per fix, whatever the mode: the modules switch off when the console falls silent.
    m_sectionsAtLastFix = boomPart().boomSections();
    vSendDesiredStatus();
}

void BoomSectionViewer::pvaProbeFinished(bool haveDevice, bool compatibleDevice)
{
    if (!(haveDevice && compatibleDevice))
        return;
    VaxmorModules::pvaProvider()->setAutoMode(boomPart().pvaMode() != FieldApplicationModel::Manual);
    // The boom is set up for the module by later listeners of the same probe result.
    QTimer::singleShot(0, this, &BoomSectionViewer::vSendProbeStatus);
}

void BoomSectionViewer::pvaModeChanged(FieldApplicationModel::PvaMode mode)
{
    VaxmorModules::pvaProvider()->setAutoMode(mode != FieldApplicationModel::Manual);
}

void BoomSectionViewer::vSendProbeStatus()
{
    // The last fix decided for another boom (before the module was found the boom is one section),
    // or no fix has come yet: nothing is open for this boom until the next fix decides.
    if (m_sectionsAtLastFix != boomPart().boomSections())
    {
        VaxmorModules::pvaProvider()->setBoomStatus(m_allOff);
        return;
    }
    // Otherwise what the last fix sent: the model keeps its wish while the vehicle stands, and only
    // the speed test holds those sections shut.
    vSendDesiredStatus();
}

void BoomSectionViewer::vSendDesiredStatus()
{
    VaxmorModules::pvaProvider()->setBoomStatus(bAboveAbscSpeedMin(positionPart().dGetSpeed()) ? m_desired : m_allOff);
}
