// A leaf square crossed by segments but holding no vertex.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_NonWhiteNode.h"

namespace CompGeom::PMQT
{

class DarkNode : public NonWhiteNode
{
public:
    DarkNode(const xy& southWest, double width) : NonWhiteNode(southWest, width, DarkNodeType) {}
    ~DarkNode() override;
    DarkNode(const DarkNode&) = delete;
    DarkNode& operator=(const DarkNode&) = delete;

    LineInfoSet& passingLines() { return m_passingLines; }
    const LineInfoSet& passingLines() const { return m_passingLines; }

    void printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                   const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter) const override;
    bool validate(std::ostream& os) const override;
    bool foreachPoint(BlackNodeHandler*) override { return true; }
    bool foreachPoint(BlackNodeHandler*, const Region&) override { return true; }
    bool foreachLine(LineInfoHandler*) override { return true; }
    bool foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly) override;
    void collectPoints(BlackNodeSet&, const BlackNodeMatcher*) override {}
    void collectPoints(BlackNodeSet&, const Region&, const BlackNodeMatcher*) override {}
    void collectDarkNodes(DarkNodeSet& out) override;
    void collectGreyNodes(GreyNodeSet&) override {}
    LineInfo* findAnyLine(const LineInfoMatcher* matcher) override;
    void collectLines(LineInfoSet&, const LineInfoMatcher*) override {}
    void collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher, bool startsOnly) override;
    void collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering, LineInfoSet* crossing,
                               const LineInfoMatcher* matcher) override;
    bool hasPoint() const override { return false; }
    bool hasLines() const override { return true; }
    bool nearestPointTo(const xy&, BlackNode*&, double&) override { return false; }
    bool nearestPointTo(const line&, BlackNode*&, double&) override { return false; }
    void nearestLineTo(NearestLineArgs* args) override;
    void firstLineAlong(FirstLineArgs* args) override;
    bool foreachLineAlong(ERay ray, const xy& p, LineInfoHandler* handler) override;
    LineInfo* findLine(const doubleComparer& cmp, const line& s, bool eitherDirection) override;
    BlackNode* findPoint(const doubleComparer&, const xy&) override { return nullptr; }
    void collectPoints(const doubleComparer&, const xy&, BlackNodeSet&) override {}
    void collectLines(const doubleComparer& cmp, const xy& p, LineInfoSet& out, bool endsToo) override;
    bool findLine(const doubleComparer& cmp, const line& s, LineInfo*& found, bool skipSame, bool skipReversed,
                  bool skipSharedEnd) override;
    bool collectLines(const doubleComparer& cmp, const line& s, LineInfoSet& out, bool skipSame, bool skipReversed,
                      bool skipSharedEnd) override;
    bool findPoint(const doubleComparer&, const line&, BlackNode*&, bool, bool, bool) override { return false; }
    bool collectPoints(const doubleComparer&, const line&, BlackNodeSet&, bool, bool, bool) override { return false; }
    double extremeCoordinate(bool, bool, double current) const override { return current; }
    Node* removeOrphans(int&) override { return this; }
    NonWhiteNode* leafAt(const xy& p) override;
    bool nearestLeaf(const xy& p, double& bestDist2, NonWhiteNode*& best) override;
    Node* insertLine(LineInfo* ln) override;
    // The same, on a line's walk down, which found the square not apart from the line.
    Node* insertLine(LineInfo* ln, const LineProbe& probe);
    Node* insertPoint(BlackNode* node) override;
    Node* removeLine(const LineInfo* ln, bool dropOrphans) override;

    // Helpers over one line list, shared with the black leaf.
    static bool rayWalk(ERay ray, const LineInfoSet& lines, const xy& p, LineInfoHandler* handler);
    static LineInfo* findEqualLine(const LineInfoSet& lines, const doubleComparer& cmp, const line& s,
                                   bool eitherDirection);
    static void collectLinesAt(const LineInfoSet& lines, const doubleComparer& cmp, const xy& p, LineInfoSet& out,
                               bool endsToo);
    static bool isMeetingHit(const doubleComparer& cmp, const line& s, const LineInfo* ln, bool skipSame,
                             bool skipReversed, bool skipSharedEnd);
    // The same, answered from the memo of the walk under way on this thread when there is one.
    static bool isMeetingHitOnWalk(const doubleComparer& cmp, const line& s, const LineInfo* ln, bool skipSame,
                                   bool skipReversed, bool skipSharedEnd);

    // While one lives on a thread, isMeetingHitOnWalk remembers its answers by line: a line lies in
    // every leaf along it, and a segment walk would test it again in each. The tree makes one around
    // a single walk, in which the segment, the comparer and the flags stay the same and nothing is
    // added or removed. A line beyond the memo's room is simply tested again.
    class MeetingMemo
    {
    public:
        MeetingMemo();
        ~MeetingMemo();
        MeetingMemo(const MeetingMemo&) = delete;
        MeetingMemo& operator=(const MeetingMemo&) = delete;

    private:
        friend class DarkNode;
        static constexpr int kRoom = 48;
        const LineInfo* m_lines[kRoom];
        bool m_hits[kRoom];
        int m_count = 0;
        MeetingMemo* m_outer;
    };
    static void classifyMigrating(const LineInfoSet& lines, const Region& region, LineInfoSet* leaving,
                                  LineInfoSet* entering, LineInfoSet* crossing, const LineInfoMatcher* matcher);
    // Region walks over one list: every line (all), or those meeting the window.
    static bool visitLines(const LineInfoSet& lines, const Region& region, bool all, LineInfoHandler* handler);
    static void collectLinesIn(const LineInfoSet& lines, const Region& region, bool all, const LineInfoMatcher* matcher,
                               LineInfoSet& out);
    static void printLines(std::ostream& os, const LineInfoSet& lines, const char* prefix,
                           const LineInfoDataPrinter* linePrinter);

protected:
    // For the black leaf, which keeps its own node type.
    DarkNode(const xy& southWest, double width, NodeType type) : NonWhiteNode(southWest, width, type) {}
    bool validatePassing(std::ostream& os, const char* kind) const;

    LineInfoSet m_passingLines;
};

} // namespace CompGeom::PMQT
