// A question to the operator: icon, title, text and a grid of buttons; the button released (or
// the automatic response after its time) arrives once through ResponseReceived.
#pragma once

#include "COverlayInterface.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

class CFormWidget;
class COverlayTimer;

// One object serves one question: the first answer sets m_answered and nothing resets it, so
// asking again takes a new object.
class CPopupQuery : public COverlayInterface
{
    Q_OBJECT

public:
    // The numbers matter, since a sound is passed on as a plain int to CWaitMessage.
    enum EPopupQuerySounds
    {
        SOUND_NONE = 0,
        SOUND_1 = 1,
        SOUND_2 = 2,
        SOUND_3 = 3
    };

    // The setters can follow directly, since the form exists once this returns.
    CPopupQuery(const QString& title, const QString& text, const QPixmap& pixmap, EPopupQuerySounds sound);

    // Returns the overlay manager's answer to adding the query.
    bool bShow(int priority);
    void vSetButtonCount(int rows, int columns);
    // A single row: 3 gives one row of three buttons.
    void vSetButtonCount(int columns);
    void vSetButtonText(int index, const QString& text);
    void vSetButtonIcon(int index, const QIcon& icon);
    void vSetButtonEnabled(int index, bool enabled);
    // The id reported when the button of that index is released.
    void vSetButtonResponse(int index, int response);
    // Answers with the response after the given seconds of showing; a negative time removes it.
    void vSetAutomaticResponse(float seconds, int response);
    void vSetTextScrollable(bool scrollable);
    // With true, the default, the query tells the manager to delete it on removal, so do not use
    // the pointer after the answer. With false the caller has to delete it.
    void vSetDeleteOnClose(bool deleteOnClose) { m_deleteOnClose = deleteOnClose; }
    CFormWidget* pclGetForm() const { return m_form; }
    // Gives -1 until a response was set, and keeps the last one after the timer is gone; whether
    // an automatic answer is pending shows only in pclGetAutomaticTimer.
    int iGetAutomaticResponse() const { return m_automaticResponse; }
    // Null without an automatic response and again once the query is answered. Do not keep the
    // pointer, as the timer is deleted soon after it is dropped.
    const COverlayTimer* pclGetAutomaticTimer() const { return m_timer; }

    // Needs no query, so a sound can be played on its own.
    static void vPlaySound(int sound);
    static QString s_strDefaultTitle;

    // Ignores the size and always agrees to be shown.
    bool bPrepareToShow(int width, int height) override;
    void vDeactivate() override {}
    void vRemoved() override {}
    // Answers no in every state; the query closes itself from vAnswer.
    bool bMayClose() override { return false; }
    // Looks at the flag when asked, so vSetDeleteOnClose still has an effect until then.
    bool bDeleteWhenRemoved() override { return m_deleteOnClose; }

    // Built with new, one row of buttons, queued with the priority; the caller connects
    // ResponseReceived afterwards. A button shows its text only when its icon is null.
    static CPopupQuery* pclAskOk(const QIcon& okIcon, const QString& title, const QString& text, const QPixmap& pixmap,
                                 int response, EPopupQuerySounds sound, int priority);
    static CPopupQuery* pclAskOk(const QIcon& okIcon, const QString& title, const QString& text, int response,
                                 EPopupQuerySounds sound, int priority);
    // Title and pixmap are left out here; the title comes from s_strDefaultTitle.
    static CPopupQuery* pclAskOk(const QIcon& okIcon, const QString& text, int response, EPopupQuerySounds sound,
                                 int priority);
    static CPopupQuery* pclAskOk(const QString& title, const QString& text, const QPixmap& pixmap, int response,
                                 EPopupQuerySounds sound, int priority);
    static CPopupQuery* pclAskOk(const QString& title, const QString& text, int response, EPopupQuerySounds sound,
                                 int priority);
    static CPopupQuery* pclAskOk(const QString& text, int response, EPopupQuerySounds sound, int priority);

    // The responses are free numbers, but they must differ if the receiver is to tell Yes from No.
    static CPopupQuery* pclAskYesNo(const QIcon& yesIcon, const QIcon& noIcon, const QString& title,
                                    const QString& text, const QPixmap& pixmap, int responseYes, int responseNo,
                                    EPopupQuerySounds sound, int priority);
    static CPopupQuery* pclAskYesNo(const QIcon& yesIcon, const QIcon& noIcon, const QString& title,
                                    const QString& text, int responseYes, int responseNo, EPopupQuerySounds sound,
                                    int priority);
    static CPopupQuery* pclAskYesNo(const QIcon& yesIcon, const QIcon& noIcon, const QString& text, int responseYes,
                                    int responseNo, EPopupQuerySounds sound, int priority);
    static CPopupQuery* pclAskYesNo(const QString& title, const QString& text, const QPixmap& pixmap, int responseYes,
                                    int responseNo, EPopupQuerySounds sound, int priority);
    static CPopupQuery* pclAskYesNo(const QString& title, const QString& text, int responseYes, int responseNo,
                                    EPopupQuerySounds sound, int priority);
    static CPopupQuery* pclAskYesNo(const QString& text, int responseYes, int responseNo, EPopupQuerySounds sound,
                                    int priority);

    // As with Yes and No, a null icon gives that one button its text, whatever the others show.
    static CPopupQuery* pclAskYesNoCancel(const QIcon& yesIcon, const QIcon& noIcon, const QIcon& cancelIcon,
                                          const QString& title, const QString& text, const QPixmap& pixmap,
                                          int responseYes, int responseNo, int responseCancel, EPopupQuerySounds sound,
                                          int priority);
    static CPopupQuery* pclAskYesNoCancel(const QString& title, const QString& text, const QPixmap& pixmap,
                                          int responseYes, int responseNo, int responseCancel, EPopupQuerySounds sound,
                                          int priority);
    static CPopupQuery* pclAskYesNoCancel(const QString& title, const QString& text, int responseYes, int responseNo,
                                          int responseCancel, EPopupQuerySounds sound, int priority);
    static CPopupQuery* pclAskYesNoCancel(const QString& text, int responseYes, int responseNo, int responseCancel,
                                          EPopupQuerySounds sound, int priority);

signals:
    // Sent at most once for each object and before it closes, so the sender can still be used in a
    // directly connected slot. A queued slot may run after the query was deleted.
    void ResponseReceived(CPopupQuery* sender, int response);

private slots:
    void vButtonReleased(CFormWidget* sender, int buttonIndex);
    void vTimerTicked();

private:
    // The order of the members is part of its use: the callers of pclAsk fill it by position as
    // icon, text, response.
    struct Button
    {
        QIcon icon;
        QString text;
        int response;
    };
    static CPopupQuery* pclAsk(const QString& title, const QString& text, const QPixmap& pixmap,
                               std::initializer_list<Button> buttons, EPopupQuerySounds sound, int priority);
    // Does nothing after the first call.
    void vAnswer(int response);
    void vDropTimer();

    // Played at each showing, not only at the first.
    EPopupQuerySounds m_sound;
    CFormWidget* m_form;
    bool m_deleteOnClose = true;
    // Goes from false to true once and guards against a second answer.
    bool m_answered = false;
    // The -1 is only a start value, not a marker: a caller may choose -1 as a real response.
    int m_automaticResponse = -1;
    // In milliseconds, unlike the seconds of the setter; kept so that each showing can start the
    // full time.
    int m_automaticInterval = 0;
    // Null means that there is no automatic response; vSetAutomaticResponse creates it and
    // vDropTimer gives it up.
    COverlayTimer* m_timer = nullptr;
};
