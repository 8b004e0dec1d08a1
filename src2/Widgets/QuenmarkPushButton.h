// The console's push button: the click sound on press, no focus, the standard margins, and a
// slide of more than 50 scaled pixels beyond its edge cancels the press. A repeating button
// repeats only while really held: a tap's release that waited behind a busy loop stops the repeat
// that fell due meanwhile.
#pragma once

#include "Widgets/CIdPushButton.h"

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
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;

private slots:
    void playPressedSound();
    void playReleasedSound();

private:
    void init();
    void vHeldTick();

    bool m_bClickSound = true;
    int m_iCancelMargin = -1; // read once, on first use
    // A repeat tick held back until the input queued before it has gone: its timer and the press
    // it belongs to.
    static constexpr int kInputWaitMs = 5;
    int m_heldTick = 0;
    unsigned m_heldPress = 0;
    unsigned m_presses = 0;
};
