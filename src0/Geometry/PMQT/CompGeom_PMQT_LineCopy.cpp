// The copy of every line's coordinates in tree order. A tree that grew edit by edit has its nodes
// scattered over the heap, and a plain depth-first walk waits on memory at nearly every node. Here
// grey nodes come off an explicit stack and are asked for as soon as their parent names them, and
// the black leaves the walk reaches pass through a short queue, then their lines through another:
// by the time an entry leaves its queue its memory has arrived. The order is the walk's own.
#include "Geometry/PMQT/CompGeom_PMQT_Prefetch.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <array>
#include <vector>

namespace CompGeom::PMQT
{

namespace
{

template <class T, std::size_t N> class Ring
{
public:
    bool full() const { return m_count == N; }
    bool empty() const { return m_count == 0; }
    void push(T v)
    {
        m_items[(m_first + m_count) % N] = v;
        ++m_count;
    }
    T pop()
    {
        T v = m_items[m_first];
        m_first = (m_first + 1) % N;
        --m_count;
        return v;
    }

private:
    std::array<T, N> m_items{};
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};

class LineCopy
{
public:
    explicit LineCopy(std::vector<line>& out) : m_out(out) {}

    void run(Node* root)
    {
        struct Entry
        {
            Node* node;
            NodeType type;
        };
        std::vector<Entry> stack;
        stack.reserve(128);
        stack.push_back({root, root->nodeType()});
        while (!stack.empty())
        {
            const Entry e = stack.back();
            stack.pop_back();
            if (e.type == BlackNodeType)
            {
                takeBlack(static_cast<BlackNode*>(e.node));
                continue;
            }
            if (e.type != GreyNodeType)
                continue;
            // Quadrants go on the stack last first, so that they come off in child order. Only grey
            // and black ones can hold a line's start.
            const GreyNode* g = static_cast<const GreyNode*>(e.node);
            for (int i = 3; i >= 0; --i)
            {
                const NodeType t = g->childType(i);
                if (t != GreyNodeType && t != BlackNodeType)
                    continue;
                Node* c = g->child(i);
                if (t == GreyNodeType)
                    vPrefetchNode(c, t);
                else
                    vPrefetch(&static_cast<const BlackNode*>(c)->startingLines());
                stack.push_back({c, t});
            }
        }
        while (!m_blacks.empty())
            openBlack();
        while (!m_lines.empty())
            m_out.push_back(m_lines.pop()->m_line);
    }

private:
    void takeBlack(BlackNode* b)
    {
        if (m_blacks.full())
            openBlack();
        m_blacks.push(b);
    }

    void openBlack()
    {
        const BlackNode* b = m_blacks.pop();
        for (LineInfo* ln : b->startingLines())
        {
            vPrefetch(&ln->m_line);
            if (m_lines.full())
                m_out.push_back(m_lines.pop()->m_line);
            m_lines.push(ln);
        }
    }

    std::vector<line>& m_out;
    Ring<BlackNode*, 8> m_blacks;
    Ring<LineInfo*, 16> m_lines;
};

} // namespace

void Tree::copyLines(std::vector<line>& out) const
{
    out.reserve(out.size() + m_lineCount);
    if (m_lineCount != 0)
        LineCopy(out).run(m_root.get());
}

} // namespace CompGeom::PMQT
