// A small office end of the job-data transfer for tests and manual runs: it listens on loopback,
// stores what it receives in a folder and answers as its mode says.
#pragma once

#include "TransListProtocol.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class COfficeServer : public TransList::Server
{
public:
    enum class EMode
    {
        Store,           // Send unless it has the file already, then Delete once the data is good
        SkipAll,         // Skip every file
        DeleteAtRequest, // Delete at once, without the data
        Silent,          // never answer
    };

    // Files land in folder; address and port in host order, port 0 lets the system choose.
    COfficeServer(std::string folder, uint32_t ulAddress = 0x7F000001u, uint16_t usPort = 0);
    ~COfficeServer() override;

    bool bStart() { return createServer(); }
    uint16_t usPort() const; // host order
    void vSetMode(EMode mode);

    // Accepts and serves what is ready within the wait.
    void vPollOnce(int iWaitMs);

    // What the peer asked for, in order (safe from another thread).
    std::vector<std::string> requests() const;
    // The digest each request announced, by name, as hexadecimal text.
    std::map<std::string, std::string> digests() const;
    int iConnections() const;
    int iErrors() const;

protected:
    void vReceiveError(int iError) override;
    TransList::EResult eFileAction(const std::string& name, const CMD5& digest) override;
    bool handleRequest(SConnection& c, Chunk& chunk) override;
    bool handleData(SConnection& c, Chunk& chunk) override;
    TransList::EResult eDataReceived(SConnection& c) override;

private:
    std::string strPath(const std::string& name) const;

    std::string m_folder;
    std::vector<int> m_open; // accepted connections still open
    std::map<int, std::ofstream> m_partFiles;
    mutable std::mutex m_mutex;
    EMode m_mode = EMode::Store;
    std::vector<std::string> m_requests;
    std::map<std::string, std::string> m_digests;
    int m_iConnections = 0;
    int m_iErrors = 0;
};
