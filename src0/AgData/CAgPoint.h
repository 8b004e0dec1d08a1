// A marked point, a note or the "HEADLAND START" mark: one position, an ID and a text, stored as
// one record.
#pragma once

#include "AgData/CAgPointBase.h"

class CAgPoint : public CAgPointBase
{
public:
    // Class 3, or a note (class 4) when bNote is set.
    CAgPoint(int iZone, int iHemisphere, bool bNote = false);
    CAgPoint(const CAgPoint& o);
    CAgPoint(const CAgPoint& o, unsigned uiID);
    ~CAgPoint() override = default;

    unsigned uiGetID() const override { return m_uiID; }
    void vSetID(unsigned uiID) { m_uiID = uiID; }
    // 5000 without a position; else the result of writing the record.
    int iWriteToFile(CAgFile* pclFile) override;
    // 5000 for a line that is not a point record, 5001 for a malformed one.
    int iGetFromFile(CAgFile* pclFile) override;
    virtual int iLoad(char* pcLine);

protected:
    static const char* pcMethodText(int iMethod);
    // Method text at p ("mrk", "str", "nte"); -1 when unknown.
    static int iMethodOf(const char* p);

    unsigned m_uiID = 0;
};
