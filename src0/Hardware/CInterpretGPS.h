// Reads NMEA-style sentences from a serial port and keeps what they tell of the receiver's fix: the
// current and previous fix, the interval between fixes, the distance travelled and, without a VTG
// speed, the speed from fix to fix; a satellite table and a table of range-residual messages.
// The decoders themselves belong to the subclass that knows the receiver.
#pragma once

#include "Geodetic/CGPSPosition.h"
#include "Series/CSeries.h"

#include <cstdint>
#include <memory>

class CComPort;

class CInterpretGPS
{
public:
    // Results of the reading operations.
    static constexpr int I_RES_SENTENCE = 301;    // a sentence was read
    static constexpr int I_RES_NO_SENTENCE = 300; // none complete yet, or it was refused
    static constexpr int I_RES_PASS = 0;
    static constexpr int I_RES_FAIL = 900;

    // Sentence kinds, by prefix.
    enum ESentence
    {
        I_UNKNOWN = 0, // any other sentence
        I_GGA = 1,     // "$GPGGA"
        I_RRE = 2,     // "$GPRRE"
        I_SAT = 3,     // "$PASHR,SAT"
        I_ZDA = 4,     // "$GPZDA"
        I_MSG = 5,     // "$GPMSG"
        I_VTG = 6,     // "$GPVTG"
        I_PV = 7,      // "$PQTX,PV,"
        I_STATUS = 8   // "$DUDO,<,STATUS,"
    };

    static constexpr int I_LINE_SIZE = 4000;
    static constexpr int I_TABLE_SIZE = 32;
    static constexpr int I_INTERVAL_SAMPLES = 10;

    struct SMsgEntry
    {
        int iValue = 0;
        double dValue1 = 0.0;
        double dValue2 = 0.0;
    };

    struct SSatEntry
    {
        int iPrn = 0;
        int iAzimuth = 0;
        int iElevation = 0;
        int iSnr = 0;
        char cUsed = 0;
        SMsgEntry* pstMsg = nullptr; // the message entry of the same number, or null
    };

    // What a GGA and an RRE tell beside the position itself.
    struct SFixQuality
    {
        int iDgpsAge = 99999; // seconds; 99999 when the sentence had none
        int iSatellites = 0;
        double dHdop = 0.0;
        double dHorizontalError = 0.0; // metres
        double dVerticalError = 0.0;
    };

    // The port is used, not owned, and must outlive the interpreter.
    explicit CInterpretGPS(CComPort& clPort);
    virtual ~CInterpretGPS();
    CInterpretGPS(const CInterpretGPS&) = delete;
    CInterpretGPS& operator=(const CInterpretGPS&) = delete;

    virtual int iStart() = 0;
    virtual int iDetect() = 0;
    // Reads and decodes at most one sentence: 301 with its kind, or 300.
    virtual int iReadSentence(int* piKind) = 0;
    virtual bool bCapabilityA() { return true; }
    virtual bool bCapabilityB() { return true; }

    void vReset();
    // Forgets everything buffered, in the port and here.
    void vFlushInput();
    // The next rate of 9600, 4800, 19200 (then 9600 again), or the default one from any other.
    void vNextBaudRate();
    bool bGetCts();
    bool bIsDifferential() const { return m_clCurrentFix.iDiffStatus > 1; }
    int iCheckDifferential() const { return bIsDifferential() ? I_RES_PASS : I_RES_FAIL; }
    // Up to iLength buffered non-zero bytes into pcOut (iLength + 1 bytes), without taking them.
    void vPeekInput(char* pcOut, int iLength);
    bool bIsTextInput() const;
    int iBytesAvailable();
    // The most frequent interval between fixes in ms; 0 before the first fix.
    int iGetIntervalMode() const;

    // Today's UTC date from the system clock, with the record's time of day.
    static void vFillYYDDD(CPosition::SLatLonPos* pstPos);

    const CGPSPosition& clGetCurrentFix() const { return m_clCurrentFix; }
    const CGPSPosition& clGetPreviousFix() const { return m_clPreviousFix; }
    const SFixQuality& stGetFixQuality() const { return m_stFixQuality; }
    const char* pcGetLastSentence() const { return m_acLastSentence; }
    double dGetSpeedKmh() const { return m_dSpeedKmh; }
    double dGetCourse() const { return m_dCourse; }
    double dGetDistance() const { return m_dDistance; }
    bool bSpeedValid() const { return m_bSpeedValid; }
    bool bCourseValid() const { return m_bCourseValid; }
    int iGetSatCount() const { return m_iSatCount; }
    int iGetMsgCount() const { return m_iMsgCount; }
    const SSatEntry& stGetSat(int i) const { return m_astSatTable[i]; }
    const SMsgEntry& stGetMsg(int i) const { return m_astMsgTable[i]; }

protected:
    // After every accepted GGA: interval, distance and (without VTG) speed; the previous fix.
    void vUpdateFromFix();
    void vLinkSatellites();
    void vClearMsgTable();
    void vClearSatTable();

    char m_cTerminator = '\n';
    int m_iDefaultBaud = 9600;
    CComPort& m_clPort;
    char m_acLine[I_LINE_SIZE] = {};
    std::unique_ptr<CSeries> m_pclIntervals;
    double m_dLastFixSeconds = 0.0;
    CGPSPosition m_clCurrentFix;
    CGPSPosition m_clPreviousFix;
    SFixQuality m_stFixQuality;
    char m_acLastSentence[I_LINE_SIZE] = {};
    SMsgEntry m_astMsgTable[I_TABLE_SIZE] = {};
    SSatEntry m_astSatTable[I_TABLE_SIZE] = {};
    bool m_bCts = false;
    int m_iSatCount = 0;
    bool m_bDifferential = false;
    int m_iMsgCount = 0;
    int m_iExpectedDataType = 1; // printable text
    std::uint32_t m_uiSpeedTickMs = 0;
    double m_dSpeedKmh = 0.0;
    double m_dCourse = 0.0;
    double m_dDistance = 0.0;
    bool m_bSpeedValid = false;
    bool m_bCourseValid = false;
    // Midnight: the time of day can wrap before the system clock's date moves on, or after.
    int m_iQuality = 0;
    int m_iLastMsOfDay = 0;
    int m_iMsOfDay = 0;
    int m_iLastDate = 0;
    int m_iDate = 0;
    // Set while a sentence is taken out of the port's buffer.
    bool m_bBusy = false;
};
