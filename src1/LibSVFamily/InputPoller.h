// Waits with select on the board's input descriptors (GPS device, CAN socket).
#pragma once

#include <map>
#include <sys/select.h>

namespace SVFamily
{
class CInputPoller
{
public:
    enum ESource : int
    {
        I_SRC_SPARE0 = 0,
        I_SRC_CAN = 1,
        I_SRC_GPS = 2,
        I_SRC_SPARE3 = 3,
    };

    CInputPoller();
    virtual ~CInputPoller();

    void vAdd(ESource eWhich);
    void vRemove(ESource eWhich);
    void vAddAll();
    void vClear();
    bool bHasInput(ESource eSource) const;

    // A poll result (EPollResult): at most that long for input on the enabled sources.
    int iPoll(int iSeconds, int iMilliseconds);
    // Polls until a poll ends with anything but a time-out.
    int iWait();

protected:
    // Prepares the set for one poll; the highest descriptor in it, -1 when none.
    virtual int iFillFdSet(fd_set* pSet);

    std::map<ESource, bool> m_abPoll;
    std::map<ESource, bool> m_abHasInput;
    std::map<ESource, int> m_aiFd;
};
} // namespace SVFamily
