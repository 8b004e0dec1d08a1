#include "IsoXml/BaseReader.h"

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
BaseReader::~BaseReader()
{
    delete m_current;
}

void BaseReader::setCurrent(BaseNode* node)
{
    if (node != m_current)
    {
        delete m_current;
        m_current = node;
    }
}

bool BaseReader::skipByDepth()
{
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
