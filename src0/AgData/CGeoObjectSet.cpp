/*
 * Holds geo objects of mixed classes in one linked list, reads them from a file by their start
 * keywords and writes them back. vSetFileType fills the registry that maps keywords to factories,
 * so it has to run before reading and before writing by class. Each node owns its object and
 * remembers its set, because += links another set's nodes into this list without taking them over,
 * and -= cuts them off again. One counter per class, with the total at index 0, follows each
 * change of the list, and a single cursor serves the walking calls.
 */
#include "AgData/CGeoObjectSet.h"

#include "Hardware/CClock.h"

#include "AgData/CAgPoint.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CGuidePolygon.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CPolylineInterval.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRegion.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace
{
// Stands for "no object" where an iterator without node is dereferenced.
class CNoObject : public CGeoData
{
public:
    CNoObject() : CGeoData(0, 0) {}
    void vGetExtents(SExtents*, int) const override {}
    unsigned uiGetPosCount() const override { return 0; }
    int iWriteToFile(CAgFile*) override { return I_RES_NO_DATA; }
    int iGetFromFile(CAgFile*) override { return I_RES_NOT_SUPPORTED; }
    std::size_t size() const override { return 0; }
};

// The start keywords of each file type, in the order their classes are written.
struct SRegistration
{
    int iFileType;
    const char* pcKeyword;
    int iClass;
};
// vSetFileType keeps the rows of one type in this order, and when reading, the first row whose
// keyword matches wins.
constexpr SRegistration kRegistrations[] = {
    {CKeyword::I_FT_GMF, CKeyword::POINT, CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_GMF, CKeyword::START_POLYGON, CGeoData::I_CLASS_POLYGON},
    {CKeyword::I_FT_GMF, CKeyword::START_POLYLINE, CGeoData::I_CLASS_POLYLINE},
    {CKeyword::I_FT_BND, CKeyword::START_BOUNDARY, CGeoData::I_CLASS_BOUNDARY},
    {CKeyword::I_FT_BND, CKeyword::POINT, CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_BND, CKeyword::START_POLYGON, CGeoData::I_CLASS_POLYGON},
    {CKeyword::I_FT_BND, CKeyword::START_POLYLINE, CGeoData::I_CLASS_POLYLINE},
    {CKeyword::I_FT_RCD, CKeyword::POINT, CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_RCD, CKeyword::START_POLYLINE_ITV, CGeoData::I_CLASS_INTERVAL},
    {CKeyword::I_FT_RCD, CKeyword::START_POLYLINE_REC, CGeoData::I_CLASS_RECORD},
    {CKeyword::I_FT_GLN, CKeyword::GUIDELINE, CGeoData::I_CLASS_GUIDELINE},
    {CKeyword::I_FT_GLN, CKeyword::GUIDECIRCLE, CGeoData::I_CLASS_GUIDECIRCLE},
    {CKeyword::I_FT_GLN, CKeyword::START_GUIDETURN, CGeoData::I_CLASS_GUIDETURN},
    {CKeyword::I_FT_GLN, CKeyword::START_ADAPTIVECURVE, CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE},
    {CKeyword::I_FT_GLN, CKeyword::START_GUIDEPOLYGON, CGeoData::I_CLASS_GUIDEPOLYGON},
    {CKeyword::I_FT_GLN, CKeyword::START_BOUNDARY, CGeoData::I_CLASS_BOUNDARY},
    {CKeyword::I_FT_GLN, CKeyword::POINT, CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_ARM, CKeyword::START_REGION, CGeoData::I_CLASS_REGION},
    {CKeyword::I_FT_EVP, CKeyword::POINT, CGeoData::I_CLASS_POINT},
    {CKeyword::I_FT_EVP, CKeyword::START_POLYLINE, CGeoData::I_CLASS_POLYLINE},
};

// These wrappers give plain constructors the signature of Factory; the guide classes other than
// the polygon bring their own pclCreate.
std::unique_ptr<CGeoData> pclNewPoint(int iZone, int iHemisphere)
{
    return std::make_unique<CAgPoint>(iZone, iHemisphere);
}
std::unique_ptr<CGeoData> pclNewPolygon(int iZone, int iHemisphere)
{
    return std::make_unique<CPolygon>(iZone, iHemisphere);
}
std::unique_ptr<CGeoData> pclNewBoundary(int iZone, int iHemisphere)
{
    return std::make_unique<CPolygonBoundary>(iZone, iHemisphere);
}

std::unique_ptr<CGeoData> pclNewPolyline(int iZone, int iHemisphere)
{
    return std::make_unique<CPolyline>(iZone, iHemisphere);
}
std::unique_ptr<CGeoData> pclNewRecord(int iZone, int iHemisphere)
{
    return std::make_unique<CPolylineRecord>(iZone, iHemisphere);
}
std::unique_ptr<CGeoData> pclNewInterval(int iZone, int iHemisphere)
{
    return std::make_unique<CPolylineInterval>(iZone, iHemisphere);
}
std::unique_ptr<CGeoData> pclNewRegion(int iZone, int iHemisphere)
{
    return std::make_unique<CRegion>(iZone, iHemisphere);
}
std::unique_ptr<CGeoData> pclNewGuidePolygon(int iZone, int iHemisphere)
{
    return std::make_unique<CGuidePolygon>(iZone, iHemisphere);
}

// A null result is allowed: the keyword stays registered, and iGetFromFile passes over its
// records.
CGeoObjectSet::Factory pfnFactoryOf(int iClass)
{
    switch (iClass)
    {
    case CGeoData::I_CLASS_POINT:
        return &pclNewPoint;
    case CGeoData::I_CLASS_POLYGON:
        return &pclNewPolygon;
    case CGeoData::I_CLASS_BOUNDARY:
        return &pclNewBoundary;
    case CGeoData::I_CLASS_POLYLINE:
        return &pclNewPolyline;
    case CGeoData::I_CLASS_RECORD:
        return &pclNewRecord;
    case CGeoData::I_CLASS_INTERVAL:
        return &pclNewInterval;
    case CGeoData::I_CLASS_REGION:
        return &pclNewRegion;
    case CGeoData::I_CLASS_GUIDEPOLYGON:
        return &pclNewGuidePolygon;
    case CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE:
        return &CGuideAdaptiveCurve::pclCreate;
    case CGeoData::I_CLASS_GUIDELINE:
        return &CGuideline::pclCreate;
    case CGeoData::I_CLASS_GUIDECIRCLE:
        return &CGuideCircle::pclCreate;
    case CGeoData::I_CLASS_GUIDETURN:
        return &CGuideCurvedAB::pclCreate;
    default:
        return nullptr;
    }
}

// The ID that allocation compares for a member of a considered class.
unsigned uiIdForAllocation(const CGeoData* pclObject)
{
    switch (pclObject->eClass())
    {
    case CGeoData::I_CLASS_POINT:
    case CGeoData::I_CLASS_POLYGON:
    case CGeoData::I_CLASS_BOUNDARY:
    case 17:
    case CGeoData::I_CLASS_POLYLINE:
    case 27:
    case CGeoData::I_CLASS_GUIDELINE:
        return pclObject->uiGetID();
    default:
        SV_FAIL("0");
    }
}
} // namespace

