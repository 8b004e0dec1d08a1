/*
 * Sets up one EGL display, surface and OpenGL ES 2 context, held in variables shared by all
 * functions of the namespace, and prints configuration and error details. Both the window and the
 * pbuffer path go through initContext, which picks the configuration and creates the context, then
 * create their surface and make it current through makeSurfaceCurrent. A failed step returns false
 * and leaves what was already created in the shared variables, where releaseFrame finds it. The
 * printing half runs from one attribute table, whose values come from getAttribute and are worded
 * by printAttributeValue.
 */
#include "MapView/EglHelper.h"

#include <EGL/eglext.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace EglHelper
{
namespace
{
EGLDisplay egl_Display = EGL_NO_DISPLAY;
EGLSurface egl_Surface = EGL_NO_SURFACE;
EGLContext egl_Context = EGL_NO_CONTEXT;
EGLConfig egl_Config = nullptr;
// -1 means no file, because 0 is a valid descriptor; releaseFrame tests for >= 0 accordingly.
int g_iNativeFd = -1;

// Rows stand in the order of ConfigType, since attributeList uses the kind as the index. Each row
// is five name/value pairs plus the closing EGL_NONE, which makes 11 entries.
const EGLint CONFIGS[6][11] = {
    {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 0, EGL_NONE},
    {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 16, EGL_NONE},
    {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_NONE},
    {EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_ALPHA_SIZE, 0, EGL_DEPTH_SIZE, 0, EGL_NONE},
    {EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_ALPHA_SIZE, 0, EGL_DEPTH_SIZE, 16, EGL_NONE},
    {EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_ALPHA_SIZE, 0, EGL_DEPTH_SIZE, 24, EGL_NONE},
};

// One printable attribute. The table order is both the column order of the row listing and the
// line order of the verbose one.
struct SAttribute
{
    EGLint id;
    const char* name;
    // Pads the name with dots instead of spaces in the verbose listing.
    bool dotted;
};
const SAttribute ATTRIBUTES[] = {
    {EGL_BUFFER_SIZE, "EGL_BUFFER_SIZE", true},
    {EGL_RED_SIZE, "EGL_RED_SIZE", false},
    {EGL_GREEN_SIZE, "EGL_GREEN_SIZE", false},
    {EGL_BLUE_SIZE, "EGL_BLUE_SIZE", true},
    {EGL_ALPHA_SIZE, "EGL_ALPHA_SIZE", false},
    {EGL_BIND_TO_TEXTURE_RGB, "EGL_BIND_TO_TEXTURE_RGB", false},
    {EGL_BIND_TO_TEXTURE_RGBA, "EGL_BIND_TO_TEXTURE_RGBA", true},
    {EGL_CONFIG_CAVEAT, "EGL_CONFIG_CAVEAT", false},
    {EGL_CONFIG_ID, "EGL_CONFIG_ID", false},
    {EGL_DEPTH_SIZE, "EGL_DEPTH_SIZE", true},
    {EGL_LEVEL, "EGL_LEVEL", false},
    {EGL_MAX_PBUFFER_WIDTH, "EGL_MAX_PBUFFER_WIDTH", false},
    {EGL_MAX_PBUFFER_HEIGHT, "EGL_MAX_PBUFFER_HEIGHT", true},
    {EGL_MAX_PBUFFER_PIXELS, "EGL_MAX_PBUFFER_PIXELS", false},
    {EGL_MAX_SWAP_INTERVAL, "EGL_MAX_SWAP_INTERVAL", false},
    {EGL_MIN_SWAP_INTERVAL, "EGL_MIN_SWAP_INTERVAL", true},
    {EGL_NATIVE_RENDERABLE, "EGL_NATIVE_RENDERABLE", false},
    {EGL_NATIVE_VISUAL_ID, "EGL_NATIVE_VISUAL_ID", false},
    {EGL_NATIVE_VISUAL_TYPE, "EGL_NATIVE_VISUAL_TYPE", true},
    {EGL_SAMPLE_BUFFERS, "EGL_SAMPLE_BUFFERS", false},
    {EGL_SAMPLES, "EGL_SAMPLES", true},
    {EGL_STENCIL_SIZE, "EGL_STENCIL_SIZE", false},
    {EGL_SURFACE_TYPE, "EGL_SURFACE_TYPE", true},
    {EGL_TRANSPARENT_TYPE, "EGL_TRANSPARENT_TYPE", false},
    {EGL_TRANSPARENT_RED_VALUE, "EGL_TRANSPARENT_RED_VALUE", false},
    {EGL_TRANSPARENT_GREEN_VALUE, "EGL_TRANSPARENT_GREEN_VALUE", false},
    {EGL_TRANSPARENT_BLUE_VALUE, "EGL_TRANSPARENT_BLUE_VALUE", false},
};

// Passes ok through, so it can sit inside a condition. On failure it reads the EGL error at once:
// another EGL call in between would replace the code that belongs to the failure.
bool check(bool ok, const char* expression, const char* function, int line)
{
    if (!ok)
    {
        std::printf("Error in %s:%d (%s): Failed(%s)\n", __FILE__, line, function, expression);
        printEglError();
    }
    return ok;
}
// Returns from the calling function, so it fits only functions returning bool. Cleanup that must
// still happen after a failure needs check itself, as in releaseFrame.
#define EGL_CHECK(expr, function)                                                                                      \
    if (!check((expr), #expr, function, __LINE__))                                                                     \
    return false

// The kind's sizes plus what an ES 2 context on that kind of surface needs.
std::vector<EGLint> configAttributes(const EGLint* attributes, EGLint surfaceBit)
{
    // Null attributes skip the loop and leave just the surface type and ES 2 demands. R8G8B8A8D16,
    // for example, gives 10 copied entries plus 5 appended ones, 15 in all.
    std::vector<EGLint> all;
    for (const EGLint* a = attributes; a && *a != EGL_NONE; a += 2)
    {
        // The caller's own values for these two are dropped, so that each appears once, with the
        // value this surface needs.
        if (a[0] == EGL_SURFACE_TYPE || a[0] == EGL_RENDERABLE_TYPE)
            continue;
        all.insert(all.end(), {a[0], a[1]});
    }
    all.insert(all.end(), {EGL_SURFACE_TYPE, surfaceBit, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE});
    return all;
}

// Off the board there is no display server to ask: Mesa's surfaceless platform renders pbuffers
// without one.
EGLDisplay pbufferDisplay()
{
    // Without a display this asks for the client extensions. An EGL library that doesn't support
    // the question answers null, hence the test before strstr.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (ext && std::strstr(ext, "EGL_MESA_platform_surfaceless"))
    {
        // An extension function has to be looked up at run time. The extension string is tested
        // first because eglGetProcAddress may return a non-null pointer even for a function that
        // is not supported.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

bool initContext(EGLDisplay display, const EGLint* attributes, EGLint surfaceBit, const char* function)
{
    // Stored before it is checked, like the handles below, so that releaseFrame can take down a
    // half-finished start.
    egl_Display = display;
    EGL_CHECK(egl_Display!=EGL_NO_DISPLAY, function);
    EGLBoolean isOk = eglInitialize(egl_Display, nullptr, nullptr);
    EGL_CHECK(isOk, function);
    // eglCreateContext builds a context for the API bound to this thread, so the binding has to
    // come first.
    isOk = eglBindAPI(EGL_OPENGL_ES_API);
    EGL_CHECK(isOk, function);
    const std::vector<EGLint> attrs = configAttributes(attributes, surfaceBit);
    EGLint numConfigs = 0;
    // Sizes are minimums, and only the first match in EGL's sort order is taken. A 5-6-5 request
    // may therefore yield a configuration with 8 bits per colour.
    isOk = eglChooseConfig(egl_Display, attrs.data(), &egl_Config, 1, &numConfigs);
    EGL_CHECK(isOk, function);
    // Finding no match is not an EGL error: the call succeeds with a count of 0. The printed line
    // then names this expression, but the EGL text says success.
    EGL_CHECK(numConfigs>0, function);
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    egl_Context = eglCreateContext(egl_Display, egl_Config, EGL_NO_CONTEXT, contextAttrs);
    EGL_CHECK(egl_Context!=EGL_NO_CONTEXT, function);
    return true;
}

bool makeSurfaceCurrent(const char* function)
{
    // Tested here, before eglMakeCurrent, so that the error printed is the one left by the surface
    // creation just before.
    EGL_CHECK(egl_Surface!=EGL_NO_SURFACE, function);
    const EGLBoolean isOk = eglMakeCurrent(egl_Display, egl_Surface, egl_Surface, egl_Context);
    EGL_CHECK(isOk, function);
    return true;
}
} // namespace

const EGLint* attributeList(int kind)
{
    // The kind is a plain int, so both ends are checked before it indexes the table.
    if (kind < 0 || kind > R5G6B5A0D24)
        return nullptr;
    return CONFIGS[kind];
}

bool initWindow(int kind, const char* path)
{
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
    {
        // printf and fflush may change errno, so it is kept aside and put back for perror. The
        // flush brings the path out ahead of the message on stderr.
        const int err = errno;
        std::printf("Native window file: \"%s\"\n", path);
        std::fflush(stdout);
        errno = err;
        std::perror("ERROR opening native window file descriptor");
        return false;
    }
    // From here the descriptor belongs to this namespace. It stays open when the steps below fail,
    // until releaseFrame closes it.
    g_iNativeFd = fd;
    // The descriptor number itself is passed as the native window handle, so the EGL library must
    // be one that takes a file descriptor there.
    return initWindow(attributeList(kind), (EGLNativeWindowType)(intptr_t)fd);
}

bool initWindow(int kind, EGLNativeWindowType window)
{
    return initWindow(attributeList(kind), window);
}

bool initWindow(const EGLint* attributes, EGLNativeWindowType window)
{
    if (!initContext(eglGetDisplay(EGL_DEFAULT_DISPLAY), attributes, EGL_WINDOW_BIT, "initWindow"))
        return false;
    egl_Surface = eglCreateWindowSurface(egl_Display, egl_Config, window, nullptr);
    if (!makeSurfaceCurrent("initWindow"))
        return false;
    // The interval applies to the surface of the current context, so this follows
    // makeSurfaceCurrent. With 1, a swap waits for at least one vertical refresh.
    const EGLBoolean isOk = eglSwapInterval(egl_Display, 1);
    EGL_CHECK(isOk, "initWindow");
    return true;
}

bool initPbuffer(int kind, int width, int height)
{
    return initPbuffer(attributeList(kind), width, height);
}

bool initPbuffer(const EGLint* attributes, int width, int height)
{
    if (!initContext(pbufferDisplay(), attributes, EGL_PBUFFER_BIT, "initPbuffer"))
        return false;
    const EGLint surfaceAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    egl_Surface = eglCreatePbufferSurface(egl_Display, egl_Config, surfaceAttrs);
    return makeSurfaceCurrent("initPbuffer");
}

// The context is kept, so textures, buffers and programs survive the change of size. The
// configuration must support pbuffers, which the one chosen by initPbuffer does.
bool resizePbuffer(int width, int height)
{
    EGL_CHECK(egl_Context!=EGL_NO_CONTEXT, "resizePbuffer");
    // EGL puts off destroying a surface while it is current, so it is unbound first and the old
    // pbuffer is really freed before the new one is made.
    EGLBoolean isOk = eglMakeCurrent(egl_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    EGL_CHECK(isOk, "resizePbuffer");
    if (egl_Surface != EGL_NO_SURFACE)
        eglDestroySurface(egl_Display, egl_Surface);
    const EGLint surfaceAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    // A failed creation stores EGL_NO_SURFACE, so the destroyed handle is not kept. The context
    // remains, and a later call can try again.
    egl_Surface = eglCreatePbufferSurface(egl_Display, egl_Config, surfaceAttrs);
    return makeSurfaceCurrent("resizePbuffer");
}

bool makeCurrent()
{
    const EGLBoolean isOk = eglMakeCurrent(egl_Display, egl_Surface, egl_Surface, egl_Context);
    EGL_CHECK(isOk, "makeCurrent");
    return true;
}

// A context can be current in only one thread at a time, so another thread can bind it only after
// this.
bool doneCurrent()
{
    const EGLBoolean isOk = eglMakeCurrent(egl_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    EGL_CHECK(isOk, "doneCurrent");
    return true;
}

// Posts the back buffer of a window surface; on a pbuffer eglSwapBuffers has no effect.
bool swap()
{
    const EGLBoolean isOk = eglSwapBuffers(egl_Display, egl_Surface);
    EGL_CHECK(isOk, "swap");
    return true;
}

// Every step is tried and the native window file is closed even when one fails, so a failed
// release leaks neither the descriptor nor the handles that could be released.
bool releaseFrame()
{
    // Stays true when there is nothing to release, so a second call in a row does no harm.
    bool all = true;
    if (egl_Display != EGL_NO_DISPLAY)
    {
        // Lets pending GL and native drawing finish before the surface goes away.
        eglWaitGL();
        eglWaitNative(EGL_CORE_NATIVE_ENGINE);
        // Unbound first, because a context or surface that is still current would only be marked
        // for deletion.
        EGLBoolean isOk = eglMakeCurrent(egl_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        // check stands left of && so that it runs, and prints, even after an earlier step has
        // failed.
        all = check(isOk, "isOk", "releaseFrame", __LINE__) && all;
        if (egl_Context != EGL_NO_CONTEXT)
        {
            isOk = eglDestroyContext(egl_Display, egl_Context);
            all = check(isOk, "isOk", "releaseFrame", __LINE__) && all;
        }
        if (egl_Surface != EGL_NO_SURFACE)
        {
            isOk = eglDestroySurface(egl_Display, egl_Surface);
            all = check(isOk, "isOk", "releaseFrame", __LINE__) && all;
        }
        isOk = eglTerminate(egl_Display);
        all = check(isOk, "isOk", "releaseFrame", __LINE__) && all;
    }
    // Reset even after failures, so no later call uses a stale handle and a new init starts from
    // the empty state.
    egl_Display = EGL_NO_DISPLAY;
    egl_Surface = EGL_NO_SURFACE;
    egl_Context = EGL_NO_CONTEXT;
    egl_Config = nullptr;
    // Closed last, since the window surface was drawing to this file until it was destroyed.
    if (g_iNativeFd >= 0)
    {
        ::close(g_iNativeFd);
        g_iNativeFd = -1;
    }
    return all;
}

EGLDisplay display()
{
    return egl_Display;
}
EGLSurface surface()
{
    return egl_Surface;
}
EGLContext context()
{
    return egl_Context;
}
EGLConfig config()
{
    return egl_Config;
}
int nativeWindowFd()
{
    return g_iNativeFd;
}
// Says that the handles exist, not that they are current: it stays true after doneCurrent.
bool isInitialized()
{
    return egl_Context != EGL_NO_CONTEXT && egl_Surface != EGL_NO_SURFACE;
}

// A failed query is printed and returns 0, which a caller can't tell from a real 0. It asks the
// shared display, so an init must have come first.
int getAttribute(EGLConfig configuration, EGLint attribute)
{
    EGLint value = 0;
    const EGLBoolean isOk = eglGetConfigAttrib(egl_Display, configuration, attribute, &value);
    check(isOk, "isOk", "getAttribute", __LINE__);
    return value;
}

// Each text carries its own newline, which printEglError relies on to end its line.
const char* eglErrorDescription(EGLint code)
{
    switch (code)
    {
    case EGL_SUCCESS:
        return "The last function succeeded without error.\n";
    case EGL_NOT_INITIALIZED:
        return "EGL is not initialized, or could not be initialized, for the specified EGL display connection.\n";
    case EGL_BAD_ACCESS:
        return "EGL cannot access a requested resource (for example a context is bound in another thread).\n";
    case EGL_BAD_ALLOC:
        return "EGL failed to allocate resources for the requested operation.\n";
    case EGL_BAD_ATTRIBUTE:
        return "An unrecognized attribute or attribute value was passed in the attribute list.\n";
    case EGL_BAD_CONTEXT:
        return "An EGLContext argument does not name a valid EGL rendering context.\n";
    case EGL_BAD_CONFIG:
        return "An EGLConfig argument does not name a valid EGL frame buffer configuration.\n";
    case EGL_BAD_CURRENT_SURFACE:
        return "The current surface of the calling thread is a window, pixel buffer or pixmap that is no longer "
               "valid.\n";
    case EGL_BAD_DISPLAY:
        return "An EGLDisplay argument does not name a valid EGL display connection.\n";
    case EGL_BAD_SURFACE:
        return "An EGLSurface argument does not name a valid surface (window, pixel buffer or pixmap) configured "
               "for GL rendering.\n";
    case EGL_BAD_MATCH:
        return "Arguments are inconsistent (for example, a valid context requires buffers not supplied by a valid "
               "surface).\n";
    case EGL_BAD_PARAMETER:
        return "One or more argument values are invalid.\n";
    case EGL_BAD_NATIVE_PIXMAP:
        return "A NativePixmapType argument does not refer to a valid native pixmap.\n";
    case EGL_BAD_NATIVE_WINDOW:
        return "A NativeWindowType argument does not refer to a valid native window.\n";
    case EGL_CONTEXT_LOST:
        return "A power management event has occurred. The application must destroy all contexts and reinitialise "
               "OpenGL ES state and objects to continue rendering.\n";
    default:
        return "Unknown error.\n";
    }
}

int printEglError(EGLint code)
{
    std::printf("(0x%04X) %s", static_cast<unsigned>(code), eglErrorDescription(code));
    return code == EGL_SUCCESS ? 0 : 1;
}

// eglGetError also clears the error, so a second call straight after this one reports success and
// returns 0.
int printEglError()
{
    return printEglError(eglGetError());
}

// Prints without a newline, so it serves both the row and the line layouts. A value without a name
// comes out as a plain number.
void printAttributeValue(EGLint attribute, EGLint value)
{
    switch (attribute)
    {
    case EGL_CONFIG_CAVEAT:
        if (value == EGL_SLOW_CONFIG)
            std::printf("Slow");
        else if (value == EGL_NON_CONFORMANT_CONFIG)
            std::printf("NonConformat");
        else if (value == EGL_NONE)
            std::printf("None");
        else
            std::printf("%d", value);
        return;
    case EGL_NATIVE_RENDERABLE:
    case EGL_SAMPLE_BUFFERS:
    case EGL_BIND_TO_TEXTURE_RGB:
    case EGL_BIND_TO_TEXTURE_RGBA:
        if (value == 0 || value == 1)
            std::printf("%s", value ? "Yes" : "No");
        else
            std::printf("%d", value);
        return;
    case EGL_NATIVE_VISUAL_TYPE:
        if (value == EGL_NONE)
            std::printf("None");
        else
            std::printf("%d", value);
        return;
    case EGL_SURFACE_TYPE:
        // 0x7 covers the three bits named below. Other bits print the whole value first: 5 gives
        // "|Pbuffer|Window", while 0x405 gives "1029|Pbuffer|Window".
        if (value & ~0x7)
            std::printf("%d", value);
        if (value & EGL_PBUFFER_BIT)
            std::printf("|Pbuffer");
        if (value & EGL_PIXMAP_BIT)
            std::printf("|Pixmap");
        if (value & EGL_WINDOW_BIT)
            std::printf("|Window");
        return;
    case EGL_TRANSPARENT_TYPE:
        if (value == EGL_TRANSPARENT_RGB)
            std::printf("RGB");
        else if (value == EGL_NONE)
            std::printf("None");
        else
            std::printf("%d", value);
        return;
    default:
        std::printf("%d", value);
        return;
    }
}

// An attribute that is not in the table prints nothing at all.
void printAttributeLine(EGLint attribute, EGLint value)
{
    for (const SAttribute& a : ATTRIBUTES)
    {
        if (a.id != attribute)
            continue;
        std::string label = a.name;
        // 27 is the length of the longest name, EGL_TRANSPARENT_GREEN_VALUE, so the equals signs
        // line up. EGL_DEPTH_SIZE has 14 characters and gets 13 dots. The test keeps the unsigned
        // subtraction from wrapping for a longer name.
        if (label.size() < 27)
            label.append(27 - label.size(), a.dotted ? '.' : ' ');
        std::printf("%s = ", label.c_str());
        printAttributeValue(attribute, value);
        std::printf("\n");
        return;
    }
}

// Walks the same table as printConfigRow, which keeps names and values in matching columns.
void printConfigHeader()
{
    std::printf("Config");
    for (const SAttribute& a : ATTRIBUTES)
        std::printf(", %s", a.name);
    std::printf("\n");
}

void printConfigRow(EGLConfig configuration)
{
    // The first column is the handle cut to an int, a label only; EGL's own number for the
    // configuration appears under EGL_CONFIG_ID.
    std::printf("%d", static_cast<int>(reinterpret_cast<intptr_t>(configuration)));
    for (const SAttribute& a : ATTRIBUTES)
    {
        std::printf(", ");
        printAttributeValue(a.id, getAttribute(configuration, a.id));
    }
    std::printf("\n");
}

void printConfig(EGLConfig configuration)
{
    std::printf("===== Config 0x%04X =====\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(configuration)));
    for (const SAttribute& a : ATTRIBUTES)
        printAttributeLine(a.id, getAttribute(configuration, a.id));
}

void printAllAttributes(bool verbose)
{
    EGLConfig configs[256];
    EGLint n = 0;
    // Lists at most 256 configurations; n comes back as the number actually written to the array,
    // so the loop stays inside it.
    const EGLBoolean isOk = eglGetConfigs(egl_Display, configs, 256, &n);
    if (!check(isOk, "isOk", "printAllAttributes", __LINE__))
        return;
    if (!verbose)
        printConfigHeader();
    for (EGLint i = 0; i < n; ++i)
    {
        if (verbose)
            printConfig(configs[i]);
        else
            printConfigRow(configs[i]);
    }
}

// Describes the configuration chosen by the last init, so it is meaningful only between a
// successful init and releaseFrame.
void printCurrentConfig(bool verbose)
{
    if (verbose)
        printConfig(egl_Config);
    else
    {
        printConfigHeader();
        printConfigRow(egl_Config);
    }
}
} // namespace EglHelper
