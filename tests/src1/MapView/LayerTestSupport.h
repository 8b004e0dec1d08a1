// Shared pieces of the line, grid and overlay layer tests: a recorder that also notes widths,
// colours and translations and can refuse wide lines, the GL renderer with wide lines refused, a
// view with a chosen visible box, and pictures read back from a GL pbuffer or painted by QPainter.
#pragma once

#include "ShotDir.h"
#include "RecordingRenderer.h"
#include "MapView/CMVBaseView.h"
#include "MapView/CMVRendererGL.h"
#include "MapView/CMVRendererQt.h"
#include "MapView/EglHelper.h"

#include <GLES2/gl2.h>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace MapTest
{
inline QString layerShotDir()
{
    return TestShots::dir("MapView");
}

inline std::string num(float v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}

// Also notes "Width w", "Colour r g b" and "Translate x y" in the call list; widths above
// maxWidth are refused.
class CTracingRenderer : public CRecordingRenderer
{
public:
    using CRecordingRenderer::TranslateWorld;
    bool SetLineWidth(float w) override
    {
        calls.push_back("Width " + num(w));
        return w > 0 && w <= maxWidth;
    }
    void SetColor(const float* rgb) override
    {
        CRecordingRenderer::SetColor(rgb);
        calls.push_back("Colour " + num(rgb[0]) + " " + num(rgb[1]) + " " + num(rgb[2]));
    }
    void TranslateWorld(float x, float y) override
    {
        calls.push_back("Translate " + num(x) + " " + num(y));
        translations.push_back({x, y});
    }
    void LoadWorldIdentity() override
    {
        CRecordingRenderer::LoadWorldIdentity();
        calls.push_back("WorldIdentity");
    }
    void LoadProjectionIdentity() override
    {
        CRecordingRenderer::LoadProjectionIdentity();
        calls.push_back("ProjectionIdentity");
    }
    // The calls that start with a prefix.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }

    float maxWidth = 100;
    std::vector<std::array<float, 2>> translations;
};

// A renderer (the GL one in the tests) on a driver whose widest line is 1 pixel.
class CNarrowLineGL : public MapView::IMVBaseRenderer
{
public:
    explicit CNarrowLineGL(MapView::IMVBaseRenderer* gl) : m_gl(gl) {}
    void SetFilled(bool f) override { m_gl->SetFilled(f); }
    bool IsFilled() const override { return m_gl->IsFilled(); }
    void LoadWorldMatrix(const float* m) override { m_gl->LoadWorldMatrix(m); }
    void LoadWorldIdentity() override { m_gl->LoadWorldIdentity(); }
    void LoadProjectionMatrix(const float* m) override { m_gl->LoadProjectionMatrix(m); }
    void LoadProjectionIdentity() override { m_gl->LoadProjectionIdentity(); }
    void SetColor(const float* rgb) override { m_gl->SetColor(rgb); }
    bool SetLineWidth(float w) override { return w <= 1 && m_gl->SetLineWidth(w); }
    void TranslateWorld(float x, float y) override { m_gl->TranslateWorld(x, y); }
    void TranslateWorld(float x, float y, float z) override { m_gl->TranslateWorld(x, y, z); }
    void ZRotateWorld(float d) override { m_gl->ZRotateWorld(d); }
    void SetXYVertexPointer(const float* v) override { m_gl->SetXYVertexPointer(v); }
    void SetXYZVertexPointer(const float* v) override { m_gl->SetXYZVertexPointer(v); }
    void DrawTriangleFan(int f, int c) override { m_gl->DrawTriangleFan(f, c); }
    void DrawTriangleStrip(int f, int c) override { m_gl->DrawTriangleStrip(f, c); }
    void DrawTriangles(int f, int c) override { m_gl->DrawTriangles(f, c); }
    void DrawTriangles(const uint8_t* i, int c) override { m_gl->DrawTriangles(i, c); }
    void DrawLineLoop(int f, int c) override { m_gl->DrawLineLoop(f, c); }
    void DrawLineStrip(int f, int c) override { m_gl->DrawLineStrip(f, c); }
    void DrawLines(int f, int c) override { m_gl->DrawLines(f, c); }
    bool CheckForErrors(const char* file, int line) override { return m_gl->CheckForErrors(file, line); }

private:
    MapView::IMVBaseRenderer* m_gl;
};

// A view whose visible box and horizon the test sets.
class CBoxView : public MapView::CMVBaseView
{
public:
    explicit CBoxView(EViewType type = RTP) : CMVBaseView(type) {}
    void SetBox(float x0, float y0, float x1, float y1) { m_bVisible = MapView::MVBox2f(x0, y0, x1, y1); }
    void SetHorizon(float h) { m_fHorizon = h; }
    void Update() override {}
};

// One picture drawn through GL ES 2 into a pbuffer, read back with row 0 at the top.
inline QImage drawWithGL(int w, int h, const float* clear,
                         const std::function<void(MapView::CMVRendererGL*)>& draw)
{
    if (!EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, w, h))
        return QImage();
    glViewport(0, 0, w, h);
    MapView::CMVRendererGL* gl = MapView::CMVRendererGL::Instance();
    QImage image;
    if (gl->Initialize())
    {
        gl->Clear(clear);
        draw(gl);
        gl->Finish();
        QImage raw(w, h, QImage::Format_RGBA8888);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.bits());
        image = raw.mirrored().convertToFormat(QImage::Format_RGB32);
        gl->CheckForErrors(__FILE__, __LINE__);
    }
    gl->Release();
    EglHelper::releaseFrame();
    return image;
}

