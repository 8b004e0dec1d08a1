// The video tab while no job runs: the camera picture alone, through a page-wide chroma key.
#pragma once

#include <QWidget>

class QLabel;

class NormalVideoView : public QWidget
{
    Q_OBJECT

public:
    explicit NormalVideoView(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    // Whether a video page of either kind shows now: a switch-off queued by one that hid stands
    // down for it.
    static bool anyVideoPageVisible();

    QLabel* background() const { return m_background; }

private slots:
    void enableVideoOverlay(bool visible);
    void enableVideoOverlay();
    void disableVideoOverlay();

private:
    QLabel* m_background;
};
