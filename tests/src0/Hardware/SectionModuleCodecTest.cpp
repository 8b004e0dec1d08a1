#include "Hardware/BoomControlProtocolCanTransport.h"
#include "Hardware/DynamicSdmProtocol.h"
#include "Hardware/TessavrineProtocol.h"

#include <gtest/gtest.h>
#include <vector>

namespace SectionModuleCodecTestFile {

namespace
{
struct SSent
{
    uint32_t id;
    std::vector<uint8_t> bytes;
    int waitMs;
};

// Records what would go on the bus.
class CRecordingTransport : public BoomControlProtocolCanTransport
{
public:
    bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) override
    {
        sent.push_back({id, std::vector<uint8_t>(data, data + length), waitMs});
        return true;
    }
    void vPush(std::vector<uint8_t> bytes) { pushFrame(bytes.data(), static_cast<int>(bytes.size())); }
    std::vector<SSent> sent;
};

SwathManager::SectionsStatus sections(std::initializer_list<unsigned> on)
{
    SwathManager::SectionsStatus s;
    for (unsigned n : on)
        s.setBit(n - 1, true);
    return s;
}
} // namespace

TEST(CanTransport, QueueKeepsTwentyInOrderAndDropsTheRest)
{
    CRecordingTransport t;
    for (uint8_t i = 0; i < 21; ++i)
        t.vPush({i});
    EXPECT_EQ(t.queued(), 20);
    BoomControlProtocol::RawPacket p;
    for (uint8_t i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(t.getPacket(p, 0));
        EXPECT_EQ(p.data[0], i);
    }
    EXPECT_FALSE(t.getPacket(p, 0));
}

TEST(CanTransport, ShortFrameIsPaddedWithZeroCharacters)
{
    CRecordingTransport t;
    t.vPush({0x05, 0x01});
    BoomControlProtocol::RawPacket p;
    p.length = 3;
    ASSERT_TRUE(t.getPacket(p, 0));
    EXPECT_EQ(p.data, (std::array<uint8_t, 8>{0x05, 0x01, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30}));
    // The pending packet is a fresh one of length 8.
    EXPECT_EQ(p.length, 8);
}

TEST(CanTransport, LookAheadReadsOnceAndGetHandsOutThePendingPacket)
{
    CRecordingTransport t;
    t.vPush({1});
    t.vPush({2});
    EXPECT_TRUE(t.hasPacket(0));
    EXPECT_TRUE(t.hasPacket(0));
    EXPECT_EQ(t.queued(), 1);
    BoomControlProtocol::RawPacket p;
    ASSERT_TRUE(t.getPacket(p, 0));
    EXPECT_EQ(p.data[0], 1);
}

TEST(CanTransport, SentLengthIsClamped)
{
    struct SCase
    {
        int length;
        size_t onBus;
    };
    for (const SCase c : {SCase{4, 4}, SCase{9, 8}, SCase{-1, 0}})
    {
        CRecordingTransport t;
        BoomControlProtocol::RawPacket p;
        p.length = c.length;
        t.sendPacket(p, 0);
        ASSERT_EQ(t.sent.size(), 1u);
        EXPECT_EQ(t.sent[0].id, 0x18EFFFC0u);
        EXPECT_EQ(t.sent[0].bytes.size(), c.onBus) << "length " << c.length;
    }
}

TEST(SectionCodec, VersionFrames)
{
    struct SCase
    {
        std::vector<uint8_t> frame;
        const char* primary;
        const char* secondary;
    };
    for (const auto& c : {SCase{{1, 0x01, 0x2C, 'b'}, "3.00", "b"}, SCase{{1, 0x00, 0x05, 0x00}, "0.05", ""},
                          SCase{{1, 0x04, 0xD2, 'Z'}, "12.34", "Z"}})
    {
        CRecordingTransport t;
        TessavrineProtocol::Tessavrine codec(t);
        std::string p, s;
        EXPECT_FALSE(codec.getVersion(p, s, true, false));
        ASSERT_EQ(t.sent.size(), 1u);
        EXPECT_EQ(t.sent[0].bytes, std::vector<uint8_t>{1});
        t.vPush(c.frame);
        EXPECT_TRUE(codec.getVersion(p, s, false, false));
        EXPECT_EQ(p, c.primary);
        EXPECT_EQ(s, c.secondary);
        // Known now: no further request.
        EXPECT_EQ(t.sent.size(), 1u);
    }
}

