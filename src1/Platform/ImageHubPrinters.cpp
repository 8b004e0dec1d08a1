/*
 * Turns the hub's state and the Linux frame-buffer and V4L2 structures into readable text, once
 * through printf and once through stream operators. The three device reports read the state
 * through accessors, query the open devices and hand the results to the printers for single
 * structures. Bit masks and format codes are looked up in constant tables, with a fallback text or
 * the raw number for values the tables lack. The printf and stream routes use different format
 * tables, so the same code can be named by one and not by the other. Nothing here opens a device
 * or changes the hub's mode.
 */
#include "Platform/ImageHub.h"

#include <cstdio>
#include <iomanip>

namespace IH = LibPlatform::ImageHub;

namespace
{
// One bit of a V4L2 mask with its label. Each label starts with a space, so flagNames can join
// them without separators and the caller prints straight after "=".
struct SFlag
{
    uint32_t bit;
    const char* name;
};

// The bit values of these three tables are those of the V4L2 interface, written as numbers, and
// have to agree with the kernel header.
const SFlag INPUT_TYPES[] = {{0x1, " Tuner"}, {0x2, " Camera"}};
const SFlag INPUT_STATUS[] = {{0x1, " No_Power"},        {0x2, " No_Signal"},      {0x4, " No_Color"},
                              {0x100, " No_H_Lock"},     {0x200, " Color_Kill"},   {0x10000, " No_Sync_Lock"},
                              {0x20000, " No_Equ_Lock"}, {0x40000, " No_Carrier"}, {0x1000000, " Macrovision"},
                              {0x2000000, " No_Access"}};
const SFlag CAPABILITIES[] = {{0x1, " Video_Capture"},      {0x2, " Video_Output"},  {0x4, " Video_Overlay"},
                              {0x10, " VBI_Capture"},       {0x20, " VBI_Output"},   {0x40, " Sliced_VBI_Capture"},
                              {0x80, " Sliced_VBI_Output"}, {0x100, " RDS_Capture"}, {0x200, " Video_Output_Overlay"},
                              {0x10000, " Tuner"},          {0x20000, " Audio"},     {0x40000, " Radio"},
                              {0x1000000, " Read_Write"},   {0x2000000, " AsyncIO"}, {0x4000000, " Streaming"}};

// Appends the label of each table bit set in value, in table order: 0x3 with INPUT_STATUS gives "
// No_Power No_Signal". No match gives an empty string. Bits the table lacks leave no trace in the
// text, which is why callers print the raw number as well. N is deduced from the array, so a table
// can grow without a separate count.
template <size_t N> std::string flagNames(const SFlag (&table)[N], uint32_t value)
{
    std::string text;
    for (const SFlag& f : table)
        if (value & f.bit)
            text += f.name;
    return text;
}

// A fourcc code paired with the name of its V4L2 macro.
struct SFormat
{
    uint32_t code;
    const char* name;
};
// Builds both halves of an entry from one token, so code and text cannot drift apart:
// SV_PIXFMT(GREY) becomes {V4L2_PIX_FMT_GREY, "V4L2_PIX_FMT_GREY"}. It is undefined again after
// the second table.
#define SV_PIXFMT(n)                                                                                                   \
    {                                                                                                                  \
        V4L2_PIX_FMT_##n, "V4L2_PIX_FMT_" #n                                                                           \
    }
// Searched by printPixelFormat only. An entry compiles only if the kernel header defines its
// macro.
const SFormat KNOWN_FORMATS[] = {
    SV_PIXFMT(RGB332),       SV_PIXFMT(RGB444),       SV_PIXFMT(RGB555),  SV_PIXFMT(RGB565),   SV_PIXFMT(RGB555X),
    SV_PIXFMT(RGB565X),      SV_PIXFMT(BGR24),        SV_PIXFMT(RGB24),   SV_PIXFMT(BGR32),    SV_PIXFMT(RGB32),
    SV_PIXFMT(GREY),         SV_PIXFMT(Y4),           SV_PIXFMT(Y6),      SV_PIXFMT(Y10),      SV_PIXFMT(Y16),
    SV_PIXFMT(PAL8),         SV_PIXFMT(YVU410),       SV_PIXFMT(YVU420),  SV_PIXFMT(YUYV),     SV_PIXFMT(YYUV),
    SV_PIXFMT(YVYU),         SV_PIXFMT(UYVY),         SV_PIXFMT(VYUY),    SV_PIXFMT(YUV422P),  SV_PIXFMT(YUV411P),
    SV_PIXFMT(Y41P),         SV_PIXFMT(YUV444),       SV_PIXFMT(YUV555),  SV_PIXFMT(YUV565),   SV_PIXFMT(YUV32),
    SV_PIXFMT(YUV410),       SV_PIXFMT(YUV420),       SV_PIXFMT(HI240),   SV_PIXFMT(HM12),     SV_PIXFMT(NV12),
    SV_PIXFMT(NV21),         SV_PIXFMT(NV16),         SV_PIXFMT(NV61),    SV_PIXFMT(SBGGR8),   SV_PIXFMT(SGBRG8),
    SV_PIXFMT(SGRBG8),       SV_PIXFMT(SRGGB8),       SV_PIXFMT(SBGGR10), SV_PIXFMT(SGBRG10),  SV_PIXFMT(SGRBG10),
    SV_PIXFMT(SRGGB10),      SV_PIXFMT(SGRBG10DPCM8), SV_PIXFMT(SBGGR16), SV_PIXFMT(MJPEG),    SV_PIXFMT(JPEG),
    SV_PIXFMT(DV),           SV_PIXFMT(MPEG),         SV_PIXFMT(CPIA1),   SV_PIXFMT(WNVA),     SV_PIXFMT(SN9C10X),
    SV_PIXFMT(SN9C20X_I420), SV_PIXFMT(PWC1),         SV_PIXFMT(PWC2),    SV_PIXFMT(ET61X251), SV_PIXFMT(SPCA501),
    SV_PIXFMT(SPCA505),      SV_PIXFMT(SPCA508),      SV_PIXFMT(SPCA561), SV_PIXFMT(PAC207),   SV_PIXFMT(MR97310A),
    SV_PIXFMT(SN9C2028),     SV_PIXFMT(SQ905C),       SV_PIXFMT(PJPG),    SV_PIXFMT(OV511),    SV_PIXFMT(OV518),
    SV_PIXFMT(STV0680),      SV_PIXFMT(TM6000),
};
// The shorter list behind pixelFormatName and so behind the v4l2_format stream operator. YUYV, for
// example, is in KNOWN_FORMATS but not here, and streams as the fallback text.
const SFormat STREAM_FORMATS[] = {
    SV_PIXFMT(RGB332),  SV_PIXFMT(RGB444), SV_PIXFMT(RGB555), SV_PIXFMT(RGB565), SV_PIXFMT(RGB555X),
    SV_PIXFMT(RGB565X), SV_PIXFMT(BGR24),  SV_PIXFMT(RGB24),  SV_PIXFMT(BGR32),  SV_PIXFMT(RGB32),
    SV_PIXFMT(YUV444),  SV_PIXFMT(YUV555), SV_PIXFMT(YUV565), SV_PIXFMT(YUV32),
};
#undef SV_PIXFMT

// Indexed directly by the v4l2_field value, so the order must follow the enum from 0 to 9. A new
// entry also needs the upper bound in fieldName raised.
const char* const FIELD_NAMES[] = {"V4L2_FIELD_ANY",          "V4L2_FIELD_NONE",       "V4L2_FIELD_TOP",
                                   "V4L2_FIELD_BOTTOM",       "V4L2_FIELD_INTERLACED", "V4L2_FIELD_SEQ_TB",
                                   "V4L2_FIELD_SEQ_BT",       "V4L2_FIELD_ALTERNATE",  "V4L2_FIELD_INTERLACED_TB",
                                   "V4L2_FIELD_INTERLACED_BT"};
} // namespace

