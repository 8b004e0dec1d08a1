// The pop-up listener: GPS quality changes with their icons, the steering controller's disengage
// and engage-refusal reasons, and the end of a next row; the two kept messages shown again and
// again without being made anew.
#include "../Controllers/ArbiterFixture.h"

#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/GpsNotifier.h"
#include "Model/FieldModelGuidance.h"
#include "Screens/PopupListener.h"
#include "Widgets/COverlayTimer.h"
#include "Widgets/ImageCache.h"
#include "Common/ScreenMetrics.h"

namespace PopupListenerTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::guidancePart;
using QMPopupListener::PopupListener;

namespace
{

// Each test fires the hardware's own signals by hand and then looks at what the overlay manager
// holds. The kept messages are closed between cases, so one case's pop-up can't be taken for the
// next one's.
class Popups : public ArbiterTest::Fixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first and the listener after it; TearDown() runs the other way
        // round, so the listener goes while what the base fixture made is still there.
        ArbiterTest::Fixture::SetUp();
        listener = std::make_unique<PopupListener>();
    }
    void TearDown() override
    {
        listener.reset();
        ArbiterTest::Fixture::TearDown();
    }

    static void vQuality(int q)
    {
        emit LibPlatformHardware::gpsNotifier()->ggaQualityChanged(q);
        vPasses();
    }
    // The braces zero the fields that are not named here, so only the kind and the cause differ
    // between events.
    static void vSteer(uint16_t kind, uint32_t cause)
    {
        CantrelProtocol::SDisengageInfo info;
        info.usEventType = kind;
        info.ulCause = cause;
        emit VaxmorModules::autoSteer()->disengageInfoChanged(info);
        vPasses();
    }
    // Asks the overlay manager and not the widget, so a message that exists but was never queued
    // counts as not shown.
    static bool bShown(CPopupMessage* m) { return COverlayManager::pclGetInstance()->bIsManaged(m); }
    static void vClose(CPopupMessage* m)
    {
        COverlayManager::pclGetInstance()->vForceClose(m);
        vPasses();
    }
    // Takes the expected icon through the same image cache and at the large icon size, so it can
    // be compared with the form's pixmap pixel for pixel.
    static QImage icon(const char* colour)
    {
        return ImageCache::pixmap(QString(":/images/status_gps_%1.svg").arg(colour),
                                  Quenmark::Common::largeIconSize())
            .toImage();
    }

    std::unique_ptr<PopupListener> listener;
};

TEST_F(Popups, GpsQualityChangesNameBothQualities)
{
    // The message is there before any event. The pointer is taken once and compared again at the
    // end, which shows that closing neither deletes nor replaces it.
    CPopupMessage* m = listener->gpsMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(bShown(m)) << "made without being queued";
    struct SCase
    {
        int quality;
        const char* text;
        const char* colour;
    };
    // The cases form a chain and can't be reordered: each text names the quality left by the case
    // before. The first starts from "No GPS", then 5 gives "GPS to Float RTK". Quality 9 has no
    // name and reads as its number, both as the new and as the old quality.
    const SCase cases[] = {{1, "No GPS to GPS", "yellow"},  {5, "GPS to Float RTK", "green"},
                           {4, "Float RTK to RTK", "green"}, {9, "RTK to 9", "green"},
                           {0, "9 to No GPS", "red"},        {6, "No GPS to DR", "green"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.quality);
        vQuality(c.quality);
        ASSERT_TRUE(bShown(m));
        EXPECT_EQ(m->pclGetForm()->title(), "GPS quality changed");
        EXPECT_EQ(m->pclGetForm()->text().toStdString(), c.text);
        EXPECT_EQ(m->pclGetForm()->pixmap(true).toImage(), icon(c.colour));
        vClose(m);
    }
    // The last case left the quality at 6, so this is a repeat and not a change.
    vQuality(6);
    EXPECT_FALSE(bShown(m)) << "the same quality again tells nothing";
    EXPECT_EQ(listener->gpsMessage(), m) << "kept, not deleted on close";
}

