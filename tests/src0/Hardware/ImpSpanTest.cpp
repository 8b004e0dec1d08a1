#include "Geodetic/CPosition.h"
#include "Hardware/CImpSpan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace
{
// A span with one section per width; section i on channel channels[i] (counted from 1).
void setUp(CImpSpan& span, std::initializer_list<float> widths, std::initializer_list<int> channels,
           float lateral = 0.0F, float foreAft = 0.0F)
{
    CImpSpan::SStaticSpanData s;
    s.iSpanSections = static_cast<int>(widths.size());
    int i = 0;
    for (float w : widths)
        s.afWidths[i++] = w;
    ASSERT_EQ(span.iSetStatSpanData(&s), 0);
    i = 0;
    std::uint32_t all = 0;
    for (int c : channels)
    {
        ASSERT_EQ(span.iSetSectionChannel(1U << i++, 1U << (c - 1)), 0);
        all |= 1U << (c - 1);
    }
    span.vSetChannelMask(all);
    CImpSpan::SSpanOffsetData o;
    o.fLateral = lateral;
    o.fForeAft = foreAft;
    span.iSetSpanOffsetData(&o);
}

std::vector<CSwath*> allSwaths(CImpSpan& span)
{
    std::vector<CSwath*> out;
    CSwath* first = span.pclGetNextSwath();
    for (CSwath* s = first; s != nullptr;)
    {
        out.push_back(s);
        s = span.pclGetNextSwath();
        if (s == first)
            break;
    }
    return out;
}

// Feeds the span with the active channels so its swaths see sections on and off.
void activate(CImpSpan& span, std::uint32_t channels, const CPosition& at, double heading)
{
    CImpSpan::SDynamicSpanData d;
    d.uiActiveChannels = channels;
    span.iSetDynSpanData(&d, true, false);
    span.vUpdateSwaths(&at, heading);
}

const CPosition origin(CDefine::UTM, xyz(100, 200, 0), timeval{}, 14, CDefine::NORTH);
} // namespace

TEST(ImpSpan, AbuttingSectionsGiveEveryGroup)
{
    CImpSpan span(1);
    setUp(span, {2, 2, 2}, {1, 2, 3});
    ASSERT_EQ(span.iCreateSwaths(0.0), 0);
    const std::vector<CSwath*> swaths = allSwaths(span);
    ASSERT_EQ(swaths.size(), 6U);
    std::map<std::uint32_t, std::uint32_t> masks; // on-pattern -> section mask
    for (const CSwath* s : swaths)
        masks[s->uiGetOnPattern()] = s->uiGetSectionMask();
    const std::map<std::uint32_t, std::uint32_t> expected{{0b001, 0b011}, {0b010, 0b111}, {0b100, 0b110},
                                                          {0b011, 0b111}, {0b110, 0b111}, {0b111, 0b111}};
    EXPECT_EQ(masks, expected);
    EXPECT_EQ(swaths.front()->uiGetOnPattern(), 0b111U); // the last made is at the head
    ASSERT_NE(span.pclGetFullSwath(), nullptr);
    EXPECT_EQ(span.pclGetFullSwath()->uiGetOnPattern(), 0b111U);
    EXPECT_DOUBLE_EQ(span.dGetWidestWidth(), 6.0);
    EXPECT_EQ(span.pclGetSwath(0b110), swaths[1]);
    EXPECT_EQ(span.pclGetSwath(0b101), nullptr);
}

TEST(ImpSpan, GapStartsANewRun)
{
    CImpSpan span(2);
    // Sections 0 and 2 share a channel, so section 0 counts 4 m wide and leaves a 2 m gap.
    setUp(span, {2, 2, 2}, {1, 2, 1});
    span.iCreateSwaths(0.0);
    std::set<std::uint32_t> patterns;
    for (const CSwath* s : allSwaths(span))
        patterns.insert(s->uiGetOnPattern());
    EXPECT_EQ(patterns, (std::set<std::uint32_t>{0b001, 0b010, 0b100, 0b110}));
    EXPECT_DOUBLE_EQ(span.dGetSectionPosition(1) - span.dGetSectionPosition(0), 4.0);
    EXPECT_EQ(span.pclGetSwath(0b001)->uiGetSectionMask(), 0b001U); // no neighbour across the gap
}

