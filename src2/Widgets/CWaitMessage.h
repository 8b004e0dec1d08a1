// The "please wait" notice that pages put up around blocking work: an hourglass, a title and a
// text, shown at once (priority 3) and gone when the page's local object is destroyed.
#pragma once

#include "COverlayInterface.h"

#include <QPixmap>
#include <QString>

class CFormWidget;

class CWaitMessage : public COverlayInterface
{
    Q_OBJECT

public:
    enum EWaitMessageSounds
    {
        SOUND_NONE = 0,
        SOUND_1 = 1,
        SOUND_2 = 2,
        SOUND_3 = 3
    };

    CWaitMessage(const QString& title, const QString& text, bool modal, EWaitMessageSounds sound);

    bool bShow(int priority);
    // Each change is drawn at once, while the page goes on working.
    void vSetTitle(const QString& title);
    void vSetText(const QString& text);
    void vSetPixmap(const QPixmap& pixmap);

    static void vPlaySound(int sound);

    bool bPrepareToShow(int width, int height) override;
    void vDeactivate() override {}
    void vRemoved() override {}
    bool bMayClose() override { return false; }
    // Only a wait message made with new may be closed through the manager.
    bool bDeleteWhenRemoved() override { return true; }
    bool bIsModal() override { return m_modal; }

    CFormWidget* pclGetForm() const { return m_form; }

private:
    void vDrawNow();

    EWaitMessageSounds m_sound;
    CFormWidget* m_form;
    bool m_modal;
};
