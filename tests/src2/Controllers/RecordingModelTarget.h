// A stand-in for the field application model that writes each call as one line of text, so a test
// compares what a controller did with a list of expected calls.
#pragma once

#include "Controllers/FieldModelTarget.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Turns each call into one appended string, the call's short name followed by its arguments with
// single spaces between, so that order and values can both be checked by comparing lists. Most
// overrides pass through the private formatters, with enums and flags made into numbers first. The
// list is public and keeps growing until a test clears it, and only() picks entries from it by
// their first word.
class RecordingModelTarget : public FieldModelTarget
{
public:
    void beginDeferUpdate() override { log("defer+"); }
    void endDeferUpdate() override { log("defer-"); }
    void setLateralGuidePointOffset(double v) override { log("lateral", v); }
    void setBoomBackset(double v) override { log("boomBackset", v); }
    void setBoomSections(int n) override { log("sections", n); }
    void setNumZeroWidthSections(int n) override { log("zeros", n); }
    void setSectionWidth(int j, double v) override { log2("width", j, v); }
    void setSectionBackset(int j, double v) override { log2("backset", j, v); }
    void setSectionLength(int j, double v) override { log2("length", j, v); }
    void setDelayOnTime(double v) override { log("delayOn", v); }
    void setDelayOffTime(double v) override { log("delayOff", v); }
    void setOverlapMode(CSwathManager::EOverlapMode m) override { log("overlap", static_cast<int>(m)); }
    void setAbscTestPointMultiplier(double v) override { log("absc", v); }
    void setValveProtectionDelay(float v) override { log("valve", static_cast<double>(v)); }
    void setPvaMode(FieldApplicationModel::PvaMode m) override { log("pvaMode", static_cast<int>(m)); }
    void setLookAhead(double v) override { log("lookAhead", v); }
    // The first flag goes through the integer slot and the second through the floating-point one,
    // but both print as plain 0 or 1: (false, true) gives "gpsReq 0 1".
    void setGpsRequirements(bool u, bool d) override { log2("gpsReq", u ? 1 : 0, d ? 1.0 : 0.0); }
    void setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle s) override
    {
        log("continuation", static_cast<int>(s));
    }
    void setAppliedTolerance(double v) override { log("tolerance", v); }
    void setGuidancePattern(Guidance::EGuidePattern p) override { log("pattern", static_cast<int>(p)); }
    void setGuidanceWidth(double v) override { log("guidanceWidth", v); }

    // The calls whose name is one of names, in order.
    QStringList only(const QStringList& names) const
    {
        // The whole first word is compared, so asking for "width" takes "width 0 4" but not
        // "guidanceWidth 12". An entry without arguments, such as "defer+", is its own first word.
        QStringList out;
        for (const QString& c : calls)
            if (names.contains(c.section(' ', 0, 0)))
                out << c;
        return out;
    }

    QStringList calls;

private:
    void log(const char* name) { calls << QString::fromLatin1(name); }
    void log(const char* name, double v)
    {
        // Ten significant digits in 'g' form drop trailing zeros, so 12.0 is written "12" and
        // 0.125 stays "0.125". Expected strings in tests must use that form.
        calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(v, 0, 'g', 10);
    }
    void log2(const char* name, int j, double v)
    {
        calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(j).arg(v, 0, 'g', 10);
    }
};

// Readable failures: each call on its own line.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "\n  " << list.join("\n  ").toStdString();
}