void IH::printFrontBufferInfo()
{
    std::printf("-- Front Buffer Info --\n");
    std::printf("Name         = %s\n", pcFrontBufferPath());
    std::printf("Alpha        = 0x%02X\n", uiOverlayAlpha());
    std::printf("Chroma Key   = 0x%08X\n", CHROMA_KEY_COLOR);
    // Path, alpha and key need no open device and are printed in any mode. The screen information
    // is reported only once the hub has left ModeClosed.
    if (iMode() == ModeClosed)
    {
        std::printf("State        = Uninitialized\n");
        return;
    }
    std::printf("State        = Blending\n");
    printScreenInfo(frontScreenInfo());
}

void IH::printBackBufferInfo()
{
    std::printf("-- Back Buffer Info --\n");
    std::printf("Name         = %s\n", pcBackBufferPath());
    // This return has to come before the query below, which uses the back buffer's descriptor.
    if (iMode() == ModeClosed)
    {
        std::printf("State        = Uninitialized\n");
        return;
    }
    // "Off" covers both ModeIdle and ModeVideo: the buffer is open but not the plane being shown.
    std::printf("State        = %s\n", iMode() == ModeBackBuffer ? "On" : "Off");
    fb_var_screeninfo info{};
    getVarScreenInfo(iBackBufferFd(), info);
    printScreenInfo(info);
}

