/*
 * Keeps the receiver state that a subclass fills from decoded sentences, and derives interval,
 * distance and speed from successive fixes. The constructor runs vReset, which flushes the port
 * and creates the interval series that vUpdateFromFix and iGetIntervalMode dereference. Input can
 * sit in two places, the port's receive buffer and the local buffer behind buffer(), so a flush
 * clears both. The satellite table holds pointers into the message table, so vLinkSatellites has
 * to run again after either table changes.
 */
#include "Hardware/CInterpretGPS.h"

#include "Hardware/CComPort.h"
#include "Tools/TimeUtil.h"
#include "Tools/UnixShims.h"

#include <cmath>

CInterpretGPS::CInterpretGPS(CComPort& clPort) : m_clPort(clPort)
{
    vReset();
}

CInterpretGPS::~CInterpretGPS() = default;

void CInterpretGPS::vReset()
{
    m_clCurrentFix.vClear();
    m_clPreviousFix.vClear();
    m_stFixQuality = SFixQuality();
    vFlushInput();
    m_iDefaultBaud = 9600;
    vClearMsgTable();
    vClearSatTable();
    m_uiSpeedTickMs = 0;
    m_dSpeedKmh = 0.0;
    m_dCourse = 0.0;
    m_dDistance = 0.0;
    m_bSpeedValid = false;
    m_bCourseValid = false;
    m_iQuality = 0;
    m_iLastMsOfDay = 0;
    m_iMsOfDay = 0;
    m_iLastDate = 0;
    m_iDate = 0;
    m_dLastFixSeconds = 0.0;
    m_pclIntervals = std::make_unique<CSeries>(I_INTERVAL_SAMPLES);
}

void CInterpretGPS::vFlushInput()
{
    m_acLine[0] = '\0';
    m_clPort.iFlushRXBuffer();
    m_clPort.buffer().vClear();
}

void CInterpretGPS::vNextBaudRate()
{
    int iBaud = 0;
    int iParity = 0;
    int iWordLength = 0;
    int iStopBits = 0;
    m_clPort.vGetSettings(&iBaud, &iParity, &iWordLength, &iStopBits);
    int iNext = m_iDefaultBaud;
    if (iBaud == 9600)
        iNext = 4800;
    else if (iBaud == 4800)
        iNext = 19200;
    else if (iBaud == 19200)
        iNext = 9600;
    m_clPort.iSetBaudRate(iNext);
    // Bytes received at the old rate would decode wrongly, so both buffers are emptied after the
    // switch.
    vFlushInput();
}

bool CInterpretGPS::bGetCts()
{
    bool bCts = false;
    // A failed query reads as not clear to send.
    m_bCts = m_clPort.iGetClearToSend(&bCts) == 0 && bCts;
    return m_bCts;
}

void CInterpretGPS::vPeekInput(char* pcOut, int iLength)
{
    m_clPort.vPortToLocalBuffer();
    m_clPort.buffer().vGetSample(pcOut, iLength);
}

bool CInterpretGPS::bIsTextInput() const
{
    return m_clPort.buffer().iGetDataType() == m_iExpectedDataType;
}

int CInterpretGPS::iBytesAvailable()
{
    unsigned long ulUsed = 0;
    if (m_clPort.iRXBufferUsed(&ulUsed) == 0 && ulUsed != 0)
        return static_cast<int>(ulUsed);
    return m_clPort.buffer().iBytesUsed();
}

int CInterpretGPS::iGetIntervalMode() const
{
    int iMode = 0;
    if (m_pclIntervals->iGetMode(iMode) != 0)
        return 0;
    return iMode;
}

