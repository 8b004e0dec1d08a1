// An open line of positions in a keyword data file, with an optional attribute text; the base of
// the interval polyline.
#pragma once

#include "AgData/CGeoDataSet.h"

#include <memory>

class CPolyline : public CGeoDataSet
{
public:
    // An attribute is shorter than this.
    static constexpr int I_MAX_ATTRIBUTE = 128;

    struct SPolylineVertex
    {
        char acKeyword[8] = {};
        CPosition clPosition;
        unsigned uiID = 0;
    };

    CPolyline(int iZone, int iHemisphere);
    CPolyline(const CPolyline& o);
    CPolyline(const CPolyline& o, unsigned uiNewID);
    CPolyline& operator=(const CPolyline&) = delete;
    ~CPolyline() override;

    using CGeoDataSet::vAddElement;

    // 5000 below two positions; the end record only for a closed polyline.
    int iWriteToFile(CAgFile* pclFile) override;
    // 0 also for a polyline cut short by the end of the file (left partial); 5000, 5001, 5002, 5004.
    int iGetFromFile(CAgFile* pclFile) override;
    void vGetAttribute(char* pcText, int iSize) const override;
    // Empty clears it; a text that cannot go between quotes in a record is refused.
    void vSetAttribute(const char* pcText) override;
    void vWriteStart(CAgFile* pclFile) override;
    void vWriteElement(CAgFile* pclFile, CPosition* pclPos) override;
    void vClose() override;
    virtual int iInitObject(char* pcRecord);
    virtual int iParseVertex(char* pcLine, SPolylineVertex* pstOut);
    virtual int iGetNextVertex(CAgFile* pclSource, SPolylineVertex* pstOut);
    // 5004 malformed, 5005 this object's end, 5003 another object's end.
    virtual int iCheckEnd(char* pcLine);
    virtual void vWriteHeader(CAgFile* /*pclFile*/) {}
    virtual void vWriteEnd(CAgFile* pclFile);

    bool bSameGeometry(const CPolyline& o) const;
    bool bHasAttribute() const { return pcAttribute != nullptr; }
    // The first failed record write since the object was made, 0 when none.
    int iGetWriteError() const { return m_iWriteError; }

    // Splits a vertex line: position (from its time alone when its position fields are empty),
    // ID and whether it had a position. 5002 when malformed.
    static int iSplitVertex(const char* pcLine, bool bFaster, CPosition* pclOut, unsigned* puiID, bool* pbNoPosition);

protected:
    // The start record up to and including the method; the cursor stands behind it. 5001 on failure.
    int iInitCommon(const char* pcRecord, const char* pcKeyword, const char** ppcCursor);
    void vNoteWrite(int iResult);

    const char* m_pcStartKeyword;
    const char* m_pcEndKeyword;
    std::unique_ptr<char[]> pcAttribute;
    int m_iWriteError = 0;
};
