/*
 * Emulates two framebuffers and a capture device on memory files, so callers get real descriptors.
 * iOpen creates the file and enters it in m_devices; the other descriptor calls look there first
 * and pass an unknown descriptor to m_next, or return -1 without one. Both ioctl paths log the
 * request before consulting failRequests, so a refused request still appears in requests(). Screen
 * and format state belongs to the object, not the descriptor, and survives close and reopen.
 * Nothing here locks, so calls from several threads need ordering from outside.
 */
#include "simservices/SimDisplay.h"

#include "Platform/ImageHub.h"

#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// Tells the request log how many bytes to copy from the caller's record. The framebuffer request
// numbers carry no argument size, unlike the V4L2 ones, so their records are named here.
size_t recordSize(unsigned long request)
{
    switch (request)
    {
    case FBIOGET_VSCREENINFO:
    case FBIOPUT_VSCREENINFO:
        return sizeof(fb_var_screeninfo);
    case FBIOGET_FSCREENINFO:
        return sizeof(fb_fix_screeninfo);
    default:
        return LibPlatform::Device::uiRequestSize(request);
    }
}
} // namespace

SimServices::CSimDisplay::CSimDisplay(int width, int height, int bpp, IBackend* next) : m_next(next)
{
    front.xres = front.xres_virtual = static_cast<uint32_t>(width);
    front.yres = static_cast<uint32_t>(height);
    // Twice the visible height leaves room for two pages: 600 lines give 1200.
    front.yres_virtual = static_cast<uint32_t>(2 * height);
    front.bits_per_pixel = static_cast<uint32_t>(bpp);
    // Copied only after front is complete, so both framebuffers start alike.
    back = front;
    capture.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    capture.fmt.pix.width = 720;
    capture.fmt.pix.height = 480;
    overlay.type = V4L2_BUF_TYPE_VIDEO_OVERLAY;
}

SimServices::CSimDisplay::~CSimDisplay()
{
    // Only descriptors the caller left open remain here, because iClose erases its entry.
    for (const auto& [fd, name] : m_devices)
        ::close(fd);
}

int SimServices::CSimDisplay::fdOf(const std::string& device) const
{
    // The map is ordered by descriptor, so a device opened twice yields its lowest one.
    for (const auto& [fd, name] : m_devices)
        if (name == device)
            return fd;
    return -1;
}

void SimServices::CSimDisplay::vResize(int fd, const fb_var_screeninfo& info)
{
    // Casting the first factor makes the whole product off_t. The default screen gives 4 * 800 *
    // 1200 = 3840000 bytes.
    const off_t size = static_cast<off_t>(info.bits_per_pixel / 8) * info.xres_virtual * info.yres_virtual;
    [[maybe_unused]] const int rc = ::ftruncate(fd, size);
}

