/*
 * Builds, reads and writes a small XML tree of elements, text and comments. An Element owns its
 * children through unique_ptr slots while each child points back with a plain parent pointer;
 * adding and taking pass through setChild and takeChild, which keep the two in step. Generator
 * grows a tree from the top: startRoot comes first, then startElement moves the current element
 * down and endElement moves it up. Reader turns the tokens of a QXmlStreamReader into Generator
 * calls and hands out the finished root, and Writer walks a tree into a QXmlStreamWriter.
 */
#include "Jobs/QuickXml.h"

#include "Tools/SvAssert.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>
#include <cstdio>

namespace QuickXml
{
namespace
{
void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Qt counts lines in 64 bits while the nodes store an int, so larger values stop at INT_MAX
// instead of wrapping to a negative number that setLineNumber would assert on.
int lineOf(const QXmlStreamReader* xml)
{
    const qint64 line = xml->lineNumber();
    return line > INT_MAX ? INT_MAX : int(line);
}
} // namespace

// ---- BaseNode ----

BaseNode::~BaseNode()
{
    // A node destroyed while still in a tree takes itself out of its parent's slots. Nodes taken
    // out through the Element methods have a null parent by then and skip this.
    if (m_parent)
        m_parent->forgetDestroyedChild(this);
}

QString BaseNode::toString() const
{
    return QStringLiteral("BaseNode");
}

// Sets only the back pointer; the owning slot is the business of the Element that calls it. Null
// always detaches. A new parent is accepted only when the node has none, so moving a node means
// detaching it first.
bool BaseNode::setParent(Element* parent)
{
    if (!parent)
    {
        m_parent = nullptr;
        return true;
    }
    const bool BaseNodeHasNoParent = m_parent == nullptr;
    if (!BaseNodeHasNoParent)
    {
        say("Node already belongs to a parent.");
        say("Remove it before adding it to another parent.");
    }
    SV_ASSERT(BaseNodeHasNoParent);
    bool LinearTree = true;
    // Walks from the new parent up to the root. If A holds B and B holds C, putting A under C
    // passes C and B and then meets A itself, which is the loop. Giving a node itself as parent is
    // caught at the first step.
    for (const BaseNode* up = parent; up; up = up->parent())
        if (up == this)
            LinearTree = false;
    if (!LinearTree)
        say("Detected loop in tree.");
    SV_ASSERT(LinearTree);
    m_parent = parent;
    return true;
}

void BaseNode::setLineNumber(int lineNum)
{
    SV_ASSERT(lineNum >= 0);
    m_lineNumber = lineNum;
}

// ---- MessageNode ----

bool MessageNode::equals(const BaseNode* other) const
{
    if (other == this)
        return true;
    // The type test has to come before the cast, and it keeps a text and a comment with the same
    // words from being equal.
    if (!other || other->nodeType() != nodeType())
        return false;
    return static_cast<const MessageNode*>(other)->m_text == m_text;
}

QString MessageNode::toString() const
{
    return QStringLiteral("MessageNode(%1)").arg(m_text);
}

// ---- Element ----

Element::~Element()
{
    // Each child is moved out of its slot and detached before it is destroyed at the end of the
    // round. With its parent pointer still set, its destructor would call back into m_children
    // while that is being emptied.
    while (!m_children.empty())
    {
        std::unique_ptr<BaseNode> first = std::move(m_children.front());
        m_children.erase(m_children.begin());
        if (first)
            first->setParent(nullptr);
    }
}

void Element::forgetDestroyedChild(const BaseNode* node)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
    {
        if (it->get() == node)
        {
            // The node is already being destroyed, so the slot has to give up its pointer without
            // deleting it; erasing the slot as it stands would destroy the node a second time.
            static_cast<void>(it->release());
            m_children.erase(it);
            return;
        }
    }
}

// Compares name, attributes and children in order, down the whole tree. Attribute order counts:
// a="1" b="2" differs from b="2" a="1". Line numbers are left out, so a tree read from a file can
// equal one built in code.
bool Element::equals(const BaseNode* other) const
{
    if (other == this)
        return true;
    if (!other || other->nodeType() != ElementNode)
        return false;
    const auto* e = static_cast<const Element*>(other);
    if (e->m_name != m_name || e->m_attributeKeys != m_attributeKeys || e->m_attributeValues != m_attributeValues ||
        e->m_children.size() != m_children.size())
        return false;
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        const BaseNode* mine = m_children[i].get();
        const BaseNode* theirs = e->m_children[i].get();
        // A slot may be empty. Two empty slots match; an empty one against a filled one does not.
        if (!mine || !theirs)
        {
            if (mine != theirs)
                return false;
            continue;
        }
        if (!theirs->equals(mine))
            return false;
    }
    return true;
}

