// An applied record as a geo data object of a job: the record container with an ID, its records in
// the applied-record file, and the writing of those records while the record grows, so that a
// power loss costs at most the last line.
#pragma once

#include "AgData/CGeoData.h"
#include "AgData/PolylineRecord.h"

class CPolylineRecord : public GeoData::PolylineRecord, public CGeoData
{
public:
    static constexpr unsigned char I_WRITE_NONE = 0;
    // Start record at the first position, a vertex per position, end record at close.
    static constexpr unsigned char I_WRITE_STREAM = 1;
    static constexpr unsigned char I_WRITE_ON_CLOSE = 2;
    static constexpr unsigned char I_WRITE_NEVER = 3;

    CPolylineRecord(int iZone, int iHemisphere);
    // The file is not copied.
    CPolylineRecord(const CPolylineRecord& o);
    CPolylineRecord& operator=(const CPolylineRecord&) = delete;
    ~CPolylineRecord() override = default;

    // 5000 below two positions; the end record only for a closed record.
    int iWriteToFile(CAgFile* pclFile) override;
    // 0 also for a record cut short by the end of the file (left partial); 5001, 5002, 5004.
    int iGetFromFile(CAgFile* pclFile) override;
    // Every append streams in mode 1.
    void vAddElement(const CPosition& clPos) override { vAddElement(&clPos); }
    virtual void vAddElement(const CPosition* pclPos);
    // Drawing walks the iterators: these cursors are not kept.
    virtual void vRewindDrawPtr();
    virtual void vRewindPosPtr();
    virtual unsigned uiGetNextPosToDraw(double& dEasting, double& dNorthing);
    unsigned uiGetID() const override { return uiID; }
    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    unsigned uiGetPosCount() const override { return m_uiCount; }
    unsigned uiGetElementCount() const override { return m_uiCount; }
    std::size_t size() const override { return m_uiCount; }
    bool empty() const override { return m_uiCount == 0; }

    void vSetWriteMode(unsigned char ucMode, CAgFile* pclNewFile);
    unsigned char ucGetWriteMode() const { return m_ucWriteMode; }
    CAgFile* pclGetFile() const { return pclFile; }
    void vSetID(unsigned uiNewID) { uiID = uiNewID; }
    bool bHMark() const { return m_bHMark != 0; }
    virtual void vClose();
    void vGetEnds(CPosition** ppclFirst, CPosition** ppclLast);
    // The first failed record write since the record was made, 0 when none.
    int iGetWriteError() const { return m_iWriteError; }
    // Distance from (x, y) to the segment a-b, the foot clamped to its ends.
    static double dDistanceToSegment(const CPosition& a, const CPosition& b, double x, double y);

protected:
    virtual int iInitObject(const char* pcRecord);
    // 0 and the position for this record's next vertex; 5002, 5004, 5005, 5006.
    virtual int iGetNextVertex(CAgFile* pclSource, CPosition* pclOut);
    // The vertex line's position and ID; 5002 when malformed.
    virtual int iParseVertex(const char* pcLine, CPosition* pclOut, unsigned* puiID);
    // 5004 malformed, 5005 this record's end, 5003 another record's end.
    virtual int iCheckEnd(const char* pcLine);
    virtual void vWriteStart(CAgFile* pclTarget);
    virtual void vWriteHeader(CAgFile* /*pclTarget*/) {}
    virtual void vWriteElement(CAgFile* pclTarget, CPosition* pclPos);
    virtual void vWriteEnd(CAgFile* pclTarget);
    void vNoteWrite(int iResult);

    unsigned uiID = 0;
    CAgFile* pclFile = nullptr;
    unsigned char m_ucWriteMode = I_WRITE_NONE;
    unsigned char m_bHMark = 0;
    int m_iWriteError = 0;
};