int SimServices::CSimDisplay::iOpen(const std::string& path, int flags)
{
    if (path != "/dev/fb0" && path != "/dev/fb1" && path != "/dev/video0")
    {
        if (m_next)
            return m_next->iOpen(path, flags);
        errno = ENOENT;
        return -1;
    }
    // Skipping five characters drops "/dev/", so "/dev/fb0" becomes "fb0". Each open makes a new,
    // empty file; the one for /dev/video0 stays empty until VIDIOC_REQBUFS.
    const int fd = ::memfd_create(path.c_str() + 5, MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    ++m_opens;
    m_devices[fd] = path;
    if (path == "/dev/fb0")
        vResize(fd, front);
    else if (path == "/dev/fb1")
        vResize(fd, back);
    return fd;
}

int SimServices::CSimDisplay::iClose(int fd)
{
    const auto it = m_devices.find(fd);
    if (it == m_devices.end())
        return m_next ? m_next->iClose(fd) : -1;
    // The kernel may hand the same number out again after the close; a stale entry would then
    // claim a descriptor that belongs to something else.
    m_devices.erase(it);
    return ::close(fd);
}

int SimServices::CSimDisplay::iIoctlValue(int fd, unsigned long request, unsigned long value)
{
    const auto it = m_devices.find(fd);
    if (it == m_devices.end())
        return m_next ? m_next->iIoctlValue(fd, request, value) : -1;
    // The value is logged as its raw bytes in host order, sizeof(unsigned long) of them. It
    // changes no device state.
    std::vector<uint8_t> arg(sizeof(value));
    std::memcpy(arg.data(), &value, sizeof(value));
    m_requests.push_back({it->second, request, arg});
    if (failRequests.count(request))
    {
        errno = EIO;
        return -1;
    }
    return 0;
}

// Even rows get evenPixel and odd rows oddPixel, so the two fields can be told apart. At 720 x 480
// the file becomes 1382400 bytes; pwrite leaves the descriptor's read position alone.
void SimServices::CSimDisplay::vFillFrame(int fd)
{
    const uint32_t w = capture.fmt.pix.width, h = capture.fmt.pix.height;
    std::vector<uint32_t> frame(static_cast<size_t>(w) * h);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c)
            frame[static_cast<size_t>(r) * w + c] = (r % 2) ? oddPixel : evenPixel;
    [[maybe_unused]] const int rc = ::ftruncate(fd, static_cast<off_t>(frame.size() * 4));
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, frame.data(), frame.size() * 4, 0);
}

