/*
 * Skips an element by counting nodes.
 */
#include "IsoXml/BaseReader.h"

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
BaseReader::~BaseReader() = default;

bool BaseReader::skipByDepth()
{
    // Counts the element already entered. One child gives 1, 2, 1, 0, then the final read moves
    // past.
    int depth = 1;
    while (depth > 0)
    {
        if (!readNext())
        {
            return false;
        }
        const BaseNode* node = current();
        depth += node && node->type() == NodeType::END ? -1 : 1;
    }
    return readNext();
}
} // namespace IsoXml
