/*
 * Tests how one provider picks its source of section control, be it a section driver module, a
 * chain of dynamic modules or a demo, and how it then drives it. The simulated modules go on the
 * bus first, then the provider is fetched and both underlying providers report a probe; only after
 * that is the active provider meaningful. Requested states go out as frames, and the modules'
 * answers come back as the section status and its change signal. The addresses of the modules
 * decide which provider is adopted and how many sections it offers.
 */
#include "HardwareQt/DynamicSdmProvider.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/SdmProvider.h"
#include "HardwareTestBus.h"
#include "simmodules/SimSectionModule.h"

#include <QSignalSpy>
#include <memory>

namespace SectionProvidersTestFile {

using SimModules::CSimSectionModule;
using VaxmorModules::PvaProvider;

namespace
{
SwathManager::SectionsStatus sections(std::initializer_list<unsigned> on)
{
    // Section numbers start at 1, bits at 0, so section 26 becomes bit 25.
    SwathManager::SectionsStatus s;
    for (unsigned n : on)
        s.setBit(n - 1, true);
    return s;
}

class SectionProviders : public HardwareBusTest
{
protected:
    // Modules first, then the console side, as at power-up.
    void vStart(std::initializer_list<uint8_t> addresses, CSimSectionModule::SFaults faults = {})
    {
        for (uint8_t a : addresses)
            modules.push_back(std::make_unique<CSimSectionModule>(board.folder(), a, faults));
        pva = VaxmorModules::pvaProvider();
        // Each module adds one endpoint to the two that exist without modules; an empty list
        // therefore waits for 2.
        vWaitEndpoints(static_cast<int>(modules.size()) + 2);
    }
    // Both section providers have reported their first probe.
    void vWaitProbes()
    {
        // Must follow vStart without running the loop for long in between: the spies miss a probe
        // that has already finished, and the wait would then time out.
        QSignalSpy sdm(VaxmorModules::sdmProvider(), &VaxmorModuleInterface_Qt::probeFinished);
        QSignalSpy dyn(VaxmorModules::dynamicSdmProvider(), &VaxmorModuleInterface_Qt::probeFinished);
        ASSERT_TRUE(bLoopUntil([&] { return sdm.count() >= 1 && dyn.count() >= 1; }));
    }

