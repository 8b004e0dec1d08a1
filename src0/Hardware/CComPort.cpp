/*
 * Holds what serial ports share: a receive ring, the line settings and a combined modem status.
 * vPortToLocalBuffer moves waiting characters from the device into the ring.
 */
#include "Hardware/CComPort.h"

#include "Tools/Diagnostics.h"

CComPort::CComPort(EComPort ePort)
    : m_pclBuffer(std::make_unique<CBuffer>(1024))
    , m_ePort(ePort)
{
}

CComPort::~CComPort()
{
    m_pclBuffer->vFree();
}

int CComPort::iGetModemStatus()
{
    bool bCts = false;
    bool bDsr = false;
    bool bDcd = false;
    iGetClearToSend(&bCts);
    iGetDataSetReady(&bDsr);
    iGetCarrierDetect(&bDcd);
    // Clear to send counts 1, data set ready 2 and carrier detect 4, so the first and last
    // together give 5.
    return (bCts ? 1 : 0) | (bDsr ? 2 : 0) | (bDcd ? 4 : 0);
}

void CComPort::vPortToLocalBuffer()
{
    char c = 0;
    int iErrorLvl = 0;
    // Reads until a call yields no character. The ring holds 1023 bytes, and beyond that the
    // oldest are lost.
    while ((iErrorLvl = iReadChar(&c, 0)) == I_RES_OK)
        m_pclBuffer->vAddByte(static_cast<unsigned char>(c));
    if (iErrorLvl == I_RES_BUFFER_EMPTY)
        return;
    // The device went away or broke: say so and stop using it rather than spin on it.
    Diagnostics::console() << Diagnostics::ERR << "Serial port read failed (" << iErrorLvl << "), closing port"
                           << std::endl;
    if (bIsOpen())
        iClose();
}

void CComPort::vGetSettings(int* piBaud, int* piParity, int* piWordLength, int* piStopBits) const
{
    *piBaud = static_cast<int>(m_lBaudRate);
    *piParity = m_eParity;
    *piWordLength = m_eWordLength;
    *piStopBits = m_eStopBits;
}
