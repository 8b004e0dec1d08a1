/*
 * Renders a scene in two halves with the render delay between them. SetScene sizes the scene and
 * sets up the EGL output and the renderer. Redraw then runs beginFrame, which draws, and endFrame,
 * which swaps and, for a pbuffer, reads the pixels back; endFrame follows at once or when the
 * timer calls DelayInRenderTimeout. m_bFramePending is true between the two halves. The renderer
 * and the statistics are shared by the buffers of all widgets.
 */
#include "MapView/CMVBufferQGL.h"

#include "MapView/CMVBaseView.h"
#include "MapView/CMVRendererGL.h"
#include "MapView/CMVScene.h"
#include "MapView/EglHelper.h"
#include "MapView/MVTimeData.h"
#include "Platform/ImageHub.h"
#include "Tools/CStopwatch.h"
#include "Tools/Diagnostics.h"
#include "Tools/HostPaths.h"
#include "Tools/SvAssert.h"

#include <GLES2/gl2.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <string>

namespace MapView
{
namespace
{
const char* const BACK_BUFFER = "/dev/fb1";

// Frames of every map widget count together.
struct SStatistics
{
    CStopwatch watch;
    int frames = 0;
    double swapSeconds = 0;
    double renderSeconds = 0;
};
SStatistics* g_pStats = nullptr;
CMVRendererGL* s_pclRenderer = nullptr;

class CQtDelayTimer : public IMVDelayTimer
{
public:
    // The QTimer is a member and also a QObject child of parent, so this object has to go before
    // the parent deletes its children. CMVBufferQGL ensures that: its m_pTimer is destroyed before
    // its QObject base.
    explicit CQtDelayTimer(QObject* parent) : m_timer(parent)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            if (m_fire)
                m_fire();
        });
    }
    void Start(int ms, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        // A negative delay counts as 0, which fires from the event loop and not inside Start.
        m_timer.start(std::max(ms, 0));
    }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

// Runs once, in the constructor, so m_eOutput never holds Auto and the other methods have two
// cases to tell apart.
CMVBufferQGL::EOutput chooseOutput(CMVBufferQGL::EOutput asked)
{
    if (asked != CMVBufferQGL::EOutput::Auto)
        return asked;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("linuxfb") || platform == QLatin1String("eglfs"))
        return CMVBufferQGL::EOutput::FrameBuffer;
    return CMVBufferQGL::EOutput::Pbuffer;
}

void logError(const std::string& text)
{
    Diagnostics::console() << Diagnostics::ERR << "Map view: " << text << std::endl;
}
} // namespace

std::unique_ptr<IMVDelayTimer> MakeQtDelayTimer(QObject* parent)
{
    return std::make_unique<CQtDelayTimer>(parent);
}

const float CMVBufferQGL::BACKGROUND[3] = {0.0f, 0.5f, 0.2f};

// The buffer is a QObject child of the widget: Qt deletes it with the widget unless it is deleted
// earlier.
IMVBaseBuffer* CMVBufferQGL::Create(QWidget* widget)
{
    return new CMVBufferQGL(widget);
}

CMVBufferQGL::CMVBufferQGL(QWidget* widget, EOutput output, std::unique_ptr<IMVDelayTimer> timer)
    : QObject(widget), m_pWidget(widget), m_eOutput(chooseOutput(output)), m_pTimer(std::move(timer))
{
    SV_ASSERT(widget!=__null);
    // Qt fills the widget with the chroma-key colour, through which the back buffer shows.
    QPalette palette = widget->palette();
    const QColor key = QColor::fromRgb(LibPlatform::ImageHub::getChromaKeyColor());
    // All three colour groups get the key, so the map still shows through when the window is
    // inactive or the widget disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, QBrush(key, Qt::SolidPattern));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Window);

    if (!g_pStats)
        g_pStats = new SStatistics();
    if (!s_pclRenderer)
        s_pclRenderer = CMVRendererGL::Instance();
    if (!m_pTimer)
        m_pTimer = MakeQtDelayTimer(this);
    std::printf("Using ChromaKey for %s\n", widget->objectName().toLocal8Bit().constData());
}

CMVBufferQGL::~CMVBufferQGL()
{
    // Through the scene, so it does not keep a link to a buffer that is gone.
    if (m_pScene && m_pScene->GetBuffer() == this)
        m_pScene->SetBuffer(nullptr);
    // Returns at once if the scene is already detached; otherwise it stops the timer and releases
    // the output.
    SetScene(nullptr);
}

// Applies from the next frame; one already waiting keeps the delay its timer was started with. A
// negative value makes Redraw show the frame in the same call.
void CMVBufferQGL::SetDelayInRenderLoop(int ms)
{
    m_iDelay = ms;
}

