// Puts the power notifier's and the backlight arbitrator's overheat warnings and the power-down's
// wait notice in front of the operator, through the operator port, with their priorities: the
// hardware layer emits them and knows no screen. The screens follow the power-down's stages here.
#pragma once

#include "Common/OperatorPort.h"

#include <QObject>
#include <QString>

#include <memory>

namespace LibPlatformHardware
{
class BacklightArbitrator;
class PowerNotifier;
} // namespace LibPlatformHardware

class PowerWarningViewer : public QObject
{
    Q_OBJECT

public:
    // Neither is owned; either may be null.
    PowerWarningViewer(LibPlatformHardware::PowerNotifier* power, LibPlatformHardware::BacklightArbitrator* backlight);
    ~PowerWarningViewer() override;

    bool waitShown() const { return m_wait != nullptr; }

signals:
    // The power notifier's stages, 10 down to 0, passed on as they come.
    void powerDown(int stage);

private slots:
    void showWarning(const QString& title, const QString& text, double t0, double t1, double t2, int priority);
    void showWait(const QString& title, const QString& text, int priority);
    void closeWait();

private:
    std::unique_ptr<Operator::WaitNotice> m_wait;
};

// The one viewer, over the console's power notifier and backlight arbitrator.
PowerWarningViewer* powerWarningViewer();
