// The boundary arbitrator and the boundary status cell: the buttons' rules, the keep-or-delete
// question with the bounded area, the file rewrite after every answer, the rejected region, the
// job stop, and the three area lines.
#include "ArbiterFixture.h"
#include "OperatorRecorder.h"
#include "ShotDir.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygon.h"
#include "Common/ScreenMetrics.h"
#include "ConfigSettings/CultureSettings.h"
#include "Controllers/BoundaryArbitrator.h"
#include "Define/CKeyword.h"
#include "Model/BoundedRegion.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelPosition.h"
#include "Screens/BoundaryStatusInfoWidget.h"
#include "TestEnv.h"
#include "Widgets/QuenmarkPushButton.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <cmath>

#include <unistd.h>

namespace BoundaryArbitratorTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boundariesPart;
using QMBoundaryArbitrator::BoundaryArbitrator;
using QMBoundaryArbitrator::arbitrator;

namespace
{

constexpr double kE0 = ModelTest::kE0;
constexpr double kN0 = ModelTest::kN0;

// Two ways of moving are used here: fix() and circle() place the vehicle at chosen coordinates,
// while the inherited drive steps it along a straight line. The circle gives a boundary that
// closes and encloses an area; the straight line serves to obtain GPS, or to mark a region that
// must be refused.
class Boundary : public ArbiterTest::Fixture
{
protected:
    void SetUp() override
    {
        ArbiterTest::Fixture::SetUp();
        // The area texts are expected in hectares, so the unit is set before each test; the status
        // cell test switches it to acres on the way.
        ConfigSettings::Culture::metric()->setValue(true);
        arbitrator(); // listens to the model from now on
    }

    void fix(double east, double north)
    {
        // The clock and the time stamped on the fix advance by the same 100 ms, which keeps the
        // two in step from one fix to the next.
        clock.advance(std::chrono::milliseconds(100));
        m_ms += 100;
        model().updatePosition(ModelTest::fixAt(east, north, m_ms), 2, 138, 100, false);
    }

    // Round a circle of 30 m at 10 m/s from the angle a (radians), the given number of fixes.
    double circle(double a, int fixes)
    {
        for (int i = 0; i < fixes; ++i)
        {
            // A turn of 1/30 rad on a 30 m radius is 1 m of arc, so one fix every 100 ms gives the
            // 10 m/s. The angle decreases, so the path runs clockwise. The caller passes the
            // returned angle back in to continue without a jump.
            a -= 1.0 / 30.0;
            fix(kE0 + 30.0 * std::cos(a), kN0 + 30.0 * std::sin(a));
        }
        return a;
    }

    // The field boundary marked round the circle through the button, until it closes itself.
    void markCircle()
    {
        // Ten fixes come first because Mark is greyed until there is GPS. The returned angle is
        // then carried through the loop so that the recorded track is one unbroken arc.
        double a = circle(0.0, 10);
        arbitrator()->startExtBoundary();
        ASSERT_TRUE(model().boundariesPart().boundaryCollectionActive(FAM::External));
        // A full turn is 2 * pi * 30, about 188 fixes of 1 m, so the limit of 1000 is reached only
        // if the boundary fails to close. The assertion after the loop then reports it instead of
        // the test hanging.
        for (int i = 0; i < 1000 && model().boundariesPart().boundaryCollectionActive(); ++i)
            a = circle(a, 1);
        ASSERT_FALSE(model().boundariesPart().boundaryCollectionActive());
        vPasses();
    }

    static std::unique_ptr<CPolygon> rect(unsigned id, int side, double x0, double y0, double w, double h)
    {
        auto p = std::make_unique<CPolygon>(0, 0);
        p->vSetID(id);
        p->vSetSide(side);
        // The corners are offsets in metres from the test origin, listed counterclockwise from the
        // lower left. The first one is not repeated at the end; vClose() completes the ring.
        for (const xy& q : {xy(x0, y0), xy(x0 + w, y0), xy(x0 + w, y0 + h), xy(x0, y0 + h)})
            p->vAddElement(CPosition(CDefine::UTM, xyz(kE0 + q.x, kN0 + q.y, 0.0), timeval{}, CDefine::NOZONE,
                                     CDefine::NOQUADRANT));
        p->vClose();
        return p;
    }

