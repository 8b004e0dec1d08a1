/*
 * Waits on the GPS and CAN descriptors with one select call and remembers which of them became
 * readable. Callers switch sources on, call iPoll or iWait, and then ask bHasInput, whose answer
 * holds until the next poll. Three maps keyed by source carry the enabled flag, the input flag and
 * the descriptor of the current poll.
 */
#include "LibSVFamily/InputPoller.h"

#include "LibSVFamily/SvCan.h"
#include "LibSVFamily/SvFamily.h"
#include "LibSVFamily/SvGps.h"
#include "Tools/SvAssert.h"

#include <cerrno>
#include <cstring>

using SVFamily::CInputPoller;

namespace
{
constexpr CInputPoller::ESource ALL_SOURCES[] = {CInputPoller::I_SRC_SPARE0, CInputPoller::I_SRC_CAN,
                                                 CInputPoller::I_SRC_GPS, CInputPoller::I_SRC_SPARE3};
}

CInputPoller::CInputPoller()
{
    for (ESource s : ALL_SOURCES)
    {
        // Each source gets its map entries here, so the asserts in vAdd, vRemove and bHasInput
        // find a known source and at() does not throw.
        m_abPoll[s] = false;
        m_abHasInput[s] = false;
        m_aiFd[s] = -1;
    }
}

CInputPoller::~CInputPoller() = default;

void CInputPoller::vAdd(ESource eWhich)
{
    SV_ASSERT(m_abPoll.find(eWhich) != m_abPoll.end());
    m_abPoll[eWhich] = true;
}

void CInputPoller::vRemove(ESource eWhich)
{
    SV_ASSERT(m_abPoll.find(eWhich) != m_abPoll.end());
    m_abPoll[eWhich] = false;
}

void CInputPoller::vAddAll()
{
    for (auto& e : m_abPoll)
        e.second = true;
}

void CInputPoller::vClear()
{
    for (ESource s : ALL_SOURCES)
    {
        m_abPoll[s] = false;
        m_abHasInput[s] = false;
        m_aiFd[s] = -1;
    }
}

bool CInputPoller::bHasInput(ESource eSource) const
{
    SV_ASSERT(m_abPoll.find(eSource) != m_abPoll.end());
    return m_abHasInput.at(eSource);
}

int CInputPoller::iFillFdSet(fd_set* pSet)
{
    FD_ZERO(pSet);
    for (ESource s : ALL_SOURCES)
    {
        // Results of the previous poll are wiped first, so a poll that times out or fails leaves
        // no source marked as having input.
        m_abHasInput[s] = false;
        m_aiFd[s] = -1;
    }
    int iMax = -1;
    // Both devices are fetched, and so opened, whether or not their sources take part.
    m_aiFd[I_SRC_GPS] = GPS::iGetFd();
    m_aiFd[I_SRC_CAN] = CAN::iGetFd();
    for (ESource s : {I_SRC_GPS, I_SRC_CAN})
    {
        const int fd = m_aiFd[s];
        // select cannot take descriptors past FD_SETSIZE; leave such a device out.
        if (m_abPoll[s] && fd != -1 && fd < FD_SETSIZE)
        {
            FD_SET(fd, pSet);
            if (fd > iMax)
                iMax = fd;
        }
    }
    return iMax;
}

int CInputPoller::iPoll(int iSeconds, int iMilliseconds)
{
    fd_set set;
    // select wants the highest descriptor plus one. With no source in the set this is 0, and the
    // call simply waits for the time-out.
    const int n = iFillFdSet(&set) + 1;
    timeval tv{};
    // select refuses a microsecond field of a second or more; carry whole seconds over.
    tv.tv_sec = iSeconds + iMilliseconds / 1000;
    // 2500 ms adds 2 to the seconds and leaves 500 * 1000 = 500000 microseconds.
    tv.tv_usec = static_cast<suseconds_t>(iMilliseconds % 1000) * 1000;
    const int r = select(n, &set, nullptr, nullptr, &tv);
    if (r == 0)
        return POLL_TIMED_OUT;
    if (r < 0)
        return errno == EINTR ? POLL_INTERRUPTED : POLL_ERROR;
    for (ESource s : ALL_SOURCES)
    {
        const int fd = m_aiFd[s];
        // A source that is switched off was not put in the set, so it reads as having no input
        // even though its descriptor is stored.
        m_abHasInput[s] = fd > 0 && fd < FD_SETSIZE && FD_ISSET(fd, &set);
    }
    return POLL_READY;
}

int CInputPoller::iWait()
{
    int r;
    // Each round lasts up to 1000 seconds. A signal or an error also ends the wait, so the caller
    // must check for POLL_READY.
    do
        r = iPoll(1000, 0);
    while (r == POLL_TIMED_OUT);
    return r;
}
