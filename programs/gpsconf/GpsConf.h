// The configurator's run: command line, settings summary, detection and configuration of the
// receiver, and the receiver's version and kind handed to the GPS driver.
#pragma once

#include "CGPSConfigurer.h"

#include <set>
#include <string>

struct SGpsConfOptions
{
    bool bAllowType0 = false;
    bool bOutputGSA = false;
    bool bOutputVTG = false;
    bool bOutputGSV = false;
    bool bOutputZDA = false;
    float fGGAFrequency = 5.0F;
    float fVTGFrequency = 5.0F;
    float fZDAFrequency = 0.2F;
    float fGSAFrequency = 0.0F;
    float fGSVFrequency = 0.0F;
    std::set<int> setPrns;
    bool bUncorrectedOnly = false;
    bool bCorrectedOnly = false;
    bool bGpsGlonass = false;
    bool bConfigure = true;
};

namespace GpsConf
{
// The driver's control requests.
inline constexpr unsigned long SVGPS_IOCS_SET_RECEIVER_VER = 0x403CBC6DUL;
inline constexpr unsigned long SVGPS_IOCT_SET_RECEIVER_TYPE = 0xBC6CUL;
inline constexpr const char* PC_CONTROL_DEVICE = "/dev/svgps_ctl";
inline constexpr size_t I_VERSION_BYTES = 60;

// The whole program; returns the exit code.
int iRun(int argc, char** argv);

void vShowUsage(const char* pcProgram);
void vPrintSummary(const SGpsConfOptions& stOptions, const std::string& strPort);
// The configurer's operations in the order the receivers expect them.
void vConfigureReceiver(const SGpsConfOptions& stOptions, CGPSConfigurer& clConfigurer);
PrnFlags abBuildPrnFlags(const std::set<int>& setPrns);

// The driver's receiver type of a kind.
int iDriverReceiverType(int iKind);
// Failures go to standard error and change nothing else: outside scripts rely on the exit code.
void vSetDriverReceiverVersion(const std::string& strVersion);
void vSetDriverReceiverType(int iKind);
} // namespace GpsConf
