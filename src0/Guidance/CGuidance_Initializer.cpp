/*
 * Gathers settings, data sets and helper pointers in fields that know whether they have been set,
 * which is separate from holding null or zero. Setters fill the fields, the getters assert that a
 * field was filled before reading it, and the take methods pass ownership of a data set to the
 * caller. bIsInitialized checks the required fields together, either quietly or through the
 * getters' assertions. Two fields need no setter call: the guide polygons start as null, and the
 * guide point provider falls back to the antenna itself.
 */
#include "Guidance/CGuidance.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CRecordObjectSet.h"

#include "Guidance/GuidePointProvider.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace
{

// The guide point of an engine without a lateral offset: the antenna itself.
class SimpleGuidePoint : public Guidance::GuidePointProvider
{
public:
    xy stGetGuidePoint(const xy& stAntenna) override { return stAntenna; }
    double dGetOffset() const override { return 0.0; }
    // There is no offset to store, so the value is dropped; the assertion accepts zero within
    // 0.0001 on either side.
    void vSetOffset(double newValue) override { SV_ASSERT(fabs(newValue) < 0.0001); }
};

// One stateless instance serves every initializer. Being a function static, it is built on first
// use and lasts until the program ends, so its address can be handed out freely.
SimpleGuidePoint& clSimpleGuidePoint()
{
    static SimpleGuidePoint s_clPoint;
    return s_clPoint;
}

} // namespace

// Setting null here marks the polygon field as filled, so bIsInitialized does not demand a
// vSetGuidePolygonData call.
CGuidance::CInitializer::CInitializer()
{
    // No guide polygons until a necklace or a loaded set brings some.
    m_pclGuidePolygonData.vSet(nullptr);
}

// The destructor and the moves are defined here, where the includes make the owned set types
// complete, as deleting through a unique_ptr requires.
CGuidance::CInitializer::~CInitializer() = default;
CGuidance::CInitializer::CInitializer(CInitializer&&) noexcept = default;
CGuidance::CInitializer& CGuidance::CInitializer::operator=(CInitializer&&) noexcept = default;

bool CGuidance::CInitializer::bGetCheckApplied() const
{
    SV_ASSERT(m_bCheckApplied.bIsValid());
    return m_bCheckApplied.get();
}

double CGuidance::CInitializer::dGetGuidanceWidth() const
{
    SV_ASSERT(m_dGuidanceWidth.bIsValid());
    return m_dGuidanceWidth.get();
}

double CGuidance::CInitializer::dGetSprayWidth() const
{
    SV_ASSERT(m_dSprayWidth.bIsValid());
    return m_dSprayWidth.get();
}

// Lends the set without giving it up; takeGuidelineData is the call that moves ownership.
CGeoObjectSet* CGuidance::CInitializer::pclGetGuidelineData() const
{
    SV_ASSERT(m_pclGuidelineData.bIsValid());
    return m_pclGuidelineData.get();
}

// The caller becomes the owner, so a pointer got earlier from pclGetGuidelineData lives only as
// long as the caller keeps the set.
std::unique_ptr<CGeoObjectSet> CGuidance::CInitializer::takeGuidelineData()
{
    SV_ASSERT(m_pclGuidelineData.bIsValid());
    return m_pclGuidelineData.take();
}

CRecordObjectSet* CGuidance::CInitializer::pclGetAppliedData() const
{
    SV_ASSERT(m_pclAppliedData.bIsValid());
    return m_pclAppliedData.get();
}

std::unique_ptr<CRecordObjectSet> CGuidance::CInitializer::takeAppliedData()
{
    SV_ASSERT(m_pclAppliedData.bIsValid());
    return m_pclAppliedData.take();
}

CGeoObjectSet* CGuidance::CInitializer::pclGetCircleData() const
{
    SV_ASSERT(m_pclCircleData.bIsValid());
    return m_pclCircleData.get();
}

std::unique_ptr<CGeoObjectSet> CGuidance::CInitializer::takeCircleData()
{
    SV_ASSERT(m_pclCircleData.bIsValid());
    return m_pclCircleData.take();
}

