// A keyword data file of one type: the header (type name, format version, date), header metadata
// records and the data section between $SDATA and $EDATA.
#pragma once

#include "AgFile/CAgFile.h"

class CGMFile : public CAgFile
{
public:
    // Type 0 takes the type from the name's extension.
    CGMFile(const char* pcName, int iType);

    void vSetFileName(const char* pcName, int iType);

    int iPutString(const char* pcText, int iNewLine) override;
    // Writes the header into an empty file opened for writing; otherwise checks it (115 for a
    // different type name, a version below 1.25 or no date record).
    int iOpen(EAccess eAccess) override;
    int iClose() override;
    // Replaces the header record of the keyword: the old one becomes $DELET, the new one is
    // appended. 111 for a text that cannot be a quoted field of a record.
    virtual int iSetMetaData(const char* pcKeyword, const char* pcText);

    void vWriteStartData();
    void vWriteEndData();
    void vWriteDeleteRecord();
    // North, south, west, east.
    void vWriteExtents(const double adExtents[4]);
    // The text of the header record, without its quotes.
    int iGetMetaData(const char* pcKeyword, char* pcText);
    // The working zone and hemisphere after taking the file's first position: 0, else 1.
    int iGetUTMZone(int* piZone, int* piHemisphere);

    int iGetFileType() const { return m_iFileType; }
    float fGetVersionRead() const { return m_fVersionRead; }
    float fGetFileVersion() const { return m_fFileVersion; }
    const char* pcGetFileTypeName() const { return m_acFileTypeName; }
    int iGetReadErrorCount() const { return m_iReadErrors; }
    void vCountReadError() { ++m_iReadErrors; }

private:
    void vSetType(int iType);
    int iFindPosition(CPosition* pclPos);

    int m_iDataSection = 0;
    int m_iReadErrors = 0;
    char m_acFileTypeName[CDefine::I_MAXLENGTH + 1] = {};
    float m_fFileVersion = 0.0F;
    float m_fVersionRead = 0.0F;
    int m_iFileType = 0;
    unsigned m_uiSizeAtOpen = 0;
};
