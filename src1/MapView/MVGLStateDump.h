// A debugging aid: prints the current OpenGL ES 2.0 state of the map's context to standard
// output, one value per line. Call it with the context current.
#pragma once

namespace MapView
{
void DumpGLState();
} // namespace MapView
