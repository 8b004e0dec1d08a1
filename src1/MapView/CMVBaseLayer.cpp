/*
 * Passes a layer's change on to its scene and hands out the single-bit ids that layer masks select
 * by.
 */
#include "MapView/CMVBaseLayer.h"

#include "MapView/CMVScene.h"

#include <map>
#include <string>

namespace MapView
{
CMVBaseLayer::CMVBaseLayer(const char* name, uint32_t layerId) : m_pcName(name), m_uiId(layerId) {}

void CMVBaseLayer::Invalidate()
{
    if (m_pScene)
        m_pScene->Invalidate();
}

uint32_t CMVBaseLayer::NextLayerId()
{
    static uint32_t s_uiCounter = 0;
    // Doubling 0x80000000 wraps to 0, so 0 means either the first call or a wrap, and both yield
    // 1.
    s_uiCounter = s_uiCounter * 2;
    if (s_uiCounter == 0)
        s_uiCounter = 1;
    return s_uiCounter;
}

uint32_t CMVBaseLayer::LayerIdFor(const char* className)
{
    static std::map<std::string, uint32_t> s_ids;
    auto it = s_ids.find(className);
    if (it == s_ids.end())
        it = s_ids.emplace(className, NextLayerId()).first;
    return it->second;
}
} // namespace MapView
