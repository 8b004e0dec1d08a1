// The diagnostic channel of the polygon set operations: a small writer bound to a stream with a
// number precision, printers of the geometric types, dumps of trees and ring sets, and the
// validators of each step's invariants. Reports of failures go to the applied-regions debug file.
// The validators are defined in CompGeom_PSO_DebugValidator.cpp, which only the test programs and a
// library built with SV_PSO_VALIDATOR compile: call them under #ifdef SV_PSO_VALIDATOR in the library.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <list>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace CompGeom::Deltas
{
class Deltas;
}

namespace CompGeom::PolygonSetOps
{

class RingsInfo;

class Debug
{
public:
    enum DataType
    {
        RingIdData = 0,
        MarkerData = 1,
        NoData = 2,
        AnyData = 3
    };

    Debug();
    Debug(bool ownsStream, std::ostream* stream, int precision);
    ~Debug();
    Debug(const Debug&) = delete;
    Debug& operator=(const Debug&) = delete;

    // Factories. A negative precision means 15.
    static std::unique_ptr<Debug> create(std::ostream* stream, bool ownsStream, int precision);
    static std::unique_ptr<Debug> create(std::ostream* stream, bool ownsStream, int precision, const char* file, int line);
    static std::unique_ptr<Debug> createOnDebugStream(int precision);
    static std::unique_ptr<Debug> createOnDebugStream(int precision, const char* file, int line);
    static std::unique_ptr<Debug> createOnConsoleStream(int precision);
    static std::unique_ptr<Debug> openFile(const char* name, bool append, int precision);
    static std::unique_ptr<Debug> openFile(const char* name, bool append, int precision, const char* file, int line);
    static std::unique_ptr<Debug> openDebugFile(const char* file, int line, int precision);
    static void clearDebugFile();

    // Process-wide streams, set once at start-up. Not owned.
    static void setOutputStream(std::ostream* os);
    static void setConsoleStream(std::ostream* os);
    static std::ostream* outputStream();
    static std::ostream* consoleStream();
    // The debug file lives in the install root's log folder, never in the working folder, and is
    // kept below debugFileLimit(): a larger one is moved to the same name with ".old" appended
    // (replacing the previous one) before the next report.
    static const char* debugFileName();
    static const char* debugFileBaseName() { return "appliedregions.debug"; }
    static long debugFileLimit() { return 1L << 20; }

    void close();
    void setPrecision(int precision);
    int precision() const { return m_precision; }
    std::ostream* stream() const { return m_stream; }
    bool hasStream() const { return m_stream != nullptr; }
    void flush();

    // Plain values.
    Debug& write(const char* text);
    void printg(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void print(double v);
    void print(const xy& p);
    void print(const line& l);
    void print(const CompGeom::Primitives::SBoundingBox& b);
    void printLine(const PMQT::LineInfo* ln, bool showAddress, bool showData,
                   const PMQT::LineInfoDataPrinter* printer = nullptr);
    void printPoint(const PMQT::BlackNode* node, bool showAddress, bool showData,
                    const PMQT::BlackNodeDataPrinter* printer = nullptr);

    // Labelled values, each ending with a newline.
    void print(const char* label, const CompGeom::Primitives::SBoundingBox& b);
    void print(const char* label, const xy& p);
    void print(const char* label, const line& l);
    void print(const char* label, double v);
    void print(const char* label, int v);
    void print(const char* label, bool v);
    void print(const char* label, CompGeom::Primitives::ESide v);
    void print(const char* label, CompGeom::Intersections::EIntersectionLocation v);
    void print(const char* label, CompGeom::Intersections::ELineIntersection v);
    void print(const char* label, const doubleComparer& cmp);
    void print(const char* label, const PMQT::LineInfo* ln, bool showAddress = false, bool showData = true);
    void print(const char* label, const PMQT::BlackNode* node, bool showAddress = false, bool showData = true);
    void print(const char* label, const std::vector<xy>& points);
    void print(const char* label, const CompGeom::Primitives::CPointSet& points);
    void print(const char* label, const CompGeom::Primitives::CLineSet& lines);
    void print(const char* label, const std::vector<line>& lines);
    void print(const char* label, const std::list<line>& lines);
    void print(const char* label, const PMQT::LineInfoSet& lines, bool showData = true);
    void print(const char* label, const PMQT::BlackNodeSet& points, bool showData = true);

    void printErrorHeader(const char* title, const char* file, int line, const char* message);

    // Dumps.
    void dumpTree(const char* title, const PMQT::Tree* tree, bool lines, bool points,
                  const CompGeom::Deltas::Deltas* deltas, bool info, bool treeDump, bool treePlot, bool treeSvg,
                  const PMQT::BlackNodeDataPrinter* pointPrinter = nullptr,
                  const PMQT::LineInfoDataPrinter* linePrinter = nullptr);
    void dumpRings(const char* title, const RingsInfo* rings, bool ringPoints, bool lines, bool points, bool info,
                   bool treeDump, bool gnuplotRings, const PMQT::BlackNodeDataPrinter* pointPrinter = nullptr,
                   const PMQT::LineInfoDataPrinter* linePrinter = nullptr);

    // Validators: true when the tree or ring set passes; each finding is written. Not in the product
    // library unless built with SV_PSO_VALIDATOR.
    bool validate(const PMQT::Tree* tree, const doubleComparer& cmp, DataType dataType, bool allowOrphans,
                  bool allowUnbalanced, const char* title, int line, const char* file, int errorLimit);
    bool validateRings(const RingsInfo* rings, const doubleComparer& cmp, bool allowOrphans, bool checkTree,
                       const char* title, int line, const char* file);
    bool validateLines(const std::vector<const PMQT::LineInfo*>& cursors, const PMQT::Tree* tree, bool checkCursors,
                       bool checkBalance, bool checkWinding, const char* title, int line, const char* file);

private:
    void writeHeader(bool banner, const char* file, int line);
    void printLineData(const PMQT::LineInfo* ln, const PMQT::LineInfoDataPrinter* printer);
    void printPointData(const PMQT::BlackNode* node, const PMQT::BlackNodeDataPrinter* printer);
    template <class It> void printLineRange(const char* label, It first, It last);

    bool m_ownsStream = false;
    std::ostream* m_stream = nullptr;
    int m_precision = 15;
};

// Names of the enumerations as the reports print them.
const char* sideName(CompGeom::Primitives::ESide v);
const char* locationName(CompGeom::Intersections::EIntersectionLocation v);
const char* intersectionName(CompGeom::Intersections::ELineIntersection v);

} // namespace CompGeom::PolygonSetOps
