/*
 * Adds up frame counts and elapsed times over the calls of update and derives a rate and averages
 * from the sums. All state is static, so every caller shares one running period, which lasts until
 * reset.
 */
#include "MapView/MVTimeData.h"

#include "Tools/SvAssert.h"

namespace MapView
{
int MVTimeData::s_iType = MVTimeData::None;
int MVTimeData::s_iFrames = 0;
double MVTimeData::s_dTotal = 0;
double MVTimeData::s_dRender = 0;
double MVTimeData::s_dFlush = 0;

void MVTimeData::update(int type, int frameCount, double totalElapsed, double renderElapsed, double flushElapsed)
{
    SV_ASSERT(frameCount >= 0);
    SV_ASSERT(totalElapsed >= 0.0);
    SV_ASSERT(renderElapsed >= 0.0);
    SV_ASSERT(flushElapsed >= 0.0);
    // The type is replaced, not accumulated: the latest caller's value holds.
    s_iType = type;
    s_iFrames += frameCount;
    s_dTotal += totalElapsed;
    s_dRender += renderElapsed;
    s_dFlush += flushElapsed;
}

void MVTimeData::reset()
{
    // The type survives a reset.
    s_iFrames = 0;
    s_dTotal = s_dRender = s_dFlush = 0;
}

double MVTimeData::framesPerSecond()
{
    // 300 frames over a total of 10.0 give 30.
    return s_dTotal <= 0 ? 0.0 : s_iFrames / s_dTotal;
}

double MVTimeData::averageRenderTime()
{
    return s_iFrames == 0 ? 0.0 : s_dRender / s_iFrames;
}

double MVTimeData::averageFlushTime()
{
    return s_iFrames == 0 ? 0.0 : s_dFlush / s_iFrames;
}

const char* MVTimeData::bufferTypeName(int type)
{
    static const char* const NAMES[] = {"None", "OrvikFb", "OpenGLFb", "ChromaFb", "QtFb"};
    // The bound and the order of NAMES must follow BufferType.
    return type >= 0 && type <= 4 ? NAMES[type] : "Unknown";
}

const char* MVTimeData::bufferTypeName()
{
    return bufferTypeName(s_iType);
}
} // namespace MapView
