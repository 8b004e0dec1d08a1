// Two lists side by side, the console's own store on the left and the USB drive or the WiFi
// staging folder on the right, with arrows between them and a trash can for the left list. A
// subclass supplies the items and the moves for its kind of item; rows carry the item id as
// Qt::UserRole data, so items are never found by row or name.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <QMap>
#include <QString>

#include <memory>

class CPopupQuery;
class CThumbDriveWatcher;
class QLabel;
class QListWidget;
class QuenmarkPushButton;
class SettingComboBox;

namespace ToolsViewWidgets
{
class ToolsViewManage_TransferBase : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    // Item id to display name.
    using ItemNames = QMap<QString, QString>;

    explicit ToolsViewManage_TransferBase(QWidget* parent);
    ~ToolsViewManage_TransferBase() override;

    // True when the destination choice exists and shows WiFi; every other case means the USB drive.
    bool isWifiDestination() const;

    QLabel* internalHeader() const { return m_internalHeader; }
    // Only one of these two exists: the choice on a console with WiFi, the header without.
    QLabel* externalHeader() const { return m_externalHeader; }
    SettingComboBox* destinationChoice() const { return m_destinationChoice; }
    QListWidget* internalList() const { return m_internalList; }
    QListWidget* externalList() const { return m_externalList; }
    QuenmarkPushButton* moveToInternalButton() const { return m_moveToInternalButton; }
    QuenmarkPushButton* moveToExternalButton() const { return m_moveToExternalButton; }
    QuenmarkPushButton* deleteButton() const { return m_deleteButton; }
    CThumbDriveWatcher* thumbDriveWatcher() const { return m_thumbDriveWatcher.get(); }

protected:
    // Rebuilds the destination choice (or the right header) in the current language.
    virtual void retranslateDestinationChoice();
    virtual ItemNames internalItemNames() const = 0;
    virtual ItemNames externalItemNames() const = 0;
    virtual ItemNames wifiItemNames() const = 0;
    // Deletes the items selected in the internal list; the store's list signal refills the list.
    virtual void deleteSelectedInternalItems() = 0;

    void updateMoveToExternalButton();
    // The subclass's last constructor step: the base cannot reach the item lists before then.
    void initializeLists();
    // After a batch move: the first remaining row of the source list becomes current, or, with
    // none left, the buttons that act on that list go off.
    void settleInternalListAfterMove();
    void settleExternalListAfterMove();

protected slots:
    void retranslate() override = 0;
    void populateInternalListWidget();
    void populateExternalListWidget();
    void currentInternalItemChanged();
    void currentExternalItemChanged();
    virtual void moveToInternal() = 0;
    virtual void moveToExternal() = 0;
    void deleteInternalItem();
    void handleDeleteInternalYesNoResponse(CPopupQuery* query, int response);
    virtual void refreshControls();
    void changeDestinationChoice(int index);

private:
    static void fillList(QListWidget* list, const ItemNames& names);

    std::unique_ptr<CThumbDriveWatcher> m_thumbDriveWatcher;
    QLabel* m_internalHeader = nullptr;
    QLabel* m_externalHeader = nullptr;
    SettingComboBox* m_destinationChoice = nullptr;
    QListWidget* m_internalList = nullptr;
    QListWidget* m_externalList = nullptr;
    QuenmarkPushButton* m_moveToInternalButton = nullptr;
    QuenmarkPushButton* m_moveToExternalButton = nullptr;
    QuenmarkPushButton* m_deleteButton = nullptr;
    // Which store the external list was last filled from: a rebuilt choice may name the other.
    bool m_externalListShowsWifi = false;
};
} // namespace ToolsViewWidgets
