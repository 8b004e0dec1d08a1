// The container of an applied record: the positions one boom section passed while applying, kept
// in a doubly linked list with the running path length, the swath width and the run's values.
#pragma once

#include "AgData/CGeoData.h"
#include "Geodetic/CPosition.h"

#include <cstddef>
#include <deque>

namespace GeoData
{
using PolylinePosDataType = CPosition;

struct PolylineRecord_SListElement
{
    PolylineRecord_SListElement* pstPrev = nullptr;
    PolylineRecord_SListElement* pstNext = nullptr;
    PolylinePosDataType clPosition;
};

class PolylineRecord : public virtual GeoData
{
public:
    using SListElement = PolylineRecord_SListElement;

    class iterator
    {
    public:
        iterator(SListElement* pstCursor, const PolylineRecord* pclOwner) : m_pstCursor(pstCursor), m_pclOwner(pclOwner)
        {
        }
        iterator& operator++();
        iterator operator++(int);
        iterator& operator--();
        iterator operator--(int);
        PolylinePosDataType& operator*() const;
        PolylinePosDataType* operator->() const;
        bool operator==(const iterator& o) const { return m_pstCursor == o.m_pstCursor; }
        bool operator!=(const iterator& o) const { return m_pstCursor != o.m_pstCursor; }
        SListElement* pstElement() const { return m_pstCursor; }

        // Past the last element and before the first; never dereferenced.
        static SListElement m_stEndElement;
        static SListElement m_stPreBeginElement;

    private:
        SListElement* m_pstCursor;
        const PolylineRecord* m_pclOwner;
    };

    class const_iterator
    {
    public:
        const_iterator(const SListElement* pstCursor, const PolylineRecord* pclOwner)
            : m_pstCursor(pstCursor), m_pclOwner(pclOwner)
        {
        }
        const_iterator(const const_iterator&) = default;
        const_iterator& operator=(const const_iterator&) = default;
        virtual ~const_iterator() = default;
        const_iterator& operator++();
        const_iterator operator++(int);
        const_iterator& operator--();
        const_iterator operator--(int);
        const PolylinePosDataType& operator*() const;
        const PolylinePosDataType* operator->() const;
        bool operator==(const const_iterator& o) const { return m_pstCursor == o.m_pstCursor; }
        bool operator!=(const const_iterator& o) const { return m_pstCursor != o.m_pstCursor; }
        const SListElement* pstElement() const { return m_pstCursor; }

        static SListElement m_stEndElement;
        static SListElement m_stPreBeginElement;

    private:
        const SListElement* m_pstCursor;
        const PolylineRecord* m_pclOwner;
    };

    PolylineRecord() = default;
    PolylineRecord(const PolylineRecord& o);
    PolylineRecord& operator=(const PolylineRecord&) = delete;
    ~PolylineRecord() override;

    virtual void vAddElement(const PolylinePosDataType& clPos);
    std::size_t size() const override { return m_uiCount; }
    virtual unsigned uiGetElementCount() const { return static_cast<unsigned>(size()); }
    bool empty() const override { return m_uiCount == 0; }

    iterator begin() { return m_pstFirst ? iterator(m_pstFirst, this) : end(); }
    iterator end() { return iterator(&iterator::m_stEndElement, this); }
    const_iterator begin() const { return m_pstFirst ? const_iterator(m_pstFirst, this) : end(); }
    const_iterator end() const { return const_iterator(&const_iterator::m_stEndElement, this); }

    // Width times length; 0 below two positions.
    double dGetAppliedArea() const;
    // The guidance engine's inner test distance and its square.
    void vSetWidth(float fWidth);

    SListElement* pstFirstElement() const { return m_pstFirst; }
    SListElement* pstLastElement() const { return m_pstLast; }

    // The links give the order; the elements live in m_elements, whose appends never move them.
    SListElement* m_pstFirst = nullptr;
    SListElement* m_pstLast = nullptr;
    float m_fWidth = 0.0F;
    float m_fRate = 0.0F;
    float m_fValue2 = 0.0F;
    float m_fLength = 0.0F;
    unsigned m_uiCount = 0;
    // Set and read only by the guidance engine; never stored.
    float m_fTestReachA = 0.0F;
    float m_fTestReachB = 0.0F;
    float m_fTestReachB2 = 0.0F;
    float m_fTestReachC2 = 0.0F;

private:
    // A new element holding the position, linked behind the last one.
    void vAppend(const PolylinePosDataType& clPos);

    std::deque<SListElement> m_elements;
};
} // namespace GeoData
