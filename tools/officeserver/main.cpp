// svoffice: the office end of the job-data transfer on loopback, for trying the daemon by hand.
//   svoffice FOLDER [PORT [store|skip|delete|silent]]
#include "OfficeServer.h"

#include <charconv>
#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
    {
        std::cerr << "Usage: " << argv[0] << " FOLDER [PORT [store|skip|delete|silent]]\n";
        return 1;
    }
    int port = 7890;
    const char* end = argc > 2 ? argv[2] + std::strlen(argv[2]) : nullptr;
    // An empty argument leaves from_chars at end with nothing read, so it needs its own test.
    // "80x" stops at the x, short of end, and is refused. 0 passes and lets the system choose.
    if (argc > 2 && (std::from_chars(argv[2], end, port).ptr != end || *argv[2] == '\0' || port < 0 || port > 65535))
    {
        std::cerr << "bad port\n";
        return 1;
    }
    COfficeServer server(argv[1], 0x7F000001u, static_cast<uint16_t>(port));
    if (argc > 3)
    {
        const std::string mode = argv[3];
        if (mode == "skip")
            server.vSetMode(COfficeServer::EMode::SkipAll);
        else if (mode == "delete")
            server.vSetMode(COfficeServer::EMode::DeleteAtRequest);
        else if (mode == "silent")
            server.vSetMode(COfficeServer::EMode::Silent);
        else if (mode != "store")
        {
            std::cerr << "bad mode\n";
            return 1;
        }
    }
    // The mode is already set here, so the first peer is answered in it; "store" needs no call
    // because the server starts in that mode.
    if (!server.bStart())
    {
        std::cerr << argv[0] << ": cannot start" << std::endl;
        return 2;
    }
    // Asks the server for the port because the argument may have been 0.
    std::cout << "listening on 127.0.0.1:" << server.usPort() << std::endl;
    for (;;)
        server.vPollOnce(1000);
}
