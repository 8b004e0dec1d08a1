// Jobs out of the console to a USB stick or into the WiFi hand-over folder, and back in; internal
// jobs can be deleted here too. While a job records nothing here may touch the lists.
#pragma once

#include "ToolsPages/ToolsViewManage_TransferBase.h"

namespace ToolsViewWidgets
{
class ToolsViewManageJob_Transfer : public ToolsViewManage_TransferBase
{
    Q_OBJECT

public:
    explicit ToolsViewManageJob_Transfer(QWidget* parent);
    QString title() const override;

    // The warning after a failed move names the store that may be full: the WiFi staging folder
    // lies on the console's own storage, the USB drive does not.
    static QString moveFailedTitle();
    static QString moveOutFailedText(bool toWifi);
    static QString moveInFailedText();

protected:
    ItemNames internalItemNames() const override;
    ItemNames externalItemNames() const override;
    ItemNames wifiItemNames() const override;
    void deleteSelectedInternalItems() override;

protected slots:
    void retranslate() override;
    void refreshControls() override;
    void moveToInternal() override;
    void moveToExternal() override;
};
} // namespace ToolsViewWidgets
