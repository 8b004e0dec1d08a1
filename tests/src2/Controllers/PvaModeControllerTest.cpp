// The section-automation mode's one owner: both mode keys tap between Manual and Auto and hold to
// AllOn through the same rules, differ only where they always did (when the mode to return to is
// taken, the log's wording, whether AllOn is logged), and a forced Manual logs nothing.
#include "Controllers/PvaModeController.h"
#include "Model/FieldModelBoom.h"
#include "TextPattern.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PvaModeControllerTestFile {

using FieldApplicationModel::AllOn;
using FieldApplicationModel::Auto;
using FieldApplicationModel::Manual;
using FieldApplicationModel::PvaMode;
using Key = PvaModeController::Key;

namespace
{

class PvaModes : public ::testing::Test
{
protected:
    FieldModelBoom& boom() { return FieldApplicationModel::boomPart(); }

    // Down, then a second for the hold, then up unless told not to.
    void hold(Key key, bool release = true)
    {
        modes.keyDown(key);
        QSignalSpy fired(modes.holdTimer(key), &QTimer::timeout);
        ASSERT_TRUE(fired.wait(5000));
        if (release)
            modes.keyUp(key);
    }

    // Every mode line of the captured log: who changed it, and to what.
    static std::vector<std::string> lines(const std::string& out)
    {
        static const TestEnv::CTextPattern line(
            R"(\$DUDO,(User|Remote button) changed PVA mode to (\w+),t=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\n)");
        std::vector<std::string> found;
        for (const TestEnv::CTextPattern::Match& m : line.all(out))
            found.push_back(m[1] + " " + m[2]);
        return found;
    }

    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app{argc, argv};
    PvaModeController& modes = pvaModeController();
};

} // namespace

TEST_F(PvaModes, ATapSwapsManualAndAutoAndInAllOnEachKeyKeepsItsOwnRule)
{
    struct SCase
    {
        Key key;
        PvaMode before;
        PvaMode after;
        const char* line;
    } cases[] = {
        {Key::Panel, Manual, Auto, "User Auto"},
        {Key::Panel, Auto, Manual, "User Manual"},
        // Before any hold the panel's key returns to Manual.
        {Key::Panel, AllOn, Manual, "User Manual"},
        {Key::Remote, Manual, Auto, "Remote button Auto"},
        {Key::Remote, Auto, Manual, "Remote button Manual"},
        // The remote key returns to the mode it found when it went down.
        {Key::Remote, AllOn, AllOn, "Remote button AllOn"},
    };
    for (const SCase& c : cases)
    {
        boom().setPvaMode(c.before);
        testing::internal::CaptureStdout();
        modes.keyDown(c.key);
        EXPECT_TRUE(modes.holdTimer(c.key)->isActive());
        EXPECT_EQ(modes.mode(), c.before);
        modes.keyUp(c.key);
        EXPECT_FALSE(modes.holdTimer(c.key)->isActive());
        EXPECT_EQ(modes.mode(), c.after) << c.line;
        EXPECT_EQ(lines(testing::internal::GetCapturedStdout()), std::vector<std::string>{c.line});
    }
}

TEST_F(PvaModes, HoldingEitherKeyGivesAllOnUntilReleaseThenTheEarlierMode)
{
    EXPECT_EQ(modes.holdTimer(Key::Panel)->interval(), 1000);
    EXPECT_EQ(modes.holdTimer(Key::Remote)->interval(), 1000);
    QSignalSpy changes(&boom(), &FieldModelBoom::pvaModeChanged);

    boom().setPvaMode(Auto);
    testing::internal::CaptureStdout();
    hold(Key::Panel, false);
    EXPECT_EQ(modes.mode(), AllOn);
    EXPECT_FALSE(modes.holdTimer(Key::Panel)->isActive());
    modes.keyUp(Key::Panel);
    EXPECT_EQ(modes.mode(), Auto);
    hold(Key::Remote, false);
    EXPECT_EQ(modes.mode(), AllOn);
    modes.keyUp(Key::Remote);
    EXPECT_EQ(modes.mode(), Auto);
    // Only the panel's key logs reaching AllOn.
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"User AllOn", "User Auto", "Remote button Auto"}));
    EXPECT_EQ(changes.count(), 5); // Auto, AllOn, Auto, AllOn, Auto

    // AllOn from elsewhere: a panel tap goes back to what its last hold found.
    boom().setPvaMode(AllOn);
    modes.keyDown(Key::Panel);
    modes.keyUp(Key::Panel);
    EXPECT_EQ(modes.mode(), Auto);
}

TEST_F(PvaModes, AForcedManualEndsAnyModeSilentlyAndAReleaseAfterItTogglesAsUsual)
{
    boom().setPvaMode(Auto);
    testing::internal::CaptureStdout();
    hold(Key::Remote, false);
    ASSERT_EQ(modes.mode(), AllOn);
    modes.forceManual();
    EXPECT_EQ(modes.mode(), Manual);
    EXPECT_TRUE(lines(testing::internal::GetCapturedStdout()).empty());
    // The key still down comes up into Manual: a release toggles what it finds.
    testing::internal::CaptureStdout();
    modes.keyUp(Key::Remote);
    EXPECT_EQ(modes.mode(), Auto);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()), std::vector<std::string>{"Remote button Auto"});
}

} // namespace PvaModeControllerTestFile
