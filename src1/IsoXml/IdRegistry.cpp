/*
 * Keeps identified nodes in a map whose keys come from normalizeId(), so differently padded forms
 * of an identifier meet in one entry. Ownership enters through add() and leaves through take(),
 * remove() or clear(). Methods that look up by identifier raise an exception when it has fewer
 * than 4 characters.
 */
#include "IsoXml/IdRegistry.h"

#include "IsoXml/BaseNodeWithId.h"
#include "IsoXml/NodeTypes.h"

namespace IsoXml
{
IdRegistry::~IdRegistry() = default;

bool IdRegistry::add(BaseNodeWithId* node)
{
    if (!node)
    {
        return false;
    }
    const QString key = normalizeId(node->id());
    // "PFD1" and "PFD01" both become "PFD00000000001", so the second one is refused.
    if (m_nodes.count(key) != 0)
    {
        return false;
    }
    m_nodes.emplace(key, std::unique_ptr<BaseNodeWithId>(node));
    return true;
}

BaseNodeWithId* IdRegistry::find(const QString& id) const
{
    const auto it = m_nodes.find(normalizeId(id));
    return it == m_nodes.end() ? nullptr : it->second.get();
}

bool IdRegistry::contains(const QString& id) const
{
    return m_nodes.count(normalizeId(id)) != 0;
}

std::unique_ptr<BaseNodeWithId> IdRegistry::take(const QString& id)
{
    const auto it = m_nodes.find(normalizeId(id));
    if (it == m_nodes.end())
    {
        return nullptr;
    }
    std::unique_ptr<BaseNodeWithId> node = std::move(it->second);
    m_nodes.erase(it);
    return node;
}

bool IdRegistry::remove(const QString& id)
{
    // The taken node is a temporary here and is deleted when the statement ends.
    return take(id) != nullptr;
}

bool IdRegistry::remove(BaseNodeWithId* node, bool deleteNode)
{
    if (!node)
    {
        return false;
    }
    // Uses the identifier the node has now, which must still normalise to the key it was added
    // under.
    const auto it = m_nodes.find(normalizeId(node->id()));
    // Another node under the same key belongs to the registry, not to this caller: leave it.
    if (it == m_nodes.end() || it->second.get() != node)
    {
        return false;
    }
    std::unique_ptr<BaseNodeWithId> held = std::move(it->second);
    m_nodes.erase(it);
    if (!deleteNode)
    {
        (void)held.release();
    }
    return true;
}

void IdRegistry::clear(bool deleteNodes)
{
    // Release first, because clearing the map deletes whatever its pointers still hold.
    if (!deleteNodes)
    {
        for (auto& entry : m_nodes)
        {
            (void)entry.second.release();
        }
    }
    m_nodes.clear();
}
} // namespace IsoXml
