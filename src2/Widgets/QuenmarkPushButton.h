// The console's push button: the click sound on press, no focus, the standard margins, and a
// slide of more than 50 scaled pixels beyond its edge cancels the press. A repeating button
// repeats only while really held: a repeat that falls due is typed once the finger's own events or
// the window system's empty queue show it was still down (HeldKeyRepeat), so a tap whose release
// waited behind a busy loop types once, and a held key repeats whatever else is queued.
#pragma once

#include "Widgets/CIdPushButton.h"
#include "Widgets/HeldKeyRepeat.h"

#include <QBasicTimer>

class QuenmarkPushButton : public CIdPushButton
{
    Q_OBJECT

public:
    explicit QuenmarkPushButton(QWidget* parent = nullptr);
    QuenmarkPushButton(int id, QWidget* parent);

    void setIconFromString(const QString& path, const QSize& size);
    void setIconFromFile(const char* path, const QSize& size);

    bool clickSound() const { return m_bClickSound; }
    void setClickSound(bool on) { m_bClickSound = on; }

    int iCancelMargin() override;

signals:
    void takeAction(int id);
    void takeAction();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void playPressedSound();
    void playReleasedSound();

private:
    void init();
    void vDecideRepeat();
    void vAskAt(SvClock::MonoTime when);

    bool m_bClickSound = true;
    int m_iCancelMargin = -1; // read once, on first use
    HeldKeyRepeat m_repeat;
    // The button's own repeat timer, whose ticks wait here for the verdict, and the timer that asks
    // for it again while it is not known.
    int m_repeatTimer = 0;
    QBasicTimer m_decide;
};
