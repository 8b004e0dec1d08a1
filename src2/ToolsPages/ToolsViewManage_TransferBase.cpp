/*
 * Provides the common part of the transfer pages: an internal list on the left, a USB or WiFi list
 * on the right, and buttons to move and delete between them. Derived classes supply the item names
 * and the actual moves and deletions, and call initializeLists at the end of their constructor.
 * Only one list has a selection at a time, and that selection decides which buttons are enabled.
 * The destination choice, present only with WiFi hardware, determines which store the right-hand
 * list shows; a change of the thumb drive clears both selections.
 */
#include "ToolsPages/ToolsViewManage_TransferBase.h"

#include "Common/UsbFolders.h"
#include "Common/CThumbDriveWatcher.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace ToolsViewWidgets
{
namespace
{
// Stored as item data in the choice box, so the destination depends neither on the order of the
// entries nor on their translated text.
constexpr int kWifiDestination = 1;
constexpr int kUsbDestination = 0;
// Yes is 0 here, so a response has to be compared with these constants; a plain truth test would
// take No for Yes.
constexpr int kAnswerYes = 0;
constexpr int kAnswerNo = 1;

QLabel* makeHeader()
{
    auto* label = new QLabel(nullptr);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QListWidget* makeList()
{
    auto* list = new QListWidget(nullptr);
    list->adjustSize();
    // Several items can be selected at once, so moves and deletions must work on the whole
    // selection.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setTextElideMode(Qt::ElideNone);
    return list;
}
} // namespace

ToolsViewManage_TransferBase::ToolsViewManage_TransferBase(QWidget* parent)
    : ToolsViewPageNonScrolling(parent),
      m_thumbDriveWatcher(std::make_unique<CThumbDriveWatcher>(Quenmark::Common::usbPath().toLocal8Bit().toStdString()))
{
    // The internal side has a plain header in either case; of the choice box and the external
    // header only one is created, and the other must not be used.
    m_internalHeader = makeHeader();
    // Decided once: the hardware does not come and go while the console runs.
    if (ToolsServices::instance().wlanPresent())
        m_destinationChoice = new SettingComboBox(nullptr);
    else
        m_externalHeader = makeHeader();

    // The move slots are virtual, so connecting the base class pointers still runs the derived
    // class's version.
    const auto button = [this](const char* icon, void (ToolsViewManage_TransferBase::*slot)())
    {
        auto* b = new QuenmarkPushButton(nullptr);
        b->setIconFromFile(icon, Quenmark::Common::scaledSize20x20b());
        b->setMinimumSize(Quenmark::Common::iconSize());
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, slot));
        return b;
    };
    m_moveToInternalButton = button(":/images/arrow_left_green.svg", &ToolsViewManage_TransferBase::moveToInternal);
    m_moveToExternalButton = button(":/images/arrow_right_green.svg", &ToolsViewManage_TransferBase::moveToExternal);
    m_deleteButton = button(":/images/trash.svg", &ToolsViewManage_TransferBase::deleteInternalItem);

    m_internalList = makeList();
    svCheckConnected(connect(m_internalList, &QListWidget::itemSelectionChanged, this,
                             &ToolsViewManage_TransferBase::currentInternalItemChanged));
    m_externalList = makeList();
    svCheckConnected(connect(m_externalList, &QListWidget::itemSelectionChanged, this,
                             &ToolsViewManage_TransferBase::currentExternalItemChanged));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(Geometry::scaleWidth(2));
    grid->setVerticalSpacing(Geometry::scaleHeight(2));
    grid->addWidget(m_internalHeader, 0, 0);
    if (m_destinationChoice != nullptr)
        grid->addWidget(m_destinationChoice, 0, 2);
    else
        grid->addWidget(m_externalHeader, 0, 2);
    // Both lists span rows 1 to 5 while the buttons take rows 2 to 4 of the middle column, which
    // leaves a free row above and below them.
    grid->addWidget(m_internalList, 1, 0, 5, 1);
    grid->addWidget(m_externalList, 1, 2, 5, 1);
    grid->addWidget(m_moveToInternalButton, 2, 1);
    grid->addWidget(m_moveToExternalButton, 3, 1);
    grid->addWidget(m_deleteButton, 4, 1);
    m_contentWidget->setLayout(grid);

    svCheckConnected(connect(m_thumbDriveWatcher.get(), &CThumbDriveWatcher::Changed, this,
                             &ToolsViewManage_TransferBase::refreshControls));
}

