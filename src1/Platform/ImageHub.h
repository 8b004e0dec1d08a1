// The display's planes and the camera input: the GUI on the front frame buffer, the map on the
// back buffer under it, the camera as a video overlay. GUI pixels of the chroma-key colour are
// transparent over what lies beneath. Plain functions over process-wide state; every public
// operation initialises the hub first.
#pragma once

#include <cstdint>
#include <linux/fb.h>
#include <linux/videodev2.h>
#include <ostream>
#include <string>

namespace LibPlatform::ImageHub
{
// The i.MX display controller's requests.
struct SMxcGblAlpha
{
    int enable;
    int alpha;
};
// The two fields fill 8 bytes, the argument size coded into MXCFB_SET_CLR_KEY. color_key holds 8
// bits per colour, as CHROMA_KEY_COLOR does.
struct SMxcColorKey
{
    int enable;
    uint32_t color_key;
};
struct SMxcPos
{
    uint16_t x;
    uint16_t y;
};
// Linux packs the size of the argument into bits 16 to 29 of a request code, so each code is tied
// to its struct: 0x0008 for the two 8-byte ones, 0x0004 for SMxcPos. Adding or widening a field
// breaks that match.
inline constexpr unsigned long MXCFB_SET_GBL_ALPHA = 0x40084621UL;
inline constexpr unsigned long MXCFB_SET_CLR_KEY = 0x40084622UL;
inline constexpr unsigned long MXCFB_SET_OVERLAY_POS = 0xC0044624UL;
inline constexpr uint32_t V4L2_CID_MXC_VF_ROT = 0x08000002U;

// The outer two bytes are equal, so the key reads the same in RGB and BGR order. captureScreen
// also holds a 16-bit form, worked out from the literals 8, 4, 8 and not from this constant; the
// two must change together.
inline constexpr uint32_t CHROMA_KEY_COLOR = 0x080408U;
inline constexpr uint8_t FULL_ALPHA = 255;

// One value describes the whole hub, so video and back buffer cannot both be recorded as shown.
// ModeClosed must stay 0, the value the shared state starts with.
enum EMode : int
{
    ModeClosed = 0,
    ModeIdle = 1,
    ModeVideo = 2,
    ModeBackBuffer = 3,
};

// Public operations.
bool initialize(int width = -1, int height = -1);
void shutdown();
bool isAvailable();
uint32_t getChromaKeyColor();
bool isVideoShown();
bool isBackBufferShown();
bool turnOnBackBuffer();
bool turnOffBackBuffer();
bool turnOnVideo();
bool turnOffVideo();
bool setOverlayAlpha(uint8_t alpha);
int getScreenWidth();
int getScreenHeight();
int getBitsPerPixel();
int getBufferSize();
bool clearBackBuffer();
bool clearFrontBuffer();
bool captureBackBuffer(uint8_t* destination);
bool captureFrontBuffer(uint8_t* destination);

bool setVideoFlip(bool mirror, bool flip);
bool setVideoFlipped(bool flip);
bool setVideoMirrored(bool mirror);
bool hasVideoSignal();
// The destination takes 4 bytes for each pixel of the front buffer's xres by yres, whatever the
// depth of the screen.
bool captureVideoFrame(uint8_t* destination);
bool captureScreen(uint8_t* destination);

// Frame-buffer primitives.
bool openFrontBuffer();
bool openBackBuffer();
bool openVideoDevice();
bool closeFrontBuffer();
bool closeBackBuffer();
bool closeVideoDevice();
bool getVarScreenInfo(int fb, fb_var_screeninfo& info);
bool setVarScreenInfo(int fb, const fb_var_screeninfo& info);
bool getFixedScreenInfo(int fb, fb_fix_screeninfo& info);
bool setFrontBufferSize(fb_var_screeninfo& info, int width, int height);
bool setBackBufferSize(const fb_var_screeninfo& front, fb_var_screeninfo& back);
bool setAlphaBlend(bool enable, uint8_t alpha);
bool setChromaKey(bool enable, uint32_t colour);
bool setBackBufferBlanking(bool show);
bool setBackBufferOffset(int x, int y);
bool clearBuffer(int fb);
bool captureBuffer(int fb, uint8_t* destination);

// Video-device primitives.
bool setCurrentVideoInput(int index);
bool setVideoDeviceParams(int width, int height);
bool getVideoDeviceFormat(bool overlay, v4l2_format& format);
bool setVideoDeviceFormat(v4l2_format& format);
bool setVideoDeviceClip(bool overlay);
bool setVideoOverlayState(bool on);
bool flipVideoDevice(bool mirror, bool flip);
bool getVideoCaps(v4l2_capability& caps);
// Returns -1 on failure, which getVideoInputStatus relies on to stop early.
int getCurrentVideoInput();
bool getVideoInputStatus(v4l2_input& input);
bool queryVideoBuffer(int index, v4l2_buffer& buffer);
// Reprograms the capture format and streams, so a running overlay has to be stopped first, as
// captureVideoFrame does.
bool grabVideoFrame(uint8_t* destination, int width, int height);
// Field image rows from the source rows actually present (srcHeight may be below the frame's).
void splitVideoFields(const uint8_t* source, int width, int height, uint8_t* fields, int fieldWidth, int fieldHeight);
using PixelFunction = void (*)(uint8_t* destination, const uint8_t* source);
// Both images are rows of 4-byte pixels with no padding between rows, and the source must be at
// least one pixel wide and high.
void scaleImage(const uint8_t* source, int srcWidth, int srcHeight, uint8_t* destination, int dstWidth, int dstHeight,
                PixelFunction pixel);
void convertYCrCbPixel(uint8_t* destination, const uint8_t* source);

// State for the diagnostics.
int iMode();
uint8_t uiOverlayAlpha();
bool bMirrored();
bool bFlipped();
const fb_var_screeninfo& frontScreenInfo();
int iBackBufferFd();
const char* pcFrontBufferPath();
const char* pcBackBufferPath();
const char* pcVideoDevicePath();

// Diagnostics on standard output.
void printFrontBufferInfo();
void printBackBufferInfo();
void printVideoDeviceInfo();
void printVideoInput(const v4l2_input& input);
void printVideoCaps(const v4l2_capability& caps);
void printVideoFormat(const v4l2_format& format);
void printScreenInfo(const fb_var_screeninfo& info);
void printPixelFormat(uint32_t fourcc);
int getPixelFormatDepth(uint32_t fourcc);
const char* pixelFormatName(uint32_t fourcc);
const char* fieldName(int field);

std::ostream& operator<<(std::ostream& out, v4l2_buf_type type);
std::ostream& operator<<(std::ostream& out, const v4l2_rect& rect);
std::ostream& operator<<(std::ostream& out, const v4l2_cropcap& cap);
std::ostream& operator<<(std::ostream& out, v4l2_field field);
std::ostream& operator<<(std::ostream& out, const v4l2_input& input);
std::ostream& operator<<(std::ostream& out, const fb_var_screeninfo& info);
std::ostream& operator<<(std::ostream& out, const v4l2_capability& caps);
std::ostream& operator<<(std::ostream& out, const v4l2_format& format);
} // namespace LibPlatform::ImageHub
