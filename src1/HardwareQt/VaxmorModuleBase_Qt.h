// The probe cycle every CAN module provider shares: request, wait, evaluate, report. A provider
// supplies only the module's own steps.
#pragma once

#include "HardwareQt/VaxmorModuleInterface.h"

#include <functional>
#include <memory>

class VaxmorModuleBase_Qt : public VaxmorModuleInterface_Qt
{
    Q_OBJECT

public:
    static constexpr int kProbeMs = 1000;

    // The one-shot timer that ends an asynchronous probe; tests put in one they fire themselves.
    class IProbeTimer
    {
    public:
        virtual ~IProbeTimer() = default;
        // fire runs once, ms after the last start, unless stop comes first.
        virtual void start(int ms, std::function<void()> fire) = 0;
        virtual void stop() = 0;
    };

    VaxmorModuleBase_Qt();
    ~VaxmorModuleBase_Qt() override;

    bool haveDevice(bool reprobe, int waitMs) override;
    bool deviceCompatible(bool reprobe, int waitMs) override;
    ModuleInfo* moduleInfo() override { return &m_info; }
    ModuleInfo* secondModuleInfo() override { return &m_secondInfo; }
    virtual void setDemoModeEnabled(bool enabled);

protected slots:
    // waitTime < 0: the result comes 1000 ms later; otherwise it is in before the call returns.
    virtual void startProbe(int waitTime);
    void startProbe() { startProbe(-1); }
    virtual void finishProbe();

protected:
    virtual void sendProbeRequest() = 0;
    virtual bool probeAnswered() = 0;
    virtual void populateVersionTags() = 0;
    virtual bool detectDevice() = 0;
    virtual bool checkCompatible() = 0;
    virtual void setupDemoModule() = 0;
    virtual void logProbeResult();
    virtual void probeDone() {}
    void setProbeTimer(std::unique_ptr<IProbeTimer> timer);

    ModuleInfo m_info;
    ModuleInfo m_secondInfo;
    bool m_bHaveDevice = false;
    bool m_bDeviceCompatible = false;
    bool m_bDemoMode = false;

private:
    std::unique_ptr<IProbeTimer> m_probeTimer;
};
