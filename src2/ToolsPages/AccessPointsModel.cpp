/*
 * Turns the scan results into list rows: refresh() fetches the records, sorts them, empties the
 * model and appends one item per record, with an icon chosen from the signal's bars. Each item
 * keeps a copy of its record.
 */
#include "ToolsPages/AccessPointsModel.h"

#include "Controllers/WifiController.h"

#include <algorithm>

namespace WL = LibPlatform::WLan;

namespace ToolsViewWidgets
{

AccessPointItem::AccessPointItem(const QPixmap& icon, const WL::AccessPointInfo& info)
    : QStandardItem(QIcon(icon), QString::fromLatin1(info.ssid.data(), static_cast<qsizetype>(info.ssid.size()))),
      m_info(info)
{
}

AccessPointItem::~AccessPointItem() = default;

AccessPointsModel::AccessPointsModel(QObject* parent) : QStandardItemModel(parent)
{
    setColumnCount(1);
}

Qt::ItemFlags AccessPointsModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void AccessPointsModel::sortForListing(std::vector<WL::AccessPointInfo>& records)
{
    // std::string compares its bytes as unsigned char, so a prefix sorts before the longer name.
    std::stable_sort(records.begin(), records.end(),
                     [](const WL::AccessPointInfo& a, const WL::AccessPointInfo& b)
                     {
                         // Signals 60, 80 and 60 named "b", "c" and "a" are listed as "c", "a",
                         // "b".
                         if (a.signal != b.signal)
                             return a.signal > b.signal;
                         return a.ssid < b.ssid;
                     });
}

void AccessPointsModel::refresh()
{
    if (!WifiController::isPresent())
        return;
    std::vector<WL::AccessPointInfo> records = WifiController::scanResults();
    sortForListing(records);
    // clear() deletes the old items, so pointers to them must not be kept across a refresh. It
    // also sets the column count to zero, hence the next line.
    clear();
    setColumnCount(1);
    for (const WL::AccessPointInfo& record : records)
        appendRow(new AccessPointItem(m_icons.forBars(WifiController::signalBars(record.signal)), record));
}

} // namespace ToolsViewWidgets
