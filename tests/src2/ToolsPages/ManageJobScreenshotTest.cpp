// The job data and job mode pages drawn at the smallest and the largest screen: the pictures go
// to the build folder, and every shown control must lie on the tab with its caption in full.
#include "ToolsPagesFixture.h"
#include "TransferTestSupport.h"

#include "Common/ScreenMetrics.h"
#include "ShotDir.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewButtonBar.h"
#include "ToolsPages/ToolsViewManageJob.h"
#include "ToolsPages/ToolsViewManagement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include <functional>

namespace ManageJobScreenshotTestFile {

using namespace ToolsViewWidgets;
using namespace TransferTest;

namespace
{
// Draws four job data pages and the data options page at two display sizes, saves each picture and
// looks for controls that do not fit. Each case names a display and gives its type; the name ends
// up in the test's name and the picture's file name. For every case the test stores some jobs,
// scales the font, builds the tab and goes through kShots, whose functions open one page each.
// faults() then lists what lies outside the tab or is too wide for its control.
struct ShotCase
{
    const char* display;
    Geometry::DisplayTypes type;
};

struct Shot
{
    const char* name;
    // Gets the data menu on its top page and leaves the wanted page open.
    std::function<void(ToolsViewManagement*)> open;
};

void openJobPage(ToolsViewManagement* menu, int id)
{
    emit menu->jobButton()->takeAction(0);
    // The button already opens the main page. The others are shown directly, so the copy page is
    // drawn without a job having been chosen on the manage page.
    if (id != ToolsViewManageJob::MainPage)
        menu->jobArea()->showPage(id);
}

const Shot kShots[] = {
    {"jobdata", [](ToolsViewManagement* m) { openJobPage(m, ToolsViewManageJob::MainPage); }},
    {"jobtransfer", [](ToolsViewManagement* m) { openJobPage(m, ToolsViewManageJob::TransferPage); }},
    {"jobmanage", [](ToolsViewManagement* m) { openJobPage(m, ToolsViewManageJob::ManagePage); }},
    {"jobcopy", [](ToolsViewManagement* m) { openJobPage(m, ToolsViewManageJob::CopyPage); }},
    {"dataoptions", [](ToolsViewManagement* m) { emit m->optionsButton()->takeAction(0); }},
};

class JobScreens : public ToolsTest::Fixture, public ::testing::WithParamInterface<ShotCase>
{
protected:
    static QStringList faults(QWidget* tab)
    {
        QStringList out;
        for (QWidget* w : tab->findChildren<QWidget*>())
        {
            // Pages not on show have no picture to spoil, and a popup is a window of its own, not
            // part of the tab.
            if (!w->isVisible() || w->window() != tab)
                continue;
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                caption = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w))
                caption = l->text();
            const QRect at(w->mapTo(tab, QPoint(0, 0)), w->size());
            // A combo box counts without a caption; other widgets that carry no text are left out,
            // as containers may reach past the edge.
            if ((!caption.isEmpty() || qobject_cast<QComboBox*>(w)) && !tab->rect().contains(at))
                out << QStringLiteral("%1 '%2' outside").arg(w->metaObject()->className(), caption);
            if (!caption.isEmpty() && w->fontMetrics().horizontalAdvance(caption) > w->width())
                out << QStringLiteral("%1 '%2' clipped").arg(w->metaObject()->className(), caption);
        }
        return out;
    }
};
} // namespace

TEST_P(JobScreens, EveryJobPageFitsItsScreen)
{
    writeJob(internalJob(0), 0, "North field");
    writeJob(internalJob(1), 1, "River bottom");
    writeJob(usbJobs() + "/0", 5, "Office copy");
    writeJob(wifiJobs() + "/0", 6, "To the office");
    start(GetParam().type);
    QFont font = QApplication::font();
    font.setPixelSize(Geometry::scaleWidth(10));
    const int width = QFontMetrics(font).horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The trial size is corrected by the ratio of wanted to measured width. If the scale were 1
    // and the alphabet measured 400 pixels at size 10, the new size would be 10 * 322 / 400 = 8,
    // the fraction being dropped.
    font.setPixelSize(font.pixelSize() * Geometry::scaleWidth(322) / width);
    QApplication::setFont(font);
    ToolsView tab(nullptr);
    tab.resize(Quenmark::Common::pageSize());
    tab.show();
    // The data category's button.
    emit qobject_cast<QuenmarkPushButton*>(tab.buttonBar()->buttonGroup()->button(1))->takeAction(1);
    ToolsViewManagement* menu = tab.dataMenu();
    for (const Shot& shot : kShots)
    {
        // Each picture starts from the top page, so that none depends on the page opened before
        // it.
        menu->showTopPage();
        shot.open(menu);
        // Lets pending layout and paint events run; otherwise the picture could show the page
        // before it is arranged.
        QApplication::processEvents();
        const QImage image = tab.grab().toImage();
        // A page that needs more room than the screen has can make the tab grow, and the picture
        // with it.
        EXPECT_EQ(image.size(), Quenmark::Common::pageSize()) << shot.name;
        image.save(TestShots::dir("ToolsPages") +
                   QStringLiteral("/Tools_%1_%2.png").arg(shot.name, GetParam().display));
        const QStringList found = faults(&tab);
        EXPECT_TRUE(found.isEmpty()) << shot.name << ": " << found.join("; ").toStdString();
    }
}

// The last argument names each case after its display, so a failure reads qvga or svga instead of
// a number.
INSTANTIATE_TEST_SUITE_P(Displays, JobScreens,
                         ::testing::Values(ShotCase{"qvga", Geometry::QVGA}, ShotCase{"svga", Geometry::SVGA}),
                         [](const auto& info) { return std::string(info.param.display); });

}  // namespace ManageJobScreenshotTestFile
