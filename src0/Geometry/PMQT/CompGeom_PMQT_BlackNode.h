// A leaf square holding exactly one vertex: the identity of that vertex. It owns the segments that
// start at it; those that end at it or merely cross the square are referenced.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_DarkNode.h"

namespace CompGeom::PMQT
{

// Gives a leaf of the quadtree its vertex, the segments tied to that vertex, and optionally a
// value of a caller's type. The plain node keeps two line sets, one by start and one by end, and
// the orphan test reads both; the searches, collectors and edits are overrides of the general node
// interface, so a tree walk needs no knowledge of the leaf kind. BlackNodeWithData adds the value
// and hooks into printing through printData. Which kind gets built is settled by the factory
// passed around: the base one makes plain leaves, the templated one makes leaves that start with
// its default value.
class BlackNode : public DarkNode
{
public:
    BlackNode(const xy& southWest, double width, const xy& point);
    ~BlackNode() override;

    const xy& point() const { return m_point; }
    // Hands out the set itself, not a copy: an insertion or removal through it changes what
    // isOrphan answers at once, and nothing here is notified.
    LineInfoSet& startingLines() { return m_startingLines; }
    const LineInfoSet& startingLines() const { return m_startingLines; }
    LineInfoSet& endingLines() { return m_endingLines; }
    const LineInfoSet& endingLines() const { return m_endingLines; }

    // Lines that merely cross the square are not counted, so a leaf can be an orphan and still
    // have segments running through it.
    bool isOrphan() const { return m_startingLines.empty() && m_endingLines.empty(); }
    // Lets a holder of a plain BlackNode pointer ask whether a value exists; reaching it still
    // takes a cast to BlackNodeWithData of the right T, as this class has no accessor for it.
    virtual bool hasData() const { return false; }

    // The node that takes an orphan's place: the white node, or a new dark node with its passing lines.
    Node* replacement(bool detach);
    LineInfo* lineTo(const BlackNode* other) const;
    LineInfo* lineTowards(const xy& d) const;
    BlackNode* nextPoint(const BlackNodeMatcher* matcher) const;
    BlackNode* nextPoint(const Region& region, const BlackNodeMatcher* matcher) const;
    BlackNode* previousPoint(const BlackNodeMatcher* matcher) const;
    BlackNode* previousPoint(const Region& region, const BlackNodeMatcher* matcher) const;

    void printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                   const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter) const override;
    bool validate(std::ostream& os) const override;
    bool foreachPoint(BlackNodeHandler* handler) override;
    bool foreachPoint(BlackNodeHandler* handler, const Region& region) override;
    bool foreachLine(LineInfoHandler* handler) override;
    bool foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly) override;
    void collectPoints(BlackNodeSet& out, const BlackNodeMatcher* matcher) override;
    void collectPoints(BlackNodeSet& out, const Region& region, const BlackNodeMatcher* matcher) override;
    // Adds nothing although the class derives from DarkNode, so leaves with a vertex stay out of
    // the collected set.
    void collectDarkNodes(DarkNodeSet&) override {}
    LineInfo* findAnyLine(const LineInfoMatcher* matcher) override;
    void collectLines(LineInfoSet& out, const LineInfoMatcher* matcher) override;
    void collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher, bool startsOnly) override;
    void collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering, LineInfoSet* crossing,
                               const LineInfoMatcher* matcher) override;
    bool hasPoint() const override { return true; }
    bool hasLines() const override;
    bool nearestPointTo(const xy& p, BlackNode*& best, double& bestDist2) override;
    bool nearestPointTo(const line& s, BlackNode*& best, double& bestDist2) override;
    void nearestLineTo(NearestLineArgs* args) override;
    void firstLineAlong(FirstLineArgs* args) override;
    bool foreachLineAlong(ERay ray, const xy& p, LineInfoHandler* handler) override;
    LineInfo* findLine(const doubleComparer& cmp, const line& s, bool eitherDirection) override;
    BlackNode* findPoint(const doubleComparer& cmp, const xy& p) override;
    void collectPoints(const doubleComparer& cmp, const xy& p, BlackNodeSet& out) override;
    void collectLines(const doubleComparer& cmp, const xy& p, LineInfoSet& out, bool endsToo) override;
    bool findLine(const doubleComparer& cmp, const line& s, LineInfo*& found, bool skipSame, bool skipReversed,
                  bool skipSharedEnd) override;
    bool collectLines(const doubleComparer& cmp, const line& s, LineInfoSet& out, bool skipSame, bool skipReversed,
                      bool skipSharedEnd) override;
    bool findPoint(const doubleComparer& cmp, const line& s, BlackNode*& found, bool skipEnds, bool skipLone,
                   bool skipLinked) override;
    bool collectPoints(const doubleComparer& cmp, const line& s, BlackNodeSet& out, bool skipEnds, bool skipLone,
                       bool skipLinked) override;
    double extremeCoordinate(bool xAxis, bool maximum, double current) const override;
    Node* removeOrphans(int& count) override;
    Node* insertLine(LineInfo* ln) override;
    // The same, on a line's walk down, which found the square not apart from the line.
    Node* insertLine(LineInfo* ln, const LineProbe& probe);
    Node* insertPoint(BlackNode* node) override;
    Node* removeLine(const LineInfo* ln, bool dropOrphans) override;

protected:
    // Prints " +-Data: " and the value for leaves that carry one.
    virtual void printData(std::ostream&, const char*, const BlackNodeDataPrinter*) const {}

private:
    bool pointOnSegment(const doubleComparer& cmp, const line& s, bool skipEnds, bool skipLone, bool skipLinked) const;

    xy m_point;
    LineInfoSet m_startingLines;
    LineInfoSet m_endingLines;
};

template <class T> class BlackNodeWithData : public BlackNode
{
public:
    // The value is copied into the node, so T must be copyable and later changes to the caller's
    // object don't reach it.
    BlackNodeWithData(const xy& southWest, double width, const xy& point, const T& value)
        : BlackNode(southWest, width, point), m_data(value)
    {
    }
    bool hasData() const override { return true; }
    T& data() { return m_data; }
    const T& data() const { return m_data; }

protected:
    void printData(std::ostream& os, const char* prefix, const BlackNodeDataPrinter* printer) const override
    {
        os << prefix << " +-Data: ";
        // The null test must come first, since print is called through the pointer. A printer that
        // returns false hands over to printDataValue, and whatever it had already written stays on
        // the line.
        if (printer == nullptr || !printer->print(os, this))
            printDataValue(os, m_data, "[?]");
        os << std::endl;
    }

private:
    T m_data;
};

class BlackNodeFactory
{
public:
    virtual ~BlackNodeFactory() = default;
    // The caller receives a raw pointer from new and has to see to its deletion.
    virtual BlackNode* create(const xy& southWest, double width, const xy& point) const
    {
        return new BlackNode(southWest, width, point);
    }
};

template <class T> class BlackNodeWithDataFactory : public BlackNodeFactory
{
public:
    explicit BlackNodeWithDataFactory(const T& defaultData) : m_defaultData(defaultData) {}
    BlackNode* create(const xy& southWest, double width, const xy& point) const override
    {
        return new BlackNodeWithData<T>(southWest, width, point, m_defaultData);
    }

    // Read afresh by every create call. With T as int and a default of 7, two created nodes hold 7
    // each; setting this to 9 leaves them alone and gives 9 to the next one.
    T m_defaultData;
};

} // namespace CompGeom::PMQT