TEST(ImpSpan, SwathPlacementAndActivity)
{
    CImpSpan span(1);
    setUp(span, {2, 2, 2}, {1, 2, 3}, 0.0F, 1.5F);
    span.iCreateSwaths(0.5);            // moved 0.5 m back
    activate(span, 0b001, origin, 0.0); // heading east, only section 0 fed
    const CSwath* left = span.pclGetSwath(0b001);
    EXPECT_NEAR(left->m_dCenterX, 101.0, 1e-9);
    EXPECT_NEAR(left->m_dCenterY, 202.0, 1e-9); // section 0 is the leftmost
    EXPECT_NEAR(left->m_dEndAY, 203.0, 1e-9);
    EXPECT_NEAR(left->m_dEndBY, 201.0, 1e-9);
    EXPECT_TRUE(left->bIsActive());
    EXPECT_FALSE(left->bIsRightSide());
    EXPECT_TRUE(span.pclGetSwath(0b100)->bIsRightSide());
    EXPECT_EQ(span.iGetSide(), 1);
    double x = 0;
    double y = 0;
    EXPECT_DOUBLE_EQ(span.dGetActiveCenter(&x, &y), 2.0);
    EXPECT_NEAR(y, 202.0, 1e-9);

    // A single section is active only when it is on and both its neighbours are off.
    activate(span, 0b111, origin, 0.0);
    EXPECT_FALSE(span.pclGetSwath(0b010)->bIsActive());
    EXPECT_TRUE(span.pclGetSwath(0b111)->bIsActive());
    activate(span, 0b010, origin, 0.0);
    EXPECT_TRUE(span.pclGetSwath(0b010)->bIsActive());
    EXPECT_FALSE(span.pclGetSwath(0b011)->bIsActive());
    EXPECT_EQ(span.iGetSide(), 2); // centred counts as right
    activate(span, 0, origin, 0.0);
    EXPECT_EQ(span.iGetSide(), 0);
    EXPECT_DOUBLE_EQ(span.dGetActiveCenter(&x, &y), 6.0); // the full swath
    activate(span, 0b101, origin, 0.0);
    EXPECT_EQ(span.iGetSide(), 3);

    // A negative correction moves the swaths ahead, also on a later build.
    span.iCreateSwaths(-0.5);
    activate(span, 0b001, origin, 0.0);
    EXPECT_NEAR(span.pclGetSwath(0b001)->m_dCenterX, 102.0, 1e-9);
    span.iCreateSwaths(0.5);
    activate(span, 0b001, origin, 0.0);
    EXPECT_NEAR(span.pclGetSwath(0b001)->m_dCenterX, 101.0, 1e-9);
}

TEST(ImpSpan, AutoHoldInnerPointsSkipAfterAFalseVerdict)
{
    CImpSpan span(1);
    setUp(span, {3, 3}, {1, 2});
    span.iCreateSwaths(0.0);
    span.vSetAutoHoldMode(4, -2.0);
    EXPECT_TRUE(span.bIsInverted());
    EXPECT_FLOAT_EQ(span.fGetHoldLimit(), 1.0F);
    activate(span, 0b11, origin, std::numbers::pi / 2); // heading north: left is west

    // Mode 4 goes to single-section swaths: two points each, inner A then inner B.
    span.vStartAHCycle();
    double x = 0;
    double y = 0;
    std::vector<std::pair<std::uint32_t, double>> visited;
    for (std::uint32_t p = span.uiGetNextAHPos(x, y); p != 0; p = span.uiGetNextAHPos(x, y))
    {
        visited.emplace_back(p, x);
        // Section 0 (west): yes to both points; section 1: no to its first point.
        span.vReportAHVerdict(p, p == 0b01);
    }
    ASSERT_EQ(visited.size(), 3U);
    EXPECT_EQ(visited[0].first, 0b10U);                      // list head: the last swath made
    EXPECT_NEAR(visited[0].second, 100.0 + 1.5 - 1.0, 1e-9); // inner A: a third of 3 m left of centre
    EXPECT_EQ(visited[1].first, 0b01U);
    EXPECT_EQ(visited[2].first, 0b01U);
    EXPECT_NEAR(visited[2].second, 100.0 - 1.5 + 1.0, 1e-9); // inner B
    EXPECT_EQ(span.uiGetStatus(), 0b10U);                    // section 0 held off
    EXPECT_EQ(span.uiGetNextAHPos(x, y), 0U);                // nothing more until a new cycle

    // The hold value moves by a quarter per cycle and stays within the limit.
    for (int i = 0; i < 10; ++i)
    {
        span.vStartAHCycle();
        while (span.uiGetNextAHPos(x, y) != 0)
        {
        }
        EXPECT_LE(std::fabs(span.fGetHoldValue()), 1.0F);
    }
    EXPECT_FLOAT_EQ(span.fGetHoldValue(), 1.0F); // inverted: up while any section is on
}

TEST(ImpSpan, AutoHoldOnTheFullSwathCentre)
{
    CImpSpan span(1);
    setUp(span, {2, 2}, {1, 2});
    span.iCreateSwaths(0.0);
    span.vSetAutoHoldMode(1, 0.6);
    activate(span, 0b11, origin, 0.0);
    double x = 0;
    double y = 0;
    span.vStartAHCycle();
    ASSERT_EQ(span.uiGetNextAHPos(x, y), 0b11U);
    EXPECT_NEAR(x, 100.0, 1e-9);
    EXPECT_NEAR(y, 200.0, 1e-9);
    span.vReportAHVerdict(0b11, true);
    EXPECT_EQ(span.uiGetNextAHPos(x, y), 0U);
    EXPECT_EQ(span.uiGetStatus(), 0U);
    EXPECT_FLOAT_EQ(span.fGetHoldValue(), 0.25F);
    span.vStartAHCycle();
    span.uiGetNextAHPos(x, y);
    span.vReportAHVerdict(0b11, true);
    span.uiGetNextAHPos(x, y);
    EXPECT_FLOAT_EQ(span.fGetHoldValue(), 0.3F); // clamped to half of 0.6
}

