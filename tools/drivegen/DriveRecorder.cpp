/*
 * Steps along a plan's path at a fixed interval, works out the true position and motion, adds
 * receiver error and prints the sentences. bRecord runs the loop and uses vTrueMotion for course
 * and speed, while a small satellite model supplies the count and HDOP. All random values come
 * from one source seeded by the plan, so adding, removing or reordering a draw changes the values
 * that follow. The recorder keeps only a reference to the plan, which must outlive it.
 */
#include "DriveRecorder.h"

#include "NmeaSentences.h"
#include "NoiseSource.h"

#include <algorithm>
#include <cmath>

namespace DriveGen
{
namespace
{
// Derived from the interval so that the error processes, the clock and the path all advance by the
// same 0.1 s.
constexpr double kStep = CDriveRecorder::kIntervalMs / 1000.0;

// Satellites in use drift by one now and then; the HDOP follows them.
class CConstellation
{
public:
    explicit CConstellation(CNoiseSource& rNoise) : m_rNoise(rNoise), m_hdopWander(0.03, 40.0, kStep)
    {
        m_iSats = 12;
        m_dNextChange = 30.0 + 150.0 * m_rNoise.dUniform();
    }

    // Call once per fix: the HDOP wander moves on at each call, also when the satellite count
    // stays the same.
    void vStep(double dT)
    {
        if (dT >= m_dNextChange)
        {
            int step = m_rNoise.dUniform() < 0.5 ? -1 : 1;
            // The count stays within 9 to 15 by turning the step round at the limits: at 15, a
            // step up becomes a step down to 14.
            if (m_iSats + step < 9 || m_iSats + step > 15)
            {
                step = -step;
            }
            m_iSats += step;
            m_dNextChange = dT + 30.0 + 150.0 * m_rNoise.dUniform();
        }
        m_hdopWander.dNext(m_rNoise);
    }

