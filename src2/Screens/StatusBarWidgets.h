// The detail pages of the status bar's pop-up panel: steering and tilt, boom sections, guidance
// pattern and GPS. Each redraws only on refresh() while it is visible, so the bar can tick all of
// them and only the one on show does any work.
#pragma once

#include "Widgets/BackgroundWidget.h"

#include <QString>

class QEvent;
class QLabel;
class QVBoxLayout;

namespace StatusBarWidgets
{
// The frame every cell shares: labels in a scroll area on a background. Returns the labels'
// layout; the caller adds its labels and then the stretch. withMargins false keeps the toolkit's.
QVBoxLayout* buildCellFrame(QWidget* cell, bool withMargins);

class AutoSteerStatusInfoWidget : public BackgroundWidget
{
    Q_OBJECT

public:
    explicit AutoSteerStatusInfoWidget(QWidget* parent = nullptr);

    int moduleKind() const { return m_moduleKind; }
    QLabel* readingsLabel() const { return m_readings; }
    QLabel* statusLabel() const { return m_status; }

public slots:
    void refresh();
    void autoSteerProbeFinished();

private:
    QLabel* m_readings; // owned by the frame
    QLabel* m_status;
    int m_moduleKind = 0; // 0 none, 1 steering module with its gyro, 2 tilt gyro alone
};

class PvaStatusInfoWidget : public BackgroundWidget
{
    Q_OBJECT

public:
    explicit PvaStatusInfoWidget(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

public slots:
    void refresh();

private:
    QLabel* m_label;
};

class GuidePatternStatusInfoWidget : public BackgroundWidget
{
    Q_OBJECT

public:
    explicit GuidePatternStatusInfoWidget(QWidget* parent = nullptr);

    QLabel* patternLabel() const { return m_pattern; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* countLabel() const { return m_count; }

public slots:
    void refresh();

private:
    QLabel* m_pattern;
    QLabel* m_name;
    QLabel* m_count;
};

class GpsStatusInfoWidget : public BackgroundWidget
{
    Q_OBJECT

public:
    explicit GpsStatusInfoWidget(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

    // The GPS status as nine lines; also the GPS set-up page's status view.
    static QString statusText();

public slots:
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_label;
};

} // namespace StatusBarWidgets
