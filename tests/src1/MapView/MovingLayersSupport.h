// Helpers of the tests of the layers that move with the vehicle: a recorder that applies the
// layer's own translations and rotations (so shapes come out in map coordinates), a page camera
// with an orthographic projection for the painter renderer, a GL frame read back into an image,
// and a GL renderer that refuses wide lines.
#pragma once

#include "MapView/CMVBaseView.h"
#include "MapView/CMVRendererGL.h"
#include "MapView/CMVRendererQt.h"
#include "MapView/EglHelper.h"
#include "MapView/IMVBaseRenderer.h"
#include "LayerTestSupport.h"

#include <GLES2/gl2.h>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace MapTest
{
// Keeps the loaded matrices and what each draw call covers, with the vertices passed through the
// translations and rotations applied after the last world matrix was loaded.
class CModelRecorder : public MapView::IMVBaseRenderer
{
public:
    using Point = std::array<float, 3>;
    struct SShape
    {
        std::string call;
        std::vector<Point> points; // triangles: three per triangle; loops and strips: in order
        std::array<float, 3> colour;
        std::vector<float> world; // as loaded, empty for identity
    };

    void SetFilled(bool f) override { filled = f; }
    bool IsFilled() const override { return filled; }
    void LoadWorldMatrix(const float* m) override
    {
        world.assign(m, m + 16);
        resetLocal();
    }
    void LoadWorldIdentity() override
    {
        world.clear();
        resetLocal();
    }
    void LoadProjectionMatrix(const float* m) override { projection.assign(m, m + 16); }
    void LoadProjectionIdentity() override { projection.clear(); }
    void SetColor(const float* rgb) override { colour = {rgb[0], rgb[1], rgb[2]}; }
    bool SetLineWidth(float w) override
    {
        widths.push_back(w);
        return w <= maxLineWidth;
    }
    void TranslateWorld(float x, float y) override { TranslateWorld(x, y, 0); }
    void TranslateWorld(float x, float y, float z) override
    {
        for (int r = 0; r < 3; ++r)
            local[12 + r] += x * local[r] + y * local[4 + r] + z * local[8 + r];
    }
    void ZRotateWorld(float degrees) override
    {
        const double a = degrees * M_PI / 180;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        for (int r = 0; r < 4; ++r)
        {
            const float c0 = local[r], c1 = local[4 + r];
            local[r] = c * c0 + s * c1;
            local[4 + r] = -s * c0 + c * c1;
        }
    }
    void SetXYVertexPointer(const float* v) override
    {
        vertices = v;
        stride = 2;
    }
    void SetXYZVertexPointer(const float* v) override
    {
        vertices = v;
        stride = 3;
    }
    void DrawTriangleFan(int first, int count) override
    {
        SShape& s = begin("Fan");
        for (int k = 2; k < count; ++k)
            s.points.insert(s.points.end(), {at(first), at(first + k - 1), at(first + k)});
    }
    void DrawTriangleStrip(int first, int count) override
    {
        SShape& s = begin("Strip");
        for (int k = 2; k < count; ++k)
            s.points.insert(s.points.end(), {at(first + k - 2), at(first + k - 1), at(first + k)});
    }
    void DrawTriangles(int first, int count) override
    {
        SShape& s = begin("Triangles");
        for (int k = 0; k < count; ++k)
            s.points.push_back(at(first + k));
    }
    void DrawTriangles(const uint8_t* idx, int count) override
    {
        SShape& s = begin("Indexed");
        for (int k = 0; k < count; ++k)
            s.points.push_back(at(idx[k]));
    }
    void DrawLineLoop(int first, int count) override { line("Loop", first, count); }
    void DrawLineStrip(int first, int count) override { line("LineStrip", first, count); }
    void DrawLines(int first, int count) override { line("Lines", first, count); }
    bool CheckForErrors(const char*, int) override
    {
        ++checks;
        return false;
    }

    void Clear()
    {
        shapes.clear();
        widths.clear();
        checks = 0;
    }
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> out;
        for (const SShape& s : shapes)
            out.push_back(s.call + " " + std::to_string(s.points.size()));
        return out;
    }
    // Area of the triangles of one shape in x, y.
    static double Area(const SShape& s)
    {
        double a = 0;
        for (size_t k = 0; k + 2 < s.points.size(); k += 3)
        {
            const Point& p = s.points[k];
            const Point& q = s.points[k + 1];
            const Point& r = s.points[k + 2];
            a += std::fabs((q[0] - p[0]) * (r[1] - p[1]) - (r[0] - p[0]) * (q[1] - p[1])) / 2;
        }
        return a;
    }

    float maxLineWidth = 10;
    bool filled = true;
    std::array<float, 3> colour{};
    std::vector<float> world;
    std::vector<float> projection;
    std::vector<float> widths;
    std::vector<SShape> shapes;
    int checks = 0;

private:
    void resetLocal()
    {
        for (int i = 0; i < 16; ++i)
            local[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    Point at(int i) const
    {
        const float* v = vertices + stride * i;
        const float z = stride == 3 ? v[2] : 0.0f;
        Point p;
        for (int r = 0; r < 3; ++r)
            p[static_cast<size_t>(r)] = local[r] * v[0] + local[4 + r] * v[1] + local[8 + r] * z + local[12 + r];
        return p;
    }
    SShape& begin(const char* call)
    {
        shapes.push_back({call, {}, colour, world});
        return shapes.back();
    }
    void line(const char* call, int first, int count)
    {
        SShape& s = begin(call);
        for (int k = 0; k < count; ++k)
            s.points.push_back(at(first + k));
    }

    float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* vertices = nullptr;
    int stride = 2;
};

// A report camera over a page: the source rectangle (sx, sy, sw, sh) centred on a dw x dh picture,
// its longer side spanning it, through an identity projection, as pages of the map are drawn.
class CPageView : public MapView::CMVBaseView
{
public:
    CPageView(int dw, int dh, float sx, float sy, float sw, float sh) : CMVBaseView(Report)
    {
        const float h = std::max(sw, sh) / 2;
        const float fw = static_cast<float>(dw), fh = static_cast<float>(dh);
        const float xs = dw < dh ? fh / (h * fw) : 1 / h;
        const float ys = dw < dh ? 1 / h : fw / (h * fh);
        // Heights are flattened: a page shows the ground plan, and GL would clip above depth 1.
        m_mWorld = MapView::MVMatrix4f(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, 0, 0, -(sx + sw / 2) * xs,
                                       -(sy + sh / 2) * ys, 0, 1);
        m_mHoldWorld = m_mWorld;
        m_mProjWorld = m_mWorld;
        m_mProj = MapView::MVMatrix4f();
        m_fWidth = fw;
        m_fHeight = fh;
        m_fRatio = fw / fh;
        m_fDistance = 1;
        m_uiPending = 0;
    }
    void Update() override { m_bChanged = false; }
};

// A current pbuffer with the GL renderer, cleared to a field green; released on destruction.
class CGLFrame
{
public:
    static constexpr float kGround[3] = {0.3f, 0.5f, 0.3f};

    CGLFrame(int width = 320, int height = 240) : m_iWidth(width), m_iHeight(height)
    {
        m_bReady = EglHelper::initPbuffer(EglHelper::R8G8B8A8D0, width, height);
        if (!m_bReady)
            return;
        glViewport(0, 0, width, height);
        gl = MapView::CMVRendererGL::Instance();
        m_bReady = gl->Initialize();
        if (m_bReady)
            gl->Clear(kGround);
    }
    ~CGLFrame()
    {
        if (gl)
            gl->Release();
        EglHelper::releaseFrame();
    }
    CGLFrame(const CGLFrame&) = delete;
    CGLFrame& operator=(const CGLFrame&) = delete;

    bool IsReady() const { return m_bReady; }
    void Clear() { gl->Clear(kGround); }
    // The picture with row 0 at the top.
    QImage Read()
    {
        gl->Finish();
        QImage image(m_iWidth, m_iHeight, QImage::Format_RGBA8888);
        glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        return image.mirrored().convertToFormat(QImage::Format_RGB32);
    }

    MapView::CMVRendererGL* gl = nullptr;

private:
    int m_iWidth, m_iHeight;
    bool m_bReady = false;
};

// A picture drawn through the painter renderer onto the field green.
template <typename F> QImage PaintImage(int width, int height, F draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgbF(CGLFrame::kGround[0], CGLFrame::kGround[1], CGLFrame::kGround[2]));
    QPainter painter(&image);
    MapView::CMVRendererQt* qt = MapView::CMVRendererQt::Instance();
    qt->PrepareForUpdate(&painter, static_cast<float>(width), static_cast<float>(height), 0, 0);
    draw(qt);
    return image;
}

inline bool ColourNear(QRgb pixel, const float rgb[3], int tolerance = 3)
{
    return std::abs(qRed(pixel) - static_cast<int>(std::lround(rgb[0] * 255))) <= tolerance &&
           std::abs(qGreen(pixel) - static_cast<int>(std::lround(rgb[1] * 255))) <= tolerance &&
           std::abs(qBlue(pixel) - static_cast<int>(std::lround(rgb[2] * 255))) <= tolerance;
}

inline int CountColour(const QImage& image, const float rgb[3], int tolerance = 3)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += ColourNear(image.pixel(x, y), rgb, tolerance) ? 1 : 0;
    return n;
}

// Pixel of a map point as GL draws it through the view: x to the right, row 0 at the top.
inline bool GLPixel(const MapView::CMVBaseView& view, float x, float y, float z, int& px, int& py)
{
    const float p[3] = {x, y, z};
    float ndc[3];
    if (!view.ProjectPoint(p, ndc))
        return false;
    px = static_cast<int>(std::floor((ndc[0] + 1) * 0.5f * view.GetWidth()));
    py = static_cast<int>(std::floor((1 - ndc[1]) * 0.5f * view.GetHeight()));
    return true;
}
} // namespace MapTest
