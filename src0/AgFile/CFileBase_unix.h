// The bottom of the keyword data file stack: a named file, its descriptor, the offsets the record
// readers reposition to, and a line buffer. The line and record operations come from CBasicFile.
#pragma once

#include "Define/CDefine.h"
#include "Tools/UnixShims.h"

#include <cstdint>
#include <memory>

class CFileBase
{
public:
    enum EAccess
    {
        Read = 0,     // read-only
        Write = 1,    // read-write, positioned at the end so that lines are appended
        WriteOnly = 2 // write-only, positioned at the start
    };

    CFileBase();
    explicit CFileBase(const char* pcName);
    CFileBase(const CFileBase&) = delete;
    CFileBase& operator=(const CFileBase&) = delete;
    virtual ~CFileBase();

    virtual int iGetString(char* pcOut, unsigned long ulCharsToRead) = 0;
    virtual int iPutString(const char* pcText, int iNewLine) = 0;
    virtual int vMarkLine() = 0;
    virtual int iReturnToMark() = 0;
    virtual void vFullRewind() = 0;
    virtual void vRewindLine() = 0;
    virtual int iOpen(EAccess eAccess) = 0;
    virtual bool bIsOpen() const = 0;
    virtual int iClose() = 0;
    virtual int iGetFileSize(unsigned long* pulSize) = 0;
    virtual int iCreate() = 0;
    virtual int iWrite(const void* pData, unsigned long ulItemSize, unsigned long ulCount,
                       unsigned long* pulWritten) = 0;
    virtual int iRead(void* pData, unsigned long ulItemSize, unsigned long ulCount, unsigned long* pulRead) = 0;
    // Deleting goes through CBasicFile; the base cannot.
    virtual int iDelete();
    virtual void vInitialize();
    virtual Shims::SYSTEMTIME stGetLocalTime();

    // Closes the old file first; the overwrite flag, line start and mark are cleared.
    void vSetFileName(const char* pcName);
    // Empty when no name is set.
    const char* pcGetFileName() const;
    // 1 when the name is an existing file (not a folder), its size handed out; else 0.
    int iFileExists(unsigned long* pulSize);
    // The text behind the last '.', cut to iSize - 1.
    void vGetExtension(char* pcOut, int iSize) const;
    // The whole name, or the part behind the last ':' or '\'; cut to iSize - 1.
    void vGetFileName(char* pcOut, int iSize, int iWhole) const;
    // Renaming is not supported here.
    int iRename(const char* pcNewName);

    void vSetOverwrite(int iOverwrite) { m_iOverwrite = iOverwrite; }
    EAccess eGetAccess() const { return m_eAccess; }

protected:
    std::uint32_t m_ulLineStart = 0;
    std::uint32_t m_ulSize = 0;
    std::uint32_t m_ulMark = 0;
    int m_iFile = -1;
    EAccess m_eAccess = Read;
    int m_iOverwrite = 0;
    std::unique_ptr<char[]> m_pcBuffer;
    std::unique_ptr<char[]> m_pcFileName;
};
