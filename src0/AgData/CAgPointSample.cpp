/*
 * Extends the point record with a sample number and two more texts, and reads and writes it under
 * its own keyword. Loading follows the same path as for a plain point: check all the fields, then
 * set the members, and close the object last through vSetPosition. Texts are limited twice, by
 * what the members accept and by the shorter length the writer puts in a record, so a long text
 * can come back shortened after a write and a read.
 */
#include "AgData/CAgPointSample.h"

#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Tools/SvAssert.h"

#include <cstring>
#include <string>

namespace
{
std::string strCut(const std::string& s)
{
    return s.substr(0, CAgPointSample::I_MAX_WRITTEN);
}
} // namespace

CAgPointSample::CAgPointSample(int iZone, int iHemisphere) : CAgPoint(iZone, iHemisphere)
{
    m_iClass = I_CLASS_POINT_SAMPLE;
}

// Makes a sample out of any point. The base copy brings the source's class along, so the class is
// set again at the end: a marked point of class 3 becomes class 5. From such a source the extra
// texts stay empty and the number 0, which iLoad does not accept, so set a number before writing.
CAgPointSample::CAgPointSample(const CAgPoint& o, unsigned uiID) : GeoData(o), CAgPoint(o, uiID)
{
    if (const auto* s = dynamic_cast<const CAgPointSample*>(&o); s && o.eClass() == I_CLASS_POINT_SAMPLE)
    {
        m_strAttribute2 = s->m_strAttribute2;
        m_strAttribute3 = s->m_strAttribute3;
        m_uiSampleNumber = s->m_uiSampleNumber;
    }
    m_iClass = I_CLASS_POINT_SAMPLE;
}

void CAgPointSample::vSetText(std::string& strOut, const char* pcText)
{
    // A refused text keeps the old value, while an accepted one replaces it.
    if (!CAgFile::bIsQuotableText(pcText))
        return;
    strOut.clear();
    if (!pcText)
        return;
    const int iSize = static_cast<int>(std::strlen(pcText));
    // At most 127 characters; iLoad cuts to this before it calls the setters.
    SV_ASSERT(128 > iSize);
    strOut = pcText;
}

void CAgPointSample::vSetAttribute2(const char* pcText)
{
    vSetText(m_strAttribute2, pcText);
}

void CAgPointSample::vSetAttribute3(const char* pcText)
{
    vSetText(m_strAttribute3, pcText);
}

int CAgPointSample::iWriteToFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclFile->CAgFile::iOpen(CAgFile::Write));
    if (!bHasData())
        return I_RES_NO_DATA;
    CPosition::SLatLonPos stLL;
    const int iResult = m_clPosition.iGetLatLonPos(&stLL);
    SV_ASSERT(!iResult);
    // Each text is cut to what the record holds.
    const std::string strSuffix = std::string(",").append(std::to_string(m_uiID)) + "," +
                                  (m_iMethod == I_METHOD_STREAM ? CKeyword::METHOD_STREAM : CKeyword::METHOD_MARK) +
                                  "," + std::to_string(m_uiSampleNumber) + ",\"" + strCut(pcGetAttribute()) + "\",\"" +
                                  strCut(m_strAttribute2) + "\",\"" + strCut(m_strAttribute3) + "\"";
    return pclFile->iPutKeyedPosString(CKeyword::POINT_SAMPLE, &stLL, strSuffix.c_str());
}

int CAgPointSample::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclFile->CAgFile::iOpen(CAgFile::Read));
    char acLine[CAgFile::I_LINE_BUFFER];
    // The whole keyword is compared, as a sample record has no variants.
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0 ||
        std::strncmp(acLine, CKeyword::POINT_SAMPLE, CDefine::I_KEY_SIZE - 1) != 0)
        return I_RES_NO_DATA;
    return iLoad(acLine);
}

int CAgPointSample::iLoad(char* pcLine)
{
    if (std::strlen(pcLine) <= 20)
        return I_RES_BAD_START;
    SV_ASSERT(eGetState() != I_DATA_CLOSED);
    char acKeyword[CAgFile::I_KEYWORD_BUFFER];
    char acRest[CAgFile::I_LINE_BUFFER];
    CPosition::SLatLonPos stLL;
    const int iParsed = CAgFile::iParseKeyedPosString(pcLine, acKeyword, &stLL, acRest);
    if (iParsed == CAgFile::I_RES_BAD_RECORD)
        return I_RES_BAD_START;
    const char* p = acRest;
    if (*p++ != ',')
        return I_RES_BAD_START;
    const unsigned uiID = RecordFields::uiReadId(p);
    if (uiID == 0 || *p++ != ',')
        return I_RES_BAD_START;
    const int iMethod = iMethodOf(p);
    // A note's method is valid text but is refused here, in line with what the writer produces.
    if (iMethod != I_METHOD_MARK && iMethod != I_METHOD_STREAM)
        return I_RES_BAD_START;
    p += 3;
    if (*p++ != ',')
        return I_RES_BAD_START;
    // Zero counts as unreadable, so sample numbers start at 1.
    const unsigned uiNumber = RecordFields::uiReadId(p);
    if (uiNumber == 0)
        return I_RES_BAD_START;
    char aacTexts[3][CAgFile::I_LINE_BUFFER];
    for (auto& t : aacTexts)
    {
        CAgFile::iGetQuotedString(t, &p);
        // Emptied here because the setters would ignore such a text and leave the previous one
        // standing.
        if (!CAgFile::bIsQuotableText(t))
            t[0] = '\0';
    }
    CPosition clPos;
    if (iParsed == CAgFile::I_RES_SUCCESS && !clPos.vSetLatLonPos(stLL))
        return I_RES_BAD_START;
    // Without a usable position the sample keeps only the record's time.
    if (iParsed != CAgFile::I_RES_SUCCESS)
        clPos.vSetTime(stLL.stTime);
    // No check below refuses the line, so the members change only for an accepted record.
    m_uiID = uiID;
    m_iMethod = iMethod;
    m_uiSampleNumber = uiNumber;
    // Cuts to 281, 127 and 127 characters, the most the setters' assertions allow.
    aacTexts[0][I_MAX_ATTRIBUTE - 1] = '\0';
    aacTexts[1][I_MAX_TEXT - 1] = '\0';
    aacTexts[2][I_MAX_TEXT - 1] = '\0';
    vSetAttribute(aacTexts[0]);
    vSetAttribute2(aacTexts[1]);
    vSetAttribute3(aacTexts[2]);
    vSetPosition(clPos);
    return 0;
}
