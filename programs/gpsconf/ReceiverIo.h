// Line traffic with a receiver: writing command texts and waiting for a reply line.
#pragma once

#include "Hardware/CComPort.h"

#include <functional>
#include <string>
#include <vector>

namespace ReceiverIo
{
// Splits at every separator, keeping empty fields ("a,,b" gives three).
std::vector<std::string> split(const std::string& text, char cSeparator);
bool bStartsWith(const std::string& text, const std::string& prefix);

// Writes the text as it stands; returns the port's result.
int iWrite(CComPort& port, const std::string& text);

// One line up to a line feed: true when the read succeeded and brought more than one character.
bool bReadLine(CComPort& port, unsigned long ulMaxChars, long lTimeoutMs, std::string& line);

// Reads lines (each read waiting up to lReadMs) until one satisfies bWanted or, after a read, more
// than iLimitMs have passed since the start. The wanted line with its line end, or empty.
std::string strAwaitLine(CComPort& port, unsigned long ulMaxChars, long lReadMs, int iLimitMs,
                         const std::function<bool(const std::string&)>& bWanted);
} // namespace ReceiverIo