    // Members of this class are destroyed before those of the base, so the modules go while the
    // board they are attached to still exists.
    std::vector<std::unique_ptr<CSimSectionModule>> modules;
    PvaProvider* pva = nullptr;
};
} // namespace

TEST_F(SectionProviders, SectionDriverModuleIsFoundAndDriven)
{
    testing::internal::CaptureStdout();
    vStart({180});
    // Attached before vWaitProbes so that the probe result announced during that wait is recorded.
    QSignalSpy probes(pva, &VaxmorModuleInterface_Qt::probeFinished);
    QSignalSpy status(pva, &PvaProvider::boomStatusChanged);
    QElapsedTimer t;
    t.start();
    vWaitProbes();
    const qint64 ms = t.elapsed();
    const std::string log = testing::internal::GetCapturedStdout();
    // The module answers, yet the probe still takes at least 900 ms: an answer does not end the
    // waiting early.
    EXPECT_GE(ms, 900);
    EXPECT_NE(log.find("$DUDO,DBG,Probe for SDMs and Tessavrines\n"), std::string::npos) << log;
    EXPECT_NE(log.find("$DUDO,DBG,Found compatible SDM, v3.00b, v\n"), std::string::npos) << log;
    ASSERT_GE(probes.count(), 1);
    EXPECT_EQ(probes.last(), (QList<QVariant>{true, true}));
    EXPECT_EQ(pva->activeProvider(), PvaProvider::Sdm);
    EXPECT_EQ(pva->activeProviderSections(), 15);
    EXPECT_EQ(pva->moduleInfo()->name(), "SDM");

    pva->setBoomStatus(sections({1, 3}));
    ASSERT_TRUE(bLoopUntil([&] { return status.count() >= 1; }));
    // takeFirst also removes the entry, so the count of 0 checked below means no announcement
    // since this one.
    EXPECT_EQ(status.takeFirst().at(0).value<SwathManager::SectionsStatus>(), sections({1, 3}));
    const auto desired = modules[0]->desiredSections();
    EXPECT_TRUE(desired[0] && !desired[1] && desired[2]);
    EXPECT_EQ(pva->sectionStatus(), sections({1, 3}));
    // The refresh repeats the same state: no new announcement.
    pva->setAutoMode(true);
    // Longer than the one-second refresh period, so at least one repeat falls within it.
    framesWithin(1300);
    EXPECT_EQ(status.count(), 0);
    EXPECT_TRUE(modules[0]->autoMode());
}

TEST_F(SectionProviders, RefreshSendsModeThenStatesEverySecond)
{
    vStart({180});
    vWaitProbes();
    ASSERT_EQ(pva->activeProvider(), PvaProvider::Sdm);
    pva->setAutoMode(true);
    pva->setBoomStatus(sections({1, 3}));
    // Drops the frames sent directly by the two setters, so the list collected next starts with a
    // refresh.
    framesWithin(50);
    const auto frames = framesWithin(2200);
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& f : frames)
        if ((f.can_id & CAN_EFF_MASK) == 0x18EFFFC0u)
            sent.emplace_back(f.data, f.data + f.can_dlc);
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{2, 1}));
    // 0x05 has bits 0 and 2 set, for sections 1 and 3. The mode frame, which starts with 2, comes
    // before the states in each refresh.
    EXPECT_EQ(sent[1], (std::vector<uint8_t>{0, 0x05, 0, 0}));
    EXPECT_EQ(sent[2], (std::vector<uint8_t>{2, 1}));
    EXPECT_EQ(sent[3], (std::vector<uint8_t>{0, 0x05, 0, 0}));
}

// One address with the number of sections it should give and whether the log must warn. Addresses
// 177 to 179 are adopted as a present device but offer 0 sections.
struct SCableCase
{
    uint8_t address;
    int sections;
    bool warns;
};

class SectionCable : public SectionProviders, public ::testing::WithParamInterface<SCableCase>
{
};

TEST_P(SectionCable, AddressDecidesTheSections)
{
    const SCableCase c = GetParam();
    testing::internal::CaptureStdout();
    vStart({c.address});
    vWaitProbes();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pva->activeProvider(), PvaProvider::Sdm);
    EXPECT_TRUE(pva->haveDevice(false, -1));
    EXPECT_EQ(pva->activeProviderSections(), c.sections);
    EXPECT_EQ(pva->moduleInfo()->name(), "TV");
    EXPECT_EQ(pva->moduleInfo()->description(), "Tessa Vrine");
    // Compares two truth values, so the case fails both when the warning is missing and when it
    // appears unasked.
    EXPECT_EQ(log.find("$DUDO,DBG,Warning: Unsupported SDM or Tessavrine found!!!") != std::string::npos, c.warns)
        << log;
}

// One case per process: the providers are singletons.
INSTANTIATE_TEST_SUITE_P(Addresses, SectionCable,
                         ::testing::Values(SCableCase{176, 6, false}, SCableCase{177, 0, true},
                                           SCableCase{178, 0, true}, SCableCase{179, 0, true}));

TEST_F(SectionProviders, ThreeDynamicModulesWithAGapGiveThirtySections)
{
    testing::internal::CaptureStdout();
    vStart({182, 183, 185});
    vWaitProbes();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pva->activeProvider(), PvaProvider::DynamicSdm);
    // A module stands for 15 sections, as seven of them give 105. Address 184 is absent, so only
    // 182 and 183 count, 2 * 15 = 30, and 185 behind the gap adds nothing.
    EXPECT_EQ(pva->activeProviderSections(), 30);
    EXPECT_EQ(pva->moduleInfo()->name(), "Dynamic SDM");
    EXPECT_NE(log.find("$DUDO,DBG,Warning: Multiple SDM or Tessavrine devices detected!!!"), std::string::npos);
}

