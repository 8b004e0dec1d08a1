// An applied-record polyline: the positions the boom centre passed while applying, with the swath
// width.
#pragma once

#include "Geodetic/CPosition.h"

#include <cstddef>
#include <vector>

namespace GeoData
{
using PolylinePosDataType = CPosition;

class PolylineRecord
{
public:
    class iterator
    {
    public:
        iterator(const std::vector<PolylinePosDataType>* positions, std::ptrdiff_t index);
        iterator(const iterator&) = default;
        iterator& operator=(const iterator&) = default;

        bool operator!=(const iterator& o) const { return m_iIndex != o.m_iIndex || m_pPositions != o.m_pPositions; }
        bool operator==(const iterator& o) const { return !(*this != o); }
        iterator& operator++();
        // From the end: the last position.
        iterator& operator--();
        const PolylinePosDataType& operator*() const;
        const PolylinePosDataType* operator->() const;

    private:
        void vPlaceCursor();

        const std::vector<PolylinePosDataType>* m_pPositions;
        std::ptrdiff_t m_iIndex;
        const PolylinePosDataType* m_pstCursor;
    };

    virtual ~PolylineRecord() = default;

    virtual bool bIsEmpty() const { return m_positions.empty(); }
    // Width times the length of the line; 0 below two positions.
    double dGetAppliedArea() const;

    iterator begin() const { return iterator(&m_positions, 0); }
    iterator const_end() const { return iterator(&m_positions, static_cast<std::ptrdiff_t>(m_positions.size())); }

    void vAddPosition(const PolylinePosDataType& p) { m_positions.push_back(p); }

    // Swath width in metres.
    float m_fWidth = 0.0F;

private:
    std::vector<PolylinePosDataType> m_positions;
};
} // namespace GeoData
