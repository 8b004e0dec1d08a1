/*
 * Lists the internal machine profiles and runs save, load, new, copy and delete on them through
 * VehicleManager. Each action has two steps: a button slot opens a question or the keyboard and
 * returns, and a commit slot does the work when the answer arrives. In between the list may have
 * been rebuilt, so the commits that need a profile fetch its ID afresh. The manager's change
 * signal refills the list, which also clears the selection and resets the buttons.
 */
#include "ToolsPages/ToolsViewManageVehicle_Data.h"

#include "Jobs/VehicleManager.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ScreenScaling.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QBoxLayout>
#include <QListWidget>

namespace ToolsViewWidgets
{
namespace
{
// These values are handed to the popup and come back as the response, so question and commit slot
// must use the same pair.
constexpr int kYes = 1;
constexpr int kNo = 0;
} // namespace

// The keyboard is created without a parent and is therefore held by a unique_ptr; the list and the
// buttons get their parent from the layout below.
ToolsViewManageVehicle_Data::ToolsViewManageVehicle_Data(QWidget* parent)
    : ToolsViewPageNonScrolling(parent), m_keyboard(std::make_unique<KeyboardWidget>(QString(), true, nullptr)),
      m_listWidget(new QListWidget(nullptr)), m_saveButton(new QuenmarkPushButton(nullptr)),
      m_loadButton(new QuenmarkPushButton(nullptr)), m_newButton(new QuenmarkPushButton(nullptr)),
      m_copyButton(new QuenmarkPushButton(nullptr)), m_deleteButton(new QuenmarkPushButton(nullptr))
{
    m_listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listWidget->setTextElideMode(Qt::ElideNone);

    svCheckConnected(connect(m_listWidget, &QListWidget::itemSelectionChanged, this,
                             &ToolsViewManageVehicle_Data::listWidgetSelectionChanged));
    // Load depends on the job state as well as on the selection, so a job that starts or ends must
    // update the buttons even if the user touches nothing.
    svCheckConnected(connect(&ToolsServices::instance(), &ToolsServices::jobStateChanged, this,
                             &ToolsViewManageVehicle_Data::listWidgetSelectionChanged));

    using Action = void (ToolsViewManageVehicle_Data::*)();
    const std::pair<QuenmarkPushButton*, Action> actions[] = {
        {m_saveButton, &ToolsViewManageVehicle_Data::saveVehicle},
        {m_loadButton, &ToolsViewManageVehicle_Data::loadVehicle},
        {m_newButton, &ToolsViewManageVehicle_Data::newVehicle},
        {m_copyButton, &ToolsViewManageVehicle_Data::copyVehicle},
        {m_deleteButton, &ToolsViewManageVehicle_Data::deleteVehicle}};
    for (const auto& [button, action] : actions)
    {
        button->setMinimumSize(Quenmark::Common::iconSize());
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this, action));
    }

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Geometry::scaleHeight(3));
    column->addWidget(m_listWidget);
    // Adds one horizontal line of equally spaced buttons below whatever the column already holds,
    // so the calls below fix the order from top to bottom.
    const auto row = [column](std::initializer_list<QuenmarkPushButton*> buttons)
    {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Geometry::scaleWidth(3));
        for (QuenmarkPushButton* button : buttons)
            line->addWidget(button);
        column->addLayout(line);
    };
    row({m_newButton, m_copyButton, m_deleteButton});
    row({m_saveButton, m_loadButton});
    m_contentWidget->setLayout(column);

    svCheckConnected(connect(&VehicleManager::manager(), &VehicleManager::VehicleManager::internalItemListChanged, this,
                             &ToolsViewManageVehicle_Data::populateListWidget));

    // The buttons have no text until this call; filling the list afterwards also gives them their
    // first enabled state.
    retranslate();
    populateListWidget();
}

ToolsViewManageVehicle_Data::~ToolsViewManageVehicle_Data() = default;

QString ToolsViewManageVehicle_Data::title() const
{
    return tr("Manage", "Pathway text");
}

void ToolsViewManageVehicle_Data::retranslate()
{
    m_saveButton->setText(tr("Save", "button"));
    m_loadButton->setText(tr("Load", "button"));
    m_copyButton->setText(tr("Copy", "button"));
    m_newButton->setText(tr("New", "button"));
    m_deleteButton->setText(tr("Delete", "button"));
}

// Rebuilds the list from the manager's profiles. The name is only what the user sees; the ID
// travels in UserRole, because two profiles may bear the same name.
void ToolsViewManageVehicle_Data::populateListWidget()
{
    m_listWidget->clear();
    const auto& profiles = VehicleManager::manager().internalItemList();
    for (auto it = profiles.cbegin(); it != profiles.cend(); ++it)
    {
        auto* item = new QListWidgetItem(it.value().vehicleName());
        item->setData(Qt::UserRole, it.value().id());
        m_listWidget->addItem(item);
    }
    m_listWidget->sortItems(Qt::AscendingOrder);
    // Leaves no row current, so currentId returns an empty string until the user picks a profile
    // again.
    m_listWidget->setCurrentRow(-1);
    // On the first fill nothing was selected before, so the list reports no selection change and
    // the buttons must be set by hand.
    listWidgetSelectionChanged();
}