CGeoObjectSet::const_iterator::const_iterator(const SObjNode* pstNode, int iClass, const CGeoObjectSet* pclOwner)
    : m_pstNode(pstNode), m_iClass(iClass), m_pclOwner(pclOwner)
{
    // Moves to the first match at once, so begin of a class without members already equals end.
    vSkipOtherClasses();
}

void CGeoObjectSet::const_iterator::vSkipOtherClasses()
{
    // Class 0 selects each object, in line with the total kept in counter 0.
    if (m_iClass == 0)
        return;
    while (m_pstNode && m_pstNode->pclObject->eClass() != m_iClass)
        m_pstNode = m_pstNode->pstNext;
}

CGeoObjectSet::const_iterator& CGeoObjectSet::const_iterator::operator++()
{
    // Stepping on from the end stays at the end.
    if (m_pstNode)
        m_pstNode = m_pstNode->pstNext;
    vSkipOtherClasses();
    return *this;
}

CGeoObjectSet::const_iterator CGeoObjectSet::const_iterator::operator++(int)
{
    const_iterator old = *this;
    ++*this;
    return old;
}

bool CGeoObjectSet::const_iterator::operator==(const const_iterator& o) const
{
    // All iterators without a node are equal whatever their class, because end() carries class 0
    // and a walk over one class could not stop otherwise.
    if (!m_pstNode && !o.m_pstNode)
        return true;
    return m_pstNode == o.m_pstNode && m_iClass == o.m_iClass;
}

