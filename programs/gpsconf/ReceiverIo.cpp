/*
 * Cuts receiver traffic into lines and fields on top of the port's own read and write calls.
 * strAwaitLine repeats bReadLine until its caller's test accepts a line or time runs out, and
 * callers then take the line apart with split.
 */
#include "ReceiverIo.h"

#include "Tools/CStopwatch.h"

std::vector<std::string> ReceiverIo::split(const std::string& text, char cSeparator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find(cSeparator, start);
        if (at == std::string::npos)
        {
            // The rest after the last separator is a field too, so the result is never empty: ""
            // gives one empty field and "a;" gives two.
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool ReceiverIo::bStartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

int ReceiverIo::iWrite(CComPort& port, const std::string& text)
{
    unsigned long ulWritten = 0;
    return port.iWriteString(text.c_str(), &ulWritten);
}

bool ReceiverIo::bReadLine(CComPort& port, unsigned long ulMaxChars, long lTimeoutMs, std::string& line)
{
    // One byte more than the read limit leaves room for a terminator.
    std::string buffer(ulMaxChars + 1, '\0');
    unsigned long ulRead = 0;
    const int iRes = port.iReadTermString(buffer.data(), '\n', ulMaxChars, &ulRead, lTimeoutMs);
    line.assign(buffer.data(), ulRead);
    // A lone line feed counts as no line. line is overwritten even when the result is false.
    return iRes == I_RES_OK && ulRead > 1;
}

std::string ReceiverIo::strAwaitLine(CComPort& port, unsigned long ulMaxChars, long lReadMs, int iLimitMs,
                                     const std::function<bool(const std::string&)>& bWanted)
{
    CStopwatch clWatch;
    for (;;)
    {
        std::string line;
        if (bReadLine(port, ulMaxChars, lReadMs, line) && bWanted(line))
            return line;
        // Checked only after a read, so the wait can overrun by one read: with 500 and 999, a read
        // begun at 998 ms may last until about 1.5 s.
        if (clWatch.iElapsedMs() > iLimitMs)
            return std::string();
    }
}
