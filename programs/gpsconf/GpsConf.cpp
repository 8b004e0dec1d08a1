/*
 * Turns the command line into an SGpsConfOptions, opens the port, detects and configures the
 * receiver, and reports its version and kind to the GPS driver. Bad options or an unusable port
 * end the run with 1 before the receiver or driver is touched. With -x the receiver is neither
 * probed nor configured, and the driver gets an empty version and the Unknown kind. Driver
 * failures are printed but leave the exit code at 0.
 */
#include "GpsConf.h"

#include "CSVFamilyComPort.h"
#include "GpsConfPause.h"

#include "Platform/DeviceIo.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace Dev = LibPlatform::Device;

namespace
{
const char* pcFlag(bool b)
{
    return b ? "Yes" : "No";
}

// Each usage line is padded with blanks to 52 characters.
void vUsageLine(const char* pcText)
{
    // Padding only lengthens: a text over 52 characters is printed whole.
    std::string line = pcText;
    if (line.size() < 52)
        line.resize(52, ' ');
    std::cout << line << "\n";
}

// A message rate as atof reads it; a number a float cannot hold would be undefined when narrowed.
bool bReadRate(const char* pcText, const char* pcMessage, float& fRate)
{
    // atof gives 0 for text that is no number, and 0 and negative rates pass here. "1e39" is
    // finite as a double but above FLT_MAX, so it is refused, and fRate then keeps its earlier
    // value.
    const double d = std::atof(pcText);
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
    {
        std::cerr << "Invalid " << pcMessage << " frequency (" << pcText << ")" << std::endl;
        return false;
    }
    fRate = static_cast<float>(d);
    return true;
}
} // namespace

void GpsConf::vShowUsage(const char* pcProgram)
{
    std::cout << "Usage: " << pcProgram << " [options] port          \n";
    for (const char* pcLine :
         {"   Options:", "       -0    Permit RTCM type 0 messages.", "       -a    Output GSA strings",
          "       -A #  Frequency of GSA strings", "       -C    Allow corrected GPS data only.",
          "       -F #  Frequency of GGA messages", "       -g    Output GSV strings",
          "       -G #  Frequency of GSV messages", "       -p #  PRN number that should be enabled",
          "       -U    Allow uncorrected GPS data only.", "       -S    Allow GPS+GLONASS data only",
          "       -v    Output VTG strings", "       -V #  Frequency of VTG strings",
          "       -x    Don't configure receiver,", "             just update the driver.",
          "       -z    Output ZDA strings", "       -Z #  Frequency of ZDA strings", "",
          "Note- You may only specify one of  -U, -C, or -S"})
        vUsageLine(pcLine);
    std::cout << std::endl;
}

// The GPS line shows one choice: -U is tested first, then -C, then -S, and "Any" appears when none
// was given.
void GpsConf::vPrintSummary(const SGpsConfOptions& o, const std::string& strPort)
{
    std::cout << "Need to configure GPS on port " << strPort << " with settings:\n"
              << "  bAllowType0   " << pcFlag(o.bAllowType0) << "\n"
              << "  bOutputGSA    " << pcFlag(o.bOutputGSA) << "\n"
              << "  fGSAFrequency " << o.fGSAFrequency << "\n"
              << "  fGGAFrequency " << o.fGGAFrequency << "\n"
              << "  PRNs          ";
    for (int p : o.setPrns)
        std::cout << p << " ";
    std::cout << "\n"
              << "  bOutputVTG    " << pcFlag(o.bOutputVTG) << "\n"
              << "  fVTGFrequency " << o.fVTGFrequency << "\n"
              << "  bOutputGSV    " << pcFlag(o.bOutputGSV) << "\n"
              << "  fGSVFrequency " << o.fGSVFrequency << "\n"
              << "  bOutputZDA    " << pcFlag(o.bOutputZDA) << "\n"
              << "  fZDAFrequency " << o.fZDAFrequency << "\n"
              << "  GPS           "
              << (o.bUncorrectedOnly ? "Uncorrected only"
                  : o.bCorrectedOnly ? "Corrected only"
                  : o.bGpsGlonass    ? "GPS + GLONASS"
                                     : "Any")
              << std::endl;
}

// The result holds exactly the PRNs in the set: {133} leaves only index 13 on, and an empty set
// leaves every flag clear. COEMStar::vSetSbas counts these flags to decide whether to select SBAS
// as its correction source.
PrnFlags GpsConf::abBuildPrnFlags(const std::set<int>& setPrns)
{
    PrnFlags ab{};
    vSetAllPrnFlags(ab, true);
    for (int p = I_FIRST_SBAS_PRN; p <= I_LAST_SBAS_PRN; ++p)
        vSetPrnFlag(ab, p, setPrns.count(p) != 0);
    return ab;
}

