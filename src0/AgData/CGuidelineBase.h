// The common base of the line-type guides. A guide is a position list whose positions define it; it
// repeats itself as a family of parallel lines one guidance width apart, numbered 0 for the
// reference line, positive to the right of its direction. The guidance engine updates the guide
// with every fix and reads the distance, steering direction, side and bearing back.
#pragma once

#include "AgData/CGeoDataSet.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CrossTrackDirection.h"

#include <cstdint>
#include <string>

class CGuidelineBase : public CGeoDataSet
{
public:
    CGuidelineBase(int iZone, int iHemisphere);
    // The name is not copied.
    CGuidelineBase(const CGuidelineBase& o);
    CGuidelineBase& operator=(const CGuidelineBase&) = delete;
    ~CGuidelineBase() override = default;

    virtual void vSetBoomWidth(double dWidth);
    // pdDistance and peDirection are required; the side and bearing are optional.
    virtual void vGetDirectionsToLine(double* pdDistance, Guidance::CrossTrackDirection* peDirection,
                                      CompGeom::Primitives::ESide* peSide, double* pdBearing) const;
    // Against the current line, never switching.
    virtual void vTrackPosition(const CPosition& clPos, double dHeading) = 0;
    virtual void vUpdatePosition(const CPosition& clPos, double dHeading, bool bAllowSwitch) = 0;
    // True when the current line changed.
    virtual bool bUpdateAndSwitch(const CPosition& clPos, double dHeading) = 0;
    virtual void vSetActive(bool bActive) { m_bActive = bActive; }
    virtual double dGetBoomWidth() const;
    virtual long iGetSwathNumber() const { return m_lCurrentLine; }
    virtual long lGetCurrentLine() const { return m_lCurrentLine; }
    // Widens the range of lines used to include it.
    virtual void vSetCurrentLine(long lLine);
    virtual double dGetHeading() const { return m_dHeading; }
    // Signed (positive to the left) for the straight and curved guides.
    virtual double dDistanceToPoint(const CPosition& clPos) const = 0;
    virtual int iInitialized() const;
    // An unnamed guide takes the ID as its name.
    virtual void vSetID(unsigned int uiID);

    bool bIsActive() const { return m_bActive; }
    int iGetGuidelineNameLength() const { return static_cast<int>(m_strName.size()); }
    void vGetGuidelineName(char* pcBuffer) const;
    const char* pcGetName() const { return m_strName.c_str(); }
    // A text that could not stand between quotes in a record is refused; the name stays.
    void vSetName(const char* pcName);

    long lGetMinLine() const { return m_lMinLine; }
    long lGetMaxLine() const { return m_lMaxLine; }
    double dGetTwoThirdsWidth() const { return m_dTwoThirdsWidth; }
    double dGetSwitchDistance() const { return m_dSwitchDistance; }
    const xy& stGetLineStep() const { return m_stLineStep; }

protected:
    // The width-derived values, kept with the width.
    void vRefreshWidthValues();
    // A line number from a computation, held to the 32-bit range lines are stored in.
    static std::int32_t lClampLine(double dLine);
    // The record's name field: the name, or the ID as text for an unnamed guide, cut to iMax
    // characters so the record fits its buffer.
    std::string strNameForRecord(std::size_t uiMax);
    // The text between the first two double quotes of a record; empty when there is none.
    static std::string strQuotedName(const char* pcRecord);

    double m_dDistToLine = -100.0;
    Guidance::CrossTrackDirection m_eDirection = Guidance::OnLine;
    CompGeom::Primitives::ESide m_eSide = CompGeom::Primitives::Same;
    double m_dBearingToLine = -1.0;
    std::int32_t m_lMinLine = 0;
    std::int32_t m_lMaxLine = 0;
    std::int32_t m_lCurrentLine = 0;
    xy m_stLineStep;
    double m_dBoomWidth = -1.0;
    double m_dTwoThirdsWidth = 0.0;
    double m_dSwitchDistance = 0.0;
    bool m_bActive = true;
    double m_dHeading = 0.0;
    // Empty: no name.
    std::string m_strName;
};
