// Job tab for consoles that keep many named jobs: a chooser with the closest jobs on top, the
// chosen job's names and distance, and buttons to start it or to make another. Every job fact is
// asked of the job manager when it is shown, so nothing here goes stale.
#pragma once

#include <QWidget>

#include <memory>

class CPopupQuery;
class KeyboardWidget;
class QLabel;
class QTimer;
class QuenmarkPushButton;
class SettingComboBox;

namespace HomeViewWidgets
{
class HomeViewClockWidget;
}

class JobView_MultiJob : public QWidget
{
    Q_OBJECT

public:
    enum InfoRows
    {
        ClientInfo = 0,
        FarmInfo,
        FieldInfo,
        DistanceInfo,
        InfoCount
    };

    explicit JobView_MultiJob(QWidget* parent = nullptr);
    ~JobView_MultiJob() override;

    // The hard keys: up selects the entry above, wrapping at either end.
    void stepJobSelection(bool up);

    SettingComboBox* jobChooser() const { return m_jobCombo; }
    QuenmarkPushButton* newJobButton() const { return m_newJobButton; }
    QuenmarkPushButton* startJobButton() const { return m_startJobButton; }
    QLabel* waitingLabel() const { return m_waitingLabel; }
    QLabel* infoValue(int row) const { return m_infoValues[row]; }
    KeyboardWidget* keyboard() const { return m_keyboard.get(); }
    QTimer* resortTimer() const { return m_resortTimer; }
    HomeViewWidgets::HomeViewClockWidget* clock() const { return m_clock; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void populateJobCombo();
    void organizeJobCombo();
    void refreshJobInfo();
    void startAddNewJob();
    void addNewJob();
    void commitNewJob(QString job);
    void jobIndexChanged(int index);
    void currentJobChanged(int id);
    void handleYesNoQueryResponse(CPopupQuery* sender, int response);
    void jobStateChanged(bool active);
    void antennaPositionChanged();

private:
    void retranslate();
    void updateButtons();
    void updateVisibility();
    bool currentJobHasPositionData() const;
    void selectEntryWithId(int id);

    HomeViewWidgets::HomeViewClockWidget* m_clock;
    QLabel* m_waitingLabel;
    QLabel* m_jobCaption;
    SettingComboBox* m_jobCombo;
    QLabel* m_infoCaptions[InfoCount];
    QLabel* m_infoValues[InfoCount];
    QuenmarkPushButton* m_newJobButton;
    QuenmarkPushButton* m_startJobButton;
    // A top-level window of its own, so the page owns it outright.
    std::unique_ptr<KeyboardWidget> m_keyboard;
    QTimer* m_resortTimer;
    bool m_havePosition = false;
};
