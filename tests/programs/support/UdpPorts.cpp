/*
 * Finds a free UDP port and checks which process has one bound. freePort lets the kernel choose by
 * binding to port 0, then closes the socket, so nothing reserves the result. bHeldBy matches on
 * the socket inode, which appears both in the kernel's table and in the process's descriptor
 * links.
 */
#include "UdpPorts.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

uint16_t UdpPorts::freePort()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t len = sizeof at;
    uint16_t port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &len) == 0)
        port = ntohs(at.sin_port);
    if (s >= 0)
        ::close(s);
    return port;
}

bool UdpPorts::bHeldBy(pid_t pid, uint16_t port)
{
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line); // heading
    std::vector<std::string> sockets;
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        const auto colon = local.find(':');
        // The local field is address:port in hexadecimal, so 00000000:1F90 means port 8080.
        if (colon != std::string::npos && std::strtoul(local.c_str() + colon + 1, nullptr, 16) == port)
            sockets.push_back("socket:[" + inode + "]");
    }
    std::error_code ec;
    // With ec, a process that has already gone gives an empty loop, and so false, instead of an
    // exception.
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
    {
        const std::string target = fs::read_symlink(fd.path(), ec).string();
        if (std::find(sockets.begin(), sockets.end(), target) != sockets.end())
            return true;
    }
    return false;
}