const CGeoData* CGeoObjectSet::const_iterator::operator->() const
{
    // Lets a caller use -> on a search that found nothing: it sees an object with no positions
    // instead of a null pointer.
    static const CNoObject kNone;
    return m_pstNode ? m_pstNode->pclObject : &kNone;
}

CGeoObjectSet::CGeoObjectSet(int iZone, int iHemisphere)
{
    // UTM zones run from 1 to 60; 0 is accepted too, as it is for the hemisphere.
    SV_ASSERT(iZone >= 0);
    SV_ASSERT(iZone <= 60);
    SV_ASSERT(iHemisphere == CDefine::NORTH || iHemisphere == CDefine::SOUTH || iHemisphere == 0);
    m_iConstructed = 1;
}

// The walk also reads the nodes of a set still lent, so that set must outlive this one or be taken
// off with -= first.
CGeoObjectSet::~CGeoObjectSet()
{
    // The objects go in list order; the nodes of a set still lent are that set's.
    for (SObjNode* p = pstFirstObj; p; p = p->pstNext)
    {
        auto* pstOwned = static_cast<SOwnedNode*>(p);
        if (pstOwned->pclSet == this)
            pstOwned->pclOwned.reset();
    }
}

// Each node passes through here, which is what makes the casts from SObjNode to SOwnedNode valid.
CGeoObjectSet::SObjNode* CGeoObjectSet::pstNewNode(std::unique_ptr<CGeoData> pclObject, SObjNode* pstNext)
{
    SOwnedNode& n = m_nodes.emplace_back();
    // The plain pointer has to be taken before the move below empties pclObject.
    n.pclObject = pclObject.get();
    n.pstNext = pstNext;
    n.pclOwned = std::move(pclObject);
    n.pclSet = this;
    // The node keeps its own iterator so that pclUnlink can erase it without a search.
    n.itSelf = std::prev(m_nodes.end());
    return &n;
}

CGeoObjectSet::const_iterator CGeoObjectSet::begin(int iClass) const
{
    return const_iterator(pstFirstObj, iClass, this);
}

CGeoObjectSet::const_iterator CGeoObjectSet::end() const
{
    return const_iterator(nullptr, 0, this);
}

// Writes through ppstNextObj without looking for the end, so that link must be the list's last
// one.
void CGeoObjectSet::vAppendElement(std::unique_ptr<CGeoData> pclObject)
{
    SV_ASSERT(pclObject);
    // Read before the move, after which pclObject is null.
    const int iClass = pclObject->eClass();
    SObjNode* n = pstNewNode(std::move(pclObject), nullptr);
    *ppstNextObj = n;
    ppstNextObj = &n->pstNext;
    ++auiCounter[0];
    ++auiCounter[iClass];
}

// Finds the last link by walking and sets ppstNextObj to it, so it does not depend on where that
// pointer stood.
void CGeoObjectSet::vAddToEnd(std::unique_ptr<CGeoData> pclObject)
{
    SObjNode** ppstLink = &pstFirstObj;
    while (*ppstLink)
        ppstLink = &(*ppstLink)->pstNext;
    ppstNextObj = ppstLink;
    vAppendElement(std::move(pclObject));
}

