// What the two section module providers share: the probe for their family, the desired states and
// automatic mode sent at once and again every second while a module is present, and the
// modules' reports turned into signals.
#pragma once

#include "Hardware/SectionsStatus.h"
#include "HardwareQt/BoomControlProtocolCanTransport_SVF.h"
#include "Hardware/SectionModuleCodec.h"
#include "HardwareQt/VaxmorModuleBase_Qt.h"

#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

namespace VaxmorModules
{
class SectionModuleProvider : public VaxmorModuleBase_Qt
{
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 1000;

    struct SFamily
    {
        const char* probeLine;
        const char* name;
        const char* description;
        const char* demoName;
        const char* demoDescription;
        uint8_t statusKind;
        uint8_t (*messageKind)(const uint8_t*, int);
    };
    using CodecFactory = std::unique_ptr<BoomControlProtocol::SectionModuleCodec> (*)(BoomControlProtocol::Transport&);

    SwathManager::SectionsStatus sectionStatus() { return m_codec->sectionStatus(); }
    int numberOfSections() const { return m_iSections; }

signals:
    void boomStatusChanged(SwathManager::SectionsStatus sections);
    void remoteModeSwitchStatusChanged(bool remoteModePushed);
    void remoteExtraSwitchStatusChanged(bool remoteExtraPushed);

public slots:
    void setBoomStatus(SwathManager::SectionsStatus desiredStatus);
    void setAutoMode(bool enabled);

protected slots:
    void startProbe(int waitTime) override;
    void finishProbe() override;

protected:
    SectionModuleProvider(const SFamily& family, CodecFactory makeCodec);

    void handleFrame(uint32_t sourceAddress, const uint8_t* data, int dataLength);

    void sendProbeRequest() override;
    bool probeAnswered() override;
    bool detectDevice() override;
    bool checkCompatible() override { return true; }
    void setupDemoModule() override;

    BoomControlProtocol::SectionModuleCodec& codec() { return *m_codec; }
    // Source addresses of every frame received while a probe runs, in order of first arrival.
    const std::vector<uint16_t>& sourcesSeen() const { return m_sourcesSeen; }
    bool bVersions(std::string& primary, std::string& secondary);
    void vWarnIfSeveral();

    int m_iSections = 0;

private slots:
    void send1HzData();

private:
    const SFamily m_family;
    BoomControlProtocolCanTransport_SVF m_transport;
    std::unique_ptr<BoomControlProtocol::SectionModuleCodec> m_codec;
    bool m_bStatusReported = false;
    SwathManager::SectionsStatus m_lastReported;
    bool m_bModeKnown = true;
    bool m_bMode = false;
    bool m_bExtraKnown = true;
    bool m_bExtra = false;
    QTimer m_refresh;
    bool m_bAutoMode = false;
    SwathManager::SectionsStatus m_desired;
    bool m_bProbing = false;
    std::vector<uint16_t> m_sourcesSeen;
};
} // namespace VaxmorModules