// A failed step does not stop the ones after it, except that the renderer needs eglOk. Any failure
// makes the result false, and SetScene then releases what was set up.
bool CMVBufferQGL::setUpOutput(int width, int height)
{
    bool eglOk = true;
    bool isOk = true;
    if (m_eOutput == EOutput::FrameBuffer)
    {
        if (!LibPlatform::ImageHub::clearBackBuffer())
        {
            std::printf("Error %s[%d]: LibPlatform::ImageHub::clearBackBuffer() Failed\n", __FILE__, __LINE__);
            isOk = false;
        }
        if (!LibPlatform::ImageHub::turnOnBackBuffer())
        {
            std::printf("Error %s[%d]: LibPlatform::ImageHub::turnOnBackBuffer() Failed\n", __FILE__, __LINE__);
            isOk = false;
        }
        const std::string path = HostPaths::device(BACK_BUFFER);
        if (!EglHelper::initWindow(EglHelper::R8G8B8A8D0, path.c_str()))
        {
            std::printf("Error %s[%d]: EglHelper::initWindow(EglHelper::R8G8B8A8D0, \"%s\") Failed\n", __FILE__,
                        __LINE__, BACK_BUFFER);
            eglOk = false;
        }
    }
    else if (!EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, std::max(width, 1), std::max(height, 1)))
    {
        std::printf("Error %s[%d]: EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, %d, %d) Failed\n", __FILE__, __LINE__,
                    width, height);
        eglOk = false;
    }
    // beginFrame compares this size with the viewport to decide on a resize. A widget of 0 x 0
    // starts with a 1 x 1 surface.
    m_iSurfaceWidth = std::max(width, 1);
    m_iSurfaceHeight = std::max(height, 1);
    // Without a context there is nothing to compile the shaders in.
    if (eglOk && !s_pclRenderer->Initialize())
    {
        std::printf("Error %s[%d]: s_pclRenderer->Initialize() Failed\n", __FILE__, __LINE__);
        isOk = false;
    }
    return eglOk && isOk;
}

bool CMVBufferQGL::releaseOutput()
{
    bool isOk = true;
    // The renderer is released while its context is current, so before the EGL frame. After a
    // failed setup m_bOutputReady is false and this step is skipped.
    if (m_bOutputReady && EglHelper::makeCurrent())
        s_pclRenderer->Release();
    if (!EglHelper::releaseFrame())
    {
        std::printf("Error %s[%d]: EglHelper::releaseFrame() Failed\n", __FILE__, __LINE__);
        isOk = false;
    }
    if (m_eOutput == EOutput::FrameBuffer && !LibPlatform::ImageHub::turnOffBackBuffer())
    {
        std::printf("Error %s[%d]: LibPlatform::ImageHub::turnOffBackBuffer() Failed\n", __FILE__, __LINE__);
        isOk = false;
    }
    m_bOutputReady = false;
    return isOk;
}

void CMVBufferQGL::SetScene(CMVScene* scene)
{
    if (scene == m_pScene)
        return;
    m_pScene = scene;
    if (scene)
    {
        const int w = m_pWidget->width();
        const int h = m_pWidget->height();
        scene->SetSize(w, h);
        // For the frame buffer the viewport also depends on the position on the screen, which
        // UpdateGeometry works out.
        if (m_eOutput == EOutput::Pbuffer)
        {
            m_aiViewport[0] = m_aiViewport[1] = 0;
            m_aiViewport[2] = w;
            m_aiViewport[3] = h;
        }
        m_bOutputReady = setUpOutput(w, h);
        if (!m_bOutputReady)
        {
            // An empty map is better than a console that stops.
            logError("the OpenGL output could not be set up, the map stays empty");
            // Turns off a back buffer that was already switched on. m_bOutputReady stays false, so
            // Redraw returns before it draws.
            releaseOutput();
        }
        if (m_eOutput == EOutput::Pbuffer)
            m_pWidget->update();
    }
    else
    {
        // A frame waiting to be shown is dropped, and a redraw asked for meanwhile with it.
        m_bFramePending = false;
        m_bRedrawRequested = false;
        // Stopped before the output is released, as a later timeout would swap a surface that is
        // gone.
        m_pTimer->Stop();
        if (!releaseOutput())
            logError("the OpenGL output could not be released");
        m_image = QImage();
    }
}

bool CMVBufferQGL::isShowing() const
{
    if (!m_bOutputReady)
        return false;
    return m_eOutput == EOutput::Pbuffer || LibPlatform::ImageHub::isBackBufferShown();
}

void CMVBufferQGL::Redraw()
{
    // With a delay of 160 ms, a request at 0 ms draws; requests at 50 and 100 ms only set the
    // flag. The timeout at 160 ms shows the first frame and calls Redraw once.
    if (m_bFramePending)
    {
        m_bRedrawRequested = true;
        return;
    }
    // A request refused here is not remembered; someone has to call Redraw again once the
    // conditions hold.
    if (!m_pWidget->isVisible() || !m_pScene || !isShowing() || !m_pScene->IsDirty() || !m_pScene->IsReady())
        return;
    beginFrame();
    if (m_iDelay >= 0)
    {
        m_bFramePending = true;
        m_pTimer->Start(m_iDelay, [this]() { DelayInRenderTimeout(); });
    }
    else
        endFrame();
}

