// Base of every task-data node: its line number, its virtual operations and the typed attribute
// readers, writers and checks that the element classes build on.
#pragma once

#include "IsoXml/NodeTypes.h"

#include <QDateTime>
#include <QString>
#include <QXmlStreamAttributes>

#include <memory>

namespace IsoXml
{
// A numeric attribute value with its presence flag.
template <typename T> struct Opt
{
    T value{};
    bool present = false;

    void reset()
    {
        value = T{};
        present = false;
    }
    bool operator==(const Opt&) const = default;
};

class BaseNode
{
public:
    BaseNode() = default;
    virtual ~BaseNode() = default;

    virtual int type() const = 0;
    // A copy of the node, owned by the caller.
    virtual std::unique_ptr<BaseNode> clone() const = 0;
    virtual void declareChildren(ChildrenMap& children) const = 0;
    virtual void readAttributes(const QXmlStreamAttributes& attrs) = 0;
    virtual void writeAttributes(QXmlStreamAttributes& attrs) const = 0;

    int lineNumber() const { return m_lineNumber; }
    void setLineNumber(int line) { m_lineNumber = line; }

protected:
    // An element's attribute table reads and writes through the typed helpers below.
    template <class N> friend class AttributeTable;

    BaseNode(const BaseNode&) = default;
    BaseNode& operator=(const BaseNode&) = default;

    // Readers: a missing optional attribute returns false (or empty/null) and leaves out unchanged.
    bool readInt(int& out, const QXmlStreamAttributes& attrs, const QString& name, bool required) const;
    bool readUInt(unsigned& out, const QXmlStreamAttributes& attrs, const QString& name, bool required) const;
    bool readDouble(double& out, const QXmlStreamAttributes& attrs, const QString& name, bool required) const;
    bool readHex(int& out, const QXmlStreamAttributes& attrs, const QString& name, bool required) const;
    QString readString(const QXmlStreamAttributes& attrs, const QString& name, bool required) const;
    QDateTime readDate(const QXmlStreamAttributes& attrs, const QString& name, bool required) const;
    QDateTime readDuration(const QXmlStreamAttributes& attrs, const QString& name, bool required) const;
    bool isVariableEntry(const QXmlStreamAttributes& attrs, const QString& name) const;

    // Writers: append at most one attribute; a value that is not valid is left out unless required.
    void writeInt(QXmlStreamAttributes& attrs, const QString& name, int value, bool valid, bool required) const;
    void writeUInt(QXmlStreamAttributes& attrs, const QString& name, unsigned value, bool valid, bool required) const;
    void writeDouble(QXmlStreamAttributes& attrs, const QString& name, double value, bool valid, bool required) const;
    void writeHex(QXmlStreamAttributes& attrs, const QString& name, int value, bool valid, bool required,
                  bool withPrefix) const;
    void writeString(QXmlStreamAttributes& attrs, const QString& name, const QString& value, bool required) const;
    void writeDate(QXmlStreamAttributes& attrs, const QString& name, const QDateTime& value, bool required) const;
    void writeDuration(QXmlStreamAttributes& attrs, const QString& name, const QDateTime& value, bool required) const;
    void writeVariableEntry(QXmlStreamAttributes& attrs, const QString& name) const;

    // Checks: raise on failure.
    void checkRange(const QString& label, int value, int min, int max) const;
    void checkRange(const QString& label, unsigned value, unsigned min, unsigned max) const;
    void checkRange(const QString& label, double value, double min, double max) const;
    void checkMaxLength(const QString& label, const QString& value, int maxLength) const;
    void checkAttributeLetters(const QXmlStreamAttributes& attrs, char lastLetter) const;
    void checkNoAttributes(const QXmlStreamAttributes& attrs) const;
    void checkIdentifier(const QString& label, const QString& id, int prefixType, bool emptyAllowed) const;

    // Message with the node's code and line number as %1 and %2, the given values from %3 on.
    [[noreturn]] void raiseNodeError(const QString& pattern, const QStringList& args = {}) const;

    // Setter helpers of the element classes: check, then store.
    void setLimitedString(QString& field, const QString& value, const QString& label, int maxLength) const;
    void setReference(QString& field, const QString& value, const QString& label, int refType) const;
    void setIntInRange(Opt<int>& field, int value, const QString& label, int min, int max) const;
    void setUIntInRange(Opt<unsigned>& field, unsigned value, const QString& label, unsigned min, unsigned max) const;
    void setDoubleInRange(Opt<double>& field, double value, const QString& label, double min, double max) const;
    void setEnumeration(int& field, int value, const QString& label, int count) const;
    // A referenced file's name becomes part of a path, so only the fixed form (a regular
    // expression matched whole) is let through; emptyMessage is raised for an empty name.
    void setFixedFormFileName(QString& field, const QString& name, const QString& pattern,
                              const QString& emptyMessage) const;

private:
    int m_lineNumber = 0;
};

// A copy typed as the node's own class.
template <class N> std::unique_ptr<N> cloneAs(const N& node)
{
    return std::unique_ptr<N>(static_cast<N*>(node.clone().release()));
}
} // namespace IsoXml
