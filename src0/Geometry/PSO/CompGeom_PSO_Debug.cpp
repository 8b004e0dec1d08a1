/*
 * Turns points, lines, boxes, comparers, trees and rings into text on a stream. A Debug object
 * holds one stream pointer, a flag saying whether it must delete that stream, and a number of
 * decimals. The factories choose between a caller's stream, the shared output or console stream,
 * and a file they open. Text passes through write() and printg(), which drop it when the stream is
 * null, or goes straight to the stream once a null has been ruled out. The labelled print
 * overloads finish their line and flush, while the unlabelled ones write the bare value so that
 * larger dumps can be built from them.
 */
#include "Geometry/PSO/CompGeom_PSO_Debug.h"

#include "Tools/AppPaths.h"
#include "Geometry/CompGeom/CompGeom_Deltas.h"
#include "Geometry/PSO/CompGeom_PSO_DebugTrees.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"
#include "Geometry/Plot/Plotter.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace CompGeom::PolygonSetOps
{

using CompGeom::Primitives::SBoundingBox;
using PMQT::BlackNode;
using PMQT::BlackNodeSet;
using PMQT::LineInfo;
using PMQT::LineInfoSet;
using PMQT::Tree;
namespace CGI = CompGeom::Intersections;
using DebugTrees::linesOf;
using DebugTrees::pointsOf;

namespace
{
// Shared by the whole process and not owned here. A Debug object copies the pointer when it is
// made, so a later change reaches only objects made afterwards.
std::ostream* s_outputStream = &std::cout;
// Null until setConsoleStream() is called; a Debug made on it before then stays silent for its
// whole life.
std::ostream* s_consoleStream = nullptr;
// True until the debug file is first opened or cleared in this run. It decides whether
// openDebugFile() starts the file afresh or appends to it.
bool s_firstOpen = true;

// A negative precision stands for the default of 15 decimals; 0 and above are taken as given, so
// -1 gives 15 and 0 gives 0.
int effectivePrecision(int precision)
{
    return precision < 0 ? 15 : precision;
}

// Writes the two notes of the first open of the debug file in a run.
void noteFirstOpen()
{
    if (!s_firstOpen)
        return;
    // Lowered before the notes are written, so they appear once per run however often the file is
    // opened.
    s_firstOpen = false;
    if (s_outputStream != nullptr)
        *s_outputStream << "Applied regions debug file modified: " << Debug::debugFileBaseName() << std::endl;
    if (s_consoleStream != nullptr)
        *s_consoleStream << "$DUDO, " << Debug::debugFileBaseName() << " modified." << std::endl;
}

} // namespace

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// enumerator. A value outside the enum falls through to "Unknown"; the two functions below work
// the same way.
const char* sideName(CompGeom::Primitives::ESide v)
{
    switch (v)
    {
    case CompGeom::Primitives::Left:
        return "Left";
    case CompGeom::Primitives::Right:
        return "Right";
    case CompGeom::Primitives::Same:
        return "Same";
    }
    return "Unknown";
}

const char* locationName(CGI::EIntersectionLocation v)
{
    switch (v)
    {
    case CGI::NoLocation:
        return "NoLocation";
    case CGI::BeforeStart:
        return "BeforeStart";
    case CGI::InSegment:
        return "InSegment";
    case CGI::PastEnd:
        return "PastEnd";
    case CGI::AtStart:
        return "AtStart";
    case CGI::AtEnd:
        return "AtEnd";
    }
    return "Unknown";
}

const char* intersectionName(CGI::ELineIntersection v)
{
    switch (v)
    {
    case CGI::Parallel:
        return "Parallel";
    case CGI::Coincident:
        return "Coincident";
    case CGI::Point:
        return "Point";
    case CGI::None:
        return "None";
    }
    return "Unknown";
}

// Borrows the shared output stream as it stands now; close() will not delete it.
Debug::Debug() : m_ownsStream(false), m_stream(s_outputStream), m_precision(15) {}

// With ownsStream set, the stream must have been made with new, because close() deletes it.
Debug::Debug(bool ownsStream, std::ostream* stream, int precision)
    : m_ownsStream(ownsStream), m_stream(stream), m_precision(effectivePrecision(precision))
{
}

Debug::~Debug()
{
    close();
}

std::unique_ptr<Debug> Debug::create(std::ostream* stream, bool ownsStream, int precision)
{
    return std::make_unique<Debug>(ownsStream, stream, precision);
}

std::unique_ptr<Debug> Debug::create(std::ostream* stream, bool ownsStream, int precision, const char* file, int line)
{
    auto d = std::make_unique<Debug>(ownsStream, stream, precision);
    // The banner is always written here, since the caller's stream may already hold earlier
    // output.
    d->writeHeader(true, file, line);
    return d;
}

std::unique_ptr<Debug> Debug::createOnDebugStream(int precision)
{
    // The shared stream is passed as not owned, so destroying the Debug object leaves it open for
    // others.
    return std::make_unique<Debug>(false, s_outputStream, precision);
}

std::unique_ptr<Debug> Debug::createOnDebugStream(int precision, const char* file, int line)
{
    auto d = std::make_unique<Debug>(false, s_outputStream, precision);
    d->writeHeader(true, file, line);
    return d;
}

std::unique_ptr<Debug> Debug::createOnConsoleStream(int precision)
{
    return std::make_unique<Debug>(false, s_consoleStream, precision);
}

std::unique_ptr<Debug> Debug::openFile(const char* name, bool append, int precision)
{
    // A file that cannot be opened leaves a failed stream: the writes are lost, nothing throws.
    auto* fs = new std::ofstream(name, append ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
    // The Debug object takes over the new stream, and its close() both closes the file and frees
    // the stream object.
    return std::make_unique<Debug>(true, fs, precision);
}

std::unique_ptr<Debug> Debug::openFile(const char* name, bool append, int precision, const char* file, int line)
{
    std::unique_ptr<Debug> d = openFile(name, append, precision);
    // The append flag doubles as the banner flag: an entry added to existing text gets a
    // separating banner, while a freshly truncated file starts without one.
    d->writeHeader(append, file, line);
    return d;
}

// The result points into a static string that the next call assigns again, so a caller that keeps
// the name must copy it, as openDebugFile() does. The folders are created parent first, because
// mkdir makes one level at a time; its failure on a folder that already exists is ignored.
const char* Debug::debugFileName()
{
    // Worked out on every call: the install root comes from the environment.
    static std::string s_path;
    const std::string root = AppPaths::strRootDir();
    const std::string folder = root + "/log";
    ::mkdir(root.c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);
    s_path = folder + "/" + debugFileBaseName();
    return s_path.c_str();
}

std::unique_ptr<Debug> Debug::openDebugFile(const char* file, int line, int precision)
{
    // Must be read before noteFirstOpen() lowers the flag. The first open of a run then truncates
    // the file and later ones append; in the other order even the first would append to the
    // previous run's text.
    bool append = !s_firstOpen;
    noteFirstOpen();
    const std::string path = debugFileName();
    struct stat st
    {
    };
    // A run of failures must not fill the disk: the file is turned over once it passes its limit.
    if (append && ::stat(path.c_str(), &st) == 0 && st.st_size >= debugFileLimit())
    {
        // The rename replaces an earlier ".old" file, so one older generation is kept. Clearing
        // append makes openFile() start a new file under the usual name, and it also leaves out
        // the banner.
        std::rename(path.c_str(), (path + ".old").c_str());
        append = false;
    }
    return openFile(path.c_str(), append, precision, file, line);
}

// Counts as the first open of the run, so an openDebugFile() that follows appends after the
// warning instead of truncating it away.
void Debug::clearDebugFile()
{
    noteFirstOpen();
    std::unique_ptr<Debug> d(openFile(debugFileName(), false, -1));
    d->write("Warning: Debug file has been cleared.\n");
}

// Only the pointer is kept: the stream must outlive its use here and in every Debug object made
// from it. Null turns the shared output off for objects made later.
void Debug::setOutputStream(std::ostream* os)
{
    s_outputStream = os;
}

void Debug::setConsoleStream(std::ostream* os)
{
    s_consoleStream = os;
}

std::ostream* Debug::outputStream()
{
    return s_outputStream;
}

std::ostream* Debug::consoleStream()
{
    return s_consoleStream;
}

// Can be called more than once, and the destructor calls it again. Resetting both members keeps an
// owned stream from being deleted twice and makes later writes do nothing. A borrowed stream is
// merely let go, without a flush.
void Debug::close()
{
    if (m_ownsStream && m_stream != nullptr)
    {
        if (auto* fs = dynamic_cast<std::ofstream*>(m_stream))
        {
            fs->close();
            if (fs->fail())
                fs->setstate(std::ios::failbit);
        }
        delete m_stream;
    }
    m_ownsStream = false;
    m_stream = nullptr;
}

// Unlike the constructor and the factories, this does not accept a negative value as a request for
// the default.
void Debug::setPrecision(int precision)
{
    SV_ASSERT(precision >= 0);
    m_precision = precision;
}

void Debug::flush()
{
    if (m_stream != nullptr)
        m_stream->flush();
}

// A null file or a negative line number leaves out its row; the two times are written in either
// case.
void Debug::writeHeader(bool banner, const char* file, int line)
{
    if (m_stream == nullptr)
        return;
    if (banner)
        write("\n##===========================================##\n");
    if (file != nullptr)
        printg("File:  %s\n", file);
    if (line >= 0)
        printg("%s%d\n", "Line:  ", line);
    // Read once, so that the local and the UTC row show the same instant.
    const time_t now = SvClock::wallNow().tv_sec;
    struct tm local
    {
    };
    struct tm utc
    {
    };
    // asctime_r needs room for at least 26 characters.
    char buf[64];
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    // The text from asctime_r already ends in a newline, which is why the format has none.
    printg("Local: %s", asctime_r(&local, buf));
    printg("UTC:   %s", asctime_r(&utc, buf));
    write("\n");
}

// Copies the text as it is, so percent signs in it mean nothing. Null text is skipped, and the
// returned reference lets calls be chained.
Debug& Debug::write(const char* text)
{
    if (m_stream != nullptr && text != nullptr)
        *m_stream << text;
    return *this;
}

void Debug::printg(const char* fmt, ...)
{
    if (m_stream == nullptr)
        return;
    // One call can put out at most 255 characters. Longer text of unknown length belongs in
    // write(), which has no such limit.
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    const int size = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // vsnprintf returns the length the full text would have had, so a result above 255 means the
    // text was cut and still passes; a negative result is a formatting error.
    SV_ASSERT(size >= 0);
    *m_stream << buf;
}

// Writes fixed decimals whatever the stream's own format is: 1.5 at precision 3 becomes 1.500.
void Debug::print(double v)
{
    printg("%.*f", m_precision, v);
}

void Debug::print(const xy& p)
{
    printg("{%.*f, %.*f}", m_precision, p.x, m_precision, p.y);
}

// Writes start x, start y, end x, end y. A box below has the same four-number form, as min x, min
// y, max x, max y, so only the label tells the two apart.
void Debug::print(const line& l)
{
    printg("{%.*f, %.*f, %.*f, %.*f}", m_precision, l.stP1.x, m_precision, l.stP1.y, m_precision, l.stP2.x, m_precision,
           l.stP2.y);
}

void Debug::print(const SBoundingBox& b)
{
    printg("{%.*f, %.*f, %.*f, %.*f}", m_precision, b.minX, m_precision, b.minY, m_precision, b.maxX, m_precision,
           b.maxY);
}

// Uses the stream without a null check, so it must be called after one, as printLine() does.
void Debug::printLineData(const LineInfo* ln, const PMQT::LineInfoDataPrinter* printer)
{
    // A caller's printer goes first; when it returns false, the built-in types are tried by
    // dynamic_cast and anything else is shown as "?".
    if (printer != nullptr && printer->print(*m_stream, ln))
        return;
    using PMQT::LineInfoWithData;
    if (const auto* i = dynamic_cast<const LineInfoWithData<int>*>(ln))
        printg("%2d", i->data());
    else if (const auto* u = dynamic_cast<const LineInfoWithData<unsigned int>*>(ln))
        *m_stream << u->data();
    else if (const auto* b = dynamic_cast<const LineInfoWithData<bool>*>(ln))
        write(b->data() ? "True" : "False");
    else if (const auto* f = dynamic_cast<const LineInfoWithData<float>*>(ln))
        *m_stream << f->data();
    else if (const auto* d = dynamic_cast<const LineInfoWithData<double>*>(ln))
        *m_stream << d->data();
    else
        write("?");
}

// Works as printLineData() does, and likewise relies on its caller having checked the stream.
// Numbers sent with << follow the stream's own format rather than m_precision, unless dumpTree()
// has set the stream to match.
void Debug::printPointData(const BlackNode* node, const PMQT::BlackNodeDataPrinter* printer)
{
    if (printer != nullptr && printer->print(*m_stream, node))
        return;
    using PMQT::BlackNodeWithData;
    if (const auto* i = dynamic_cast<const BlackNodeWithData<int>*>(node))
        *m_stream << i->data();
    else if (const auto* u = dynamic_cast<const BlackNodeWithData<unsigned int>*>(node))
        *m_stream << u->data();
    else if (const auto* b = dynamic_cast<const BlackNodeWithData<bool>*>(node))
        write(b->data() ? "True" : "False");
    else if (const auto* f = dynamic_cast<const BlackNodeWithData<float>*>(node))
        *m_stream << f->data();
    else if (const auto* d = dynamic_cast<const BlackNodeWithData<double>*>(node))
        *m_stream << d->data();
    else
        write("?");
}

// Writes no newline, so callers can place the line inside a list. A null line is shown as "Null",
// which keeps a broken link visible in the output.
void Debug::printLine(const LineInfo* ln, bool showAddress, bool showData, const PMQT::LineInfoDataPrinter* printer)
{
    if (m_stream == nullptr)
        return;
    if (ln == nullptr)
    {
        write("Null");
        return;
    }
    if (showAddress)
        printg("%p [%p -> %p] ", static_cast<const void*>(ln), static_cast<const void*>(ln->m_node1),
               static_cast<const void*>(ln->m_node2));
    print(ln->m_line);
    // The brackets appear only when the line really carries data, so showData can be left on for
    // trees with and without it.
    if (showData && ln->hasData())
    {
        write(" [");
        printLineData(ln, printer);
        write("]");
    }
}

void Debug::printPoint(const BlackNode* node, bool showAddress, bool showData,
                       const PMQT::BlackNodeDataPrinter* printer)
{
    if (m_stream == nullptr)
        return;
    if (node == nullptr)
    {
        write("Null");
        return;
    }
    if (showAddress)
        printg("%p ", static_cast<const void*>(node));
    print(node->point());
    if (showData && node->hasData())
    {
        write(" [");
        printPointData(node, printer);
        write("]");
    }
}

// The label goes through printg() together with the numbers and so shares its 255 characters; the
// point and line overloads below write theirs separately, at any length.
void Debug::print(const char* label, const SBoundingBox& b)
{
    printg("%s{%.*f, %.*f, %.*f, %.*f}\n", label, m_precision, b.minX, m_precision, b.minY, m_precision, b.maxX,
           m_precision, b.maxY);
    flush();
}

void Debug::print(const char* label, const xy& p)
{
    write(label);
    print(p);
    write("\n");
    flush();
}

void Debug::print(const char* label, const line& l)
{
    write(label);
    print(l);
    write("\n");
    flush();
}

void Debug::print(const char* label, double v)
{
    printg("%s%.*f\n", label, m_precision, v);
    flush();
}

void Debug::print(const char* label, int v)
{
    printg("%s%d\n", label, v);
    flush();
}

void Debug::print(const char* label, bool v)
{
    write(label).write(v ? "true" : "false").write("\n");
    flush();
}

void Debug::print(const char* label, CompGeom::Primitives::ESide v)
{
    write(label).write(sideName(v)).write("\n");
    flush();
}

void Debug::print(const char* label, CGI::EIntersectionLocation v)
{
    write(label).write(locationName(v)).write("\n");
    flush();
}

void Debug::print(const char* label, CGI::ELineIntersection v)
{
    write(label).write(intersectionName(v)).write("\n");
    flush();
}

// Only an epsilonDoubleComparer, or a class derived from it, has a value to show here; any other
// comparer is written as "unknown".
void Debug::print(const char* label, const doubleComparer& cmp)
{
    write(label);
    if (const auto* e = dynamic_cast<const epsilonDoubleComparer*>(&cmp))
        printg("radial epsilon = %.*f\n", m_precision, e->epsilon);
    else
        write("unknown\n");
    flush();
}

void Debug::print(const char* label, const LineInfo* ln, bool showAddress, bool showData)
{
    write(label);
    printLine(ln, showAddress, showData);
    write("\n");
    flush();
}

void Debug::print(const char* label, const BlackNode* node, bool showAddress, bool showData)
{
    write(label);
    printPoint(node, showAddress, showData);
    write("\n");
    flush();
}

// The element type picks the unlabelled print(), so one body serves points and lines. A label
// "pts" with an empty range gives "pts []".
template <class It> void Debug::printLineRange(const char* label, It first, It last)
{
    write(label).write(" [");
    for (It it = first; it != last; ++it)
    {
        if (it != first)
            write(", ");
        print(*it);
    }
    write("]\n");
    flush();
}

void Debug::print(const char* label, const std::vector<xy>& points)
{
    printLineRange(label, points.begin(), points.end());
}

void Debug::print(const char* label, const CompGeom::Primitives::CPointSet& points)
{
    printLineRange(label, points.begin(), points.end());
}

void Debug::print(const char* label, const CompGeom::Primitives::CLineSet& lines)
{
    printLineRange(label, lines.begin(), lines.end());
}

void Debug::print(const char* label, const std::vector<line>& lines)
{
    printLineRange(label, lines.begin(), lines.end());
}

void Debug::print(const char* label, const std::list<line>& lines)
{
    printLineRange(label, lines.begin(), lines.end());
}

// Has its own loop because the elements are pointers that may be null or carry data, which
// printLine() handles; addresses are left out.
void Debug::print(const char* label, const LineInfoSet& lines, bool showData)
{
    write(label).write(" [");
    bool first = true;
    for (const LineInfo* ln : lines)
    {
        if (!first)
            write(", ");
        first = false;
        printLine(ln, false, showData);
    }
    write("]\n");
    flush();
}

void Debug::print(const char* label, const BlackNodeSet& points, bool showData)
{
    write(label).write(" [");
    bool first = true;
    for (const BlackNode* n : points)
    {
        if (!first)
            write(", ");
        first = false;
        printPoint(n, false, showData);
    }
    write("]\n");
    flush();
}

void Debug::printErrorHeader(const char* title, const char* file, int line, const char* message)
{
    write("Error");
    if (title != nullptr)
        printg(": %s", title);
    if (file != nullptr && line >= 1)
        printg(" (%s:%d)", file, line);
    else if (file != nullptr)
        printg(" (%s)", file);
    else if (line > 0)
        printg(" (%d)", line);
    if (message != nullptr)
        printg(": %s", message);
    write("\n");
}

// Each section has its own switch and is skipped for a null tree, but the deltas section is always
// written. The title is left out when null.
void Debug::dumpTree(const char* title, const Tree* tree, bool lines, bool points,
                     const CompGeom::Deltas::Deltas* deltas, bool info, bool treeDump, bool treePlot, bool treeSvg,
                     const PMQT::BlackNodeDataPrinter* pointPrinter, const PMQT::LineInfoDataPrinter* linePrinter)
{
    if (m_stream == nullptr)
        return;
    std::ostream& os = *m_stream;
    // The tree dump, the deltas and attached data write to the stream directly, so it is given
    // this object's precision and fixed notation for the time being. The old settings go back at
    // the end; a return added in between would leave the caller's stream changed.
    const std::streamsize oldPrecision = os.precision(m_precision);
    const std::ios::fmtflags oldFlags = os.flags();
    os.setf(std::ios::fixed, std::ios::floatfield);

    if (title != nullptr)
        write("============ ").write(title).write(" ============\n\n");
    if (info && tree != nullptr)
    {
        write("Info:\n");
        printg("%s%d\n", "   Point Count = ", static_cast<int>(tree->pointCount()));
        printg("%s%d\n", "   Line Count  = ", static_cast<int>(tree->lineCount()));
        print("   Region      = ", tree->region());
        // The cast below holds only for a root that is not white, so the extents are left out for
        // a white one.
        if (tree->root()->nodeType() != PMQT::WhiteNodeType)
        {
            const auto* root = static_cast<const PMQT::NonWhiteNode*>(tree->root());
            const xy sw = root->southWest();
            // The root covers a square, so one width serves both axes: south-west (2, 3) with
            // width 8 gives north-east (10, 11).
            print("   North-East  = ", xy(sw.x + root->width(), sw.y + root->width()));
            print("   South-West  = ", sw);
            print("   Width       = ", root->width());
        }
        write("\n");
    }
    if (treeDump && tree != nullptr)
    {
        write("Tree Dump:\n   ");
        // Passes on the precision set above, so coordinates in the dump match those in the lists.
        tree->dump(os, "   ", static_cast<int>(os.precision()), pointPrinter, linePrinter, nullptr);
        write("\n\n");
    }
    if (treePlot && tree != nullptr)
    {
        write("Tree Plot:\n");
        Plotter::Gnuplot gp("Tree Plot");
        tree->plot(&gp, true, true, false, false, false, false, true, false, 0.0);
        gp.write(os);
        write("\n\n");
    }
    if (treeSvg && tree != nullptr)
    {
        write("Tree SVG:\n   ");
        Plotter::SVGplot svg("Tree SVG");
        tree->plot(&svg, true, true, false, false, false, false, true, false, 0.01);
        svg.write(os);
        write("\n\n");
    }
    if (points && tree != nullptr)
    {
        write("Points:\n");
        for (const BlackNode* n : pointsOf(tree))
        {
            write("   ");
            // treeDump also turns on the addresses here and in the line list.
            printPoint(n, treeDump, true, pointPrinter);
            write("\n");
        }
        write("\n");
    }
    if (lines && tree != nullptr)
    {
        write("Lines:\n");
        for (const LineInfo* ln : linesOf(tree))
        {
            write("   ");
            printLine(ln, treeDump, true, linePrinter);
            write("\n");
        }
        write("\n");
    }
    // A missing set of deltas and an empty one are told apart in the output.
    if (deltas == nullptr)
        write("Deltas: Null\n\n");
    else if (deltas->empty())
        write("Deltas: Empty\n\n");
    else
    {
        write("Deltas:\n   ");
        deltas->print(os, "\n   ");
        write("\n\n");
    }
    os.precision(oldPrecision);
    os.flags(oldFlags);
    os.flush();
}

// Writes the tree first and then its rings. The rings must have a tree, since its deltas are read
// without a check.
void Debug::dumpRings(const char* title, const RingsInfo* rings, bool ringPoints, bool lines, bool points, bool info,
                      bool treeDump, bool gnuplotRings, const PMQT::BlackNodeDataPrinter* pointPrinter,
                      const PMQT::LineInfoDataPrinter* linePrinter)
{
    if (m_stream == nullptr || rings == nullptr)
        return;
    dumpTree(title, rings->tree(), lines, points, rings->tree()->deltas(), info, treeDump, false, false, pointPrinter,
             linePrinter);
    if (gnuplotRings)
    {
        Plotter::Gnuplot gp(title != nullptr ? title : "");
        rings->plot(&gp, true, true);
        gp.write(*m_stream);
    }
    write("Rings:\n");
    int i = 0;
    for (const auto& entry : *rings)
    {
        // The first number is a running count from 0, the bracketed one the key the ring is stored
        // under; the keys need not be consecutive.
        printg("   %2d) [%2u]", i++, entry.first);
        const LineInfo* first = entry.second->first();
        // Without ringPoints a ring is shown by its first line alone, and its links are not
        // followed.
        if (!ringPoints)
        {
            if (first == nullptr)
                write(" null\n");
            else
            {
                write(" ");
                printLine(first, false, true, linePrinter);
                write("\n");
            }
            continue;
        }
        if (first == nullptr)
        {
            write(" null\n");
            continue;
        }
        write(" {");
        // Start points met so far. They bound the walk: links that run into a loop bypassing the
        // first line would never return to it, and the first repeated point ends the walk instead.
        CompGeom::Primitives::CPointSet seen;
        const LineInfo* ln = first;
        bool firstItem = true;
        for (;;)
        {
            if (!firstItem)
                write(", ");
            firstItem = false;
            print(ln->m_line.stP1);
            if (!seen.insert(ln->m_line.stP1).second)
            {
                write("Figure 6 at ");
                print(ln->m_line.stP2);
                break;
            }
            // The walk writes the start point of each line, so a closed square A, B, C, D gives
            // those four points, with A not repeated at the end.
            const LineInfo* next = ln->nextLine(true, true);
            if (next == nullptr)
            {
                write("Unexpected end after ");
                print(ln->m_line.stP2);
                break;
            }
            // Tested before stepping on. Otherwise the first line would be visited again and a
            // properly closed ring reported as a repeated point.
            if (next == first)
                break;
            ln = next;
        }
        write("}\n");
    }
    write("\n");
    flush();
}

} // namespace CompGeom::PolygonSetOps
