/*
 * Checks the UTM projection in both directions, from single known points up to a sweep over all 60
 * zones against PROJ's cs2cs. Small cases pin the choice of zone and hemisphere, the conversion
 * between zones and the offset between them. The sweep writes a batch of points to a file, runs
 * cs2cs on it and compares the answers by index with the projection's own. The cached projection
 * keeps its anchor between calls, so its test depends on the order of the calls.
 */
#include "Geodetic/Geodetic.h"

#include "TestEnv.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace GeodeticTestFile {

using namespace CGeodetic;

namespace
{
struct SLonLat
{
    double dLon;
    double dLat;
};

// PROJ's cs2cs (exact extended transverse Mercator) projects the points into one forced zone; it
// also serves points far outside the zone, which GeographicLib's GeoConvert refuses.
std::vector<xy> vCs2cs(const std::vector<SLonLat>& pts, int iZone, bool bNorth)
{
    const std::string in = TestEnv::root() + "/cs2cs.in";
    {
        // The inner scope closes the file, and so writes it out, before cs2cs opens it.
        std::ofstream f(in);
        // Twelve digits leave nine decimals on a three-digit longitude, about 0.1 mm on the ground
        // and well under the 1 mm tolerance.
        f.precision(12);
        for (const SLonLat& p : pts)
            f << p.dLon << ' ' << p.dLat << '\n';
    }
    const std::string cmd =
        "cs2cs -f %.6f +proj=longlat +datum=WGS84 +to +proj=utm +datum=WGS84 +zone=" + std::to_string(iZone) +
        (bNorth ? "" : " +south") + " " + in;
    std::vector<xy> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
    {
        // A line that does not start with two numbers is skipped. The result is then shorter than
        // the input, which the caller checks; a failed popen gives an empty result.
        std::istringstream line(buf);
        xy e;
        if (line >> e.x >> e.y)
            out.push_back(e);
    }
    pclose(p);
    return out;
}
} // namespace

TEST(Geodetic, ZoneOfLongitude)
{
    // The meridian returned is 6 * zone - 183, so zone 32 gives 9. The zone is not folded into 1
    // to 60: 180 gives 61, while -180.5 and NaN give 0, so a caller must test the range.
    struct
    {
        double dLon;
        int iZone;
        double dMeridian;
    } const kCases[] = {{6.5, 32, 9.0},     {-180.0, 1, -177.0}, {180.0, 61, 183.0}, {179.99, 60, 177.0},
                        {-98.6, 14, -99.0}, {0.0, 31, 3.0},      {-0.01, 30, -3.0},  {-180.5, 0, -183.0},
                        {1e300, 61, 183.0}, {NAN, 0, -183.0}};
    for (const auto& c : kCases)
    {
        int iZone = -5;
        EXPECT_EQ(iZoneFromLongitude(c.dLon, &iZone), c.dMeridian) << c.dLon;
        EXPECT_EQ(iZone, c.iZone) << c.dLon;
    }
}

TEST(Geodetic, ForwardAndInverseKnownPoints)
{
    double n = -1.0, e = -1.0;
    int h = CDefine::NOQUADRANT;
    // On the equator at the central meridian the easting is the fixed 500000 and the northing 0.
    // Latitude 0 counts as north when no hemisphere is given.
    vLatLonToTM(0.0, 9.0 * dDegToRad, &n, &e, 9.0 * dDegToRad, &h);
    EXPECT_DOUBLE_EQ(e, 500000.0);
    EXPECT_DOUBLE_EQ(n, 0.0);
    EXPECT_EQ(h, CDefine::NORTH);

    h = CDefine::NOQUADRANT;
    // South adds 10000000 to the northing, so 8893091.15 stands for 1106908.85 grid metres south
    // of the equator.
    vLatLonToTM(-10.0 * dDegToRad, 12.0 * dDegToRad, &n, &e, 9.0 * dDegToRad, &h);
    EXPECT_NEAR(e, 828928.74, 0.005);
    EXPECT_NEAR(n, 8893091.15, 0.005);
    EXPECT_EQ(h, CDefine::SOUTH);
    double dLat = 0.0, dLon = 0.0;
    vUTMToLatLon(&dLat, &dLon, n, e, 32, CDefine::SOUTH);
    EXPECT_NEAR(dLat, -10.0 * dDegToRad, 1e-9);
    EXPECT_NEAR(dLon, 12.0 * dDegToRad, 1e-9);

    // A hemisphere given is kept whatever the sign of the latitude.
    h = CDefine::SOUTH;
    vLatLonToTM(1.0 * dDegToRad, 9.0 * dDegToRad, &n, &e, 9.0 * dDegToRad, &h);
    EXPECT_GT(n, 10000000.0);
    h = CDefine::NORTH;
    vLatLonToTM(-1.0 * dDegToRad, 9.0 * dDegToRad, &n, &e, 9.0 * dDegToRad, &h);
    EXPECT_LT(n, 0.0);
    EXPECT_EQ(h, CDefine::NORTH);
}