TEST_F(SectionProviders, SevenDynamicModulesAndSection26)
{
    vStart({182, 183, 184, 185, 186, 187, 188});
    vWaitProbes();
    EXPECT_EQ(pva->activeProviderSections(), 105);
    // Lets earlier traffic pass, so the first six frames collected below belong to the new state.
    framesWithin(50);
    pva->setBoomStatus(sections({26}));
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& f : framesWithin(200))
        if ((f.can_id & CAN_EFF_MASK) == 0x18EFFFC0u && f.data[0] == 5)
            sent.emplace_back(f.data, f.data + f.can_dlc);
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{5, 0, 0, 0, 0}));
    // A frame holds a block number and 24 section bits. Section 26 is bit 25, and 25 = 1 * 24 + 1,
    // so block 1 carries bit 1, the value 2, and the other blocks are zero.
    EXPECT_EQ(sent[1], (std::vector<uint8_t>{5, 1, 2, 0, 0}));
    for (uint8_t b = 2; b < 6; ++b)
        EXPECT_EQ(sent[b], (std::vector<uint8_t>{5, b, 0, 0, 0}));
    // Section 26 belongs to the second module; the first module's report holds it.
    ASSERT_TRUE(bLoopUntil([&] { return pva->sectionStatus() == sections({26}); }));
    // The index counts along the whole boom, not within the second module, whose own sections are
    // 16 to 30.
    EXPECT_TRUE(modules[1]->desiredSections()[25]);
}

TEST_F(SectionProviders, TenDynamicModulesAreCappedAtWhatTheFramesCarry)
{
    testing::internal::CaptureStdout();
    vStart({182, 183, 184, 185, 186, 187, 188, 189, 190, 191});
    vWaitProbes();
    const std::string log = testing::internal::GetCapturedStdout();
    // Ten modules would give 10 * 15 = 150, but six blocks of 24 bits carry only 144.
    EXPECT_EQ(pva->activeProviderSections(), 144);
    EXPECT_NE(log.find("$DUDO,DBG,Warning: 150 dynamic SDM sections, using 144"), std::string::npos) << log;
}

TEST_F(SectionProviders, RemoteSwitchesAnnounceOnlyChanges)
{
    vStart({180});
    vWaitProbes();
    QSignalSpy mode(pva, &PvaProvider::remoteModeSwitchStatusChanged);
    QSignalSpy extra(pva, &PvaProvider::remoteExtraSwitchStatusChanged);
    // Both signals write into one list, because separate spies would not show their order relative
    // to each other.
    std::vector<std::string> order;
    QObject::connect(pva, &PvaProvider::remoteModeSwitchStatusChanged, [&](bool v) { order.push_back(v ? "M1" : "M0"); });
    QObject::connect(pva, &PvaProvider::remoteExtraSwitchStatusChanged, [&](bool v) { order.push_back(v ? "X1" : "X0"); });
    // Bit 0 is the mode switch and bit 1 the extra one. The first 0 announces nothing, 3 turns
    // both on, the second 3 is no change, and 1 turns only the extra switch off.
    modules[0]->vPressSwitches(0);
    modules[0]->vPressSwitches(3);
    modules[0]->vPressSwitches(3);
    modules[0]->vPressSwitches(1);
    ASSERT_TRUE(bLoopUntil([&] { return order.size() >= 3; }));
    // Leaves time for a surplus announcement, which would make the list longer than three.
    framesWithin(100);
    EXPECT_EQ(order, (std::vector<std::string>{"M1", "X1", "X0"}));
}

