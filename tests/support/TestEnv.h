// The per-test sandbox: each test process gets a fresh folder that stands in for the install root,
// the USB mount and the board's device folder, removed again when the process ends.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace TestEnv
{
std::string root();        // the sandbox folder
std::string installRoot(); // root()/install (SV_INSTALL_ROOT)
std::string usbRoot();     // root()/usb (SV_USB_ROOT)
std::string deviceRoot();  // root()/dev-root (SV_DEVICE_ROOT); "/dev/x" lives at deviceRoot()+"/dev/x"

// Creates the sandbox and points the environment at it, and builds the root that owns the
// services the code under test reaches. Called by the test main.
void vSetUp();
void vTearDown();

// Starts the services afresh: destroys every service made so far, last made first, and builds a
// new root. For a test that needs the defaults again (display geometry, command line) after an
// earlier step of the same process changed them.
void vFreshServices();

// Reads a whole file; empty when missing.
std::string readFile(const std::string& path);

// A file or folder beside a test source: file is that source's __FILE__, which a compiler cache
// may leave relative to the build folder.
std::string strBesideSource(const char* file, const std::string& relative);

// Waits for another thread or process to make done() true: polls it until it is, or until the
// bound (generous, so a loaded machine never fails a test) has passed. Returns done()'s last value.
bool bEventually(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(20));

// Keeps the calling thread computing for a while, as a slow handler keeps the console's GUI
// thread from its event loop (a busy thread, not a sleeping one).
void vBusyFor(std::chrono::milliseconds span);
} // namespace TestEnv
