// Base of the elements that carry their own identifier (attribute "A").
#pragma once

#include "IsoXml/BaseNode.h"

#include <memory>

namespace IsoXml
{
class BaseNodeWithId : public BaseNode
{
public:
    const QString& id() const { return m_id; }
    // Validated against the element's own code; stored as given, never normalised.
    void setId(const QString& id);
    void clearId() { m_id.clear(); }

protected:
    // A copy validates its identifier again; a node with an empty or malformed one cannot be copied.
    template <typename T> static std::unique_ptr<BaseNode> cloneWithId(const T& self)
    {
        auto copy = std::make_unique<T>(self);
        copy->setId(self.id());
        return copy;
    }

private:
    QString m_id;
};
} // namespace IsoXml
