/*
 * Relays hardware signals to the operator. A warning from either source is packed into a message
 * and handed over with tell(), after which this class keeps nothing of it. A wait notice is
 * different: it is owned here from showWait() until closeWait() or destruction ends it.
 */
#include "Controllers/PowerWarningViewer.h"

#include "HardwareQt/BacklightArbitrator.h"
#include "HardwareQt/PowerNotifier.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

PowerWarningViewer::PowerWarningViewer(LibPlatformHardware::PowerNotifier* power,
                                       LibPlatformHardware::BacklightArbitrator* backlight)
    : QObject(nullptr)
{
    using LibPlatformHardware::BacklightArbitrator;
    using LibPlatformHardware::PowerNotifier;
    // Without a notifier there are no wait notices and no stages to pass on; backlight warnings
    // still work.
    if (power)
    {
        svCheckConnected(connect(power, &PowerNotifier::warningPopup, this, &PowerWarningViewer::showWarning));
        svCheckConnected(connect(power, &PowerNotifier::waitMessageShown, this, &PowerWarningViewer::showWait));
        svCheckConnected(connect(power, &PowerNotifier::waitMessageClosed, this, &PowerWarningViewer::closeWait));
        // Joins signal to signal: each stage is emitted again from this object with no slot in
        // between.
        svCheckConnected(
            connect(power, qOverload<int>(&PowerNotifier::powerDown), this, &PowerWarningViewer::powerDown));
    }
    if (backlight)
        svCheckConnected(
            connect(backlight, &BacklightArbitrator::warningPopup, this, &PowerWarningViewer::showWarning));
}

PowerWarningViewer::~PowerWarningViewer() = default;

void PowerWarningViewer::showWarning(const QString& title, const QString& text, double t0, double t1, double t2,
                                     int priority)
{
    // Both warning sources share this slot, so their signals must keep the same order of
    // arguments; the three times are all doubles and would swap unnoticed.
    Operator::Message message;
    message.kind = Operator::Kind::Warning;
    message.title = title;
    message.text = text;
    message.showFor = static_cast<float>(t0);
    message.showForWhileOthersWait = static_cast<float>(t1);
    message.giveUpAfter = static_cast<float>(t2);
    message.priority = priority;
    Operator::port().tell(message);
}

// A wait notice always goes in front at once, which is the priority the power-down asks for.
void PowerWarningViewer::showWait(const QString& title, const QString& text, int /*priority*/)
{
    // The old notice must go first: assignment alone would create the new one while the old still
    // existed.
    m_wait.reset();
    m_wait = Operator::port().wait(title, text);
}

void PowerWarningViewer::closeWait()
{
    // Closing with no notice up does nothing, as the pointer is already empty.
    m_wait.reset();
}

PowerWarningViewer* powerWarningViewer()
{
    return &Services::service<PowerWarningViewer>(
        "powerWarningViewer",
        []
        {
            return std::make_unique<PowerWarningViewer>(LibPlatformHardware::powerNotifier(),
                                                        LibPlatformHardware::backlightArbitrator());
        });
}
