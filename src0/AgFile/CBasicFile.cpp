/*
 * Wraps one POSIX file descriptor as a file of lines ended by CR LF, with result codes instead of
 * exceptions. A descriptor of -1 means closed, and the operations that need an open file test for
 * it first. Reading a line fetches a block, looks for the line end and seeks back to just behind
 * it, so the descriptor's offset is the only read position. The start of the last line and one
 * mark are remembered beside it, for callers that want to go back.
 */
#include "AgFile/CBasicFile.h"

#include "Tools/SvAssert.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The end-of-file error number of the Win32-style layer.
constexpr int kBasicFileEofError = 38;
} // namespace

CBasicFile::CBasicFile(const char* pcName, int iOverwrite) : CFileBase(pcName)
{
    m_iOverwrite = iOverwrite;
}

CBasicFile::~CBasicFile()
{
    CBasicFile::iClose();
}

int CBasicFile::iOpen(EAccess eAccess)
{
    if (bIsOpen())
        return I_RES_ALREADY_OPEN;
    unsigned long ulSize = 0;
    // Opening never creates a file; that is left to iCreate.
    if (!iFileExists(&ulSize))
        return I_RES_NO_FILE;
    m_ulSize = static_cast<std::uint32_t>(ulSize);
    int iFlags = O_RDONLY;
    if (eAccess == Write)
        iFlags = O_RDWR;
    else if (eAccess == WriteOnly)
        iFlags = O_WRONLY;
    m_iFile = open(pcGetFileName(), iFlags | O_CLOEXEC);
    if (m_iFile < 0)
    {
        m_iFile = -1;
        return I_RES_CANT_OPEN;
    }
    // Write access starts at the end, so new records are appended. The other two modes start at
    // offset 0.
    if (eAccess == Write && iSeek(0, 2) != I_RES_SUCCESS)
    {
        close(m_iFile);
        m_iFile = -1;
        return I_RES_CANT_SEEK;
    }
    m_eAccess = eAccess;
    return I_RES_SUCCESS;
}

