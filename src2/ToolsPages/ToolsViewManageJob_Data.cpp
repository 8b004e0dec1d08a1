/*
 * Lists the console's jobs by name, each row carrying its job id, and starts creating, copying or
 * deleting them. New and Delete work in two steps: the button opens the keyboard or a question,
 * and the reply comes back through a signal to a commit slot. Those slots change the job manager,
 * not the list; the manager's list-changed signal then refills the rows. Copy hands the job to the
 * copy page and moves there.
 */
#include "ToolsPages/ToolsViewManageJob_Data.h"

#include "Jobs/JobManager.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ScreenScaling.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"
#include "ToolsPages/ToolsViewManageJob.h"
#include "ToolsPages/ToolsViewManageJob_DataCopy.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{
namespace
{
// Passed to the popup as its two reply numbers and compared again in commitJobDelete, so both
// places must use the same pair.
constexpr int kAnswerYes = 0;
constexpr int kAnswerNo = 1;
} // namespace

ToolsViewManageJob_Data::ToolsViewManageJob_Data(ToolsViewManageJob_DataCopy* copyPage, QWidget* parent)
    : ToolsViewPageNonScrolling(parent), m_copyPage(copyPage),
      m_keyboard(std::make_unique<KeyboardWidget>(QString(), true, nullptr))
{
    m_listWidget = new QListWidget(nullptr);
    m_listWidget->adjustSize();
    m_listWidget->setTextElideMode(Qt::ElideNone);
    m_listWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    svCheckConnected(
        connect(m_listWidget, &QListWidget::itemSelectionChanged, this, &ToolsViewManageJob_Data::refreshControls));
    // The services forward the job manager's job state.
    svCheckConnected(connect(&ToolsServices::instance(), &ToolsServices::jobStateChanged, this,
                             &ToolsViewManageJob_Data::refreshControls));

    const auto button = [this](void (ToolsViewManageJob_Data::*slot)())
    {
        auto* b = new QuenmarkPushButton(nullptr);
        b->setMinimumSize(Quenmark::Common::iconSize());
        // The signal carries an int while the slots take nothing; Qt drops the extra argument.
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, slot));
        return b;
    };
    m_newButton = button(&ToolsViewManageJob_Data::newJob);
    m_copyButton = button(&ToolsViewManageJob_Data::copyPressed);
    m_deleteButton = button(&ToolsViewManageJob_Data::deleteJobPressed);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_newButton);
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_deleteButton);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Geometry::scaleHeight(3));
    column->addWidget(m_listWidget);
    column->addLayout(buttons);
    m_contentWidget->setLayout(column);

    svCheckConnected(connect(&QMJM::manager(), &QMJobManager::JobManager::internalItemListChanged, this,
                             &ToolsViewManageJob_Data::populateListWidget));
    retranslate();
    populateListWidget();
}

ToolsViewManageJob_Data::~ToolsViewManageJob_Data() = default;

QString ToolsViewManageJob_Data::title() const
{
    return tr("Manage", "Pathway text");
}

void ToolsViewManageJob_Data::retranslate()
{
    m_newButton->setText(tr("New", "button"));
    m_copyButton->setText(tr("Copy", "button"));
    m_deleteButton->setText(tr("Delete", "button"));
}

void ToolsViewManageJob_Data::populateListWidget()
{
    m_listWidget->clear();
    const auto& jobs = QMJM::manager().internalItemList();
    for (auto it = jobs.constBegin(); it != jobs.constEnd(); ++it)
    {
        auto* item = new QListWidgetItem(it.value().jobName());
        // Sorting moves the rows away from the manager's order, so copy and delete find a job by
        // this id, not by its row.
        item->setData(Qt::UserRole, it.value().id());
        m_listWidget->addItem(item);
    }
    m_listWidget->sortItems(Qt::AscendingOrder);
    m_listWidget->setCurrentRow(-1);
    // Called directly because filling a list with nothing selected need not emit
    // itemSelectionChanged. With the selection gone, Copy and Delete go grey.
    refreshControls();
}

