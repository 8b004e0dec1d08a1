// One timed event of the application work (a start, a stop, a note): a time without a position,
// an ID, how it was recorded and a free text, kept as one "$EV___" record of a keyword data file.
#pragma once

#include "AgData/CGeoData.h"

#include <memory>

class CSprayEvent : public CGeoData
{
public:
    // An attribute is shorter than this.
    static constexpr int I_MAX_ATTRIBUTE = 282;
    static constexpr const char* EVENT = "$EV___";
    static constexpr const char* EVENT_H = "$EV__H";

    CSprayEvent();
    ~CSprayEvent() override = default;
    CSprayEvent(const CSprayEvent&) = delete;
    CSprayEvent& operator=(const CSprayEvent&) = delete;

    // The factory form a file-type registry keeps; an event has no position, so no zone.
    static std::unique_ptr<CSprayEvent> pclCreate(int iZone, int iHemisphere);

    // An event has no extents: asking is a mistake of the caller.
    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    unsigned uiGetPosCount() const override { return 0; }
    unsigned uiGetElementCount() const override { return eGetState() != I_DATA_NONE ? 1 : 0; }
    unsigned uiGetID() const override { return m_uiID; }
    std::size_t size() const override { return uiGetPosCount(); }

    // 5000 for an event that holds nothing; otherwise the record writer's result.
    int iWriteToFile(CAgFile* pclFile) override;
    // Reads one line: 5000 when it is no event record, else as iLoad.
    int iGetFromFile(CAgFile* pclFile) override;
    // Parses one record line: 0, 111 (not a record), 5001 (ID 0 or a line that breaks the format).
    int iLoad(char* pcLine);

    // The attribute cut to iSize - 1 characters; empty without one.
    void vGetAttribute(char* pcText, int iSize) const override;
    // Empty clears it. A text that cannot stand between quotes, or of I_MAX_ATTRIBUTE characters
    // or more, is refused and the old attribute stays.
    void vSetAttribute(const char* pcText) override;
    bool bSetAttribute(const char* pcText);
    bool bHasAttribute() const { return m_pcAttribute != nullptr; }

    const CPosition& clGetPosition() const { return m_clPosition; }

private:
    CPosition m_clPosition;
    std::unique_ptr<char[]> m_pcAttribute;
    unsigned m_uiID = 0;
};
