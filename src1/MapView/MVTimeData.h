// Process-wide frame timing of the map, read and reset every 10 s for the GPS notifier's timing
// line.
#pragma once

namespace MapView
{
class MVTimeData
{
public:
    enum BufferType
    {
        None = 0,
        OrvikFb = 1,
        OpenGLFb = 2,
        ChromaFb = 3,
        QtFb = 4
    };

    static void update(int type, int frameCount, double totalElapsed, double renderElapsed, double flushElapsed);
    static void reset();
    static double framesPerSecond();
    static double averageRenderTime();
    static double averageFlushTime();
    static const char* bufferTypeName(int type);
    static const char* bufferTypeName();
    static int bufferType() { return s_iType; }
    static int frameCount() { return s_iFrames; }
    static double totalElapsed() { return s_dTotal; }
    static double renderElapsed() { return s_dRender; }
    static double flushElapsed() { return s_dFlush; }

private:
    static int s_iType;
    static int s_iFrames;
    static double s_dTotal;
    static double s_dRender;
    static double s_dFlush;
};
} // namespace MapView
