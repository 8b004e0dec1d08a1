// The network the console is on (if any) and the access points it can see, to pick one from. Both come from what the supplicant already holds: this page never starts a scan.
#pragma once

#include "ToolsPages/SignalStrengthIcons.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <QModelIndex>

#include <memory>

class QLabel;
class QListView;
class QtElidedLabel;

namespace ToolsViewWidgets
{
class AccessPointsModel;
class ToolsViewConsoleWifi_Connection;

class ToolsViewConsoleWifi_Status : public ToolsViewPageNonScrolling
{
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 5000;

    // The connection page is not owned; it receives the network the operator touches.
    ToolsViewConsoleWifi_Status(ToolsViewConsoleWifi_Connection* connectionPage, QWidget* parent);
    ~ToolsViewConsoleWifi_Status() override;
    QString title() const override;

    QLabel* signalLabel() const { return m_signalLabel; }
    QtElidedLabel* networkLabel() const { return m_networkLabel; }
    QLabel* captionLabel() const { return m_captionLabel; }
    QListView* listView() const { return m_list; }
    AccessPointsModel* model() const { return m_model.get(); }
    int refreshTimerId() const { return m_timerId; }

protected slots:
    void retranslate() override;

protected:
    // Every tick: the network line (only while shown), then the list (always).
    void timerEvent(QTimerEvent* event) override;

private slots:
    void handleItemActivated(const QModelIndex& index);
    void handleItemClicked(const QModelIndex& index);
    void handleItemDoubleClicked(const QModelIndex& index);
    void handleItemPressed(const QModelIndex& index);

private:
    void updateStatus();

    ToolsViewConsoleWifi_Connection* m_connectionPage;
    SignalStrengthIcons m_icons;
    QLabel* m_signalLabel;
    QtElidedLabel* m_networkLabel;
    QLabel* m_captionLabel;
    QListView* m_list;
    std::unique_ptr<AccessPointsModel> m_model;
    int m_timerId = 0;
};
} // namespace ToolsViewWidgets
