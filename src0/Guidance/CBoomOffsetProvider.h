// Where the boom is against the GPS antenna: behind it along the direction of travel.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

class CVehicle;

namespace Guidance
{

class CBoomOffsetProvider
{
public:
    virtual ~CBoomOffsetProvider() = default;
    // East and north components from the antenna to the boom.
    virtual xy stGetBoomOffset() const;
    // Metres from the antenna back to the boom.
    virtual double dGetBoomBackset() const = 0;
    // Compass bearing from the antenna towards the boom.
    virtual double dGetBoomBearing() const = 0;
    // The same direction as a mathematical heading.
    virtual double dGetBoomHeading() const = 0;
    virtual double dGetBacksetAngle() const = 0;
    // Only while bKnowVelocity(): the vehicle stops the program otherwise.
    virtual double dGetTravelHeading() const = 0;
    virtual bool bKnowVelocity() const = 0;
    // The heading is measured over enough travel to place the boom by: until then it is a chord of
    // a few fixes, which a receiver's noise swings by degrees.
    virtual bool bHeadingSettled() const { return bKnowVelocity(); }
    // The way the vehicle faces is measured over some travel, if not yet its turn.
    virtual bool bHeadingKnown() const { return bHeadingSettled(); }
    // The path's turn, radians a metre travelled, counter-clockwise positive; 0 on a straight.
    virtual double dGetPathCurvature() const { return 0.0; }
    // The heading and the path's curve at the newest fix, for placing the boom where it was: they
    // follow a turn's start and end sooner than the travel heading and curvature, with a little
    // more of the receiver's noise.
    virtual double dGetHeadingAtFix() const { return dGetTravelHeading(); }
    virtual double dGetCurvatureAtFix() const { return dGetPathCurvature(); }
    // +1 while the vehicle travels the way it faces, -1 while it backs up.
    virtual int iGetTravelSense() const { return 1; }
};

class CVehicleBoomOffsetProvider : public CBoomOffsetProvider
{
public:
    // The vehicle is not owned and must outlive the provider.
    explicit CVehicleBoomOffsetProvider(CVehicle* pclVehicle) : m_pclVehicle(pclVehicle) {}

    double dGetBoomBackset() const override;
    double dGetBoomBearing() const override;
    double dGetBoomHeading() const override;
    double dGetBacksetAngle() const override;
    double dGetTravelHeading() const override;
    bool bKnowVelocity() const override;
    bool bHeadingSettled() const override;
    bool bHeadingKnown() const override;
    double dGetPathCurvature() const override;
    double dGetHeadingAtFix() const override;
    double dGetCurvatureAtFix() const override;
    int iGetTravelSense() const override;

private:
    CVehicle* m_pclVehicle;
};

} // namespace Guidance
