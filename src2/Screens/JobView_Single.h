// Job tab for consoles that keep a single, unnamed job: carry on with it, or throw it away and
// begin again.
#pragma once

#include <QWidget>

class CPopupQuery;
class QLabel;
class QuenmarkPushButton;

namespace HomeViewWidgets
{
class HomeViewClockWidget;
}

// Buttons and labels follow two facts: whether a position has been seen and whether a job is
// active. The slots ask the job manager again instead of storing job state here.
class JobView_Single : public QWidget
{
    Q_OBJECT

public:
    explicit JobView_Single(QWidget* parent = nullptr);

    QuenmarkPushButton* newJobButton() const { return m_newJobButton; }
    QuenmarkPushButton* continueButton() const { return m_continueButton; }
    QLabel* waitingLabel() const { return m_waitingLabel; }
    QLabel* questionLabel() const { return m_questionLabel; }
    HomeViewWidgets::HomeViewClockWidget* clock() const { return m_clock; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void newJobPressed();
    // Runs once the operator answers the query opened by newJobPressed; response 1 goes on to
    // startNewJob.
    void clearQueryResponceJob(CPopupQuery* sender, int response);
    void continueJob();
    void jobStatusChanged();
    void antennaPositionChanged();

private:
    void retranslate();
    // Gives up with an error message if the old job cannot be deleted.
    void startNewJob();
    void updateButtons();
    void updateVisibility();

    HomeViewWidgets::HomeViewClockWidget* m_clock;
    QLabel* m_waitingLabel;
    QLabel* m_questionLabel;
    QuenmarkPushButton* m_newJobButton;
    QuenmarkPushButton* m_continueButton;
    // Set by the first antenna position and never reset.
    bool m_havePosition = false;
};
