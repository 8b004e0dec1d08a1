/*
 * Collects the contours of a shape into one QPainterPath, projecting the kept vertices through the
 * renderer, and has the renderer paint that path in EndShape. m_pclPath doubles as the open-shape
 * flag: BeginShape creates it, EndShape drops it, and contours added without it leave nothing
 * behind. AddContour takes a whole contour from the vertex array, while BeginContour, AddToContour
 * and EndContour build one point by point; the first way asserts that the second is not in
 * progress.
 */
#include "MapView/CMVTesselatorQt.h"

#include "MapView/CMVRendererQt.h"
#include "Tools/SvAssert.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace MapView
{
std::unique_ptr<CMVTesselatorQt> CMVTesselatorQt::Create()
{
    return std::make_unique<CMVTesselatorQt>(nullptr, false);
}

CMVTesselatorQt::CMVTesselatorQt(CMVRendererQt* renderer, bool outline) : m_pclRenderer(renderer), m_bOutline(outline)
{
}

// An open shape is dropped unpainted.
CMVTesselatorQt::~CMVTesselatorQt() = default;

bool CMVTesselatorQt::SetRenderer(IMVBaseRenderer* renderer)
{
    m_pclRenderer = dynamic_cast<CMVRendererQt*>(renderer);
    return m_pclRenderer != nullptr;
}

bool CMVTesselatorQt::SetTolerance(float tolerance)
{
    m_fTolerance = tolerance;
    return true;
}

// Refuses a second shape while one is open, and any shape while the renderer has no painter.
bool CMVTesselatorQt::BeginShape()
{
    if (m_pclRenderer == nullptr || m_pclPath != nullptr || m_pclRenderer->GetPainter() == nullptr)
        return false;
    m_pclPath = std::make_unique<QPainterPath>();
    return true;
}

void CMVTesselatorQt::EndShape()
{
    SV_ASSERT(!m_deferredContour);
    if (m_pclPath == nullptr)
        return;
    // The path keeps its default odd-even fill.
    m_pclRenderer->FillWithPainter(*m_pclPath, m_bOutline);
    m_pclPath.reset();
}

bool CMVTesselatorQt::AcceptVertex(float x, float y)
{
    if (m_fTolerance <= 0.0f)
    {
        // Set even with the filter off, because AddToContour reads the flag to tell a contour's
        // first point from the rest.
        m_bHavePrevious = true;
        return true;
    }
    if (m_bHavePrevious && std::fabs(m_fPrevX - x) <= m_fTolerance && std::fabs(m_fPrevY - y) <= m_fTolerance)
        return false;
    m_fPrevX = x;
    m_fPrevY = y;
    m_bHavePrevious = true;
    return true;
}

template <typename Index> void CMVTesselatorQt::addIndexed(Index index, int count)
{
    SV_ASSERT(!m_deferredContour);
    if (count < 3 || m_pclPath == nullptr)
        return;
    SV_ASSERT(m_pfVertices != __null);
    m_bHavePrevious = false;
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        const int k = index(i);
        const float x = m_pfVertices[2 * k];
        const float y = m_pfVertices[2 * k + 1];
        // The filter compares unprojected coordinates, so the tolerance is in the units of the
        // vertex array, not of the picture.
        if (AcceptVertex(x, y))
            polygon << m_pclRenderer->ProjectXYZ(x, y);
    }
    m_pclPath->addPolygon(polygon);
    m_pclPath->closeSubpath();
}

void CMVTesselatorQt::AddContour(int first, int count)
{
    addIndexed([first](int i) { return first + i; }, count);
}

void CMVTesselatorQt::AddContour(const uint8_t* indices, int count)
{
    addIndexed([indices](int i) { return static_cast<int>(indices[i]); }, count);
}

bool CMVTesselatorQt::BeginContour()
{
    if (m_deferredContour)
        return false;
    m_deferredContour = true;
    m_bHavePrevious = false;
    return true;
}

void CMVTesselatorQt::AddToContour(float x, float y)
{
    SV_ASSERT(m_deferredContour);
    if (m_pclPath == nullptr)
        return;
    // Must be read before AcceptVertex, which sets the flag; read afterwards, the first point
    // would draw a line instead of starting a subpath.
    const bool continuing = m_bHavePrevious;
    if (!AcceptVertex(x, y))
        return;
    const QPointF p = m_pclRenderer->ProjectXYZ(x, y);
    if (continuing)
        m_pclPath->lineTo(p);
    else
        m_pclPath->moveTo(p);
}

void CMVTesselatorQt::EndContour()
{
    SV_ASSERT(m_deferredContour);
    if (m_pclPath != nullptr)
        m_pclPath->closeSubpath();
    m_deferredContour = false;
}
} // namespace MapView
