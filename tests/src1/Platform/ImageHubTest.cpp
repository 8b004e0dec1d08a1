/*
 * Runs the image hub against a simulated display that takes the place of the framebuffer and video
 * devices and logs the requests it receives. A test builds a model, installs it as the device
 * backend, calls the hub and then inspects the model's state, its request log or the captured
 * pixels. The hub is a set of functions with shared state: it opens on first use, holds one mode
 * at a time and returns to closed on shutdown. Pixel conversion and the printers are tested
 * without a model.
 */
#include "Platform/ImageHub.h"
#include "Platform/DeviceIo.h"
#include "simservices/SimDisplay.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace ImageHubTestFile {

namespace IH = LibPlatform::ImageHub;
using SimServices::CSimDisplay;

namespace
{
class ImageHub : public ::testing::Test
{
protected:
    // The backend is set by address, so the test must keep its model alive for as long as it calls
    // the hub.
    void vUse(CSimDisplay& model) { LibPlatform::Device::vSetBackend(&model); }
    void TearDown() override { LibPlatform::Device::vSetBackend(nullptr); }

    // Returns the argument of the latest matching request. T must be the type the request carries,
    // because its bytes are copied straight out of the log. With no such request the result is all
    // zero, so an expected zero alone does not prove that a request was made.
    template <typename T> static T lastArg(const CSimDisplay& m, const char* dev, unsigned long req)
    {
        const auto all = m.requests(dev, req);
        T value{};
        if (!all.empty())
            std::memcpy(&value, all.back().arg.data(), sizeof(T));
        return value;
    }
    // pwrite() leaves the file position alone, so filling does not disturb tests that check it.
    // The assertion needs a void function and ends only this helper, not the calling test.
    static void vFill(const CSimDisplay& m, const char* dev, const void* data, size_t n)
    {
        ASSERT_EQ(::pwrite(m.fdOf(dev), data, n, 0), static_cast<ssize_t>(n));
    }
};
} // namespace

TEST_F(ImageHub, BufferSizeCaptureAndClear)
{
    CSimDisplay model(800, 600, 32);
    vUse(model);
    // One screen is 800 * 600 * 4 = 1920000 bytes and the buffer holds two. Capture copies one
    // screen, while clear wipes both.
    EXPECT_EQ(IH::getBufferSize(), 3840000);
    EXPECT_EQ(IH::getScreenWidth(), 800);
    EXPECT_EQ(IH::getBitsPerPixel(), 32);

    std::vector<uint8_t> pattern(3840000);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i * 7 + 1);
    vFill(model, "/dev/fb0", pattern.data(), pattern.size());
    ::lseek(model.fdOf("/dev/fb0"), 1234, SEEK_SET);
    // The 64 spare bytes keep the value 0xEE unless the capture writes past one screen.
    std::vector<uint8_t> dest(1920000 + 64, 0xEE);
    ASSERT_TRUE(IH::captureFrontBuffer(dest.data()));
    EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + 1920000, pattern.begin()));
    EXPECT_EQ(dest[1920000], 0xEE); // one screen image, no more
    // Capture and clear must leave the position where another user of the descriptor had put it,
    // here 1234.
    EXPECT_EQ(::lseek(model.fdOf("/dev/fb0"), 0, SEEK_CUR), 1234);

    ASSERT_TRUE(IH::clearFrontBuffer());
    std::vector<uint8_t> after(3840000, 0xEE);
    ASSERT_EQ(::pread(model.fdOf("/dev/fb0"), after.data(), after.size(), 0), 3840000);
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), 3840000);
    EXPECT_EQ(::lseek(model.fdOf("/dev/fb0"), 0, SEEK_CUR), 1234);
}