void IH::printVideoDeviceInfo()
{
    std::printf("-- Video Device Info --\n");
    std::printf("Name         = %s\n", pcVideoDevicePath());
    std::printf("Mirrored     = %s\n", bMirrored() ? "Yes" : "No");
    std::printf("Flipped      = %s\n", bFlipped() ? "Yes" : "No");
    // The queries below assert that the video device is open, so a closed hub must leave here.
    if (iMode() == ModeClosed)
    {
        std::printf("State        = Uninitialized\n");
        return;
    }
    std::printf("State        = %s\n", iMode() == ModeVideo ? "On" : "Off");
    v4l2_capability caps{};
    // Each of the three queries reports its own failure and the next one still runs, so a device
    // that rejects one request still yields the rest of the report.
    if (getVideoCaps(caps))
        printVideoCaps(caps);
    else
        std::printf("Failed to get video capabilities.\n");
    v4l2_input input{};
    if (getVideoInputStatus(input))
        printVideoInput(input);
    else
        std::printf("Failed to get video input status.\n");
    v4l2_format format{};
    // false asks for the capture format rather than the overlay's; printVideoFormat reads the
    // fmt.pix member, which belongs to capture.
    if (getVideoDeviceFormat(false, format))
        printVideoFormat(format);
    else
        std::printf("Failed to get video format.\n");
}

void IH::printVideoInput(const v4l2_input& input)
{
    std::printf("Index        = %d\n", static_cast<int>(input.index));
    std::printf("Input Name   = \"%s\"\n", reinterpret_cast<const char*>(input.name));
    // With no known bit set the label part is empty and only the number follows: type 0 prints "=
    // (0)".
    std::printf("Type         =%s (%d)\n", flagNames(INPUT_TYPES, input.type).c_str(), static_cast<int>(input.type));
    std::printf("Status       =%s (0x%08X)\n", flagNames(INPUT_STATUS, input.status).c_str(), input.status);
}

void IH::printVideoCaps(const v4l2_capability& caps)
{
    // V4L2 declares these fields as arrays of unsigned bytes holding NUL-terminated text, hence
    // the casts for %s.
    std::printf("Driver       = \"%s\"\n", reinterpret_cast<const char*>(caps.driver));
    std::printf("Card         = \"%s\"\n", reinterpret_cast<const char*>(caps.card));
    std::printf("Bus Info     = \"%s\"\n", reinterpret_cast<const char*>(caps.bus_info));
    // V4L2 packs the version as one byte each for major, minor and patch level: 0x00030E1A prints
    // as 3.14.26.
    std::printf("Version      = %u.%u.%u (0x%08X)\n", (caps.version >> 16) & 0xFF, (caps.version >> 8) & 0xFF,
                caps.version & 0xFF, caps.version);
    std::printf("Capabilities =%s (0x%08X)\n", flagNames(CAPABILITIES, caps.capabilities).c_str(), caps.capabilities);
}