ToolsViewManage_TransferBase::~ToolsViewManage_TransferBase() = default;

// Anything but a clear WiFi choice counts as USB: no choice box, a box with no current entry, or
// data that is not a number.
bool ToolsViewManage_TransferBase::isWifiDestination() const
{
    if (m_destinationChoice == nullptr || m_destinationChoice->currentIndex() < 0)
        return false;
    bool isNumber = false;
    const int destination = m_destinationChoice->currentData(Qt::UserRole).toInt(&isNumber);
    return isNumber && destination == kWifiDestination;
}

// The order shows with WiFi hardware: the choice box is still empty, so the external list is first
// filled from USB. Then retranslate adds the entries, WiFi becomes current, and the mismatch makes
// the list fill again from the WiFi store.
void ToolsViewManage_TransferBase::initializeLists()
{
    populateInternalListWidget();
    populateExternalListWidget();
    retranslate();
}

// Shows the name and keeps the ID in UserRole, where the derived classes read it back. Sorting is
// by name, so a row number says nothing about the ID.
void ToolsViewManage_TransferBase::fillList(QListWidget* list, const ItemNames& names)
{
    list->clear();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
    {
        auto* item = new QListWidgetItem(it.value());
        item->setData(Qt::UserRole, it.key());
        list->addItem(item);
    }
    list->sortItems(Qt::AscendingOrder);
    list->setCurrentRow(-1);
}

void ToolsViewManage_TransferBase::populateInternalListWidget()
{
    fillList(m_internalList, internalItemNames());
    // The refilled list has no selection, and the selection handler ignores that case, so the
    // buttons that act on this list are switched off here.
    m_moveToExternalButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
}

void ToolsViewManage_TransferBase::populateExternalListWidget()
{
    // Remembers which store the rows came from, so that a later rebuild of the choice box can tell
    // whether the list still fits.
    m_externalListShowsWifi = isWifiDestination();
    fillList(m_externalList, m_externalListShowsWifi ? wifiItemNames() : externalItemNames());
    m_moveToInternalButton->setEnabled(false);
}

void ToolsViewManage_TransferBase::currentInternalItemChanged()
{
    // Clearing the other list below triggers its handler, which finds nothing selected and returns
    // here in the same way. Without this test the two handlers would undo each other's selection.
    if (m_internalList->selectedItems().isEmpty())
        return;
    m_externalList->setCurrentRow(-1);
    m_moveToInternalButton->setEnabled(false);
    m_deleteButton->setEnabled(true);
    updateMoveToExternalButton();
}

void ToolsViewManage_TransferBase::currentExternalItemChanged()
{
    if (m_externalList->selectedItems().isEmpty())
        return;
    // Drops the internal selection, so a move or deletion cannot act on rows the user has turned
    // away from.
    m_internalList->setCurrentRow(-1);
    m_moveToInternalButton->setEnabled(true);
    m_deleteButton->setEnabled(false);
    m_moveToExternalButton->setEnabled(false);
}

// Needs an internal selection and a reachable destination. With WiFi chosen the adapter counts and
// the USB drive does not; with USB chosen it is the other way round.
void ToolsViewManage_TransferBase::updateMoveToExternalButton()
{
    bool destinationReady = false;
    if (isWifiDestination())
        destinationReady = ToolsServices::instance().wlanPresent();
    else
        destinationReady = m_thumbDriveWatcher->bIsPresent();
    m_moveToExternalButton->setEnabled(!m_internalList->selectedItems().isEmpty() && destinationReady);
}

void ToolsViewManage_TransferBase::changeDestinationChoice(int)
{
    populateExternalListWidget();
    // The internal selection survives a change of destination, so the button must be judged again:
    // it may go off when the choice moves from WiFi to USB with no drive plugged in.
    updateMoveToExternalButton();
}

