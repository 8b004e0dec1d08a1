#include "AgData/PolylineRecord.h"

#include "Tools/SvAssert.h"

#include <cmath>

GeoData::PolylineRecord::iterator::iterator(const std::vector<PolylinePosDataType>* positions, std::ptrdiff_t index)
    : m_pPositions(positions), m_iIndex(index), m_pstCursor(nullptr)
{
    vPlaceCursor();
}

void GeoData::PolylineRecord::iterator::vPlaceCursor()
{
    const auto n = static_cast<std::ptrdiff_t>(m_pPositions->size());
    m_pstCursor = (m_iIndex >= 0 && m_iIndex < n) ? &(*m_pPositions)[static_cast<std::size_t>(m_iIndex)] : nullptr;
}

GeoData::PolylineRecord::iterator& GeoData::PolylineRecord::iterator::operator++()
{
    ++m_iIndex;
    vPlaceCursor();
    return *this;
}

GeoData::PolylineRecord::iterator& GeoData::PolylineRecord::iterator::operator--()
{
    --m_iIndex;
    vPlaceCursor();
    return *this;
}

const GeoData::PolylinePosDataType& GeoData::PolylineRecord::iterator::operator*() const
{
    SV_ASSERT(m_pstCursor != nullptr);
    return *m_pstCursor;
}

const GeoData::PolylinePosDataType* GeoData::PolylineRecord::iterator::operator->() const
{
    SV_ASSERT(m_pstCursor != nullptr);
    return m_pstCursor;
}

double GeoData::PolylineRecord::dGetAppliedArea() const
{
    if (m_positions.size() < 2)
        return 0.0;
    double length = 0.0;
    for (std::size_t i = 1; i < m_positions.size(); ++i)
        length += std::hypot(m_positions[i].dGetEasting() - m_positions[i - 1].dGetEasting(),
                             m_positions[i].dGetNorthing() - m_positions[i - 1].dGetNorthing());
    return static_cast<double>(m_fWidth) * length;
}