void CInterpretGPS::vFillYYDDD(CPosition::SLatLonPos* pstPos)
{
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Shims::SYSTEMTIME st{};
    Shims::GetSystemTime(&st);
    const int iYear = st.wYear;
    const bool bLeap = (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0;
    // For 1 March 2024 the day count is 1 + 31 + 28 + 1 = 61, and the combined date below is 24 *
    // 1000 + 61 = 24061.
    int iDayOfYear = st.wDay;
    for (int m = 1; m < st.wMonth && m <= 12; ++m)
        iDayOfYear += kMonthDays[m - 1] + (m == 2 && bLeap ? 1 : 0);
    const int iYyDdd = (iYear % 100) * 1000 + iDayOfYear;
    const double dHhMmSs = TimeUtil::dToHhMmSs(pstPos->stTime);
    pstPos->stTime = TimeUtil::tvFromYyDddHhMmSs(iYyDdd, dHhMmSs, true);
}

void CInterpretGPS::vUpdateFromFix()
{
    const double t = m_clCurrentFix.dGetSecondsOfDay(3);
    double dt = t - m_dLastFixSeconds;
    // Midnight: going from 86399.9 s to 0.1 s gives -86399.8, which becomes 0.2 s.
    if (dt < 0.0)
        dt += 86400.0;
    // Whole milliseconds by rounding: cutting 0.0999999 s would give 99 ms and drop a 10 Hz fix.
    const int iInterval = static_cast<int>(std::lround(dt * 1000.0));
    m_pclIntervals->vAdd(iInterval);
    // Only fixes 100 to 1999 ms apart are compared; after a longer gap the block is skipped and
    // the current fix becomes the new reference.
    if (m_clPreviousFix.bTestFlag(CPosition::BIT_HAVE_DATA) && iInterval > 99 && iInterval < 2000)
    {
        CPosition::SUTMPos a;
        CPosition::SUTMPos b;
        m_clPreviousFix.iGetUTMPos(&a);
        m_clCurrentFix.iGetUTMPos(&b);
        const double d = std::hypot(b.dEasting - a.dEasting, b.dNorthing - a.dNorthing);
        if (d <= 100.0)
            m_dDistance += d;
        const std::uint32_t uiNow = Shims::GetTickCount();
        if (!m_bSpeedValid)
        {
            // Over 100 m in under 2 s is a jump, not travel: the previous fix stays.
            if (d > 100.0)
                return;
            m_dSpeedKmh = d / dt * 3.6;
            m_uiSpeedTickMs = uiNow;
        }
        else
        {
            // While m_bSpeedValid is set the speed is left alone here. Once m_uiSpeedTickMs is
            // more than 5 s old both flags drop, and the next update may compute the speed from
            // the fixes again. The unsigned subtraction keeps the age right when the tick count
            // wraps.
            if (uiNow - m_uiSpeedTickMs > 5000U)
            {
                m_bSpeedValid = false;
                m_bCourseValid = false;
            }
            // Returning also leaves m_dLastFixSeconds alone, so the next interval is measured from
            // the same old fix; once it reaches 2000 ms the new position is taken over.
            if (d > 100.0)
                return;
        }
    }
    m_clPreviousFix = m_clCurrentFix;
    m_dLastFixSeconds = t;
}

void CInterpretGPS::vLinkSatellites()
{
    for (int i = 0; i < I_TABLE_SIZE; ++i)
    {
        SSatEntry& sat = m_astSatTable[i];
        sat.pstMsg = nullptr;
        if (i >= m_iSatCount)
            continue;
        // There is no break on a match: with duplicate numbers the last message entry wins.
        for (int k = 0; k < m_iMsgCount && k < I_TABLE_SIZE; ++k)
            if (m_astMsgTable[k].iValue == sat.iPrn)
                sat.pstMsg = &m_astMsgTable[k];
    }
}

void CInterpretGPS::vClearMsgTable()
{
    for (SMsgEntry& e : m_astMsgTable)
        e = SMsgEntry();
    m_iMsgCount = 0;
}

void CInterpretGPS::vClearSatTable()
{
    for (SSatEntry& e : m_astSatTable)
        e = SSatEntry();
    m_iSatCount = 0;
}
