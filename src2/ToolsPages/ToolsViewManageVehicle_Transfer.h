// Machine profiles out of the console to a USB stick or into the WiFi hand-over folder, and back
// in; internal profiles can be deleted here too. Each action ends with one rebuild of the lists.
#pragma once

#include "ToolsPages/ToolsViewManage_TransferBase.h"

namespace ToolsViewWidgets
{
class ToolsViewManageVehicle_Transfer : public ToolsViewManage_TransferBase
{
    Q_OBJECT

public:
    explicit ToolsViewManageVehicle_Transfer(QWidget* parent);
    QString title() const override;

protected:
    ItemNames internalItemNames() const override;
    ItemNames externalItemNames() const override;
    ItemNames wifiItemNames() const override;
    void deleteSelectedInternalItems() override;

protected slots:
    void retranslate() override;
    void moveToInternal() override;
    void moveToExternal() override;

private:
    void showMoveFailure(bool internalMayBeFull);
};
} // namespace ToolsViewWidgets