int CBasicFile::iCreate()
{
    // Checked before any removal: an open file must not lose its contents to a refused create.
    if (bIsOpen())
        return I_RES_ALREADY_OPEN;
    if (m_iOverwrite && iFileExists(nullptr))
        Shims::DeleteFile(pcGetFileName());
    // This also catches a removal that failed: the old file is then still there and the create is
    // refused.
    if (iFileExists(nullptr))
        return I_RES_FILE_EXISTS;
    // O_EXCL: a file that appeared since the test is never truncated.
    m_iFile = open(pcGetFileName(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
    if (m_iFile < 0)
    {
        // Saved at once, before anything else can change errno.
        const int iErr = errno;
        m_iFile = -1;
        return iErr == EEXIST ? I_RES_FILE_EXISTS : I_RES_CANT_CREATE;
    }
    m_eAccess = Write;
    m_ulSize = 0;
    return I_RES_SUCCESS;
}

// Closing a file that is not open succeeds, so iDelete and the destructor may call this in either
// state.
int CBasicFile::iClose()
{
    if (!bIsOpen())
        return I_RES_SUCCESS;
    // Pushes written data to the device before the descriptor goes, so that records do not remain
    // only in the system's cache.
    fsync(m_iFile);
    // On Linux the descriptor is released even when close reports EINTR. Closing again could hit a
    // file opened in the meantime, so this counts as closed.
    if (close(m_iFile) != 0 && errno != EINTR)
        return I_RES_CANT_CLOSE;
    m_iFile = -1;
    return I_RES_SUCCESS;
}

bool CBasicFile::bIsOpen() const
{
    return m_iFile != -1;
}

int CBasicFile::iGetString(char* pcOut, unsigned long ulCharsToRead)
{
    SV_ASSERT(ulCharsToRead != 0);
    SV_ASSERT(ulCharsToRead <= static_cast<unsigned long>(CDefine::I_MAXLENGTH));
    pcOut[0] = '\0';
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    unsigned long ulStart = 0;
    const int iTold = iTell(&ulStart);
    if (iTold != I_RES_SUCCESS)
        return iTold;
    // Taken before the read, so that vRewindLine and a keyed search can return to this line.
    m_ulLineStart = static_cast<std::uint32_t>(ulStart);

    Shims::DWORD dwRead = 0;
    char* pcBuf = m_pcBuffer.get();
    if (!Shims::ReadFile(m_iFile, pcBuf, static_cast<Shims::DWORD>(ulCharsToRead), &dwRead, nullptr))
        return Shims::GetLastError() == kBasicFileEofError ? I_RES_EOF : I_RES_CANT_READ;
    if (dwRead == 0)
        return I_RES_EOF;

    // Only CR directly followed by LF ends a line. With "$AB" and its line end at offset 100, i is
    // 3 and the next line starts at 105. Both characters must lie within the ulCharsToRead bytes
    // of the block.
    for (Shims::DWORD i = 0; i + 1 < dwRead; ++i)
    {
        if (pcBuf[i] == '\r' && pcBuf[i + 1] == '\n')
        {
            std::memcpy(pcOut, pcBuf, i);
            pcOut[i] = '\0';
            return iSeek(static_cast<long>(m_ulLineStart + i + 2), 0);
        }
    }
    if (dwRead < ulCharsToRead)
    {
        // The file ended: what is left is its last line. The offset goes as far as after a line
        // end, so that going back by the length + 2 finds its start.
        std::memcpy(pcOut, pcBuf, dwRead);
        // dwRead is below ulCharsToRead here, so the terminator fits in an output buffer of
        // ulCharsToRead bytes.
        pcOut[dwRead] = '\0';
        return iSeek(static_cast<long>(m_ulLineStart + dwRead + 2), 0);
    }
    // A full block without a line end: pcOut stays empty and the offset remains behind the block,
    // not at the start of a line.
    return I_RES_LINE_TOO_LONG;
}

int CBasicFile::iPutString(const char* pcText, int iNewLine)
{
    const int iStringLen = static_cast<int>(std::strlen(pcText));
    SV_ASSERT(CDefine::I_MAXLENGTH > iStringLen);
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    if (m_eAccess == Read)
        return I_RES_NOT_WRITABLE;
    Shims::DWORD dwWritten = 0;
    if (iStringLen > 0 &&
        !Shims::WriteFile(m_iFile, pcText, static_cast<Shims::DWORD>(iStringLen), &dwWritten, nullptr))
        return I_RES_CANT_WRITE;
    // A line without its end would merge with the next record: that is a failed write too.
    if (iNewLine && !Shims::WriteFile(m_iFile, "\r\n", 2, &dwWritten, nullptr))
        return I_RES_CANT_WRITE;
    return I_RES_SUCCESS;
}

int CBasicFile::iTell(unsigned long* pulOffset)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    const off_t pos = lseek(m_iFile, 0, SEEK_CUR);
    if (pos < 0)
        return I_RES_CANT_TELL;
    *pulOffset = static_cast<unsigned long>(pos);
    return I_RES_SUCCESS;
}

int CBasicFile::iSeek(long lOffset, int iOrigin)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    const int iWhence = iOrigin == 0 ? SEEK_SET : (iOrigin == 1 ? SEEK_CUR : SEEK_END);
    // lseek accepts offsets past the end of the file, which iGetString relies on after a last line
    // without a line end.
    if (lseek(m_iFile, static_cast<off_t>(lOffset), iWhence) < 0)
        return I_RES_CANT_SEEK;
    return I_RES_SUCCESS;
}

// There is a single mark, so a new one replaces the old; if the offset cannot be read, the old one
// stays.
int CBasicFile::vMarkLine()
{
    unsigned long ulOffset = 0;
    const int iResult = iTell(&ulOffset);
    if (iResult == I_RES_SUCCESS)
        m_ulMark = static_cast<std::uint32_t>(ulOffset);
    return iResult;
}

int CBasicFile::iReturnToMark()
{
    return iSeek(static_cast<long>(m_ulMark), 0);
}

