// A geo data object holding an ordered list of positions: the base of polygons, polylines and the
// line-type guides. Beside the list it keeps a position cursor and a draw cursor that callers
// advance one position at a time, the four extreme positions, the path length, and the file a
// kind streams its records to as positions arrive.
#pragma once

#include "AgData/CGeoData.h"

#include <deque>
#include <type_traits>

class CGeoDataSet : public CGeoData
{
public:
    struct SListElement
    {
        CPosition clPosition;
        SListElement* pstPrev = nullptr;
        SListElement* pstNext = nullptr;
    };

    // 0 no writing, 1 stream each position as it is added, 2 the whole object when it closes,
    // 3 no writing.
    static constexpr int I_WRITE_NONE = 0;
    static constexpr int I_WRITE_STREAM = 1;
    static constexpr int I_WRITE_ON_CLOSE = 2;
    static constexpr int I_WRITE_NEVER = 3;

    template <bool bConst> class IteratorT
    {
    public:
        using Node = std::conditional_t<bConst, const SListElement, SListElement>;
        using Owner = std::conditional_t<bConst, const CGeoDataSet, CGeoDataSet>;
        using Value = std::conditional_t<bConst, const CPosition, CPosition>;

        IteratorT(Node* pstNode, Owner* pclOwner) : m_pstNode(pstNode), m_pclOwner(pclOwner) {}
        IteratorT& operator++()
        {
            m_pstNode = m_pstNode->pstNext;
            return *this;
        }
        IteratorT operator++(int)
        {
            IteratorT old = *this;
            ++*this;
            return old;
        }
        // From the end: the last position.
        IteratorT& operator--()
        {
            m_pstNode = m_pstNode ? m_pstNode->pstPrev : m_pclOwner->pstLast;
            return *this;
        }
        IteratorT operator--(int)
        {
            IteratorT old = *this;
            --*this;
            return old;
        }
        Value& operator*() const { return m_pstNode->clPosition; }
        Node* operator->() const { return m_pstNode; }
        bool operator==(const IteratorT& o) const { return m_pstNode == o.m_pstNode; }
        bool operator!=(const IteratorT& o) const { return m_pstNode != o.m_pstNode; }

    private:
        Node* m_pstNode;
        Owner* m_pclOwner;
    };
    using iterator = IteratorT<false>;
    using const_iterator = IteratorT<true>;

    CGeoDataSet(int iZone, int iHemisphere);
    CGeoDataSet(const CGeoDataSet& o);
    // Every position of another position-list object, appended with this class's own append;
    // the new object is closed.
    explicit CGeoDataSet(const CGeoData* pclSource);
    ~CGeoDataSet() override;

    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    int iGetAltitudeRange(double adMinMax[2]) override;
    unsigned uiGetPosCount() const override { return uiCount; }
    unsigned uiGetCount() const { return uiCount; }
    unsigned uiGetElementCount() const override { return uiGetPosCount(); }
    unsigned uiGetID() const override { return m_uiID; }
    bool bMoveBy(const CPosition* pclFrom, const CPosition* pclTo) override;