QString Element::toString() const
{
    return QStringLiteral("Element(%1)").arg(m_name);
}

bool Element::setName(const QString& name)
{
    m_name = name;
    return true;
}

// Keys and values sit in two lists joined by index, so each change has to touch both. A known key
// keeps its place and only gets the new value, which means a key occurs once.
bool Element::setAttribute(const QString& key, const QString& value)
{
    const qsizetype at = m_attributeKeys.indexOf(key);
    if (at >= 0)
    {
        m_attributeValues[at] = value;
    }
    else
    {
        m_attributeKeys.append(key);
        m_attributeValues.append(value);
    }
    return true;
}

// A missing key gives a null QString, which also tests as empty; hasAttribute tells a missing
// attribute from one with an empty value.
QString Element::attribute(const QString& key) const
{
    const qsizetype at = m_attributeKeys.indexOf(key);
    return at >= 0 ? m_attributeValues[at] : QString();
}

bool Element::hasAttribute(const QString& key) const
{
    return m_attributeKeys.contains(key);
}

const QString& Element::attributeKey(int index) const
{
    SV_ASSERT(index >= 0 && index < attributeCount());
    return m_attributeKeys[index];
}

const QString& Element::attributeValue(int index) const
{
    SV_ASSERT(index >= 0 && index < attributeCount());
    return m_attributeValues[index];
}

void Element::setAttributeValue(int index, const QString& value)
{
    SV_ASSERT(index >= 0 && index < attributeCount());
    m_attributeValues[index] = value;
}

// Unlike the other index methods this one ignores an index out of range. Removing moves the later
// attributes down by one, so a loop that removes by index should run from the end.
void Element::removeAttribute(int index)
{
    if (index < 0 || index >= attributeCount())
        return;
    m_attributeKeys.removeAt(index);
    m_attributeValues.removeAt(index);
}

bool Element::removeAttribute(const QString& key)
{
    const qsizetype at = m_attributeKeys.indexOf(key);
    if (at < 0)
        return false;
    removeAttribute(int(at));
    return true;
}

BaseNode* Element::child(int index) const
{
    SV_ASSERT(indexIsValid(index));
    return m_children[std::size_t(index)].get();
}

int Element::indexOfChild(const BaseNode* node) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == node)
            return int(i);
    return -1;
}

// Puts the node into an existing slot, and the other adding methods end here. The old child is
// detached and goes to displaced, or is destroyed when the caller passed none. A null node is
// allowed: the slot stays, empty, and the result is true.
bool Element::setChild(int index, std::unique_ptr<BaseNode> node, std::unique_ptr<BaseNode>* displaced)
{
    SV_ASSERT(indexIsValid(index));
    std::unique_ptr<BaseNode> old = std::move(m_children[std::size_t(index)]);
    // Detaching first keeps the old child's destructor from looking for itself in this element,
    // and lets a caller who receives it add it to another tree.
    if (old)
        old->setParent(nullptr);
    if (displaced)
        *displaced = std::move(old);
    old.reset();
    if (!node)
        return true;
    if (!node->setParent(this))
        return false;
    m_children[std::size_t(index)] = std::move(node);
    return true;
}

// Moves a node that already sits in a tree, after a printed warning. Putting a node into the slot
// it already fills changes nothing and leaves displaced untouched.
bool Element::setChild(int index, BaseNode& nodeInATree, std::unique_ptr<BaseNode>* displaced)
{
    SV_ASSERT(indexIsValid(index));
    if (m_children[std::size_t(index)].get() == &nodeInATree)
        return true;
    Element* from = nodeInATree.parent();
    // A node outside every tree has no owner to take it from: it must come as a unique_ptr.
    SV_ASSERT(from != nullptr);
    say("Warning: Should not set a child node which already has a parent.");
    say("Remove the node from the parent first.");
    const int at = from->indexOfChild(&nodeInATree);
    std::unique_ptr<BaseNode> owned = from->takeChild(at);
    // Taking it out of this same element moves the later slots down by one.
    if (from == this && at < index)
        --index;
    return setChild(index, std::move(owned), displaced);
}