// One picture painted through the QPainter renderer.
inline QImage drawWithPainter(int w, int h, QColor clear,
                              const std::function<void(MapView::CMVRendererQt*)>& draw)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(clear);
    QPainter painter(&image);
    MapView::CMVRendererQt* qt = MapView::CMVRendererQt::Instance();
    qt->PrepareForUpdate(&painter, static_cast<float>(w), static_cast<float>(h), 0, 0);
    draw(qt);
    painter.end();
    return image;
}

// A white page drawn three ways: through GL with wide lines, through GL on a driver that refuses
// them, and through the painter; each saved for people to look at as <name>_gl.png,
// <name>_gl_strips.png and <name>_qt.png.
struct SPagePictures
{
    QImage wide;
    QImage strips;
    QImage painted;
};

inline SPagePictures drawPageThreeWays(const std::function<void(MapView::IMVBaseRenderer*)>& page, const QString& name)
{
    static const float white[3] = {1, 1, 1};
    SPagePictures p;
    p.wide = drawWithGL(320, 240, white, page);
    p.strips = drawWithGL(320, 240, white,
                          [&](MapView::CMVRendererGL* gl)
                          {
                              CNarrowLineGL narrow(gl);
                              page(&narrow);
                          });
    p.painted = drawWithPainter(320, 240, Qt::white, page);
    if (!p.wide.isNull())
        p.wide.save(layerShotDir() + "/" + name + "_gl.png");
    if (!p.strips.isNull())
        p.strips.save(layerShotDir() + "/" + name + "_gl_strips.png");
    p.painted.save(layerShotDir() + "/" + name + "_qt.png");
    return p;
}

inline bool nearColour(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline QRgb rgbOf(const float* c)
{
    return qRgb(static_cast<int>(std::lround(c[0] * 255)), static_cast<int>(std::lround(c[1] * 255)),
                static_cast<int>(std::lround(c[2] * 255)));
}

// Pixels of one colour in a column, or in a row.
inline int countInColumn(const QImage& image, int x, QRgb colour, int tolerance = 3)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += nearColour(image.pixel(x, y), colour, tolerance) ? 1 : 0;
    return n;
}
inline int countInRow(const QImage& image, int y, QRgb colour, int tolerance = 3)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += nearColour(image.pixel(x, y), colour, tolerance) ? 1 : 0;
    return n;
}
inline int countColour(const QImage& image, QRgb colour, int tolerance = 3)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += countInRow(image, y, colour, tolerance);
    return n;
}
} // namespace MapTest
