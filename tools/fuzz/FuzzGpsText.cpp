// What arrives from GPS receivers: NMEA sentences (checksum, fields, the hhmmss time, ddmm.mmmm
// degrees, as the GPS device reads them into its GGA, VTG and ZDA records) and the console's own
// text form of a fix ("[ms;status;lat;long;alt]"), read, written and read again.
#include "FuzzSupport.h"

#include "Geodetic/CGPSPosition.h"
#include "Geodetic/CPosition.h"
#include "Tools/CTString.h"
#include "Tools/TimeUtil.h"
#include "Tools/ToolsMisc.h"
#include "boardsim/BoardServer.h"
#include "boardsim/GpsModel.h"
#include "boardsim/Nmea.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
void vSentence(const std::string& line, BoardSim::CGpsModel& gps)
{
    ToolsMisc::iNmeaChecksum(CTString(line.c_str()));
    ToolsMisc::strNmeaChecksum(CTString(line.c_str()));
    gps.bFeed(line);
    const auto f = BoardSim::Nmea::fields(line);
    if (!f || f->size() < 2)
        return;
    BoardSim::Nmea::strType(*f);
    // The time conversions take a time of day only; their callers check the range first (as the
    // keyword files' reader does).
    const double hhmmss = std::strtod((*f)[1].c_str(), nullptr);
    if (BoardSim::Nmea::secondsOfDay((*f)[1]) && hhmmss >= 0.0 && hhmmss < 240000.0)
    {
        TimeUtil::tvFromHhMmSs(hhmmss);
        TimeUtil::iHhMmSsToMsOfDay(hhmmss);
    }
    if (f->size() > 5)
    {
        BoardSim::Nmea::degrees((*f)[2], (*f)[3]);
        BoardSim::Nmea::degrees((*f)[4], (*f)[5]);
    }
}

void vFixes(const std::string& line)
{
    std::istringstream in(line);
    for (int i = 0; i < 64 && in; ++i)
    {
        CGPSPosition fix;
        if (!(in >> fix))
            break;
        std::ostringstream out;
        out << fix;
        std::istringstream back(out.str());
        CGPSPosition again;
        back >> again;
        CPosition::SLatLonPos ll;
        if (fix.iGetLatLonPos(&ll) == 0)
            CGPSPosition::bIsUnreal(&ll);
    }
}
} // namespace

int SvFuzz::gpsText(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    CPosition::iUTMZONE = 0;
    CPosition::iUTMHEMISPHERE = 0;
    // A fresh driver per input; its server is never started, so nothing is served.
    BoardSim::CBoardServer server(path("board"));
    BoardSim::CGpsModel gps(server);

    const std::string_view input = view(data, size);
    std::size_t start = 0;
    while (start < input.size())
    {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = input.size();
        std::string line(input.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] == '$')
            vSentence(line, gps);
        else
            vFixes(line);
    }
    return 0;
}
