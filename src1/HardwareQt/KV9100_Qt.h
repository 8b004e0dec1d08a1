// The serial rate controller's protocol engine with its acknowledgement and response waits on Qt
// timers of the GUI thread.
#pragma once

#include "Hardware/KV9100Protocol.h"

#include <QObject>
#include <QTimer>

class KV9100_Qt : public QObject, public KV9100Protocol::KV9100
{
    Q_OBJECT

public:
    explicit KV9100_Qt(KV9100Protocol::Transport* transport);

    void startErrByteTimer(int ms) override { m_errByteTimer->start(ms); }
    void stopErrByteTimer() override { m_errByteTimer->stop(); }
    void startResponseTimer(int ms) override { m_responseTimer->start(ms); }
    void stopResponseTimer() override { m_responseTimer->stop(); }

    QTimer* errByteTimer() const { return m_errByteTimer; }
    QTimer* responseTimer() const { return m_responseTimer; }

public slots:
    void handleErrByteTimer() { onErrByteTimeout(); }
    void handleResponseTimer() { onResponseTimeout(); }

private:
    QTimer* m_errByteTimer;
    QTimer* m_responseTimer;
};