TEST(ImpSpan, ReceivedDataStates)
{
    CImpSpan span(3);
    CImpSpan::SStaticSpanData s;
    s.iSpanSections = 2;
    s.afWidths[0] = 3.0F;
    s.afWidths[1] = 4.0F;
    s.afWidths[5] = 9.0F; // beyond the count: dropped
    const unsigned long changes = CImpSpan::ulStatusChanges();
    span.iSetStatSpanData(&s);
    CImpSpan::SStaticSpanData out;
    ASSERT_EQ(span.iGetStatSpanData(&out), 0);
    EXPECT_EQ(out.iDataState, CImpSpan::I_NEW_DATA);
    EXPECT_EQ(out.afWidths[5], 0.0F);
    EXPECT_EQ(span.uiGetStatus(), 0b11U);
    EXPECT_EQ(CImpSpan::ulStatusChanges(), changes + 1);
    s.afWidths[1] = 4.005F; // within 0.01: unchanged
    span.iSetStatSpanData(&s);
    EXPECT_EQ(span.iGetStatSpanData(&out), 0);
    s.afWidths[1] = 4.5F;
    span.iSetStatSpanData(&s);
    EXPECT_EQ(span.iGetStatSpanData(&out), 1); // changed, not new

    CImpSpan::SSpanOffsetData o;
    o.ucOrigin = 'L';
    span.iSetSpanOffsetData(&o);
    CImpSpan::SSpanOffsetData oo;
    EXPECT_EQ(span.iGetSpanOffsetData(&oo), 0);
    o.fLateral = 0.005F;
    span.iSetSpanOffsetData(&o);
    EXPECT_EQ(span.iGetSpanOffsetData(&oo), 0);
    o.fLateral = 1.0F;
    span.iSetSpanOffsetData(&o);
    EXPECT_EQ(span.iGetSpanOffsetData(&oo), 1);

    CImpSpan::SDynamicSpanData d;
    EXPECT_EQ(span.iGetDynSpanData(&d), 1);
}

TEST(ImpSpan, ChannelsWidthsAndCentreShift)
{
    CImpSpan span(1);
    setUp(span, {1, 2, 3, 4}, {1, 2, 3, 4});
    EXPECT_EQ(span.iSetSectionChannel(0b11, 1), 1);
    EXPECT_EQ(span.iSetSectionChannel(1, 0b11), 1);
    EXPECT_EQ(span.iSetSectionChannel(0, 1), 1);
    EXPECT_EQ(span.iGetSectionChannel(3), 3);
    EXPECT_EQ(span.iGetSectionChannel(9), 0);
    EXPECT_EQ(span.iGetChannelSection(4), 4);
    EXPECT_EQ(span.iGetChannelSection(5), 0);

    struct Case
    {
        std::uint32_t channels;
        float total, shift;
    };
    const Case cases[] = {
        {0b1111, 10, 0},
        {0b0110, 5, 0.5F - 2.0F}, // section 0 unfed on one end, section 3 on the other
        {0b1000, 4, 0.5F + 1.0F + 1.5F},
        {0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CImpSpan::SDynamicSpanData d;
        d.uiActiveChannels = c.channels;
        span.iSetDynSpanData(&d, true, false);
        EXPECT_FLOAT_EQ(d.fTotalWidth, c.total);
        EXPECT_FLOAT_EQ(d.fCenterShift, c.shift);
        EXPECT_FLOAT_EQ(span.fWidth(0), c.total);
    }
    EXPECT_FLOAT_EQ(span.fWidth(1), 1.0F);
    EXPECT_FLOAT_EQ(span.fWidth(4), 4.0F); // sections counted from 1, the last included

    char name[8];
    span.vGetName(name, 5);
    EXPECT_STREQ(name, "");
    span.vSetName("Front boom");
    span.vGetName(name, 5);
    EXPECT_STREQ(name, "Front");
}

TEST(ImpSpanDeath, CallerErrors)
{
    EXPECT_DEATH(CImpSpan(0), "0 < iSpanNumber");
    EXPECT_DEATH(CImpSpan(9), "CDefine::I_MAX_SPANS >= iSpanNumber");
    CImpSpan span(1);
    EXPECT_EQ(span.iCreateSwaths(0.0), 1); // no sections
    CImpSpan::SStaticSpanData s;
    s.iSpanSections = 2;
    s.afWidths[0] = s.afWidths[1] = 1.0F;
    span.iSetStatSpanData(&s);
    EXPECT_DEATH(span.iCreateSwaths(0.0), "m_iChannelMask");
    s.iSpanSections = 32;
    EXPECT_DEATH(span.iSetStatSpanData(&s), "pstData->iSpanSections < CDefine::I_MAX_SEGMENTS");
}
