// Turns SIGHUP into hupCaught() on the event loop: the handler only writes one byte into a socket
// pair, whose other end a socket notifier watches.
#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace LibPlatformHardware
{
class HupNotifier : public QObject
{
    Q_OBJECT

public:
    HupNotifier();
    ~HupNotifier() override;

signals:
    void hupCaught();

private slots:
    void handleSigHup(int fd);

private:
    QSocketNotifier* m_pNotifier = nullptr;
};

HupNotifier* hupNotifier();
} // namespace LibPlatformHardware