CGuideline* CGuidance::CInitializer::pclGetCurrGuideline() const
{
    SV_ASSERT(m_pclCurrGuideline.bIsValid());
    return m_pclCurrGuideline.get();
}

CGuideCircle* CGuidance::CInitializer::pclGetInitialGuideCircle() const
{
    SV_ASSERT(m_pclInitialGuideCircle.bIsValid());
    return m_pclInitialGuideCircle.get();
}

CGuideCurvedAB* CGuidance::CInitializer::pclGetInitialGuideCurvedAB() const
{
    SV_ASSERT(m_pclInitialGuideCurvedAB.bIsValid());
    return m_pclInitialGuideCurvedAB.get();
}

Guidance::CBoomOffsetProvider* CGuidance::CInitializer::pclGetBoomLocator() const
{
    SV_ASSERT(m_pclBoomLocator.bIsValid());
    return m_pclBoomLocator.get();
}

// Null passes the assertion here, because the constructor sets it: callers must be ready for an
// engine without guide polygons.
CGuidePolygonSet* CGuidance::CInitializer::pclGetGuidePolygonData() const
{
    SV_ASSERT(m_pclGuidePolygonData.bIsValid());
    return m_pclGuidePolygonData.get();
}

std::unique_ptr<CGuidePolygonSet> CGuidance::CInitializer::takeGuidePolygonData()
{
    SV_ASSERT(m_pclGuidePolygonData.bIsValid());
    return m_pclGuidePolygonData.take();
}

CGuidePolygonSet* CGuidance::CInitializer::pclGetInitialGuidePolygon() const
{
    SV_ASSERT(m_pclInitialGuidePolygon.bIsValid());
    return m_pclInitialGuidePolygon.get();
}

CGuideAdaptiveCurve* CGuidance::CInitializer::pclGetInitialAdaptiveCurve() const
{
    SV_ASSERT(m_pclInitialAdaptiveCurve.bIsValid());
    return m_pclInitialAdaptiveCurve.get();
}

AppliedPaths::DelayPolicy* CGuidance::CInitializer::pclGetDelayPolicy() const
{
    SV_ASSERT(m_pclDelayPolicy.bIsValid());
    return m_pclDelayPolicy.get();
}

AppliedPaths::PathMaker* CGuidance::CInitializer::pclGetPathMaker() const
{
    SV_ASSERT(m_pclPathMaker.bIsValid());
    return m_pclPathMaker.get();
}

Guidance::EGuidePattern CGuidance::CInitializer::eGetGuidancePattern() const
{
    SV_ASSERT(m_eGuidancePattern.bIsValid());
    return m_eGuidancePattern.get();
}

Guidance::GuidePointProvider* CGuidance::CInitializer::pclGetGuidePointProvider() const
{
    // The default is put in on first reading, not in the constructor. From then on the field
    // counts as set, though a later vSetGuidePointProvider still replaces it; pointers already
    // handed out do not follow.
    if (!m_pclGuidePointProvider.bIsValid())
        m_pclGuidePointProvider.vSet(&clSimpleGuidePoint());
    return m_pclGuidePointProvider.get();
}

const Guidance::CVelocityProvider* CGuidance::CInitializer::pclGetVelocityProvider() const
{
    SV_ASSERT(m_pclVelocityProvider.bIsValid());
    return m_pclVelocityProvider.get();
}

namespace
{
// A setter given the value already held leaves the field as it is.
template <typename F, typename T> void vSetField(F& field, const T& v)
{
    // Validity is tested first, so an unset field is never read and a first value of zero or null
    // still gets stored. A width of 12.0 given twice is stored once; the comparison is exact, so
    // 12.0001 is stored anew.
    if (field.bIsValid() && field.get() == v)
        return;
    field.vSet(v);
}
} // namespace

void CGuidance::CInitializer::vSetGuidanceWidth(double d)
{
    vSetField(m_dGuidanceWidth, d);
}

void CGuidance::CInitializer::vSetSprayWidth(double d)
{
    vSetField(m_dSprayWidth, d);
}

