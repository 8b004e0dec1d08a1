// The home tab: what the running job has done so far (names, bounded and applied areas, time
// applying) under a one-line clock, and the button that ends the job.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class QuenmarkPushButton;

class QLayout;

namespace HomeViewWidgets
{
// Date and time on one line between two thin rules; the job pages use it as their header too.
// It reads the wall clock through the tree's clock seam and ticks only while shown.
class HomeViewClockWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HomeViewClockWidget(QWidget* parent = nullptr);

    QLabel* timeLabel() const { return m_timeLabel; }
    QTimer* timer() const { return m_timer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void updateTime();

private:
    QLabel* m_timeLabel;
    QTimer* m_timer;
};

// The frame the home and job pages share around their content: one look for all three. The home
// page gives up the room below the box: its nine rows of the multi-job mode need it on the low
// screens, and the page ends above the tab bar.
void framePage(QWidget* page, QLayout* content, bool roomBelow = true);
} // namespace HomeViewWidgets

class HomeView : public QWidget
{
    Q_OBJECT

public:
    enum Rows
    {
        ClientRow = 0,
        FarmRow,
        FieldRow,
        JobRow,
        BoundedAreaRow,
        SingleCoverageRow,
        DoubleCoverageRow,
        TotalCoverageRow,
        ApplicationTimeRow,
        RowCount
    };

    explicit HomeView(QWidget* parent = nullptr);

    QuenmarkPushButton* closeJobButton() const { return m_closeJobButton; }
    QLabel* caption(int row) const { return m_captions[row]; }
    QLabel* value(int row) const { return m_values[row]; }
    HomeViewWidgets::HomeViewClockWidget* clock() const { return m_clock; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void retranslate();
    void jobStateChanged(bool active);
    void jobModeChanged(bool multiJob);
    void updateBoundedArea();
    void updateSingleAppliedArea();
    void updateDoubleAppliedArea();
    void updateTotalAppliedArea();
    void updateApplicationTime();

private:
    QString areaValueText(const QString& number) const;

    QuenmarkPushButton* m_closeJobButton;
    QLabel* m_captions[RowCount];
    QLabel* m_values[RowCount];
    HomeViewWidgets::HomeViewClockWidget* m_clock;
};
