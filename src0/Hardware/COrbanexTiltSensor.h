// Driver of the serial tilt and steering-angle sensor module: one-line commands sent as
// "$DUDO,<command>*hh" sentences, replies read back as lines starting "$DUDO,<,". Synchronous: each
// query waits for its reply for a bounded time on the calling thread.
#pragma once

#include <cstdint>
#include <string>

class CComPort;

class COrbanexTiltSensor
{
public:
    enum EVehicleType
    {
        NormalSteering = 0,
        ArticulatedSteering = 1,
        SkidSteering = 2
    };
    enum EConsoleType
    {
        ConsoleTypeUnknown = 0,
        ConsoleType1 = 1,
        ConsoleType2 = 2
    };
    static constexpr int PARAM_COUNT = 40;

    // The port is not owned and must be open.
    explicit COrbanexTiltSensor(CComPort* port);
    virtual ~COrbanexTiltSensor() = default;
    COrbanexTiltSensor(const COrbanexTiltSensor&) = delete;
    COrbanexTiltSensor& operator=(const COrbanexTiltSensor&) = delete;

    bool bSendCommand(const std::string& command);
    // One line (LF-terminated, at most 81 characters); empty on any failure but a cut-off line.
    std::string strReadLine(long timeoutMs);
    void vSendExit() { bSendCommand("x"); }

    bool bIdentify(bool force);
    bool bQuerySteer(bool force);
    bool bQueryTilt(bool force);
    bool bGetFirmware(float* pfVersion, char* pcLetter);
    bool bGetFirmwareText(std::string* version, std::string* letter);
    bool bReadParams(std::uint16_t* pParams);
    bool bReadCalibrationParams(std::uint16_t* pParams);

    void vSetMA(float v);
    void vSetMB(float v);
    void vSetMC(float v);
    void vSetMD(int a, int b, float v);
    void vSetME(float v);
    void vSetMF(float v);
    void vSetMG(float v);
    void vSetMH(float v);
    void vSetMI(int v);
    void vSetMJ(int v);
    void vSetMK(int v);
    void vSetML(int v);
    void vSetVehicleType(EVehicleType eVehicle);
    void vEnableCorrections(bool bOn, EConsoleType eType);
    void vSetULength(double dMetres, bool bConfirm);
    void vSendLCommand(bool bConfirm);

    bool bStartCalibration();
    bool bFinishCalibration();

    int identifyState() const { return m_iIdentify; }
    int steerState() const { return m_iSteer; }
    int tiltState() const { return m_iTilt; }
    int calibrationStep() const { return m_iCalibrationStep; }
    const std::uint16_t* params() const { return m_auParams; }

protected:
    virtual int iWriteLine(const char* pcText);
    virtual int iReadLine(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long timeoutMs);
    virtual int iDiscardInput();

private:
    // Asks with command until a line starting with one of the wanted texts came or 1000 ms passed;
    // returns the index of the text seen last (or -1); stops at stopAt.
    int iAsk(const char* command, const char* const* wanted, int count, int stopAt);
    std::string strFormat(const char* fmt, ...) const;

    CComPort* m_port;
    int m_iIdentify = 2;
    int m_iSteer = 2;
    int m_iTilt = 2;
    bool m_bCalibrationReady = false;
    std::uint16_t m_auParams[PARAM_COUNT];
    int m_iCalibrationStep = 0;
};