void ToolsViewManageVehicle_Data::listWidgetSelectionChanged()
{
    const bool selected = !m_listWidget->selectedItems().isEmpty();
    m_saveButton->setEnabled(selected);
    m_copyButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
    // Loading replaces the current settings, so it needs a selected profile and no active job; the
    // other three need only the selection.
    m_loadButton->setEnabled(selected && !ToolsServices::instance().jobActive());
}

QString ToolsViewManageVehicle_Data::currentId() const
{
    const QListWidgetItem* item = m_listWidget->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Returns at once; the answer reaches the given commit slot later through ResponseReceived. Each
// question has its own popup, so no earlier connection has to be removed.
void ToolsViewManageVehicle_Data::ask(const QString& question, Commit commit)
{
    CPopupQuery* query = CPopupQuery::pclAskYesNo(question, kYes, kNo, CPopupQuery::SOUND_NONE, 0);
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this, commit));
}

// Shows the shared keyboard and routes the entered name to the given slot. The connection is made
// anew on each opening.
void ToolsViewManageVehicle_Data::openKeyboard(Entry commit)
{
    m_keyboard->resize(Quenmark::Common::pageSizeWithNarrowBar());
    m_keyboard->setTitle(tr("New Machine Settings Name", "keyboard header"));
    // The keyboard serves New and Copy: only the action that opened it may get the name.
    disconnect(m_keyboard.get(), &KeyboardWidget::commitValue, nullptr, nullptr);
    svCheckConnected(connect(m_keyboard.get(), &KeyboardWidget::commitValue, this, commit));
    // The widget is reused, so the text of the previous entry would otherwise still be there.
    m_keyboard->clearText();
    m_keyboard->show();
}

// The question names the profile that will be overwritten; without a current row nothing is asked.
void ToolsViewManageVehicle_Data::saveVehicle()
{
    if (const QListWidgetItem* item = m_listWidget->currentItem())
        ask(tr("Do you want to save the current settings to %1?").arg(item->text()),
            &ToolsViewManageVehicle_Data::commitSaveVehicle);
}

void ToolsViewManageVehicle_Data::loadVehicle()
{
    if (const QListWidgetItem* item = m_listWidget->currentItem())
        ask(tr("Do you want to load %1 into the current settings?").arg(item->text()),
            &ToolsViewManageVehicle_Data::commitLoadVehicle);
}

void ToolsViewManageVehicle_Data::deleteVehicle()
{
    if (const QListWidgetItem* item = m_listWidget->currentItem())
        ask(tr("Do you want to delete %1?").arg(item->text()), &ToolsViewManageVehicle_Data::commitDeleteVehicle);
}

// Starts from the current settings, so unlike the other actions it needs no selected profile.
void ToolsViewManageVehicle_Data::newVehicle()
{
    openKeyboard(&ToolsViewManageVehicle_Data::commitNewVehicle);
}

void ToolsViewManageVehicle_Data::copyVehicle()
{
    // The Copy button is enabled only with a selection, so an empty one here means that the button
    // state and the list have drifted apart.
    SV_ASSERT(!m_listWidget->selectedItems().empty());
    openKeyboard(&ToolsViewManageVehicle_Data::commitVehicleCopy);
}

void ToolsViewManageVehicle_Data::commitSaveVehicle(CPopupQuery*, int response)
{
    // If the list was rebuilt while the question was open, no row is current, the ID is empty and
    // even a Yes changes nothing.
    const QString id = currentId();
    if (response == kYes && !id.isEmpty())
        VehicleManager::manager().saveVehicle(id);
}

void ToolsViewManageVehicle_Data::commitLoadVehicle(CPopupQuery*, int response)
{
    const QString id = currentId();
    // A job may have started while the question was open: its settings must not change under it.
    if (response == kYes && !id.isEmpty() && !ToolsServices::instance().jobActive())
        VehicleManager::manager().loadVehicle(id);
}

void ToolsViewManageVehicle_Data::commitDeleteVehicle(CPopupQuery*, int response)
{
    const QString id = currentId();
    if (response == kYes && !id.isEmpty())
        VehicleManager::manager().deleteInternalItem(id);
}

// A free name is used at once. If the name is taken, say "A" when an "A" exists, it is kept and
// the user is asked whether a second "A" is wanted.
void ToolsViewManageVehicle_Data::commitNewVehicle(const QString& name)
{
    if (!VehicleManager::manager().vehicleNameExists(name))
    {
        VehicleManager::manager().newVehicle(name);
        return;
    }
    // The popup returns only a number, so the name has to wait in a member; it must be set before
    // the question is opened.
    m_pendingName = name;
    ask(tr("Machine settings named %1 already exist.  Do you want to create a duplicate?").arg(name),
        &ToolsViewManageVehicle_Data::commitDuplicateVehicle);
}

// A No leaves the pending name in place; that has no effect, since the next duplicate overwrites
// it before asking.
void ToolsViewManageVehicle_Data::commitDuplicateVehicle(CPopupQuery*, int response)
{
    if (response == kYes)
        VehicleManager::manager().newVehicle(m_pendingName);
}

void ToolsViewManageVehicle_Data::commitVehicleCopy(const QString& name)
{
    // The source is looked up when the name is committed, not when the keyboard opens; without a
    // current row no copy is made.
    const QString id = currentId();
    if (!id.isEmpty())
        VehicleManager::manager().copyVehicle(id, name);
}

} // namespace ToolsViewWidgets