void CGuidance::CInitializer::vSetGuidelineData(std::unique_ptr<CGeoObjectSet> pcl)
{
    // Ownership moves in with the pointer, so the equal-value check of vSetField is not used for
    // the data sets.
    m_pclGuidelineData.vSet(std::move(pcl));
}

void CGuidance::CInitializer::vSetAppliedData(std::unique_ptr<CRecordObjectSet> pcl)
{
    m_pclAppliedData.vSet(std::move(pcl));
}

void CGuidance::CInitializer::vSetCircleData(std::unique_ptr<CGeoObjectSet> pcl)
{
    m_pclCircleData.vSet(std::move(pcl));
}

void CGuidance::CInitializer::vSetBoomLocator(Guidance::CBoomOffsetProvider* pcl)
{
    // Addresses are compared, not contents: the same locator with changed settings counts as the
    // value already held.
    vSetField(m_pclBoomLocator, pcl);
}

void CGuidance::CInitializer::vSetGuidePolygonData(std::unique_ptr<CGuidePolygonSet> pcl)
{
    m_pclGuidePolygonData.vSet(std::move(pcl));
}

void CGuidance::CInitializer::vSetInitialAdaptiveCurve(CGuideAdaptiveCurve* pcl)
{
    vSetField(m_pclInitialAdaptiveCurve, pcl);
}

void CGuidance::CInitializer::vSetDelayPolicy(AppliedPaths::DelayPolicy* pcl)
{
    vSetField(m_pclDelayPolicy, pcl);
}

void CGuidance::CInitializer::vSetPathMaker(AppliedPaths::PathMaker* pcl)
{
    vSetField(m_pclPathMaker, pcl);
}

void CGuidance::CInitializer::vSetGuidePointProvider(Guidance::GuidePointProvider* pcl)
{
    // An explicit null counts as set too, and then the getter returns null instead of the antenna
    // default.
    vSetField(m_pclGuidePointProvider, pcl);
}

void CGuidance::CInitializer::vSetVelocityProvider(const Guidance::CVelocityProvider* pcl)
{
    vSetField(m_pclVelocityProvider, pcl);
}

// With bAssert false this is a quiet query. With bAssert true each required getter runs its own
// assertion. A new required field needs an entry in both the array and the list of getter calls.
bool CGuidance::CInitializer::bIsInitialized(bool bAssert) const
{
    // The guide point provider is left out because its getter supplies a default when none was
    // set.
    const bool abSet[] = {
        m_bCheckApplied.bIsValid(),           m_dGuidanceWidth.bIsValid(),        m_dSprayWidth.bIsValid(),
        m_pclGuidelineData.bIsValid(),        m_pclAppliedData.bIsValid(),        m_pclCircleData.bIsValid(),
        m_pclCurrGuideline.bIsValid(),        m_pclInitialGuideCircle.bIsValid(), m_pclInitialGuideCurvedAB.bIsValid(),
        m_pclBoomLocator.bIsValid(),          m_pclGuidePolygonData.bIsValid(),   m_pclInitialGuidePolygon.bIsValid(),
        m_pclInitialAdaptiveCurve.bIsValid(), m_pclDelayPolicy.bIsValid(),        m_pclPathMaker.bIsValid(),
        m_eGuidancePattern.bIsValid()};
    if (!bAssert)
    {
        for (bool b : abSet)
            if (!b)
                return false;
        return true;
    }
    // The getters name the first unset field.
    (void)bGetCheckApplied();
    (void)dGetGuidanceWidth();
    (void)dGetSprayWidth();
    (void)pclGetGuidelineData();
    (void)pclGetAppliedData();
    (void)pclGetCircleData();
    (void)pclGetCurrGuideline();
    (void)pclGetInitialGuideCircle();
    (void)pclGetInitialGuideCurvedAB();
    (void)pclGetBoomLocator();
    (void)pclGetGuidePolygonData();
    (void)pclGetInitialGuidePolygon();
    (void)pclGetInitialAdaptiveCurve();
    (void)pclGetDelayPolicy();
    (void)pclGetPathMaker();
    (void)eGetGuidancePattern();
    return true;
}
