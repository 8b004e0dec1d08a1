/*
 * Exercises an NMEA receiver class against an in-memory port and a settable clock, from single
 * checksums up to whole recorded drives. Most tests queue sentence text on the port, let the
 * receiver read one sentence, then compare the return code, the sentence kind and the values the
 * receiver now holds. A read gives 301 for a sentence taken and 300 when there is none complete or
 * it was refused; the checksum and detection calls give 0 or 900. GGA sentences carry no date, so
 * the wall clock is set before fixes are read. The UTM zone is static state shared by all
 * receivers in the process and is reset wherever a new area starts.
 */
#include "Hardware/CReceiver.h"

#include "FakeNmeaPort.h"
#include "PythonOracle.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"
#include "Tools/TimeUtil.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// 2024-06-12 12:00:00 UTC: the date of the recorded drives.
constexpr time_t kJune12Noon = 1718193600;

// Builds a full sentence from the text between '$' and '*'. The checksum is the XOR of just those
// characters, so neither delimiter may be in body.
std::string withChecksum(const std::string& body)
{
    unsigned sum = 0;
    for (unsigned char c : body)
        sum ^= c;
    char hex[8];
    // Two digits with a leading zero, in upper case: the receiver refuses lower-case digits, as
    // the checksum test shows.
    std::snprintf(hex, sizeof hex, "*%02X\r\n", sum);
    return "$" + body + hex;
}

// Replaces the receiver's wait with a counter, so detection runs without a delay and a test can
// see how often it would have waited.
class TestReceiver : public CReceiver
{
public:
    using CReceiver::CReceiver;
    int waits = 0;

protected:
    void vWaitForReceiver() override { ++waits; }
};

class NmeaReceiver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The zone outlives each receiver object. Without this reset a test would inherit the zone
        // of whichever test read a fix before it.
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
        // Fixes take their day from this clock, so the expected dates below depend on it.
        clock.setWall(timeval{kJune12Noon, 0});
    }

    // Queues one sentence and reads it: the result, the kind in piKind.
    int feed(const std::string& line, int* piKind)
    {
        // One call reads at most one sentence, so a line queued here is judged alone as long as
        // earlier input has been used up.
        port.vQueue(line);
        return rx.iReadSentence(piKind);
    }
    int feed(const std::string& line)
    {
        int kind = -1;
        return feed(line, &kind);
    }
    // Only time and position vary. The hemispheres are fixed to north and west, and the quality
    // field is 2, which the receiver accepts as a differential fix.
    std::string gga(const std::string& time, const std::string& lat, const std::string& lon)
    {
        return withChecksum("GPGGA," + time + "," + lat + ",N," + lon + ",W,2,12,0.8,574.96,M,-27.1,M,3.3,0138");
    }

    // Members are built in this order and destroyed in reverse: the fake clock is in place before
    // the receiver exists, and the port outlives the receiver that refers to it.
    SvClock::ScopedFakeClock clock;
    FakeNmeaPort port;
    TestReceiver rx{port};
};

// Body only, without '$' or checksum, so that a test can append fields before passing it to
// withChecksum.
const char* const kGga = "GPGGA,150000.00,3824.0137978,N,09835.9868400,W,2,12,0.8,574.96,M,-27.1,M,3.3,0138";
} // namespace

