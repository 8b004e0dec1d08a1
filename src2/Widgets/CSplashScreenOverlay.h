// A text with the program's version over the back plane's splash image, for a fixed time.
#pragma once

#include "COverlayInterface.h"

#include <QString>

class COverlayTimer;
class QLabel;

class CSplashScreenOverlay : public COverlayInterface
{
    Q_OBJECT

public:
    // seconds must be greater than 0.
    CSplashScreenOverlay(const QString& text, float timeOut);

    static bool bShowSplash(const QString& text, float seconds);
    static void vShowSplashNow(const QString& text, float seconds);

    // The label's text: the text, then the version line of a release build or "Development version".
    static QString strLabelText(const QString& text, bool releaseBuild, const QString& versionTag);

    bool bPrepareToShow(int width, int height) override;
    void vDeactivate() override;
    void vRemoved() override;
    bool bMayClose() override { return false; }
    bool bDeleteWhenRemoved() override { return true; }
    bool bIsModal() override { return true; }

    QLabel* pclGetLabel() const { return m_label; }
    const COverlayTimer* pclGetTimer() const { return m_timer; }

private slots:
    void vTimerTimedout();

private:
    void vDeleteLabel();

    QString m_text;
    float m_time;
    QLabel* m_label = nullptr;
    COverlayTimer* m_timer;
};
