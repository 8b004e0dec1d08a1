#include "IsoXml/IdRegistry.h"

#include "IsoXml/BaseNodeWithId.h"
#include "IsoXml/NodeTypes.h"

namespace IsoXml
{
IdRegistry::~IdRegistry()
{
    clear(true);
}

bool IdRegistry::add(BaseNodeWithId* node)
{
    if (!node)
    {
        return false;
    }
    const QString key = normalizeId(node->id());
    if (m_nodes.contains(key))
    {
        return false;
    }
    m_nodes.insert(key, node);
    return true;
}

BaseNodeWithId* IdRegistry::find(const QString& id) const
{
    return m_nodes.value(normalizeId(id), nullptr);
}

bool IdRegistry::contains(const QString& id) const
{
    return m_nodes.contains(normalizeId(id));
}

BaseNodeWithId* IdRegistry::take(const QString& id)
{
    return m_nodes.take(normalizeId(id));
}

bool IdRegistry::remove(const QString& id)
{
    BaseNodeWithId* node = m_nodes.take(normalizeId(id));
    if (!node)
    {
        return false;
    }
    delete node;
    return true;
}

bool IdRegistry::remove(BaseNodeWithId* node, bool deleteNode)
{
    if (!node)
    {
        return false;
    }
    const QString key = normalizeId(node->id());
    const auto it = m_nodes.find(key);
    // Another node under the same key belongs to the registry, not to this caller: leave it.
    if (it == m_nodes.end() || it.value() != node)
    {
        return false;
    }
    m_nodes.erase(it);
    if (deleteNode)
    {
        delete node;
    }
    return true;
}

void IdRegistry::clear(bool deleteNodes)
{
    if (deleteNodes)
    {
        qDeleteAll(m_nodes);
    }
    m_nodes.clear();
}
} // namespace IsoXml