TEST_F(ImageHub, InitializeSetsSizeAndTheBlendOnce)
{
    CSimDisplay model(1024, 768, 32);
    vUse(model);
    ASSERT_TRUE(IH::initialize(800, 480));
    EXPECT_EQ(model.front.xres, 800U);
    EXPECT_EQ(model.front.yres, 480U);
    // Three screens of 480 lines.
    EXPECT_EQ(model.front.yres_virtual, 1440U);
    EXPECT_EQ(IH::getScreenHeight(), 480);
    const auto alpha = lastArg<IH::SMxcGblAlpha>(model, "/dev/fb0", IH::MXCFB_SET_GBL_ALPHA);
    EXPECT_EQ(alpha.enable, 1);
    EXPECT_EQ(alpha.alpha, 255);
    const auto key = lastArg<IH::SMxcColorKey>(model, "/dev/fb0", IH::MXCFB_SET_CLR_KEY);
    EXPECT_EQ(key.color_key, 0x080408U);
    EXPECT_EQ(model.overlay.fmt.win.w.width, 800U);
    EXPECT_FALSE(model.overlayOn);
    EXPECT_EQ(model.lastRotation, 0);

    // Emptying the log first means that anything found afterwards came from the second
    // initialize(), which must do nothing on an open hub.
    model.vClearRequests();
    EXPECT_TRUE(IH::initialize());
    EXPECT_TRUE(model.allRequests().empty());
    EXPECT_EQ(model.iOpenCount(), 3);
}

TEST_F(ImageHub, FailedInitializeLeavesTheHubClosed)
{
    CSimDisplay model;
    model.failRequests.insert(VIDIOC_S_FBUF);
    vUse(model);
    EXPECT_FALSE(IH::initialize());
    EXPECT_EQ(IH::iMode(), IH::ModeClosed);
    // The getter tries to open the hub by itself. While the request still fails it reports -1, and
    // once the failure is lifted the same call succeeds.
    EXPECT_EQ(IH::getScreenWidth(), -1);
    model.failRequests.clear();
    EXPECT_EQ(IH::getScreenWidth(), 800);
    EXPECT_EQ(model.iOpenCount(), 3); // the devices opened the first time are reused
}

TEST_F(ImageHub, ModesAndOverlayAlpha)
{
    CSimDisplay model;
    vUse(model);
    // Setting the alpha opens the hub but shows nothing. The value is kept, and it is the one in
    // force once the video is on.
    ASSERT_TRUE(IH::setOverlayAlpha(128));
    EXPECT_EQ(IH::iMode(), IH::ModeIdle);
    ASSERT_TRUE(IH::turnOnVideo());
    EXPECT_TRUE(IH::isVideoShown());
    EXPECT_TRUE(model.overlayOn);
    auto alpha = lastArg<IH::SMxcGblAlpha>(model, "/dev/fb0", IH::MXCFB_SET_GBL_ALPHA);
    EXPECT_EQ(alpha.enable, 1);
    EXPECT_EQ(alpha.alpha, 128);

    model.vClearRequests();
    EXPECT_TRUE(IH::turnOffBackBuffer()); // not shown: nothing to do
    EXPECT_TRUE(model.allRequests().empty());

    ASSERT_TRUE(IH::turnOnBackBuffer());
    EXPECT_TRUE(IH::isBackBufferShown());
    // Video and back buffer exclude each other: showing one switches the other off, the overlay by
    // its own request and the back buffer by blanking /dev/fb1.
    EXPECT_FALSE(model.overlayOn);
    EXPECT_EQ(model.back.yres_virtual, 2 * model.front.yres);
    EXPECT_EQ(lastArg<unsigned long>(model, "/dev/fb1", FBIOBLANK), static_cast<unsigned long>(FB_BLANK_UNBLANK));

    ASSERT_TRUE(IH::turnOnVideo());
    EXPECT_EQ(lastArg<unsigned long>(model, "/dev/fb1", FBIOBLANK), static_cast<unsigned long>(FB_BLANK_NORMAL));
    EXPECT_EQ(IH::iMode(), IH::ModeVideo);

    model.failRequests.insert(VIDIOC_OVERLAY);
    // The mode changes only when the driver has accepted the request, so after a failure it still
    // says what is on screen.
    EXPECT_FALSE(IH::turnOffVideo());
    EXPECT_EQ(IH::iMode(), IH::ModeVideo);
    model.failRequests.clear();

    IH::shutdown();
    EXPECT_EQ(IH::iMode(), IH::ModeClosed);
    // Shutdown forgets the alpha of 128 and goes back to opaque.
    EXPECT_EQ(IH::uiOverlayAlpha(), 255);
    EXPECT_EQ(IH::getScreenWidth(), 800);
    EXPECT_EQ(IH::iMode(), IH::ModeIdle);
    // Three opens before the shutdown and three after it: shutdown gives the descriptors up,
    // unlike a failed initialize, which keeps them for the next try.
    EXPECT_EQ(model.iOpenCount(), 6);
}

