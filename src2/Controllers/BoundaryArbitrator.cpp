/*
 * Decides which boundary buttons are shown and enabled, and turns their presses into calls on the
 * boundaries part, which holds the region and the marking state. The rules read that state afresh
 * at each call, so nothing has to be kept in step here. A boundary the model has added comes back
 * as a signal and leads to a save-or-delete question, and the answer is followed by a save. A job
 * about to stop cancels a marking under way.
 */
#include "Controllers/BoundaryArbitrator.h"

#include "Common/OperatorPort.h"
#include "ConfigSettings/CultureSettings.h"
#include "HardwareQt/PvaProvider.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelPosition.h"
#include "Jobs/QMDataController.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <cmath>

using FieldApplicationModel::boundariesPart;
using FieldApplicationModel::positionPart;

namespace QMBoundaryArbitrator
{

namespace
{

// The button for marking an internal boundary shows at counts 0 to 4 and is gone at 5.
constexpr unsigned kMaxInternalBoundaries = 5;
// The numbers have meaning only within their own question: 1 is Delete here but Yes below, and 0
// is Save here but No below. Each handler must compare with its own pair.
constexpr int kKeepResponseSave = 0;
constexpr int kKeepResponseDelete = 1;
constexpr int kDeleteResponseYes = 1;
constexpr int kDeleteResponseNo = 0;

// No region counts as zero internal boundaries, so the caller needs no null test.
unsigned internalBoundaries()
{
    const BoundedRegion* region = boundariesPart().boundedRegion();
    return region != nullptr ? region->internalBoundaryCount() : 0U;
}

} // namespace

// Multiplier from square metres: 25000 gives 2.5 hectares, or about 6.18 acres.
double dAreaFactor(bool metric)
{
    return metric ? 0.0001 : 0.000247105381465;
}

// The limits themselves belong to the finer step: exactly 1000 gets one decimal and exactly 100
// gets two. The value is expected without its sign, since a negative one always falls through to
// two decimals.
int iAreaDecimals(double value)
{
    if (value > 1000.0)
        return 0;
    if (value > 100.0)
        return 1;
    return 2;
}

// The sign is dropped before the decimals are chosen, so a negative area reads the same as a
// positive one. In metric, 1250000 m² becomes 125, which gets one decimal and reads 125.0 ha; %L1
// writes the number in the locale's format.
QString BoundaryArbitrator::strAreaBounded(double squareMetres, bool metric)
{
    const double value = std::fabs(dAreaFactor(metric) * squareMetres);
    const QString units = metric ? tr("ha", "Abbr for hectares") : tr("ac", "Abbr for acres");
    return tr("Area bounded = %L1 %2", "%L1 is the value, %2 is the units")
        .arg(value, 0, 'f', iAreaDecimals(value))
        .arg(units);
}

BoundaryArbitrator::BoundaryArbitrator()
{
    FieldModelBoundaries* boundaries = &boundariesPart();
    svCheckConnected(
        connect(boundaries, &FieldModelBoundaries::boundaryAdded, this, &BoundaryArbitrator::boundaryAdded));
    svCheckConnected(connect(boundaries, &FieldModelBoundaries::invalidBoundaryIgnored, this,
                             &BoundaryArbitrator::notifyInvalidBoundaryMarked));
}

BoundaryArbitrator::~BoundaryArbitrator() = default;

void BoundaryArbitrator::setJobManager(QObject* jobManager)
{
    // Dropping the old connection first keeps at most one job manager attached: a second call
    // replaces the first manager, and null just detaches it. On the first call the connection is
    // still empty and this does nothing.
    disconnect(m_jobConnection);
    if (jobManager == nullptr)
        return;
    // The signal is looked up by name at run time because only a QObject is known here. A manager
    // without aboutToStopJob() still compiles and shows up only as an invalid connection, hence
    // the check.
    m_jobConnection = connect(jobManager, SIGNAL(aboutToStopJob()), this, SLOT(handleAboutToStopJob()));
    svCheckConnected(m_jobConnection);
}

// ---- rules ----

bool BoundaryArbitrator::showMarkExtBoundary()
{
    // Marking the outer boundary needs both no valid region and no marking of either kind;
    // startExtBoundary() asserts the first.
    return !boundariesPart().haveValidBoundedRegion() && !boundariesPart().boundaryCollectionActive();
}

bool BoundaryArbitrator::disableMarkExtBoundary()
{
    return !positionPart().haveUsableGps();
}

// Cancel and finish share this condition, so they appear together, and the mark button is hidden
// meanwhile.
bool BoundaryArbitrator::showCancelExtBoundary()
{
    return boundariesPart().boundaryCollectionActive(FAM::External);
}

bool BoundaryArbitrator::disableCancelExtBoundary()
{
    return !positionPart().haveUsableGps();
}

bool BoundaryArbitrator::showFinishExtBoundary()
{
    return boundariesPart().boundaryCollectionActive(FAM::External);
}

bool BoundaryArbitrator::disableFinishExtBoundary()
{
    return !positionPart().haveUsableGps();
}

bool BoundaryArbitrator::showDeleteBoundaries()
{
    return boundariesPart().haveValidBoundedRegion() && !boundariesPart().boundaryCollectionActive();
}

bool BoundaryArbitrator::disableDeleteBoundaries()
{
    // Deleting needs no position, so a missing fix does not block it.
    return false;
}

bool BoundaryArbitrator::showMarkIntBoundary()
{
    return boundariesPart().haveValidBoundedRegion() && !boundariesPart().boundaryCollectionActive(FAM::Internal) &&
           internalBoundaries() < kMaxInternalBoundaries;
}

bool BoundaryArbitrator::disableMarkIntBoundary()
{
    return !positionPart().haveUsableGps();
}

bool BoundaryArbitrator::showCancelIntBoundary()
{
    return boundariesPart().boundaryCollectionActive(FAM::Internal);
}

bool BoundaryArbitrator::disableCancelIntBoundary()
{
    return !positionPart().haveUsableGps();
}

bool BoundaryArbitrator::showFinishIntBoundary()
{
    return boundariesPart().boundaryCollectionActive(FAM::Internal);
}

bool BoundaryArbitrator::disableFinishIntBoundary()
{
    return !positionPart().haveUsableGps();
}

// ---- actions ----

void BoundaryArbitrator::startExtBoundary()
{
    SV_ASSERT(!boundariesPart().haveValidBoundedRegion());
    if (!positionPart().haveUsableGps())
        return;
    // With a section module found the boundary is marked at the active sections, without one at
    // the spray width.
    const FAM::MarkBoundaryOptions option =
        VaxmorModules::pvaProvider()->haveDevice(false, 1000) ? FAM::MarkAtActiveSections : FAM::MarkAtSprayWidth;
    boundariesPart().startBoundary(FAM::External, option, true, 0.0);
}

void BoundaryArbitrator::startIntBoundary()
{
    if (!positionPart().haveUsableGps())
        return;
    // Chosen anew for each boundary, so a module found after the outer one was marked changes how
    // the internal ones are marked.
    const FAM::MarkBoundaryOptions option =
        VaxmorModules::pvaProvider()->haveDevice(false, 1000) ? FAM::MarkAtActiveSections : FAM::MarkAtSprayWidth;
    boundariesPart().startBoundary(FAM::Internal, option, true, 0.0);
}

void BoundaryArbitrator::finishExtBoundary()
{
    SV_ASSERT(boundariesPart().boundaryCollectionActive(FAM::External));
    // Without usable GPS the press is ignored and the marking stays open, to be finished or
    // cancelled later.
    if (positionPart().haveUsableGps())
        boundariesPart().finishBoundary();
}

void BoundaryArbitrator::finishIntBoundary()
{
    SV_ASSERT(boundariesPart().boundaryCollectionActive(FAM::Internal));
    if (positionPart().haveUsableGps())
        boundariesPart().finishBoundary();
}

// Serves both cancel buttons: the model cancels the marking that is active, so the kind need not
// be passed.
void BoundaryArbitrator::vCancel()
{
    SV_ASSERT(boundariesPart().boundaryCollectionActive());
    if (positionPart().haveUsableGps())
        boundariesPart().cancelBoundary();
}

void BoundaryArbitrator::cancelMarkExtBoundary()
{
    vCancel();
}

void BoundaryArbitrator::cancelMarkIntBoundary()
{
    vCancel();
}

// Only asks; the region is untouched until the answer reaches handleDeleteBoundariesResponse().
void BoundaryArbitrator::deleteBoundaries()
{
    Operator::Question question;
    question.text = tr("This will permanently delete all acquired boundaries.  Do you want to proceed?");
    question.answers = {{tr("Yes"), kDeleteResponseYes}, {tr("No"), kDeleteResponseNo}};
    Operator::port().ask(question, this, [this](int response) { handleDeleteBoundariesResponse(response); });
}

// ---- model events and answers ----

void BoundaryArbitrator::boundaryAdded()
{
    // The boundary is already in the model at this point, and the question settles whether it
    // stays. Without a region the area is shown as 0.00 and the question is still asked.
    const bool metric = ConfigSettings::Culture::metric()->value();
    double area = 0.0;
    if (const BoundedRegion* region = boundariesPart().boundedRegion())
        area = std::fabs(region->boundaryArea(static_cast<unsigned>(boundariesPart().lastAddedBoundary())));
    const QString text =
        QString("%1\n\n%2").arg(strAreaBounded(area, metric), tr("Would you like to save the marked boundary?"));
    Operator::Question question;
    question.text = text;
    question.answers = {{tr("Save"), kKeepResponseSave}, {tr("Delete"), kKeepResponseDelete}};
    Operator::port().ask(question, this, [this](int response) { handleKeepBoundaryResponse(response); });
}

void BoundaryArbitrator::notifyInvalidBoundaryMarked()
{
    Operator::port().tell({Operator::Kind::Information, std::nullopt,
                           tr("Invalid region was marked.  Boundary not added."), 9.0F, 3.0F, 21.0F});
}

void BoundaryArbitrator::handleKeepBoundaryResponse(int response)
{
    // Only Delete takes the boundary out again; any other answer keeps it. The save below runs
    // either way, so a deletion is written too.
    if (response == kKeepResponseDelete)
        boundariesPart().deleteLastBoundary();
    saveBoundaryData();
}

void BoundaryArbitrator::handleDeleteBoundariesResponse(int response)
{
    if (response == kDeleteResponseYes)
    {
        // Tested when the answer arrives, since it comes through a callback after the question was
        // put.
        SV_ASSERT(!boundariesPart().boundaryCollectionActive());
        boundariesPart().clearBoundedRegionData();
    }
    saveBoundaryData();
}

void BoundaryArbitrator::handleAboutToStopJob()
{
    // No GPS test here, unlike in vCancel(): the job stops with or without a fix, and the marking
    // is not to outlast it.
    if (boundariesPart().boundaryCollectionActive())
        boundariesPart().cancelBoundary();
}

void BoundaryArbitrator::saveBoundaryData()
{
    QuenmarkDataController::dataController()->saveBoundaryData();
}

BoundaryArbitrator* arbitrator()
{
    return &Services::service<BoundaryArbitrator>("QMBoundaryArbitrator::arbitrator");
}

} // namespace QMBoundaryArbitrator