TEST(NmeaChecksum, OnlyUpperCaseDigitsAfterTheLastStar)
{
    const std::string good = withChecksum("GPVTG,20.31,T,,M,7.083,N,13.117,K,D");  // "*31"
    const std::string lettered = withChecksum("GPZDA,150000.00,12,06,2024,00,00"); // "*63"
    // The XOR of these seven characters is 4B, which has a digit whose case matters.
    const std::string withLetters = withChecksum("GPGGA,1");                       // "*4A"-like: letters in the sum
    std::string lower = withLetters;
    // Starts at the star, so the body and its sum stay the same and the case of the digits is the
    // only difference. The cast keeps tolower's argument in the range it is defined for.
    for (size_t i = lower.find('*'); i < lower.size(); ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    ASSERT_NE(lower, withLetters) << "the case needs a checksum with a letter";
    struct Case
    {
        std::string sentence;
        int result;
    };
    // The refused rows are lower-case digits, a sum off by one, no '$', no star, a single digit, a
    // lone '$' and an empty string. "$*00" passes because the XOR over no characters is 0.
    const Case cases[] = {
        {good, 0},
        {lettered, 0},
        {withLetters, 0},
        {lower, 900},
        {"$GPVTG,20.31,T,,M,7.083,N,13.117,K,D*32\r\n", 900},
        {"GPVTG,20.31,T,,M,7.083,N,13.117,K,D*31\r\n", 900},
        {"$GPVTG,20.31,T,,M,7.083,N,13.117,K,D\r\n", 900},
        {"$GPVTG,20.31,T,,M,7.083,N,13.117,K,D*3", 900},
        {"$*00", 0},
        {"$", 900},
        {"", 900},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CReceiver::iVerifyChecksum(c.sentence.c_str()), c.result) << c.sentence;

    // The checksum is appended in place, so the array needs room past the text: 33 characters,
    // then five for "*63" and the line end, then the terminator. The length 32 leaves out the '$',
    // which text + 1 skips.
    char text[64] = "$GPZDA,150000.00,12,06,2024,00,00";
    EXPECT_EQ(CReceiver::iMakeChecksum(text + 1, 32), 0x63);
    EXPECT_STREQ(text, "$GPZDA,150000.00,12,06,2024,00,00*63\r\n");
}

TEST(NmeaDegrees, MinutesAfterTheDegreeDigits)
{
    // The last two digits before the point belong to the minutes: 3824.01 is 38 degrees and 24.01
    // minutes, 512.5 is 5 degrees and 12.5 minutes, and 45.5 has no degrees at all.
    EXPECT_DOUBLE_EQ(CReceiver::dLatitudeDegrees(3824.0137978), 38.0 + 24.0137978 / 60.0);
    EXPECT_DOUBLE_EQ(CReceiver::dLatitudeDegrees(512.5), 5.0 + 12.5 / 60.0);
    EXPECT_DOUBLE_EQ(CReceiver::dLatitudeDegrees(45.5), 45.5 / 60.0);
    EXPECT_DOUBLE_EQ(CReceiver::dLongitudeDegrees(9835.98684), 98.0 + 35.98684 / 60.0);
    EXPECT_DOUBLE_EQ(CReceiver::dLongitudeDegrees(17959.5), 179.0 + 59.5 / 60.0);
    // A number far beyond any coordinate comes back as NaN instead of a made-up position.
    EXPECT_TRUE(std::isnan(CReceiver::dLatitudeDegrees(1e300)));
}

// Every kind of sentence once, with what it must leave behind.
TEST_F(NmeaReceiver, DecodesEveryKind)
{
    struct Case
    {
        std::string line;
        int result;
        int kind;
        std::function<void(const TestReceiver&)> check;
        bool newZone = false; // another working zone: the process keeps the first one it sees
    };
    // One receiver reads these rows in order, and several checks rely on what earlier rows left
    // behind, so rows can't be moved or removed on their own. Refused GGA rows expect 300 with
    // kind 0. A sentence with a good checksum but no usable kind still gives 301, also with kind
    // 0.
    const Case cases[] = {
        {withChecksum(kGga), 301, 1,
         [](const TestReceiver& r)
         {
             const CGPSPosition& fix = r.clGetCurrentFix();
             EXPECT_NEAR(fix.dGetLat(), 38.0 + 24.0137978 / 60.0, 1e-9);
             EXPECT_NEAR(fix.dGetLong(), -(98.0 + 35.98684 / 60.0), 1e-9);
             EXPECT_FLOAT_EQ(fix.fGetAltitude(), 574.96F);
             EXPECT_EQ(fix.iGetMsOfDay(), 15 * 3600 * 1000);
             // Dates are the two-digit year times 1000 plus the day of the year: 12 June 2024 is
             // day 31 + 29 + 31 + 30 + 31 + 12 = 164, hence 24164.
             EXPECT_EQ(fix.iGetDate(), 24164);
             EXPECT_EQ(fix.iDiffStatus, 2);
             EXPECT_TRUE(r.bIsDifferential());
             EXPECT_EQ(r.stGetFixQuality().iSatellites, 12);
             EXPECT_DOUBLE_EQ(r.stGetFixQuality().dHdop, 0.8);
             // The sentence says 3.3 seconds; the age is held as a whole number.
             EXPECT_EQ(r.stGetFixQuality().iDgpsAge, 3);
             EXPECT_EQ(r.iGetDgpsAge(), 3);
             EXPECT_STREQ(r.pcGetStationId(), "0138");
             EXPECT_EQ(r.iGetStationNumber(), 138);
         }},
        {withChecksum("GPGGA,010203.45,0512.5000,S,00130.0000,E,1,05,1.5,-12.5,M,0.0,M,,"), 301, 1,
         [](const TestReceiver& r)
         {
             // South and east flip the signs against the first row: 0512.5 S becomes minus 5
             // degrees 12.5 minutes, and 00130 E becomes plus 1.5 degrees.
             const CGPSPosition& fix = r.clGetCurrentFix();
             EXPECT_NEAR(fix.dGetLat(), -(5.0 + 12.5 / 60.0), 1e-9);
             EXPECT_NEAR(fix.dGetLong(), 1.5, 1e-9);
             EXPECT_FLOAT_EQ(fix.fGetAltitude(), -12.5F);
             // 01:02:03.45 is 3600 + 120 + 3.45 seconds, or 3,723,450 ms.
             EXPECT_EQ(fix.iGetMsOfDay(), 3723450);
             EXPECT_EQ(fix.iDiffStatus, 1);
             EXPECT_FALSE(r.bIsDifferential());
             EXPECT_EQ(r.iCheckDifferential(), 900);
             // An empty age field has two forms: 99999 in the fix quality and -1 from the getter.
             // Code that compares ages must know which one it reads.
             EXPECT_EQ(r.stGetFixQuality().iDgpsAge, 99999);
             EXPECT_EQ(r.iGetDgpsAge(), -1);
             EXPECT_STREQ(r.pcGetStationId(), "");
             EXPECT_EQ(r.iGetStationNumber(), 0);
         },
         true},
        {withChecksum("GPGGA,150000.00,3824.0137978,,09835.9868400,W,2,12,0.8,574.96,M,-27.1,M,3.3,0138"), 300, 0,
         nullptr},
        {withChecksum("GPGGA,150000.00,3824.0137978,N,09835.9868400,X,2,12,0.8,574.96,M,-27.1,M,3.3,0138"), 300, 0,
         nullptr},
        {withChecksum("GPGGA,150000.00,3824.0137978,N,09835.9868400,W,0,12,0.8,574.96,M,-27.1,M,3.3,0138"), 300, 0,
         nullptr},
        {withChecksum("GPGGA,250000.00,3824.0137978,N,09835.9868400,W,2,12,0.8,574.96,M,-27.1,M,3.3,0138"), 300, 0,
         nullptr},
        {withChecksum("GPGGA,150000.00,9924.0137978,N,09835.9868400,W,2,12,0.8,574.96,M,-27.1,M,3.3,0138"), 300, 0,
         nullptr},
        {withChecksum("GPGGA,150000.00,3824.0137978,N,09835.9868400,W,2,12,0.8,1e300,M,-27.1,M,3.3,0138"), 300, 0,
         nullptr},
        {withChecksum("GPGGA,nan,3824.0137978,N,09835.9868400,W,2,12,0.8,574.96,M,-27.1,M,3.3,0138"), 300, 0, nullptr},
        {withChecksum(std::string(kGga) + ",,,"), 300, 0, nullptr}, // 17 commas
        {withChecksum("GPGGA,150000.00,3824.0137978,N,09835.9868400,W,2,12,0.8,574.96,M,-27.1,M,3.3,ABCDEFGHI"), 301, 1,
         [](const TestReceiver& r)
         {
             // The nine-character id is cut to seven, and an id that doesn't start with digits
             // gives the number 0. This row resets the zone because the row read at 1.5 degrees
             // east had set another.
             EXPECT_STREQ(r.pcGetStationId(), "ABCDEFG");
             EXPECT_EQ(r.iGetStationNumber(), 0);
         },
         true},
        {withChecksum("GPRRE,02,05,-000.3,12,0001.2,0002.5,0003.1"), 301, 2,
         [](const TestReceiver& r)
         {
             // The first field counts the satellites, and each has a number and a residual. The
             // two error values come after those pairs, so the count decides where they are read;
             // with two satellites both are halved.
             EXPECT_DOUBLE_EQ(r.stGetFixQuality().dHorizontalError, 2.5 / 2);
             EXPECT_DOUBLE_EQ(r.stGetFixQuality().dVerticalError, 3.1 / 2);
         }},
        {withChecksum("GPRRE,05,01,0000.1,02,0000.2,03,0000.3,04,0000.4,05,0000.5,0008.0,0018.0"), 301, 2,
         [](const TestReceiver& r)
         {
             // With five satellites 8.0 and 18.0 come out as 2.0 and 3.0, not as their halves. The
             // next three rows expect these values to remain.
             EXPECT_DOUBLE_EQ(r.stGetFixQuality().dHorizontalError, 2.0);
             EXPECT_DOUBLE_EQ(r.stGetFixQuality().dVerticalError, 3.0);
         }},
        // A count of 0 and a count the sentence is too short for leave the estimates alone.
        {withChecksum("GPRRE,00,0002.5,0003.1"), 301, 2,
         [](const TestReceiver& r) { EXPECT_DOUBLE_EQ(r.stGetFixQuality().dHorizontalError, 2.0); }},
        {withChecksum("GPRRE,09,05,-000.3"), 301, 2,
         [](const TestReceiver& r) { EXPECT_DOUBLE_EQ(r.stGetFixQuality().dVerticalError, 3.0); }},
        {withChecksum("GPRRE,-3,05,-000.3,0002.5,0003.1"), 301, 2,
         [](const TestReceiver& r) { EXPECT_DOUBLE_EQ(r.stGetFixQuality().dVerticalError, 3.0); }},
        {withChecksum("GPMSG,a,b,c,d,e,f,g,h,05,1.5,2.5,x,y,12,3.5,4.5"), 301, 5,
         [](const TestReceiver& r)
         {
             // Entries begin after eight leading fields and repeat every five. The second entry
             // stops after its third field and still counts.
             ASSERT_EQ(r.iGetMsgCount(), 2);
             EXPECT_EQ(r.stGetMsg(0).iValue, 5);
             EXPECT_DOUBLE_EQ(r.stGetMsg(0).dValue1, 1.5);
             EXPECT_DOUBLE_EQ(r.stGetMsg(1).dValue2, 4.5);
         }},
        {withChecksum("PASHR,SAT,02,05,123,45,40,U,12,045,10,38,-"), 301, 3,
         [](const TestReceiver& r)
         {
             // Each satellite takes five fields: number, azimuth, elevation, signal strength and
             // used flag. "045" must read as decimal 45, not as octal.
             ASSERT_EQ(r.iGetSatCount(), 2);
             EXPECT_EQ(r.stGetSat(0).iPrn, 5);
             EXPECT_EQ(r.stGetSat(0).iAzimuth, 123);
             EXPECT_EQ(r.stGetSat(0).iElevation, 45);
             EXPECT_EQ(r.stGetSat(0).iSnr, 40);
             EXPECT_EQ(r.stGetSat(0).cUsed, 'U');
             EXPECT_EQ(r.stGetSat(1).iPrn, 12);
             EXPECT_EQ(r.stGetSat(1).iAzimuth, 45);
             EXPECT_EQ(r.stGetSat(1).cUsed, '-');
             // Linked to the message entries of the same number read before.
             ASSERT_NE(r.stGetSat(0).pstMsg, nullptr);
             EXPECT_DOUBLE_EQ(r.stGetSat(0).pstMsg->dValue1, 1.5);
             ASSERT_NE(r.stGetSat(1).pstMsg, nullptr);
             EXPECT_EQ(r.stGetSat(1).pstMsg->iValue, 12);
         }},
        // Three satellites announced, two present: refused whole.
        {withChecksum("PASHR,SAT,03,05,123,45,40,U,12,045,10,38,-"), 301, 3,
         [](const TestReceiver& r) { EXPECT_EQ(r.iGetSatCount(), 0); }},
        {withChecksum("PASHR,SAT,09"), 301, 3, [](const TestReceiver& r) { EXPECT_EQ(r.iGetSatCount(), 0); }},
        {withChecksum("GPZDA,150000.25,12,06,2024,00,00"), 301, 4,
         [](const TestReceiver& r)
         {
             ASSERT_TRUE(r.bHaveZda());
             // The fraction of the seconds field becomes milliseconds, so .25 is 250.
             const CReceiver::SZda z = r.stGetZda();
             EXPECT_EQ(z.iYear, 2024);
             EXPECT_EQ(z.iMonth, 6);
             EXPECT_EQ(z.iDay, 12);
             EXPECT_EQ(z.iHour, 15);
             EXPECT_EQ(z.iMinute, 0);
             EXPECT_EQ(z.iSecond, 0);
             EXPECT_EQ(z.iMilliseconds, 250);
         }},
        {withChecksum("GPZDA,235959.125,31,12,2099,00,00"), 301, 4,
         [](const TestReceiver& r)
         {
             // The next three ZDA rows carry year 1999, month 13 and day 32. Each is still
             // reported as 301 and kind 4, but this last good date must stay.
             EXPECT_EQ(r.stGetZda().iYear, 2099);
             EXPECT_EQ(r.stGetZda().iMilliseconds, 125);
             EXPECT_EQ(r.stGetZda().iSecond, 59);
         }},
        {withChecksum("GPZDA,150000.00,12,06,1999,00,00"), 301, 4,
         [](const TestReceiver& r) { EXPECT_EQ(r.stGetZda().iYear, 2099); }},
        {withChecksum("GPZDA,150000.00,12,13,2024,00,00"), 301, 4,
         [](const TestReceiver& r) { EXPECT_EQ(r.stGetZda().iMonth, 12); }},
        {withChecksum("GPZDA,150000.00,32,06,2024,00,00"), 301, 4,
         [](const TestReceiver& r) { EXPECT_EQ(r.stGetZda().iDay, 31); }},
        {withChecksum("GPVTG,20.31,T,,M,7.083,N,13.117,K,D"), 301, 6,
         [](const TestReceiver& r)
         {
             EXPECT_TRUE(r.bCourseValid());
             EXPECT_DOUBLE_EQ(r.dGetCourse(), 20.31);
             EXPECT_TRUE(r.bSpeedValid());
             EXPECT_DOUBLE_EQ(r.dGetSpeedKmh(), 13.117);
             // The speed field used is the km/h one; the factor is 1 / 3.6.
             EXPECT_DOUBLE_EQ(r.dGetSpeedMs(), 13.117 * 0.2777777777777778);
             EXPECT_TRUE(r.bGetVtgDifferential());
         }},
        {withChecksum("GPVTG,,T,,M,1.000,N,1.852,K,A"), 301, 6,
         [](const TestReceiver& r)
         {
             // Course and speed are judged separately: an empty course clears the course's
             // validity while the speed is still taken.
             EXPECT_FALSE(r.bCourseValid());
             EXPECT_TRUE(r.bSpeedValid());
             EXPECT_DOUBLE_EQ(r.dGetSpeedKmh(), 1.852);
             EXPECT_FALSE(r.bGetVtgDifferential());
         }},
        {withChecksum("GPVTG,90.00,T,,M,,N,,K"), 301, 6,
         [](const TestReceiver& r)
         {
             // Without a speed field the flag goes false but the old number remains, so callers
             // must ask bSpeedValid before using it.
             EXPECT_TRUE(r.bCourseValid());
             EXPECT_FALSE(r.bSpeedValid());
             EXPECT_DOUBLE_EQ(r.dGetSpeedKmh(), 1.852); // not touched
         }},
        {withChecksum("PQTX,PV,1,0,1,1"), 301, 7,
         [](const TestReceiver& r)
         {
             // The first value is the master flag and the other three are the numbered flags,
             // counted from 1. Asking for number 0 or 4 returns 1 instead of 0.
             EXPECT_TRUE(r.bGetPvMaster());
             EXPECT_TRUE(r.bHasPvFlags());
             ASSERT_EQ(r.iGetPvCount(), 3);
             bool b = true;
             EXPECT_EQ(r.iGetPvFlag(&b, 1), 0);
             EXPECT_FALSE(b);
             EXPECT_EQ(r.iGetPvFlag(&b, 3), 0);
             EXPECT_TRUE(b);
             EXPECT_EQ(r.iGetPvFlag(&b, 4), 1);
             EXPECT_EQ(r.iGetPvFlag(&b, 0), 1);
         }},
        {withChecksum("PQTX,PV,0" +
                      []
                      {
                          std::string s;
                          // One flag more than the 32 accepted further down. The sentence is
                          // reported as kind 0 and the three flags read before stay.
                          for (int i = 0; i < 33; ++i)
                              s += ",1";
                          return s;
                      }()),
         301, 0, [](const TestReceiver& r) { EXPECT_EQ(r.iGetPvCount(), 3); }},
        {withChecksum("PQTX,PV,0,1,2"), 301, 0, [](const TestReceiver& r) { EXPECT_TRUE(r.bGetPvMaster()); }},
        {withChecksum("PQTX,PV,0" +
                      []
                      {
                          std::string s;
                          for (int i = 0; i < 32; ++i)
                              s += ",1";
                          return s;
                      }()),
         301, 7,
         [](const TestReceiver& r)
         {
             EXPECT_FALSE(r.bGetPvMaster());
             EXPECT_EQ(r.iGetPvCount(), 32);
         }},
        {withChecksum("DUDO,<,STATUS,42"), 301, 8, [](const TestReceiver& r) { EXPECT_EQ(r.iGetStatus(), 42); }},
        {withChecksum("DUDO,<,STATUS,x"), 301, 8, [](const TestReceiver& r) { EXPECT_EQ(r.iGetStatus(), 42); }},
        {withChecksum("GPGSV,1,1,00"), 301, 0, nullptr},
        // A bad checksum drops the sentence before any decoding.
        {"$DUDO,<,STATUS,7*00\r\n", 300, 0, [](const TestReceiver& r) { EXPECT_EQ(r.iGetStatus(), 42); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        if (c.newZone)
        {
            // Cleared before the read, so that this row's fix chooses the zone itself.
            CPosition::iUTMZONE = 0;
            CPosition::iUTMHEMISPHERE = 0;
        }
        // A value no sentence produces, so an expected kind of 0 proves that the receiver wrote
        // it.
        int kind = -1;
        EXPECT_EQ(feed(c.line, &kind), c.result);
        EXPECT_EQ(kind, c.kind);
        // Holds for refused sentences too: the last sentence is kept whole, line end included,
        // whatever became of it.
        EXPECT_EQ(std::string(rx.pcGetLastSentence()), c.line);
        if (c.check)
            c.check(rx);
    }
}

TEST_F(NmeaReceiver, SentencesArriveInPieces)
{
    int kind = -1;
    // The noise line is skipped, and the begun VTG must stay in the receiver, since its second
    // half comes with the next queueing. The same happens to "$GPZ" afterwards.
    port.vQueue("noise\r\n$GPVTG,20.31,T,,M,7.0");
    EXPECT_EQ(rx.iReadSentence(&kind), 300);
    EXPECT_EQ(kind, 0);
    port.vQueue("83,N,13.117,K,D*31\r\n$GPZ");
    EXPECT_EQ(rx.iReadSentence(&kind), 301);
    EXPECT_EQ(kind, CInterpretGPS::I_VTG);
    EXPECT_EQ(rx.iReadSentence(&kind), 300);
    port.vQueue("DA,150000.00,12,06,2024,00,00*63\r\n");
    EXPECT_EQ(rx.iReadSentence(&kind), 301);
    EXPECT_EQ(kind, CInterpretGPS::I_ZDA);
    EXPECT_TRUE(port.bDrained());
}

// The receiver's time of day passes midnight before or after the system clock's date does.
TEST_F(NmeaReceiver, MidnightDateCorrection)
{
    const timeval june13{kJune12Noon + 86400, 0};
    struct Step
    {
        const char* time;
        timeval wall;
        int date;
    };
    // Only the wall clock's day matters here, so it stands at noon while the fixes pass midnight.
    // Once the time of day wraps, the date must run one day ahead of the clock; when the clock
    // reaches 13 June that extra day must go again, or the result would be 24166.
    const Step steps[] = {
        {"235959.80", {kJune12Noon, 0}, 24164}, {"235959.90", {kJune12Noon, 0}, 24164},
        {"000000.00", {kJune12Noon, 0}, 24165}, // the clock has not yet moved on
        {"000000.10", {kJune12Noon, 0}, 24165}, {"000000.20", june13, 24165},
        {"000000.30", june13, 24165},
    };
    for (const Step& s : steps)
    {
        clock.setWall(s.wall);
        ASSERT_EQ(feed(gga(s.time, "3824.0137978", "09835.9868400")), 301) << s.time;
        EXPECT_EQ(rx.clGetCurrentFix().iGetDate(), s.date) << s.time;
    }

    // The clock moves on first: the fixes before midnight keep their day.
    TestReceiver other(port);
    // A second receiver starts without a previous fix, so nothing from the first sequence affects
    // the reverse order.
    clock.setWall(timeval{kJune12Noon, 0});
    port.vQueue(gga("235959.80", "3824.0137978", "09835.9868400"));
    int kind = 0;
    ASSERT_EQ(other.iReadSentence(&kind), 301);
    clock.setWall(june13);
    for (const char* t : {"235959.90", "235959.95"})
    {
        port.vQueue(gga(t, "3824.0137978", "09835.9868400"));
        ASSERT_EQ(other.iReadSentence(&kind), 301);
        EXPECT_EQ(other.clGetCurrentFix().iGetDate(), 24164) << t;
    }
    // Time and clock now agree on the new day, so the date is the clock's own with no day taken
    // off.
    port.vQueue(gga("000000.00", "3824.0137978", "09835.9868400"));
    ASSERT_EQ(other.iReadSentence(&kind), 301);
    EXPECT_EQ(other.clGetCurrentFix().iGetDate(), 24165);
}

TEST_F(NmeaReceiver, DistanceSpeedAndIntervals)
{
    // 10 Hz fixes about 1.85 m apart (0.001 minutes of latitude), no VTG.
    std::vector<CPosition> fixes;
    for (int i = 0; i < 20; ++i)
    {
        char time[16];
        char lat[20];
        // The time has hundredths and the latitude seven decimals of a minute: i = 13 gives
        // 150001.30 and 3824.0113000.
        std::snprintf(time, sizeof time, "1500%02d.%02d", i / 10, (i % 10) * 10);
        std::snprintf(lat, sizeof lat, "3824.%07d", 100000 + i * 1000);
        ASSERT_EQ(feed(gga(time, lat, "09835.9868400")), 301);
        fixes.push_back(rx.clGetCurrentFix());
    }
    // The distance is summed in the UTM plane from the receiver's own fixes, so it doesn't depend
    // on how latitude is projected.
    double expected = 0.0;
    for (size_t i = 1; i < fixes.size(); ++i)
        expected += std::hypot(fixes[i].dGetEasting() - fixes[i - 1].dGetEasting(),
                               fixes[i].dGetNorthing() - fixes[i - 1].dGetNorthing());
    // Every step counts, also those whose seconds differ by a hair under 0.1.
    EXPECT_NEAR(rx.dGetDistance(), expected, 1e-6);
    // Twenty fixes make 19 steps of 0.1 s; the factor 3.6 turns m/s into km/h.
    EXPECT_NEAR(rx.dGetSpeedKmh(), expected / 19 / 0.1 * 3.6, 0.05);
    EXPECT_EQ(rx.iGetIntervalMode(), 100);

    // 1.5 s later and over 100 m away: a jump. Nothing changes and the previous fix stays.
    const double before = rx.dGetDistance();
    const double speed = rx.dGetSpeedKmh();
    ASSERT_EQ(feed(gga("150003.40", "3824.2000000", "09835.9868400")), 301);
    EXPECT_EQ(rx.dGetDistance(), before);
    EXPECT_EQ(rx.dGetSpeedKmh(), speed);
    // Because the refused fix didn't become the previous one, the next gap is still measured from
    // 150001.90.
    EXPECT_EQ(rx.clGetPreviousFix().iGetMsOfDay(), fixes.back().iGetMsOfDay());
    // 2.5 s after the previous fix: taken as it is, without a distance.
    ASSERT_EQ(feed(gga("150004.40", "3824.2000000", "09835.9868400")), 301);
    EXPECT_EQ(rx.dGetDistance(), before);
    // After so long a gap the new fix becomes the starting point, so the stretch in between is
    // never added to the distance.
    EXPECT_EQ(rx.clGetPreviousFix().iGetMsOfDay(), rx.clGetCurrentFix().iGetMsOfDay());
}

TEST_F(NmeaReceiver, VtgSpeedLastsFiveSeconds)
{
    ASSERT_EQ(feed(gga("150000.00", "3824.1000000", "09835.9868400")), 301);
    ASSERT_EQ(feed(withChecksum("GPVTG,20.31,T,,M,7.083,N,13.117,K,D")), 301);
    // These two fixes alone would give about 67 km/h, so a speed of 13.117 can only be the VTG's.
    ASSERT_EQ(feed(gga("150000.10", "3824.1010000", "09835.9868400")), 301);
    // The VTG's speed is kept while it is fresh.
    EXPECT_TRUE(rx.bSpeedValid());
    EXPECT_DOUBLE_EQ(rx.dGetSpeedKmh(), 13.117);
    // One millisecond past the limit. The next fix is what drops the old course and speed.
    clock.advance(std::chrono::milliseconds(5001));
    ASSERT_EQ(feed(gga("150000.20", "3824.1020000", "09835.9868400")), 301);
    EXPECT_FALSE(rx.bSpeedValid());
    EXPECT_FALSE(rx.bCourseValid());
    // From now on the speed comes from the fixes.
    ASSERT_EQ(feed(gga("150000.30", "3824.1030000", "09835.9868400")), 301);
    // 0.001 minutes of latitude is about 1.852 m; covered in 0.1 s that is 18.52 m/s, or 66.7
    // km/h.
    EXPECT_NEAR(rx.dGetSpeedKmh(), 1.852 * 0.001 * 1000 / 0.1 * 3.6, 0.1);
}

TEST_F(NmeaReceiver, ForwardsFixSentences)
{
    FakeNmeaPort second;
    const std::vector<std::string> lines = {withChecksum(kGga), withChecksum("GPZDA,150000.00,12,06,2024,00,00"),
                                            withChecksum("GPVTG,20.31,T,,M,7.083,N,13.117,K,D"),
                                            withChecksum("GPRRE,02,05,-000.3,12,0001.2,0002.5,0003.1"),
                                            "$GPVTG,bad*00\r\n"};
    for (const std::string& l : lines)
    {
        port.vQueue(l);
        int kind = 0;
        rx.iReadAndForward(&kind, second);
    }
    // GGA, VTG and RRE go out unchanged and in order. The ZDA is read but not passed on, and the
    // sentence with the wrong checksum is dropped.
    EXPECT_EQ(second.written, lines[0] + lines[2] + lines[3]);
}

TEST_F(NmeaReceiver, DetectsAReceiverByItsFixes)
{
    // The ZDA in front shows that detection reads past other sentences until it meets a fix.
    port.vQueue(withChecksum("GPZDA,150000.00,12,06,2024,00,00") + withChecksum(kGga));
    EXPECT_EQ(rx.iDetect(), 0);
    EXPECT_EQ(rx.waits, 1);
    // Valid NMEA alone isn't enough: the only GGA here fails its checksum, so no receiver is
    // found.
    port.vQueue(withChecksum("GPZDA,150000.00,12,06,2024,00,00") + "$GPGGA,garbage*00\r\n");
    EXPECT_EQ(rx.iDetect(), 900);
}

TEST_F(NmeaReceiver, PortOperations)
{
    struct Step
    {
        long from, to;
    };
    // The rates go round 9600, 4800, 19200 and back to 9600; a rate outside the round, such as
    // 115200, also leads to 9600.
    for (const Step s : {Step{9600, 4800}, Step{4800, 19200}, Step{19200, 9600}, Step{115200, 9600}})
    {
        port.iSetBaudRate(s.from);
        // Half a sentence received at the old rate must be thrown away by the change, which
        // bDrained checks.
        port.vQueue("$GPZDA");
        rx.vNextBaudRate();
        EXPECT_EQ(port.lGetBaudRate(), s.to);
        EXPECT_TRUE(port.bDrained());
    }
    port.cts = true;
    EXPECT_TRUE(rx.bGetCts());
    port.cts = false;
    EXPECT_FALSE(rx.bGetCts());

    // The length is given because the text holds a zero byte, at which a plain string literal
    // would end.
    port.vQueue(std::string("$GP\0ZDA", 7));
    char sample[8];
    rx.vPeekInput(sample, 4);
    // Peeking leaves out the zero byte, so the fourth character is the Z, and it consumes nothing:
    // all seven bytes are still counted afterwards.
    EXPECT_STREQ(sample, "$GPZ");
    EXPECT_EQ(rx.iBytesAvailable(), 7);
    EXPECT_TRUE(!rx.bIsTextInput());
    rx.vFlushInput();
    EXPECT_TRUE(port.bDrained());
    port.vQueue("$GPZDA,1\r\n");
    // Seven characters and the terminator just fill the eight-byte sample.
    rx.vPeekInput(sample, 7);
    EXPECT_TRUE(rx.bIsTextInput());
    EXPECT_EQ(rx.iBytesAvailable(), 10);
}

// The recorded drives, sentence by sentence: every fix's latitude, longitude, altitude and time of
// day as a separate reading of the files gives them, and the date of the ZDA that follows it (the
// system clock stands on the drives' first day; the circle drive crosses midnight).
TEST_F(NmeaReceiver, RecordedDrivesAgreeWithAnIndependentReading)
{
    // Prints one line per fix, and only once a ZDA follows it, so that the line can carry the
    // ZDA's date. The closing "end" shows that the script got through the whole file.
    const std::string script = R"(
import sys, datetime
for path in sys.argv[1:]:
    fix = None
    for line in open(path, newline=''):
        f = line.split('*')[0].split(',')
        if f[0] == '$GPGGA':
            t = f[1]
            ms = round((int(t[0:2]) * 3600 + int(t[2:4]) * 60 + float(t[4:])) * 1000)
            lat = int(f[2][0:2]) + float(f[2][2:]) / 60
            lon = int(f[4][0:3]) + float(f[4][3:]) / 60
            if f[3] == 'S': lat = -lat
            if f[5] == 'W': lon = -lon
            fix = (ms, lat, lon, f[9])
        elif f[0] == '$GPZDA' and fix:
            d = datetime.date(int(f[4]), int(f[3]), int(f[2]))
            yyddd = (d.year % 100) * 1000 + d.timetuple().tm_yday
            print('%d %.12f %.12f %s %d' % (fix[0], fix[1], fix[2], fix[3], yyddd))
            fix = None
    print('end')
)";
    for (const char* name : {"field.nmea", "curve.nmea", "circle.nmea"})
    {
        SCOPED_TRACE(name);
        const std::string path = TestEnv::strBesideSource(__FILE__, std::string("../../../data/drives/") + name);
        const PythonOracle::SResult oracle = PythonOracle::runScript(script, {path});
        ASSERT_TRUE(oracle.bOk()) << oracle.text;
        std::vector<std::string> expected = oracle.lines();
        ASSERT_EQ(expected.back(), "end");
        expected.pop_back();

        // Each drive starts with no zone, so its first fix chooses one regardless of the drive
        // before.
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
        FakeNmeaPort drive;
        TestReceiver reader(drive);
        drive.vQueue(TestEnv::readFile(path));
        size_t fixes = 0;
        size_t zdas = 0;
        // No time of day is negative, so a ZDA ahead of the first fix would fail the comparison
        // below.
        int lastFixMs = -1;
        int lastFixDate = 0;
        int bad = 0;
        for (;;)
        {
            int kind = 0;
            const int r = reader.iReadSentence(&kind);
            // The loop ends only when nothing is left on the port. A 300 with input remaining
            // means a refused sentence and fails the assertion that follows.
            if (r == 300 && drive.bDrained())
                break;
            ASSERT_EQ(r, 301) << "at fix " << fixes;
            if (kind == CInterpretGPS::I_GGA)
            {
                // A fatal check, because the index below would otherwise run past the expected
                // lines.
                ASSERT_LT(fixes, expected.size());
                std::istringstream in(expected[fixes]);
                int ms = 0;
                int yyddd = 0;
                double lat = 0, lon = 0, alt = 0;
                in >> ms >> lat >> lon >> alt >> yyddd;
                const CGPSPosition& fix = reader.clGetCurrentFix();
                // 1e-8 degrees is about a millimetre on the ground. The altitude is compared
                // exactly, after the expected value is rounded to float as the receiver's is. The
                // date must be right before its ZDA is read, so the fixes after midnight depend on
                // the date correction.
                if (fix.iGetMsOfDay() != ms || fix.iGetDate() != yyddd || std::fabs(fix.dGetLat() - lat) > 1e-8 ||
                    std::fabs(fix.dGetLong() - lon) > 1e-8 || fix.fGetAltitude() != static_cast<float>(alt))
                {
                    // Prints the first four mismatches only, while bad goes on counting all of
                    // them for the check at the end.
                    if (++bad < 5)
                        ADD_FAILURE() << "fix " << fixes << ": " << expected[fixes] << " read as " << fix.iGetMsOfDay()
                                      << " " << fix.dGetLat() << " " << fix.dGetLong() << " " << fix.fGetAltitude()
                                      << " " << fix.iGetDate();
                }
                lastFixMs = ms;
                lastFixDate = fix.iGetDate();
                ++fixes;
            }
            else if (kind == CInterpretGPS::I_ZDA)
            {
                ++zdas;
                ASSERT_TRUE(reader.bHaveZda());
                const CReceiver::SZda z = reader.stGetZda();
                EXPECT_EQ(((z.iHour * 60 + z.iMinute) * 60 + z.iSecond) * 1000 + z.iMilliseconds, lastFixMs);
                // Dividing by 1000 removes the day of the year: 24164 gives 24.
                EXPECT_EQ(z.iYear % 100, lastFixDate / 1000);
            }
        }
        EXPECT_EQ(bad, 0);
        EXPECT_EQ(fixes, expected.size());
        // Equal counts mean no ZDA was lost; together with the time check above, they tie each ZDA
        // to the fix before it.
        EXPECT_EQ(zdas, fixes);
        EXPECT_EQ(reader.iGetIntervalMode(), 100);
        EXPECT_TRUE(reader.bSpeedValid());
    }
}
