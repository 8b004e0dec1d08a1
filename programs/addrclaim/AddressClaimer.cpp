/*
 * Claims a source address for each entry and answers the frames that concern them. The caller
 * alternates bReceiveForUs, which fills a frame and splits its identifier, with vHandle, which
 * acts on that split. The state kept between frames is each entry's lost flag: vHandle sets it,
 * nothing clears it, and uiClaimId reads it to choose the source of the next claim.
 */
#include "AddressClaimer.h"

#include "LibSVFamily/SvCan.h"
#include "Tools/SvClock.h"

#include <cerrno>
#include <chrono>
#include <sys/select.h>

CAddressClaimer::CAddressClaimer() = default;

uint64_t CAddressClaimer::uiName(int entry) const
{
    J1939::SName n;
    n.manufacturer = kManufacturerCode;
    // The index as ECU instance keeps the two NAMEs apart; entry 0 has the lower number and so the
    // higher priority.
    n.ecuInstance = static_cast<uint8_t>(entry);
    n.function = kFunction;
    return J1939::uiPackName(n);
}

uint32_t CAddressClaimer::uiClaimId(int entry) const
{
    const SEntry& e = m_entries.at(static_cast<size_t>(entry));
    // Entry 0 holding 192 gives 0x18EEFFC0, and 0x18EEFFFE once lost.
    return J1939::uiMakeId(6, J1939::kPgnAddressClaimed, J1939::kGlobal, e.lost ? J1939::kNullAddress : e.address);
}

void CAddressClaimer::vSendClaim(int entry)
{
    uint8_t data[8];
    J1939::vNameToBytes(uiName(entry), data);
    // One try: a claim that finds the bus full is repeated on the next request anyway.
    SVFamily::CAN::bSend(uiClaimId(entry), data, 8, 1, 0);
}

void CAddressClaimer::vClaimAll()
{
    for (int i = 0; i < kEntries; ++i)
        vSendClaim(i);
}

bool CAddressClaimer::bIsForUs(const J1939::SId& id) const
{
    if (id.destination == J1939::kGlobal)
        return true;
    for (const SEntry& e : m_entries)
        if (id.destination == e.address)
            return true;
    return false;
}

bool CAddressClaimer::bReceiveForUs(SFrame& frame)
{
    const int fd = SVFamily::CAN::iGetFd();
    // Without a socket the wait still lasts its time, so the daemon's loop does not spin.
    const bool bHaveFd = fd >= 0 && fd < FD_SETSIZE;
    const auto deadline = SvClock::now() + std::chrono::milliseconds(kReceiveWaitMs);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - SvClock::now());
        if (left.count() < 0)
            return false;
        // select overwrites the set, and a signal sends the loop round again, so the set and the
        // remaining time are rebuilt on each pass.
        fd_set set;
        FD_ZERO(&set);
        if (bHaveFd)
            FD_SET(fd, &set);
        timeval tv{};
        tv.tv_sec = static_cast<time_t>(left.count() / 1000000);
        tv.tv_usec = static_cast<suseconds_t>(left.count() % 1000000);
        const int r = select(bHaveFd ? fd + 1 : 0, &set, nullptr, nullptr, &tv);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || !bHaveFd)
            return false;
        break;
    }
    bool extended = false;
    // One frame is taken per call: a standard frame, or one for another node, ends the wait early
    // with false.
    if (!SVFamily::CAN::bReceive(frame.id, frame.data.data(), frame.length, extended, 0) || !extended)
        return false;
    frame.split = J1939::stSplitId(frame.id);
    return bIsForUs(frame.split);
}

void CAddressClaimer::vHandle(const SFrame& frame)
{
    // Frames shorter than their message are ignored: what is missing would be read as zeros.
    if (frame.split.pgn == J1939::kPgnRequest)
    {
        if (frame.length < 3)
            return;
        // Low byte first: 00 EE 00 reads as 0xEE00.
        const uint32_t requested = frame.data[0] | (frame.data[1] << 8) | (static_cast<uint32_t>(frame.data[2]) << 16);
        if (requested == J1939::kPgnAddressClaimed)
            vClaimAll();
        return;
    }
    if (frame.split.pgn != J1939::kPgnAddressClaimed || frame.length < 8)
        return;
    const uint64_t other = J1939::uiNameFromBytes(frame.data.data());
    for (int i = 0; i < kEntries; ++i)
    {
        SEntry& e = m_entries[static_cast<size_t>(i)];
        if (e.lost || e.address != frame.split.source)
            continue;
        // The lower NAME wins and a tie counts as lost. The flag must be set before vSendClaim, or
        // the answer would still claim the contested address.
        if (other <= uiName(i))
            e.lost = true;
        vSendClaim(i);
    }
}