TEST(ImageHubPixels, ColourConversion)
{
    struct Case
    {
        uint8_t y, cr, cb, r, g, b;
    };
    // The expected values match the usual video-range factors with the fraction cut off: 1.164 *
    // (235 - 16) = 254.9 gives 254, not 255. Results outside 0..255 are clamped, as with red in
    // the fourth case: 278.2 + 202.7 becomes 255.
    for (const Case& c : {Case{16, 128, 128, 0, 0, 0}, Case{235, 128, 128, 254, 254, 254}, Case{81, 240, 90, 254, 0, 0},
                          Case{255, 255, 128, 255, 174, 255}, Case{145, 54, 34, 32, 247, 0}})
    {
        // The source order is Y, Cr, Cb. The fourth byte, 77, must not reach the output, whose
        // alpha is fixed at 255.
        const uint8_t src[4] = {c.y, c.cr, c.cb, 77};
        uint8_t dst[4] = {};
        IH::convertYCrCbPixel(dst, src);
        EXPECT_EQ(dst[0], c.r) << int(c.y) << "," << int(c.cr) << "," << int(c.cb);
        EXPECT_EQ(dst[1], c.g) << int(c.y) << "," << int(c.cr) << "," << int(c.cb);
        EXPECT_EQ(dst[2], c.b) << int(c.y) << "," << int(c.cr) << "," << int(c.cb);
        EXPECT_EQ(dst[3], 255);
    }
}

TEST_F(ImageHub, ScreenCaptureReplacesKeyPixelsWithTheMap)
{
    CSimDisplay model(800, 600, 32);
    vUse(model);
    ASSERT_TRUE(IH::turnOnBackBuffer());
    const size_t n = 800 * 600;
    std::vector<uint32_t> gui(n, 0xFF123456U), map(n, 0);
    for (size_t i = 0; i < n; ++i)
        map[i] = 0xAA000000U | static_cast<uint32_t>(i);
    gui[0] = 0x00080408U; // key, any top byte
    gui[1] = 0xFF080408U;
    gui[2] = 0xFF080409U;     // off by one in blue: stays
    gui[n - 1] = 0x7F080408U; // the last pixel too
    vFill(model, "/dev/fb0", gui.data(), n * 4);
    vFill(model, "/dev/fb1", map.data(), n * 4);
    std::vector<uint32_t> dest(n);
    ASSERT_TRUE(IH::captureScreen(reinterpret_cast<uint8_t*>(dest.data())));
    EXPECT_EQ(dest[0], map[0]);
    EXPECT_EQ(dest[1], map[1]);
    EXPECT_EQ(dest[2], 0xFF080409U);
    EXPECT_EQ(dest[3], 0xFF123456U);
    EXPECT_EQ(dest[n - 1], map[n - 1]);
}

