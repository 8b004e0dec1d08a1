// The access points the supplicant last heard, strongest first, one row each, rebuilt whole on
// every refresh. Rows can be chosen but not edited or dragged.
#pragma once

#include "Controllers/WifiController.h"
#include "ToolsPages/SignalStrengthIcons.h"

#include <QStandardItem>
#include <QStandardItemModel>

#include <vector>

namespace ToolsViewWidgets
{
// One row: the network name as text, its signal as the picture, and the whole record.
class AccessPointItem : public QStandardItem
{
public:
    AccessPointItem(const QPixmap& icon, const LibPlatform::WLan::AccessPointInfo& info);
    ~AccessPointItem() override;

    const LibPlatform::WLan::AccessPointInfo& info() const { return m_info; }

private:
    LibPlatform::WLan::AccessPointInfo m_info;
};

class AccessPointsModel : public QStandardItemModel
{
public:
    explicit AccessPointsModel(QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Reads the scan results again; without a supplicant the rows stay as they are.
    void refresh();

    // Strongest signal first; equal signals by name in byte order.
    static void sortForListing(std::vector<LibPlatform::WLan::AccessPointInfo>& records);

private:
    SignalStrengthIcons m_icons;
};
} // namespace ToolsViewWidgets