// Runs when the thumb drive changes. Both selections are dropped, so the user has to pick again,
// and that pick checks the new state of the drive.
void ToolsViewManage_TransferBase::refreshControls()
{
    m_internalList->setCurrentRow(-1);
    m_externalList->setCurrentRow(-1);
    // The handlers return early on an empty selection, so clearing the lists alone would leave the
    // buttons as they were.
    m_moveToInternalButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    m_moveToExternalButton->setEnabled(false);
}

void ToolsViewManage_TransferBase::deleteInternalItem()
{
    const QList<QListWidgetItem*> selected = m_internalList->selectedItems();
    if (selected.isEmpty())
        return;
    QString question;
    // Only a single item is named in the question; for several the text stays general.
    if (selected.size() > 1)
    {
        question = tr("Do you want to delete the selected items?");
    }
    else
    {
        // The current item can be missing although a row is selected, so the first selected one
        // stands in for its name.
        const QListWidgetItem* current = m_internalList->currentItem();
        question = tr("Do you want to delete %1?", "%1 is the item name")
                       .arg(current != nullptr ? current->text() : selected.first()->text());
    }
    CPopupQuery* query = CPopupQuery::pclAskYesNo(question, kAnswerYes, kAnswerNo, CPopupQuery::SOUND_NONE, 0);
    svCheckConnected(connect(query, &CPopupQuery::ResponseReceived, this,
                             &ToolsViewManage_TransferBase::handleDeleteInternalYesNoResponse));
}

// The selection is read only now, when the answer is in, and not when the question was asked.
void ToolsViewManage_TransferBase::handleDeleteInternalYesNoResponse(CPopupQuery*, int response)
{
    if (response != kAnswerYes)
        return;
    deleteSelectedInternalItems();
    if (m_internalList->count() > 0)
    {
        // Selecting the first row runs currentInternalItemChanged, which sets the buttons; only
        // the empty list needs them switched off by hand.
        m_internalList->setCurrentRow(0);
    }
    else
    {
        m_internalList->setCurrentRow(-1);
        m_deleteButton->setEnabled(false);
    }
}

void ToolsViewManage_TransferBase::settleInternalListAfterMove()
{
    if (m_internalList->count() > 0)
    {
        m_internalList->setCurrentRow(0);
    }
    else
    {
        m_internalList->setCurrentRow(-1);
        // Moving out and deleting both act on internal items, so both buttons go off when none are
        // left.
        m_moveToExternalButton->setEnabled(false);
        m_deleteButton->setEnabled(false);
    }
}

void ToolsViewManage_TransferBase::settleExternalListAfterMove()
{
    if (m_externalList->count() > 0)
    {
        m_externalList->setCurrentRow(0);
    }
    else
    {
        m_externalList->setCurrentRow(-1);
        // Only one button acts on the external list, since deletion is limited to internal items.
        m_moveToInternalButton->setEnabled(false);
    }
}

void ToolsViewManage_TransferBase::retranslateDestinationChoice()
{
    if (m_destinationChoice == nullptr)
    {
        m_externalHeader->setText(tr("USB Storage"));
        return;
    }
    // Clearing and refilling the box changes its current index: adding the first entry moves it
    // from -1 to 0. With the connection in place, each such step would refill the external list.
    disconnect(m_destinationChoice, nullptr, this, nullptr);
    m_destinationChoice->clear();
    // The first entry added becomes the current one, so WiFi is chosen after every rebuild.
    m_destinationChoice->addItem(tr("WiFi", "wireless network"), kWifiDestination);
    m_destinationChoice->addItem(tr("USB Storage"), kUsbDestination);
    svCheckConnected(connect(m_destinationChoice, &QComboBox::currentIndexChanged, this,
                             &ToolsViewManage_TransferBase::changeDestinationChoice));
    // The rebuilt choice shows WiFi; a list still holding the USB items would send a move to the
    // wrong store.
    if (m_externalListShowsWifi != isWifiDestination())
        changeDestinationChoice(m_destinationChoice->currentIndex());
}

} // namespace ToolsViewWidgets
