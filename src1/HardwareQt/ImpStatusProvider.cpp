/*
 * Keeps one switch state with two sources: records from the board input and the manual toggle.
 * Both write m_state and emit stateChanged(), so listeners cannot tell them apart.
 */
#include "HardwareQt/ImpStatusProvider.h"

#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace LibPlatformHardware
{
using LibPlatform::ImplementStatus::EImplementStates;

ImpStatusProvider::ImpStatusProvider()
    : QObject(nullptr), m_notifier(LibPlatform::ImplementStatus::getFd(), QSocketNotifier::Read)
{
    if (m_notifier.socket() == -1)
        SV_FAIL("implement switch device not open");
    svCheckConnected(connect(&m_notifier, &QSocketNotifier::activated, this,
                             [this](QSocketDescriptor fd, QSocketNotifier::Type)
                             { handleNewData(static_cast<int>(fd)); }));
}

ImpStatusProvider::~ImpStatusProvider()
{
    disconnect();
}

void ImpStatusProvider::handleNewData(int)
{
    m_notifier.setEnabled(false);
    LibPlatform::ImplementStatus::StateRecord r{};
    if (LibPlatform::ImplementStatus::getState(r))
    {
        const auto s = static_cast<EImplementStates>(r.iState);
        // m_bKnown lets the first reading through even when it equals the initial state. After a
        // manual toggle to 1, a record of 0 differs from m_state and switches back to 0.
        if (!m_bKnown || s != m_state)
        {
            m_bKnown = true;
            m_state = s;
            emit stateChanged(s);
        }
    }
    m_notifier.setEnabled(true);
}

void ImpStatusProvider::toggleManualState()
{
    LibPlatform::ImplementStatus::StateRecord r{};
    // Only while the input itself says "not working".
    if (!LibPlatform::ImplementStatus::getState(r) || r.iState != 0)
        return;
    // Flips the held state, not the input: with the input at 0, repeated calls give 1, 0, 1.
    m_state = static_cast<EImplementStates>(m_state != 0 ? 0 : 1);
    m_bKnown = true;
    emit stateChanged(m_state);
}

ImpStatusProvider* impStatusProvider()
{
    return &Services::service<ImpStatusProvider>("LibPlatformHardware::impStatusProvider");
}
} // namespace LibPlatformHardware