void CGeoObjectSet::vAddElement(std::unique_ptr<CGeoData> pclObject)
{
    SV_ASSERT(pclObject);
    SObjNode** ppstLink = &pstFirstObj;
    // The new object goes before the first member for which its bSortsAfter returns true; members
    // that give false stay ahead of it.
    while (*ppstLink && !pclObject->bSortsAfter((*ppstLink)->pclObject))
        ppstLink = &(*ppstLink)->pstNext;
    // Only an insertion at the end changes the tail link, so this case goes through
    // vAppendElement.
    if (!*ppstLink)
    {
        ppstNextObj = ppstLink;
        vAppendElement(std::move(pclObject));
        return;
    }
    const int iClass = pclObject->eClass();
    *ppstLink = pstNewNode(std::move(pclObject), *ppstLink);
    ++auiCounter[0];
    ++auiCounter[iClass];
}

// Takes the link that leads to the node, so the predecessor is changed without a search. Ownership
// passes to the caller.
std::unique_ptr<CGeoData> CGeoObjectSet::pclUnlink(SObjNode** ppstLink)
{
    SObjNode* pstGone = *ppstLink;
    auto* pstOwned = static_cast<SOwnedNode*>(pstGone);
    // A node of a set lent with += belongs to that set.
    SV_ASSERT(pstOwned->pclSet == this);
    // The tail and the cursor may be addresses inside the node about to be erased; both fall back
    // to the link that led to it.
    if (ppstNextObj == &pstGone->pstNext)
        ppstNextObj = ppstLink;
    if (m_ppstObjPtr == &pstGone->pstNext)
        m_ppstObjPtr = ppstLink;
    *ppstLink = pstGone->pstNext;
    --auiCounter[0];
    --auiCounter[pstGone->pclObject->eClass()];
    // The object is moved out before the erase, which would otherwise destroy it with its node.
    std::unique_ptr<CGeoData> pclObject = std::move(pstOwned->pclOwned);
    m_nodes.erase(pstOwned->itSelf);
    return pclObject;
}

// Looks for the same address, not for equal content. The cursor starts again even if nothing is
// found, and then the result is null.
std::unique_ptr<CGeoData> CGeoObjectSet::pclTakeObject(const CGeoData* pclObject)
{
    SV_ASSERT(pclObject);
    vRewindObjectPtr();
    for (SObjNode** pp = &pstFirstObj; *pp; pp = &(*pp)->pstNext)
    {
        if ((*pp)->pclObject == pclObject)
            return pclUnlink(pp);
    }
    return nullptr;
}

bool CGeoObjectSet::bIsAMember(const CGeoData* pclObject) const
{
    SV_ASSERT(pclObject);
    for (const SObjNode* p = pstFirstObj; p; p = p->pstNext)
        if (p->pclObject == pclObject)
            return true;
    return false;
}

