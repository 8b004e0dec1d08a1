// Third-party rate controller set-up. It sits directly in the configuration menu, so it brings
// its own header.
#pragma once

#include <QWidget>

class PageHeader;
class QComboBox;
class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewConfigRateControl : public QWidget
{
    Q_OBJECT

public:
    explicit ToolsViewConfigRateControl(QWidget* parent);

    // The accessors hand out the page's own widgets. The page keeps ownership, so callers must not
    // delete them or use them after the page is gone.
    PageHeader* header() const { return m_header; }
    QComboBox* enableCombo() const { return m_enableCombo; }
    QComboBox* interfaceCombo() const { return m_interfaceCombo; }
    QComboBox* protocolCombo() const { return m_protocolCombo; }
    QuenmarkPushButton* statusButton() const { return m_statusButton; }

signals:
    // Sent when the header's signal of the same name arrives; the page itself does nothing else on
    // it.
    void goBack();

private slots:
    void retranslate();
    void jobStateChanged(bool jobActive);
    void enableChanged(int index);
    void interfaceChanged(int index);
    void protocolChanged(int index);
    // Called directly, by retranslate and interfaceChanged, after the settings it reads are up to
    // date.
    void updateProtocol();
    void showControllerStatus();
    void showHelp(int which);

protected:
    void changeEvent(QEvent* event) override;

private:
    PageHeader* m_header;
    // The labels are buttons because a tap on them opens the help for their row.
    QuenmarkPushButton* m_enableLabel;
    QComboBox* m_enableCombo;
    QuenmarkPushButton* m_interfaceLabel;
    QComboBox* m_interfaceCombo;
    QuenmarkPushButton* m_protocolLabel;
    QComboBox* m_protocolCombo;
    QuenmarkPushButton* m_statusLabel;
    QuenmarkPushButton* m_statusButton;
};
} // namespace ToolsViewWidgets
