/*
 * Keeps a polyline as a doubly linked chain of positions, with its running length and count, and
 * offers iterators in both directions. vAddElement extends the chain through vAppend and updates
 * the totals, from which dGetAppliedArea gets its result. The iterators mark the places before the
 * first and after the last element with shared static sentinels, so an empty polyline can be
 * walked too.
 */
#include "AgData/PolylineRecord.h"

#include "Tools/SvAssert.h"

#include <cmath>

namespace GeoData
{
// Just the addresses of these sentinels matter: they are shared by the iterators of all polylines
// and are never linked into a chain. The two iterator classes have separate pairs.
PolylineRecord_SListElement PolylineRecord::iterator::m_stEndElement;
PolylineRecord_SListElement PolylineRecord::iterator::m_stPreBeginElement;
PolylineRecord_SListElement PolylineRecord::const_iterator::m_stEndElement;
PolylineRecord_SListElement PolylineRecord::const_iterator::m_stPreBeginElement;

void PolylineRecord::vAppend(const PolylinePosDataType& clPos)
{
    if (m_pstFirst == nullptr)
        SV_ASSERT(m_pstLast == nullptr);
    // Neighbours are linked by raw pointers, so m_elements must not move existing elements when it
    // grows.
    SListElement& n = m_elements.emplace_back();
    n.clPosition = clPos;
    n.pstPrev = m_pstLast;
    if (m_pstLast)
        m_pstLast->pstNext = &n;
    m_pstLast = &n;
    if (!m_pstFirst)
        m_pstFirst = m_pstLast;
}

PolylineRecord::PolylineRecord(const PolylineRecord& o)
    : GeoData(o), m_fWidth(o.m_fWidth), m_fRate(o.m_fRate), m_fValue2(o.m_fValue2), m_fLength(o.m_fLength),
      m_uiCount(o.m_uiCount), m_fTestReachA(o.m_fTestReachA), m_fTestReachB(o.m_fTestReachB),
      m_fTestReachB2(o.m_fTestReachB2), m_fTestReachC2(o.m_fTestReachC2)
{
    // The chain is rebuilt because copied links would point into the other object's elements.
    // vAppend leaves count and length alone, so the values copied above stay right.
    for (const SListElement* p = o.m_pstFirst; p; p = p->pstNext)
        vAppend(p->clPosition);
}

PolylineRecord::~PolylineRecord() = default;

void PolylineRecord::vAddElement(const PolylinePosDataType& clPos)
{
    SV_ASSERT(I_DATA_CLOSED != m_iDataState);
    // Taken before vAppend, which moves m_pstLast to the new element.
    SListElement* pstPrev = m_pstLast;
    vAppend(clPos);
    ++m_uiCount;
    m_iDataState = I_DATA_PARTIAL;
    // Adds the straight distance from the previous position: (0,0), (3,4), (3,10) gives 5, then
    // 11.
    if (pstPrev)
        m_fLength += static_cast<float>(std::hypot(clPos.dGetEasting() - pstPrev->clPosition.dGetEasting(),
                                                   clPos.dGetNorthing() - pstPrev->clPosition.dGetNorthing()));
}

double PolylineRecord::dGetAppliedArea() const
{
    if (m_uiCount < 2)
        return 0.0;
    // Width times path length, so ground covered twice counts twice.
    return static_cast<double>(m_fWidth) * static_cast<double>(m_fLength);
}

void PolylineRecord::vSetWidth(float fWidth)
{
    // Sets the reach and its square, which must change together; m_fWidth, used for the applied
    // area, is not touched.
    m_fTestReachB = fWidth;
    m_fTestReachB2 = fWidth * fWidth;
}

PolylineRecord::iterator& PolylineRecord::iterator::operator++()
{
    SV_ASSERT(m_pstCursor != &m_stEndElement);
    // The sentinel has no links, so the step from before the beginning goes through the owner. In
    // an empty polyline it leads straight to the end.
    SListElement* pstNext = m_pstCursor == &m_stPreBeginElement ? m_pclOwner->m_pstFirst : m_pstCursor->pstNext;
    m_pstCursor = pstNext ? pstNext : &m_stEndElement;
    return *this;
}

PolylineRecord::iterator PolylineRecord::iterator::operator++(int)
{
    iterator old = *this;
    ++*this;
    return old;
}

PolylineRecord::iterator& PolylineRecord::iterator::operator--()
{
    SV_ASSERT(m_pstCursor != &m_stPreBeginElement);
    // Stepping back from the end reads the owner's current last element, so positions appended
    // meanwhile are included.
    SListElement* pstPrev = m_pstCursor == &m_stEndElement ? m_pclOwner->m_pstLast : m_pstCursor->pstPrev;
    m_pstCursor = pstPrev ? pstPrev : &m_stPreBeginElement;
    return *this;
}

PolylineRecord::iterator PolylineRecord::iterator::operator--(int)
{
    iterator old = *this;
    --*this;
    return old;
}

PolylinePosDataType& PolylineRecord::iterator::operator*() const
{
    SV_ASSERT(m_pstCursor != nullptr);
    SV_ASSERT(m_pstCursor != &m_stEndElement);
    SV_ASSERT(m_pstCursor != &m_stPreBeginElement);
    return m_pstCursor->clPosition;
}

PolylinePosDataType* PolylineRecord::iterator::operator->() const
{
    // Goes through operator*, so the same assertions guard member access.
    return &**this;
}

PolylineRecord::const_iterator& PolylineRecord::const_iterator::operator++()
{
    SV_ASSERT(m_pstCursor != &m_stEndElement);
    // Works as in iterator, but against this class's own sentinels.
    const SListElement* pstNext = m_pstCursor == &m_stPreBeginElement ? m_pclOwner->m_pstFirst : m_pstCursor->pstNext;
    m_pstCursor = pstNext ? pstNext : &m_stEndElement;
    return *this;
}

PolylineRecord::const_iterator PolylineRecord::const_iterator::operator++(int)
{
    const_iterator old = *this;
    ++*this;
    return old;
}

PolylineRecord::const_iterator& PolylineRecord::const_iterator::operator--()
{
    SV_ASSERT(m_pstCursor != &m_stPreBeginElement);
    const SListElement* pstPrev = m_pstCursor == &m_stEndElement ? m_pclOwner->m_pstLast : m_pstCursor->pstPrev;
    m_pstCursor = pstPrev ? pstPrev : &m_stPreBeginElement;
    return *this;
}

PolylineRecord::const_iterator PolylineRecord::const_iterator::operator--(int)
{
    const_iterator old = *this;
    --*this;
    return old;
}

const PolylinePosDataType& PolylineRecord::const_iterator::operator*() const
{
    SV_ASSERT(m_pstCursor != nullptr);
    SV_ASSERT(m_pstCursor != &m_stEndElement);
    SV_ASSERT(m_pstCursor != &m_stPreBeginElement);
    return m_pstCursor->clPosition;
}

const PolylinePosDataType* PolylineRecord::const_iterator::operator->() const
{
    return &**this;
}
} // namespace GeoData
