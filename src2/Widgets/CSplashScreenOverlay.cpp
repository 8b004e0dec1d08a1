/*
 * Shows a text with the program's version for a set time and then removes itself. bShowSplash
 * creates the overlay and queues it, bPrepareToShow builds the label and starts the timer, and the
 * time-out closes it. The label exists only while the overlay is shown; the overlay object itself
 * belongs to the manager once it was accepted.
 */
#include "CSplashScreenOverlay.h"

#include "COverlayManager.h"
#include "COverlayTimer.h"
#include "Common/ScreenScaling.h"
#include "OverlayLook.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "VoRev/SuiteVersions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>

namespace
{
// The text lies on a panel of its own: a product's splash image may have any colour behind it.
class SplashLabel : public QLabel
{
public:
    SplashLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!text().isEmpty())
        {
            const int margin = Geometry::scale(6);
            const QRect textRect = fontMetrics().boundingRect(rect(), int(alignment()), text());
            // Twice the margin at the sides, once above and below, cut to the label: with a margin
            // of 6, a text of 100 x 40 gets a panel of 124 x 52.
            const QRect panel = textRect.adjusted(-2 * margin, -margin, 2 * margin, margin).intersected(rect());
            QPainter painter(this);
            OverlayLook::vDrawPanel(painter, this, panel);
        }
        // Comes after the panel, so the text lies on top of it.
        QLabel::paintEvent(event);
    }
};
} // namespace

CSplashScreenOverlay::CSplashScreenOverlay(const QString& text, float timeOut)
    : m_text(text), m_time(timeOut), m_timer(nullptr)
{
    SV_ASSERT(timeOut>0.0f);
    m_timer = new COverlayTimer(this);
    svCheckConnected(connect(m_timer, &COverlayTimer::timeout, this, &CSplashScreenOverlay::vTimerTimedout));
}

bool CSplashScreenOverlay::bShowSplash(const QString& text, float seconds)
{
    auto* splash = new CSplashScreenOverlay(text, seconds);
    if (COverlayManager::pclGetInstance()->bAddOverlay(splash, 0))
        return true;
    // A refused overlay was not taken over by the manager, so it is deleted here.
    delete splash;
    return false;
}

// For a caller about to keep the event loop busy: the events handled here let the splash appear
// first. User input stays queued until later.
void CSplashScreenOverlay::vShowSplashNow(const QString& text, float seconds)
{
    if (!bShowSplash(text, seconds))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString CSplashScreenOverlay::strLabelText(const QString& text, bool releaseBuild, const QString& versionTag)
{
    // The tag "3.1" gives the line "v3.1" in a release build; otherwise the tag is ignored.
    const QString version = releaseBuild ? tr("v") + versionTag : QString("Development version");
    return text + "\r\n" + version + "\r\n";
}

bool CSplashScreenOverlay::bPrepareToShow(int width, int height)
{
    // A label may be left from an earlier showing.
    vDeleteLabel();
    resize(width, height);
    const QString label = strLabelText(m_text, SuiteVersions::bIsReleaseBuild(),
                                       QString::fromLatin1(SuiteVersions::strGetVersionTag().c_str()));
    m_label = new SplashLabel(label, this);
    m_label->setProperty("fontsize", "small");
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(0, 0, width, height);
    m_label->show();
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
    // vDeactivate and vRemoved may both come here; the null makes the second delete do nothing.
    m_label = nullptr;
}

void CSplashScreenOverlay::vTimerTimedout()
{
    vClose();
}
