// The NMEA receiver: takes one sentence at a time from the port, checks its checksum and decodes the
// kinds it knows (GGA, VTG, ZDA, RRE, the satellite and message tables, the status flags and the
// status number). Sentences that do not check out are dropped, never half used.
#pragma once

#include "Hardware/CInterpretGPS.h"

#include <cstdint>

class CReceiver : public CInterpretGPS
{
public:
    static constexpr int I_MAX_PV_FLAGS = 32;
    static constexpr int I_STATION_ID_SIZE = 8; // 7 characters and the zero

    // Year, month, day of week (not set), day, hour, minute, second, milliseconds.
    struct SZda
    {
        std::int32_t iYear = 0;
        std::int32_t iMonth = 0;
        std::int32_t iDayOfWeek = 0;
        std::int32_t iDay = 0;
        std::int32_t iHour = 0;
        std::int32_t iMinute = 0;
        std::int32_t iSecond = 0;
        std::int32_t iMilliseconds = 0;
    };

    explicit CReceiver(CComPort& clPort);
    ~CReceiver() override = default;

    int iStart() override { return 0; }
    // After a settling wait, reads whatever is buffered: 0 when a GGA was among it, else 900.
    int iDetect() override;
    int iReadSentence(int* piKind) override;

    virtual bool bHasPvFlags() const { return m_iPvCount > 0; }
    virtual bool bHasPvFlags2() const { return m_iPvCount > 0; }
    virtual bool bGetPvMaster() const { return m_bPvMaster; }
    // Flag i counted from 1: 1 past the flags received, else the flag and 0.
    virtual int iGetPvFlag(bool* pbFlag, int i) const;
    virtual int iGetPvCount() const { return m_iPvCount; }
    virtual double dGetSpeedMs() const { return m_dSpeedMs; }
    virtual bool bGetVtgDifferential() const { return m_bVtgDifferential; }
    virtual const char* pcGetStationId() const { return m_acStationId; }
    // The station ID as a decimal number; 0 when empty or not all digits.
    virtual int iGetStationNumber() const;
    virtual int iGetDgpsAge() const { return m_iDgpsAge; }
    virtual bool bHaveZda() const { return m_bHaveZda; }
    virtual SZda stGetZda() const { return m_stZda; }
    // 0 decoded into the current fix; non-zero when the sentence is not a usable fix.
    virtual int iDecodeGGA(const char* pcSentence);

    // Reads a sentence and passes GGA, RRE and VTG sentences on to the second port.
    int iReadAndForward(int* piKind, CComPort& clSecondPort);

    // The next line from "$" to the line feed into pcLine, classified: 301, or 300.
    int iGetString(int* piKind, char* pcLine, int iSize);
    static int iVerifyChecksum(const char* pcSentence);
    // The XOR of the first iLength bytes, appended at pcText + iLength as "*hh" CR LF and a zero
    // (6 more bytes); returns the checksum.
    static int iMakeChecksum(char* pcText, int iLength);
    // ddmm.mmmm and dddmm.mmmm into degrees.
    static double dLatitudeDegrees(double dValue);
    static double dLongitudeDegrees(double dValue);

    // Decoders: 0 decoded, non-zero refused (the VTG decoder always answers 1).
    int iDecodeVTG(const char* pcSentence);
    int iDecodeZDA(const char* pcSentence);
    int iDecodeRRE(const char* pcSentence);
    int iDecodeSat(const char* pcSentence);
    int iDecodeMsg(const char* pcSentence);
    int iDecodePv(const char* pcSentence);
    int iDecodeStatus(const char* pcSentence);

    int iGetStatus() const { return m_iStatus; }

protected:
    // The receiver's first sentences need a moment after power-up or a rate change.
    virtual void vWaitForReceiver();

private:
    int m_iPvCount = 0;
    bool m_abPvFlags[I_MAX_PV_FLAGS] = {};
    bool m_bPvMaster = true;
    double m_dSpeedMs = 0.0;
    bool m_bVtgDifferential = false;
    int m_iDgpsAge = -1;
    char m_acStationId[I_STATION_ID_SIZE] = {};
    int m_iStatus = 0;
    bool m_bHaveZda = false;
    SZda m_stZda;
};
