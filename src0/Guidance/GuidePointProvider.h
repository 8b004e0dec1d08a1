// The guidance reference point: the antenna moved sideways by the implement's lateral offset.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

namespace Guidance
{

class CVelocityProvider;

class GuidePointProvider
{
public:
    virtual ~GuidePointProvider() = default;
    virtual xy stGetGuidePoint(const xy& stAntenna) = 0;
    virtual double dGetOffset() const = 0;
    virtual void vSetOffset(double dOffset) = 0;
};

class CVehicleGuidePointProvider : public GuidePointProvider
{
public:
    // The velocity source is not owned. A positive offset lies to the right of travel, in metres.
    CVehicleGuidePointProvider(const CVelocityProvider* pclVelocity, double dOffset);

    // The antenna itself for an offset below a millimetre or while no velocity is known.
    xy stGetGuidePoint(const xy& stAntenna) override;
    double dGetOffset() const override { return m_dOffset; }
    void vSetOffset(double dOffset) override;

private:
    const CVelocityProvider* m_pclVelocity;
    double m_dOffset;
    // The last computation, repeated while neither the antenna nor the heading moves.
    xy m_stLastInput;
    double m_dLastHeading;
    xy m_stGuidePoint;
};

} // namespace Guidance