TEST_F(ImageHub, SixteenBitScreenComposesWhatWasCopied)
{
    CSimDisplay model(800, 600, 16);
    vUse(model);
    ASSERT_TRUE(IH::turnOnBackBuffer());
    const size_t n = 800 * 600;
    std::vector<uint16_t> gui(n, 0x1234), map(n, 0xBEEF);
    // 0x080408 loses its low bits in 5-6-5: red 8 >> 3 = 1, green 4 >> 2 = 1, blue 8 >> 3 = 1,
    // which makes 0x0800 | 0x0020 | 0x0001.
    gui[5] = 0x0821; // the key in 5-6-5
    gui[n - 1] = 0x0821;
    vFill(model, "/dev/fb0", gui.data(), n * 2);
    vFill(model, "/dev/fb1", map.data(), n * 2);
    std::vector<uint16_t> dest(2 * n, 0x5555); // room for 32-bit pixels, as callers give
    ASSERT_TRUE(IH::captureScreen(reinterpret_cast<uint8_t*>(dest.data())));
    EXPECT_EQ(dest[4], 0x1234);
    EXPECT_EQ(dest[5], 0xBEEF);
    EXPECT_EQ(dest[n - 1], 0xBEEF);
    EXPECT_EQ(dest[n], 0x5555); // nothing past the copied screen is touched
}

TEST_F(ImageHub, VideoFrameSeparatesTheFields)
{
    CSimDisplay model(800, 480, 32);
    model.captureMaxWidth = 800;
    model.captureMaxHeight = 480;
    vUse(model);
    std::vector<uint8_t> dest(800 * 480 * 4);
    ASSERT_TRUE(IH::captureVideoFrame(dest.data()));
    // Even rows are Y 16 (black), odd rows Y 235 (white): upper half the even field.
    EXPECT_EQ(dest[(10 * 800 + 5) * 4], 0);
    // Row 239 is the last of the upper half and row 240 the first of the lower one, so these two
    // checks fix the border between the fields.
    EXPECT_EQ(dest[(239 * 800 + 5) * 4], 0);
    EXPECT_EQ(dest[(240 * 800 + 5) * 4], 254);
    EXPECT_EQ(dest[(479 * 800 + 799) * 4 + 1], 254);
    EXPECT_EQ(dest[(479 * 800 + 799) * 4 + 3], 255);
    EXPECT_EQ(model.capture.fmt.pix.pixelformat, static_cast<uint32_t>(V4L2_PIX_FMT_RGB32));
    EXPECT_EQ(model.capture.fmt.pix.bytesperline, 3200U);

    // A driver whose buffer is shorter than its frame: only the rows it holds are read.
    model.bufferLengthOverride = 800 * 100 * 4;
    ASSERT_TRUE(IH::captureVideoFrame(dest.data()));
    // The buffer holds 100 of the 480 source rows. Output row 10 comes from source row 20, which
    // is still inside it.
    EXPECT_EQ(dest[(10 * 800 + 5) * 4], 0);

    // Leaves a device that offers capture but neither streaming nor overlay, which the hub must
    // refuse.
    model.capabilities = V4L2_CAP_VIDEO_CAPTURE;
    EXPECT_FALSE(IH::captureVideoFrame(dest.data()));
}

TEST_F(ImageHub, VideoShownDuringCaptureAndFlips)
{
    CSimDisplay model(800, 480, 32);
    vUse(model);
    ASSERT_TRUE(IH::turnOnVideo());
    std::vector<uint8_t> dest(800 * 480 * 4);
    ASSERT_TRUE(IH::captureVideoFrame(dest.data()));
    EXPECT_TRUE(model.overlayOn);
    ASSERT_TRUE(IH::setVideoMirrored(true));
    ASSERT_TRUE(IH::setVideoFlipped(true));
    // Mirroring and flipping reach the driver as one combined rotation value, not as two settings.
    EXPECT_EQ(model.lastRotation, 3);
    EXPECT_TRUE(IH::bMirrored() && IH::bFlipped());
    model.failRequests.insert(VIDIOC_S_CTRL);
    EXPECT_FALSE(IH::setVideoMirrored(false));
    // The stored flag follows the driver: a refused change leaves it as it was.
    EXPECT_TRUE(IH::bMirrored());
}

