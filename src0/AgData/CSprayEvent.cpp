/*
 * Stores a timed event with an ID, a method and an optional quoted text, and converts it to and
 * from one line of a job file. The time is held in a position object that otherwise carries no
 * location, and a flag on that object remembers which of the two event keywords the line had.
 * Loading checks the whole line before changing the event, so a refused line leaves it as it was.
 */
#include "AgData/CSprayEvent.h"

#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/CGPSPosition.h"
#include "Tools/SvAssert.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Set on the position by iLoad for the "H" keyword and tested by iWriteToFile, so the event is
// written back with the keyword it came with.
constexpr unsigned kSprayEventFlagH = 128;
// "$EV__" without the sixth character, which tells the "H" form.
constexpr int kEventPrefix = CDefine::I_KEY_SIZE - 2;
} // namespace

CSprayEvent::CSprayEvent() : CGeoData(0, 0)
{
    m_iClass = 1;
}

std::unique_ptr<CSprayEvent> CSprayEvent::pclCreate(int /*iZone*/, int /*iHemisphere*/)
{
    return std::make_unique<CSprayEvent>();
}

// An event has no location, so asking for its extents is an error, and pstExtents is not filled.
void CSprayEvent::vGetExtents(SExtents* /*pstExtents*/, int /*iMode*/) const
{
    SV_FAIL("0");
}

int CSprayEvent::iWriteToFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Write));
    if (eGetState() == I_DATA_NONE)
        return I_RES_NO_DATA;
    // Any method other than mark is written as stream.
    const char* pcMethod = m_iMethod == I_METHOD_MARK ? CKeyword::METHOD_MARK : CKeyword::METHOD_STREAM;
    CPosition::SLatLonPos stLL;
    const int iResult = m_clPosition.iGetTime(&stLL);
    SV_ASSERT(!iResult);
    SV_ASSERT(CGPSPosition::bIsUnreal(&stLL));
    // Gives for instance ,12, then the method and the quoted text. No escaping is needed, as
    // bSetAttribute refuses text that cannot be quoted. A missing attribute becomes "" and is read
    // back as none.
    const std::string strSuffix = std::string(",").append(std::to_string(static_cast<int>(m_uiID))) + "," + pcMethod + ",\"" +
                                  (m_pcAttribute ? m_pcAttribute.get() : "") + "\"";
    const char* pcKeyword = m_clPosition.bTestFlag(kSprayEventFlagH) ? EVENT_H : EVENT;
    // A write that fails (a full or pulled drive) is the caller's to report, not a reason to stop.
    return pclFile->iPutKeyedPosString(pcKeyword, &stLL, strSuffix.c_str());
}

int CSprayEvent::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Read));
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
        return I_RES_NO_DATA;
    // Five characters are compared, so both keyword forms pass. The line is used up even when it
    // is no event.
    if (std::strncmp(acLine, EVENT, kEventPrefix) != 0)
        return I_RES_NO_DATA;
    return iLoad(acLine);
}

int CSprayEvent::iLoad(char* pcLine)
{
    using namespace RecordFields;
    // An event can be loaded only once: success closes it.
    SV_ASSERT(eGetState() != I_DATA_CLOSED);
    const int iLen = static_cast<int>(std::strlen(pcLine));
    if (iLen <= 20 || iLen >= CDefine::I_MAXLENGTH)
        return I_RES_BAD_START;
    char acKeyword[CAgFile::I_KEYWORD_BUFFER];
    char acRest[CAgFile::I_LINE_BUFFER];
    CPosition::SLatLonPos stLL;
    const int iParsed = CAgFile::iParseKeyedPosString(pcLine, acKeyword, &stLL, acRest);
    if (iParsed == CAgFile::I_RES_BAD_RECORD)
        return iParsed;
    // An event has a time and no position.
    if (iParsed != CAgFile::I_RES_NO_POSITION)
        return I_RES_BAD_START;
    const char* p = acRest;
    // The rest must look like ,,,12, with nothing between the three commas before the ID.
    if (std::strncmp(p, ",,,", 3) != 0)
        return I_RES_BAD_START;
    p += 3;
    const unsigned uiID = uiReadId(p);
    if (uiID == 0 || !bSkipComma(p))
        return I_RES_BAD_START;
    int iMethod = 0;
    if (std::strncmp(p, CKeyword::METHOD_MARK, 3) == 0)
        iMethod = I_METHOD_MARK;
    else if (std::strncmp(p, CKeyword::METHOD_STREAM, 3) == 0)
        iMethod = I_METHOD_STREAM;
    else
        return I_RES_BAD_START;
    p += 3;
    if (!bSkipComma(p) || *p != '"')
        return I_RES_BAD_START;
    char acAttribute[CAgFile::I_LINE_BUFFER];
    CAgFile::iGetQuotedString(acAttribute, &p);
    // Checked here as well because iLoad can be called directly. The length test ensures that
    // position 5 is the last character.
    if (std::strncmp(acKeyword, EVENT, kEventPrefix) != 0 ||
        std::strlen(acKeyword) != static_cast<std::size_t>(CDefine::I_KEY_SIZE - 1) ||
        (acKeyword[5] != '_' && acKeyword[5] != 'H'))
        return I_RES_BAD_START;
    // Last step that can fail; it keeps the old attribute on refusal, and the other members are
    // set only after it.
    if (!bSetAttribute(acAttribute))
        return I_RES_BAD_START;
    // Only the time: a position at latitude and longitude 0 would fix the working zone.
    m_clPosition = CPosition();
    m_clPosition.vSetTime(stLL.stTime);
    if (acKeyword[5] == 'H')
        m_clPosition.iFlagState(kSprayEventFlagH, CDefine::I_BIT_SET_ON);
    m_uiID = uiID;
    m_iMethod = iMethod;
    m_iDataState = I_DATA_CLOSED;
    return 0;
}

// Cuts to the room given: size 5 turns "Nozzle" into "Nozz". Without an attribute the text is
// empty, and a size of 0 or less writes nothing.
void CSprayEvent::vGetAttribute(char* pcText, int iSize) const
{
    if (iSize <= 0)
        return;
    pcText[0] = '\0';
    if (!m_pcAttribute)
        return;
    std::strncpy(pcText, m_pcAttribute.get(), static_cast<std::size_t>(iSize - 1));
    pcText[iSize - 1] = '\0';
}

// A refused text is dropped without notice, and the old attribute stays.
void CSprayEvent::vSetAttribute(const char* pcText)
{
    bSetAttribute(pcText);
}

// Null or empty text removes the attribute and counts as success. Text must be shorter than
// I_MAX_ATTRIBUTE and fit for quoting.
bool CSprayEvent::bSetAttribute(const char* pcText)
{
    if (!pcText || !*pcText)
    {
        m_pcAttribute.reset();
        return true;
    }
    const std::size_t n = std::strlen(pcText);
    if (n >= static_cast<std::size_t>(I_MAX_ATTRIBUTE) || !CAgFile::bIsQuotableText(pcText))
        return false;
    // The new copy is complete before the old one is freed, so pcText may point into the current
    // attribute.
    auto pc = std::make_unique<char[]>(n + 1);
    std::memcpy(pc.get(), pcText, n + 1);
    m_pcAttribute = std::move(pc);
    return true;
}