// Each message is switched on or off before its rate is set, because the rate call sends the
// message again in its current state; the other order would first repeat the old state. GGA is on
// in every run, whatever the options say. Corrections are asked for unless -U was given.
void GpsConf::vConfigureReceiver(const SGpsConfOptions& o, CGPSConfigurer& c)
{
    // Goes first: an OEM-Star changing its channel layout hears nothing for a while, and message
    // commands sent during that time would be lost.
    c.vSetGpsGlonass(o.bGpsGlonass);
    c.vOutputGGA(true);
    c.vSetGGAFrequency(o.fGGAFrequency);
    c.vOutputGSA(o.bOutputGSA);
    c.vSetGSAFrequency(o.fGSAFrequency);
    c.vOutputGSV(o.bOutputGSV);
    c.vSetGSVFrequency(o.fGSVFrequency);
    c.vOutputVTG(o.bOutputVTG);
    c.vSetVTGFrequency(o.fVTGFrequency);
    c.vOutputZDA(o.bOutputZDA);
    c.vOutputZDA(o.bOutputZDA);
    c.vSetZDAFrequency(o.fZDAFrequency);
    // Gives the receiver a second to work through the message commands before the SBAS ones
    // follow.
    GpsConf::vPause(1000);
    // SBAS and the PRN choice are for GPS-only runs.
    if (!o.bGpsGlonass)
        c.vSetSbas(abBuildPrnFlags(o.setPrns), !o.bUncorrectedOnly, o.bAllowType0);
}

// The driver numbers the kinds differently from EReceiverKind, so a kind must pass through here
// before it reaches the driver: OEMStar is 3 in the enum and 7 for the driver. Novatel and any
// value outside the table fall to the default, 4.
int GpsConf::iDriverReceiverType(int iKind)
{
    switch (iKind)
    {
    case CGPSConfigurer::Uninitialized:
        return 1;
    case CGPSConfigurer::Unknown:
        return 2;
    case CGPSConfigurer::Other:
        return 3;
    case CGPSConfigurer::CSI:
        return 5;
    case CGPSConfigurer::V1:
        return 6;
    case CGPSConfigurer::OEMStar:
        return 7;
    case CGPSConfigurer::OEMStarG:
        return 8;
    default:
        return 4;
    }
}

void GpsConf::vSetDriverReceiverVersion(const std::string& strVersion)
{
    const int fd = Dev::iOpen(PC_CONTROL_DEVICE, O_RDWR);
    if (fd < 0)
    {
        perror("open gps_ctl");
        return;
    }
    // Zero-filled, and the copy takes at most 59 bytes, so the text always ends in a zero byte. A
    // longer version is cut, and an empty one sends 60 zero bytes.
    char acVersion[I_VERSION_BYTES] = {};
    std::memcpy(acVersion, strVersion.data(), std::min(strVersion.size(), I_VERSION_BYTES - 1));
    if (Dev::iIoctlPtr(fd, SVGPS_IOCS_SET_RECEIVER_VER, acVersion) != 0)
        perror("ioctl SVGPS_IOCS_SET_RECEIVER_VER");
    Dev::iClose(fd);
}

// Opens the control device on its own, independently of the version call, so a failure in one does
// not keep the other from being tried. The type travels as the request's argument itself, not
// through a pointer.
void GpsConf::vSetDriverReceiverType(int iKind)
{
    const int fd = Dev::iOpen(PC_CONTROL_DEVICE, O_RDWR);
    if (fd < 0)
    {
        perror("open gps_ctl");
        return;
    }
    if (Dev::iIoctlValue(fd, SVGPS_IOCT_SET_RECEIVER_TYPE, static_cast<unsigned long>(iDriverReceiverType(iKind))) != 0)
        perror("ioctl SVGPS_IOCT_SET_RECEIVER_TYPE");
    Dev::iClose(fd);
}