TEST(Geodetic, LatLonToUTMChoosesOrKeepsTheZone)
{
    // Both start values are wrong for 6.5 E, 47.2 N; with false as the last argument they are
    // replaced by 32 and north.
    int iZone = 33, iHemi = CDefine::SOUTH;
    const xy chosen = vLatLonToUTM(xy(6.5, 47.2), &iZone, &iHemi, false);
    EXPECT_EQ(iZone, 32);
    EXPECT_EQ(iHemi, CDefine::NORTH);
    EXPECT_LT(chosen.x, 500000.0);

    iZone = 33;
    iHemi = CDefine::NORTH;
    const xy kept = vLatLonToUTM(xy(6.5, 47.2), &iZone, &iHemi, true);
    EXPECT_EQ(iZone, 33);
    EXPECT_LT(kept.x, 100000.0); // far west of zone 33's meridian

    ZoneHemi pair(32, CDefine::NORTH);
    const xy viaPair = vLatLonToUTM(xy(6.5, 47.2), pair);
    EXPECT_EQ(viaPair, chosen);
    const xy back = stUTMToLatLonDeg(viaPair, pair);
    EXPECT_NEAR(back.x, 6.5, 1e-8);
    EXPECT_NEAR(back.y, 47.2, 1e-8);
}

TEST(Geodetic, TransformAcrossZones)
{
    const TransformAcrossZones same(32, CDefine::NORTH, 32, CDefine::NORTH);
    const xy p(736446.0261234567, 4987329.5051234567);
    EXPECT_TRUE(same.bIsIdentity());
    // Equal zones and hemispheres return the point unchanged, so even the last digit may be
    // compared.
    EXPECT_EQ(same(p), p);

    const TransformAcrossZones there(32, CDefine::NORTH, 33, CDefine::NORTH);
    const TransformAcrossZones back(33, CDefine::NORTH, 32, CDefine::NORTH);
    int iZone = 32, iHemi = CDefine::NORTH;
    const xy in32 = vLatLonToUTM(xy(12.0, 45.0), &iZone, &iHemi, true);
    EXPECT_NEAR(in32.x, 736446.03, 0.005);
    EXPECT_NEAR(in32.y, 4987329.50, 0.01);
    const xy in33 = there(in32);
    EXPECT_NEAR(in33.x, 263553.97, 0.005);
    EXPECT_NEAR(in33.y, 4987329.50, 0.01);
    const xy again = back(in33);
    EXPECT_NEAR(again.x, in32.x, 1e-6);
    EXPECT_NEAR(again.y, in32.y, 1e-6);

    // Target hemisphere 0 means the base hemisphere.
    const TransformAcrossZones defaulted(32, CDefine::SOUTH, 33, CDefine::NOQUADRANT);
    EXPECT_EQ(defaulted.eTargetHemi(), CDefine::SOUTH);
    // The zone is the same, but the change of hemisphere shifts the northing by 10000000, so this
    // is no identity.
    const TransformAcrossZones southward(32, CDefine::NORTH, 32, CDefine::SOUTH);
    EXPECT_FALSE(southward.bIsIdentity());
    // Through latitude and longitude and back: the series' round trip at 3 degrees out.
    EXPECT_NEAR(southward(p).y, p.y + 10000000.0, 1e-3);
    EXPECT_NEAR(southward(p).x, p.x, 1e-3);

    EXPECT_DEATH(TransformAcrossZones(0, CDefine::NORTH, 32, CDefine::NORTH), "m_baseZone >= 1");
    EXPECT_DEATH(TransformAcrossZones(32, CDefine::NORTH, 61, CDefine::NORTH), "m_targetZone <= 60");
    EXPECT_DEATH(TransformAcrossZones(32, CDefine::NOQUADRANT, 32, CDefine::NORTH), "m_baseHemi == CDefine::NORTH");
}