    // A loaded field of w x h metres with the given holes of 10 x 10 m.
    static void vLoadField(double w, double h, int holes, double holeSide = 10.0)
    {
        auto s = std::make_unique<CGeoObjectSet>(0, 0);
        s->vSetFileType(CKeyword::I_FT_BND);
        s->vAppendElement(rect(1, CPolygon::I_SIDE_EXTERIOR, 0.0, 0.0, w, h));
        // Identifiers continue from the exterior's 1, so holes get 2, 3 and so on. Holes start 30
        // m apart: with the default side the fifth one spans x = 130 to 140 and still fits in the
        // 200 m wide field. A larger holeSide is meant for a single hole, as two would overlap
        // beyond 30 m.
        for (int i = 0; i < holes; ++i)
            s->vAppendElement(rect(static_cast<unsigned>(2 + i), CPolygon::I_SIDE_INTERIOR, 10.0 + 30.0 * i, 10.0,
                                   holeSide, holeSide));
        // Ownership of the set passes to the model here, so a later call replaces the region
        // rather than adding to it.
        boundariesPart().switchBoundedRegionData(std::move(s), nullptr);
    }

    std::string enabled() const
    {
        BoundaryArbitrator* b = arbitrator();
        std::string out;
        // Names are appended in the order of the calls below, and the expected strings depend on
        // that order. A button that is shown but disabled keeps its name with "(grey)", so hidden
        // and greyed can be told apart.
        auto add = [&out](bool shown, bool disabled, const char* name)
        {
            if (shown)
                out += std::string(out.empty() ? "" : " ") + name + (disabled ? "(grey)" : "");
        };
        add(b->showMarkExtBoundary(), b->disableMarkExtBoundary(), "MarkExt");
        add(b->showCancelExtBoundary(), b->disableCancelExtBoundary(), "CancelExt");
        add(b->showFinishExtBoundary(), b->disableFinishExtBoundary(), "FinishExt");
        add(b->showDeleteBoundaries(), b->disableDeleteBoundaries(), "Delete");
        add(b->showMarkIntBoundary(), b->disableMarkIntBoundary(), "MarkInt");
        add(b->showCancelIntBoundary(), b->disableCancelIntBoundary(), "CancelInt");
        add(b->showFinishIntBoundary(), b->disableFinishIntBoundary(), "FinishInt");
        return out;
    }

