/*
 * Shows the network the console is on and lists the model's access points, both brought up to date
 * by one repeating timer. Of the four list signals, the click alone does real work: it copies the
 * row's name, security and cipher into a new record, gives that to the connection page and
 * switches to it. The other three slots just print a trace line.
 */
#include "ToolsPages/ToolsViewConsoleWifi_Status.h"

#include "Controllers/WifiController.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QtElidedLabel.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/AccessPointsModel.h"
#include "ToolsPages/ToolsViewConsoleWifi.h"
#include "ToolsPages/ToolsViewConsoleWifi_Connection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

#include <iostream>
#include <string>

namespace WL = LibPlatform::WLan;

namespace ToolsViewWidgets
{

ToolsViewConsoleWifi_Status::ToolsViewConsoleWifi_Status(ToolsViewConsoleWifi_Connection* connectionPage,
                                                         QWidget* parent)
    : ToolsViewPageNonScrolling(parent), m_connectionPage(connectionPage), m_signalLabel(new QLabel(nullptr)),
      m_networkLabel(new QtElidedLabel(Qt::ElideRight, nullptr)), m_captionLabel(new QLabel(nullptr)),
      m_list(new QListView(nullptr)), m_model(std::make_unique<AccessPointsModel>())
{
    // Never stopped: the list keeps following the supplicant while the page is hidden.
    m_timerId = startTimer(kRefreshMs);

    m_signalLabel->setPixmap(m_icons.forBars(0));
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_signalLabel);
    statusRow->addWidget(m_networkLabel);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_captionLabel);
    listColumn->addWidget(m_list);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0); // the page already has its own margins
    layout->addLayout(statusRow);
    layout->addLayout(listColumn);
    // The widgets were made without a parent; setting the layout makes them children of
    // m_contentWidget, which then deletes them.
    m_contentWidget->setLayout(layout);

    m_list->setModel(m_model.get());

    svCheckConnected(connect(m_list, &QListView::activated, this, &ToolsViewConsoleWifi_Status::handleItemActivated));
    svCheckConnected(connect(m_list, &QListView::pressed, this, &ToolsViewConsoleWifi_Status::handleItemPressed));
    svCheckConnected(connect(m_list, &QListView::clicked, this, &ToolsViewConsoleWifi_Status::handleItemClicked));
    svCheckConnected(
        connect(m_list, &QListView::doubleClicked, this, &ToolsViewConsoleWifi_Status::handleItemDoubleClicked));

    retranslate();
}

ToolsViewConsoleWifi_Status::~ToolsViewConsoleWifi_Status()
{
    // The list goes with the widgets after the model: let it drop the model first.
    m_list->setModel(nullptr);
}

QString ToolsViewConsoleWifi_Status::title() const
{
    return tr("WiFi", "Pathway text \n Portion of the title for Console->WiFi.  (WiFi is wireless network");
}

void ToolsViewConsoleWifi_Status::retranslate()
{
    m_captionLabel->setText(tr("Access Points:", "wireless access points"));
    // The "Not connected" text is translated too, so the line is set again here. On a hidden page
    // this call changes nothing and a later tick catches up.
    updateStatus();
}

void ToolsViewConsoleWifi_Status::timerEvent(QTimerEvent*)
{
    updateStatus();
    m_model->refresh();
}

void ToolsViewConsoleWifi_Status::updateStatus()
{
    // A hidden page does not query the status. The constructor's call, through retranslate, also
    // ends here because the page is not shown yet.
    if (!isVisible())
        return;
    WL::AccessPointInfo info;
    if (WifiController::status(info))
    {
        // Each byte becomes one Latin-1 character and the length is passed along, so a zero byte
        // does not cut the name short.
        m_networkLabel->setElidedText(
            QString::fromLatin1(info.ssid.data(), static_cast<qsizetype>(info.ssid.size())));
        m_signalLabel->setPixmap(m_icons.forBars(WifiController::signalBars(info.signal)));
    }
    else
    {
        m_networkLabel->setElidedText(tr("Not connected", "System is not connected to the wireless network."));
        m_signalLabel->setPixmap(m_icons.forBars(0));
    }
}

void ToolsViewConsoleWifi_Status::handleItemActivated(const QModelIndex&)
{
    std::cout << "activated\n" << std::flush;
}

void ToolsViewConsoleWifi_Status::handleItemClicked(const QModelIndex& index)
{
    std::cout << ("row = " + std::to_string(index.row()) + "\n") << std::flush;
    // The row as it is now: a refresh may have rebuilt the list since the touch began.
    auto* tmp = dynamic_cast<AccessPointItem*>(m_model->item(index.row(), 0));
    // The cast gives null when the row holds no item or one of another type; everything below
    // reads through this pointer.
    SV_ASSERT(tmp != nullptr);
    const WL::AccessPointInfo& record = tmp->info();

    // Starts from a fresh record on each click and copies the values out, so nothing here depends
    // on the list item once the slot returns.
    WL::NetworkAssociationInfo network;
    network.ssid = record.ssid; // whole bytes: a C string would stop at a zero byte
    network.setSecurity(record.security);
    network.setKeyMode(record.cipher);

    // Both lines in one write: the WiFi monitor thread prints meanwhile.
    std::cout << ("ssid = |" + tmp->text().toStdString() + "|\n   " + (network.isPsk() ? "1" : "0") + "\n")
              << std::flush;

    // Comes before the page switch, so the connection page already has the rows for this network
    // when it appears.
    m_connectionPage->setNetwork(network);
    showPageIn<ToolsViewConsoleWifi>(1);
}

void ToolsViewConsoleWifi_Status::handleItemDoubleClicked(const QModelIndex&)
{
    std::cout << "double clicked\n" << std::flush;
}

void ToolsViewConsoleWifi_Status::handleItemPressed(const QModelIndex&)
{
    std::cout << "pressed\n" << std::flush;
}

} // namespace ToolsViewWidgets