// Runs on selection changes, job state changes and refills. When idle with three rows selected,
// New and Delete are on and Copy is off; with one row all three are on; with none just New is. An
// active job turns off everything, the list included.
void ToolsViewManageJob_Data::refreshControls()
{
    const bool idle = !ToolsServices::instance().jobActive();
    const qsizetype selected = m_listWidget->selectedItems().size();
    m_listWidget->setEnabled(idle);
    m_newButton->setEnabled(idle);
    m_copyButton->setEnabled(idle && selected == 1);
    m_deleteButton->setEnabled(idle && selected > 0);
}

void ToolsViewManageJob_Data::newJob()
{
    m_keyboard->resize(Quenmark::Common::pageSizeWithNarrowBar());
    m_keyboard->setTitle(tr("New Job Name", "keyboard header"));
    // Drops the connection left by the last press. Otherwise a second press would connect the slot
    // twice, and one typed name would ask for two jobs.
    disconnect(m_keyboard.get(), &KeyboardWidget::commitValue, nullptr, nullptr);
    svCheckConnected(
        connect(m_keyboard.get(), &KeyboardWidget::commitValue, this, &ToolsViewManageJob_Data::commitNewJob));
    m_keyboard->clearText();
    m_keyboard->show();
}

void ToolsViewManageJob_Data::commitNewJob(const QString& name)
{
    QMJM::manager().newJob(name);
}

void ToolsViewManageJob_Data::deleteJobPressed()
{
    const QList<QListWidgetItem*> selected = m_listWidget->selectedItems();
    SV_ASSERT(!m_listWidget->selectedItems().empty());
    QString question;
    if (selected.size() > 1)
    {
        question = tr("Do you want to delete the selected items?");
    }
    else
    {
        const QListWidgetItem* current = m_listWidget->currentItem();
        question = tr("Do you want to delete %1?", "%1 is the item name")
                       .arg(current != nullptr ? current->text() : selected.first()->text());
    }
    // The reply brings back a number but no jobs, so commitJobDelete reads the selection itself.
    CPopupQuery* query = CPopupQuery::pclAskYesNo(question, kAnswerYes, kAnswerNo, CPopupQuery::SOUND_NONE, 0);
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this, &ToolsViewManageJob_Data::commitJobDelete));
}

void ToolsViewManageJob_Data::commitJobDelete(CPopupQuery*, int response)
{
    if (response != kAnswerYes)
        return;
    QMJobManager::JobManager& jobs = QMJM::manager();
    // The ids are copied out before the first deletion, because a refill of the list destroys the
    // items they come from.
    QStringList ids;
    for (const QListWidgetItem* item : m_listWidget->selectedItems())
        ids.append(item->data(Qt::UserRole).toString());
    // Both guards last until the function returns and so span the whole loop. They are released in
    // reverse order, the load guard before the signal guard.
    const DataManagement::DataManagerObject::DeferInternalListChangedSignal holdSignal(&jobs);
    const DataManagement::DataManagerObject::DeferLoadInternalItems holdLoad(&jobs);
    for (const QString& id : ids)
    {
        // Looked up anew for each id, since an earlier deletion may have shifted the indexes. A
        // negative index means the job was not found, and it is skipped.
        const int folder = jobs.internalItemIndex(id);
        if (folder >= 0)
            jobs.deleteInternalItem(folder);
    }
}

void ToolsViewManageJob_Data::copyPressed()
{
    const QList<QListWidgetItem*> selected = m_listWidget->selectedItems();
    SV_ASSERT(!m_listWidget->selectedItems().empty());
    if (selected.isEmpty() || m_copyPage == nullptr)
        return;
    const QListWidgetItem* current = m_listWidget->currentItem();
    // With extended selection the current row can be one that was just deselected, or there may be
    // none; the first selected row is used then.
    if (current == nullptr || !current->isSelected())
        current = selected.first();
    // The source is set before the switch, so the copy page already shows this job's name when it
    // appears.
    m_copyPage->setSourceJob(current->data(Qt::UserRole).toString(), current->text());
    showPageIn<ToolsViewManageJob>(ToolsViewManageJob::CopyPage);
}

} // namespace ToolsViewWidgets
