/*
 * Shows a text with the software version as an overlay for a limited time. bShowSplash hands a new
 * overlay to the manager; bPrepareToShow then builds the label and starts the timer, whose timeout
 * closes the overlay. The label lives only from one preparation until the next deactivation,
 * removal or preparation.
 */
#include "CSplashScreenOverlay.h"

#include "COverlayManager.h"
#include "COverlayTimer.h"

#include "Tools/SvAssert.h"
#include "VoRev/SuiteVersions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>

CSplashScreenOverlay::CSplashScreenOverlay(const QString& text, float timeOut)
    : m_text(text), m_time(timeOut), m_timer(nullptr)
{
    SV_ASSERT(timeOut>0.0f);
    m_timer = new COverlayTimer(this);
    const bool bOkay = connect(m_timer, &COverlayTimer::timeout, this, &CSplashScreenOverlay::vTimerTimedout);
    SV_ASSERT(bOkay);
}

bool CSplashScreenOverlay::bShowSplash(const QString& text, float seconds)
{
    auto* splash = new CSplashScreenOverlay(text, seconds);
    if (COverlayManager::pclGetInstance()->bAddOverlay(splash, 0))
        return true;
    // The manager refused the overlay, so it is still owned here and must be deleted.
    delete splash;
    return false;
}

void CSplashScreenOverlay::vShowSplashNow(const QString& text, float seconds)
{
    if (!bShowSplash(text, seconds))
        return;
    // Runs pending events so that the splash can be painted before control returns to the caller;
    // user input stays queued meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString CSplashScreenOverlay::strLabelText(const QString& text, bool releaseBuild, const QString& versionTag)
{
    // The tag appears only in release builds: tag 1.2 gives "v1.2", any other build the fixed
    // text.
    const QString version = releaseBuild ? tr("v") + versionTag : QString("Development version");
    return text + "\r\n" + version + "\r\n";
}

bool CSplashScreenOverlay::bPrepareToShow(int width, int height)
{
    // A repeated preparation would otherwise leave the old label beneath the new one.
    vDeleteLabel();
    resize(width, height);
    const QString label = strLabelText(m_text, SuiteVersions::bIsReleaseBuild(),
                                       QString::fromLatin1(SuiteVersions::strGetVersionTag().c_str()));
    m_label = new QLabel(label, this);
    m_label->setProperty("fontsize", "small");
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(0, 0, width, height);
    m_label->show();
    // Seconds become whole milliseconds: 2.5 gives 2500.
    m_timer->vStart(static_cast<int>(m_time * 1000.0f));
    return true;
}

void CSplashScreenOverlay::vDeactivate()
{
    vDeleteLabel();
}

void CSplashScreenOverlay::vRemoved()
{
    vDeleteLabel();
}

void CSplashScreenOverlay::vDeleteLabel()
{
    delete m_label;
    // Null makes a second call harmless, since several paths end here.
    m_label = nullptr;
}

void CSplashScreenOverlay::vTimerTimedout()
{
    vClose();
}
