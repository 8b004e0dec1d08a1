/*
 * Controls the display's front and back framebuffers and the video overlay device, and tracks what
 * is shown in one shared state, S. The mode runs from ModeClosed through initialize to ModeIdle,
 * and from there to ModeVideo or ModeBackBuffer, which exclude each other: turning one on first
 * turns the other off. Most high-level calls run initialize themselves, so the first use opens the
 * devices. The low-level setters work on descriptors that must already be open and leave the mode
 * alone.
 */
#include "Platform/ImageHub.h"

#include "Platform/DeviceIo.h"
#include "Platform/ImageHubState.h"
#include "Tools/SvAssert.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace IH = LibPlatform::ImageHub;
namespace Dev = LibPlatform::Device;

namespace
{
const char* const FRONT_PATH = "/dev/fb0";
const char* const BACK_PATH = "/dev/fb1";
const char* const VIDEO_PATH = "/dev/video0";

// The single instance; state() hands out the same object for writing, so changes made there are
// seen by the functions here.
IH::detail::SState g_state;
IH::detail::SState& S = g_state;

bool openDevice(int& fd, const char* path, const char* warning, const char* error)
{
    // An already open device counts as success, which lets initialize be tried again after it
    // failed partway with some descriptors open.
    if (fd >= 0)
    {
        std::printf("%s", warning);
        return true;
    }
    fd = Dev::iOpen(path, O_RDWR);
    if (fd < 0)
    {
        std::perror(error);
        return false;
    }
    return true;
}

bool closeDevice(int& fd)
{
    if (fd < 0)
        return false;
    Dev::iClose(fd);
    // Resetting to -1 makes a second close return false instead of closing a number the system may
    // have given to another file.
    fd = -1;
    return true;
}

// Treats only negative results as failure and prints the caller's text along with errno.
bool ioctlPtr(int fd, unsigned long request, void* arg, const char* error)
{
    if (Dev::iIoctlPtr(fd, request, arg) < 0)
    {
        std::perror(error);
        return false;
    }
    return true;
}
} // namespace

IH::detail::SState& IH::detail::state()
{
    return g_state;
}

int IH::iMode()
{
    return S.mode;
}
uint8_t IH::uiOverlayAlpha()
{
    return S.overlayAlpha;
}
bool IH::bMirrored()
{
    return S.mirrored;
}
bool IH::bFlipped()
{
    return S.flipped;
}
const fb_var_screeninfo& IH::frontScreenInfo()
{
    // A reference into the live state: it follows later size changes, and reading it does not
    // initialize anything, unlike getScreenWidth.
    return S.frontInfo;
}
int IH::iBackBufferFd()
{
    return S.backBuf;
}
const char* IH::pcFrontBufferPath()
{
    return FRONT_PATH;
}
const char* IH::pcBackBufferPath()
{
    return BACK_PATH;
}
const char* IH::pcVideoDevicePath()
{
    return VIDEO_PATH;
}

bool IH::openFrontBuffer()
{
    return openDevice(S.frontBuf, FRONT_PATH, "WARNING: Front buffer already open.\n", "ERROR opening Front Buffer");
}

bool IH::openBackBuffer()
{
    return openDevice(S.backBuf, BACK_PATH, "WARNING: Back buffer already open.\n", "ERROR opening Back Buffer");
}

bool IH::openVideoDevice()
{
    return openDevice(S.vidDev, VIDEO_PATH, "WARNING: Video device already open.\n", "ERROR opening Video device");
}

bool IH::closeFrontBuffer()
{
    return closeDevice(S.frontBuf);
}
bool IH::closeBackBuffer()
{
    return closeDevice(S.backBuf);
}
bool IH::closeVideoDevice()
{
    return closeDevice(S.vidDev);
}

