#include "Controllers/BoundaryArbitrator.h"

#include "Common/OperatorPort.h"
#include "ConfigSettings/CultureSettings.h"
#include "HardwareQt/PvaProvider.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldApplicationModel.h"
#include "Jobs/QMDataController.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <cmath>

using FieldApplicationModel::model;

namespace QMBoundaryArbitrator
{

namespace
{

constexpr unsigned kMaxInternalBoundaries = 5;
constexpr int kKeepResponseSave = 0;
constexpr int kKeepResponseDelete = 1;
constexpr int kDeleteResponseYes = 1;
constexpr int kDeleteResponseNo = 0;

unsigned internalBoundaries()
{
    const BoundedRegion* region = model().boundedRegion();
    return region != nullptr ? region->internalBoundaryCount() : 0U;
}

} // namespace

double dAreaFactor(bool metric)
{
    return metric ? 0.0001 : 0.000247105381465;
}

int iAreaDecimals(double value)
{
    if (value > 1000.0)
        return 0;
    if (value > 100.0)
        return 1;
    return 2;
}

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
    FieldApplicationModel::Model* m = &model();
    bool okay = static_cast<bool>(
        connect(m, &FieldApplicationModel::Model::boundaryAdded, this, &BoundaryArbitrator::boundaryAdded));
    okay = okay && static_cast<bool>(connect(m, &FieldApplicationModel::Model::invalidBoundaryIgnored, this,
                                             &BoundaryArbitrator::notifyInvalidBoundaryMarked));
    SV_ASSERT(okay);
}

BoundaryArbitrator::~BoundaryArbitrator() = default;

void BoundaryArbitrator::setJobManager(QObject* jobManager)
{
    disconnect(m_jobConnection);
    if (jobManager == nullptr)
        return;
    m_jobConnection = connect(jobManager, SIGNAL(aboutToStopJob()), this, SLOT(handleAboutToStopJob()));
    const bool okay = static_cast<bool>(m_jobConnection);
    SV_ASSERT(okay);
}

// ---- rules ----

bool BoundaryArbitrator::showMarkExtBoundary()
{
    return !model().haveValidBoundedRegion() && !model().boundaryCollectionActive();
}

bool BoundaryArbitrator::disableMarkExtBoundary()
{
    return !model().haveUsableGps();
}

bool BoundaryArbitrator::showCancelExtBoundary()
{
    return model().boundaryCollectionActive(FAM::External);
}

bool BoundaryArbitrator::disableCancelExtBoundary()
{
    return !model().haveUsableGps();
}

bool BoundaryArbitrator::showFinishExtBoundary()
{
    return model().boundaryCollectionActive(FAM::External);
}

bool BoundaryArbitrator::disableFinishExtBoundary()
{
    return !model().haveUsableGps();
}

bool BoundaryArbitrator::showDeleteBoundaries()
{
    return model().haveValidBoundedRegion() && !model().boundaryCollectionActive();
}

bool BoundaryArbitrator::disableDeleteBoundaries()
{
    return false;
}

bool BoundaryArbitrator::showMarkIntBoundary()
{
    return model().haveValidBoundedRegion() && !model().boundaryCollectionActive(FAM::Internal) &&
           internalBoundaries() < kMaxInternalBoundaries;
}

bool BoundaryArbitrator::disableMarkIntBoundary()
{
    return !model().haveUsableGps();
}

bool BoundaryArbitrator::showCancelIntBoundary()
{
    return model().boundaryCollectionActive(FAM::Internal);
}

bool BoundaryArbitrator::disableCancelIntBoundary()
{
    return !model().haveUsableGps();
}

bool BoundaryArbitrator::showFinishIntBoundary()
{
    return model().boundaryCollectionActive(FAM::Internal);
}

bool BoundaryArbitrator::disableFinishIntBoundary()
{
    return !model().haveUsableGps();
}

// ---- actions ----

void BoundaryArbitrator::startExtBoundary()
{
    FieldApplicationModel::Model& m = model();
    SV_ASSERT(!m.haveValidBoundedRegion());
    if (!m.haveUsableGps())
        return;
    const FAM::MarkBoundaryOptions option =
        VaxmorModules::pvaProvider()->haveDevice(false, 1000) ? FAM::MarkAtActiveSections : FAM::MarkAtSprayWidth;
    m.startBoundary(FAM::External, option, true, 0.0);
}

void BoundaryArbitrator::startIntBoundary()
{
    FieldApplicationModel::Model& m = model();
    if (!m.haveUsableGps())
        return;
    const FAM::MarkBoundaryOptions option =
        VaxmorModules::pvaProvider()->haveDevice(false, 1000) ? FAM::MarkAtActiveSections : FAM::MarkAtSprayWidth;
    m.startBoundary(FAM::Internal, option, true, 0.0);
}

void BoundaryArbitrator::finishExtBoundary()
{
    SV_ASSERT(model().boundaryCollectionActive(FAM::External));
    if (model().haveUsableGps())
        model().finishBoundary();
}

void BoundaryArbitrator::finishIntBoundary()
{
    SV_ASSERT(model().boundaryCollectionActive(FAM::Internal));
    if (model().haveUsableGps())
        model().finishBoundary();
}

void BoundaryArbitrator::vCancel()
{
    SV_ASSERT(model().boundaryCollectionActive());
    if (model().haveUsableGps())
        model().cancelBoundary();
}

void BoundaryArbitrator::cancelMarkExtBoundary()
{
    vCancel();
}

void BoundaryArbitrator::cancelMarkIntBoundary()
{
    vCancel();
}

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
    const bool metric = ConfigSettings::Culture::metric()->value();
    double area = 0.0;
    if (const BoundedRegion* region = model().boundedRegion())
        area = std::fabs(region->boundaryArea(static_cast<unsigned>(model().lastAddedBoundary())));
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
    if (response == kKeepResponseDelete)
        model().deleteLastBoundary();
    saveBoundaryData();
}

void BoundaryArbitrator::handleDeleteBoundariesResponse(int response)
{
    if (response == kDeleteResponseYes)
    {
        SV_ASSERT(!model().boundaryCollectionActive());
        model().clearBoundedRegionData();
    }
    saveBoundaryData();
}

void BoundaryArbitrator::handleAboutToStopJob()
{
    if (model().boundaryCollectionActive())
        model().cancelBoundary();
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