TEST_F(ImageHub, VideoSignal)
{
    CSimDisplay model;
    vUse(model);
    // Only the no-signal status counts as a lost signal; a no-power status does not.
    model.inputStatus = V4L2_IN_ST_NO_POWER;
    EXPECT_TRUE(IH::hasVideoSignal());
    model.inputStatus = V4L2_IN_ST_NO_SIGNAL;
    EXPECT_FALSE(IH::hasVideoSignal());
}

TEST(ImageHubDeathTest, PrimitivesNeedAnOpenDevice)
{
    fb_var_screeninfo info{};
    EXPECT_DEATH(IH::getVarScreenInfo(-1, info), "fb >= 0");
    // Unlike the getters, this primitive does not open the hub on demand, so the check relies on
    // the hub being closed when the test starts.
    EXPECT_DEATH(IH::setVideoOverlayState(true), "vidDev >= 0");
}

TEST(ImageHubPrinters, FlagsAndFormats)
{
    v4l2_input input{};
    // One status bit must print its own name and no other.
    input.status = 0x20000;
    testing::internal::CaptureStdout();
    IH::printVideoInput(input);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Status       = No_Equ_Lock (0x00020000)\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("No_Sync_Lock"), std::string::npos);

    testing::internal::CaptureStdout();
    // The depth lookup and the name printer know different formats: NV12 has a name but no depth,
    // so it yields -1 and an error line. The code 0x3231564E is the letters N, V, 1, 2 with the
    // first in the lowest byte.
    EXPECT_EQ(IH::getPixelFormatDepth(V4L2_PIX_FMT_NV12), -1);
    EXPECT_EQ(IH::getPixelFormatDepth(V4L2_PIX_FMT_UYVY), 16);
    IH::printPixelFormat(V4L2_PIX_FMT_NV12);
    IH::printPixelFormat(0x12345678);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: Unknown cvt4cc format: 0x3231564E\nV4L2_PIX_FMT_NV12 (0x3231564E)\nUnknown (0x12345678)\n");

    testing::internal::CaptureStdout();
    // Printing must not open the hub; the expected state needs it closed with both flags off.
    IH::printVideoDeviceInfo();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "-- Video Device Info --\nName         = /dev/video0\n"
                                                      "Mirrored     = No\nFlipped      = No\n"
                                                      "State        = Uninitialized\n");

    std::ostringstream s;
    v4l2_format overlay{};
    overlay.type = V4L2_BUF_TYPE_VIDEO_OVERLAY;
    // Called by its qualified name because the v4l2 types are in the global namespace, so argument
    // lookup would not find an operator declared in the hub's namespace.
    IH::operator<<(s, overlay);
    EXPECT_EQ(s.str(), "V4L2_BUF_TYPE_VIDEO_OVERLAY\n");

    std::ostringstream c;
    v4l2_format capture{};
    capture.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    capture.fmt.pix = {720, 480, V4L2_PIX_FMT_YUYV, V4L2_FIELD_INTERLACED, 1440, 0, 0, 0, 0, 0, 0, 0};
    IH::operator<<(c, capture);
    // YUYV has no name in this operator, so its fallback text is expected. The comparison is byte
    // for byte, so a change to any label breaks it.
    EXPECT_EQ(c.str(), "V4L2_BUF_TYPE_VIDEO_CAPTURE\n  dimensions:   720x480\n  pix fmt:      Unkown_pix_formt\n"
                       "  field:        V4L2_FIELD_INTERLACED\n  bytes/line:   1440\n");
    std::ostringstream r;
    // Four different values, so that two swapped fields would show.
    IH::operator<<(r, v4l2_rect{1, 2, 3, 4});
    EXPECT_EQ(r.str(), "[l=1,t=2,w=3h=4]");
}

}  // namespace ImageHubTestFile
