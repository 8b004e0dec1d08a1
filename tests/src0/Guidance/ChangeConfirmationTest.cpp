// The confirmation of section changes over a stretch of travel: short excursions of the decision
// never reach the valves, a lasting change does, and the caller's lead equals the delay it adds.
#include "Guidance/CSwathManager.h"

#include <gtest/gtest.h>

#include <string>

namespace ChangeConfirmationTestFile {

using Confirmation = CSwathManager::CChangeConfirmation;
using SwathManager::SectionsStatus;

namespace
{

struct SCase
{
    const char* name;
    double distance; // metres to confirm over
    double step;     // metres travelled per fix
    const char* in;  // section 0's decision per fix
    const char* out; // what passes
    int minSteps = 0; // fixes after the first asking before a change may pass
};

// Section 0 follows the decision string; the status in force is the previous output, as the
// model feeds it back.
std::string run(const SCase& c)
{
    Confirmation conf(c.distance, c.minSteps);
    SectionsStatus previous;
    std::string out;
    for (const char* p = c.in; *p != '\0'; ++p)
    {
        SectionsStatus in;
        in.setBit(0U, *p == '1');
        previous = conf(previous, in, c.step, 1);
        out += previous.getBit(0U) ? '1' : '0';
    }
    return out;
}

class ChangeConfirmation : public ::testing::TestWithParam<SCase>
{
};

} // namespace

TEST_P(ChangeConfirmation, PassesOnlyChangesThatLast)
{
    EXPECT_EQ(run(GetParam()), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeConfirmation,
                         ::testing::Values(
                             // 1 m at 0.1 m a fix: the change passes at the eleventh fix that asks for it.
                             SCase{"WalkingPaceLastingChange", 1.0, 0.1, "0111111111111", "0000000000011"},
                             SCase{"WalkingPacePulses", 1.0, 0.1, "0111110011111111000", "0000000000000000000"},
                             // At 8 m/s three fixes in a row.
                             SCase{"WorkingSpeedLastingChange", 1.0, 0.8, "011110000", "000111100"},
                             SCase{"WorkingSpeedTwoFixPulse", 1.0, 0.8, "0110110", "0000000"},
                             // A distance of 0 lets every change through at once.
                             SCase{"NoDistance", 0.0, 0.8, "0101", "0101"},
                             // A standing vehicle confirms nothing.
                             SCase{"Standing", 1.0, 0.0, "0111111", "0000000"},
                             // A few decimetres at walking pace: a gap's half metre passes.
                             SCase{"WalkingPaceHalfMetre", 0.3, 0.1, "000111111000000", "000000111111000"},
                             // At working speed the distance is one fix; two more are needed.
                             SCase{"WorkingSpeedTwoFixPulseWithSteps", 0.3, 0.8, "0110111000", "0000001110", 2}),
                         [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

TEST(ChangeConfirmationLead, IsTheTravelUntilAChangePasses)
{
    const Confirmation conf(1.0);
    EXPECT_NEAR(conf.dLead(1.0, 0.1), 1.0, 1e-9);
    EXPECT_NEAR(conf.dLead(8.0, 0.1), 1.6, 1e-9);
    EXPECT_NEAR(conf.dLead(3.0, 0.1), 1.2, 1e-9);
    EXPECT_NEAR(conf.dLead(-3.0, 0.1), 1.2, 1e-9);
    EXPECT_EQ(conf.dLead(0.0, 0.1), 0.0);
    EXPECT_EQ(Confirmation(0.0).dLead(8.0, 0.1), 0.0);
    // The fewest fixes bound the lead from below.
    EXPECT_NEAR(Confirmation(0.3, 2).dLead(8.0, 0.1), 1.6, 1e-9);
    EXPECT_NEAR(Confirmation(0.3, 2).dLead(1.0, 0.1), 0.3, 1e-9);
}

TEST(ChangeConfirmationSections, EachSectionCountsItsOwnTravelAndResetForgets)
{
    Confirmation conf(1.0);
    SectionsStatus previous(0x1U);
    const SectionsStatus want(0x2U); // section 0 off, section 1 on
    for (int i = 0; i < 2; ++i)
        previous = conf(previous, want, 0.5, 3);
    EXPECT_EQ(previous.getBits(0U, 32U), 0x1U);
    conf.vReset();
    previous = conf(previous, want, 0.5, 3);
    EXPECT_EQ(previous.getBits(0U, 32U), 0x1U) << "a reset starts the count again";
    previous = conf(previous, want, 0.5, 3);
    previous = conf(previous, want, 0.5, 3);
    EXPECT_EQ(previous.getBits(0U, 32U), 0x2U);
    // Bits at and beyond the section count come back off.
    EXPECT_EQ(conf(SectionsStatus(true), SectionsStatus(true), 0.5, 3).getBits(0U, 32U), 0x7U);
}

}  // namespace ChangeConfirmationTestFile