bool IH::getVarScreenInfo(int fb, fb_var_screeninfo& info)
{
    // The message is printed ahead of the assertion so that the reason is on the output first. The
    // other low-level functions follow the same pattern.
    if (fb < 0)
        std::printf("ERROR: May not get the variable screen information without an open buffer.\n");
    SV_ASSERT(fb >= 0);
    std::memset(&info, 0, sizeof(info));
    return ioctlPtr(fb, FBIOGET_VSCREENINFO, &info, "ERROR FBIOGET_VSCREENINFO ioctl");
}

bool IH::setVarScreenInfo(int fb, const fb_var_screeninfo& info)
{
    if (fb < 0)
        std::printf("ERROR: May not set the variable screen information without an open buffer.\n");
    SV_ASSERT(fb >= 0);
    // The request needs a writable record. The copy keeps the caller's data as it was, so values
    // the driver adjusts are not passed back; call getVarScreenInfo to see them.
    fb_var_screeninfo copy = info;
    return ioctlPtr(fb, FBIOPUT_VSCREENINFO, &copy, "ERROR FBIOPUT_VSCREENINFO ioctl");
}

bool IH::getFixedScreenInfo(int fb, fb_fix_screeninfo& info)
{
    if (fb < 0)
        std::printf("ERROR: May not get the fixed screen information without an open buffer.\n");
    SV_ASSERT(fb >= 0);
    std::memset(&info, 0, sizeof(info));
    return ioctlPtr(fb, FBIOGET_FSCREENINFO, &info, "ERROR FBIOGET_FSCREENINFO ioctl");
}

bool IH::setFrontBufferSize(fb_var_screeninfo& info, int width, int height)
{
    const int frontBuf = S.frontBuf;
    if (frontBuf < 0)
        std::printf("ERROR: May not set the size without the front buffer open.\n");
    SV_ASSERT(frontBuf >= 0);
    SV_ASSERT((width > 0) || (height > 0));
    // A width or height below 1 is refused before info is touched.
    if (width < 1 || height < 1)
    {
        std::printf("ERROR: Maynot set the front buffer to an empty size.\n");
        std::printf("Width = %d, Height = %d\n", width, height);
        return false;
    }
    info.xres = static_cast<uint32_t>(width);
    info.yres = static_cast<uint32_t>(height);
    info.xres_virtual = static_cast<uint32_t>(width);
    // Reserves three screens of memory one above the other: a height of 480 gives a virtual height
    // of 1440. The fields of info are changed before the request, so they hold the new size even
    // if the driver refuses it.
    info.yres_virtual = static_cast<uint32_t>(3 * height);
    return setVarScreenInfo(frontBuf, info);
}

bool IH::setBackBufferSize(const fb_var_screeninfo& front, fb_var_screeninfo& back)
{
    back.xres = front.xres;
    back.yres = front.yres;
    back.xres_virtual = front.xres;
    // Two screens here, against three for the front buffer: 480 visible lines give 960 virtual
    // ones. Fields not set here keep what the caller read from the driver.
    back.yres_virtual = 2 * front.yres;
    back.bits_per_pixel = front.bits_per_pixel;
    return setVarScreenInfo(S.backBuf, back);
}

bool IH::setAlphaBlend(bool enable, uint8_t alpha)
{
    const int frontBuf = S.frontBuf;
    if (frontBuf < 0)
        std::printf("ERROR: May not set the global alpha blend without the front buffer open.\n");
    SV_ASSERT(frontBuf >= 0);
    // Acts on the front buffer's global alpha and does not store the value; S.overlayAlpha is kept
    // by setOverlayAlpha and initialize.
    SMxcGblAlpha a{enable ? 1 : 0, alpha};
    return ioctlPtr(frontBuf, MXCFB_SET_GBL_ALPHA, &a, "ERROR Front Buffer MXCFB_SET_GBL_ALPHA ioctl");
}

bool IH::setChromaKey(bool enable, uint32_t colour)
{
    const int frontBuf = S.frontBuf;
    if (frontBuf < 0)
        std::printf("ERROR: May not set the chroma key blend without the front buffer open.\n");
    SV_ASSERT(frontBuf >= 0);
    SMxcColorKey k{enable ? 1 : 0, colour};
    return ioctlPtr(frontBuf, MXCFB_SET_CLR_KEY, &k, "ERROR Front Buffer MXCFB_SET_CLR_KEY Disable ioctl");
}

