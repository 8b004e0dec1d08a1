// Every overlay kind drawn offscreen at the smallest and the largest screen class, saved as PNG in
// the build folder for people to look at; the checks are on the widget tree, not on pixels.
#include "OverlayFixture.h"

#include "Widgets/CFormWidget.h"
#include "Widgets/CHiddenPushButton.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/CSplashScreenOverlay.h"
#include "Widgets/CWaitMessage.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"

#include <QDir>
#include <QLabel>
#include <QPointer>

namespace
{
// One screen class to run all the drawings in.
struct ShotCase
{
    Geometry::DisplayTypes type;
    // Becomes part of the PNG name and of the test name, so it has to be unique and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
};

class OverlayScreenshot : public OverlayTest::Fixture, public testing::WithParamInterface<ShotCase>
{
protected:
    void SetUp() override { vStart(GetParam().type); }

    // Draws the window with the shown overlay and keeps it as a PNG.
    void vShoot(const char* kind)
    {
        // Outstanding layout and paint events are handled first, so the picture shows the finished
        // state.
        OverlayTest::vPasses();
        const QString dir = QStringLiteral(SV_WIDGETS_SHOT_DIR);
        // A failing ASSERT leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(QDir().mkpath(dir));
        // A warning on the small screen, for example, becomes overlay_warning_qvga.png.
        const QString file = QString("%1/overlay_%2_%3.png").arg(dir, kind, GetParam().name);
        const QPixmap shot = window->grab();
        ASSERT_TRUE(shot.save(file));
        // Reading the file back proves that it is a valid picture. The sizes agree only at a
        // device pixel ratio of 1, since the window counts logical pixels and the file real ones.
        EXPECT_EQ(QPixmap(file).size(), window->size());
    }

    // The shown overlay lies centred and whole on the back plane, and nothing else shows there.
    void vExpectCentred(COverlayInterface* overlay)
    {
        ASSERT_EQ(manager->pclGetCurrent(), overlay);
        QWidget* plane = manager->pclGetBackPlane();
        EXPECT_EQ(plane->geometry(), QRect(QPoint(0, 0), window->size()));
        EXPECT_TRUE(plane->rect().contains(overlay->geometry())) << overlay->width() << "x" << overlay->height();
        // An odd remainder is rounded down, so an overlay may lie half a pixel off the true
        // centre.
        EXPECT_EQ(overlay->pos(),
                  QPoint((plane->width() - overlay->width()) / 2, (plane->height() - overlay->height()) / 2));
        int visible = 0;
        for (QWidget* w : plane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            visible += w->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, 1);
    }

