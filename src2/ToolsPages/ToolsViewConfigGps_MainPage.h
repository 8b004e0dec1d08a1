// Where the console's positions come from and how its own receiver is set up: the GPS source,
// the kinds of fixes wanted and the SBAS satellites for the corrections. A choice reaches the
// receiver when the settings are committed and the GPS service restarts.
#pragma once

#include "ToolsPages/ToolsViewPageNew.h"

#include <QTimer>

class QuenmarkPushButton;
class SettingComboBox;
class SettingHelpButton;

namespace ToolsViewWidgets
{
// Holds the controls, the last known receiver type and a flag for PRN changes the receiver has not
// yet been given. The slots move values between the lists and the settings, and the private
// helpers decide what is shown and when the GPS service restarts.
class ToolsViewConfigGps_MainPage : public ToolsViewPageSettingGrid
{
    Q_OBJECT

public:
    explicit ToolsViewConfigGps_MainPage(QWidget* parent);
    ~ToolsViewConfigGps_MainPage() override;
    QString title() const override;

    SettingComboBox* gpsTypeCombo() const { return m_typeCombo; }
    SettingComboBox* gpsPortCombo() const { return m_portCombo; }
    SettingComboBox* prn1Combo() const { return m_prn1Combo; }
    SettingComboBox* prn2Combo() const { return m_prn2Combo; }
    SettingHelpButton* prn1Label() const { return m_prn1Label; }
    SettingHelpButton* prn2Label() const { return m_prn2Label; }
    QuenmarkPushButton* viewStatusButton() const { return m_statusButton; }
    QuenmarkPushButton* startButton() const { return m_startButton; }
    // Points at a member of the page, so callers must not delete it or use it after the page is
    // gone.
    QTimer* receiverCheckTimer() { return &m_receiverTimer; }

signals:
    void showProgramGps();

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void retranslate() override;
    void updatePrnControlsVisibility();
    // The index is ignored, because one slot serves both PRN lists.
    void updatePrnConfig(int index);
    void gpsTypeChanged(int value);
    void gpsPortChanged(int value);
    void jobStateChanged(bool jobActive) override;
    void showGpsStatusInfo();
    void showGpsTypeHelp();
    void showGpsPortHelp();
    void showStatusHelp();
    void showProgramHelp();
    void showPrn1Help();
    void showPrn2Help();
    void checkReceiver();
    void showProgramGpsPage();

private:
    void populateGpsTypeCombo();
    void retranslatePrnCombo(SettingComboBox* list, int value);
    void reinitializeReceiver();
    bool prnControlsVisible() const;
    // Reads the first PRN list, which therefore has to be filled before this or
    // alternatePrnVisible gives a meaningful answer.
    bool automaticPrnSelected() const;
    bool alternatePrnVisible() const;

    // The type seen at the last check; checkReceiver compares against it to notice a change.
    int m_receiverType;
    // Set by updatePrnConfig and cleared by reinitializeReceiver once the service restart has been
    // requested.
    bool m_reinitPending = false;
    QTimer m_receiverTimer;
    // The widgets from here on are created without a parent and handed to the grid layout, so the
    // page does not delete them itself.
    SettingHelpButton* m_typeLabel;
    SettingComboBox* m_typeCombo;
    SettingHelpButton* m_portLabel;
    SettingComboBox* m_portCombo;
    SettingHelpButton* m_statusLabel;
    QuenmarkPushButton* m_statusButton;
    SettingHelpButton* m_programLabel;
    QuenmarkPushButton* m_startButton;
    SettingHelpButton* m_prn1Label;
    SettingComboBox* m_prn1Combo;
    SettingHelpButton* m_prn2Label;
    SettingComboBox* m_prn2Combo;
};
} // namespace ToolsViewWidgets