void IH::printVideoFormat(const v4l2_format& format)
{
    std::printf("Format:\n");
    std::printf("  Width      = %d\n", static_cast<int>(format.fmt.pix.width));
    std::printf("  Height     = %d\n", static_cast<int>(format.fmt.pix.height));
    // The label is left without a line break because printPixelFormat writes the rest of the line
    // and ends it.
    std::printf("  Format     = ");
    printPixelFormat(format.fmt.pix.pixelformat);
    // The depth is worked out before this printf runs, so for an unlisted format the error line
    // from getPixelFormatDepth comes out first, followed by a bpp of -1.
    std::printf("  bpp        = %d\n", getPixelFormatDepth(format.fmt.pix.pixelformat));
}

void IH::printScreenInfo(const fb_var_screeninfo& info)
{
    std::printf("xres         = %d\n", static_cast<int>(info.xres));
    std::printf("yres         = %d\n", static_cast<int>(info.yres));
    std::printf("xres_virtual = %d\n", static_cast<int>(info.xres_virtual));
    std::printf("yres_virtual = %d\n", static_cast<int>(info.yres_virtual));
    std::printf("xoffset      = %d\n", static_cast<int>(info.xoffset));
    std::printf("yoffset      = %d\n", static_cast<int>(info.yoffset));
    std::printf("bpp          = %d\n", static_cast<int>(info.bits_per_pixel));
}

// Linear search for an exact match; the code is printed in hex either way, so an unlisted format
// can still be identified.
void IH::printPixelFormat(uint32_t fourcc)
{
    for (const SFormat& f : KNOWN_FORMATS)
        if (f.code == fourcc)
        {
            std::printf("%s (0x%08X)\n", f.name, fourcc);
            return;
        }
    std::printf("Unknown (0x%08X)\n", fourcc);
}

// Gives the storage size of a pixel, not its count of significant bits: RGB444 and RGB555 occupy
// 16 bits. YUYV and UYVY use 4 bytes for two pixels, again 16 each. Formats not listed, the planar
// ones among them, print an error and return -1, so a caller must test the result before computing
// sizes with it.
int IH::getPixelFormatDepth(uint32_t fourcc)
{
    switch (fourcc)
    {
    case V4L2_PIX_FMT_YUV32:
    case V4L2_PIX_FMT_RGB32:
    case V4L2_PIX_FMT_BGR32:
        return 32;
    case V4L2_PIX_FMT_RGB24:
    case V4L2_PIX_FMT_BGR24:
        return 24;
    case V4L2_PIX_FMT_RGB332:
        return 8;
    case V4L2_PIX_FMT_RGB444:
    case V4L2_PIX_FMT_YUV444:
    case V4L2_PIX_FMT_RGB555:
    case V4L2_PIX_FMT_YUV555:
    case V4L2_PIX_FMT_RGB565:
    case V4L2_PIX_FMT_YUV565:
    case V4L2_PIX_FMT_RGB555X:
    case V4L2_PIX_FMT_RGB565X:
    case V4L2_PIX_FMT_YUYV:
    case V4L2_PIX_FMT_UYVY:
        return 16;
    default:
        std::printf("ERROR: Unknown cvt4cc format: 0x%08X\n", fourcc);
        return -1;
    }
}

const char* IH::pixelFormatName(uint32_t fourcc)
{
    for (const SFormat& f : STREAM_FORMATS)
        if (f.code == fourcc)
            return f.name;
    return "Unkown_pix_formt";
}

// The range test guards the table index, since the value may come straight from a driver's
// structure.
const char* IH::fieldName(int field)
{
    if (field < 0 || field > 9)
        return "Unk_Field_Type";
    return FIELD_NAMES[field];
}

std::ostream& IH::operator<<(std::ostream& out, v4l2_buf_type type)
{
    // Switching on the int lets values outside the enum reach the default branch.
    switch (static_cast<int>(type))
    {
    case 1:
        return out << "V4L2_BUF_TYPE_VIDEO_CAPTURE";
    case 2:
        return out << "V4L2_BUF_TYPE_VIDEO_OUTPUT";
    case 3:
        return out << "V4L2_BUF_TYPE_VIDEO_OVERLAY";
    case 4:
        return out << "V4L2_BUF_TYPE_VBI_CAPTURE";
    case 5:
        return out << "V4L2_BUF_TYPE_VBI_OUTPUT";
    case 6:
        return out << "V4L2_BUF_TYPE_SLICED_VBI_CAPTURE";
    case 7:
        return out << "V4L2_BUF_TYPE_SLICED_VBI_OUTPUT";
    case 8:
        return out << "V4L2_BUF_TYPE_VIDEO_OUTPUT_OVERLAY";
    case 128:
        return out << "V4L2_BUF_TYPE_PRIVATE";
    default:
        return out << "BufTypeUnk";
    }
}

