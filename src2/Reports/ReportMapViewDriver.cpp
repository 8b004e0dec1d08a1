/*
 * Holds the map scene that draws one saved job into the reports. load stores a pointer to the job
 * and copies its boundary outlines into the scene; coverage is read through that pointer when
 * needed, and the guideline layer gets the same job. dataRect then gives the extent to show and
 * paint draws a chosen part of it. Positions are kept relative to one shared origin, fixed by the
 * first data that needs it. The job must stay alive until unload or the next load.
 */
#include "Reports/ReportMapViewDriver.h"

#include "AgData/AppliedRegions.h"
#include "Jobs/SavedJob.h"
#include "MapView/CMVLayerAppliedRegion.h"
#include "MapView/CMVLayerBoundary.h"
#include "MapView/CMVRendererQt.h"
#include "MapView/CMVTesselatorQt.h"
#include "MapView/CMVViewReport.h"
#include "MapView/IMVAppliedSource.h"
#include "Reports/CMVLayerAllGuidelines.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace MapView
{
namespace
{
// The console's default applied-area passes.
constexpr unsigned kAppliedGraphics = 0x2A;

// Merges a candidate that has an area into the result so far.
void merge(QRectF& result, const QRectF& candidate)
{
    // A rectangle with no width or no height is ignored, so a single guideline running exactly
    // north to south adds nothing to the extent.
    if (!(candidate.width() > 0 && candidate.height() > 0))
        return;
    // A result without area is replaced and not united, so its starting position at 0, 0 does not
    // stretch the extent.
    if (result.width() > 0 && result.height() > 0)
        result = result | candidate;
    else
        result = candidate;
}

// The applied-region layer's view of the loaded job's levels; nothing without a job. It follows the
// scene's job pointer, so a load needs no second step.
class SavedJobAppliedSource : public IMVAppliedSource
{
public:
    // Takes a reference to the pointer and not a copy, so the source sees each later change of the
    // scene's job. The pointer variable itself must outlive this object.
    explicit SavedJobAppliedSource(const SavedJob* const& job) : m_job(job) {}
    unsigned LevelCount() const override { return m_job != nullptr ? m_job->appliedRegions().count() : 0; }
    // Needs a loaded job. Without one LevelCount is 0, so a caller that stays below the count does
    // not get here with a null pointer.
    const CompGeom::PolygonSetOps::UnionCollector& Level(unsigned index) const override
    {
        return m_job->appliedRegions().applied(index);
    }
    // A saved job holds nothing back: every epoch it recorded is in its levels.
    const CompGeom::PMQT::Forest* Deferred() const override { return nullptr; }

private:
    const SavedJob* const& m_job;
};

// Returns the first layer of the requested type, or null. The scene keeps ownership.
template <typename T> T* findLayer(const CMVScene& scene)
{
    for (int i = 0; i < scene.GetLayerCount(); ++i)
        if (auto* layer = dynamic_cast<T*>(scene.GetLayer(i)))
            return layer;
    return nullptr;
}
} // namespace

MapViewDriver& MapViewDriver::instance()
{
    return Services::service<MapViewDriver>("Reports::MapViewDriver::instance",
                                            [] { return std::unique_ptr<MapViewDriver>(new MapViewDriver); });
}

// Only a reference to m_job is taken here; its value is read later. The layer receives a plain
// pointer to the source, so the source has to live as long as the layer, and both it and the
// tesselator are set before the layer is moved into the scene.
MapViewDriver::MapViewDriver() : m_appliedSource(std::make_unique<SavedJobAppliedSource>(m_job))
{
    auto applied = std::make_unique<CMVLayerAppliedRegion>(kAppliedGraphics, CMVLayerAppliedRegion::LayerId());
    applied->SetAppliedSource(m_appliedSource.get());
    applied->SetTesselator(CMVTesselatorQt::Create());
    AddLayer(std::move(applied));
    AddLayer(std::make_unique<CMVLayerBoundary>(CMVLayerBoundary::LayerId()));
    AddLayer(std::make_unique<CMVLayerAllGuidelines>(CMVLayerAllGuidelines::LayerId()));
}

MapViewDriver::~MapViewDriver() = default;

// Moves the scene's zero point near the data, because float is too coarse for full map
// coordinates: around 5,800,000 its steps are 0.5. The origin is cut to a multiple of 100, so x =
// 512345.7 gives 512300 and leaves 45.7. Later calls change nothing, as points already stored
// relative to the origin would end up in the wrong place.
void MapViewDriver::setOriginOnce(double x, double y)
{
    if (m_originSet)
        return;
    m_originSet = true;
    m_originX = static_cast<int32_t>(x / 100.0) * 100.0;
    m_originY = static_cast<int32_t>(y / 100.0) * 100.0;
    SetOrigin(m_originX, m_originY);
}

// Joins the extents of coverage, boundaries and guidelines in local metres. It is not a pure
// query: it can fix the origin as a side effect. With no usable data the result is an empty
// rectangle at 0, 0.
QRectF MapViewDriver::dataRect()
{
    QRectF result(0, 0, 0, 0);
    if (auto* applied = findLayer<CMVLayerAppliedRegion>(*this))
    {
        // An empty store's box is inverted: it must not fix the origin.
        if (m_job != nullptr && !m_job->appliedRegions().empty(0))
        {
            const CompGeom::Primitives::SBoundingBox box = m_job->appliedRegions().region(0);
            // The origin must be settled before the subtractions below. They are done in double
            // and only the small difference is narrowed to float.
            setOriginOnce(box.minX, box.minY);
            const float x0 = static_cast<float>(box.minX - applied->GetOriginX());
            const float y0 = static_cast<float>(box.minY - applied->GetOriginY());
            const float x1 = static_cast<float>(box.maxX - applied->GetOriginX());
            const float y1 = static_cast<float>(box.maxY - applied->GetOriginY());
            merge(result, QRectF(x0, y0, x1 - x0, y1 - y0));
        }
    }
    if (auto* boundary = findLayer<CMVLayerBoundary>(*this))
    {
        float x0, y0, x1, y1;
        boundary->GetExtents(x0, y0, x1, y1);
        setOriginOnce(x0, y0);
        merge(result, QRectF(x0, y0, x1 - x0, y1 - y0));
    }
    if (auto* guidelines = findLayer<CMVLayerAllGuidelines>(*this))
    {
        double x0, y0, x1, y1;
        guidelines->GetDataExtents(x0, y0, x1, y1);
        setOriginOnce(x0, y0);
        merge(result, QRectF(x0, y0, x1 - x0, y1 - y0));
    }
    return result;
}

void MapViewDriver::paint(QPainter* painter, const QRectF& source, const QRectF& destination)
{
    // Empty or NaN rectangles end the call before the painter is checked, so nothing is drawn and
    // the renderer is left alone.
    if (!(source.width() > 0 && source.height() > 0 && destination.width() > 0 && destination.height() > 0))
        return;
    SV_ASSERT(painter != __null);
    CMVRendererQt* renderer = CMVRendererQt::Instance();
    renderer->PrepareForUpdate(painter, static_cast<float>(destination.width()),
                               static_cast<float>(destination.height()), static_cast<float>(destination.x()),
                               static_cast<float>(destination.y()));
    renderer->LoadWorldIdentity();
    renderer->LoadProjectionIdentity();
    SetRenderer(renderer);

    auto view = std::make_unique<CMVViewReport>();
    // The view takes edges and not sizes: left 10 with width 30 is passed as 10 and 40.
    view->SetSourceRect(static_cast<float>(source.left()), static_cast<float>(source.top()),
                        static_cast<float>(source.left() + source.width()),
                        static_cast<float>(source.top() + source.height()));
    view->SetDestinationRect(static_cast<float>(destination.left()), static_cast<float>(destination.top()),
                             static_cast<float>(destination.left() + destination.width()),
                             static_cast<float>(destination.top() + destination.height()));
    view->Update();
    SetView(view.get());
    PrepareFrame();
    Render();
    // The view is detached before it is destroyed so that the scene does not keep a dangling
    // pointer. The renderer is likewise detached before it is released.
    SetView(nullptr);
    view.reset();

    renderer->CheckForErrors(__FILE__, __LINE__);
    SetRenderer(nullptr);
    renderer->Release();
}

void MapViewDriver::dumpRect(const char* label, const QRectF& r)
{
    if (!(r.width() > 0 && r.height() > 0))
        std::printf("%s(Empty)\n", label);
    else
        std::printf("%s(%.15f, %.15f, %.15f, %.15f)\n", label, r.x(), r.y(), r.width(), r.height());
}

void MapViewDriver::load(const SavedJob& job)
{
    // The previous job is cleared first, otherwise its outlines would stay and mix with the new
    // ones.
    clearJob();
    m_job = &job;
    if (auto* guidelines = findLayer<CMVLayerAllGuidelines>(*this))
        guidelines->SetJob(&job);
    addBoundaries(job, true);
    addBoundaries(job, false);
    Redraw();
}

void MapViewDriver::unload()
{
    clearJob();
    Redraw();
}

void MapViewDriver::clearJob()
{
    SetBoundaryCollection(false);
    ClearBoundaryData();
    ClearVirtualBoundaryData();
    ClearAppliedData();
    ClearExtents();
    if (auto* guidelines = findLayer<CMVLayerAllGuidelines>(*this))
        guidelines->SetJob(nullptr);
    m_job = nullptr;
}

// Turns each outline into a flat list x0, y0, x1, y1 in local metres, together with its bounding
// box. With the origin at 512300, 5800000 the point 512345, 5800010 becomes 45, 10. A ring too
// short to be added can still fix the origin.
void MapViewDriver::addBoundaries(const SavedJob& job, bool field)
{
    for (const std::vector<xy>& ring : job.boundaryOutlines(field))
    {
        if (ring.empty())
            continue;
        std::vector<float> outline;
        outline.reserve(2 * ring.size());
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const xy& p : ring)
        {
            // The first point of the first ring fixes the origin when nothing did before.
            setOriginOnce(p.x, p.y);
            const float x = static_cast<float>(p.x - m_originX);
            const float y = static_cast<float>(p.y - m_originY);
            // The first point starts the box. Left at zero, the minimum of a ring from 45 to 60
            // would wrongly be 0.
            if (outline.empty())
                minX = maxX = x, minY = maxY = y;
            outline.push_back(x);
            outline.push_back(y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        // Fewer than three points make no area.
        if (ring.size() < 3)
            continue;
        if (field)
            AddBoundary(outline, minX, minY, maxX, maxY);
        else
            AddVirtualBoundary(outline, minX, minY, maxX, maxY);
        // Two opposite corners are enough to cover the whole box.
        ExpandExtentsToInclude(minX, minY);
        ExpandExtentsToInclude(maxX, maxY);
    }
}

} // namespace MapView