    int iSats() const { return m_iSats; }
    // Fewer satellites raise the value: 15 give 0.62 and 12 give 0.80, before the wander is added.
    // The floor is 0.5.
    double dHdop() const { return std::max(0.5, 0.62 + 0.06 * (15 - m_iSats) + m_hdopWander.dValue()); }

private:
    CNoiseSource& m_rNoise;
    CGaussMarkov m_hdopWander;
    int m_iSats;
    double m_dNextChange;
};
} // namespace

// Grid north and grid metres differ from true north and ground metres, so the motion is measured
// between two converted points 0.25 m either side of dS. At the path ends the clamp leaves a
// one-sided chord of half that length.
void CDriveRecorder::vTrueMotion(double dS, double& rCourseDeg, double& rGroundSpeed) const
{
    const double len = m_rSpec.path.dLength();
    const double s1 = std::clamp(dS - 0.25, 0.0, len);
    const double s2 = std::clamp(dS + 0.25, 0.0, len);
    const SGrid g1 = m_rSpec.path.stPoseAt(s1).stPos;
    const SGrid g2 = m_rSpec.path.stPoseAt(s2).stPos;
    const SLatLon p1 = m_rSpec.proj.stToLatLon(g1);
    const SLatLon p2 = m_rSpec.proj.stToLatLon(g2);
    const double phi = 0.5 * (p1.dLatDeg + p2.dLatDeg) * kDegToRad;
    const double north = (p2.dLatDeg - p1.dLatDeg) * kDegToRad * dMeridianRadius(phi);
    // Meridians converge towards the poles, so a degree of longitude shrinks with the cosine of
    // the latitude.
    const double east = (p2.dLonDeg - p1.dLonDeg) * kDegToRad * dPrimeVerticalRadius(phi) * std::cos(phi);
    // With east as the first argument the angle runs clockwise from north. Due west gives -90,
    // which becomes 270.
    double course = std::atan2(east, north) / kDegToRad;
    if (course < 0.0)
    {
        course += 360.0;
    }
    rCourseDeg = course;
    // The path's speed is in grid metres per second; the receiver measures on the ground.
    const double grid = std::hypot(g2.dEast - g1.dEast, g2.dNorth - g1.dNorth);
    // The ratio of ground to grid length is the local scale: where the grid scale is 0.9996, 3.6
    // grid metres per second are 3.6014 on the ground.
    rGroundSpeed = m_rSpec.path.dSpeedAt(dS) * std::hypot(east, north) / grid;
}

bool CDriveRecorder::bRecord(std::ostream& rOut, std::vector<SEpochTruth>* pTruth) const
{
    CNoiseSource noise(m_rSpec.uSeed);
    CGaussMarkov errEast(0.08, 30.0, kStep);
    CGaussMarkov errNorth(0.08, 30.0, kStep);
    CGaussMarkov errUp(0.2, 60.0, kStep);
    CConstellation sky(noise);
    double diffAge = 1.0 + noise.dUniform() * 4.0;

    const CDrivePath& path = m_rSpec.path;
    const double len = path.dLength();
    double s = 0.0;
    for (std::int64_t i = 0;; ++i)
    {
        // Computed from the index instead of summed up, so no rounding builds up over a long
        // drive.
        const std::int64_t ms = m_rSpec.iStartUnixMs + i * kIntervalMs;
        const double t = static_cast<double>(i) * kStep;
        const SPose pose = path.stPoseAt(s);
        const SPiece& piece = path.pieces()[static_cast<size_t>(pose.iPiece)];

        SEpochTruth truth;
        truth.iUnixMs = ms;
        truth.dS = s;
        truth.stPose = pose;
        truth.iPass = piece.iPass;
        vTrueMotion(s, truth.dTrueCourseDeg, truth.dGroundSpeed);

        errEast.dNext(noise);
        errNorth.dNext(noise);
        errUp.dNext(noise);
        // Two errors add up on each axis: a slowly wandering offset and fresh noise of 0.01 m.
        // They are applied in grid metres, before the conversion to degrees.
        const SGrid measured{pose.stPos.dEast + errEast.dValue() + 0.01 * noise.dGaussian(),
                             pose.stPos.dNorth + errNorth.dValue() + 0.01 * noise.dGaussian()};
        const SLatLon pos = m_rSpec.proj.stToLatLon(measured);
        sky.vStep(t);

        SGgaFields gga;
        gga.iUnixMs = ms;
        gga.dLatDeg = pos.dLatDeg;
        gga.dLonDeg = pos.dLonDeg;
        gga.iQuality = 2;
        gga.iSatellites = sky.iSats();
        gga.dHdop = sky.dHdop();
        // The terrain is read at the true position, not the measured one. A point 100 m east and
        // 100 m north of the reference lies 0.2 - 0.3 = -0.1 m from dHeight.
        gga.dAltitude = m_rSpec.dHeight + m_rSpec.dHeightSlopeEast * (pose.stPos.dEast - m_rSpec.stHeightRef.dEast) +
                        m_rSpec.dHeightSlopeNorth * (pose.stPos.dNorth - m_rSpec.stHeightRef.dNorth) + errUp.dValue();
        gga.dGeoidSep = m_rSpec.dGeoidSep;
        gga.dDiffAge = diffAge;
        gga.iStation = 138;

        // Doppler velocity: its error does not follow the position error.
        SVtgFields vtg;
        vtg.dSpeedMps = truth.dGroundSpeed + 0.02 * noise.dGaussian();
        // The course gets noisier as the vehicle slows: the factor is 0.1 degrees at 3 m/s and 0.2
        // at 1.5. The sum can leave 0 to 360; strVtg wraps it.
        vtg.dCourseDeg = truth.dTrueCourseDeg + (0.3 / truth.dGroundSpeed) * noise.dGaussian();

        rOut << strGga(gga) << strVtg(vtg) << strZda(ms);
        if (pTruth)
        {
            pTruth->push_back(truth);
        }

        // Corrections arrive every few seconds; their age climbs between them.
        diffAge += kStep;
        if (diffAge > 6.0)
        {
            diffAge = 0.8 + noise.dUniform();
        }

        const double next = path.dAdvance(s, kStep);
        // The first fix is at distance 0 and the last at or before the end of the path; a step
        // beyond it is dropped.
        if (next > len)
        {
            break;
        }
        s = next;
    }
    // Flushed before the state is tested, so that an error on buffered output still turns the
    // result to false.
    rOut.flush();
    return static_cast<bool>(rOut);
}
} // namespace DriveGen