TEST(Geodetic, ZoneOffset)
{
    EXPECT_EQ(stZoneOffset(xy(12.0, 45.0), 0, 32, CDefine::NORTH, 32, CDefine::NORTH), xy(0.0, 0.0));
    // The offset is target minus base: 263553.97 - 736446.03 is about -472892 m in easting. Mode 0
    // takes longitude and latitude, while modes 1 and 2 below are given a grid point in the base
    // zone.
    const xy d = stZoneOffset(xy(12.0, 45.0), 0, 32, CDefine::NORTH, 33, CDefine::NORTH);
    EXPECT_NEAR(d.x, 263553.97 - 736446.03, 0.01);
    EXPECT_NEAR(d.y, 0.0, 0.01);
    int iZone = 32, iHemi = CDefine::NORTH;
    const xy in32 = vLatLonToUTM(xy(12.0, 45.0), &iZone, &iHemi, true);
    for (int iMode : {1, 2})
    {
        const xy m = stZoneOffset(in32, iMode, ZoneHemi(32, CDefine::NORTH), ZoneHemi(33, CDefine::NORTH));
        EXPECT_NEAR(m.x, d.x, 1e-3) << iMode;
        EXPECT_NEAR(m.y, d.y, 1e-3) << iMode;
    }
}

TEST(Geodetic, CachedProjectionStaysCloseToTheSeries)
{
    const double lam0 = -99.0 * dDegToRad;
    const double phi0 = 38.4 * dDegToRad, lam = -98.6 * dDegToRad;
    double nRef = 0, eRef = 0, n = 0, e = 0;
    int h = CDefine::NOQUADRANT;
    // The first call must match the full series exactly; it also sets the anchor that the next
    // call scales from.
    vLatLonToTMCached(phi0, lam, &n, &e, lam0, &h);
    // The call before has written h, so the assignment inside the argument clears it again and the
    // series chooses the hemisphere itself.
    vLatLonToTM(phi0, lam, &nRef, &eRef, lam0, &(h = CDefine::NOQUADRANT));
    EXPECT_DOUBLE_EQ(n, nRef);
    EXPECT_DOUBLE_EQ(e, eRef);
    EXPECT_EQ(h, CDefine::NORTH);
    // 50 m away the local scaling is close to the series (it leaves out the grid scale and the
    // meridian convergence, some decimetres here).
    const double dPhi = 50.0 / 6.36e6;
    // The anchor was made in the north; asking for south checks that the shortcut still adds the
    // 10000000 m.
    h = CDefine::SOUTH;
    vLatLonToTMCached(phi0 + dPhi, lam + dPhi, &n, &e, lam0, &h);
    int h2 = CDefine::SOUTH;
    vLatLonToTM(phi0 + dPhi, lam + dPhi, &nRef, &eRef, lam0, &h2);
    EXPECT_NEAR(n, nRef, 0.5);
    EXPECT_NEAR(e, eRef, 0.5);
    // An exact match would mean that the full series had run and the shortcut was not tested.
    EXPECT_NE(n, nRef);
    // Far away, or about another meridian, the cache is re-anchored: exact again.
    h = CDefine::NORTH;
    // 0.01 radians of latitude is some 64 km, too far for local scaling.
    vLatLonToTMCached(phi0 + 0.01, lam, &n, &e, lam0, &h);
    vLatLonToTM(phi0 + 0.01, lam, &nRef, &eRef, lam0, &(h2 = CDefine::NORTH));
    EXPECT_DOUBLE_EQ(n, nRef);
    vLatLonToTMCached(phi0 + 0.01, lam, &n, &e, lam0 + 0.1, &h);
    vLatLonToTM(phi0 + 0.01, lam, &nRef, &eRef, lam0 + 0.1, &h2);
    EXPECT_DOUBLE_EQ(e, eRef);
}

