// The guide lines of the current swath and its neighbours: the current guide is drawn widest and
// last, over the others.
#pragma once

#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVDrawFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MapView
{
class CMVLayerGuideline : public CMVBaseLayer
{
public:
    // Which set a guide of a swath offset goes into.
    enum ESet
    {
        Current = 0,   // offset 0
        Neighbours = 1, // offset -1 or +1
        Others = 2
    };

    static uint32_t LayerId();
    static ESet SetForOffset(int swathOffset);

    explicit CMVLayerGuideline(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    // For pages: the source rectangle (metres relative to the origin) centred and scaled so that
    // its longer side spans a destination of dw x dh; the caller has loaded the projection.
    void Render(IMVBaseRenderer* renderer, int dw, int dh, float sx, float sy, float sw, float sh);
    void Reset() override { clear(); }
    void ClearJobData() override { clear(); }
    void ClearGuidelines() override { clear(); }
    void AddGuideline(int swathOffset, const std::vector<float>& polyline) override;

    int GetPolylineCount(ESet set) const { return static_cast<int>(m_sets[set].lines.size()); }
    const std::vector<float>& GetPolyline(ESet set, int i) const
    {
        return *m_sets[set].lines[static_cast<size_t>(i)];
    }

private:
    struct SSet
    {
        std::vector<std::unique_ptr<std::vector<float>>> lines; // x, y per point
        std::vector<int> counts;
    };

    void clear();
    void draw(IMVBaseRenderer* renderer);
    void renderPolylines(IMVBaseRenderer* renderer, const float* colour, float width, const SSet& set);

    SSet m_sets[3];
    CMVDrawFrame m_frame;
};
} // namespace MapView
