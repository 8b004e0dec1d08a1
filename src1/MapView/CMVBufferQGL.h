// The output buffer of an OpenGL map widget. It renders the attached scene with OpenGL ES 2.0
// through EGL and shows the frame after an adjustable render delay; requests that arrive while a
// frame waits collapse into one redraw right after it is shown.
//
// Two outputs behind the same buffer: on the board the widget is painted in the chroma-key colour
// and the frame is swapped onto a window surface on the back frame buffer, which the display
// shows through that colour; elsewhere the frame is drawn into a pbuffer, read back into an image
// and painted into the widget.
#pragma once

#include "MapView/IMVBaseBuffer.h"
#include "MapView/IMVDelayTimer.h"

#include <QImage>
#include <QObject>

#include <memory>

class QWidget;

namespace MapView
{
class CMVRendererGL;

// A QObject child of its widget; the delay timer calls back directly, so no meta-object is needed.
class CMVBufferQGL : public QObject, public IMVBaseBuffer
{
public:
    enum class EOutput
    {
        Auto,        // FrameBuffer on the board's Qt platforms (linuxfb, eglfs), else Pbuffer
        FrameBuffer, // window surface on the back frame buffer under the chroma key
        Pbuffer      // off-screen surface read back into the widget
    };

    static IMVBaseBuffer* Create(QWidget* widget);
    // timer: null for a QTimer.
    explicit CMVBufferQGL(QWidget* widget, EOutput output = EOutput::Auto,
                          std::unique_ptr<IMVDelayTimer> timer = nullptr);
    ~CMVBufferQGL() override;

    void SetDelayInRenderLoop(int ms) override;
    int GetDelayInRenderLoop() const override { return m_iDelay; }
    void SetScene(CMVScene* scene) override;
    CMVScene* GetScene() const override { return m_pScene; }
    void Suspend() override {}
    void Redraw() override;
    // Off the board: draws the last shown frame into the widget (call from its paint event).
    void Paint() override;
    void UpdateGeometry() override;

    EOutput GetOutput() const { return m_eOutput; }
    // The output was set up when the scene attached; false shows an empty map.
    bool IsOutputReady() const { return m_bOutputReady; }
    bool IsFramePending() const { return m_bFramePending; }
    int GetShownFrameCount() const { return m_iShownFrames; }
    // The last shown frame off the board; null on the board.
    const QImage& GetImage() const { return m_image; }
    // x, y (from the bottom of the screen), width, height.
    const int* GetViewport() const { return m_aiViewport; }

    static const float BACKGROUND[3];

private:
    // The render delay has passed: show the waiting frame, then run a redraw asked for meanwhile.
    void DelayInRenderTimeout();

    bool setUpOutput(int width, int height);
    bool releaseOutput();
    bool isShowing() const;
    void beginFrame();
    void endFrame();

    QWidget* m_pWidget;
    CMVScene* m_pScene = nullptr; // not owned
    EOutput m_eOutput;
    int m_aiViewport[4] = {0, 0, 320, 240};
    int m_iDelay = 160;
    std::unique_ptr<IMVDelayTimer> m_pTimer;
    bool m_bFramePending = false;
    bool m_bRedrawRequested = false;
    bool m_bOutputReady = false;
    int m_iSurfaceWidth = 0;
    int m_iSurfaceHeight = 0;
    int m_iShownFrames = 0;
    QImage m_image;
};
} // namespace MapView
