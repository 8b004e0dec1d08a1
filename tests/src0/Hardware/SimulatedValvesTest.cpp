#include "Hardware/CSimulatedValves.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// Valves on a millisecond clock the test sets, so the wrap of the counter can be reached.
class ManualValves : public CSimulatedValves
{
public:
    using CSimulatedValves::CSimulatedValves;
    std::uint32_t now = 0;

protected:
    std::uint32_t iNowMs() const override { return now; }
};
} // namespace

TEST(SimulatedValves, TravelTakesTheDelayOnTheMonotonicClock)
{
    SvClock::ScopedFakeClock clock;
    CSimulatedValves valves(3, 1000, 1000);
    valves.vSetCommand(0b101);
    EXPECT_EQ(valves.uiGetOpenMask(), 0b101U); // the first command acts at once

    valves.vSetCommand(0b111);
    clock.advance(std::chrono::milliseconds(999));
    EXPECT_FALSE(valves.bIsOpen(1));
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(valves.bIsOpen(1));

    valves.vSetCommand(0b110);
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_TRUE(valves.bIsOpen(0));
    clock.advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(valves.bIsOpen(0));
    EXPECT_EQ(valves.uiGetOpenMask(), 0b110U);
}

TEST(SimulatedValves, ReportedStateChangesOnlyAtTheEndOfAFullTravel)
{
    struct Case
    {
        const char* name;
        std::uint32_t t0;
        int on, off;
    };
    const Case cases[] = {
        {"plain", 50, 1000, 600},
        {"across the wrap", 0xFFFFFFFFU - 300U, 1000, 600},
        {"delay not dividing a million", 50, 300, 700},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ManualValves v(1, c.on, c.off);
        v.now = c.t0;
        v.vSetCommand(0);
        EXPECT_EQ(v.uiGetOpenMask(), 0U);
        v.vSetCommand(1); // open
        // Queries every 10 ms: closed until the full opening travel, then open.
        std::uint32_t opened = 0;
        for (std::uint32_t t = 10; t <= 2000 && opened == 0; t += 10)
        {
            v.now = c.t0 + t;
            if (v.bIsOpen(0))
                opened = t;
        }
        EXPECT_GE(opened, static_cast<std::uint32_t>(c.on));
        EXPECT_LE(opened, static_cast<std::uint32_t>(c.on) + 20);

        // Commanded closed half-way, then open again: it never read closed.
        const std::uint32_t t1 = v.now;
        v.vSetCommand(0);
        v.now = t1 + c.off / 2;
        EXPECT_TRUE(v.bIsOpen(0));
        v.vSetCommand(1);
        v.now = t1 + c.off / 2 + 5000;
        EXPECT_TRUE(v.bIsOpen(0));
    }
}

TEST(SimulatedValves, EdgesOfCountAndDelay)
{
    ManualValves none(0, 100, 100);
    none.vSetCommand(0xFFFFFFFFU);
    EXPECT_EQ(none.uiGetOpenMask(), 0U);

    ManualValves instant(2, 0, 0);
    instant.vSetCommand(0b01);
    instant.vSetCommand(0b10);
    EXPECT_EQ(instant.uiGetOpenMask(), 0b01U); // nothing has moved in 0 ms
    instant.now = 1;
    EXPECT_EQ(instant.uiGetOpenMask(), 0b10U);

    // Beyond the simulated valves nothing is open, and a long gap overflows nothing.
    ManualValves v(2, 1000, 1000);
    v.vSetCommand(0b111);
    EXPECT_EQ(v.uiGetOpenMask(), 0b011U);
    EXPECT_FALSE(v.bIsOpen(2));
    EXPECT_FALSE(v.bIsOpen(32));
    EXPECT_FALSE(v.bIsOpen(-1));
    v.vSetCommand(0);
    v.now = 0x7FFFFFFFU;
    EXPECT_EQ(v.uiGetOpenMask(), 0U);

    // New delays change the speed, not where the valves stand.
    ManualValves s(1, 1000, 1000);
    s.vSetCommand(0);
    s.vSetCommand(1);
    s.now = 500;
    EXPECT_FALSE(s.bIsOpen(0));
    s.vSetDelays(100, 100);
    s.now = 549;
    EXPECT_FALSE(s.bIsOpen(0)); // half-way plus 49 ms at 10 000 a millisecond
    s.now = 550;
    EXPECT_TRUE(s.bIsOpen(0));
}

TEST(SimulatedValvesDeath, Limits)
{
    EXPECT_DEATH(CSimulatedValves(33, 0, 0), "iValveCount<=iMaxValves");
    EXPECT_DEATH(CSimulatedValves(3, 0, -1), "iDelayOff >= 0");
    EXPECT_DEATH(CSimulatedValves(3, -1, 0), "iDelayOn >= 0");
}
