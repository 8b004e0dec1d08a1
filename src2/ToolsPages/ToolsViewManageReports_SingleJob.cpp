/*
 * Offers four report buttons, all bound to the same job folder. A press runs a private slot that
 * passes the folder number on to the matching save function. Whether the buttons can be pressed is
 * decided in one place, refreshControls, which runs again when the job state, the thumb drive or
 * the job mode changes. The constructor connects those signals first and then applies the rule
 * once, so the page opens in the right state.
 */
#include "ToolsPages/ToolsViewManageReports_SingleJob.h"

#include "Common/UsbFolders.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "Common/CThumbDriveWatcher.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewManageReports.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{
namespace
{
// The one job of single-job mode lives in folder Job0.
constexpr int kSingleJobFolder = 0;
} // namespace

ToolsViewManageReports_SingleJob::ToolsViewManageReports_SingleJob(QWidget* parent)
    : ToolsViewPageNonScrolling(parent), m_pdfButton(makeReportButton(":/images/save_pdf.svg")),
      m_kmlButton(makeReportButton(":/images/save_kml.svg")), m_shpButton(makeReportButton(":/images/save_shp.svg")),
      m_allButton(makeReportButton(":/images/save_all.svg")),
      m_thumbDriveWatcher(std::make_unique<CThumbDriveWatcher>(Quenmark::Common::usbPath().toLocal8Bit().toStdString()))
{
    using Save = void (ToolsViewManageReports_SingleJob::*)();
    // A new button needs an entry here and one in the list in refreshControls, or it would stay
    // enabled while a job runs.
    const std::pair<QuenmarkPushButton*, Save> saves[] = {{m_pdfButton, &ToolsViewManageReports_SingleJob::savePdf},
                                                          {m_kmlButton, &ToolsViewManageReports_SingleJob::saveKml},
                                                          {m_shpButton, &ToolsViewManageReports_SingleJob::saveShp},
                                                          {m_allButton, &ToolsViewManageReports_SingleJob::saveAll}};
    // takeAction is overloaded, so the int form has to be named; the slots take no argument and Qt
    // drops the id.
    for (const auto& [button, save] : saves)
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this, save));
    svCheckConnected(connect(&ToolsServices::instance(), &ToolsServices::jobStateChanged, this,
                             &ToolsViewManageReports_SingleJob::refreshControls));
    svCheckConnected(connect(m_thumbDriveWatcher.get(), &CThumbDriveWatcher::Changed, this,
                             &ToolsViewManageReports_SingleJob::refreshControls));
    // The rule depends on the job mode too: without this the page kept the buttons of the mode
    // it was built in.
    svCheckConnected(connect(ConfigSettings::Console::multiJobMode(),
                             qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &ToolsViewManageReports_SingleJob::refreshControls));

    auto* grid = new QGridLayout;
    // All five rows and columns stretch alike while the buttons sit only in 1 and 3, so 0, 2 and 4
    // remain as even gaps around and between them.
    for (int i = 0; i < 5; ++i)
    {
        grid->setRowStretch(i, 1);
        grid->setColumnStretch(i, 1);
    }
    grid->addWidget(m_pdfButton, 1, 1);
    grid->addWidget(m_kmlButton, 1, 3);
    grid->addWidget(m_shpButton, 3, 1);
    grid->addWidget(m_allButton, 3, 3);
    // Installing the layout makes the content widget the parent of the buttons, which then deletes
    // them.
    m_contentWidget->setLayout(grid);

    refreshControls();
}

// Defined here because the unique_ptr needs the complete watcher type to delete it.
ToolsViewManageReports_SingleJob::~ToolsViewManageReports_SingleJob() = default;

QString ToolsViewManageReports_SingleJob::title() const
{
    return tr("Reports", "Pathway text");
}

void ToolsViewManageReports_SingleJob::refreshControls()
{
    // All three conditions must hold: with a drive plugged in and single-job mode on, a running
    // job alone still gives false and disables all four buttons.
    const bool enabled = !ConfigSettings::Console::multiJobMode()->value() && !ToolsServices::instance().jobActive() &&
                         m_thumbDriveWatcher->bIsPresent();
    for (QuenmarkPushButton* button : {m_pdfButton, m_kmlButton, m_shpButton, m_allButton})
        button->setEnabled(enabled);
}

void ToolsViewManageReports_SingleJob::savePdf()
{
    savePdfReport(kSingleJobFolder);
}

void ToolsViewManageReports_SingleJob::saveKml()
{
    saveKmlReport(kSingleJobFolder);
}

void ToolsViewManageReports_SingleJob::saveShp()
{
    saveShapeReport(kSingleJobFolder);
}

void ToolsViewManageReports_SingleJob::saveAll()
{
    saveAllReports(kSingleJobFolder);
}

} // namespace ToolsViewWidgets
