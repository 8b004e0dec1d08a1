// A small office end of the job-data transfer for tests and manual runs: it listens on loopback,
// stores what it receives in a folder and answers as its mode says.
//
// It answers Delete only once an archive is stored for good (written, synced, renamed, read back
// and its digest checked); anything it cannot store is answered Skip, so the console keeps its copy.
// Each peer is served from one poll loop without blocking, so a slow one holds up nobody else.
#pragma once

#include "Tools/SvClock.h"
#include "TransListProtocol.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

class COfficeServer : public TransList::Server
{
public:
    enum class EMode
    {
        Store,           // Send unless it has the file already, then Delete once the data is stored
        SkipAll,         // Skip every file
        DeleteAtRequest, // Delete at once, without the data
        Silent,          // never answer
    };

    // Files land in folder; address and port in host order, port 0 lets the system choose.
    COfficeServer(std::string folder, uint32_t ulAddress = 0x7F000001u, uint16_t usPort = 0);
    ~COfficeServer() override;

    // False, with the reason on the standard error stream, when the folder is not there or the
    // port cannot be had. Removes the part files of uploads an earlier run left unfinished.
    bool bStart();
    uint16_t usPort() const; // host order
    void vSetMode(EMode mode);

    // Accepts and serves what is ready within the wait.
    void vPollOnce(int iWaitMs);
    // Serves a socket connected elsewhere (one end of a socket pair), as if accepted.
    void vAdopt(int sock);
    // Where refusals and storing failures are told; the standard error stream by default.
    void vSetErrorStream(std::ostream& errors) { m_pErrors = &errors; }

    // What the peer asked for, in order (safe from another thread).
    std::vector<std::string> requests() const;
    // The digest each request announced, by name, as hexadecimal text.
    std::map<std::string, std::string> digests() const;
    int iConnections() const;
    int iErrors() const;
    int iAcceptFailures() const;

    // Longest name stored: a file name in the store folder.
    static constexpr size_t MAX_STORED_NAME = 255;
    // After a failed accept (out of descriptors) the listening socket rests this long.
    static constexpr std::chrono::milliseconds ACCEPT_BACKOFF{100};

protected:
    void vReceiveError(int iError) override;
    TransList::EResult eFileAction(const std::string& name, const CMD5& digest) override;
    bool handleRequest(SConnection& c, Chunk& chunk) override;
    bool handleData(SConnection& c, Chunk& chunk) override;
    TransList::EResult eDataReceived(SConnection& c) override;
    bool bSendReply(SConnection& c, TransList::EResult code) override;

    // The file calls of storing, replaced in tests to fail like a full or failing disk.
    virtual ssize_t iWrite(int fd, const void* data, size_t length);
    virtual int iSync(int fd);
    virtual int iRename(const std::string& from, const std::string& to);

private:
    struct SUpload
    {
        int fd = -1;
        std::string temp; // unique per upload, so uploads under one name never mix
        std::string name;
        bool bFailed = false;
    };

    std::string strPath(const std::string& name) const;
    void vSweepUploads();
    // Why the name cannot be stored, or empty when it can.
    std::string strRefusal(const std::string& name) const;
    void vError(const std::string& what);
    void vEndUpload(int sock);
    bool bFlush(int sock);
    void vForget(int sock);
    bool bStore(SUpload& up, CMD5 wanted);

    std::string m_folder;
    std::ostream* m_pErrors;
    std::vector<int> m_open; // accepted connections still open
    std::map<int, SUpload> m_uploads;
    std::map<int, std::vector<uint8_t>> m_pending; // replies the peer has not taken yet
    int m_iServing = -1;                           // the connection whose request is being answered
    SvClock::MonoTime m_acceptRestUntil{};
    mutable std::mutex m_mutex;
    EMode m_mode = EMode::Store;
    std::vector<std::string> m_requests;
    std::map<std::string, std::string> m_digests;
    int m_iConnections = 0;
    int m_iErrors = 0;
    int m_iAcceptFailures = 0;
};
