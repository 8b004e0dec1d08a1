/*
 * Controls the video device and turns its frames into pictures. Flipping and frame grabbing both
 * stop a running overlay, do their work and start it again. A grab negotiates a format, maps the
 * driver's buffers, streams through them, and passes the first one through field splitting,
 * scaling and colour conversion. The full screen capture reads the GUI first, then replaces its
 * key-coloured pixels with the plane shown beneath. All of it works on the one shared state, whose
 * video descriptor must be open before the device primitives are called.
 */
#include "Platform/DeviceIo.h"
#include "Platform/ImageHub.h"
#include "Platform/ImageHubState.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace IH = LibPlatform::ImageHub;
namespace Dev = LibPlatform::Device;

namespace
{
// Runs a request on the shared video descriptor. perror comes directly after the failed call,
// before anything else can change errno.
bool videoIoctl(unsigned long request, void* arg, const char* error)
{
    if (Dev::iIoctlPtr(IH::detail::state().vidDev, request, arg) < 0)
    {
        std::perror(error);
        return false;
    }
    return true;
}

// Cuts the fraction off and limits the result to a byte: 254.9 gives 254, -222.7 gives 0, 300
// gives 255.
uint8_t clampByte(double v)
{
    const int i = static_cast<int>(v); // toward zero
    return static_cast<uint8_t>(std::clamp(i, 0, 255));
}

// Expects red in the lowest byte, the order convertYCrCbPixel writes on a little-endian machine.
// The low 3, 2 and 3 bits are dropped: 0x000000FF, pure red, becomes 0xF800.
uint16_t rgb565(uint32_t rgbWord)
{
    const uint32_t r = rgbWord & 0xFF, g = (rgbWord >> 8) & 0xFF, b = (rgbWord >> 16) & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Starts as MAP_FAILED, so the clean-up loops can tell which buffers were really mapped. length is
// kept because munmap needs the size given to mmap.
struct SMapping
{
    void* addr = MAP_FAILED;
    size_t length = 0;
};
} // namespace

bool IH::getVideoCaps(v4l2_capability& caps)
{
    const int vidDev = detail::state().vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not get the video capabilities without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    std::memset(&caps, 0, sizeof(caps));
    return videoIoctl(VIDIOC_QUERYCAP, &caps, "ERROR VIDIOC_QUERYCAP ioctl");
}

int IH::getCurrentVideoInput()
{
    const int vidDev = detail::state().vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not get the current video input without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    int index = -1;
    if (!videoIoctl(VIDIOC_G_INPUT, &index, "ERROR Video Device VIDIOC_G_INPUT ioctl"))
        return -1;
    return index;
}

// VIDIOC_ENUMINPUT describes the input whose index it is given, so the selected index is fetched
// first and everything else in the structure is cleared. If that fetch fails, input is left
// untouched.
bool IH::getVideoInputStatus(v4l2_input& input)
{
    const int vidDev = detail::state().vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not check the video signal without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    const int current = getCurrentVideoInput();
    if (current == -1)
        return false;
    std::memset(&input, 0, sizeof(input));
    input.index = static_cast<uint32_t>(current);
    return videoIoctl(VIDIOC_ENUMINPUT, &input, "ERROR Video Device VIDIOC_ENUMINPUT ioctl");
}

// The driver fills in the length and the offset that grabVideoFrame passes to mmap; index, type
// and memory tell it which buffer is meant. The buffers must have been requested before.
bool IH::queryVideoBuffer(int index, v4l2_buffer& buffer)
{
    const int vidDev = detail::state().vidDev;
    if (vidDev < 0)
        std::printf("ERROR: May not flip the video without the video device open.\n");
    SV_ASSERT(vidDev >= 0);
    std::memset(&buffer, 0, sizeof(buffer));
    buffer.index = static_cast<uint32_t>(index);
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (!videoIoctl(VIDIOC_QUERYBUF, &buffer, "ERROR Video Device VIDIOC_QUERYBUF ioctl"))
    {
        std::printf("Video buffer index: %d\n", index);
        return false;
    }
    return true;
}

bool IH::setVideoFlip(bool mirror, bool flip)
{
    if (!initialize())
        return false;
    if (detail::state().mode == ModeVideo)
    {
        // The steps run left to right and stop at the first failure. The overlay has to be off
        // while the flip is applied.
        if (!setVideoOverlayState(false) || !flipVideoDevice(mirror, flip) || !setVideoOverlayState(true))
            return false;
    }
    else if (!flipVideoDevice(mirror, flip))
    {
        return false;
    }
    // Stored only after the device accepted the change, so the single setters, which reuse the
    // other value, build on the last setting that took effect.
    detail::state().mirrored = mirror;
    detail::state().flipped = flip;
    return true;
}

bool IH::setVideoFlipped(bool flip)
{
    // The && makes initialize finish before the stored mirrored value is read.
    return initialize() && setVideoFlip(detail::state().mirrored, flip);
}

bool IH::setVideoMirrored(bool mirror)
{
    return initialize() && setVideoFlip(mirror, detail::state().flipped);
}

// False also means that the hub or the status query failed, not only that the driver reports no
// signal.
bool IH::hasVideoSignal()
{
    v4l2_input input{};
    if (!initialize() || !getVideoInputStatus(input))
        return false;
    return (input.status & V4L2_IN_ST_NO_SIGNAL) == 0;
}

bool IH::captureVideoFrame(uint8_t* destination)
{
    v4l2_capability caps{};
    if (!initialize() || !getVideoCaps(caps))
        return false;
    // Both bits are needed: grabVideoFrame uses the capture queue and memory-mapped streaming.
    if (!(caps.capabilities & V4L2_CAP_VIDEO_CAPTURE) || !(caps.capabilities & V4L2_CAP_STREAMING))
        return false;
    const int w = static_cast<int>(detail::state().frontInfo.xres);
    const int h = static_cast<int>(detail::state().frontInfo.yres);
    if (detail::state().mode != ModeVideo)
        return grabVideoFrame(destination, w, h);
    if (!setVideoOverlayState(false))
        return false;
    // The result is held back so that the overlay is restarted after a failed grab too.
    const bool grabbed = grabVideoFrame(destination, w, h);
    if (!setVideoOverlayState(true))
        return false;
    return grabbed;
}

// Fetches one picture scaled to width by height, 4 bytes per pixel. Requests, maps and queues the
// buffers, streams through them once, stops the stream, then converts the first buffer. From the
// first mapping on, failures mostly clear ok instead of returning, so that the closing loop still
// unmaps what was mapped.
bool IH::grabVideoFrame(uint8_t* destination, int width, int height)
{
    v4l2_format fmt{};
    if (!getVideoDeviceFormat(false, fmt))
        return false;
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = static_cast<uint32_t>(width);
    fmt.fmt.pix.height = static_cast<uint32_t>(height);
    fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB32;
    fmt.fmt.pix.field = V4L2_FIELD_INTERLACED;
    fmt.fmt.pix.bytesperline = static_cast<uint32_t>(4 * width);
    if (!setVideoDeviceFormat(fmt))
        return false;
    // V4L2 drivers may adjust a requested size, so W and H are taken from fmt after the call. They
    // describe the source from here on; width and height remain the size of the destination.
    const int W = static_cast<int>(fmt.fmt.pix.width);
    const int H = static_cast<int>(fmt.fmt.pix.height);
    if (!setVideoDeviceClip(false))
        return false;

    v4l2_requestbuffers req{};
    req.count = 1;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (!videoIoctl(VIDIOC_REQBUFS, &req, "ERROR Video Device VIDIOC_REQBUFS ioctl"))
        return false;
    // The driver may grant a different count than asked for. At least one is required, as maps[0]
    // is read later; more than four only gives a warning.
    if (req.count == 0)
    {
        std::printf("ERROR: Failed to get one or more video framebuffers.\n");
        return false;
    }
    if (req.count > 4)
        std::printf("WARNING: Too many, %d, video framebuffers were returned from request.\n",
                    static_cast<int>(req.count));

    const int count = static_cast<int>(req.count);
    std::vector<SMapping> maps(static_cast<size_t>(count));
    bool ok = true;
    for (int i = 0; i < count; ++i)
    {
        v4l2_buffer buf{};
        if (!queryVideoBuffer(i, buf))
        {
            // This return bypasses the closing loop, so the mappings made so far are released
            // here.
            for (SMapping& m : maps)
                if (m.addr != MAP_FAILED)
                    ::munmap(m.addr, m.length);
            return false;
        }
        // Only what the driver says the buffer holds is mapped, and so only that can be read.
        void* addr = ::mmap(nullptr, buf.length, PROT_READ, MAP_SHARED, detail::state().vidDev, buf.m.offset);
        if (addr == MAP_FAILED)
        {
            std::printf("ERROR: Failed to create memory map: %d\n", i);
            ok = false;
            continue;
        }
        maps[static_cast<size_t>(i)] = {addr, buf.length};
        // Buffers are queued before streaming starts, because the driver fills only queued ones.
        if (Dev::iIoctlPtr(detail::state().vidDev, VIDIOC_QBUF, &buf) < 0)
        {
            std::perror("ERROR Video Device VIDIOC_QBUF ioctl");
            std::printf("Video buffer index: %d\n", i);
            ok = false;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (ok && !videoIoctl(VIDIOC_STREAMON, &type, "ERROR Video Device VIDIOC_STREAMON ioctl"))
        ok = false;
    if (ok)
    {
        for (int i = 0; i < count; ++i)
        {
            v4l2_buffer buf{};
            buf.index = static_cast<uint32_t>(i);
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            // ok is not touched in this loop: STREAMOFF below runs only while it is true, and
            // clearing it here would leave the stream running. The driver sets buf.index to the
            // buffer it hands back, so the requeue applies to that one.
            const char* failed = nullptr;
            if (Dev::iIoctlPtr(detail::state().vidDev, VIDIOC_DQBUF, &buf) < 0)
                failed = "ERROR Video Device VIDIOC_DQBUF ioctl";
            else if (Dev::iIoctlPtr(detail::state().vidDev, VIDIOC_QBUF, &buf) < 0)
                failed = "ERROR Video Device VIDIOC_QBUF ioctl";
            if (failed)
            {
                std::perror(failed);
                std::printf("Video buffer index: %d\n", i);
                break;
            }
        }
    }
    if (ok && !videoIoctl(VIDIOC_STREAMOFF, &type, "ERROR Video Device VIDIOC_STREAMOFF ioctl"))
        ok = false;
    if (ok)
    {
        // Room for twice the frame's rows at 4 bytes per pixel, as each source row is written
        // twice. The cast comes first so that the product is formed in size_t.
        const std::unique_ptr<uint8_t[]> fields(new (std::nothrow) uint8_t[static_cast<size_t>(W) * 2 * H * 4]);
        if (!fields || W < 1 || H < 1 || maps[0].addr == MAP_FAILED)
        {
            std::printf("ERROR: Failed to create a temporary buffer to handle strange video format.\n");
            ok = false;
        }
        else
        {
            // A driver buffer shorter than the frame it reports gives only the rows it holds.
            const int rows = static_cast<int>(std::min<size_t>(static_cast<size_t>(H), maps[0].length / (4U * W)));
            // For W 640 a row takes 2560 bytes, so a buffer of 614400 bytes yields 240 rows even
            // if H is 480. The rows not supplied stay zero, which convertYCrCbPixel turns into
            // green (0, 135, 0).
            splitVideoFields(static_cast<const uint8_t*>(maps[0].addr), W, rows, fields.get(), W, 2 * H);
            scaleImage(fields.get(), W, 2 * H, destination, width, height, convertYCrCbPixel);
        }
    }
    // Runs after success and failure alike. A failing query here turns the result to false even
    // though the picture may already be written.
    for (int i = 0; i < count; ++i)
    {
        v4l2_buffer buf{};
        if (!queryVideoBuffer(i, buf))
            ok = false;
        SMapping& m = maps[static_cast<size_t>(i)];
        if (m.addr != MAP_FAILED)
            ::munmap(m.addr, m.length);
    }
    return ok;
}

// Sorts interlaced rows into two stacked fields, doubling each row. Even rows go to the upper
// half, odd ones to the lower: with a frame height of 4, rows 0 and 2 fill 0-1 and 2-3, rows 1 and
// 3 fill 4-5 and 6-7. The lower half's position depends on fieldHeight, not on height, so a short
// source does not shift it. The top byte of each copied pixel is set to 0xFF.
void IH::splitVideoFields(const uint8_t* source, int width, int height, uint8_t* fields, int fieldWidth,
                          int fieldHeight)
{
    std::memset(fields, 0, static_cast<size_t>(fieldWidth) * fieldHeight * 4);
    const int cols = std::min(width, fieldWidth);
    const int h = fieldHeight / 2; // the frame's height; height may hold fewer rows
    auto* dst = reinterpret_cast<uint32_t*>(fields);
    const auto* src = reinterpret_cast<const uint32_t*>(source);
    for (int r = 0; r < height && r < h; ++r)
    {
        const int first = (r % 2 == 0) ? r : h - 1 + r;
        for (int row = first; row <= first + 1 && row < fieldHeight; ++row)
            for (int c = 0; c < cols; ++c)
                dst[static_cast<size_t>(row) * fieldWidth + c] = src[static_cast<size_t>(r) * width + c] | 0xFF000000U;
    }
}

// Takes the nearest source pixel for each destination pixel. The clamp matters when enlarging:
// from 4 rows to 8, ry is 0.5 and row 7 computes 4, one past the end, which becomes 3.
void IH::scaleImage(const uint8_t* source, int srcWidth, int srcHeight, uint8_t* destination, int dstWidth,
                    int dstHeight, PixelFunction pixel)
{
    if (dstHeight < 1 || dstWidth < 1)
        return;
    const double rx = static_cast<double>(srcWidth) / dstWidth;
    const double ry = static_cast<double>(srcHeight) / dstHeight;
    for (int y = 0; y < dstHeight; ++y)
    {
        const int sy = std::clamp(static_cast<int>(0.5 + y * ry), 0, srcHeight - 1);
        for (int x = 0; x < dstWidth; ++x)
        {
            const int sx = std::clamp(static_cast<int>(0.5 + x * rx), 0, srcWidth - 1);
            pixel(destination + (static_cast<size_t>(y) * dstWidth + x) * 4,
                  source + (static_cast<size_t>(sy) * srcWidth + sx) * 4);
        }
    }
}

// Converts video-range values, where luma 16 is black and 235 white: (16, 128, 128) gives 0 in all
// three colours, (235, 128, 128) gives 254 since the fraction is cut off.
void IH::convertYCrCbPixel(uint8_t* destination, const uint8_t* source)
{
    const double y = 1.164 * (source[0] - 16);
    const double cr = source[1] - 128;
    const double cb = source[2] - 128;
    destination[0] = clampByte(y + 1.596 * cr);
    destination[1] = clampByte(y - 0.813 * cr - 0.391 * cb);
    destination[2] = clampByte(y + 2.018 * cb);
    destination[3] = 255;
}

// Without a plane beneath the GUI, the front buffer alone is the picture. Otherwise the GUI goes
// into destination, the plane into a scratch buffer, and key-coloured pixels are replaced. At
// depths other than 16 and 32 no pixel is replaced.
bool IH::captureScreen(uint8_t* destination)
{
    if (!initialize())
        return false;
    const int mode = detail::state().mode;
    if (mode != ModeVideo && mode != ModeBackBuffer)
        return captureFrontBuffer(destination);
    if (!captureFrontBuffer(destination))
        return false;
    const size_t size = static_cast<size_t>(getBufferSize());
    const std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[size]);
    if (!scratch)
        return false;
    std::memset(scratch.get(), 0, size);
    const bool filled = mode == ModeBackBuffer ? captureBackBuffer(scratch.get()) : captureVideoFrame(scratch.get());
    if (!filled)
        return false;
    const size_t pixels = static_cast<size_t>(getScreenWidth()) * static_cast<size_t>(getScreenHeight());
    const int bpp = getBitsPerPixel();
    if (bpp == 32)
    {
        auto* dst = reinterpret_cast<uint32_t*>(destination);
        const auto* src = reinterpret_cast<const uint32_t*>(scratch.get());
        // Counting down with the test before the decrement lets an unsigned index end at 0 without
        // wrapping into the loop. The mask leaves the top byte out of the comparison.
        for (size_t i = pixels; i-- > 0;)
            if ((dst[i] & 0xFFFFFFU) == CHROMA_KEY_COLOR)
                dst[i] = src[i];
    }
    else if (bpp == 16)
    {
        // The GUI was copied as 16-bit pixels: compare with the key in that form, and bring the
        // camera's 32-bit pixels down to it (the back buffer has the front's depth already).
        auto* dst = reinterpret_cast<uint16_t*>(destination);
        // Works out to 2048 + 32 + 1, or 0x0821. Any GUI colour that shortens to this value counts
        // as transparent too.
        const uint16_t key = ((0x08 >> 3) << 11) | ((0x04 >> 2) << 5) | (0x08 >> 3); // 8, 4, 8
        for (size_t i = pixels; i-- > 0;)
        {
            if (dst[i] != key)
                continue;
            if (mode == ModeBackBuffer)
                dst[i] = reinterpret_cast<const uint16_t*>(scratch.get())[i];
            else
                dst[i] = rgb565(reinterpret_cast<const uint32_t*>(scratch.get())[i]);
        }
    }
    return true;
}
