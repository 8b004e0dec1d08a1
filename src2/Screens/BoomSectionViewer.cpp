#include "Screens/BoomSectionViewer.h"

#include "Geodetic/SpeedAndAngles.h"
#include "Hardware/PvaProvider.h"
#include "Tools/SvAssert.h"

using FieldApplicationModel::model;

BoomSectionViewer::BoomSectionViewer() : QObject(nullptr)
{
    bool bOkay = static_cast<bool>(
        connect(&model(), &FieldApplicationModel::Model::positionHandled, this, &BoomSectionViewer::positionHandled));
    bOkay = bOkay && connect(VaxmorModules::pvaProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                             &BoomSectionViewer::pvaProbeFinished);
    bOkay = bOkay &&
            connect(&model(), &FieldApplicationModel::Model::pvaModeChanged, this, &BoomSectionViewer::pvaModeChanged);
    SV_ASSERT(bOkay);
}

void BoomSectionViewer::positionHandled()
{
    // One status per fix, whatever the mode: the modules switch off when the console falls silent.
    vSendDesiredStatus();
}

void BoomSectionViewer::pvaProbeFinished(bool haveDevice, bool compatibleDevice)
{
    if (!(haveDevice && compatibleDevice))
        return;
    VaxmorModules::pvaProvider()->setAutoMode(model().pvaMode() != FieldApplicationModel::Manual);
    // A module found between fixes gets what the last fix sent: the model keeps its wish while the
    // vehicle stands, and only the speed test holds those sections shut.
    vSendDesiredStatus();
}

void BoomSectionViewer::pvaModeChanged(FieldApplicationModel::PvaMode mode)
{
    VaxmorModules::pvaProvider()->setAutoMode(mode != FieldApplicationModel::Manual);
}

void BoomSectionViewer::vSendDesiredStatus()
{
    const FieldApplicationModel::Model& m = model();
    if (bAboveAbscSpeedMin(m.dGetSpeed()))
        VaxmorModules::pvaProvider()->setBoomStatus(
            m.desiredSectionStatus().shiftedLeft(static_cast<unsigned>(m.numZeroWidthSections())));
    else
        VaxmorModules::pvaProvider()->setBoomStatus(m_allOff);
}
