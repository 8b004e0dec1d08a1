// The device end of a pseudo-terminal: what a serial port opens is the other end, reached through
// a link at a board device path (under the device root in tests).
#pragma once

#include <string>
#include <vector>

namespace SimSerial
{
class PtyPeer
{
public:
    // Opens a raw pseudo-terminal and links devicePath (already mapped, e.g. through
    // HostPaths::device) to its terminal end; an empty path makes no link.
    explicit PtyPeer(const std::string& devicePath = std::string());
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool bOk() const { return m_iMaster != -1; }
    const std::string& terminalName() const { return m_strSlave; }
    int masterFd() const { return m_iMaster; }

    void vSend(const std::vector<unsigned char>& bytes);
    void vSend(const std::string& text);
    // Whatever has arrived, without waiting.
    std::vector<unsigned char> takeAvailable();
    // Waits up to iMs for n bytes (fewer when the time ran out).
    std::vector<unsigned char> takeBytes(size_t n, int iMs);
    // Hangs up: the terminal end sees end of file and errors, as when an adapter is pulled.
    void vHangUp();

private:
    int m_iMaster = -1;
    int m_iSlaveKeep = -1;
    std::string m_strSlave;
    std::string m_strLink;
};
} // namespace SimSerial
