// Where a line layer draws: through a view's camera, or onto a page whose world matrix centres a
// source rectangle (metres relative to the origin) over a projection the caller loaded. Keeps the
// page matrix itself, because the painter renderer holds matrices by pointer.
#pragma once

#include <vector>

namespace MapView
{
class CMVBaseView;
class IMVBaseRenderer;

class CMVDrawFrame
{
public:
    // Screen fractions u (0 right edge, 1 left edge) and v (0 top, 1 bottom) to device units; the
    // report output, drawn upside down, flips v.
    static void OverlayProjection(bool flipY, float out[16]);

    void SetView(const CMVBaseView* view);
    // The longer side of the sw x sh rectangle spans the dw x dh destination, centred; false, and
    // nothing to draw, for an empty rectangle or destination.
    bool SetPage(int dw, int dh, float sx, float sy, float sw, float sh);

    const CMVBaseView* GetView() const { return m_pView; }
    const float* GetPageWorld() const { return m_afPage; }
    float GetPixelWidth() const { return m_fWidth; }
    float GetPixelHeight() const { return m_fHeight; }

    // The view's projection and its held (far cameras) or plain world matrix; a page's world.
    void Load(IMVBaseRenderer* renderer, bool heldWorld) const;
    // Lines the GL implementation refuses at this width: n points (closed: back to the first)
    // projected to device units and drawn as one triangle strip of four vertices per segment,
    // width pixels across.
    void DrawWideLine(IMVBaseRenderer* renderer, const float* points, int n, bool closed, float width);

private:
    bool project(const float p[2], float ndc[2]) const;

    const CMVBaseView* m_pView = nullptr; // not owned; null for a page
    float m_afPage[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_fWidth = 1;
    float m_fHeight = 1;
    std::vector<float> m_strip;
};
} // namespace MapView
