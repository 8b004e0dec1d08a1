#include "OfficeServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

COfficeServer::COfficeServer(std::string folder, uint32_t ulAddress, uint16_t usPort)
    : TransList::Server(htonl(ulAddress), htons(usPort)), m_folder(std::move(folder))
{
}

COfficeServer::~COfficeServer() = default;

uint16_t COfficeServer::usPort() const
{
    return ntohs(port());
}

void COfficeServer::vSetMode(EMode mode)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
}

std::vector<std::string> COfficeServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::map<std::string, std::string> COfficeServer::digests() const
{
    std::lock_guard lock(m_mutex);
    return m_digests;
}

int COfficeServer::iConnections() const
{
    std::lock_guard lock(m_mutex);
    return m_iConnections;
}

int COfficeServer::iErrors() const
{
    std::lock_guard lock(m_mutex);
    return m_iErrors;
}

std::string COfficeServer::strPath(const std::string& name) const
{
    return m_folder + "/" + name;
}

void COfficeServer::vPollOnce(int iWaitMs)
{
    std::vector<pollfd> fds;
    fds.push_back({listenSocket(), POLLIN, 0});
    for (int s : m_open)
        fds.push_back({s, POLLIN, 0});
    if (poll(fds.data(), fds.size(), iWaitMs) <= 0)
        return;
    if (fds[0].revents & POLLIN)
    {
        const int s = accept4(listenSocket(), nullptr, nullptr, SOCK_CLOEXEC);
        if (s >= 0)
        {
            m_open.push_back(s);
            std::lock_guard lock(m_mutex);
            ++m_iConnections;
        }
    }
    for (size_t i = 1; i < fds.size(); ++i)
    {
        if (!fds[i].revents)
            continue;
        vHandleReadable(fds[i].fd);
        if (!bHasConnection(fds[i].fd))
        {
            m_open.erase(std::remove(m_open.begin(), m_open.end(), fds[i].fd), m_open.end());
            m_partFiles.erase(fds[i].fd);
        }
    }
}

void COfficeServer::vReceiveError(int)
{
    std::lock_guard lock(m_mutex);
    ++m_iErrors;
}

TransList::EResult COfficeServer::eFileAction(const std::string& name, const CMD5& digest)
{
    CMD5 wanted = digest;
    EMode mode;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(name);
        m_digests[name] = wanted.strHex();
        mode = m_mode;
    }
    if (mode == EMode::SkipAll)
        return TransList::Skip;
    if (mode == EMode::DeleteAtRequest)
        return TransList::Delete;
    std::ifstream have(strPath(name), std::ios::binary);
    if (have)
    {
        CMD5 stored{std::istreambuf_iterator<char>(have), std::istreambuf_iterator<char>()};
        if (stored == wanted)
            return TransList::Delete;
    }
    return TransList::Send;
}

bool COfficeServer::handleRequest(SConnection& c, Chunk& chunk)
{
    bool silent;
    {
        std::lock_guard lock(m_mutex);
        silent = m_mode == EMode::Silent;
    }
    if (silent)
    {
        chunk.clear();
        return true;
    }
    if (!TransList::Server::handleRequest(c, chunk))
        return false;
    if (c.state == 1)
        m_partFiles[c.sock] = std::ofstream(strPath(c.name + ".part"), std::ios::binary | std::ios::trunc);
    return true;
}

bool COfficeServer::handleData(SConnection& c, Chunk& chunk)
{
    const size_t n = std::min<size_t>(chunk.size(), c.ulExpected);
    auto file = m_partFiles.find(c.sock);
    if (file != m_partFiles.end())
        file->second.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(n));
    return TransList::Server::handleData(c, chunk);
}

TransList::EResult COfficeServer::eDataReceived(SConnection& c)
{
    const TransList::EResult code = TransList::Server::eDataReceived(c);
    m_partFiles.erase(c.sock); // closes it
    const std::string part = strPath(c.name + ".part");
    if (code == TransList::Delete)
        std::rename(part.c_str(), strPath(c.name).c_str());
    else
        std::remove(part.c_str());
    return code;
}