bool Element::appendChild(std::unique_ptr<BaseNode> node)
{
    // An empty slot is made first and then filled by setChild, so the parent check and the warning
    // live in one place. Appending a null node therefore leaves an empty slot behind, which the
    // readers of m_children have to expect.
    m_children.emplace_back();
    return setChild(childCount() - 1, std::move(node));
}

bool Element::appendChild(BaseNode& nodeInATree)
{
    m_children.emplace_back();
    return setChild(childCount() - 1, nodeInATree);
}

bool Element::insertChild(int index, std::unique_ptr<BaseNode> node)
{
    // The index may equal the child count, which inserts at the end; setChild below would refuse
    // that index if the slot were not made first.
    SV_ASSERT(index >= 0 && index <= childCount());
    m_children.emplace(m_children.begin() + index);
    return setChild(index, std::move(node));
}

bool Element::insertChild(int index, BaseNode& nodeInATree)
{
    SV_ASSERT(index >= 0 && index <= childCount());
    // Inserting a from a, b, c at 2 first gives a, b, empty, c. Taking a out moves the empty slot
    // to 1, which setChild allows for, and the result is b, a, c.
    m_children.emplace(m_children.begin() + index);
    return setChild(index, nodeInATree);
}

std::unique_ptr<BaseNode> Element::removeChild(const BaseNode* node)
{
    if (!node)
        return nullptr;
    const int at = indexOfChild(node);
    if (at < 0)
        return nullptr;
    return takeChild(at);
}

// Gives the ownership to the caller and closes the gap, so the later children move down by one. An
// empty slot is removed too and gives null. Dropping the returned pointer destroys the node with
// all below it.
std::unique_ptr<BaseNode> Element::takeChild(int index)
{
    SV_ASSERT(indexIsValid(index));
    std::unique_ptr<BaseNode> node = std::move(m_children[std::size_t(index)]);
    m_children.erase(m_children.begin() + index);
    if (node)
        node->setParent(nullptr);
    return node;
}

// Only an element whose single child is text has a text here. Text beside a comment or another
// element gives a null QString, as does an element without children.
QString Element::text() const
{
    if (m_children.size() == 1 && m_children.front() && m_children.front()->nodeType() == TextNode)
        return static_cast<const Text*>(m_children.front().get())->text();
    return QString();
}

// Elements with no child, or with one empty slot, count as text only although text() gives nothing
// for them.
bool Element::isTextOnly() const
{
    if (m_children.empty())
        return true;
    return m_children.size() == 1 && (!m_children.front() || m_children.front()->nodeType() == TextNode);
}

std::unique_ptr<Element> Element::createTextElement(const QString& name, const QString& text)
{
    auto element = std::make_unique<Element>(name);
    element->appendChild(std::make_unique<Text>(text));
    return element;
}

// ---- Generator ----

Generator::~Generator() = default;

// A second root is refused while one is held; takeRoot or clear has to run before the generator
// can be used again.
bool Generator::startRoot(const QString& name)
{
    if (m_root)
        return false;
    m_root = std::make_unique<Element>(name);
    m_current = m_root.get();
    return true;
}

bool Generator::startElement(const QString& name, const QString& key, const QString& value)
{
    if (!m_root)
        return false;
    auto element = std::make_unique<Element>(name);
    // An empty value leaves the attribute out here, while addElement with a key and a value writes
    // it even when the value is empty.
    if (!key.isEmpty() && !value.isEmpty())
        element->setAttribute(key, value);
    // The plain pointer has to be taken before the move, which leaves element null. It stays valid
    // because the parent's slot now owns the same object.
    Element* made = element.get();
    if (!m_current->appendChild(std::move(element)))
        return false;
    m_current = made;
    return true;
}

bool Generator::setAttribute(const QString& key, const QString& value)
{
    return m_root && m_current->setAttribute(key, value);
}

bool Generator::addText(const QString& text)
{
    return m_root && m_current->appendChild(std::make_unique<Text>(text));
}

bool Generator::addComment(const QString& text)
{
    return m_root && m_current->appendChild(std::make_unique<Comment>(text));
}

bool Generator::addNode(std::unique_ptr<BaseNode> node)
{
    return m_root && m_current->appendChild(std::move(node));
}

