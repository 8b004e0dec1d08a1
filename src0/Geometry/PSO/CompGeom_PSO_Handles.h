// Small helpers shared by the polygon set operations: ring types and the handlers that set the
// value carried by every vertex or line they visit.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <list>
#include <vector>

namespace CompGeom::PolygonSetOps
{

// A ring of points; the edge from the last point back to the first is implied.
using polygon = std::vector<xy>;
using polygonList = std::list<polygon>;

template <class T> class BlackNodeDataSetterHandle : public CompGeom::PMQT::BlackNodeHandler
{
public:
    explicit BlackNodeDataSetterHandle(const T& value) : m_value(value) {}
    bool process(const CompGeom::PMQT::BlackNode* node) override
    {
        // Handlers see const vertices; the value is working state, not part of the geometry.
        auto* v = dynamic_cast<CompGeom::PMQT::BlackNodeWithData<T>*>(const_cast<CompGeom::PMQT::BlackNode*>(node));
        SV_ASSERT(v != __null);
        v->data() = m_value;
        return true;
    }

private:
    T m_value;
};

template <class T> class LineInfoDataSetterHandle : public CompGeom::PMQT::LineInfoHandler
{
public:
    explicit LineInfoDataSetterHandle(const T& value) : m_value(value) {}
    bool process(const CompGeom::PMQT::LineInfo* ln) override
    {
        auto* l = dynamic_cast<CompGeom::PMQT::LineInfoWithData<T>*>(const_cast<CompGeom::PMQT::LineInfo*>(ln));
        SV_ASSERT(l != __null);
        l->data() = m_value;
        return true;
    }

private:
    T m_value;
};

// The bool mark of a vertex made by a BlackNodeWithDataFactory<bool>.
inline bool& vertexMark(CompGeom::PMQT::BlackNode* node)
{
    auto* v = static_cast<CompGeom::PMQT::BlackNodeWithData<bool>*>(node);
    return v->data();
}

} // namespace CompGeom::PolygonSetOps
