// Two readers of the same NMEA text must agree: the board's GPS driver (what the console reads
// through /dev/svgps) and the reports' sentence receiver (what reads recorded positions back).
#include "../../src0/Hardware/FakeNmeaPort.h"
#include "Hardware/CInterpretGPS.h"
#include "Hardware/CReceiver.h"
#include "Geodetic/CPosition.h"
#include "LibSVFamily/libsvfamily.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace GPS = SVFamily::GPS;

namespace
{
class QuietReceiver : public CReceiver
{
public:
    using CReceiver::CReceiver;

protected:
    void vWaitForReceiver() override {}
};
} // namespace

// Every GGA of the recorded drives, sentence by sentence: latitude, longitude, altitude and time of
// day as the driver hands them to the console equal what the receiver decodes. Dates differ by
// design (the receiver takes them from the system clock), so only the time of day is compared.
TEST(GpsReadingsAgree, DriverAndReceiverReadTheDrivesAlike)
{
    BoardSim::CSimBoard board;
    ASSERT_NE(GPS::iGetFd(), -1);
    for (const char* name : {"field.nmea", "curve.nmea", "circle.nmea"})
    {
        SCOPED_TRACE(name);
        const std::string text =
            TestEnv::readFile(TestEnv::strBesideSource(__FILE__, std::string("../../../data/drives/") + name));
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
        FakeNmeaPort port;
        QuietReceiver receiver(port);
        std::istringstream lines(text);
        std::string line;
        int fixes = 0;
        int bad = 0;
        while (std::getline(lines, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            ASSERT_TRUE(board.bInjectNmea(line)) << line;
            port.vQueue(line + "\r\n");
            int kind = 0;
            ASSERT_EQ(receiver.iReadSentence(&kind), 301) << line;
            if (kind != CInterpretGPS::I_GGA)
                continue;
            ++fixes;
            GPS::SGGA g{};
            ASSERT_TRUE(GPS::bGetGga(g));
            const CGPSPosition& fix = receiver.clGetCurrentFix();
            const long long driverMs =
                static_cast<long long>(g.stFixTime.tv_sec % 86400) * 1000 + (g.stFixTime.tv_usec + 500) / 1000;
            if (std::fabs(fix.dGetLat() - g.dLatitude) > 1e-9 || std::fabs(fix.dGetLong() - g.dLongitude) > 1e-9 ||
                fix.fGetAltitude() != static_cast<float>(g.dAltitude) || fix.iGetMsOfDay() != driverMs)
            {
                if (++bad < 5)
                    ADD_FAILURE() << line << "\n driver:   " << g.dLatitude << " " << g.dLongitude << " "
                                  << g.dAltitude << " " << driverMs << "\n receiver: " << fix.dGetLat() << " "
                                  << fix.dGetLong() << " " << fix.fGetAltitude() << " " << fix.iGetMsOfDay();
            }
        }
        EXPECT_GT(fixes, 2000);
        EXPECT_EQ(bad, 0);
    }
}