bool Generator::endElement()
{
    // The root has no parent, so ending it gives false and leaves it current. Further nodes then
    // still go into the root.
    if (!m_root || !m_current->parent())
        return false;
    m_current = m_current->parent();
    return true;
}

// Adds a complete element and returns to the level it started from, so the current element is the
// same before and after. A null text adds no text node, while an empty one adds a node with empty
// text.
bool Generator::addElementWith(const QString& name, const QStringList& keysAndValues, const QString* text)
{
    if (!m_root || !startElement(name))
        return false;
    bool ok = true;
    // Takes the list in pairs. With three strings only i = 0 runs, since 2 + 1 is not below 3, and
    // a last key without a value is dropped.
    for (qsizetype i = 0; i + 1 < keysAndValues.size(); i += 2)
        ok = setAttribute(keysAndValues[i], keysAndValues[i + 1]) && ok;
    if (text)
        ok = addText(*text) && ok;
    return endElement() && ok;
}

bool Generator::addElement(const QString& name)
{
    return addElementWith(name, {}, nullptr);
}

bool Generator::addElement(const QString& name, const QString& text)
{
    return addElementWith(name, {}, &text);
}

bool Generator::addElement(const QString& name, const QString& key, const QString& value)
{
    return addElementWith(name, {key, value}, nullptr);
}

bool Generator::addElement(const QString& name, const QString& key, const QString& value, const QString& text)
{
    return addElementWith(name, {key, value}, &text);
}

bool Generator::addElement(const QString& name, const QString& key1, const QString& value1, const QString& key2,
                           const QString& value2, const QString& text)
{
    return addElementWith(name, {key1, value1, key2, value2}, &text);
}

// After this the generator holds nothing: m_current is cleared because the tree it points into now
// belongs to the caller, who may destroy it.
std::unique_ptr<Element> Generator::takeRoot()
{
    m_current = nullptr;
    return std::move(m_root);
}

void Generator::clear()
{
    m_current = nullptr;
    m_root.reset();
}

// ---- Reader ----

bool Reader::processAttributes(QXmlStreamReader* xml, Generator* generator)
{
    bool ok = true;
    const QXmlStreamAttributes attributes = xml->attributes();
    // name() is the local part, so a namespace prefix is not carried into the tree.
    for (const QXmlStreamAttribute& a : attributes)
        ok = generator->setAttribute(a.name().toString(), a.value().toString()) && ok;
    return ok;
}

// Reads up to the end tag of the current element and returns there without moving the generator;
// the caller's endElement does that. Each nested element is one level of recursion, so the call
// depth follows the nesting of the document.
bool Reader::processChildren(QXmlStreamReader* xml, Generator* generator)
{
    for (;;)
    {
        const QXmlStreamReader::TokenType token = xml->readNext();
        if (xml->hasError() || token == QXmlStreamReader::EndDocument)
        {
            std::printf("Expected the start of the element, %s, but got the end of file.\n",
                        generator->current()->name().toUtf8().constData());
            std::fflush(stdout);
            return false;
        }
        switch (token)
        {
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Comment:
        {
            auto node = std::make_unique<Comment>(xml->text().toString());
            node->setLineNumber(lineOf(xml));
            if (!generator->addNode(std::move(node)))
                return false;
            break;
        }
        case QXmlStreamReader::Characters:
        {
            // Text made up of white space alone is dropped, so the indentation the writer adds
            // does not come back as text nodes. Other text keeps its leading and trailing blanks.
            if (xml->isWhitespace())
                break;
            auto node = std::make_unique<Text>(xml->text().toString());
            node->setLineNumber(lineOf(xml));
            if (!generator->addNode(std::move(node)))
                return false;
            break;
        }
        case QXmlStreamReader::StartElement:
        {
            if (!generator->startElement(xml->name().toString()))
                return false;
            generator->current()->setLineNumber(lineOf(xml));
            // The order matters: attributes belong to the start tag and have to be read before
            // processChildren moves the stream on, and endElement may run only after the end tag.
            if (!processAttributes(xml, generator) || !processChildren(xml, generator) || !generator->endElement())
                return false;
            break;
        }
        default:
            // Processing instructions and entity references that the stream reader leaves
            // unresolved carry nothing the model keeps.
            break;
        }
    }
}