int GpsConf::iRun(int argc, char** argv)
{
    SGpsConfOptions o;
    bool bHelp = false;
    bool bUsageError = false;
    // A fresh scan, also when a test runs the program more than once in one process.
    optind = 0;
    int iOpt = 0;
    // A letter followed by a colon takes a value, found in optarg. An unknown letter or a missing
    // value comes back as '?' and lands in the default case.
    while ((iOpt = getopt(argc, argv, "h0aA:CF:gG:p:SUvV:xzZ:")) != -1)
    {
        switch (iOpt)
        {
        case 'h':
            bHelp = true;
            break;
        case '0':
            o.bAllowType0 = true;
            break;
        case 'a':
            o.bOutputGSA = true;
            break;
        case 'A':
            bUsageError |= !bReadRate(optarg, "GSA", o.fGSAFrequency);
            break;
        case 'C':
            o.bCorrectedOnly = true;
            break;
        case 'F':
        {
            // GGA is the one message the console cannot work without: a rate of 0 would stop it.
            const float f = static_cast<float>(std::atof(optarg));
            // Written as a negated comparison so that NaN is refused too, along with 0, negative
            // rates and text that atof reads as 0.
            if (!(f > 0.0F) || !std::isfinite(f))
            {
                std::cerr << "Invalid GGA frequency (" << optarg << ")" << std::endl;
                bUsageError = true;
            }
            else
                o.fGGAFrequency = f;
            break;
        }
        case 'g':
            o.bOutputGSV = true;
            break;
        case 'G':
            bUsageError |= !bReadRate(optarg, "GSV", o.fGSVFrequency);
            break;
        case 'p':
        {
            // Text that is no number becomes 0, which lies outside the PRN range and is refused.
            // Repeating a PRN changes nothing, as the options keep a set.
            const int iPrn = std::atoi(optarg);
            if (iPrn >= I_FIRST_SBAS_PRN && iPrn <= I_LAST_SBAS_PRN)
                o.setPrns.insert(iPrn);
            else
            {
                std::cerr << "Invalid PRN# (" << optarg << ")" << std::endl;
                bUsageError = true;
            }
            break;
        }
        case 'S':
            o.bGpsGlonass = true;
            break;
        case 'U':
            o.bUncorrectedOnly = true;
            break;
        case 'v':
            o.bOutputVTG = true;
            break;
        case 'V':
            bUsageError |= !bReadRate(optarg, "VTG", o.fVTGFrequency);
            break;
        case 'x':
            o.bConfigure = false;
            break;
        case 'z':
            o.bOutputZDA = true;
            break;
        case 'Z':
            bUsageError |= !bReadRate(optarg, "ZDA", o.fZDAFrequency);
            break;
        default:
            bUsageError = true;
            break;
        }
    }
    if (o.bUncorrectedOnly && o.bCorrectedOnly)
        bUsageError = true;
    // optind now points at the first argument that is not an option, which must be the port.
    if (optind >= argc)
        bUsageError = true;
    // Option errors are only collected above, so all of their messages appear before the usage
    // text. Help together with an error still returns 1.
    if (bHelp || bUsageError)
    {
        vShowUsage(argv[0]);
        return bUsageError ? 1 : 0;
    }
    const std::string strPort = argv[optind];

    if (o.bConfigure)
        vPrintSummary(o, strPort);
    else
        std::cout << "Initializing driver without configuring GPS for port " << strPort << std::endl;

    // Must come before the port object is built, since its constructor asserts on an unknown name.
    if (!CSVFamilyComPort::bIsKnownName(strPort))
    {
        // Only the board's own ports are known; anything else (a USB adapter) is refused.
        std::cerr << "open com port: " << strPort << " is not one of /dev/ttymxc0, /dev/ttymxc1, /dev/ttymxc2"
                  << std::endl;
        return 1;
    }
    CSVFamilyComPort clPort(strPort);
    // The starting rate only: detection may change it. COEMStar::bProbe, for one, tries 9600 and
    // 19200 and puts this value back when it finds nothing.
    clPort.iSetBaudRate(19200);
    if (clPort.iOpen() != I_RES_OK)
    {
        perror("open com port");
        return 1;
    }

    // Declared outside the block because the driver calls need them after the detection and
    // configurer are gone. These starting values are what the driver receives with -x.
    CGPSConfigurer::EReceiverKind eKind = CGPSConfigurer::Unknown;
    std::string strVersion;
    if (o.bConfigure)
    {
        // Holds a bare pointer to clPort, which outlives this block.
        CGPSConfigurer::SDetection stDetection(&clPort);
        eKind = CGPSConfigurer::eDetect(stDetection, true);
        std::cout << "Initializing " << CGPSConfigurer::pcKindName(eKind) << " receiver" << std::endl;
        // Uses the kind that eDetect just stored in stDetection, so a recognised receiver is not
        // probed a second time.
        std::unique_ptr<CGPSConfigurer> pclConfigurer = CGPSConfigurer::pclCreate(stDetection);
        strVersion = pclConfigurer->strGetVersion();
        vConfigureReceiver(o, *pclConfigurer);
    }
    vSetDriverReceiverVersion(strVersion);
    vSetDriverReceiverType(eKind);
    return 0;
}
