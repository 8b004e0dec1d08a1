// Estimates of how fast and which way the vehicle turns: from a circle fitted through recent
// antenna positions, or from successive headings.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Tools/SvClock.h"

#include <list>
#include <sys/time.h>

namespace TurnRateEstimator
{

// The vehicle model's velocity (CVehicle::SVelocity names this type).
struct SVehicleVelocity
{
    double dSpeed = 0.0;   // m/s, negative when reversing
    double dHeading = 0.0; // radians counterclockwise from east
};

class Estimator
{
public:
    virtual ~Estimator() = default;
    virtual bool bValid() const = 0;
    // Metres.
    virtual double dGetRadius() const = 0;
    // rad/s, positive counterclockwise (left).
    virtual double dGetTurnRate() const = 0;
    // Same when not turning or without an estimate.
    virtual CompGeom::Primitives::ESide eGetDirection() const;
};

// Fits a circle by least squares to the positions of the last 20 m of path, out of those of the last
// ten seconds or so (never fewer than two kept).
class PositionBased : public Estimator
{
public:
    void vUpdate(const xy& stPosition, double dSpeed);

    bool bValid() const override;
    double dGetRadius() const override { return m_dRadius; }
    double dGetTurnRate() const override;
    CompGeom::Primitives::ESide eGetDirection() const override { return m_eDirection; }

private:
    struct SEntry
    {
        xy stPosition;
        SvClock::MonoTime tInserted;
    };

    int m_iCount = 0;
    std::list<SEntry> m_lstPoints; // newest first
    double m_dRadius = 0.0;
    double m_dSpeed = 0.0;
    CompGeom::Primitives::ESide m_eDirection = CompGeom::Primitives::Same;
};

// Turn rate from the change of heading between two observations; the heading difference is not
// folded.
class AngleBased : public Estimator
{
public:
    void vUpdate(const SVehicleVelocity& stVelocity, const timeval& stTime);

    bool bValid() const override;
    double dGetRadius() const override;
    double dGetTurnRate() const override { return m_dTurnRate; }

private:
    double m_dSpeed = 0.0;
    double m_dHeading = 0.0;
    timeval m_stTime{};
    bool m_bHavePrevious = false;
    double m_dTurnRate = 0.0;
};

} // namespace TurnRateEstimator