TEST_F(SectionProviders, AdoptedTwiceForwardsOnce)
{
    vStart({180});
    vWaitProbes();
    ASSERT_EQ(pva->activeProvider(), PvaProvider::Sdm);
    // A re-probe adopts the same provider again.
    pva->haveDevice(true, 500);
    ASSERT_EQ(pva->activeProvider(), PvaProvider::Sdm);
    QSignalSpy status(pva, &PvaProvider::boomStatusChanged);
    pva->setBoomStatus(sections({2}));
    ASSERT_TRUE(bLoopUntil([&] { return status.count() >= 1; }));
    // If adopting again had connected the provider's signals a second time, one change would be
    // announced twice. The second signal would arrive in this time.
    framesWithin(200);
    EXPECT_EQ(status.count(), 1);
}

TEST_F(SectionProviders, DemoModeAdoptsOneDemoProvider)
{
    vStart({});
    vWaitProbes();
    EXPECT_EQ(pva->activeProvider(), PvaProvider::None);
    EXPECT_EQ(pva->activeProviderSections(), 0);
    // With no provider adopted both calls return the same object, so callers still get something
    // to read.
    EXPECT_EQ(pva->secondModuleInfo(), pva->moduleInfo());
    QSignalSpy probes(pva, &VaxmorModuleInterface_Qt::probeFinished);
    pva->setDemoModeEnabled(true);
    ASSERT_TRUE(bLoopUntil([&] { return pva->activeProvider() != PvaProvider::None; }));
    EXPECT_EQ(pva->activeProviderSections(), 15);
    EXPECT_NE(pva->moduleInfo()->name().find("Demo"), std::string::npos);
    EXPECT_EQ(probes.last(), (QList<QVariant>{true, true}));
    framesWithin(50);
    int refreshes = 0;
    // The demo provider sends real mode frames on the bus. At one refresh a second, 2300 ms must
    // hold at least two, and a frame that starts with 2 marks each refresh.
    for (const auto& f : framesWithin(2300))
        if ((f.can_id & CAN_EFF_MASK) == 0x18EFFFC0u && f.data[0] == 2)
            ++refreshes;
    EXPECT_GE(refreshes, 2);
}

// kind picks the setting that ProbeResult changes in the simulated module; version is the text
// expected afterwards and is empty when no module is found.
struct SFaultCase
{
    int kind;
    bool found;
    const char* version;
};

class FaultyModule : public SectionProviders, public ::testing::WithParamInterface<SFaultCase>
{
};

TEST_P(FaultyModule, ProbeResult)
{
    const SFaultCase c = GetParam();
    CSimSectionModule::SFaults f;
    switch (c.kind)
    {
    case 0:
        f.silent = true;
        break;
    // A version of 5 hundredths must read "0.05", with its leading zero kept, and still counts as
    // found.
    case 1:
        f.versionHundredths = 5;
        f.revision = 0;
        break;
    // An answer 50 ms late is still within the probe, so the module is found.
    case 2:
        f.replyDelayMs = 50;
        break;
    default:
        // Answers as the video selector: not this family.
        f.replyFrom = 181;
        break;
    }
    vStart({180}, f);
    vWaitProbes();
    // A synchronous re-probe is bounded, and its answer is in before it returns.
    QElapsedTimer t;
    t.start();
    // Whether a module answers or not, the call returns by itself. The limit of 5000 ms is far
    // above the 300 asked for, so a slow machine does not fail the test.
    EXPECT_EQ(VaxmorModules::sdmProvider()->haveDevice(true, 300), c.found);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(pva->haveDevice(false, -1), c.found);
    EXPECT_EQ(VaxmorModules::sdmProvider()->moduleInfo()->primaryVersion(), c.version);
}

INSTANTIATE_TEST_SUITE_P(Knobs, FaultyModule,
                         ::testing::Values(SFaultCase{0, false, ""}, SFaultCase{1, true, "0.05"},
                                           SFaultCase{2, true, "3.00"}, SFaultCase{3, false, ""}));

}  // namespace SectionProvidersTestFile