// Every zone, both hemispheres: forward against PROJ, inverse back to the input.
TEST(Geodetic, AgreesWithProjOverEveryZone)
{
    // Twelve offsets at 15 latitudes in 60 zones make 10800 points. Offsets past 3 degrees lie in
    // the neighbouring zones; in zones 1 and 60 they reach -183 and 183, and the inverse must
    // return such longitudes unfolded.
    const double kOffsets[] = {-3.0, -2.2, -1.0, 0.0, 0.4, 1.7, 2.9, 3.0, -4.5, 4.5, 6.0, -6.0};
    const double kNorthLats[] = {0.0, 0.3, 12.0, 33.0, 47.2, 62.0, 75.0, 84.0};
    const double kSouthLats[] = {-0.3, -12.0, -33.0, -47.2, -62.0, -75.0, -80.0};
    double dWorstInside = 0.0, dWorstOutside = 0.0;
    int iChecked = 0;
    for (int iZone = 1; iZone <= 60; ++iZone)
    {
        for (bool bNorth : {true, false})
        {
            std::vector<SLonLat> pts;
            for (double lat : bNorth ? std::vector<double>(std::begin(kNorthLats), std::end(kNorthLats))
                                     : std::vector<double>(std::begin(kSouthLats), std::end(kSouthLats)))
                for (double off : kOffsets)
                    pts.push_back({dCentralMeridian(iZone) + off, lat});
            const std::vector<xy> oracle = vCs2cs(pts, iZone, bNorth);
            // ASSERT, not EXPECT: the loop below reads oracle[i] for each point and would run past
            // the end of a short result.
            ASSERT_EQ(oracle.size(), pts.size()) << "cs2cs (proj-bin) must be installed";
            const int iHemi = bNorth ? CDefine::NORTH : CDefine::SOUTH;
            for (size_t i = 0; i < pts.size(); ++i)
            {
                const double dOff = std::fabs(pts[i].dLon - dCentralMeridian(iZone));
                int z = iZone, h = iHemi;
                const xy mine = vLatLonToUTM(xy(pts[i].dLon, pts[i].dLat), &z, &h, true);
                const double dErr = std::hypot(mine.x - oracle[i].x, mine.y - oracle[i].y);
                // Inverse of the oracle's grid point, compared on the ground (1e-8 degrees ~ 1 mm).
                const xy ll = stUTMToLatLonDeg(oracle[i], iZone, iHemi);
                // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees it
                // is half of 111320 m.
                const double dInvErr =
                    std::hypot((ll.x - pts[i].dLon) * std::cos(pts[i].dLat * dDegToRad), ll.y - pts[i].dLat) * 111320.0;
                // Within the zone both directions hold to a millimetre. Further out the forward series
                // still does; the inverse, truncated at D^5 in longitude, drifts to centimetres.
                const double dInvTol = dOff <= 3.0 + 1e-9 ? 0.001 : dOff <= 4.5 ? 0.01 : 0.05;
                EXPECT_LT(dErr, 0.001) << iZone << (bNorth ? "N " : "S ") << pts[i].dLat << ' ' << pts[i].dLon;
                EXPECT_LT(dInvErr, dInvTol) << iZone << (bNorth ? "N " : "S ") << pts[i].dLat << ' ' << pts[i].dLon;
                if (dOff <= 3.0 + 1e-9)
                    dWorstInside = std::max(dWorstInside, std::max(dErr, dInvErr));
                else
                    dWorstOutside = std::max(dWorstOutside, std::max(dErr, dInvErr));
                ++iChecked;
            }
        }
    }
    // These figures are only printed; they show how much of the tolerances is used up.
    std::printf("checked %d points; worst inside 3 deg %.6f m, beyond %.6f m\n", iChecked, dWorstInside, dWorstOutside);
}

}  // namespace GeodeticTestFile
