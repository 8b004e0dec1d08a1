// Identified nodes by normalised identifier. The registry owns what it holds; find() only lends.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

#include <QString>

#include <map>
#include <memory>

namespace IsoXml
{
class IdRegistry
{
public:
    IdRegistry() = default;
    ~IdRegistry();
    IdRegistry(const IdRegistry&) = delete;
    IdRegistry& operator=(const IdRegistry&) = delete;

    // Takes the node when it returns true; a refused node stays with the caller.
    bool add(BaseNodeWithId* node);
    BaseNodeWithId* find(const QString& id) const;
    bool contains(const QString& id) const;
    std::unique_ptr<BaseNodeWithId> take(const QString& id);
    bool remove(const QString& id);
    // Removes the entry only when it holds this very node; a node the registry never took is
    // left to its owner.
    // deleteNode false hands the node back to the caller.
    bool remove(BaseNodeWithId* node, bool deleteNode);
    // deleteNodes false hands every node back to whoever keeps a pointer to it.
    void clear(bool deleteNodes);
    int size() const { return int(m_nodes.size()); }

private:
    std::map<QString, std::unique_ptr<BaseNodeWithId>> m_nodes;
};
} // namespace IsoXml
