/*
 * Lists the internal jobs by name and saves a report for the selected one. Every list item carries
 * its job id, which is turned into a folder number at the moment of saving and passed to one of
 * the shared save functions. Selecting a job is what enables the buttons; a refilled list, a job
 * state change or a USB drive change drops the selection and disables them again. The operator
 * therefore picks a job anew after each of these events.
 */
#include "ToolsPages/ToolsViewManageReports_MultiJob.h"

#include "Common/UsbFolders.h"
#include "Jobs/JobManager.h"
#include "Common/CThumbDriveWatcher.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewManageReports.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace ToolsViewWidgets
{

ToolsViewManageReports_MultiJob::ToolsViewManageReports_MultiJob(QWidget* parent)
    : ToolsViewPageNonScrolling(parent), m_label(new QLabel(nullptr)), m_jobList(new QListWidget(nullptr)),
      m_pdfButton(makeReportButton(":/images/save_pdf.svg")), m_kmlButton(makeReportButton(":/images/save_kml.svg")),
      m_shpButton(makeReportButton(":/images/save_shp.svg")), m_allButton(makeReportButton(":/images/save_all.svg")),
      m_thumbDriveWatcher(std::make_unique<CThumbDriveWatcher>(Quenmark::Common::usbPath().toLocal8Bit().toStdString()))
{
    m_label->setAlignment(Qt::AlignCenter);
    m_jobList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_jobList->setTextElideMode(Qt::ElideNone);
    // Runs before the connections are made, so filling the list triggers no slot. It also leaves
    // the report buttons disabled, which requires them to exist already.
    populateInternalJobListWidget();

    using Save = void (ToolsViewManageReports_MultiJob::*)();
    // Pairs each button with its slot, and the order also sets the place in the grid below. The
    // slots take no argument; Qt drops the id that takeAction sends.
    const std::pair<QuenmarkPushButton*, Save> saves[] = {{m_pdfButton, &ToolsViewManageReports_MultiJob::savePdf},
                                                          {m_kmlButton, &ToolsViewManageReports_MultiJob::saveKml},
                                                          {m_shpButton, &ToolsViewManageReports_MultiJob::saveShp},
                                                          {m_allButton, &ToolsViewManageReports_MultiJob::saveAll}};
    for (const auto& [button, save] : saves)
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this, save));
    svCheckConnected(connect(m_jobList, &QListWidget::itemSelectionChanged, this,
                             &ToolsViewManageReports_MultiJob::currentInternalItemChanged));
    svCheckConnected(connect(&QMJM::manager(), &QMJobManager::JobManager::internalItemListChanged, this,
                             &ToolsViewManageReports_MultiJob::populateInternalJobListWidget));
    svCheckConnected(connect(&ToolsServices::instance(), &ToolsServices::jobStateChanged, this,
                             &ToolsViewManageReports_MultiJob::refreshControls));
    svCheckConnected(connect(m_thumbDriveWatcher.get(), &CThumbDriveWatcher::Changed, this,
                             &ToolsViewManageReports_MultiJob::refreshControls));

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(Geometry::scaleHeight(3));
    left->addWidget(m_label);
    left->addWidget(m_jobList);
    // Two by two: four buttons in one column do not fit under the header on the smallest screen.
    auto* buttons = new QGridLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setHorizontalSpacing(Geometry::scaleWidth(3));
    buttons->setVerticalSpacing(Geometry::scaleHeight(3));
    int cell = 0;
    for (const auto& [button, save] : saves)
    {
        // Cells 0 to 3 become (0,0), (0,1), (1,0) and (1,1): PDF and KML above, shape and all
        // below.
        buttons->addWidget(button, cell / 2, cell % 2);
        ++cell;
    }
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(Geometry::scaleHeight(3));
    right->addStretch();
    right->addLayout(buttons);
    right->addStretch();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Geometry::scaleWidth(4));
    row->addLayout(left);
    row->addLayout(right);
    m_contentWidget->setLayout(row);

    // The console may come up with a job already running.
    m_jobList->setEnabled(!ToolsServices::instance().jobActive());
    retranslate();
}

// Defaulted here because CThumbDriveWatcher is complete in this file, as the unique_ptr needs for
// deleting it.
ToolsViewManageReports_MultiJob::~ToolsViewManageReports_MultiJob() = default;

QString ToolsViewManageReports_MultiJob::title() const
{
    return tr("Reports", "Pathway text");
}

void ToolsViewManageReports_MultiJob::retranslate()
{
    m_label->setText(tr("Internal Storage", "setting label"));
}

void ToolsViewManageReports_MultiJob::populateInternalJobListWidget()
{
    // Deletes the old items, so item pointers taken before this call must not be used afterwards.
    m_jobList->clear();
    const auto& jobs = QMJM::manager().internalItemList();
    for (auto it = jobs.cbegin(); it != jobs.cend(); ++it)
    {
        auto* item = new QListWidgetItem(it.value().jobName());
        // The id travels with the item, so sorting by name cannot mix up jobs, and two jobs with
        // the same name stay distinct.
        item->setData(Qt::UserRole, it.value().id());
        m_jobList->addItem(item);
    }
    m_jobList->sortItems(Qt::AscendingOrder);
    // Row -1 means no current row, so no job is preselected for a report.
    m_jobList->setCurrentRow(-1);
    setButtonsEnabled(false);
}

// Only ever enables the buttons. Disabling is left to populateInternalJobListWidget and
// refreshControls, so a new event that should block saving has to go through one of them.
void ToolsViewManageReports_MultiJob::currentInternalItemChanged()
{
    if (!m_jobList->selectedItems().isEmpty() && m_thumbDriveWatcher->bIsPresent())
        setButtonsEnabled(true);
}

void ToolsViewManageReports_MultiJob::refreshControls()
{
    m_jobList->setEnabled(!ToolsServices::instance().jobActive());
    // Plugging in a drive while a job is selected also lands here: the selection is dropped, and
    // picking the job again enables the buttons. They are disabled last, after any selection
    // signal this line sends.
    m_jobList->setCurrentRow(-1);
    setButtonsEnabled(false);
}

void ToolsViewManageReports_MultiJob::setButtonsEnabled(bool enabled)
{
    for (QuenmarkPushButton* button : {m_pdfButton, m_kmlButton, m_shpButton, m_allButton})
        button->setEnabled(enabled);
}

// Takes one of the shared save functions as a plain function pointer. Its bool result is ignored,
// since those functions show the outcome themselves. The list allows a single selection, so the
// loop runs at most once, and not at all when nothing is selected.
void ToolsViewManageReports_MultiJob::saveSelected(bool (*save)(int))
{
    // IDs first: the list may be rebuilt while the generator runs.
    QStringList ids;
    for (const QListWidgetItem* item : m_jobList->selectedItems())
        ids << item->data(Qt::UserRole).toString();
    for (const QString& id : ids)
    {
        // The report goes by the folder that holds the job now.
        const int folder = QMJM::manager().internalItemIndex(id);
        // A negative index means the job is no longer in the internal list; it is passed over
        // without a message. Folder 0 counts as valid.
        if (folder >= 0)
            save(folder);
    }
}

void ToolsViewManageReports_MultiJob::savePdf()
{
    saveSelected(&savePdfReport);
}

void ToolsViewManageReports_MultiJob::saveKml()
{
    saveSelected(&saveKmlReport);
}

void ToolsViewManageReports_MultiJob::saveShp()
{
    saveSelected(&saveShapeReport);
}

void ToolsViewManageReports_MultiJob::saveAll()
{
    saveSelected(&saveAllReports);
}

} // namespace ToolsViewWidgets