std::ostream& IH::operator<<(std::ostream& out, const v4l2_rect& rect)
{
    return out << "[l=" << rect.left << ",t=" << rect.top << ",w=" << rect.width << "h=" << rect.height << "]";
}

std::ostream& IH::operator<<(std::ostream& out, const v4l2_cropcap& cap)
{
    // cap.type is a plain unsigned integer; without the cast the stream would print its number
    // instead of choosing the operator above.
    out << static_cast<v4l2_buf_type>(cap.type) << "\n";
    out << "  bounds:     " << cap.bounds << "\n";
    out << "  defrect:    " << cap.defrect << "\n";
    return out << "  pix aspect: " << cap.pixelaspect.numerator << "/" << cap.pixelaspect.denominator << "\n";
}

std::ostream& IH::operator<<(std::ostream& out, v4l2_field field)
{
    return out << fieldName(static_cast<int>(field));
}

std::ostream& IH::operator<<(std::ostream& out, const v4l2_input& input)
{
    out << "Index        = " << input.index << "\n";
    out << "Input Name   = " << reinterpret_cast<const char*>(input.name) << "\n";
    out << "Type         =";
    if (input.type & 0x1)
        out << " Tuner";
    out << ((input.type & 0x2) ? " Camera " : " ") << input.type << "\n";
    out << "Status       =" << flagNames(INPUT_STATUS, input.status) << " (0x" << std::hex << input.status << std::dec
        << "\n";
    return out;
}

std::ostream& IH::operator<<(std::ostream& out, const fb_var_screeninfo& info)
{
    return out << "xres         = " << info.xres << "yres         = " << info.yres
               << "xres_virtual = " << info.xres_virtual << "yres_virtual = " << info.yres_virtual
               << "xoffset      = " << info.xoffset << "yoffset      = " << info.yoffset
               << "bpp          = " << info.bits_per_pixel;
}

std::ostream& IH::operator<<(std::ostream& out, const v4l2_capability& caps)
{
    out << "Driver       = \"" << reinterpret_cast<const char*>(caps.driver) << "\"\n";
    out << "Card         = \"" << reinterpret_cast<const char*>(caps.card) << "\"\n";
    out << "Bus Info     = \"" << reinterpret_cast<const char*>(caps.bus_info) << "\"\n";
    // std::hex stays in force on the stream until changed. It carries over into the capabilities
    // line, which ends it with std::dec; a decimal value printed between the two would come out in
    // hex.
    out << "Version      = " << ((caps.version >> 16) & 0xFF) << "." << ((caps.version >> 8) & 0xFF) << "."
        << (caps.version & 0xFF) << std::hex << "(0x" << caps.version << ")\n";
    out << "Capabilities =" << flagNames(CAPABILITIES, caps.capabilities) << " (0x" << caps.capabilities << std::dec
        << ")\n";
    return out;
}

std::ostream& IH::operator<<(std::ostream& out, const v4l2_format& format)
{
    out << static_cast<v4l2_buf_type>(format.type) << "\n";
    // fmt is a union, and pix is read only for the capture type. For other types the output ends
    // after the type line.
    if (format.type != V4L2_BUF_TYPE_VIDEO_CAPTURE)
        return out;
    out << "  dimensions:   " << format.fmt.pix.width << "x" << format.fmt.pix.height << "\n";
    out << "  pix fmt:      " << pixelFormatName(format.fmt.pix.pixelformat) << "\n";
    out << "  field:        " << fieldName(static_cast<int>(format.fmt.pix.field)) << "\n";
    return out << "  bytes/line:   " << format.fmt.pix.bytesperline << "\n";
}