TEST(SectionCodec, SendsAreBoundedBeforeAndAfterAVersion)
{
    CRecordingTransport t;
    DynamicSdmProtocol::DynamicSdm codec(t);
    codec.sendAutoMode(true);
    EXPECT_EQ(t.sent.back().bytes, (std::vector<uint8_t>{2, 1}));
    EXPECT_EQ(t.sent.back().waitMs, 50);
    t.vPush({1, 1, 0x2C, 'a'});
    codec.processAll();
    codec.sendAutoMode(false);
    EXPECT_EQ(t.sent.back().bytes, (std::vector<uint8_t>{2, 0}));
    EXPECT_GE(t.sent.back().waitMs, 0);
}

TEST(TessavrineCodec, StatusWithHoldBits)
{
    CRecordingTransport t;
    TessavrineProtocol::Tessavrine codec(t);
    t.vPush({0, 0x05, 0, 0, 0, 0, 0});
    EXPECT_EQ(codec.sectionStatus(), sections({1, 3}));
    // Section 1 held, section 3 reported off.
    t.vPush({0, 0, 0, 0, 0x01, 0, 0});
    EXPECT_EQ(codec.sectionStatus(), sections({1}));
    // A dynamic block is not this family's.
    t.vPush({5, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0});
    EXPECT_EQ(codec.sectionStatus(), sections({1}));
}

TEST(TessavrineCodec, DesiredStatusCarriesSections1To24)
{
    CRecordingTransport t;
    TessavrineProtocol::Tessavrine codec(t);
    codec.setSectionStatus(sections({1, 3, 24, 30}));
    ASSERT_EQ(t.sent.size(), 1u);
    EXPECT_EQ(t.sent[0].bytes, (std::vector<uint8_t>{0, 0x05, 0x00, 0x80}));
}

TEST(SectionCodec, MessageKinds)
{
    const uint8_t k[] = {0, 1, 2, 3, 5, 9};
    const uint8_t tess[] = {0, 1, 2, 255, 255, 255};
    const uint8_t dyn[] = {255, 1, 2, 255, 5, 255};
    for (size_t i = 0; i < sizeof(k); ++i)
    {
        EXPECT_EQ(TessavrineProtocol::messageKind(&k[i], 1), tess[i]);
        EXPECT_EQ(DynamicSdmProtocol::messageKind(&k[i], 1), dyn[i]);
    }
    EXPECT_EQ(TessavrineProtocol::messageKind(k, 0), 255);
    EXPECT_EQ(DynamicSdmProtocol::messageKind(k, -1), 255);
}

TEST(SectionCodec, RemoteSwitches)
{
    CRecordingTransport t;
    TessavrineProtocol::Tessavrine codec(t);
    t.vPush({2, 0x03});
    EXPECT_TRUE(codec.remoteModePushed());
    EXPECT_TRUE(codec.remoteExtraPushed());
    t.vPush({2, 0x02});
    EXPECT_FALSE(codec.remoteModePushed());
    EXPECT_TRUE(codec.remoteExtraPushed());
}

TEST(DynamicSdmCodec, Section26SendsSixBlocks)
{
    CRecordingTransport t;
    DynamicSdmProtocol::DynamicSdm codec(t);
    codec.setSectionStatus(sections({26}));
    ASSERT_EQ(t.sent.size(), 6u);
    EXPECT_EQ(t.sent[0].bytes, (std::vector<uint8_t>{5, 0, 0, 0, 0}));
    EXPECT_EQ(t.sent[1].bytes, (std::vector<uint8_t>{5, 1, 2, 0, 0}));
    for (uint8_t b = 2; b < 6; ++b)
        EXPECT_EQ(t.sent[b].bytes, (std::vector<uint8_t>{5, b, 0, 0, 0}));
}

TEST(DynamicSdmCodec, ReceiveStoreCoversEverySentSection)
{
    CRecordingTransport t;
    DynamicSdmProtocol::DynamicSdm codec(t);
    t.vPush({5, 5, 0xFF, 0xFF, 0xFF, 0, 0, 0});
    const auto s = codec.sectionStatus();
    for (unsigned n = 121; n <= 144; ++n)
        EXPECT_TRUE(s.getBit(n - 1)) << n;
    EXPECT_FALSE(s.getBit(144));
    EXPECT_FALSE(s.getBit(119));
    // Block 6 is past what any update carries.
    t.vPush({5, 6, 0xFF, 0xFF, 0xFF, 0, 0, 0});
    EXPECT_EQ(codec.sectionStatus(), s);
    // Hold bits keep block 0's sections.
    t.vPush({5, 0, 0x03, 0, 0, 0, 0, 0});
    EXPECT_TRUE(codec.sectionStatus().getBit(0));
    EXPECT_TRUE(codec.sectionStatus().getBit(1));
    t.vPush({5, 0, 0x00, 0, 0, 0x01, 0, 0});
    EXPECT_TRUE(codec.sectionStatus().getBit(0));
    EXPECT_FALSE(codec.sectionStatus().getBit(1));
}

}  // namespace SectionModuleCodecTestFile