TEST_F(Popups, KeptMessagesCloseByTheirOwnTimes)
{
    struct SCase
    {
        const char* name;
        std::function<void()> event;
        std::function<CPopupMessage*(PopupListener&)> message;
        int seconds;
    };
    // The event helpers are static, so these lambdas need no capture; the listener is handed in
    // because each test has its own.
    const SCase cases[] = {
        {"gps", [] { vQuality(2); }, [](PopupListener& l) { return l.gpsMessage(); }, 3},
        {"steering", [] { vSteer(2, 0); }, [](PopupListener& l) { return l.steeringMessage(); }, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.event();
        CPopupMessage* m = c.message(*listener);
        ASSERT_TRUE(bShown(m));
        // Stops 100 ms short of the closing time, and the later 200 ms step lands 100 ms past it:
        // for the three-second message, 2900 ms still shows it and 3100 ms does not.
        clock.advance(std::chrono::milliseconds(c.seconds * 1000 - 100));
        // The time is moved by hand, so the overlay timers that have come due must be fired by
        // hand too.
        COverlayTimer::iFireDue();
        vPasses();
        EXPECT_TRUE(bShown(m));
        clock.advance(std::chrono::milliseconds(200));
        COverlayTimer::iFireDue();
        vPasses();
        EXPECT_FALSE(bShown(m));
    }
}

TEST_F(Popups, SteeringReasonsByKindAndLowestCause)
{
    CPopupMessage* m = listener->steeringMessage();
    const char* off = "Auto Steering Disengage";
    const char* refused = "Auto Steering Engage Attempt Failed";
    struct SCase
    {
        uint16_t kind;
        uint32_t cause;
        const char* title; // null: no message
        const char* text;
    };
    // With several cause bits set the lowest one picks the text: 0x12 is 0x02 and 0x10, and it
    // reads as minimum speed, not as the "Reverse" that 0x10 gives alone. Likewise 0x180 reads as
    // 0x80 and not as the turn rate error of 0x100. Cause 0x40 still shows a message, with an
    // empty text, while cause 0x800, the unlisted kind 5 and a refusal without a cause show none.
    const SCase cases[] = {
        {3, 0x12, off, "Below minimum speed activated disengage."},
        {4, 0x08, refused, "Steering wheel turning prevented engage attempt."},
        {2, 0x00, off, "Foot switch activated disengage."},
        {3, 0x01, off, "Maximum speed exceeded activated disengage."},
        {9, 0x400, refused, "Steering wheel error prevented engage attempt."},
        {4, 0x20, refused, "Auto Steering not receiving valid navigation information."},
        {3, 0x40, off, ""},
        {3, 0x180, off, "Auto Steering test mode activated disengage."},
        {4, 0x204, refused, "Seat switch or transport switch prevented engage attempt."},
        {4, 0x00, nullptr, nullptr},
        {3, 0x800, nullptr, nullptr},
        {5, 0x01, nullptr, nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.cause);
        vSteer(c.kind, c.cause);
        if (c.title == nullptr)
        {
            // This tells something only because each shown case ends in vClose(); a message left
            // open would still be managed here.
            EXPECT_FALSE(bShown(m));
            continue;
        }
        ASSERT_TRUE(bShown(m));
        EXPECT_EQ(m->pclGetForm()->title().toStdString(), c.title);
        EXPECT_EQ(m->pclGetForm()->text().toStdString(), c.text);
        vClose(m);
    }
}

TEST_F(Popups, EngagedClosesTheSteeringMessage)
{
    CPopupMessage* m = listener->steeringMessage();
    vSteer(3, 0x10);
    ASSERT_TRUE(bShown(m));
    EXPECT_EQ(m->pclGetForm()->text(), "Reverse activated disengage.");
    // A new event while shown updates it in place.
    vSteer(4, 0x100);
    EXPECT_EQ(m->pclGetForm()->text(), "Turn rate error prevented engage attempt.");
    // The second event changed the open message and queued no other behind it.
    EXPECT_EQ(COverlayManager::pclGetInstance()->pending().size(), 0);
    // Kind 0 reports that steering is engaged, which takes the message away. The wait below allows
    // for a close that is not done at once.
    vSteer(0, 0);
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents();
            return !bShown(m);
        }));
    EXPECT_EQ(listener->steeringMessage(), m);
}

TEST_F(Popups, EndOfNextRowOnlyUnderNextRow)
{
    // The same "guidance ended" signal is sent under an AB pattern first, where it must stay
    // silent. Under the next-row pattern only the change to false warns; the change to true does
    // not.
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    emit FieldApplicationModel::guidancePart().haveGuidanceChanged(false);
    vPasses();
    EXPECT_EQ(overlay(), nullptr);

    guidancePart().setGuidancePattern(Guidance::I_PATTERN_NEXTROW);
    emit FieldApplicationModel::guidancePart().haveGuidanceChanged(true);
    vPasses();
    EXPECT_EQ(overlay(), nullptr);
    emit FieldApplicationModel::guidancePart().haveGuidanceChanged(false);
    vPasses();
    EXPECT_EQ(text(), "NextRow guidance has ended for the current row.");
    EXPECT_EQ(formOf(overlay())->title(), "Warning");
}

} // namespace

}  // namespace PopupListenerTestFile