void CMVBufferQGL::beginFrame()
{
    CStopwatch watch;
    // endFrame lets the context go, so each frame has to take it again.
    EglHelper::makeCurrent();
    if (m_eOutput == EOutput::Pbuffer && m_aiViewport[2] > 0 && m_aiViewport[3] > 0 &&
        (m_iSurfaceWidth != m_aiViewport[2] || m_iSurfaceHeight != m_aiViewport[3]))
    {
        // If the resize fails, the stored size stays as it was: the read-back still fits the
        // surface, and the next frame tries again.
        if (EglHelper::resizePbuffer(m_aiViewport[2], m_aiViewport[3]))
        {
            m_iSurfaceWidth = m_aiViewport[2];
            m_iSurfaceHeight = m_aiViewport[3];
        }
    }
    // The camera comes first, so that the matrices are up to date when the scene prepares and
    // renders.
    m_pScene->GetView()->Update();
    m_pScene->PrepareFrame();
    s_pclRenderer->Clear(BACKGROUND);
    // Lent to the scene until endFrame takes it back.
    m_pScene->SetRenderer(s_pclRenderer);
    glViewport(m_aiViewport[0], m_aiViewport[1], m_aiViewport[2], m_aiViewport[3]);
    m_pScene->Render();
    g_pStats->renderSeconds += watch.dElapsed();
}

void CMVBufferQGL::endFrame()
{
    CStopwatch watch;
    EglHelper::swap();
    if (m_eOutput == EOutput::Pbuffer && m_iSurfaceWidth > 0 && m_iSurfaceHeight > 0)
    {
        QImage frame(m_iSurfaceWidth, m_iSurfaceHeight, QImage::Format_RGBA8888);
        // RGBA pixels take four bytes, so the rows have no padding in QImage or in GL's default
        // packing: 320 pixels are 1280 bytes in both.
        glReadPixels(0, 0, m_iSurfaceWidth, m_iSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
        // GL counts rows from the bottom.
        m_image = frame.mirrored(false, true);
    }
    g_pStats->swapSeconds += watch.dElapsed();
    m_pScene->SetRenderer(nullptr);
    s_pclRenderer->CheckForErrors(__FILE__, __LINE__);
    EglHelper::doneCurrent();
    ++g_pStats->frames;
    ++m_iShownFrames;
    if (m_eOutput == EOutput::Pbuffer)
        m_pWidget->update();
    const double elapsed = g_pStats->watch.dElapsed();
    // Checked only when a frame ends, so a period can last longer than 10 s; the real elapsed time
    // is therefore passed along with the sums.
    if (elapsed >= 10.0)
    {
        MVTimeData::update(MVTimeData::ChromaFb, g_pStats->frames, elapsed, g_pStats->renderSeconds,
                           g_pStats->swapSeconds);
        g_pStats->frames = 0;
        g_pStats->swapSeconds = g_pStats->renderSeconds = 0;
        g_pStats->watch.vStart();
    }
}

void CMVBufferQGL::DelayInRenderTimeout()
{
    if (!m_bFramePending)
        return;
    // Cleared before Redraw is called below, which would otherwise only set the request flag
    // again.
    m_bFramePending = false;
    endFrame();
    if (m_bRedrawRequested)
    {
        m_bRedrawRequested = false;
        Redraw();
    }
}

void CMVBufferQGL::Paint()
{
    // The image is null until the first frame has been shown and again after the scene is
    // detached.
    if (m_eOutput != EOutput::Pbuffer || m_image.isNull())
        return;
    QPainter painter(m_pWidget);
    painter.drawImage(0, 0, m_image);
}

void CMVBufferQGL::UpdateGeometry()
{
    const QRect r = m_pWidget->geometry();
    // QRect::right() is the last column inside: left 10 and width 320 give right 329, and 329 + 1
    // - 10 is 320 again.
    const int w = r.right() + 1 - r.left();
    const int h = r.bottom() + 1 - r.top();
    // A scene attached later gets its size in SetScene.
    if (m_pScene)
        m_pScene->SetSize(w, h);
    if (m_eOutput == EOutput::Pbuffer)
    {
        // The surface follows at the next frame.
        m_aiViewport[0] = m_aiViewport[1] = 0;
    }
    else
    {
        // GL counts rows from the bottom of the screen.
        const QScreen* screen = m_pWidget->screen();
        const QRect s = screen ? screen->geometry() : QRect(0, 0, w, h);
        const QPoint g = m_pWidget->mapToGlobal(QPoint(0, h));
        m_aiViewport[0] = g.x();
        // The mapped point lies just below the widget. On a screen 480 high starting at 0, a
        // widget with top 100 and height 240 gives g.y() 340, so the viewport starts at 480 - 340
        // = 140 from the bottom.
        m_aiViewport[1] = (s.bottom() + 1 - s.top()) - g.y();
    }
    m_aiViewport[2] = w;
    m_aiViewport[3] = h;
}
} // namespace MapView
