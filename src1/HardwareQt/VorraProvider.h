// The input/output module (source 162): probe, versions, report periods after a compatible probe,
// and every status report republished as a received and a changed signal.
#pragma once

#include "HardwareQt/CCANNotifier.h"
#include "HardwareQt/VaxmorModuleBase_Qt.h"
#include "HardwareQt/Vorra_Qt.h"

#include <cstdint>

namespace VaxmorModules
{
// Owns the module's one engine. Other classes reach it through engine() and listen to the signals
// instead of handling CAN frames themselves.
class VorraProvider : public VaxmorModuleBase_Qt
{
    Q_OBJECT

public:
    // A frequency must move by more than this from the last announced value to count as changed.
    static constexpr double kFrequencyDeadBandHz = 0.1;

    VorraProvider();
    ~VorraProvider() override;

    // The reference belongs to the provider and must not outlive it.
    Vorra_Qt& engine() { return m_engine; }
    // Gives 0 until the first report of analog input 1 has arrived.
    uint16_t lastAnalogInput1() const { return m_analog[0].value; }

signals:
    // In each pair, Rxd follows every report, even with an equal value, and suits averaging;
    // Changed follows only when the value differs from the last one announced.
    void analogInput1ValueRxd(uint16_t value);
    void analogInput1ValueChanged(uint16_t value);
    void analogInput2ValueRxd(uint16_t value);
    void analogInput2ValueChanged(uint16_t value);
    void digitalInput1FreqRxd(double value);
    void digitalInput1FreqChanged(double value);
    void digitalInput2FreqRxd(double value);
    void digitalInput2FreqChanged(double value);
    void digitalInput1LevelRxd(VorraProtocol::DigitalLevels level);
    void digitalInput1LevelChanged(VorraProtocol::DigitalLevels level);
    void digitalInput2LevelRxd(VorraProtocol::DigitalLevels level);
    void digitalInput2LevelChanged(VorraProtocol::DigitalLevels level);
    void digitalOutput1LevelRxd(VorraProtocol::DigitalLevels level);
    void digitalOutput1LevelChanged(VorraProtocol::DigitalLevels level);
    void digitalOutput2LevelRxd(VorraProtocol::DigitalLevels level);
    void digitalOutput2LevelChanged(VorraProtocol::DigitalLevels level);

protected slots:
    // The base class's startProbe() without arguments ends up here too, because it calls this
    // virtual overload with -1.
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
    void handleNewCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                             int dataLength);

private:
    struct SAnalogFilter
    {
        // False until the first report, so that a first value of 0 is announced as a change too.
        bool valid = false;
        uint16_t value = 0;
    };
    struct SFrequencyFilter
    {
        bool valid = false;
        double value = 0.0;
    };

    // Declared before m_engine, which is handed its address, so the device is built first and
    // destroyed last.
    VorraCanDevice m_device;
    Vorra_Qt m_engine{&m_device};
    SAnalogFilter m_analog[2];
    SFrequencyFilter m_frequency[2];
    // There is no valid flag for levels: they start as LevelHigh, so a first report of LevelHigh
    // emits Rxd but not Changed.
    VorraProtocol::DigitalLevels m_inputLevel[2] = {VorraProtocol::LevelHigh, VorraProtocol::LevelHigh};
    VorraProtocol::DigitalLevels m_outputLevel[2] = {VorraProtocol::LevelHigh, VorraProtocol::LevelHigh};
};

VorraProvider* vorraProvider();
} // namespace VaxmorModules

// Has to stand outside any namespace; it makes the type known to QVariant and the meta-type
// system.
Q_DECLARE_METATYPE(VorraProtocol::DigitalLevels)
