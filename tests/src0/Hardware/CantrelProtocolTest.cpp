/*
 * Drives the CAN protocol engine from both ends of a transport with no bus behind it. Commands
 * called on the engine end in sendCanFrame, which records them so their bytes, identifier and wait
 * time can be compared. Reports travel the other way: a test pushes raw frames, they wait in the
 * transport's queue, and the engine takes them in, in order, when it is next asked for a value.
 * Frames must therefore be pushed before the getter that should see them. Each fixture test starts
 * with a fresh engine that knows no version and no configuration.
 */
#include "Hardware/CCantrelCanTransport.h"
#include "Hardware/CantrelProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CantrelProtocolTestFile {

using CantrelProtocol::CCantrel;

namespace
{
struct SSent
{
    uint32_t id;
    std::vector<uint8_t> bytes;
    // Kept because the engine changes the wait time once it knows the module's version.
    int waitMs;
};

class CRecordingTransport : public CCantrelCanTransport
{
public:
    bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) override
    {
        // The bytes are copied so that each record stands on its own. A negative length would form
        // an invalid range here, so this relies on sendPacket clamping to 0..8 first.
        sent.push_back({id, std::vector<uint8_t>(data, data + length), waitMs});
        return true;
    }
    void vPush(std::vector<uint8_t> bytes) { pushFrame(bytes.data(), static_cast<int>(bytes.size())); }
    std::vector<SSent> sent;
};

struct CantrelFixture : ::testing::Test
{
    // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
    // order, so the transport outlives its user.
    CRecordingTransport transport;
    CCantrel engine{&transport};
};

// F32 code of v, big-endian, as the module expects it.
std::vector<uint8_t> f32(uint8_t id, uint32_t code)
{
    // The caller passes the finished code, (v + 32128) * 128. For v = 3 that is 4112768, or
    // 0x003EC180, sent as 00 3E C1 80 after the id.
    return {id, static_cast<uint8_t>(code >> 24), static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 8),
            static_cast<uint8_t>(code)};
}
} // namespace

TEST(CantrelTransport, QueueKeepsFiftyInOrderAndDropsTheFiftyFirst)
{
    CRecordingTransport t;
    // Each frame carries its own number as its first byte, so the reads below can tell which frame
    // was lost.
    for (uint8_t i = 0; i < 51; ++i)
        t.vPush({i});
    EXPECT_EQ(t.queued(), 50);
    CantrelProtocol::SRawPacket p;
    for (uint8_t i = 0; i < 50; ++i)
    {
        ASSERT_TRUE(t.getPacket(p, 0));
        EXPECT_EQ(p.data[0], i);
    }
    // A full queue refuses the newcomer and does not overwrite the oldest: frames 0 to 49 came
    // out, and number 50 never got in.
    EXPECT_FALSE(t.getPacket(p, 0));
}

TEST(CantrelTransport, ShortFrameIsPaddedAndLongFrameCutAtEight)
{
    CRecordingTransport t;
    t.vPush({0x20, 1, 2});
    const uint8_t longFrame[12] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    t.pushFrame(longFrame, 12);
    CantrelProtocol::SRawPacket p;
    ASSERT_TRUE(t.getPacket(p, 0));
    // The missing five bytes are filled with 0x30, the character '0', not with zero. Decoders see
    // this filler as data when a report is too short.
    EXPECT_EQ(p.data, (std::array<uint8_t, 8>{0x20, 1, 2, 0x30, 0x30, 0x30, 0x30, 0x30}));
    // The length counts the padding too, so a reader can't tell from it how many bytes really
    // arrived.
    EXPECT_EQ(p.length, 8);
    ASSERT_TRUE(t.getPacket(p, 0));
    EXPECT_EQ(p.data, (std::array<uint8_t, 8>{9, 8, 7, 6, 5, 4, 3, 2}));
}

