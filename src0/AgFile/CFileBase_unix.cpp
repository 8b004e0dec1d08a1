/*
 * Keeps the file name, the stored offsets and the line buffer that a derived file class works
 * with, and answers questions about the name and the file on disk. Both constructors reset the
 * offsets and allocate the buffer through vInitialize. A later change of name goes through
 * vSetFileName, which closes the old file by way of the derived class's iClose.
 */
#include "AgFile/CFileBase_unix.h"

#include "Tools/SvAssert.h"

#include <cstring>
#include <sys/stat.h>

namespace
{
std::unique_ptr<char[]> pcCopy(const char* pcText)
{
    if (!pcText)
        return nullptr;
    const std::size_t n = std::strlen(pcText);
    auto p = std::make_unique<char[]>(n + 1);
    std::memcpy(p.get(), pcText, n + 1);
    return p;
}

void vCopyCut(const char* pcIn, char* pcOut, int iSize)
{
    if (iSize <= 0)
        return;
    // At most iSize - 1 characters are copied, and strncpy adds no terminator when the text is
    // longer, so the next line sets it. With iSize 4, "shape" becomes "sha".
    std::strncpy(pcOut, pcIn, static_cast<std::size_t>(iSize - 1));
    pcOut[iSize - 1] = '\0';
}
} // namespace

CFileBase::CFileBase()
{
    vInitialize();
}

CFileBase::CFileBase(const char* pcName) : m_pcFileName(pcCopy(pcName))
{
    // Inside a constructor this runs the base version, even if a derived class overrides
    // vInitialize.
    vInitialize();
}

CFileBase::~CFileBase() = default;

int CFileBase::iDelete()
{
    SV_FAIL("(char*)\"not\" == (char*)\"implemented\"");
}

int CFileBase::iRename(const char*)
{
    SV_FAIL("(char*)\"not\" == (char*)\"implemented\"");
}

void CFileBase::vInitialize()
{
    m_ulLineStart = 0;
    m_ulMark = 0;
    m_ulSize = 0;
    m_pcBuffer = std::make_unique<char[]>(static_cast<std::size_t>(CDefine::I_MAXLENGTH) + 1);
}

Shims::SYSTEMTIME CFileBase::stGetLocalTime()
{
    Shims::SYSTEMTIME st{};
    Shims::GetLocalTime(&st);
    return st;
}

void CFileBase::vSetFileName(const char* pcName)
{
    if (m_pcFileName)
    {
        // Must come before the name is released, while the object still describes the file that is
        // open.
        iClose();
        m_pcFileName.reset();
    }
    m_pcFileName = pcCopy(pcName);
    m_iOverwrite = 0;
    m_ulLineStart = 0;
    m_ulMark = 0;
}

const char* CFileBase::pcGetFileName() const
{
    return m_pcFileName ? m_pcFileName.get() : "";
}

int CFileBase::iFileExists(unsigned long* pulSize)
{
    const char* pcFileName = m_pcFileName.get();
    SV_ASSERT(pcFileName != nullptr);
    SV_ASSERT(pcFileName[0] != '\0');
    struct stat st
    {
    };
    if (stat(pcFileName, &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    if (pulSize)
        *pulSize = static_cast<unsigned long>(st.st_size);
    return 1;
}

void CFileBase::vGetExtension(char* pcOut, int iSize) const
{
    const char* pcName = pcGetFileName();
    const char* pcDot = std::strrchr(pcName, '.');
    vCopyCut(pcDot ? pcDot + 1 : "", pcOut, iSize);
}

void CFileBase::vGetFileName(char* pcOut, int iSize, int iWhole) const
{
    const char* pcName = pcGetFileName();
    if (!iWhole)
    {
        // The start moves behind every separator met, so the last one decides: "C:\data\a.gln"
        // gives "a.gln".
        for (const char* p = pcName; *p; ++p)
            if (*p == ':' || *p == '\\')
                pcName = p + 1;
    }
    vCopyCut(pcName, pcOut, iSize);
}
