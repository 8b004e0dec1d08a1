// A simulated board with a Qt application and a raw peer endpoint on its can0, for the CAN
// notifier and the module providers.
#pragma once

#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <linux/can.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

class HardwareBusTest : public ::testing::Test
{
protected:
    void SetUp() override { m_peer = board.iAttachCan(); }
    void TearDown() override
    {
        if (m_peer >= 0)
            close(m_peer);
    }

    // The peer's frame onto the bus; extended unless told.
    void vSend(uint32_t id, std::initializer_list<uint8_t> data, bool extended = true)
    {
        can_frame f{};
        f.can_id = extended ? (id | CAN_EFF_FLAG) : id;
        f.can_dlc = static_cast<uint8_t>(data.size());
        std::copy(data.begin(), data.end(), f.data);
        ASSERT_EQ(write(m_peer, &f, sizeof(f)), static_cast<ssize_t>(sizeof(f)));
    }

    // Frames the console sent, as the peer saw them, that arrive within ms.
    std::vector<can_frame> framesWithin(int ms)
    {
        std::vector<can_frame> out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            pollfd p{m_peer, POLLIN, 0};
            while (poll(&p, 1, 0) == 1)
            {
                can_frame f{};
                if (read(m_peer, &f, sizeof(f)) != static_cast<ssize_t>(sizeof(f)))
                    break;
                out.push_back(f);
            }
        }
        return out;
    }

    // Runs the event loop until done() holds.
    static bool bLoopUntil(const std::function<bool()>& done)
    {
        return TestEnv::bEventually([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return done();
        });
    }

    void vWaitEndpoints(int n)
    {
        ASSERT_TRUE(TestEnv::bEventually([&] { return board.iCanEndpoints() >= n; }));
    }

    BoardSim::CSimBoard board;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    int m_peer = -1;
};
