// Identified nodes by normalised identifier. The registry owns what it holds.
#pragma once

#include <QMap>
#include <QString>

namespace IsoXml
{
class BaseNodeWithId;

class IdRegistry
{
public:
    IdRegistry() = default;
    ~IdRegistry();
    IdRegistry(const IdRegistry&) = delete;
    IdRegistry& operator=(const IdRegistry&) = delete;

    bool add(BaseNodeWithId* node);
    BaseNodeWithId* find(const QString& id) const;
    bool contains(const QString& id) const;
    BaseNodeWithId* take(const QString& id);
    bool remove(const QString& id);
    // Removes the entry only when it holds this very node; a node the registry never took is
    // left to its owner.
    bool remove(BaseNodeWithId* node, bool deleteNode);
    void clear(bool deleteNodes);
    int size() const { return int(m_nodes.size()); }

private:
    QMap<QString, BaseNodeWithId*> m_nodes;
};
} // namespace IsoXml
