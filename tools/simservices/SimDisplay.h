// Stand-ins for the display and capture drivers: "/dev/fb0" and "/dev/fb1" as memory files sized
// from their screen information, "/dev/video0" as a capture device whose one buffer holds a
// synthetic interlaced frame. Every request is recorded. Other paths go to the next back end.
#pragma once

#include "Platform/DeviceIo.h"

#include <cstdint>
#include <linux/fb.h>
#include <linux/videodev2.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace SimServices
{
class CSimDisplay : public LibPlatform::Device::IBackend
{
public:
    struct SRequest
    {
        std::string device;
        unsigned long request;
        std::vector<uint8_t> arg; // the record as the caller passed it, or the value
    };

    CSimDisplay(int width = 800, int height = 600, int bpp = 32, IBackend* next = nullptr);
    ~CSimDisplay() override;

    int iOpen(const std::string& path, int flags) override;
    int iClose(int fd) override;
    int iIoctlValue(int fd, unsigned long request, unsigned long value) override;
    int iIoctlPtr(int fd, unsigned long request, void* arg) override;
    ssize_t iRead(int fd, void* buf, size_t n) override;
    ssize_t iWrite(int fd, const void* buf, size_t n) override;
    int iOpenCan(const std::string& ifname) override;
    int iSetCanErrorFilter(int fd, uint32_t mask) override;

    std::vector<SRequest> requests(const std::string& device, unsigned long request) const;
    std::vector<SRequest> allRequests() const { return m_requests; }
    void vClearRequests() { m_requests.clear(); }
    int iOpenCount() const { return m_opens; }
    int fdOf(const std::string& device) const;

    // Driver behaviour.
    std::set<unsigned long> failRequests;
    uint32_t capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_OVERLAY | V4L2_CAP_STREAMING;
    uint32_t inputStatus = 0;
    int captureMaxWidth = 0, captureMaxHeight = 0; // the size the device settles on; 0: as asked
    uint32_t bufferCount = 1;
    long bufferLengthOverride = -1;                         // a driver reporting a shorter buffer than its frame
    uint32_t evenPixel = 0x00808010, oddPixel = 0x008080EB; // bytes Y, Cr, Cb, 0
    fb_var_screeninfo front{}, back{};
    v4l2_format capture{}, overlay{};
    int lastRotation = -1;
    bool overlayOn = false;

private:
    void vResize(int fd, const fb_var_screeninfo& info);
    void vFillFrame(int fd);

    IBackend* m_next;
    std::map<int, std::string> m_devices;
    std::vector<SRequest> m_requests;
    int m_opens = 0;
    int m_input = 0;
};
} // namespace SimServices
