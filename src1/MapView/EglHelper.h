// The one EGL rendering context of the map: a window surface on an open frame-buffer device (the
// board) or an off-screen pbuffer (desktop and tests), made current around each frame. Every
// failed EGL call prints where it failed and the EGL error; the caller decides what follows.
#pragma once

#include <EGL/egl.h>

namespace EglHelper
{
enum ConfigType
{
    R8G8B8A8D0 = 0,
    R8G8B8A8D16 = 1,
    R8G8B8A8D24 = 2,
    R5G6B5A0D0 = 3,
    R5G6B5A0D16 = 4,
    R5G6B5A0D24 = 5,
};

// The colour and depth sizes of a kind, ended by EGL_NONE; null above R5G6B5A0D24 (EGL's defaults).
const EGLint* attributeList(int kind);

// Opens path read-write and renders into a window surface on it.
bool initWindow(int kind, const char* path);
bool initWindow(int kind, EGLNativeWindowType window = 0);
bool initWindow(const EGLint* attributes, EGLNativeWindowType window = 0);
// An off-screen surface of that size.
bool initPbuffer(int kind, int width, int height);
bool initPbuffer(const EGLint* attributes, int width, int height);
// A new pbuffer of another size on the same context, made current.
bool resizePbuffer(int width, int height);

bool makeCurrent();
bool doneCurrent();
bool swap();
// Releases context, surface and display and closes the native window file, whatever failed.
bool releaseFrame();

EGLDisplay display();
EGLSurface surface();
EGLContext context();
EGLConfig config();
// The open native window file, -1 when none.
int nativeWindowFd();
bool isInitialized();

int getAttribute(EGLConfig configuration, EGLint attribute);
// Prints the pending EGL error; 0 for EGL_SUCCESS, else 1.
int printEglError();
int printEglError(EGLint code);
const char* eglErrorDescription(EGLint code);

void printAllAttributes(bool verbose);
void printCurrentConfig(bool verbose);
void printConfigHeader();
void printConfigRow(EGLConfig configuration);
void printConfig(EGLConfig configuration);
void printAttributeLine(EGLint attribute, EGLint value);
void printAttributeValue(EGLint attribute, EGLint value);
} // namespace EglHelper
