// The internal machine profiles: save the live settings into one, load one into them, make a new
// one from them, copy or delete one. Questions and the keyboard answer later, so every commit
// reads the list's current row again.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <memory>

class CPopupQuery;
class KeyboardWidget;
class QListWidget;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewManageVehicle_Data : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    explicit ToolsViewManageVehicle_Data(QWidget* parent);
    ~ToolsViewManageVehicle_Data() override;
    QString title() const override;

    KeyboardWidget* keyboard() const { return m_keyboard.get(); }
    QListWidget* listWidget() const { return m_listWidget; }
    QuenmarkPushButton* saveButton() const { return m_saveButton; }
    QuenmarkPushButton* loadButton() const { return m_loadButton; }
    QuenmarkPushButton* newButton() const { return m_newButton; }
    QuenmarkPushButton* copyButton() const { return m_copyButton; }
    QuenmarkPushButton* deleteButton() const { return m_deleteButton; }

protected slots:
    void retranslate() override;

private slots:
    void saveVehicle();
    void loadVehicle();
    void copyVehicle();
    void newVehicle();
    void deleteVehicle();
    void commitNewVehicle(const QString& name);
    void commitVehicleCopy(const QString& name);
    void commitLoadVehicle(CPopupQuery* query, int response);
    void commitSaveVehicle(CPopupQuery* query, int response);
    void commitDeleteVehicle(CPopupQuery* query, int response);
    void commitDuplicateVehicle(CPopupQuery* query, int response);
    void listWidgetSelectionChanged();
    void populateListWidget();

private:
    using Commit = void (ToolsViewManageVehicle_Data::*)(CPopupQuery*, int);
    // Yes answers 1, No 0.
    void ask(const QString& question, Commit commit);
    using Entry = void (ToolsViewManageVehicle_Data::*)(const QString&);
    void openKeyboard(Entry commit);
    // The ID of the profile on the current row; empty without one.
    QString currentId() const;

    std::unique_ptr<KeyboardWidget> m_keyboard;
    QListWidget* m_listWidget;
    QuenmarkPushButton* m_saveButton;
    QuenmarkPushButton* m_loadButton;
    QuenmarkPushButton* m_newButton;
    QuenmarkPushButton* m_copyButton;
    QuenmarkPushButton* m_deleteButton;
    QString m_pendingName;
};
} // namespace ToolsViewWidgets