// Compares content within one class, so a boundary never matches a polygon with the same vertices.
// Classes without a case below are never reported as identical.
bool CGeoObjectSet::bIsAnIdenticalMember(const CGeoData* pclObject) const
{
    SV_ASSERT(pclObject);
    for (const SObjNode* p = pstFirstObj; p; p = p->pstNext)
    {
        const CGeoData* m = p->pclObject;
        if (m->eClass() != pclObject->eClass())
            continue;
        switch (m->eClass())
        {
        case CGeoData::I_CLASS_POINT:
            if (static_cast<const CAgPoint*>(m)->bSameGeometry(*static_cast<const CAgPoint*>(pclObject)))
                return true;
            break;
        case CGeoData::I_CLASS_POLYGON:
        case CGeoData::I_CLASS_BOUNDARY:
            if (static_cast<const CPolygon*>(m)->bSameVertexSet(static_cast<const CPolygon*>(pclObject)))
                return true;
            break;
        case CGeoData::I_CLASS_POLYLINE:
            if (static_cast<const CPolyline*>(m)->bSameGeometry(*static_cast<const CPolyline*>(pclObject)))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// Class 0 gives the total. Members lent by += are included.
unsigned CGeoObjectSet::uiGetObjCount(int iClass) const
{
    SV_ASSERT(iClass < CGeoData::I_CLASS_MAXIMUM);
    return auiCounter[iClass];
}

unsigned CGeoObjectSet::uiGetTotalPosCount() const
{
    unsigned n = 0;
    for (const SObjNode* p = pstFirstObj; p; p = p->pstNext)
        n += p->pclObject->uiGetPosCount();
    return n;
}

unsigned CGeoObjectSet::uiGetTotalElementCount() const
{
    unsigned n = 0;
    for (const SObjNode* p = pstFirstObj; p; p = p->pstNext)
        n += p->pclObject->uiGetElementCount();
    return n;
}

// One above the highest ID in use, without filling gaps: 1, 2 and 5 give 6. The first ID is 1,
// which leaves 0 free to mean no ID in iGetFromFile.
unsigned CGeoObjectSet::uiGetNextID(unsigned char ucClass) const
{
    // Points and the classes 27 and 30 share one ID space.
    auto considered = [ucClass](int iClass)
    {
        if (ucClass == CGeoData::I_CLASS_POINT || ucClass == 27 || ucClass == 30)
            return iClass == CGeoData::I_CLASS_POINT || iClass == 27 || iClass == 30;
        return iClass == ucClass;
    };
    unsigned uiMax = 0;
    for (const SObjNode* p = pstFirstObj; p; p = p->pstNext)
        if (considered(p->pclObject->eClass()))
            uiMax = std::max(uiMax, uiIdForAllocation(p->pclObject));
    return uiMax + 1;
}

// Handles points, polygons, polylines and regions; another class leaves the pointer null and meets
// the assertion. A new ID is worked out from the members of this set, not of the set the source
// came from.
std::unique_ptr<CGeoData> CGeoObjectSet::pclCreateObjCopy(const CGeoData* pclSource, bool bNewID, unsigned uiID) const
{
    std::unique_ptr<CGeoData> pclGeoData;
    const int iClass = pclSource->eClass();
    const unsigned uiNewID = bNewID ? uiGetNextID(static_cast<unsigned char>(iClass)) : uiID;
    switch (iClass)
    {
    case CGeoData::I_CLASS_POINT:
        pclGeoData = std::make_unique<CAgPoint>(*static_cast<const CAgPoint*>(pclSource), uiNewID);
        break;
    case CGeoData::I_CLASS_POLYGON:
        pclGeoData = std::make_unique<CPolygon>(*static_cast<const CPolygon*>(pclSource), uiNewID);
        break;
    case CGeoData::I_CLASS_POLYLINE:
        pclGeoData = std::make_unique<CPolyline>(*static_cast<const CPolyline*>(pclSource), uiNewID);
        break;
    case CGeoData::I_CLASS_REGION:
        pclGeoData = std::make_unique<CRegion>(pclSource, uiID);
        break;
    default:
        break;
    }
    SV_ASSERT(pclGeoData != nullptr);
    return pclGeoData;
}

CGeoData* CGeoObjectSet::pclPaste(const CGeoData* pclSource)
{
    SV_ASSERT(pclSource);
    std::unique_ptr<CGeoData> pclCopy = pclCreateObjCopy(pclSource, true, 0);
    // Fetched before the move. The set owns the copy, so the returned pointer is valid only while
    // the object stays a member.
    CGeoData* const pclAdded = pclCopy.get();
    vAddToEnd(std::move(pclCopy));
    return pclAdded;
}

// Lends the other set's nodes without copying: both lists then share them and the other set still
// owns them. Append to neither set until -= has undone it, since the shared tail link would put
// the new node in both lists while only one set counts it.
CGeoObjectSet& CGeoObjectSet::operator+=(CGeoObjectSet* pclSet)
{
    // An empty set is not linked at all, so it must not be passed to -=, which asserts a first
    // node.
    if (!pclSet->pstFirstObj)
        return *this;
    SV_ASSERT(*ppstNextObj == nullptr);
    SV_ASSERT(*(pclSet->ppstNextObj) == nullptr);
    for (int ii = 0; ii < CGeoData::I_CLASS_MAXIMUM; ++ii)
        auiCounter[ii] += pclSet->auiCounter[ii];
    *ppstNextObj = pclSet->pstFirstObj;
    ppstNextObj = pclSet->ppstNextObj;
    return *this;
}

// Cuts the list at the other set's first node, and whatever follows goes too. Of several lent sets
// the last one must therefore come off first: with B and then C added, taking off B would drop C's
// nodes as well but subtract only B's counts.
CGeoObjectSet& CGeoObjectSet::operator-=(CGeoObjectSet* pclSet)
{
    SV_ASSERT(pclSet->pstFirstObj);
    int iSucceeded = 0;
    SObjNode** pp = &pstFirstObj;
    for (; *pp; pp = &(*pp)->pstNext)
        if (*pp == pclSet->pstFirstObj)
        {
            iSucceeded = 1;
            break;
        }
    SV_ASSERT(iSucceeded);
    *pp = nullptr;
    // The tail had been the other set's last link and returns to the cut.
    ppstNextObj = pp;
    // The cursor must not be left inside the other set's nodes.
    vRewindObjectPtr();
    for (int ii = 0; ii < CGeoData::I_CLASS_MAXIMUM; ++ii)
    {
        SV_ASSERT(auiCounter[ii] >= pclSet->auiCounter[ii]);
        auiCounter[ii] -= pclSet->auiCounter[ii];
    }
    return *this;
}

void CGeoObjectSet::vGetExtents(CGeoData::SExtents* pstExtents, int iMode) const
{
    // Inverted bounds let the first real extent replace them. If no member has coordinates they
    // remain, with north below south.
    pstExtents->dNorth = -1e9;
    pstExtents->dSouth = 1e9;
    pstExtents->dWest = 1e9;
    pstExtents->dEast = -1e9;
    for (const SObjNode* p = pstFirstObj; p; p = p->pstNext)
    {
        // CGeoDataSet::vGetExtents asserts at least one position, so empty objects are left out.
        if (p->pclObject->uiGetPosCount() == 0)
            continue;
        CGeoData::SExtents e;
        // Preset with the result so far, because an object whose positions hold no coordinates
        // leaves the structure untouched. With north at 50 it stays 50 instead of becoming an
        // uninitialised value.
        e.dNorth = pstExtents->dNorth;
        e.dSouth = pstExtents->dSouth;
        e.dWest = pstExtents->dWest;
        e.dEast = pstExtents->dEast;
        p->pclObject->vGetExtents(&e, iMode);
        pstExtents->dNorth = std::max(pstExtents->dNorth, e.dNorth);
        pstExtents->dSouth = std::min(pstExtents->dSouth, e.dSouth);
        pstExtents->dWest = std::min(pstExtents->dWest, e.dWest);
        pstExtents->dEast = std::max(pstExtents->dEast, e.dEast);
    }
}

int CGeoObjectSet::iGetAltitudeRange(double adMinMax[2])
{
    bool bAny = false;
    for (const SObjNode* p = pstFirstObj; p; p = p->pstNext)
    {
        double ad[2];
        if (p->pclObject->iGetAltitudeRange(ad) != 0)
            continue;
        // The first member that gives a range sets both ends, so the caller need not initialise
        // the array; without such a member it is left as it was.
        adMinMax[0] = bAny ? std::min(adMinMax[0], ad[0]) : ad[0];
        adMinMax[1] = bAny ? std::max(adMinMax[1], ad[1]) : ad[1];
        bAny = true;
    }
    return bAny ? 0 : I_RES_NO_ALTITUDE;
}

void CGeoObjectSet::vRewindObjectPtr()
{
    m_ppstObjPtr = &pstFirstObj;
    m_uiObjIndex = 0;
}

// The index counts objects passed over as well. In a list of point, polygon, polygon, asking for
// polygons returns 2 and then 3.
unsigned CGeoObjectSet::uiGetNextObject(CGeoData** ppclOut, int iClass)
{
    while (*m_ppstObjPtr)
    {
        SObjNode* n = *m_ppstObjPtr;
        // The cursor stops on the last link, so an object appended after the end was reached is
        // found by the next call.
        m_ppstObjPtr = &n->pstNext;
        ++m_uiObjIndex;
        if (iClass == 0 || n->pclObject->eClass() == iClass)
        {
            *ppclOut = n->pclObject;
            return m_uiObjIndex;
        }
    }
    return 0;
}

CGeoData* CGeoObjectSet::pclGetNextObject(int iClass)
{
    CGeoData* pclObject = nullptr;
    return uiGetNextObject(&pclObject, iClass) ? pclObject : nullptr;
}

// Leaves the cursor behind the object, so the next uiGetNextObject starts with its successor. The
// object must be a member.
void CGeoObjectSet::vMoveToObject(CGeoData* pclObject)
{
    vRewindObjectPtr();
    CGeoData* pclGetObject = nullptr;
    while (uiGetNextObject(&pclGetObject, 0) && pclGetObject != pclObject)
    {
    }
    SV_ASSERT(pclGetObject == pclObject);
}

void CGeoObjectSet::vNotifyListeners(int iFlag)
{
    for (IListener* l : m_listeners)
        l->vNotify(iFlag);
}

std::unique_ptr<CGeoData> CGeoObjectSet::pclCreateForClass(int iClass, int iZone, int iHemisphere)
{
    const Factory f = pfnFactoryOf(iClass);
    return f ? f(iZone, iHemisphere) : nullptr;
}

void CGeoObjectSet::vRegister(int iClass, const char* pcKeyword, Factory pfnCreate)
{
    SRegistryEntry e{iClass, 0, {}, pfnCreate};
    // Copies exactly five bytes, so a keyword needs at least four characters before its
    // terminator. Characters after the fifth play no part in matching.
    std::memcpy(e.acKeyword, pcKeyword, 5);
    e.acKeyword[5] = '\0';
    m_registry.push_back(e);
}

void CGeoObjectSet::vSetFileType(int iType)
{
    // Entries and their read counts start afresh. A type without rows in the table leaves the
    // registry empty, which iGetFromFile does not accept.
    m_registry.clear();
    m_iFileType = iType;
    for (const SRegistration& r : kRegistrations)
        if (r.iFileType == iType)
            vRegister(r.iClass, r.pcKeyword, pfnFactoryOf(r.iClass));
}

int CGeoObjectSet::iReadFromFile(CAgFile* pclFile, int iFromHere, SFileErrorInfo* pstError)
{
    if (const auto* pclGM = dynamic_cast<const CGMFile*>(pclFile))
        m_iFileVersion = static_cast<int>(100.0 * static_cast<double>(pclGM->fGetVersionRead()) + 0.5);
    return iGetFromFile(pclFile, iFromHere, pstError);
}

// Returns 0 when the lines run out and otherwise the code of the first object that failed, where
// reading stops. A nonzero iFromHere starts at the current line and keeps the incomplete flag from
// before.
int CGeoObjectSet::iGetFromFile(CAgFile* pclFile, int iFromHere, SFileErrorInfo* pstError)
{
    SV_ASSERT(!m_registry.empty());
    // One length, that of the first entry, is used for all keywords.
    const std::size_t uCompared = std::strlen(m_registry.front().acKeyword);
    char acLine[CAgFile::I_LINE_BUFFER];
    if (!iFromHere)
    {
        m_iIncompleteFile = pclFile->iCheckKeywordPair(CKeyword::START_DATA, CKeyword::END_DATA) == 0 ? 1 : 0;
        // A file without the start of data counts as holding no objects, not as an error.
        if (pclFile->iGetKeyedString(CKeyword::START_DATA, acLine, CDefine::I_MAXLENGTH, 0, nullptr) != 0)
            return 0;
    }
    for (;;)
    {
        if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
            return 0;
        // In an incomplete file an object may have read past its own records, so the search goes
        // back to this mark after each object.
        if (m_iIncompleteFile)
            pclFile->vMarkLine();
        SRegistryEntry* pstEntry = nullptr;
        for (SRegistryEntry& e : m_registry)
            if (std::strncmp(acLine, e.acKeyword, uCompared) == 0)
            {
                pstEntry = &e;
                break;
            }
        // Records no reader claims: the end of data, dead records, element records, and the
        // start records of kinds this build cannot hold.
        if (!pstEntry || !pstEntry->pfnCreate)
            continue;
        // Counted before reading, so an error in the third object of an entry is reported with 3.
        ++pstEntry->uiCount;
        // The object's own reader expects its start record, so the line just read is given back.
        pclFile->vRewindLine();
        std::unique_ptr<CGeoData> pclObject = pstEntry->pfnCreate(0, 0);
        const int iResult = pclObject->iGetFromFile(pclFile);
        if (iResult == 0)
        {
            vAppendElement(std::move(pclObject));
            if (m_iIncompleteFile)
                pclFile->iReturnToMark();
            continue;
        }
        // Filled in while pclObject still holds the object, since the append below may move it
        // into the set.
        if (pstError)
        {
            pstError->iResult = iResult;
            pstError->iClass = pclObject->eClass();
            pstError->uiCount = pstEntry->uiCount;
            pstError->uiPosCount = pclObject->uiGetPosCount();
        }
        // An object whose start record was not read has no ID: it is nothing the set could hand
        // out or write back.
        if (iResult != CGeoData::I_RES_BAD_START && pclObject->uiGetID() != 0)
            vAppendElement(std::move(pclObject));
        return iResult;
    }
}

// With bByClass the members go out in registry order, and within an entry in list order: for the
// GMF type, a polygon followed by a point is written point first.
int CGeoObjectSet::iWriteToFile(CAgFile* pclFile, bool bByClass, Progress pfnProgress, void* pContext)
{
    if (uiGetTotalElementCount() == 0)
        return I_RES_NOTHING_TO_WRITE;
    // The caller must have opened the file for writing; the qualified call goes to CAgFile's own
    // iOpen, past any override.
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclFile->CAgFile::iOpen(CAgFile::Write));
    // Every member is written; the first failure is reported (an empty member is none).
    int iFirstFailure = 0;
    auto writeOne = [&](CGeoData* pclObject)
    {
        const int r = pclObject->iWriteToFile(pclFile);
        if (r != 0 && r != CGeoData::I_RES_NO_DATA && iFirstFailure == 0)
            iFirstFailure = r;
        // Called for failed and empty members too, so the number of calls equals the number of
        // members written or tried.
        if (pfnProgress)
            pfnProgress(pContext);
    };
    if (bByClass)
    {
        unsigned uiNumWritten = 0;
        for (const SRegistryEntry& e : m_registry)
        {
            const SRegistryEntry* pstThisType = &e;
            SV_ASSERT(pstThisType->iClass);
            for (SObjNode* p = pstFirstObj; p; p = p->pstNext)
                if (p->pclObject->eClass() == e.iClass)
                {
                    writeOne(p->pclObject);
                    ++uiNumWritten;
                }
        }
        // Fails if a member's class is not registered for the current file type, because the loop
        // above passes over such a member.
        SV_ASSERT(uiNumWritten == uiGetObjCount());
    }
    else
        for (SObjNode* p = pstFirstObj; p; p = p->pstNext)
            writeOne(p->pclObject);
    return iFirstFailure;
}

int CGeoObjectSet::iFixDate(int iDate) const
{
    // Dates in files above version 1.30 are taken as they are.
    if (m_iFileVersion > 130)
        return iDate;
    // A date is the two-digit year times 1000 plus the day of the year. 99123 gives 99, so 1999
    // and day 123; 4060 gives 4, so 2004 and day 60. Years 91 to 99 belong to the 1900s, 0 to 90
    // to the 2000s.
    const int iYY = iDate / 1000;
    const int iYear = iYY > 90 ? 1900 + iYY : 2000 + iYY;
    // The full year serves only to correct the day; the result keeps the short form.
    return iYY * 1000 + CClock::iFixDayOfYear(iDate % 1000, iYear);
}
