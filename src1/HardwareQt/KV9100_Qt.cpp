/*
 * Connects both timers' timeouts to the engine's handlers; as children of this object, the timers
 * are deleted with it.
 */
#include "HardwareQt/KV9100_Qt.h"

KV9100_Qt::KV9100_Qt(KV9100Protocol::Transport* transport)
    : KV9100Protocol::KV9100(transport)
    , m_errByteTimer(new QTimer(this))
    , m_responseTimer(new QTimer(this))
{
    connect(m_errByteTimer, &QTimer::timeout, this, &KV9100_Qt::handleErrByteTimer);
    connect(m_responseTimer, &QTimer::timeout, this, &KV9100_Qt::handleResponseTimer);
}