// arg must point to at least recordSize(request) readable bytes, as they are copied before the
// request is examined. The log therefore holds the caller's input even where the answer overwrites
// it. Requests without a case succeed and leave arg untouched.
int SimServices::CSimDisplay::iIoctlPtr(int fd, unsigned long request, void* arg)
{
    const auto it = m_devices.find(fd);
    if (it == m_devices.end())
        return m_next ? m_next->iIoctlPtr(fd, request, arg) : -1;
    const std::string& dev = it->second;
    const auto* bytes = static_cast<const uint8_t*>(arg);
    m_requests.push_back({dev, request, std::vector<uint8_t>(bytes, bytes + recordSize(request))});
    if (failRequests.count(request))
    {
        errno = EIO;
        return -1;
    }
    fb_var_screeninfo& var = dev == "/dev/fb1" ? back : front;
    switch (request)
    {
    case FBIOGET_VSCREENINFO:
        std::memcpy(arg, &var, sizeof(var));
        return 0;
    case FBIOPUT_VSCREENINFO:
        std::memcpy(&var, arg, sizeof(var));
        // The file has to follow the new geometry: going from 32 to 16 bits at 800 x 1200 halves
        // it to 1920000 bytes.
        vResize(fd, var);
        return 0;
    case FBIOGET_FSCREENINFO:
        static_cast<fb_fix_screeninfo*>(arg)->line_length = var.xres * var.bits_per_pixel / 8;
        return 0;
    case VIDIOC_QUERYCAP:
    {
        auto* caps = static_cast<v4l2_capability*>(arg);
        std::strcpy(reinterpret_cast<char*>(caps->driver), "simcap");
        caps->capabilities = capabilities;
        return 0;
    }
    case VIDIOC_G_INPUT:
        *static_cast<int*>(arg) = m_input;
        return 0;
    case VIDIOC_S_INPUT:
        m_input = *static_cast<int*>(arg);
        return 0;
    case VIDIOC_ENUMINPUT:
    {
        auto* in = static_cast<v4l2_input*>(arg);
        std::strcpy(reinterpret_cast<char*>(in->name), "Camera 0");
        in->type = V4L2_INPUT_TYPE_CAMERA;
        in->status = inputStatus;
        return 0;
    }
    // The type the caller filled in selects the stored format; anything but capture reads the
    // overlay one.
    case VIDIOC_G_FMT:
    {
        auto* f = static_cast<v4l2_format*>(arg);
        *f = f->type == V4L2_BUF_TYPE_VIDEO_CAPTURE ? capture : overlay;
        return 0;
    }
    case VIDIOC_S_FMT:
    {
        auto* f = static_cast<v4l2_format*>(arg);
        if (f->type == V4L2_BUF_TYPE_VIDEO_CAPTURE)
        {
            // The limits are applied to the caller's own record, so it learns the size it really
            // got: 720 asked with a limit of 640 returns 640. The reduced size is also stored, and
            // later frames and buffer lengths follow it.
            if (captureMaxWidth > 0 && f->fmt.pix.width > static_cast<uint32_t>(captureMaxWidth))
                f->fmt.pix.width = static_cast<uint32_t>(captureMaxWidth);
            if (captureMaxHeight > 0 && f->fmt.pix.height > static_cast<uint32_t>(captureMaxHeight))
                f->fmt.pix.height = static_cast<uint32_t>(captureMaxHeight);
            capture = *f;
        }
        else
        {
            overlay = *f;
        }
        return 0;
    }
    case VIDIOC_CROPCAP:
    {
        auto* cap = static_cast<v4l2_cropcap*>(arg);
        // The rectangle is twice the stored height, so the default capture reports 720 x 960.
        cap->defrect = {0, 0, capture.fmt.pix.width, capture.fmt.pix.height * 2};
        cap->bounds = cap->defrect;
        return 0;
    }
    case VIDIOC_OVERLAY:
        overlayOn = *static_cast<int*>(arg) != 0;
        return 0;
    case VIDIOC_S_CTRL:
        lastRotation = static_cast<v4l2_control*>(arg)->value;
        return 0;
    case VIDIOC_REQBUFS:
        static_cast<v4l2_requestbuffers*>(arg)->count = bufferCount;
        // The frame is drawn now, from the current format and pixel values. Later changes to them
        // show only after another VIDIOC_REQBUFS.
        vFillFrame(fd);
        return 0;
    case VIDIOC_QUERYBUF:
    {
        auto* b = static_cast<v4l2_buffer*>(arg);
        const long frame = static_cast<long>(capture.fmt.pix.width) * capture.fmt.pix.height * 4;
        // Zero is a valid override; only a negative one selects the computed length, 720 * 480 * 4
        // = 1382400 by default.
        b->length = static_cast<uint32_t>(bufferLengthOverride >= 0 ? bufferLengthOverride : frame);
        // Offset 0 is where vFillFrame put the frame, whichever buffer index is asked for.
        b->m.offset = 0;
        return 0;
    }
    default:
        return 0;
    }
}

ssize_t SimServices::CSimDisplay::iRead(int fd, void* buf, size_t n)
{
    if (!m_devices.count(fd))
        return m_next ? m_next->iRead(fd, buf, n) : -1;
    return ::read(fd, buf, n);
}

ssize_t SimServices::CSimDisplay::iWrite(int fd, const void* buf, size_t n)
{
    if (!m_devices.count(fd))
        return m_next ? m_next->iWrite(fd, buf, n) : -1;
    return ::write(fd, buf, n);
}

int SimServices::CSimDisplay::iOpenCan(const std::string& ifname)
{
    // No CAN bus is simulated here, so without a next back end this fails.
    return m_next ? m_next->iOpenCan(ifname) : -1;
}

int SimServices::CSimDisplay::iSetCanErrorFilter(int fd, uint32_t mask)
{
    return m_next ? m_next->iSetCanErrorFilter(fd, mask) : -1;
}

std::vector<SimServices::CSimDisplay::SRequest> SimServices::CSimDisplay::requests(const std::string& device,
                                                                                   unsigned long request) const
{
    // Returns copies in call order, which stay valid after vClearRequests.
    std::vector<SRequest> out;
    for (const SRequest& r : m_requests)
        if (r.device == device && r.request == request)
            out.push_back(r);
    return out;
}
