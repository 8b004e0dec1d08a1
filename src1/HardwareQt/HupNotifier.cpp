/*
 * Carries SIGHUP out of signal context so that slots run as ordinary event loop code. The
 * constructor keeps a fixed order: socket pair, notifier, then the signal handler, which therefore
 * cannot run before the pair has been set up.
 */
#include "HardwareQt/HupNotifier.h"

#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace LibPlatformHardware
{
namespace
{
// The handler writes to element 0 and the notifier watches element 1. They are file-wide because a
// signal handler gets no object pointer.
int g_aiHupPair[2] = {-1, -1};

void sighupHandler(int)
{
    const char one = 1;
    if (::write(g_aiHupPair[0], &one, 1) != 1)
        perror("sighupHandler - write");
}
} // namespace

HupNotifier::HupNotifier() : QObject(nullptr)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_aiHupPair) != 0)
        perror("HupNotifier - socketpair");
    m_pNotifier = new QSocketNotifier(g_aiHupPair[1], QSocketNotifier::Read, this);
    svCheckConnected(connect(m_pNotifier, &QSocketNotifier::activated, this,
                             [this](QSocketDescriptor fd, QSocketNotifier::Type)
                             { handleSigHup(static_cast<int>(fd)); }));
    struct sigaction sa{};
    sa.sa_handler = sighupHandler;
    sigemptyset(&sa.sa_mask);
    // System calls interrupted by SIGHUP resume where the system allows it, instead of failing
    // with EINTR.
    sa.sa_flags = SA_RESTART;
    if (::sigaction(SIGHUP, &sa, nullptr) != 0)
        perror("HupNotifier - sigaction");
}

HupNotifier::~HupNotifier()
{
    disconnect();
}

void HupNotifier::handleSigHup(int)
{
    m_pNotifier->setEnabled(false);
    char c = 0;
    // One byte per signal: the notifier fires again while bytes remain.
    if (::read(g_aiHupPair[1], &c, 1) != 1)
        perror("HupNotifier - read");
    emit hupCaught();
    m_pNotifier->setEnabled(true);
}

HupNotifier* hupNotifier()
{
    return &Services::service<HupNotifier>("LibPlatformHardware::hupNotifier");
}
} // namespace LibPlatformHardware
