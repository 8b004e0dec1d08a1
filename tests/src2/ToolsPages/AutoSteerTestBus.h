// The steering pages against a simulated steering controller on the board's CAN bus: what the
// pages ask of the controller is read back from the frames the module received.
#pragma once

#include "ToolsPagesFixture.h"

#include "HardwareQt/AutoSteerProvider.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSteeringController.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace ToolsTest
{
class SteerBus : public Fixture
{
protected:
    // The module joins the bus first, as at power-up; then the provider attaches.
    void startBus(Geometry::DisplayTypes type = Geometry::QVGA)
    {
        module = std::make_unique<SimModules::CSimSteeringController>(board.folder(), 208);
        start(type);
        services.useRealAutoSteer();
    }

    static void pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }
    static bool loopUntil(const std::function<bool()>& done)
    {
        return TestEnv::bEventually(
            [&]
            {
                pump();
                return done();
            });
    }

    // The data byte of every command with this id that reached the module, in order. A marker
    // command sent after everything else proves that nothing is still on its way.
    std::vector<int> received(uint8_t id)
    {
        const auto count = [this](uint8_t wanted)
        {
            size_t n = 0;
            for (const auto& c : module->commands())
                n += !c.empty() && c[0] == wanted ? 1 : 0;
            return n;
        };
        const size_t markers = count(kMarker);
        VaxmorModules::autoSteer()->engine().bSetTiltLevel(0);
        EXPECT_TRUE(loopUntil([&] { return count(kMarker) > markers; }));
        std::vector<int> out;
        for (const auto& c : module->commands())
            if (c.size() >= 2 && c[0] == id)
                out.push_back(c[1]);
        return out;
    }
    std::vector<int> valveTests() { return received(80); }

    // Each valve request goes out twice.
    static std::vector<int> twice(std::initializer_list<int> states)
    {
        std::vector<int> out;
        for (int s : states)
            out.insert(out.end(), {s, s});
        return out;
    }

    // The controller's status mask, as it reports it.
    void reportStatus(uint32_t mask)
    {
        QSignalSpy seen(VaxmorModules::autoSteer(), &VaxmorModules::AutoSteerProvider::statusChanged);
        module->vReport({32, static_cast<uint8_t>(mask >> 24), static_cast<uint8_t>(mask >> 16),
                         static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(mask)});
        EXPECT_TRUE(loopUntil([&] { return !seen.isEmpty(); }));
    }

    static constexpr uint8_t kMarker = 81;
    BoardSim::CSimBoard board;
    std::unique_ptr<SimModules::CSimSteeringController> module;
};
} // namespace ToolsTest
