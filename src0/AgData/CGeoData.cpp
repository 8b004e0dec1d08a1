#include "AgData/CGeoData.h"

bool GeoData::GeoData::operator==(const GeoData& o) const
{
    return m_iDataState == o.m_iDataState && m_iMethod == o.m_iMethod && m_iClass == o.m_iClass &&
           m_iVersion == o.m_iVersion;
}

CGeoData::CGeoData(int /*iZone*/, int /*iHemisphere*/) {}

// The virtual base is built by the most derived class: the fields are copied here so that every
// kind's copy takes them.
CGeoData::CGeoData(const CGeoData& o) : GeoData(o)
{
    m_iDataState = o.m_iDataState;
    m_iMethod = o.m_iMethod;
    m_iClass = o.m_iClass;
    m_iVersion = o.m_iVersion;
}

int CGeoData::iGetAltitudeRange(double /*adMinMax*/[2])
{
    return I_RES_NOT_SUPPORTED;
}

int CGeoData::iGetDefaultZone()
{
    return CPosition::iGetUTMZone();
}

int CGeoData::iGetDefaultHemisphere()
{
    return CPosition::iGetUTMHemisphere();
}