std::unique_ptr<Element> Reader::readImpl(QXmlStreamReader* xml, bool withContent)
{
    if (!xml)
        return nullptr;
    // Goes past the declaration, the DTD and any comments before the root, none of which reach the
    // tree. A stream already standing on a start element is used from there.
    while (!xml->atEnd() && !xml->isStartElement())
        xml->readNext();
    if (!xml->isStartElement())
    {
        say("Expected the start of the root element, but got the end of file.");
        return nullptr;
    }
    Generator generator;
    generator.startRoot(xml->name().toString());
    generator.root()->setLineNumber(lineOf(xml));
    if (!processAttributes(xml, &generator))
        return nullptr;
    // Without content the work ends at the root's start tag, which makes a look at the root name
    // and attributes cheap, but errors further on are not noticed. When a step fails, the partly
    // built tree is destroyed with the generator.
    if (withContent && !processChildren(xml, &generator))
        return nullptr;
    return generator.takeRoot();
}

std::unique_ptr<Element> Reader::read(QXmlStreamReader* xml)
{
    return readImpl(xml, true);
}

std::unique_ptr<Element> Reader::read(QIODevice* device)
{
    QXmlStreamReader xml(device);
    return readImpl(&xml, true);
}

std::unique_ptr<Element> Reader::readString(const QString& xmlText)
{
    QXmlStreamReader xml(xmlText);
    return readImpl(&xml, true);
}

// Null stands both for a file that could not be opened and for one that could not be parsed; a
// failed open prints nothing here.
std::unique_ptr<Element> Reader::readFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return nullptr;
    return read(&file);
}

std::unique_ptr<Element> Reader::readRootElement(QXmlStreamReader* xml)
{
    return readImpl(xml, false);
}

std::unique_ptr<Element> Reader::readRootElement(QIODevice* device)
{
    QXmlStreamReader xml(device);
    return readImpl(&xml, false);
}

std::unique_ptr<Element> Reader::readRootElementString(const QString& xmlText)
{
    QXmlStreamReader xml(xmlText);
    return readImpl(&xml, false);
}

std::unique_ptr<Element> Reader::readRootElementFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return nullptr;
    return readRootElement(&file);
}

// ---- Writer ----

namespace
{
void writeElement(QXmlStreamWriter* xml, const Element* element)
{
    xml->writeStartElement(element->name());
    for (int i = 0; i < element->attributeCount(); ++i)
        xml->writeAttribute(element->attributeKey(i), element->attributeValue(i));
    for (int i = 0; i < element->childCount(); ++i)
    {
        const BaseNode* node = element->child(i);
        // Empty slots are left out, so a tree with such slots reads back with fewer children.
        if (!node)
            continue;
        switch (node->nodeType())
        {
        case BaseNode::CommentNode:
            xml->writeComment(static_cast<const Comment*>(node)->text());
            break;
        case BaseNode::TextNode:
            xml->writeCharacters(static_cast<const Text*>(node)->text());
            break;
        // Whatever is neither comment nor text is cast to Element without a check, so a new node
        // type needs a case of its own here.
        default:
            writeElement(xml, static_cast<const Element*>(node));
            break;
        }
    }
    xml->writeEndElement();
}
} // namespace

void Writer::writeDocument(QXmlStreamWriter* xml, const Element* root, const QStringList& comments)
{
    SV_ASSERT(xml != nullptr && root != nullptr);
    xml->setAutoFormatting(true);
    xml->writeStartDocument();
    for (const QString& comment : comments)
        if (!comment.isEmpty())
            xml->writeComment(comment);
    // The document type carries the root's name, so a root called Job gives <!DOCTYPE Job>. The
    // caller's comments come before it and before the root, where the reader skips them.
    xml->writeDTD(QStringLiteral("<!DOCTYPE %1>").arg(root->name()));
    writeElement(xml, root);
    xml->writeEndDocument();
}

bool Writer::write(QIODevice* device, const Element* root, const QStringList& comments)
{
    QXmlStreamWriter xml(device);
    writeDocument(&xml, root, comments);
    return !xml.hasError();
}

bool Writer::write(const QString& fileName, const Element* root, const QStringList& comments)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const bool ok = write(&file, root, comments);
    file.close();
    return ok;
}

// Writes into a string in memory, so no device has to be opened and the result is the whole
// document, prologue included.
QString Writer::toXmlString(const Element* root, const QStringList& comments)
{
    QString out;
    QXmlStreamWriter xml(&out);
    writeDocument(&xml, root, comments);
    return out;
}
} // namespace QuickXml