    int m_ms = 36000000;
};

TEST(BoundaryAreaText, DecimalsAndUnits)
{
    QLocale::setDefault(QLocale::c());
    struct SCase
    {
        double m2;
        bool metric;
        const char* text;
    };
    // The decimals follow the size: two up to and including 100 ha, one above that, none above
    // 1000 ha. The choice is made before rounding, so 9999999 m2 is 999.9999 ha and prints as
    // 1000.0, while 10000001 m2 prints as 1000. A negative area loses its sign, and 12.5 ha times
    // 2.471 gives the 30.89 ac.
    const SCase cases[] = {
        {125000.0, true, "Area bounded = 12.50 ha"},   {125000.0, false, "Area bounded = 30.89 ac"},
        {-125000.0, true, "Area bounded = 12.50 ha"},  {1000000.0, true, "Area bounded = 100.00 ha"},
        {1500000.0, true, "Area bounded = 150.0 ha"},  {15000000.0, true, "Area bounded = 1500 ha"},
        {9999999.0, true, "Area bounded = 1000.0 ha"}, {10000001.0, true, "Area bounded = 1000 ha"}, {0.0, true, "Area bounded = 0.00 ha"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(BoundaryArbitrator::strAreaBounded(c.m2, c.metric).toStdString(), c.text) << c.m2;
}

TEST_F(Boundary, RulesFollowTheMarkingAndTheGps)
{
    EXPECT_EQ(enabled(), "MarkExt(grey)");
    drive.vDrive(5);
    EXPECT_EQ(enabled(), "MarkExt");
    arbitrator()->startExtBoundary();
    EXPECT_EQ(enabled(), "CancelExt FinishExt");
    // Losing GPS greys the two buttons but leaves the recording open, so marking can go on once a
    // fix returns.
    model().handleLostPosition();
    EXPECT_EQ(enabled(), "CancelExt(grey) FinishExt(grey)");
    arbitrator()->cancelMarkExtBoundary(); // nothing without GPS
    EXPECT_TRUE(model().boundariesPart().boundaryCollectionActive());
    drive.vDrive(1);
    arbitrator()->cancelMarkExtBoundary();
    EXPECT_FALSE(model().boundariesPart().boundaryCollectionActive());

    // With an exterior in place the panel changes over: the exterior can no longer be marked, only
    // deleted, and holes may be added. Four holes still leave room for a fifth.
    vLoadField(200.0, 100.0, 4);
    EXPECT_EQ(enabled(), "Delete MarkInt");
    arbitrator()->startIntBoundary();
    EXPECT_EQ(enabled(), "CancelInt FinishInt");
    arbitrator()->cancelMarkIntBoundary();
    model().handleLostPosition();
    EXPECT_EQ(enabled(), "Delete MarkInt(grey)") << "delete stays enabled without GPS";
    vLoadField(200.0, 100.0, 5);
    EXPECT_EQ(enabled(), "Delete") << "no sixth hole";
}

TEST_F(Boundary, KeepOrDeleteAsksWithTheAreaAndRewritesTheFiles)
{
    // Delete has to come first. It leaves no region behind, so the second pass can mark an
    // exterior again; after Save the exterior could not be marked a second time.
    for (const int answer : {1, 0}) // Delete, then Save
    {
        SCOPED_TRACE(answer);
        vWriteJobFile("boundaries.bnd", "before");
        markCircle();
        auto* q = qobject_cast<CPopupQuery*>(overlay());
        ASSERT_NE(q, nullptr);
        // The region is already in the model while the question is open, which is why its area can
        // be read before the answer. An ideal circle of 30 m radius holds about 2827 m2, or 0.28
        // ha, so the text has two decimals.
        const double area = boundariesPart().boundedRegion()->fieldArea();
        ASSERT_GT(area, 2000.0);
        const QString expected = QString("Area bounded = %1 ha\n\nWould you like to save the marked boundary?")
                                     .arg(area * 0.0001, 0, 'f', 2);
        EXPECT_EQ(q->pclGetForm()->text(), expected);
        EXPECT_EQ(q->pclGetForm()->pclGetButton(0)->text(), "Save");
        EXPECT_EQ(q->pclGetForm()->pclGetButton(1)->text(), "Delete");
        EXPECT_EQ(jobFile("boundaries.bnd"), "before") << "nothing is saved before the answer";
        vAnswer(answer);
        // The marker text must be gone after either answer: Delete rewrites the file as well, so
        // that it matches the model.
        EXPECT_NE(jobFile("boundaries.bnd"), "before");
        EXPECT_EQ(boundariesPart().haveValidBoundedRegion(), answer == 0);
    }
    EXPECT_NE(jobFile("boundaries.bnd").find("$SDATA"), std::string::npos);
}

TEST_F(Boundary, DeleteAllAsksAndRewritesEvenOnNo)
{
    vLoadField(200.0, 100.0, 1);
    // No comes first because it keeps the region, which the second pass needs in order to have
    // something to delete.
    for (const int answer : {1, 0}) // No, then Yes
    {
        SCOPED_TRACE(answer);
        vWriteJobFile("boundaries.bnd", "before");
        arbitrator()->deleteBoundaries();
        vPasses();
        EXPECT_EQ(text(), "This will permanently delete all acquired boundaries.  Do you want to proceed?");
        // The answer is the button's index, 0 for Yes and 1 for No.
        vAnswer(answer == 1 ? 1 : 0);
        EXPECT_NE(jobFile("boundaries.bnd"), "before");
    }
    EXPECT_FALSE(boundariesPart().haveValidBoundedRegion());
}

TEST_F(Boundary, RejectedRegionIsToldAndNotSaved)
{
    vWriteJobFile("boundaries.bnd", "before");
    drive.vDrive(5);
    arbitrator()->startExtBoundary();
    // Three steps in a straight line enclose no area, so finishing the boundary yields a region
    // the model refuses. No keep-or-delete question follows, only the message.
    drive.vDrive(3);
    arbitrator()->finishExtBoundary();
    vPasses();
    EXPECT_EQ(text(), "Invalid region was marked.  Boundary not added.");
    EXPECT_EQ(jobFile("boundaries.bnd"), "before");
    EXPECT_FALSE(boundariesPart().haveValidBoundedRegion());
}

// Without a screen the arbitrator asks and tells through the port and acts on the answer it gets.
TEST_F(Boundary, WithoutAScreenTheQuestionsAndMessagesGoThroughThePort)
{
    // With the overlay manager gone, the recorder takes its place as the receiver of questions and
    // messages. The same marking, deleting and rejecting are then repeated to show that the
    // outcome does not depend on a screen.
    COverlayManager::vDestroy();
    OperatorRecorder port;
    vWriteJobFile("boundaries.bnd", "before");
    markCircle();
    ASSERT_EQ(port.asked().size(), 1U);
    const Operator::Question& keep = port.asked()[0].question;
    EXPECT_FALSE(keep.title.has_value());
    EXPECT_TRUE(keep.text.endsWith("\n\nWould you like to save the marked boundary?")) << keep.text.toStdString();
    ASSERT_EQ(keep.answers.size(), 2U);
    EXPECT_EQ(keep.answers[0].text, "Save");
    EXPECT_EQ(keep.answers[1].text, "Delete");
    EXPECT_EQ(jobFile("boundaries.bnd"), "before");
    // An answer is given by the identifier carried in the question, not by its index as with the
    // overlay.
    ASSERT_TRUE(port.answer(keep.answers[1].id));
    EXPECT_FALSE(boundariesPart().haveValidBoundedRegion());
    EXPECT_NE(jobFile("boundaries.bnd"), "before");

    vLoadField(200.0, 100.0, 1);
    arbitrator()->deleteBoundaries();
    ASSERT_EQ(port.asked().size(), 2U);
    const Operator::Question& drop = port.asked()[1].question;
    ASSERT_EQ(drop.answers.size(), 2U);
    EXPECT_EQ(drop.answers[0].text, "Yes");
    EXPECT_TRUE(boundariesPart().haveValidBoundedRegion()) << "nothing happens before the answer";
    ASSERT_TRUE(port.answer(drop.answers[0].id));
    EXPECT_FALSE(boundariesPart().haveValidBoundedRegion());

    // The exterior was just deleted, so a new one may be started. The short straight track is
    // refused again, this time as a told message that expects no answer.
    drive.vDrive(5);
    arbitrator()->startExtBoundary();
    drive.vDrive(3);
    arbitrator()->finishExtBoundary();
    ASSERT_EQ(port.told().size(), 1U);
    const Operator::Message& told = port.told()[0];
    EXPECT_EQ(told.kind, Operator::Kind::Information);
    EXPECT_FALSE(told.title.has_value());
    EXPECT_EQ(told.text, "Invalid region was marked.  Boundary not added.");
    EXPECT_EQ(std::vector<float>({told.showFor, told.showForWhileOthersWait, told.giveUpAfter}),
              std::vector<float>({9.0F, 3.0F, 21.0F}));
}

TEST_F(Boundary, JobStopCancelsWithoutAQuestion)
{
    ArbiterTest::FakeJobManager jobs;
    arbitrator()->setJobManager(&jobs);
    double a = circle(0.0, 10);
    arbitrator()->startExtBoundary();
    // Sixty fixes cover 60 m of the roughly 188 m round the circle, so the boundary is still open
    // when the job stops.
    a = circle(a, 60);
    QSignalSpy added(&model(), &FieldApplicationModel::Model::boundaryAdded);
    jobs.vStop();
    vPasses();
    EXPECT_FALSE(model().boundariesPart().boundaryCollectionActive());
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(overlay(), nullptr);
    // The fake lives on this test's stack, so the arbitrator must let go of it before the test
    // ends.
    arbitrator()->setJobManager(nullptr);
}

// ---- the status cell ----

// screenshots/ in the build folder, beside tests/.
QString shotDir()
{
    return TestShots::dir("Controllers");
}

TEST_F(Boundary, StatusCellShowsTheThreeAreas)
{
    StatusBarWidgets::BoundaryStatusInfoWidget cell;
    cell.resize(Geometry::scaleWidth(160), Geometry::scaleHeight(60));
    cell.refresh();
    EXPECT_EQ(cell.label()->text(), "") << "hidden: not refreshed";
    cell.show();
    cell.refresh();
    EXPECT_EQ(cell.label()->text(), "Working Area: 0.00 ha\nField Area: 0.00 ha\nInternal Area: 0.00 ha");

    // 120 ha with a 25 ha hole: each line picks its own decimals.
    vLoadField(1200.0, 1000.0, 1, 500.0);
    // A hidden cell skips the refresh and keeps its old text, so the new field shows up only after
    // show() and another refresh.
    cell.hide();
    cell.refresh();
    EXPECT_EQ(cell.label()->text(), "Working Area: 0.00 ha\nField Area: 0.00 ha\nInternal Area: 0.00 ha");
    cell.show();
    cell.refresh();
    // 1200 x 1000 m is 120 ha and the hole of 500 x 500 m is 25 ha, which leaves 95 ha to work.
    // Only the field area exceeds 100 and drops to one decimal.
    EXPECT_EQ(cell.label()->text(), "Working Area: 95.00 ha\nField Area: 120.0 ha\nInternal Area: 25.00 ha");
    ConfigSettings::Culture::metric()->setValue(false);
    cell.refresh();
    // The decimals are chosen after conversion: 95 ha had two, but as 234.8 ac it is above 100 and
    // gets one.
    EXPECT_EQ(cell.label()->text(),
              "Working Area: 234.8 ac\nField Area: 296.5 ac\nInternal Area: 61.78 ac");

    auto* scroll = cell.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(scroll->widgetResizable());
    EXPECT_TRUE(scroll->widget()->property("hasBackground").toBool());
    EXPECT_EQ(cell.layout()->contentsMargins(), Quenmark::Common::defaultMargins());
    EXPECT_TRUE(cell.grab().save(shotDir() + "/BoundaryStatus_qvga.png"));
}

TEST(BoundaryStatusShot, Svga)
{
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    TestEnv::vFreshServices();
    // The display type is set before the application and the cell exist, so that the scaled sizes
    // below are those of the larger screen.
    Geometry::setDisplayType(Geometry::SVGA);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ConfigSettings::Culture::metric()->setValue(true);
    StatusBarWidgets::BoundaryStatusInfoWidget cell;
    cell.resize(Geometry::scaleWidth(160), Geometry::scaleHeight(60));
    cell.show();
    cell.refresh();
    EXPECT_EQ(cell.label()->text(), "Working Area: 0.00 ha\nField Area: 0.00 ha\nInternal Area: 0.00 ha");
    const QImage shot = cell.grab().toImage();
    EXPECT_EQ(shot.width(), Geometry::scaleWidth(160));
    // The text is drawn: the label's area holds more than its background colour.
    const QRect area = cell.label()->geometry().translated(cell.label()->parentWidget()->mapTo(&cell, QPoint()));
    const QImage label = shot.copy(area);
    // The top left pixel stands for the background, which holds as long as no text reaches that
    // corner. Each pixel of another colour counts as drawn text, and the threshold of 50 merely
    // tells text from an empty label.
    const QRgb background = label.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            inked += label.pixel(x, y) != background ? 1 : 0;
    EXPECT_GT(inked, 50);
    EXPECT_TRUE(shot.save(shotDir() + "/BoundaryStatus_svga.png"));
}

} // namespace

}  // namespace BoundaryArbitratorTestFile