    // The form fills the overlay and holds its parts inside.
    void vExpectForm(COverlayInterface* overlay, CFormWidget* form, const QString& title, const QString& text)
    {
        // The overlay adds no border of its own around the form.
        EXPECT_EQ(overlay->size(), form->size());
        EXPECT_GE(form->width(), Quenmark::Common::baseScreenSize().width() / 2);
        EXPECT_EQ(form->title(), title);
        EXPECT_EQ(form->text(), text);
        for (QLabel* label : {form->titleLabel(), form->textLabel()})
        {
            // A form has no label for an empty title or text, so either pointer may be null.
            if (label)
            {
                // The label may sit deeper inside the form, so its corner is mapped to form
                // coordinates before the comparison.
                EXPECT_TRUE(form->rect().contains(QRect(label->mapTo(form, QPoint(0, 0)), label->size())));
            }
        }
        EXPECT_EQ(form->pixmap(true).size(), Quenmark::Common::messageIconSize());
    }
};

TEST_P(OverlayScreenshot, WarningMessage)
{
    // The message deletes itself when it is removed, and the QPointer then turns null instead of
    // dangling.
    QPointer<CPopupMessage> message =
        CPopupMessage::pclShowWarning("Tank level low: 50 l left in the main tank.", 9, 3, 21, 0);
    vExpectCentred(message);
    vExpectForm(message, message->pclGetForm(), "Warning", "Tank level low: 50 l left in the main tank.");
    // The touch cover lies over the whole message.
    EXPECT_EQ(message->pclGetCover()->geometry(), message->rect());
    vShoot("warning");
}

TEST_P(OverlayScreenshot, ErrorAndInformationMessages)
{
    QPointer<CPopupMessage> error =
        CPopupMessage::pclShowError("No GPS", "The GPS receiver does not answer.", 9, 3, 21, 0);
    vExpectCentred(error);
    vExpectForm(error, error->pclGetForm(), "No GPS", "The GPS receiver does not answer.");
    vShoot("error");
    // Forcing the close frees the screen at once. Otherwise the help message would queue behind
    // the error and vExpectCentred would find the wrong overlay.
    manager->vForceClose(error);
    CPopupMessage* help = CPopupMessage::pclShowInformation("Help", "Touch a section to switch it on or off.");
    vExpectCentred(help);
    vExpectForm(help, help->pclGetForm(), "Help", "Touch a section to switch it on or off.");
    vShoot("information");
}

TEST_P(OverlayScreenshot, YesNoCancelQuery)
{
    CPopupQuery* query = CPopupQuery::pclAskYesNoCancel("Job", "Save the changes to the job before closing it?",
                                                        CPopupMessage::iconPixmap(":/images/msg_warning.svg"), 1, 2, 3,
                                                        CPopupQuery::SOUND_NONE, 0);
    vExpectCentred(query);
    vExpectForm(query, query->pclGetForm(), "Job", "Save the changes to the job before closing it?");
    CFormWidget* form = query->pclGetForm();
    // Text and buttons are both mapped to the form, so that their positions can be compared.
    const QRect text(form->textLabel()->mapTo(form, QPoint(0, 0)), form->textLabel()->size());
    const char* labels[] = {"Yes", "No", "Cancel"};
    for (int i = 0; i < 3; ++i)
    {
        QuenmarkPushButton* button = form->pclGetButton(i);
        EXPECT_EQ(button->text(), labels[i]);
        EXPECT_TRUE(button->isVisible());
        // The width is a minimum, which leaves room for longer labels, whereas the height is
        // fixed.
        EXPECT_GE(button->width(), Quenmark::Common::scaledSize60x35().width());
        EXPECT_EQ(button->height(), Quenmark::Common::scaledSize60x35().height());
        const QRect r(button->mapTo(form, QPoint(0, 0)), button->size());
        EXPECT_TRUE(form->rect().contains(r));
        // QRect::bottom() is the last pixel row inside the label: a label at top 40 with height 20
        // ends at 59.
        EXPECT_GE(r.top(), text.bottom());
        if (i > 0)
        {
            // Together with the label check this fixes the order from left to right as Yes, No,
            // Cancel.
            EXPECT_GT(r.left(), form->pclGetButton(i - 1)->mapTo(form, QPoint(0, 0)).x());
        }
    }
    vShoot("query");
    manager->vForceClose(query);
}

TEST_P(OverlayScreenshot, WaitMessage)
{
    // The overlay lives on the stack, so the manager must not delete it, and its destructor takes
    // it off the screen at the end of the test.
    CWaitMessage wait("Saving job", "Please wait...", false, CWaitMessage::SOUND_NONE);
    wait.bShow(3);
    vExpectCentred(&wait);
    vExpectForm(&wait, wait.pclGetForm(), "Saving job", "Please wait...");
    EXPECT_FALSE(manager->pclGetBackPlane()->bIsSplashShown());
    vShoot("wait");
}

TEST_P(OverlayScreenshot, SplashOverlay)
{
    CSplashScreenOverlay::vShowSplashNow("Velkanor console", 3);
    auto* splash = qobject_cast<CSplashScreenOverlay*>(manager->pclGetCurrent());
    ASSERT_NE(splash, nullptr);
    vExpectCentred(splash);
    // This overlay fills the window, so the centring formula above comes out at (0, 0).
    EXPECT_EQ(splash->size(), window->size());
    EXPECT_EQ(splash->pclGetLabel()->geometry(), QRect(QPoint(0, 0), window->size()));
    // Only the start is compared, since more text follows after the line break.
    EXPECT_TRUE(splash->pclGetLabel()->text().startsWith("Velkanor console\r\n"));
    EXPECT_TRUE(manager->pclGetBackPlane()->bIsSplashShown());
    EXPECT_EQ(manager->pclGetBackPlane()->splashImage().size(), Quenmark::Common::baseScreenSize());
    vShoot("splash");
}

// Each test runs once per screen class, with names such as
// Displays/OverlayScreenshot.WarningMessage/qvga.
INSTANTIATE_TEST_SUITE_P(Displays, OverlayScreenshot,
                         testing::Values(ShotCase{Geometry::QVGA, "qvga"}, ShotCase{Geometry::SVGA, "svga"}),
                         [](const testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });
} // namespace
