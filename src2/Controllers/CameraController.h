// The camera pages' one way to the video hardware: the overlay that lets the camera picture
// through where the chroma key is painted, the console's own video input, and the video selector
// module that switches between cameras.
#pragma once

#include <cstdint>

namespace CameraController
{
// The colour (0xRRGGBB) that the overlay shows the video through.
uint32_t chromaKeyColor();
// Puts the overlay fully opaque, then turns the video behind it on or off.
void showVideo(bool on);
bool hasVideoSignal();
// The video selector module as its last probe found it: there, compatible, its camera inputs.
bool selectorPresent();
bool selectorCompatible();
int selectorInputs();
} // namespace CameraController
