// A message to the operator: optional icon, title, text and sound; closed by a touch anywhere or
// by its timer (the times of CTimedOverlay).
#pragma once

#include "CTimedOverlay.h"

#include <QPixmap>
#include <QString>

class CFormWidget;
class CHiddenPushButton;

// Made either by the static functions, which leave deletion to the manager, or directly by a
// caller who then calls bShow. An instance can be shown again after it has closed, provided
// deletion on close is switched off.
class CPopupMessage : public CTimedOverlay
{
    Q_OBJECT

public:
    // The values go as plain integers to CWaitMessage::vPlaySound, so they must keep matching the
    // numbers used there.
    enum EPopupMessageSounds
    {
        SOUND_NONE = 0,
        SOUND_WARNING = 1,
        SOUND_ERROR = 2,
        SOUND_INFORMATION = 3
    };

    // Only builds the message; it stays hidden and silent until bShow has queued it and its turn
    // has come.
    CPopupMessage(const QString& title, const QString& text, const QPixmap& pixmap, EPopupMessageSounds sound, float t0,
                  float t1, float t2);

    bool bShow(int priority);
    // An empty text or a null pixmap removes that part.
    void vSetTitle(const QString& title);
    void vSetText(const QString& text);
    void vSetPixmap(const QPixmap& pixmap);
    // Takes effect the next time the message is about to be shown; a change while it is on the
    // screen is not heard.
    void vSetSound(EPopupMessageSounds sound) { m_sound = sound; }
    // Read at the moment of removal, so it can be changed up to then. Pass false for a message
    // that is a member or a local variable, since the manager would otherwise call delete on it.
    void vSetDeleteOnClose(bool deleteOnClose) { m_deleteOnClose = deleteOnClose; }
    EPopupMessageSounds eGetSound() const { return m_sound; }
    CFormWidget* pclGetForm() const { return m_form; }
    // A child of the message, destroyed with it.
    CHiddenPushButton* pclGetCover() const { return m_cover; }

    static void vPlaySound(int sound);
    // Shared by all messages and read when one is built; a later change leaves existing messages
    // as they are.
    static QString s_strDefaultTitle;

    bool bPrepareToShow(int width, int height) override;
    // Nothing is reported back on removal, whether the message was touched, timed out or was
    // closed by someone else.
    void vRemoved() override {}
    // Lets vRequestClose and bCloseCurrent take the message away at any time while it is shown.
    bool bMayClose() override { return true; }
    bool bDeleteWhenRemoved() override { return m_deleteOnClose; }
    void vBackPlanePressed() override;

    // Built with new and queued with the priority; returned even when refused (priority -1000).
    static CPopupMessage* pclShowMessage(const QString& title, const QString& text, const QPixmap& pixmap,
                                         EPopupMessageSounds sound, float t0, float t1, float t2, int priority);
    // The overloads without a title use s_strDefaultTitle, and those without a sound are silent.
    static CPopupMessage* pclShowMessage(const QString& text, const QPixmap& pixmap, EPopupMessageSounds sound,
                                         float t0, float t1, float t2, int priority);
    static CPopupMessage* pclShowMessage(const QString& title, const QString& text, const QPixmap& pixmap, float t0,
                                         float t1, float t2, int priority);
    static CPopupMessage* pclShowMessage(const QString& text, const QPixmap& pixmap, float t0, float t1, float t2,
                                         int priority);
    static CPopupMessage* pclShowMessage(const QString& title, const QString& text, EPopupMessageSounds sound, float t0,
                                         float t1, float t2, int priority);
    static CPopupMessage* pclShowMessage(const QString& text, EPopupMessageSounds sound, float t0, float t1, float t2,
                                         int priority);
    static CPopupMessage* pclShowPlain(const QString& title, const QString& text, float t0, float t1, float t2,
                                       int priority);
    static CPopupMessage* pclShowPlain(const QString& text, float t0, float t1, float t2, int priority);
    static CPopupMessage* pclShowWarning(const QString& title, const QString& text, float t0, float t1, float t2,
                                         int priority);
    static CPopupMessage* pclShowWarning(const QString& text, float t0, float t1, float t2, int priority);
    static CPopupMessage* pclShowError(const QString& title, const QString& text, float t0, float t1, float t2,
                                       int priority);
    static CPopupMessage* pclShowError(const QString& text, float t0, float t1, float t2, int priority);
    static CPopupMessage* pclShowInformation(const QString& title, const QString& text, float t0, float t1, float t2,
                                             int priority);
    static CPopupMessage* pclShowInformation(const QString& text, float t0, float t1, float t2, int priority);
    // Stays until touched; gives up when it cannot be shown within 21 s.
    static CPopupMessage* pclShowInformation(const QString& title, const QString& text);

    // The icon of a kind of message, at the message icon size.
    static QPixmap iconPixmap(const char* path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void vHiddenCoverPressed();

private:
    EPopupMessageSounds m_sound;
    CFormWidget* m_form;
    // Null until the form has been built, which resizeEvent has to allow for.
    CHiddenPushButton* m_cover;
    // True suits messages created with new, as the static functions do.
    bool m_deleteOnClose = true;
};