// Goes back to the line last requested through iGetString, so that it can be read again.
void CBasicFile::vRewindLine()
{
    const int iRewind = iSeek(static_cast<long>(m_ulLineStart), 0);
    SV_ASSERT(I_RES_SUCCESS == iRewind);
}

void CBasicFile::vFullRewind()
{
    const int iRewind = iSeek(0, 0);
    SV_ASSERT(I_RES_SUCCESS == iRewind);
}

int CBasicFile::iGetFileSize(unsigned long* pulSize)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    Shims::DWORD dwHigh = 0;
    // The low word may be all ones in a valid size, such as 4294967295 bytes, so only errno tells
    // that from a failure. It must be cleared first, since success need not reset it.
    errno = 0;
    const Shims::DWORD dwLow = Shims::GetFileSize(m_iFile, &dwHigh);
    if (dwLow == static_cast<Shims::DWORD>(-1) && errno != 0)
        return errno;
    *pulSize = static_cast<unsigned long>((static_cast<std::uint64_t>(dwHigh) << 32) | dwLow);
    return I_RES_SUCCESS;
}

int CBasicFile::iWrite(const void* pData, unsigned long ulItemSize, unsigned long ulCount, unsigned long* pulWritten)
{
    if (pulWritten)
        *pulWritten = 0;
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    if (m_eAccess == Read)
        return I_RES_CANT_WRITE;
    const unsigned long ulTotal = ulItemSize * ulCount;
    const auto* pcData = static_cast<const char*>(pData);
    unsigned long ulDone = 0;
    int iResult = I_RES_SUCCESS;
    // write may take only part of the data, so the loop goes on from where it stopped and repeats
    // a call broken off by a signal. A result of 0 counts as a failure, which keeps the loop from
    // running forever.
    while (ulDone < ulTotal)
    {
        const ssize_t n = write(m_iFile, pcData + ulDone, ulTotal - ulDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            iResult = I_RES_CANT_WRITE;
            break;
        }
        ulDone += static_cast<unsigned long>(n);
    }
    if (pulWritten && ulItemSize > 0)
        *pulWritten = ulDone / ulItemSize;
    return iResult;
}

int CBasicFile::iRead(void* pData, unsigned long ulItemSize, unsigned long ulCount, unsigned long* pulRead)
{
    if (pulRead)
        *pulRead = 0;
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    const unsigned long ulTotal = ulItemSize * ulCount;
    const ssize_t n = read(m_iFile, pData, ulTotal);
    if (n < 0)
        return I_RES_CANT_READ;
    if (pulRead)
        *pulRead = static_cast<unsigned long>(n);
    // Tested before the end of the file, so a request for 0 bytes succeeds. A read that delivers
    // only part of the request is an error, not an end of file.
    if (static_cast<unsigned long>(n) == ulTotal)
        return I_RES_SUCCESS;
    return n == 0 ? I_RES_EOF : I_RES_CANT_READ;
}

int CBasicFile::iDelete()
{
    // If closing fails, the file is not removed.
    const int iClosed = iClose();
    if (iClosed != I_RES_SUCCESS)
        return iClosed;
    if (!Shims::DeleteFile(pcGetFileName()))
        return I_RES_CANT_DELETE;
    return I_RES_SUCCESS;
}

bool CBasicFile::bIsBlank(const char* pcText)
{
    // An empty text has nothing to fail the test and so counts as blank.
    for (const char* p = pcText; *p; ++p)
        if (*p != '\r' && *p != '\n' && *p != ' ' && *p != '\t')
            return false;
    return true;
}

int CBasicFile::iGetNonBlankString(char* pcOut, unsigned long ulCharsToRead)
{
    int iResult = iGetString(pcOut, ulCharsToRead);
    // The loop ends at the first line with content or at the first error, the end of the file
    // included. The remembered line start then belongs to the line handed out, not to the blank
    // ones before it.
    while (iResult == I_RES_SUCCESS && bIsBlank(pcOut))
        iResult = iGetString(pcOut, ulCharsToRead);
    return iResult;
}
