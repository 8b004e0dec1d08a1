// The steering controller and the tilt gyro module on the CAN bus: detects them, forwards the
// steering settings and commands, and turns their reports into signals that fire only on change.
#pragma once

#include "HardwareQt/CCANNotifier.h"
#include "HardwareQt/CCantrelCanDevice.h"
#include "Hardware/CantrelProtocol.h"
#include "Tools/ChangeRecord.h"
#include "HardwareQt/VaxmorModuleBase_Qt.h"

#include <cstdint>

namespace VaxmorModules
{
// The slots carry settings and commands out and the signals carry reports back, with m_engine
// speaking the protocol between them and m_device putting its frames on the bus. The protected
// overrides supply the module-specific steps of the probe that VaxmorModuleBase_Qt declares.
class AutoSteerProvider : public VaxmorModuleBase_Qt
{
    Q_OBJECT

public:
    // While one exists the auto-steer viewer withholds the engage permission.
    class PreventEngage
    {
    public:
        // Copying is deleted so that one object stands for one hold; a copied holder would run the
        // destructor twice for a single construction here.
        PreventEngage();
        ~PreventEngage();
        PreventEngage(const PreventEngage&) = delete;
        PreventEngage& operator=(const PreventEngage&) = delete;
    };

    AutoSteerProvider();
    ~AutoSteerProvider() override;

    bool haveDevice(bool reprobe, int waitMs) override;
    uint32_t moduleType() const { return m_uiModuleType; }
    // Zero is the one level that does not prevent engaging. An int rather than a bool leaves room
    // for several PreventEngage objects whose lifetimes overlap.
    bool engagePrevented() const { return m_preventEngageLevel != 0; }
    // The tools pages drive the sensor calibration through the engine directly.
    CantrelProtocol::CCantrel& engine() { return m_engine; }

signals:
    void statusChanged(CantrelProtocol::ULStatusMask status);
    void disengageInfoChanged(CantrelProtocol::SDisengageInfo info);
    void tiltChanged(double east, double north);
    void tiltAngleChanged(double roll, double pitch);
    void turnRateChanged(double turnRate);
    void sasCalStatusChanged(ESteerAngleCalStatus_t status);
    void sasCalProgressChanged(CantrelProtocol::SSasCalProgressInfo progress);
    void sasCalPerformedChanged(bool state);
    void sasAdjustStatusChanged(ESteerAngleAdjStatus_t status);
    void sasAdjustProgressChanged(uint16_t timeRemaining);

public slots:
    void sendEngageOkay(bool engageOkay);
    void sendAggressiveness(float value);
    void sendLookahead(float value);
    void sendProportionalGain(float value);
    void sendSensitivity(int value);
    void sendVehicleType(EVehicleTypes vehicle);
    void sendAntennaHeight(float value);
    void sendTiltLevel(int step);
    void sendValveFrequency(int value);
    void sendValveType(EScmValveTypes_t value);
    void sendSteerWheelSensorType(ESteeringWheelSensorType_t value);
    void sendValveMaxDuty(float value);
    void sendValveMinDutyLeft(float value);
    void sendValveMinDutyRight(float value);
    void sendValveTest(int command);
    void sendXtrack(float value);
    void sendCurvature(float value);
    void sendUseAngleSensor(bool enabled);

protected slots:
    void startProbe(int waitTime) override;

protected:
    void sendProbeRequest() override;
    bool probeAnswered() override;
    void populateVersionTags() override;
    bool detectDevice() override;
    bool checkCompatible() override;
    void setupDemoModule() override;
    void probeDone() override;

private slots:
    // The signature matches CCANNotifier::NewAutoSteerCANMsg, which carries just the frames that
    // source 208 addresses to the console. A broadcast from 208 goes out on NewCANMsg alone.
    void handleNewCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                             int dataLength);

private:
    int m_preventEngageLevel = 0;
    CCantrelCanDevice m_device;
    // Must stay declared after m_device: members are built in declaration order and destroyed in
    // reverse, so the transport exists before the engine receives its address and outlives it.
    CantrelProtocol::CCantrel m_engine{&m_device};
    // Reads as 0 through moduleType() until a type has been stored.
    uint32_t m_uiModuleType = 0;
    ChangeRecord<uint16_t> m_eventType;
    ChangeRecord<uint32_t> m_cause;
    ChangeRecord<uint8_t> m_detail;
    ChangeRecord<CantrelProtocol::ULStatusMask> m_status;
    ChangeRecord<double> m_tiltEast;
    ChangeRecord<double> m_tiltNorth;
    ChangeRecord<double> m_tiltRoll;
    ChangeRecord<double> m_tiltPitch;
    ChangeRecord<double> m_turnRate;
    ChangeRecord<uint32_t> m_sasCalStatus;
    // Unlike its neighbours this is a plain struct without a ChangeRecord around it, so it brings
    // no change test of its own; code that stores a new progress has to compare it first to keep
    // the signal quiet on repeats.
    CantrelProtocol::SSasCalProgressInfo m_sasCalProgress;
    ChangeRecord<bool> m_sasCalPerformed;
    ChangeRecord<uint32_t> m_adjustStatus;
    ChangeRecord<uint16_t> m_adjustProgress;

    friend class PreventEngage;
};

AutoSteerProvider* autoSteer();
} // namespace VaxmorModules

// Qt needs these declarations to carry the two structs in a QVariant or a queued signal. The macro
// specialises a global Qt template, so it has to stand outside the namespace.
Q_DECLARE_METATYPE(CantrelProtocol::SDisengageInfo)
Q_DECLARE_METATYPE(CantrelProtocol::SSasCalProgressInfo)
