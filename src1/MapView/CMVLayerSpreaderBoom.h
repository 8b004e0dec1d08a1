// The boom: one quad per section along its section line, filled white while the section is on.
#pragma once

#include "MapView/CMVBaseLayer.h"
#include "Hardware/SectionsStatus.h"

#include <cstdint>
#include <vector>

namespace MapView
{
class CMVLayerSpreaderBoom : public CMVBaseLayer
{
public:
    static uint32_t LayerId();

    explicit CMVLayerSpreaderBoom(uint32_t layerId);

    void Render(CMVBaseView* view, IMVBaseRenderer* renderer) override;
    void Reset() override;
    void ClearJobData() override { Reset(); }
    void SetSections(const std::vector<float>& lines, const SwathManager::SectionsStatus& reported,
                     const SwathManager::SectionsStatus& applied) override;
    void SetSectionStatus(const SwathManager::SectionsStatus& reported) override;
    void SetSectionAfts(const std::vector<float>& afts) override;

    bool HaveSections() const { return m_bHaveSections; }

    // The quad of a section from p1 to p2: width w across the line, widened by the aft distance a
    // against the line's left normal when a > 0 and narrowed on that side when a < 0. XY corners
    // p1 + left, p1 - right, p2 - right, p2 + left; false (quad untouched) for a section shorter
    // than 1 mm.
    static bool SectionQuad(const float p1[2], const float p2[2], float w, float a, float quad[8]);

private:
    bool m_bHaveSections = false;
    std::vector<float> m_lines;
    std::vector<float> m_afts;
    SwathManager::SectionsStatus m_status;
    float m_afQuad[12] = {}; // four XYZ corners on the ground
};
} // namespace MapView
