// The inner node of the PM quadtree: four quadrants, never null (an empty one is the shared white
// node). Child index: 0 north-east, 1 north-west, 2 south-east, 3 south-west.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_NonWhiteNode.h"

#include <array>

namespace CompGeom::PMQT
{

class GreyNode : public NonWhiteNode
{
public:
    GreyNode(const xy& southWest, double width) : NonWhiteNode(southWest, width, GreyNodeType)
    {
        static_assert(WhiteNodeType == 0, "a new grey node's quadrant kinds start at zero");
    }
    ~GreyNode() override;
    GreyNode(const GreyNode&) = delete;
    GreyNode& operator=(const GreyNode&) = delete;

    Node* child(int index) const;
    // The kind of a quadrant's node, kept here so that walks deciding on a child need not read it.
    NodeType childType(int index) const
    {
        return static_cast<NodeType>((m_bits >> (kChildTypesShift + 2 * index)) & 3u);
    }
    bool setChild(int index, Node* node);
    // The quadrant of a square split at (mx, my) that p goes to, and that quadrant's south-west
    // corner: the arithmetic of every descent, shared with a split that makes its nodes as it goes.
    static int quadrantAt(double mx, double my, const xy& p)
    {
        const bool south = bAtOrBelowSplit(p.y, my);
        const bool west = bAtOrBelowSplit(p.x, mx);
        if (south)
            return west ? 3 : 2; // SW : SE
        return west ? 1 : 0;     // NW : NE
    }
    static xy quadrantCorner(const xy& sw, double mx, double my, int index)
    {
        return xy((index & 1) != 0 ? sw.x : mx, (index & 2) != 0 ? sw.y : my);
    }
    // Inline: line insertions and removals ask it for every quadrant on their way down.
    xy childSouthWest(int index) const
    {
        const double h = m_width / 2.0;
        return quadrantCorner(m_southWest, m_southWest.x + h, m_southWest.y + h, index);
    }
    int indexOf(const Node* node) const;
    // Inline: every descent asks it once a level.
    int childIndexFor(const xy& p) const
    {
        const double h = m_width / 2.0;
        return quadrantAt(m_southWest.x + h, m_southWest.y + h, p);
    }
    Node* coalesce();
    // Puts a node into a quadrant still empty of a grey node a split is making: nothing to replace.
    void fillEmpty(int index, NonWhiteNode* node);

    BlackNode* firstPointBelow(const BlackNodeMatcher* matcher) const;
    BlackNode* lastPointBelow(const BlackNodeMatcher* matcher) const;
    BlackNode* firstPointBelow(const Region& region, const BlackNodeMatcher* matcher) const;
    BlackNode* lastPointBelow(const Region& region, const BlackNodeMatcher* matcher) const;
    BlackNode* findNextPoint(const Node* fromChild, const BlackNodeMatcher* matcher) const;
    BlackNode* findPreviousPoint(const Node* fromChild, const BlackNodeMatcher* matcher) const;
    BlackNode* findNextPoint(const Node* fromChild, const Region& region, const BlackNodeMatcher* matcher) const;
    BlackNode* findPreviousPoint(const Node* fromChild, const Region& region, const BlackNodeMatcher* matcher) const;

    // Brings the nodes a removal of ln from this node, their lowest shared one, walks into the
    // caches: both ways down to the vertices, from the top and from the leaves at once, so that
    // the dependent reads of the two halves overlap, and the leaves the line crosses on the way.
    void fetchLineWays(const LineInfo* ln) const;

    bool nearestLeafExcept(const xy& p, double& bestDist2, NonWhiteNode*& best, const Node* except);
    void nearestLineToExcept(NearestLineArgs* args, const Node* except);

    void printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                   const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter) const override;
    bool validate(std::ostream& os) const override;
    bool foreachPoint(BlackNodeHandler* handler) override;
    bool foreachPoint(BlackNodeHandler* handler, const Region& region) override;
    bool foreachLine(LineInfoHandler* handler) override;
    bool foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly) override;
    void collectPoints(BlackNodeSet& out, const BlackNodeMatcher* matcher) override;
    void collectPoints(BlackNodeSet& out, const Region& region, const BlackNodeMatcher* matcher) override;
    void collectDarkNodes(DarkNodeSet& out) override;
    void collectGreyNodes(GreyNodeSet& out) override;
    LineInfo* findAnyLine(const LineInfoMatcher* matcher) override;
    void collectLines(LineInfoSet& out, const LineInfoMatcher* matcher) override;
    void collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher, bool startsOnly) override;
    void collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering, LineInfoSet* crossing,
                               const LineInfoMatcher* matcher) override;
    bool hasPoint() const override;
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
    NonWhiteNode* leafAt(const xy& p) override;
    bool nearestLeaf(const xy& p, double& bestDist2, NonWhiteNode*& best) override;
    Node* insertLine(LineInfo* ln) override;
    Node* insertPoint(BlackNode* node) override;
    Node* removeLine(const LineInfo* ln, bool dropOrphans) override;

private:
    // A line's filing and removal below the node they start at: the line's probe is made once, and
    // each child's kind, known from its slot, picks its code without a virtual call.
    Node* insertLineBelow(LineInfo* ln, const LineProbe& probe);
    // The quadrants not apart from the line's box, as bits by child index.
    unsigned reachedQuadrants(const LineProbe& probe) const;
    Node* removeLineBelow(const LineInfo* ln, const LineProbe& probe, bool dropOrphans);
    bool nearestLeafWalk(const xy& p, double& bestDist2, NonWhiteNode*& best, const Node* except);
    bool mayBeNear(int i, const xy& p, double dist2) const;
    // The four occupants in child order, for the walks over all of them.
    std::array<Node*, 4> children() const
    {
        return {m_children[0].get(), m_children[1].get(), m_children[2].get(), m_children[3].get()};
    }

    void setChildType(int index, NodeType type)
    {
        const int shift = kChildTypesShift + 2 * index;
        m_bits = (m_bits & ~(uint64_t(3) << shift)) | (static_cast<uint64_t>(type) << shift);
    }

    NodeSlot m_children[4];
};

} // namespace CompGeom::PMQT
