/*
 * Covers the way from a raw CAN frame to the signal of the module family it belongs to. A pure
 * routing function decides from identifier and frame type, and is tested by table without a bus.
 * The notifier is then fed real frames on a simulated bus: it emits a general signal for each
 * frame and, if the router names a family, a second one for that family. The remaining tests cover
 * the stop when the bus cannot be opened and the interface casts of a provider.
 */
#include "HardwareQt/CCANNotifier.h"
#include "HardwareQt/CanRouting.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareTestBus.h"

#include <string>

namespace CanNotifierTestFile {

using LibPlatformHardware::ECanFamily;

namespace
{
// Packs a 29-bit extended identifier: priority from bit 26, pf from bit 16, ps from bit 8, source
// address in the low byte. id(239, 192, 208) is 0x18EFC0D0.
uint32_t id(uint32_t pf, uint32_t ps, uint32_t sa, uint32_t priority = 6)
{
    return priority << 26 | pf << 16 | ps << 8 | sa;
}

// One routing example: the frame's identifier and type, then what the router should make of them.
struct SRouteCase
{
    uint32_t id;
    bool extended;
    ECanFamily family;
    uint32_t destination;
    uint32_t pgn;
};
} // namespace

TEST(CanRouting, OneTableOfSourcesAndGroups)
{
    // Below pf 240 the ps byte is a destination and stays out of the group: 239, 192 gives
    // destination 192 and 0xEF00. From 240 up the frame is a broadcast to 255 and ps belongs to
    // the group: 240, 192 gives 0xF0C0. The rows around 161, 176, 182, 191 and 208 mark the edges
    // of the source ranges. The last row has the low byte of a steering frame but is a standard
    // frame, so it gets no family.
    const SRouteCase cases[] = {
        {id(239, 192, 208), true, ECanFamily::AutoSteer, 192, 0xEF00},
        {id(239, 255, 208), true, ECanFamily::None, 255, 0xEF00},
        {id(240, 192, 208), true, ECanFamily::None, 255, 0xF0C0},
        {id(254, 12, 216), true, ECanFamily::Qrl, 255, 0xFE0C},
        {id(239, 192, 247), true, ECanFamily::Qrl, 192, 0xEF00},
        {id(239, 255, 230), true, ECanFamily::Qrl, 255, 0xEF00},
        {id(239, 100, 230), true, ECanFamily::None, 100, 0},
        {id(239, 192, 161), true, ECanFamily::Varno, 192, 0xEF00},
        {id(239, 192, 162), true, ECanFamily::Vorra, 192, 0xEF00},
        {id(239, 192, 176), true, ECanFamily::Tessavrine, 192, 0xEF00},
        {id(239, 192, 180), true, ECanFamily::Tessavrine, 192, 0xEF00},
        {id(239, 192, 181), true, ECanFamily::VideoSelector, 192, 0xEF00},
        {id(239, 192, 182), true, ECanFamily::DynamicSdm, 192, 0xEF00},
        {id(239, 192, 191), true, ECanFamily::DynamicSdm, 192, 0xEF00},
        {id(239, 192, 209), true, ECanFamily::Ormskerry, 192, 0xEF00},
        {id(239, 192, 163), true, ECanFamily::None, 192, 0xEF00},
        {id(239, 192, 175), true, ECanFamily::None, 192, 0xEF00},
        {id(239, 192, 192), true, ECanFamily::None, 192, 0xEF00},
        {id(239, 192, 207), true, ECanFamily::None, 192, 0xEF00},
        {id(239, 192, 210), true, ECanFamily::None, 192, 0xEF00},
        {id(239, 192, 248), true, ECanFamily::None, 192, 0xEF00},
        // Data page is part of the group.
        {id(254, 12, 216) | 1u << 24, true, ECanFamily::Qrl, 255, 0x1FE0C},
        {0x0D0, false, ECanFamily::None, 0, 0},
    };
    for (const auto& c : cases)
    {
        const auto r = LibPlatformHardware::routeCanFrame(
            c.id, c.extended ? LibPlatform::CAN::Extended : LibPlatform::CAN::Standard);
        // Adds the identifier to any failure message, since the loop would otherwise not show
        // which row failed.
        SCOPED_TRACE(std::to_string(c.id));
        EXPECT_EQ(r.family, c.family);
        // A row with no family and destination 0 makes no claim about the destination, so it is
        // not compared.
        if (c.family != ECanFamily::None || c.destination)
        {
            EXPECT_EQ(r.destination, c.destination);
        }
        // Group and source are compared for Qrl rows only; the pgn column of the other rows is not
        // checked.
        if (c.family == ECanFamily::Qrl)
        {
            EXPECT_EQ(r.pgn, c.pgn);
            EXPECT_EQ(r.source, c.id & 0xFFu);
        }
    }
}

TEST_F(HardwareBusTest, NotifierEmitsEveryFrameThenItsFamilyInBusOrder)
{
    auto* n = LibPlatformHardware::canNotifier();
    vWaitEndpoints(2);
    // All handlers write into this one list, so it records the order between signals as well as
    // their content.
    std::vector<std::string> seen;
    using Data = LibPlatformHardware::CCANNotifier::SCanMsgData;
    QObject::connect(n, &LibPlatformHardware::CCANNotifier::NewCANMsg,
                     [&](uint32_t i, Data& d, int len, LibPlatform::CAN::EIDType t) {
                         // The text holds identifier, length, frame type (1 extended, 0 standard)
                         // and first data byte.
                         seen.push_back("all " + std::to_string(i) + " " + std::to_string(len) + " " +
                                        std::to_string(t) + " " + std::to_string(d.aucData[0]));
                     });
    QObject::connect(n, &LibPlatformHardware::CCANNotifier::NewAutoSteerCANMsg,
                     [&](uint32_t sa, Data&, int) { seen.push_back("steer " + std::to_string(sa)); });
    QObject::connect(n, &LibPlatformHardware::CCANNotifier::NewVarnoCANMsg,
                     [&](uint32_t sa, Data&, int) { seen.push_back("varno " + std::to_string(sa)); });
    QObject::connect(n, &LibPlatformHardware::CCANNotifier::NewQRLCANMsg,
                     [&](VaxmorISO::ISOLikeDevices::Modules s, VaxmorISO::ISOLikeDevices::Modules d, uint32_t pgn,
                         Data&, int) {
                         seen.push_back("qrl " + std::to_string(s) + " " + std::to_string(d) + " " +
                                        std::to_string(pgn));
                     });
    // Six frames make nine entries: six general ones plus steer, qrl and varno. The steering
    // broadcast to 255, the standard frame and the unknown source 200 get no family signal.
    vSend(id(239, 192, 208), {7});
    vSend(id(239, 255, 208), {8});
    vSend(id(254, 12, 216), {9, 9});
    vSend(id(239, 192, 161), {10});
    vSend(0x123, {11}, false);
    vSend(id(239, 192, 200), {12});
    ASSERT_TRUE(bLoopUntil([&] { return seen.size() >= 9; }));
    const std::vector<std::string> expected = {
        "all " + std::to_string(id(239, 192, 208)) + " 1 1 7",
        "steer 208",
        "all " + std::to_string(id(239, 255, 208)) + " 1 1 8",
        "all " + std::to_string(id(254, 12, 216)) + " 2 1 9",
        "qrl 216 255 " + std::to_string(0xFE0C),
        "all " + std::to_string(id(239, 192, 161)) + " 1 1 10",
        "varno 161",
        "all 291 1 0 11",
        "all " + std::to_string(id(239, 192, 200)) + " 1 1 12",
    };
    // Comparing the whole list also proves that a family signal comes right after the general
    // signal of its own frame and before the next frame.
    EXPECT_EQ(seen, expected);
}

TEST(CanNotifierDeathTest, StopsWhenTheBusCannotBeOpened)
{
    // This style starts the test binary afresh for the child instead of only forking, which
    // matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A board folder with no can0 in it.
    setenv("SV_BOARDSIM", (TestEnv::root() + "/no-board").c_str(), 1);
    // The notifier is asked for inside the macro so that the stop happens in the child and the
    // test process lives on.
    EXPECT_DEATH(LibPlatformHardware::canNotifier(), "looks like canmuxer is not running");
}

TEST(ModuleInterface, FacadeAnswersBothInterfaceCasts)
{
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    BoardSim::CSimBoard board;
    QObject* o = VaxmorModules::pvaProvider();
    // qobject_cast goes by the meta-object: a plain interface that the class inherits but does not
    // list in Q_INTERFACES would come back null.
    EXPECT_NE(qobject_cast<VaxmorModuleInterface_Qt*>(o), nullptr);
    EXPECT_NE(qobject_cast<VaxmorModuleInterface*>(o), nullptr);
    EXPECT_EQ(VaxmorModules::pvaProvider()->moduleInfo()->name(), "PVA");
    // This provider stands for a single module, so its second info is the same object as the
    // first.
    EXPECT_EQ(VaxmorModules::pvaProvider()->secondModuleInfo(), VaxmorModules::pvaProvider()->moduleInfo());
}

}  // namespace CanNotifierTestFile