TEST(CantrelTransport, SendUsesTheSteeringIdentifierAndClampsTheLength)
{
    CRecordingTransport t;
    CantrelProtocol::SRawPacket p;
    p.length = 5;
    t.sendPacket(p, 7);
    // A packet holds eight data bytes, so a length of 12 must be cut to 8 or the send would read
    // past them. Likewise -1 must become 0.
    p.length = 12;
    t.sendPacket(p, 0);
    p.length = -1;
    t.sendPacket(p, 0);
    ASSERT_EQ(t.sent.size(), 3u);
    EXPECT_EQ(t.sent[0].id, 0x18EFD0C0u);
    EXPECT_EQ(t.sent[0].bytes.size(), 5u);
    EXPECT_EQ(t.sent[0].waitMs, 7);
    EXPECT_EQ(t.sent[1].bytes.size(), 8u);
    EXPECT_EQ(t.sent[2].bytes.size(), 0u);
}

// One command with the exact frame it must produce. The call is held as a function because the
// setters take different argument types; the text only labels a failure.
struct SEncodeCase
{
    const char* what;
    std::function<bool(CCantrel&)> send;
    std::vector<uint8_t> bytes;
};

TEST_F(CantrelFixture, EncodersSendThePartBytes)
{
    // Expected bytes start with the message id, then the value with its high byte first. F32
    // values use (v + 32128) * 128, so 1.0 gives 4112512 = 0x003EC080. Curvature uses v * 4 +
    // 32128: 2.5 gives 32138 = 0x7D8A, while 9000 gives 68128 and stops at 0xFFFF. The bang value
    // is sent with 250 added, so 0 becomes 0x00FA. Out-of-range input is limited and still sent,
    // never refused: frequency 20000 goes out as 15000 = 0x3A98.
    const std::vector<SEncodeCase> cases = {
        {"F32 1.0", [](CCantrel& e) { return e.bSetVelocity(1.0); }, {16, 0x00, 0x3E, 0xC0, 0x80}},
        {"F32 -32128", [](CCantrel& e) { return e.bSetHeading(-32128.0); }, {17, 0, 0, 0, 0}},
        {"F32 below range saturates", [](CCantrel& e) { return e.bSetXtrack(-1e9); }, {19, 0, 0, 0, 0}},
        {"F32 above range saturates", [](CCantrel& e) { return e.bSetAcceleration(1e12); }, {18, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"antenna 60 clamped to 50", [](CCantrel& e) { return e.bSetAntennaHeight(60.0); }, {71, 0x00, 0x3E, 0xD9, 0x00}},
        {"antenna -1 clamped to 0", [](CCantrel& e) { return e.bSetAntennaHeight(-1.0); }, {71, 0x00, 0x3E, 0xC0, 0x00}},
        {"max duty 40", [](CCantrel& e) { return e.bSetValveMaxDuty(40.0); }, f32(104, (40 + 32128) * 128)},
        {"look-ahead 11 clamped to 10", [](CCantrel& e) { return e.bSetLookAhead(11.0); }, f32(64, (10 + 32128) * 128)},
        {"factory side 10 clamped to 20", [](CCantrel& e) { return e.bSetFactorySide(10.0); }, f32(97, (20 + 32128) * 128)},
        {"curvature 0", [](CCantrel& e) { return e.bSetSteeringCurvature(0.0); }, {102, 0x7D, 0x80}},
        {"curvature -100", [](CCantrel& e) { return e.bSetSteeringCurvature(-100.0); }, {102, 0x7B, 0xF0}},
        {"curvature 2.5", [](CCantrel& e) { return e.bSetSteeringCurvature(2.5); }, {102, 0x7D, 0x8A}},
        {"curvature past 16 bits saturates", [](CCantrel& e) { return e.bSetSteeringCurvature(9000.0); }, {102, 0xFF, 0xFF}},
        {"curvature below range saturates", [](CCantrel& e) { return e.bSetSteeringCurvature(-9000.0); }, {102, 0x00, 0x00}},
        {"valve frequency 0 sent as 1", [](CCantrel& e) { return e.bSetValvePwmFrequency(0); }, {103, 0x00, 0x01}},
        {"valve frequency 20000 limited", [](CCantrel& e) { return e.bSetValvePwmFrequency(20000); }, {103, 0x3A, 0x98}},
        {"sensitivity 12", [](CCantrel& e) { return e.bSetSensitivity(12); }, {69, 9}},
        {"sensitivity -3", [](CCantrel& e) { return e.bSetSensitivity(-3); }, {69, 0}},
        {"bang 0", [](CCantrel& e) { return e.bSetSteeringBangValve(0); }, {100, 0x00, 0xFA}},
        {"bang past 16 bits saturates", [](CCantrel& e) { return e.bSetSteeringBangValve(70000); }, {100, 0xFF, 0xFF}},
        {"bang below range saturates", [](CCantrel& e) { return e.bSetSteeringBangValve(-1000); }, {100, 0x00, 0x00}},
        {"duty 0.5", [](CCantrel& e) { return e.bSetSteeringPwmDuty(0.5); }, {101, 0x05, 0xDC}},
        {"duty past 16 bits saturates", [](CCantrel& e) { return e.bSetSteeringPwmDuty(100.0); }, {101, 0xFF, 0xFF}},
        {"duty below range saturates", [](CCantrel& e) { return e.bSetSteeringPwmDuty(-5.0); }, {101, 0x00, 0x00}},
        {"engage okay", [](CCantrel& e) { return e.bSetEngageOkay(true); }, {20, 1}},
        {"vehicle type", [](CCantrel& e) { return e.bSetVehicleType(Articulated); }, {70, 3}},
        {"gyro null", [](CCantrel& e) { return e.bSetGyroNull(); }, {82}},
        {"configuration request", [](CCantrel& e) {
             // This call returns nothing, so the lambda supplies the true that the loop expects.
             // Passing false requests the configuration; passing true also forgets the stored
             // values, as the last test shows.
             e.vRequestConfiguration(false);
             return true;
         },
         {48}},
        {"SAS slope bypasses the check", [](CCantrel& e) { return e.bSetSasSlope(1.0); }, {75, 0x00, 0x3E, 0xC0, 0x80}},
    };
    for (const SEncodeCase& c : cases)
    {
        // Emptied for each case so that the size check proves one command makes exactly one frame.
        transport.sent.clear();
        EXPECT_TRUE(c.send(engine)) << c.what;
        // Stops the test here on a wrong count, because the lines below index the first record.
        ASSERT_EQ(transport.sent.size(), 1u) << c.what;
        EXPECT_EQ(transport.sent[0].id, 0x18EFD0C0u) << c.what;
        EXPECT_EQ(transport.sent[0].bytes, c.bytes) << c.what;
        // The wait is 50 ms because no version answer has reached this engine; after one it
        // becomes -1.
        EXPECT_EQ(transport.sent[0].waitMs, 50) << c.what;
    }
}

TEST(CantrelCodec, F32RoundTripsAndCodesDecode)
{
    using namespace CantrelProtocol::Codec;
    EXPECT_EQ(uiEncodeF32(1.0), 0x003EC080u);
    EXPECT_DOUBLE_EQ(dDecodeF32(0x003EC080u), 1.0);
    EXPECT_DOUBLE_EQ(dDecodeF32(0), -32128.0);
    // 0x7D8A is 32138, and (32138 - 32128) / 4 = 2.5.
    EXPECT_DOUBLE_EQ(dDecodeCurvature(0x7D8A), 2.5);
    EXPECT_DOUBLE_EQ(dDecodeDuty(1500), 0.5);
    EXPECT_EQ(iDecodeBang(0), -250);
    // Scale codes count millionths from 1000000, so 1500000 means 0.5. The division need not be
    // exact in binary, hence the tolerance.
    EXPECT_NEAR(dDecodeScale(1500000), 0.5, 1e-7);
    // Id 0 has a name of its own, distinct from the "Unknown" given for an id without one, such as
    // 105.
    EXPECT_STREQ(CantrelProtocol::pcMessageName(0), "UnknownCmd");
    EXPECT_STREQ(CantrelProtocol::pcMessageName(52), "Integral Gain");
    EXPECT_STREQ(CantrelProtocol::pcMessageName(83), "SetFixedCurvature");
    EXPECT_STREQ(CantrelProtocol::pcMessageName(105), "Unknown");
    EXPECT_FALSE(CantrelProtocol::bIsDefinedId(84));
    EXPECT_TRUE(CantrelProtocol::bIsDefinedId(121));
}

TEST_F(CantrelFixture, VersionAnswersGiveTextsLetterAndModuleType)
{
    struct SCase
    {
        std::vector<uint8_t> frame;
        const char* version;
        const char* letter;
        uint32_t type;
    };
    // Normally bytes 1 to 3 are the digits, byte 4 the letter and byte 5 the module type, so
    // "205b" reads as 2.05 b. An 'X' in byte 1 selects the longer layout: digits in bytes 2, 3, 4
    // and 6, letter in byte 7, giving 12.34 Z. In the third case byte 4 is a digit, so the letter
    // comes back empty.
    const SCase cases[] = {
        {{2, '2', '0', '5', 'b', 1, '0', '0'}, "2.05", "b", 1},
        {{2, 'X', '1', '2', '3', 2, '4', 'Z'}, "12.34", "Z", 2},
        {{2, '1', '2', '3', '7', 1}, "1.23", "", 1},
    };
    for (const SCase& c : cases)
    {
        // The same engine serves all cases, so each answer must replace the version, letter and
        // type learned from the one before.
        transport.vPush(c.frame);
        std::string version, letter;
        EXPECT_TRUE(engine.bGetVersion(version, letter, false, 0));
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(letter, c.letter);
        EXPECT_EQ(engine.uiGetModuleType(), c.type);
    }
    // A known version needs no request; once known, commands are written blocking.
    transport.sent.clear();
    engine.bSetEngageOkay(false);
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].waitMs, -1);
}