    virtual void vRecomputeExtents();
    virtual void vUpdateExtents(SListElement* pstNode);
    virtual SListElement* pstGetWestNode() const { return m_pstWest; }
    virtual SListElement* pstGetEastNode() const { return m_pstEast; }
    virtual SListElement* pstGetNorthNode() const { return m_pstNorth; }
    virtual SListElement* pstGetSouthNode() const { return m_pstSouth; }
    virtual void vAddElement(const CPosition& clPos) { vAddElement(&clPos); }
    // The kinds that filter or thin positions override this one.
    virtual void vAddElement(const CPosition* pclPos) { vAddElement(pclPos, true); }
    virtual void vAddElement(const CPosition* pclPos, bool bUpdateExtents);
    virtual void vRemoveLast();
    virtual const_iterator begin() const { return const_iterator(pstFirst, this); }
    virtual const_iterator end() const { return const_iterator(nullptr, this); }
    virtual iterator begin() { return iterator(pstFirst, this); }
    virtual iterator end() { return iterator(nullptr, this); }
    std::size_t size() const override { return uiGetPosCount(); }
    bool empty() const override { return uiGetPosCount() == 0; }
    virtual void vRewindPosPtr();
    virtual void vRewindDrawPtr();
    // The next position (1 for the first), 0 at the end.
    virtual unsigned uiGetNextPosition(CPosition** ppclPos);
    virtual unsigned uiGetNextPosToDraw(CPosition** ppclPos);
    virtual unsigned uiGetNextPosToDraw(double& dEasting, double& dNorthing);
    virtual unsigned uiGetNextPosToDraw(double adPair[2]);
    virtual unsigned uiGetNextPosition(CPosition* pclPos);
    // The last drawn position comes again.
    virtual void vStepBackDraw();
    virtual void vWriteStart(CAgFile* pclFile) = 0;
    virtual void vWriteElement(CAgFile* pclFile, CPosition* pclPos) = 0;
    // Distance to the open path through the positions.
    virtual double dGetDist(double dEasting, double dNorthing) const;
    // Distance to all vertices, or only to the first and/or the last one.
    virtual double dGetVertexDist(double dEasting, double dNorthing, bool bFirst, bool bLast) const;
    virtual void vClose() {}
    // Removes every position; ID, write mode and file stay.
    virtual void vClear();
    // Appends unless the position continues the line of the last two within the tolerance.
    virtual bool bAddIfTurned(const CPosition* pclPos, float fTolerance);
    virtual bool bMoveAlong(double dHeading, double dDistance);
    virtual void vSetPosCount(unsigned uiNewCount) { uiCount = uiNewCount; }

    void vSetWriteMode(int iMode, CAgFile* pclFile);
    int iGetWriteMode() const { return m_iWriteMode; }
    CAgFile* pclFile() const { return m_pclFile; }
    void vSetID(unsigned uiID) { m_uiID = uiID; }
    double dGetLength() const { return m_dLength; }
    const CPosition* pclFirstPosition() const { return pstFirst ? &pstFirst->clPosition : nullptr; }
    const CPosition* pclLastPosition() const { return pstLast ? &pstLast->clPosition : nullptr; }

    bool operator==(const CGeoDataSet& o) const;

protected:
    // Index of a link in the list: 0 for pstFirst, k + 1 for the k-th node's pstNext.
    unsigned uiLinkIndex(SListElement* const* ppstLink) const;
    SListElement** ppstLinkAt(unsigned uiIndex);

    // The links give the order; the nodes live in m_nodes. The list only grows and shrinks at its
    // end, which never moves the other nodes of a deque.
    SListElement* pstFirst = nullptr;
    SListElement* pstLast = nullptr;
    unsigned m_uiID = 0;
    int m_iWriteMode = I_WRITE_NONE;
    CAgFile* m_pclFile = nullptr;
    unsigned uiCount = 0;
    unsigned m_uiPosIndex = 0;
    unsigned m_uiDrawIndex = 0;
    SListElement* m_pstWest = nullptr;
    SListElement* m_pstEast = nullptr;
    SListElement* m_pstNorth = nullptr;
    SListElement* m_pstSouth = nullptr;
    SListElement** m_ppstPrevTail = &pstFirst;
    SListElement** m_ppstTail = &pstFirst;
    SListElement** m_ppstPosPtr = &pstFirst;
    SListElement** m_ppstDrawPtr = &pstFirst;
    SListElement** m_ppstLastDrawn = &pstFirst;
    double m_dLength = 0.0;
    double m_dLastX = 0.0;
    double m_dLastY = 0.0;

private:
    void vFreeNodes();
    void vRecomputeLength();

    std::deque<SListElement> m_nodes;
};
