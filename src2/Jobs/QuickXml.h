// A tree over Qt's stream reader and writer, for code that wants the whole document in memory.
//
// An element owns its children. Nodes change hands as std::unique_ptr: a detached node goes in as
// one and comes out of removeChild/takeChild as one. A node that already sits in a tree can also be
// moved by reference; it is taken out of its old element first.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace QuickXml
{
class Element;

class BaseNode
{
public:
    enum Kind
    {
        CommentNode = 0,
        TextNode = 1,
        ElementNode = 2
    };

    BaseNode() = default;
    BaseNode(const BaseNode&) = delete;
    BaseNode& operator=(const BaseNode&) = delete;
    // A node destroyed while still in a list leaves the list first.
    virtual ~BaseNode();

    virtual int nodeType() const = 0;
    virtual bool equals(const BaseNode* other) const = 0;
    virtual QString toString() const;

    // Only for the element operations: attaching to a parent (which must not close a loop) or,
    // with null, detaching.
    bool setParent(Element* parent);
    Element* parent() const { return m_parent; }

    void setLineNumber(int lineNumber);
    int lineNumber() const { return m_lineNumber; }

private:
    Element* m_parent = nullptr;
    int m_lineNumber = 0;
};

class MessageNode : public BaseNode
{
public:
    explicit MessageNode(const QString& text = QString()) : m_text(text) {}

    bool equals(const BaseNode* other) const override;
    QString toString() const override;

    void setText(const QString& text) { m_text = text; }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

class Text : public MessageNode
{
public:
    using MessageNode::MessageNode;
    int nodeType() const override { return TextNode; }
};

class Comment : public MessageNode
{
public:
    using MessageNode::MessageNode;
    int nodeType() const override { return CommentNode; }
};

class Element : public BaseNode
{
public:
    Element() = default;
    explicit Element(const QString& name) : m_name(name) {}
    ~Element() override;

    int nodeType() const override { return ElementNode; }
    bool equals(const BaseNode* other) const override;
    QString toString() const override;

    bool setName(const QString& name);
    const QString& name() const { return m_name; }

    // A key that is there keeps its place; a new one goes last.
    bool setAttribute(const QString& key, const QString& value);
    // Null when the key is absent.
    QString attribute(const QString& key) const;
    bool hasAttribute(const QString& key) const;
    int attributeCount() const { return int(m_attributeKeys.size()); }
    const QString& attributeKey(int index) const;
    const QString& attributeValue(int index) const;
    void setAttributeValue(int index, const QString& value);
    // An index outside the list is ignored.
    void removeAttribute(int index);
    bool removeAttribute(const QString& key);

    int childCount() const { return int(m_children.size()); }
    // Null for an empty slot.
    BaseNode* child(int index) const;
    int indexOfChild(const BaseNode* node) const;
    bool hasChild(const BaseNode* node) const { return indexOfChild(node) >= 0; }

    // The node that held the slot is detached and handed to *displaced, or destroyed when no
    // displaced is given. A null node leaves the slot empty.
    bool setChild(int index, std::unique_ptr<BaseNode> node, std::unique_ptr<BaseNode>* displaced = nullptr);
    // Moves a node that belongs to an element (this one or another) into the slot.
    bool setChild(int index, BaseNode& nodeInATree, std::unique_ptr<BaseNode>* displaced = nullptr);
    bool appendChild(std::unique_ptr<BaseNode> node);
    bool appendChild(BaseNode& nodeInATree);
    // Before the index; the index may be childCount() to append.
    bool insertChild(int index, std::unique_ptr<BaseNode> node);
    bool insertChild(int index, BaseNode& nodeInATree);
    // The first slot holding the node goes; the node comes back detached, null when it was not here.
    std::unique_ptr<BaseNode> removeChild(const BaseNode* node);
    std::unique_ptr<BaseNode> takeChild(int index);

    // The text of a single text child, else empty.
    QString text() const;
    bool isTextOnly() const;

    static std::unique_ptr<Element> createTextElement(const QString& name, const QString& text);

private:
    friend class BaseNode;
    // A child being destroyed from outside gives up its slot without being destroyed again.
    void forgetDestroyedChild(const BaseNode* node);
    bool indexIsValid(int index) const { return index >= 0 && index < childCount(); }

    QString m_name;
    QStringList m_attributeKeys;
    QStringList m_attributeValues;
    std::vector<std::unique_ptr<BaseNode>> m_children;
};

// Builds one tree from the top down; owns it until takeRoot.
class Generator
{
public:
    Generator() = default;
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator();

    bool startRoot(const QString& name);
    // The attribute is set only when both key and value are given.
    bool startElement(const QString& name, const QString& key = QString(), const QString& value = QString());
    bool setAttribute(const QString& key, const QString& value);
    bool addText(const QString& text);
    bool addComment(const QString& text);
    bool addNode(std::unique_ptr<BaseNode> node);
    bool endElement();

    bool addElement(const QString& name);
    bool addElement(const QString& name, const QString& text);
    bool addElement(const QString& name, const QString& key, const QString& value);
    bool addElement(const QString& name, const QString& key, const QString& value, const QString& text);
    bool addElement(const QString& name, const QString& key1, const QString& value1, const QString& key2,
                    const QString& value2, const QString& text);

    Element* root() const { return m_root.get(); }
    Element* current() const { return m_current; }
    std::unique_ptr<Element> takeRoot();
    void clear();

private:
    bool addElementWith(const QString& name, const QStringList& keysAndValues, const QString* text);

    std::unique_ptr<Element> m_root;
    Element* m_current = nullptr;
};

// Turns an XML stream into a tree. A malformed or cut-off document gives null and a line on
// standard output, never a stop.
class Reader
{
public:
    static std::unique_ptr<Element> read(QXmlStreamReader* xml);
    static std::unique_ptr<Element> read(QIODevice* device);
    static std::unique_ptr<Element> readString(const QString& xmlText);
    static std::unique_ptr<Element> readFile(const QString& fileName);

    // The root element with its attributes, without its content.
    static std::unique_ptr<Element> readRootElement(QXmlStreamReader* xml);
    static std::unique_ptr<Element> readRootElement(QIODevice* device);
    static std::unique_ptr<Element> readRootElementString(const QString& xmlText);
    static std::unique_ptr<Element> readRootElementFile(const QString& fileName);

    static bool processChildren(QXmlStreamReader* xml, Generator* generator);
    static bool processAttributes(QXmlStreamReader* xml, Generator* generator);

private:
    static std::unique_ptr<Element> readImpl(QXmlStreamReader* xml, bool withContent);
};

// Turns a tree into a whole document: declaration, the non-empty comments, the document type
// (named after the root) and the root element.
class Writer
{
public:
    static void writeDocument(QXmlStreamWriter* xml, const Element* root, const QStringList& comments);
    // The device must be open for writing; it is left open.
    static bool write(QIODevice* device, const Element* root, const QStringList& comments);
    static bool write(const QString& fileName, const Element* root, const QStringList& comments);
    static QString toXmlString(const Element* root, const QStringList& comments);
};
} // namespace QuickXml
