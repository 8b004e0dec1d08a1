/*
 * Builds the light-bar viewer on the first call and wires it to the running console. An adapter
 * forwards the viewer's questions to the guidance part, the position part, the arbitrator and the
 * job manager. Signals from the last three trigger the viewer's slots, which then read current
 * values back through the adapter.
 */
#include "Controllers/LightbarViewerInstance.h"

#include "Jobs/JobManager.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace LibPlatformHardware
{
namespace
{
class CConsoleLightbarModel : public ILightbarModel
{
public:
    bool haveGuidance() const override { return guidance().haveGuidance(); }
    bool guidanceState(double& a, double& offset, int& side, bool& onApplied) const override
    {
        return guidance().guidanceState(a, offset, side, onApplied);
    }
    bool returnToPointDistanceAndBearing(double& bearing, double& distance) const override
    {
        // The guidance part is handed distance first, the reverse of this interface. Both are
        // doubles, so the compiler would not notice a mix-up.
        return guidance().returnToPointDistanceAndBearing(distance, bearing);
    }
    double heading() const override { return FieldApplicationModel::positionPart().dGetHeading(); }
    int lightbarMode() const override { return QMGuidanceArbitrator::arbitrator()->lightbarMode(); }
    int guidanceMode() const override { return QMGuidanceArbitrator::arbitrator()->guidanceMode(); }
    bool jobRunning() const override { return QMJM::manager().jobActive(); }

private:
    static FieldModelGuidance& guidance() { return FieldApplicationModel::guidancePart(); }
};

// The viewer keeps a reference to the model, so the model must stay declared first: it is then
// built before the viewer and destroyed after it.
struct SLightbar
{
    CConsoleLightbarModel model;
    LightbarViewer viewer{model};
};

std::unique_ptr<SLightbar> pMake()
{
    // The job manager may pump events while it loads; the viewer's timer must not find it half made.
    QMJobManager::JobManager& jobs = QMJM::manager();
    auto made = std::make_unique<SLightbar>();
    // Stays valid after the return, because only the owning pointer moves, not the object.
    LightbarViewer& viewer = made->viewer;
    svCheckConnected(QObject::connect(&FieldApplicationModel::positionPart(),
                                      &FieldModelPosition::antennaPositionChanged, &viewer,
                                      &LightbarViewer::handlePositionChanged));
    svCheckConnected(
        QObject::connect(&jobs, &QMJobManager::JobManager::jobStateChanged, &viewer, &LightbarViewer::jobStateChanged));
    // The slot without arguments is chosen, so the mode is read from the arbitrator again.
    svCheckConnected(QObject::connect(QMGuidanceArbitrator::arbitrator(),
                                      &QMGuidanceArbitrator::GuidanceArbitrator::lightbarModeChanged, &viewer,
                                      qOverload<>(&LightbarViewer::refreshLightbar)));
    return made;
}
} // namespace

LightbarViewer* lightbarViewer()
{
    return &Services::service<SLightbar>("LibPlatformHardware::lightbarViewer", pMake).viewer;
}
} // namespace LibPlatformHardware