bool IH::setBackBufferBlanking(bool show)
{
    const int backBuf = S.backBuf;
    if (backBuf < 0)
        std::printf("ERROR: May not set no blanking without the back buffer open.\n");
    SV_ASSERT(backBuf >= 0);
    // True makes the buffer visible (unblank), false blanks it.
    if (Dev::iIoctlValue(backBuf, FBIOBLANK, show ? FB_BLANK_UNBLANK : FB_BLANK_NORMAL) < 0)
    {
        std::perror(show ? "ERROR Back Buffer FBIOBLANK FB_BLANK_UNBLANK ioctl"
                         : "ERROR Back Buffer FBIOBLANK FB_BLANK_NORMAL ioctl");
        return false;
    }
    return true;
}

bool IH::setBackBufferOffset(int x, int y)
{
    if (S.backBuf < 0)
    {
        std::printf("ERROR: May not set the offset without the back buffer open.\n");
        SV_ASSERT(S.frontBuf >= 0);
        return false;
    }
    // Both coordinates are narrowed to 16 bits, so values outside 0..65535 wrap.
    SMxcPos pos{static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
    return ioctlPtr(S.backBuf, MXCFB_SET_OVERLAY_POS, &pos, "ERROR Back Buffer MXCFB_SET_OVERLAY_POS ioctl");
}

bool IH::clearBuffer(int fb)
{
    if (fb < 0)
        std::printf("ERROR: May not clear a buffer without an open buffer.\n");
    SV_ASSERT(fb >= 0);
    // The current position is remembered and put back at the end, so other users of this
    // descriptor carry on where they were. Seeking goes straight to the descriptor because the
    // back end interface has no seek.
    const off_t at = ::lseek(fb, 0, SEEK_CUR);
    if (at < 0)
    {
        std::perror("ERROR Finding buffer offset");
        return false;
    }
    ::lseek(fb, 0, SEEK_SET);
    const int size = getBufferSize();
    // A negative size, from a failed initialize, becomes an empty buffer.
    const std::vector<uint8_t> zeros(size > 0 ? static_cast<size_t>(size) : 0U, 0);
    const ssize_t written = Dev::iWrite(fb, zeros.data(), zeros.size());
    // A short or failed write only gives a warning; the result then depends on whether the
    // position can be restored.
    if (written != static_cast<ssize_t>(zeros.size()))
    {
        std::printf("WARNING Writing buffer returned different result.\n");
        std::printf("Got %d, Expected %d\n", static_cast<int>(written), size);
    }
    if (::lseek(fb, at, SEEK_SET) < 0)
    {
        std::perror("ERROR Setting buffer offset");
        return false;
    }
    return true;
}

bool IH::captureBuffer(int fb, uint8_t* destination)
{
    if (fb < 0)
        std::printf("ERROR: May not capture an image without an open buffer.\n");
    SV_ASSERT(fb >= 0);
    const off_t at = ::lseek(fb, 0, SEEK_CUR);
    if (at < 0)
    {
        std::perror("ERROR Finding buffer offset");
        return false;
    }
    ::lseek(fb, 0, SEEK_SET);
    const int size = getBufferSize();
    // Reads half of getBufferSize, which is one screen, so destination must have room for that
    // many bytes: 1,536,000 for 800 x 480 at 32 bits per pixel. Fewer bytes than asked for count
    // as failure.
    const ssize_t want = size > 0 ? size / 2 : 0;
    if (Dev::iRead(fb, destination, static_cast<size_t>(want)) != want)
    {
        std::perror("ERROR Copying buffer");
        return false;
    }
    if (::lseek(fb, at, SEEK_SET) < 0)
    {
        std::perror("ERROR Setting buffer offset");
        return false;
    }
    return true;
}

bool IH::setCurrentVideoInput(int index)
{
    const int vidDev = S.vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not set the current video input without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    // VIDIOC_S_INPUT takes a pointer to an int, not the value itself.
    int i = index;
    return ioctlPtr(vidDev, VIDIOC_S_INPUT, &i, "ERROR Video Device VIDIOC_S_INPUT ioctl");
}

bool IH::setVideoDeviceParams(int width, int height)
{
    const int vidDev = S.vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not set the parameters without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    v4l2_framebuffer fbuf{};
    // Reads the current settings first so that the fields not set below go back to the driver
    // unchanged.
    if (!ioctlPtr(vidDev, VIDIOC_G_FBUF, &fbuf, "ERROR Video Device VIDIOC_G_FBUF ioctl"))
        return false;
    fbuf.flags = V4L2_FBUF_FLAG_OVERLAY;
    fbuf.fmt.width = static_cast<uint32_t>(width);
    fbuf.fmt.height = static_cast<uint32_t>(height);
    fbuf.fmt.pixelformat = V4L2_PIX_FMT_RGB32;
    fbuf.fmt.field = V4L2_FIELD_INTERLACED;
    return ioctlPtr(vidDev, VIDIOC_S_FBUF, &fbuf, "ERROR Video Device VIDIOC_S_FBUF ioctl");
}

bool IH::getVideoDeviceFormat(bool overlay, v4l2_format& format)
{
    const int vidDev = S.vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not get the format without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    std::memset(&format, 0, sizeof(format));
    // The type must be set before the request, since it tells the driver which format to report.
    format.type = overlay ? V4L2_BUF_TYPE_VIDEO_OVERLAY : V4L2_BUF_TYPE_VIDEO_CAPTURE;
    return ioctlPtr(vidDev, VIDIOC_G_FMT, &format, "ERROR Video Device VIDIOC_G_FMT ioctl");
}

bool IH::setVideoDeviceFormat(v4l2_format& format)
{
    const int vidDev = S.vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not set the format without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    // The caller's record goes to the driver directly, so format can come back with the values the
    // driver actually chose. Fill it with getVideoDeviceFormat first to keep the fields you don't
    // mean to change.
    return ioctlPtr(vidDev, VIDIOC_S_FMT, &format, "ERROR Video Device VIDIOC_S_FMT ioctl");
}

bool IH::setVideoDeviceClip(bool overlay)
{
    const int vidDev = S.vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not set the clip without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    const uint32_t type = overlay ? V4L2_BUF_TYPE_VIDEO_OVERLAY : V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The crop is built from the driver's default rectangle: full width, the upper half of its
    // height, starting at 0,0. A default of 720 x 576 gives 720 x 288.
    v4l2_cropcap cap{};
    cap.type = type;
    if (!ioctlPtr(vidDev, VIDIOC_CROPCAP, &cap, "ERROR Video Device VIDIOC_CROPCAP ioctl"))
        return false;
    v4l2_crop crop{};
    crop.type = type;
    crop.c.left = 0;
    crop.c.top = 0;
    crop.c.width = cap.defrect.width;
    crop.c.height = cap.defrect.height / 2;
    return ioctlPtr(vidDev, VIDIOC_S_CROP, &crop, "ERROR Video Device VIDIOC_S_CROP ioctl");
}

bool IH::setVideoOverlayState(bool on)
{
    const int vidDev = S.vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not toggle video overlay without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    int v = on ? 1 : 0;
    return ioctlPtr(vidDev, VIDIOC_OVERLAY, &v, "ERROR Video Device VIDIOC_OVERLAY ioctl");
}

bool IH::flipVideoDevice(bool mirror, bool flip)
{
    const int vidDev = S.vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not flip the video without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    v4l2_control ctrl{};
    ctrl.id = V4L2_CID_MXC_VF_ROT;
    // Mirror and flip are separate bits of one control value: mirror alone gives 2, flip alone 1,
    // both 3 and neither 0.
    ctrl.value = (mirror ? 2 : 0) + (flip ? 1 : 0);
    return ioctlPtr(vidDev, VIDIOC_S_CTRL, &ctrl, "ERROR Video Device VIDIOC_S_CTRL:V4L2_CID_MXC_VF_ROT ioctl");
}

bool IH::initialize(int width, int height)
{
    // Once a mode is set the call returns at once, so width and height count only on the call that
    // really opens the devices. This also makes it cheap for the other functions to call it each
    // time.
    if (S.mode != ModeClosed)
        return true;
    // All three descriptors are needed by the steps that follow. A failure from here on leaves the
    // mode at ModeClosed, so the next call goes through the whole sequence again.
    if (!openFrontBuffer() || !openVideoDevice() || !openBackBuffer())
        return false;
    if (!setAlphaBlend(true, FULL_ALPHA) || !setChromaKey(true, CHROMA_KEY_COLOR) ||
        !getVarScreenInfo(S.frontBuf, S.frontInfo))
        return false;
    // Without a valid width and height the screen keeps the size just read from the driver.
    if (width >= 1 && height >= 1 && !setFrontBufferSize(S.frontInfo, width, height))
        return false;
    S.overlayAlpha = FULL_ALPHA;

    // Taken from frontInfo rather than the arguments, so the video is sized to the screen in both
    // cases.
    const int w = static_cast<int>(S.frontInfo.xres);
    const int h = static_cast<int>(S.frontInfo.yres);
    if (!setCurrentVideoInput(0) || !setVideoDeviceParams(w, h))
        return false;
    v4l2_format fmt{};
    // Starts from the driver's present overlay format and replaces only the window and field,
    // which now cover the whole screen.
    if (!getVideoDeviceFormat(true, fmt))
        return false;
    fmt.type = V4L2_BUF_TYPE_VIDEO_OVERLAY;
    fmt.fmt.win.w.left = 0;
    fmt.fmt.win.w.top = 0;
    fmt.fmt.win.w.width = static_cast<uint32_t>(w);
    fmt.fmt.win.w.height = static_cast<uint32_t>(h);
    fmt.fmt.win.field = V4L2_FIELD_INTERLACED;
    // The overlay is switched on and straight off again, so setup ends with no video shown, as
    // ModeIdle expects.
    if (!setVideoDeviceFormat(fmt) || !setVideoDeviceClip(true) || !setVideoOverlayState(true) ||
        !setVideoOverlayState(false) || !flipVideoDevice(false, false))
        return false;
    S.mirrored = false;
    S.flipped = false;
    // Set last, so that a mode other than ModeClosed means every step above succeeded.
    S.mode = ModeIdle;
    return true;
}

void IH::shutdown()
{
    if (S.mode == ModeClosed)
        return;
    // Video and back buffer are turned off while their descriptors are still open. At most one of
    // the two does any work, depending on the mode.
    turnOffVideo();
    turnOffBackBuffer();
    // Also needed from ModeIdle, because initialize leaves blending and the colour key on. Results
    // are ignored here so that the devices are closed whatever happens.
    setAlphaBlend(false, FULL_ALPHA);
    setChromaKey(false, 0);
    S.overlayAlpha = FULL_ALPHA;
    S.mirrored = false;
    S.flipped = false;
    closeBackBuffer();
    closeVideoDevice();
    closeFrontBuffer();
    S.mode = ModeClosed;
}

bool IH::isAvailable()
{
    return true;
}
uint32_t IH::getChromaKeyColor()
{
    return CHROMA_KEY_COLOR;
}
bool IH::isVideoShown()
{
    // Answers from the recorded mode, without asking the device.
    return S.mode == ModeVideo;
}
bool IH::isBackBufferShown()
{
    return S.mode == ModeBackBuffer;
}

bool IH::turnOnBackBuffer()
{
    if (S.mode == ModeBackBuffer)
        return true;
    // Initialization comes first because it provides the descriptors and frontInfo. If the running
    // video can't be stopped, the call gives up and the mode stays ModeVideo.
    if (!initialize() || !turnOffVideo())
        return false;
    if (!setBackBufferBlanking(true) || !setBackBufferOffset(0, 0))
        return false;
    fb_var_screeninfo back{};
    // Reads the back buffer's own settings, then gives it the front buffer's resolution and depth
    // so that the two layers match.
    if (!getVarScreenInfo(S.backBuf, back) || !setBackBufferSize(S.frontInfo, back))
        return false;
    // Turning off video or the back buffer disables both settings, so they are set again here,
    // with the alpha last chosen through setOverlayAlpha.
    if (!setChromaKey(true, CHROMA_KEY_COLOR) || !setAlphaBlend(true, S.overlayAlpha))
        return false;
    S.mode = ModeBackBuffer;
    return true;
}

bool IH::turnOffBackBuffer()
{
    if (S.mode != ModeBackBuffer)
        return true;
    // Individual failures are printed but not returned: the mode goes to ModeIdle and the result
    // is true regardless. S.overlayAlpha is not changed, so the next turn-on uses it again.
    setAlphaBlend(false, FULL_ALPHA);
    setChromaKey(false, 0);
    setBackBufferBlanking(false);
    S.mode = ModeIdle;
    return true;
}

bool IH::turnOnVideo()
{
    if (S.mode == ModeVideo)
        return true;
    // The back buffer must go first, because turning it off clears the colour key and alpha that
    // the last two steps set.
    if (!initialize() || !turnOffBackBuffer() || !setVideoOverlayState(true) || !setChromaKey(true, CHROMA_KEY_COLOR) ||
        !setAlphaBlend(true, S.overlayAlpha))
        return false;
    S.mode = ModeVideo;
    return true;
}

bool IH::turnOffVideo()
{
    if (S.mode != ModeVideo)
        return true;
    // Unlike turnOffBackBuffer, this can fail: if the overlay won't stop, the mode stays ModeVideo
    // and the call can be repeated.
    if (!setVideoOverlayState(false))
        return false;
    setAlphaBlend(false, FULL_ALPHA);
    setChromaKey(false, 0);
    S.mode = ModeIdle;
    return true;
}

bool IH::setOverlayAlpha(uint8_t alpha)
{
    if (!initialize() || !setAlphaBlend(true, alpha))
        return false;
    // Stored only after the driver accepted it. Turning video or the back buffer on later applies
    // the same value.
    S.overlayAlpha = alpha;
    return true;
}

int IH::getScreenWidth()
{
    // A plain size query opens and sets up the devices if that has not happened yet; -1 means the
    // setup failed.
    return initialize() ? static_cast<int>(S.frontInfo.xres) : -1;
}
int IH::getScreenHeight()
{
    return initialize() ? static_cast<int>(S.frontInfo.yres) : -1;
}
int IH::getBitsPerPixel()
{
    return initialize() ? static_cast<int>(S.frontInfo.bits_per_pixel) : -1;
}

int IH::getBufferSize()
{
    if (!initialize())
        return -1;
    // Dividing by 4 rather than 8 gives the bytes of two screens, the same as the back buffer's
    // virtual height. For 800 x 480 at 32 bits: 32 / 4 = 8, and 8 * 800 * 480 = 3,072,000 bytes.
    return static_cast<int>(S.frontInfo.bits_per_pixel / 4 * S.frontInfo.xres * S.frontInfo.yres);
}

bool IH::clearBackBuffer()
{
    // The descriptor is read only after initialize succeeded, since before that it may not be open
    // yet. The three functions below rely on the same order.
    return initialize() && clearBuffer(S.backBuf);
}
bool IH::clearFrontBuffer()
{
    return initialize() && clearBuffer(S.frontBuf);
}
bool IH::captureBackBuffer(uint8_t* destination)
{
    return initialize() && captureBuffer(S.backBuf, destination);
}
bool IH::captureFrontBuffer(uint8_t* destination)
{
    return initialize() && captureBuffer(S.frontBuf, destination);
}