TEST_F(CantrelFixture, ProtocolVersionCountsOnlyAnAnswerAfterTheRequest)
{
    std::string text;
    // True sends the request. With a wait of 0 and nothing queued the call fails at once, but the
    // request remains open for the later call that passes false.
    EXPECT_FALSE(engine.bGetProtocolVersion(text, true, 0));
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].bytes, (std::vector<uint8_t>{4}));
    transport.vPush({5, 1, 16});
    EXPECT_TRUE(engine.bGetProtocolVersion(text, false, 0));
    // The minor number is shown in hexadecimal: 16 is 0x10 and prints as "10", not "16".
    EXPECT_EQ(text, "1.10");
    EXPECT_TRUE(engine.bProtocolSupported(false, 0));

    // An answer already waiting when the request goes out does not count.
    transport.vPush({5, 2, 0});
    EXPECT_FALSE(engine.bGetProtocolVersion(text, true, 0));
    // The same bytes count now only because they arrive after the request went out.
    transport.vPush({5, 2, 0});
    EXPECT_TRUE(engine.bGetProtocolVersion(text, false, 0));
    EXPECT_EQ(text, "2.0");
    EXPECT_FALSE(engine.bProtocolSupported(false, 0));
}

TEST_F(CantrelFixture, ReportsLandInTheEngineState)
{
    // Status 0x1001 has bit 12 (0x1000) set, which is why bStatusBit12Clear must return false
    // below. All the frames pushed here fit in the queue of fifty, so none is dropped before the
    // first getter runs.
    transport.vPush({32, 0x00, 0x00, 0x10, 0x01});
    transport.vPush(f32(35, (3 + 32128) * 128));
    transport.vPush(f32(36, (32128 - 2) * 128));
    transport.vPush(f32(37, (1 + 32128) * 128));
    transport.vPush(f32(38, (4 + 32128) * 128));
    transport.vPush(f32(39, (90 + 32128) * 128));
    // 0x012C is 300, and taking off the offset of 250 leaves a bang value of 50.
    transport.vPush({40, 0x01, 0x2C});
    transport.vPush({41, 0x05, 0xDC});
    transport.vPush({42, 0x7D, 0x8A});
    transport.vPush(f32(49, (5 + 32128) * 128));
    transport.vPush(f32(50, (60 + 32128) * 128));
    transport.vPush(f32(51, (20 + 32128) * 128));
    transport.vPush(f32(52, (7 + 32128) * 128));
    transport.vPush(f32(53, (8 + 32128) * 128));
    transport.vPush({54, 4});
    transport.vPush({55, 2});
    // Three fields of different widths: 16 bits (3), 32 bits (0x102) and 8 bits (9).
    transport.vPush({57, 0x00, 0x03, 0x00, 0x00, 0x01, 0x02, 0x09});
    transport.vPush(f32(58, (12 + 32128) * 128));
    transport.vPush(f32(59, (32128 - 6) * 128));
    transport.vPush({60, 1});
    transport.vPush({86, 2});
    transport.vPush({87, 0x01, 0x02});
    transport.vPush({109, 1});
    // Ten counts are packed two to a byte, high half first, so 0x12 holds 1 and 2 and 0x9A holds 9
    // and 10. The byte after them is the limit.
    transport.vPush({110, 0x12, 0x34, 0x56, 0x78, 0x9A, 7});
    transport.vPush({113, 0x00, 0x16, 0xE3, 0x60});
    transport.vPush({115, 1, 42});
    transport.vPush(f32(116, (25 + 32128) * 128));
    // The first data byte is skipped; the reading is the two bytes after it, 0x0102.
    transport.vPush({118, 0xAA, 0x01, 0x02});
    // A 16-bit value followed by a 32-bit one. Frame 119 fills the old pair and frame 120 the new
    // pair in the same layout.
    transport.vPush({119, 0x00, 0x05, 0x00, 0x00, 0x00, 0x06});
    transport.vPush({120, 0x00, 0x07, 0x00, 0x00, 0x00, 0x08});
    transport.vPush({121, 0});

    EXPECT_EQ(engine.ulGetStatus(), 0x1001u);
    EXPECT_FALSE(engine.bStatusBit12Clear());
    EXPECT_DOUBLE_EQ(engine.dGetTiltAngleX(), 3.0);
    EXPECT_DOUBLE_EQ(engine.dGetTiltAngleY(), -2.0);
    EXPECT_DOUBLE_EQ(engine.dGetTiltDistanceX(), 1.0);
    EXPECT_DOUBLE_EQ(engine.dGetTiltDistanceY(), 4.0);
    EXPECT_DOUBLE_EQ(engine.dGetTurnRate(), 90.0);
    EXPECT_EQ(engine.iGetBangValveResponse(), 50);
    EXPECT_FLOAT_EQ(engine.fGetPwmDutyResponse(), 0.5f);
    EXPECT_FLOAT_EQ(engine.fGetCurvatureResponse(), 2.5f);
    EXPECT_DOUBLE_EQ(engine.dGetLookAhead(), 5.0);
    EXPECT_DOUBLE_EQ(engine.dGetAggressiveness(), 60.0);
    EXPECT_DOUBLE_EQ(engine.dGetProportionalGain(), 20.0);
    EXPECT_DOUBLE_EQ(engine.dGetIntegralGain(), 7.0);
    EXPECT_DOUBLE_EQ(engine.dGetDerivativeGain(), 8.0);
    EXPECT_EQ(engine.uiGetSensitivity(), 4u);
    EXPECT_EQ(engine.uiGetVehicleType(), 2u);
    EXPECT_EQ(engine.stGetDisengageInfo(), (CantrelProtocol::SDisengageInfo{3, 0x102, 9}));
    EXPECT_DOUBLE_EQ(engine.dGetSasCalSlope(), 12.0);
    EXPECT_DOUBLE_EQ(engine.dGetSasCalOffset(), -6.0);
    EXPECT_TRUE(engine.bGetSasCalPerformed());
    EXPECT_EQ(engine.uiGetSteerAngleAdjustStatus(), 2u);
    EXPECT_EQ(engine.usGetSteerAngleAdjustProgress(), 0x0102);
    EXPECT_EQ(engine.uiGetSasCalStatus(), 1u);
    const CantrelProtocol::SSasCalProgressInfo progress = engine.stGetSasCalProgress();
    EXPECT_EQ(progress.ausCount, (std::array<uint16_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(progress.uiLimit, 7u);
    EXPECT_NEAR(engine.dGetScaleFactorX(), 0.5, 1e-7);
    // No frame above reports the Y factor, so it keeps its unknown value even though X is known.
    EXPECT_DOUBLE_EQ(engine.dGetScaleFactorY(), -5000.0);
    EXPECT_TRUE(engine.bGetTempCalibActive());
    EXPECT_EQ(engine.uiGetTempCalibValue(), 42u);
    EXPECT_DOUBLE_EQ(engine.dGetCurrentTemp(), 25.0);
    EXPECT_EQ(engine.usGetAdcReading(), 0x0102);
    const CantrelProtocol::SGyroNulls nulls = engine.stGetGyroNulls();
    EXPECT_EQ(nulls.usOldA, 5);
    EXPECT_EQ(nulls.ulOldB, 6u);
    EXPECT_EQ(nulls.usNewA, 7);
    EXPECT_EQ(nulls.ulNewB, 8u);
    EXPECT_FALSE(engine.bGetSegmentCommLost());
}

TEST_F(CantrelFixture, UnknownConfigurationReadsAsSentinels)
{
    EXPECT_DOUBLE_EQ(engine.dGetLookAhead(), -1.0);
    EXPECT_DOUBLE_EQ(engine.dGetAntennaHeight(), -1.0);
    // Zero is a sensitivity the module can have, so unknown needs a value outside 0..9.
    EXPECT_EQ(engine.uiGetSensitivity(), 0xFFFFFFFFu);
    EXPECT_EQ(engine.uiGetVehicleType(), 0u);
    // A scale factor of 0.0 is a real reading, so unknown is marked by -5000 instead.
    EXPECT_DOUBLE_EQ(engine.dGetScaleFactorX(), -5000.0);
    EXPECT_EQ(engine.uiGetModuleType(), 0u);
    // Communication counts as lost until a report 121 with value 0 says otherwise.
    EXPECT_TRUE(engine.bGetSegmentCommLost());
    EXPECT_EQ(engine.stGetSasCalProgress().uiLimit, 5u);
}

TEST_F(CantrelFixture, TiltCorrectionLargerThanTheAntennaHeightIsDropped)
{
    // With the antenna height still unknown there is nothing to compare against, so a correction
    // of 5 is accepted.
    transport.vPush(f32(33, (5 + 32128) * 128));
    EXPECT_DOUBLE_EQ(engine.dGetTiltCorrEasting(), 5.0);
    // From here the height is 3. The next easting of 6 exceeds it and is dropped, while the
    // northing of -2 is within it by magnitude and is kept. The earlier 5 stays, since a new
    // height does not recheck stored values.
    transport.vPush(f32(56, (3 + 32128) * 128));
    transport.vPush(f32(33, (6 + 32128) * 128));
    transport.vPush(f32(34, (32128 - 2) * 128));
    EXPECT_DOUBLE_EQ(engine.dGetTiltCorrEasting(), 5.0);
    EXPECT_DOUBLE_EQ(engine.dGetTiltCorrNorthing(), -2.0);
    EXPECT_DOUBLE_EQ(engine.dGetAntennaHeight(), 3.0);
}

TEST_F(CantrelFixture, FactoryCommandsForgetTheScaleFactors)
{
    transport.vPush({113, 0x00, 0x16, 0xE3, 0x60});
    EXPECT_NEAR(engine.dGetScaleFactorX(), 0.5, 1e-7);
    // The command itself clears the stored factor, before any answer arrives, so an old
    // calibration can't be read as the new one.
    engine.bSetFactorySide(45.0);
    EXPECT_DOUBLE_EQ(engine.dGetScaleFactorX(), -5000.0);
    // 0x000F4240 is 1000000, which decodes to 0.0: a fresh report makes the factor known again.
    transport.vPush({113, 0x00, 0x0F, 0x42, 0x40});
    EXPECT_NEAR(engine.dGetScaleFactorX(), 0.0, 1e-7);
}

TEST_F(CantrelFixture, EchoedCommandAndShortOrUnknownFramesChangeNothing)
{
    // Id 16 is the engine's own velocity command; coming back in, it must not be taken as a
    // report.
    transport.vPush({16, 0x00, 0x3E, 0xC0, 0x80});
    transport.vPush({});
    transport.vPush({200, 1, 2, 3});
    transport.vPush({32});
    // A "Status" frame of one byte reads its missing bytes as '0'.
    EXPECT_EQ(engine.ulGetStatus(), 0x30303030u);
    EXPECT_DOUBLE_EQ(engine.dGetTurnRate(), 0.0);
    // Ignored frames are still removed; left in place they would fill the queue and block real
    // reports.
    EXPECT_EQ(transport.queued(), 0);
}

TEST_F(CantrelFixture, ForgettingConfigurationClearsTheKnownValues)
{
    // Gives the engine a module type of 1, so the 0 at the end shows that it was forgotten.
    transport.vPush({2, '2', '0', '5', 'b', 1, '0', '0'});
    transport.vPush({54, 4});
    EXPECT_EQ(engine.uiGetSensitivity(), 4u);
    engine.vRequestConfiguration(true);
    EXPECT_EQ(engine.uiGetSensitivity(), 0xFFFFFFFFu);
    EXPECT_EQ(engine.uiGetModuleType(), 0u);
}

}  // namespace CantrelProtocolTestFile
