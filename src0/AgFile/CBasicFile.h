// A named file read and written as lines of text ended by CR LF, with the repositioning the record
// readers need: the start of the last line read, one mark, rewind, seek and tell. Every operation
// answers with a result code.
#pragma once

#include "AgFile/CFileBase_unix.h"

class CBasicFile : public CFileBase
{
public:
    static constexpr int I_RES_SUCCESS = 0;
    static constexpr int I_RES_CANT_CLOSE = 100;
    static constexpr int I_RES_CANT_OPEN = 101;
    static constexpr int I_RES_CANT_DELETE = 102;
    static constexpr int I_RES_ALREADY_OPEN = 103;
    static constexpr int I_RES_NOT_OPEN = 104;
    static constexpr int I_RES_KEY_NOT_FOUND = 105;
    static constexpr int I_RES_EOF = 106;
    static constexpr int I_RES_LINE_TOO_LONG = 107;
    static constexpr int I_RES_RECORD_NOT_FOUND = 108;
    static constexpr int I_RES_CANT_READ = 109;
    static constexpr int I_RES_CANT_WRITE = 110;
    static constexpr int I_RES_BAD_RECORD = 111;
    static constexpr int I_RES_NO_POSITION = 112;
    static constexpr int I_RES_NOT_WRITABLE = 113;
    static constexpr int I_RES_NO_FILE = 114;
    static constexpr int I_RES_BAD_HEADER = 115;
    static constexpr int I_RES_CANT_CREATE = 117;
    static constexpr int I_RES_FILE_EXISTS = 118;
    static constexpr int I_RES_CANT_SEEK = 119;
    static constexpr int I_RES_CANT_TELL = 120;

    explicit CBasicFile(const char* pcName = nullptr, int iOverwrite = 0);
    ~CBasicFile() override;

    // One line without its CR LF; a last line without CR LF is handed out whole. At most
    // ulCharsToRead (<= 350) bytes are looked at: a line that does not end within them gives 107.
    int iGetString(char* pcOut, unsigned long ulCharsToRead) override;
    // The text (shorter than 350 characters) and, when iNewLine is set, CR LF.
    int iPutString(const char* pcText, int iNewLine) override;
    int vMarkLine() override;
    int iReturnToMark() override;
    void vFullRewind() override;
    // The next iGetString reads the last line again.
    void vRewindLine() override;
    int iOpen(EAccess eAccess) override;
    bool bIsOpen() const override;
    // fsync and close; 0 when not open.
    int iClose() override;
    int iGetFileSize(unsigned long* pulSize) override;
    // A new file; an existing one is removed first only with the overwrite flag, else 118.
    int iCreate() override;
    int iWrite(const void* pData, unsigned long ulItemSize, unsigned long ulCount, unsigned long* pulWritten) override;
    int iRead(void* pData, unsigned long ulItemSize, unsigned long ulCount, unsigned long* pulRead) override;
    int iDelete() override;

    int iTell(unsigned long* pulOffset);
    // Origin 0 start, 1 current offset, 2 end.
    int iSeek(long lOffset, int iOrigin);
    // Only CR, LF, space and TAB (also the empty text).
    static bool bIsBlank(const char* pcText);
    int iGetNonBlankString(char* pcOut, unsigned long ulCharsToRead);
};
