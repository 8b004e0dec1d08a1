// The implement's work switch: announces every change of the board input, and a manual toggle
// for the guidance buttons while the input itself reads 0.
#pragma once

#include "Platform/BoardDevices.h"

#include <QObject>
#include <QSocketNotifier>

namespace LibPlatformHardware
{
class ImpStatusProvider : public QObject
{
    Q_OBJECT

public:
    ImpStatusProvider();
    ~ImpStatusProvider() override;

    LibPlatform::ImplementStatus::EImplementStates state() const { return m_state; }
    void toggleManualState();

signals:
    void stateChanged(LibPlatform::ImplementStatus::EImplementStates state);

private slots:
    void handleNewData(int fd);

private:
    QSocketNotifier m_notifier;
    bool m_bKnown = false;
    LibPlatform::ImplementStatus::EImplementStates m_state{};
};

ImpStatusProvider* impStatusProvider();
} // namespace LibPlatformHardware
