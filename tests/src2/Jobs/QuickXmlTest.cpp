// The small XML document model on its own: tree operations and ownership, the generator, the
// reader (line numbers, comments, text) and the writer, and streams that must not give a tree.
#include "Jobs/QuickXml.h"
#include "InfoFileCheck.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

namespace QuickXmlTestFile {

using namespace QuickXml;

namespace
{
// The pointer is borrowed: the node stays with its parent. An empty slot or a node of another kind
// is recorded as a failure of the calling test; an index outside the list stops the program in
// child() itself.
Element* elementAt(const Element* parent, int index)
{
    BaseNode* node = parent->child(index);
    EXPECT_TRUE(node && node->nodeType() == BaseNode::ElementNode);
    return static_cast<Element*>(node);
}

// Texts and comments are both MessageNodes, so this serves for either. An element or an empty slot
// gives a null pointer.
const MessageNode* messageAt(const Element* parent, int index)
{
    return dynamic_cast<const MessageNode*>(parent->child(index));
}

// A <root> with children a, b and c.
std::unique_ptr<Element> abc()
{
    auto root = std::make_unique<Element>(QStringLiteral("root"));
    for (const char* name : {"a", "b", "c"})
        root->appendChild(std::make_unique<Element>(QString::fromLatin1(name)));
    return root;
}

// Shows an empty slot as "-", so a gap can be told from a removed child. Children are cast to
// Element without a check, so it is only for trees whose children are elements.
QStringList childNames(const Element* e)
{
    QStringList out;
    for (int i = 0; i < e->childCount(); ++i)
        out << (e->child(i) ? static_cast<const Element*>(e->child(i))->name() : QStringLiteral("-"));
    return out;
}
} // namespace

TEST(QuickXmlTree, AttributesKeepTheirPlaceAndOrderMattersForEquality)
{
    Element e(QStringLiteral("e"));
    e.setAttribute(QStringLiteral("x"), QStringLiteral("1"));
    e.setAttribute(QStringLiteral("y"), QStringLiteral("2"));
    // Setting a key that exists replaces its value where it stands: x keeps index 0, now with the
    // value 3, and the count stays at 2.
    e.setAttribute(QStringLiteral("x"), QStringLiteral("3"));
    ASSERT_EQ(e.attributeCount(), 2);
    EXPECT_EQ(e.attributeKey(0), QStringLiteral("x"));
    EXPECT_EQ(e.attributeValue(0), QStringLiteral("3"));
    // Keys are case-sensitive, and a missing key gives a null string.
    EXPECT_TRUE(e.attribute(QStringLiteral("X")).isNull());
    EXPECT_FALSE(e.hasAttribute(QStringLiteral("X")));

    Element swapped(QStringLiteral("e"));
    swapped.setAttribute(QStringLiteral("y"), QStringLiteral("2"));
    swapped.setAttribute(QStringLiteral("x"), QStringLiteral("3"));
    // The same pairs in another order are not equal. Removing y and setting it again puts it at
    // the end, which gives the order x, y and makes the two equal.
    EXPECT_FALSE(e.equals(&swapped));
    EXPECT_TRUE(swapped.removeAttribute(QStringLiteral("y")));
    EXPECT_FALSE(swapped.removeAttribute(QStringLiteral("y")));
    swapped.setAttribute(QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_TRUE(e.equals(&swapped));

    // An index outside the list is ignored here, unlike in child(), which stops the program.
    // Removing index 0 moves y down into its place.
    e.removeAttribute(5);
    e.removeAttribute(-1);
    EXPECT_EQ(e.attributeCount(), 2);
    e.removeAttribute(0);
    EXPECT_EQ(e.attributeKey(0), QStringLiteral("y"));
}

TEST(QuickXmlTree, EqualityLooksAtNamesKindsTextsAndEmptySlots)
{
    const auto a = Element::createTextElement(QStringLiteral("n"), QStringLiteral("t"));
    const auto b = Element::createTextElement(QStringLiteral("n"), QStringLiteral("t"));
    const auto other = Element::createTextElement(QStringLiteral("n"), QStringLiteral("T"));
    EXPECT_TRUE(a->equals(b.get()));
    EXPECT_FALSE(a->equals(other.get()));
    EXPECT_FALSE(a->equals(nullptr));

    const Text text(QStringLiteral("same"));
    const Comment comment(QStringLiteral("same"));
    // Both hold the same string, so it is the node kind that makes them differ.
    EXPECT_FALSE(text.equals(&comment));
    EXPECT_FALSE(text.equals(a.get()));
    EXPECT_TRUE(text.equals(&text));
    EXPECT_EQ(text.toString(), QStringLiteral("MessageNode(same)"));
    EXPECT_EQ(a->toString(), QStringLiteral("Element(n)"));

    auto withGap = abc();
    auto full = abc();
    // This leaves an empty slot and does not shorten the list. The comparison is made both ways,
    // since either side may be the one with the null child; two gaps in the same place are equal.
    withGap->setChild(1, nullptr);
    EXPECT_FALSE(withGap->equals(full.get()));
    EXPECT_FALSE(full->equals(withGap.get()));
    full->setChild(1, nullptr);
    EXPECT_TRUE(full->equals(withGap.get()));
}

TEST(QuickXmlTree, TextOfAnElementNeedsASingleTextChild)
{
    Element e;
    EXPECT_TRUE(e.isTextOnly());
    EXPECT_TRUE(e.text().isEmpty());
    e.appendChild(std::make_unique<Text>(QStringLiteral("one")));
    EXPECT_EQ(e.text(), QStringLiteral("one"));
    EXPECT_TRUE(e.isTextOnly());
    e.appendChild(std::make_unique<Text>(QStringLiteral("two")));
    // Two texts are not joined to "onetwo": text() is empty as soon as there is more than one
    // child.
    EXPECT_TRUE(e.text().isEmpty());
    EXPECT_FALSE(e.isTextOnly());

    Element withComment;
    withComment.appendChild(std::make_unique<Comment>(QStringLiteral("c")));
    EXPECT_FALSE(withComment.isTextOnly());
    EXPECT_TRUE(withComment.text().isEmpty());
    // The slot is still there but empty, and an empty slot does not keep an element from being
    // text only.
    withComment.setChild(0, nullptr);
    EXPECT_TRUE(withComment.isTextOnly());
}

TEST(QuickXmlTree, RemovedAndTakenNodesLiveOnWithoutAParent)
{
    auto root = abc();
    Element* b = elementAt(root.get(), 1);
    // Ownership passes to the returned pointer, so b stays valid as long as removed lives. The
    // list closes up behind the node, whereas setChild with null would leave a gap.
    std::unique_ptr<BaseNode> removed = root->removeChild(b);
    ASSERT_EQ(removed.get(), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(childNames(root.get()), QStringList({"a", "c"}));
    // The node is no longer a child, so the second call finds nothing and returns null.
    EXPECT_EQ(root->removeChild(b), nullptr);

    std::unique_ptr<BaseNode> taken = root->takeChild(0);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(childNames(root.get()), QStringList({"c"}));

    // Back in, now owned by the tree again.
    EXPECT_TRUE(root->insertChild(0, std::move(taken)));
    // The order of the two calls matters: with a back at 0 the list is a, c, and index 1 then puts
    // b between them.
    EXPECT_TRUE(root->insertChild(1, std::move(removed)));
    EXPECT_EQ(childNames(root.get()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(b->parent(), root.get());
}

TEST(QuickXmlTree, DestroyedChildLeavesItsParentsList)
{
    auto root = abc();
    elementAt(root.get(), 0)->appendChild(std::make_unique<Text>(QStringLiteral("deep")));
    // A node destroyed directly takes itself off its parent's list. Without that the root would
    // hold a dangling pointer and delete the node a second time.
    delete root->child(1);
    EXPECT_EQ(childNames(root.get()), QStringList({"a", "c"}));
    // Destroying the root takes the rest with it; the sanitizers see any leak or double free.
    root.reset();
}

TEST(QuickXmlTree, SetChildHandsBackWhatTheSlotHeld)
{
    auto root = abc();
    Element* b = elementAt(root.get(), 1);
    std::unique_ptr<BaseNode> displaced;
    // The optional third argument receives the old node together with its ownership, and its
    // parent is reset. The number of slots does not change.
    EXPECT_TRUE(root->setChild(1, std::make_unique<Element>(QStringLiteral("x")), &displaced));
    EXPECT_EQ(displaced.get(), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(childNames(root.get()), QStringList({"a", "x", "c"}));
}

TEST(QuickXmlTree, NodeOfAnotherTreeIsMovedWithAWarning)
{
    auto from = abc();
    auto to = std::make_unique<Element>(QStringLiteral("to"));
    to->appendChild(std::make_unique<Element>(QStringLiteral("old")));
    Element* b = elementAt(from.get(), 1);

    testing::internal::CaptureStdout();
    // This form takes a reference to a node that a tree already owns. The node is taken out of its
    // old parent, which closes up, and ownership moves to the new one. The caller is told through
    // standard output, and the call still succeeds.
    EXPECT_TRUE(to->setChild(0, *b));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "Warning: Should not set a child node which already has a parent.\n"
                    "Remove the node from the parent first.\n");
    EXPECT_EQ(b->parent(), to.get());
    EXPECT_EQ(childNames(from.get()), QStringList({"a", "c"}));
    EXPECT_EQ(childNames(to.get()), QStringList({"b"}));

    // Moves within one element land where the caller pointed.
    auto same = abc();
    // The moves below are of nodes that have a parent, so the capture keeps their warnings out of
    // the test's output. The text is thrown away at the end.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(same->appendChild(*same->child(0)));
    EXPECT_EQ(childNames(same.get()), QStringList({"b", "c", "a"}));
    EXPECT_TRUE(same->insertChild(0, *same->child(2)));
    EXPECT_EQ(childNames(same.get()), QStringList({"a", "b", "c"}));
    // The index is that of the list before the move. From a, b, c the node a takes slot 2 in place
    // of c, then its old slot 0 closes up, which leaves b, a.
    EXPECT_TRUE(same->setChild(2, *same->child(0)));
    EXPECT_EQ(childNames(same.get()), QStringList({"b", "a"}));
    // Putting a node into the slot it already has must change nothing; it must neither be
    // destroyed nor be lost.
    EXPECT_TRUE(same->setChild(0, *same->child(0)));
    EXPECT_EQ(childNames(same.get()), QStringList({"b", "a"}));
    testing::internal::GetCapturedStdout();
}

TEST(QuickXmlTreeDeathTest, ALoopOrASecondOwnerStopsTheProgram)
{
    // Each block runs in a child process, so the program stop does not end the test run. The
    // second argument is matched against what that process writes to standard error. Here the root
    // would become a child of its own child, a loop without an owner outside it.
    EXPECT_DEATH(
        {
            auto root = abc();
            Element* a = elementAt(root.get(), 0);
            a->appendChild(std::move(root));
        },
        "LinearTree");
    // The shortest loop, a node as its own child.
    EXPECT_DEATH(
        {
            auto root = abc();
            Element* b = elementAt(root.get(), 1);
            b->appendChild(*b);
        },
        "LinearTree");
    EXPECT_DEATH(
        {
            auto root = abc();
            auto other = std::make_unique<Element>();
            // A second owner of a node that a tree already owns.
            other->appendChild(std::unique_ptr<BaseNode>(root->child(0)));
        },
        "BaseNodeHasNoParent");
    EXPECT_DEATH(Text().setLineNumber(-1), "lineNum >= 0");
    // abc() has the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_DEATH(abc()->child(3), "indexIsValid");
}

TEST(QuickXmlGenerator, BuildsFromTheTopDown)
{
    Generator g;
    // Before startRoot there is no current element, so these calls return false and add nothing.
    EXPECT_FALSE(g.startElement(QStringLiteral("early")));
    EXPECT_FALSE(g.addText(QStringLiteral("early")));
    EXPECT_FALSE(g.endElement());
    EXPECT_FALSE(g.addElement(QStringLiteral("early")));

    ASSERT_TRUE(g.startRoot(QStringLiteral("r")));
    // A generator holds one tree. A second root is refused until the first has been taken or
    // cleared.
    EXPECT_FALSE(g.startRoot(QStringLiteral("again")));
    EXPECT_TRUE(g.setAttribute(QStringLiteral("v"), QStringLiteral("1")));
    // The new element becomes the current one, so the comment goes into it until endElement()
    // returns to the root. The null value means that no attribute is set, which is checked below.
    EXPECT_TRUE(g.startElement(QStringLiteral("s"), QStringLiteral("k"), QString()));
    EXPECT_TRUE(g.addComment(QStringLiteral("c")));
    EXPECT_TRUE(g.endElement());
    EXPECT_FALSE(g.endElement()) << "the root has no parent to return to";
    EXPECT_TRUE(g.addElement(QStringLiteral("e1")));
    EXPECT_TRUE(g.addElement(QStringLiteral("e2"), QStringLiteral("text")));
    EXPECT_TRUE(g.addElement(QStringLiteral("e3"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_TRUE(g.addElement(QStringLiteral("e4"), QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("t")));
    EXPECT_TRUE(g.addElement(QStringLiteral("e5"), QStringLiteral("k1"), QStringLiteral("v1"), QStringLiteral("k2"),
                             QStringLiteral("v2"), QStringLiteral("t")));
    EXPECT_TRUE(g.addNode(std::make_unique<Text>(QStringLiteral("tail"))));

    // The tree passes to the caller. The generator is then as empty as at the start, so adding
    // text is refused again.
    std::unique_ptr<Element> root = g.takeRoot();
    EXPECT_EQ(g.root(), nullptr);
    EXPECT_FALSE(g.addText(QStringLiteral("after")));
    // The seven are s, the elements e1 to e5 and the last text. This puts element e1 at index 1
    // and so on, which the loop below uses.
    ASSERT_EQ(root->childCount(), 7);
    const Element* s = elementAt(root.get(), 0);
    EXPECT_EQ(s->attributeCount(), 0) << "an attribute needs both key and value";
    EXPECT_EQ(messageAt(s, 0)->text(), QStringLiteral("c"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(elementAt(root.get(), i)->name(), QStringLiteral("e%1").arg(i));
    EXPECT_EQ(elementAt(root.get(), 2)->text(), QStringLiteral("text"));
    const Element* e5 = elementAt(root.get(), 5);
    EXPECT_EQ(e5->attribute(QStringLiteral("k2")), QStringLiteral("v2"));
    EXPECT_EQ(e5->attributeKey(0), QStringLiteral("k1"));
    EXPECT_EQ(e5->text(), QStringLiteral("t"));
    EXPECT_EQ(messageAt(root.get(), 6)->text(), QStringLiteral("tail"));

    // A tree still held is the generator's to destroy.
    Generator held;
    held.startRoot(QStringLiteral("r"));
    held.addElement(QStringLiteral("x"), QStringLiteral("y"));
    held.clear();
    EXPECT_EQ(held.root(), nullptr);
    EXPECT_TRUE(held.startRoot(QStringLiteral("again")));
}

namespace
{
const char* const kSample = "<?xml version=\"1.0\"?>\n"
                            "<!-- before the root -->\n"
                            "<!DOCTYPE doc>\n"
                            "<doc kind=\"sample\" n=\"2\">\n"
                            "  <item id=\"1\">first</item>\n"
                            "  <mixed>one<!-- between -->two</mixed>\n"
                            "  <cdata><![CDATA[<raw> & stuff]]></cdata>\n"
                            "  <empty/>\n"
                            "  <spaces>   </spaces>\n"
                            "  <?pi target?>\n"
                            "</doc>\n";
} // namespace

TEST(QuickXmlReader, ReadsElementsTextCommentsAndLineNumbers)
{
    const std::unique_ptr<Element> doc = Reader::readString(QString::fromLatin1(kSample));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name(), QStringLiteral("doc"));
    EXPECT_EQ(doc->lineNumber(), 4);
    ASSERT_EQ(doc->attributeCount(), 2);
    EXPECT_EQ(doc->attributeKey(0), QStringLiteral("kind"));
    EXPECT_EQ(doc->attributeValue(1), QStringLiteral("2"));
    // The five are item, mixed, cdata, empty and spaces. The line breaks and indentation between
    // them are dropped, so indexes count elements only.
    ASSERT_EQ(doc->childCount(), 5) << "whitespace and the processing instruction leave no node";

    const Element* item = elementAt(doc.get(), 0);
    EXPECT_EQ(item->lineNumber(), 5);
    EXPECT_EQ(item->attribute(QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(item->text(), QStringLiteral("first"));
    EXPECT_EQ(item->child(0)->parent(), item);

    const Element* mixed = elementAt(doc.get(), 1);
    ASSERT_EQ(mixed->childCount(), 3);
    EXPECT_EQ(mixed->child(0)->nodeType(), BaseNode::TextNode);
    EXPECT_EQ(mixed->child(1)->nodeType(), BaseNode::CommentNode);
    EXPECT_EQ(messageAt(mixed, 1)->text(), QStringLiteral(" between "));
    EXPECT_EQ(messageAt(mixed, 1)->lineNumber(), 6);
    EXPECT_EQ(messageAt(mixed, 2)->text(), QStringLiteral("two"));
    // The comment splits the content into three children, and text() gives a result for a single
    // text child only.
    EXPECT_TRUE(mixed->text().isEmpty());

    // A CDATA section becomes an ordinary text with its characters as they are; the tree does not
    // remember how it was written.
    EXPECT_EQ(elementAt(doc.get(), 2)->text(), QStringLiteral("<raw> & stuff"));
    EXPECT_EQ(elementAt(doc.get(), 3)->childCount(), 0);
    // Text made only of white space is dropped inside an element too, so spaces reads the same as
    // empty.
    EXPECT_EQ(elementAt(doc.get(), 4)->childCount(), 0);
}

TEST(QuickXmlReader, RootElementAloneCarriesItsAttributesOnly)
{
    // Only the start tag of the root is kept. The five children of the same text do not appear.
    const std::unique_ptr<Element> root = Reader::readRootElementString(QString::fromLatin1(kSample));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), QStringLiteral("doc"));
    EXPECT_EQ(root->attributeCount(), 2);
    EXPECT_EQ(root->childCount(), 0);

    QBuffer buffer;
    buffer.setData(kSample);
    // The reader is given an open device; it is the caller who opens it.
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Reader::readRootElement(&buffer));
}

// One broken stream: its label, its text and the message expected without the line feed. The label
// becomes part of the test's name, so it may hold only letters, digits and underscores and must be
// unique.
struct BrokenCase
{
    const char* what;
    const char* xml;
    const char* said;
};

class QuickXmlBroken : public testing::TestWithParam<BrokenCase>
{
};

TEST_P(QuickXmlBroken, GivesNoTreeAndSaysWhy)
{
    testing::internal::CaptureStdout();
    const std::unique_ptr<Element> doc = Reader::readString(QString::fromUtf8(GetParam().xml));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(doc);
    // The whole output is compared, so exactly one line may be printed for a broken stream.
    EXPECT_EQ(said, std::string(GetParam().said) + "\n");
}

// Errors of the XML parser are reported like an early end of file. The message names the innermost
// element that was opened: b for a wrong end tag after <b>, but a for the repeated attribute,
// because the start tag of b is never completed.
INSTANTIATE_TEST_SUITE_P(
    Streams, QuickXmlBroken,
    testing::Values(
        BrokenCase{"empty", "", "Expected the start of the root element, but got the end of file."},
        BrokenCase{"declaration_only", "<?xml version=\"1.0\"?>\n<!-- c -->\n",
                   "Expected the start of the root element, but got the end of file."},
        BrokenCase{"not_xml", "plain words", "Expected the start of the root element, but got the end of file."},
        BrokenCase{"root_never_closed", "<a>text", "Expected the start of the element, a, but got the end of file."},
        BrokenCase{"inner_never_closed", "<a><b>", "Expected the start of the element, b, but got the end of file."},
        BrokenCase{"wrong_end_tag", "<a><b></a>", "Expected the start of the element, b, but got the end of file."},
        BrokenCase{"unknown_entity", "<a>&nope;</a>", "Expected the start of the element, a, but got the end of file."},
        BrokenCase{"repeated_attribute", "<a><b x=\"1\" x=\"2\"/></a>",
                   "Expected the start of the element, a, but got the end of file."},
        BrokenCase{"open_comment", "<a><!-- never ends </a>",
                   "Expected the start of the element, a, but got the end of file."}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.what); });

TEST(QuickXmlReader, FileThatCannotBeOpenedGivesNoTree)
{
    // Neither call creates the file. The answer is a null pointer, the same as for a stream that
    // cannot be read.
    EXPECT_FALSE(Reader::readFile(InfoFileCheck::sandboxFile("missing.xml")));
    EXPECT_FALSE(Reader::readRootElementFile(InfoFileCheck::sandboxFile("missing.xml")));
}

TEST(QuickXmlWriter, WritesCommentsDocumentTypeAndTheTree)
{
    const std::unique_ptr<Element> doc = Reader::readString(QString::fromLatin1(kSample));
    ASSERT_TRUE(doc);
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // The comment strings are written in order before the document type. The spaces of the first
    // are kept as they are, and the empty one in the middle is skipped.
    EXPECT_TRUE(Writer::write(&buffer, doc.get(), {QStringLiteral("  made here  "), QString(), QStringLiteral("second")}));
    EXPECT_TRUE(buffer.isOpen()) << "the caller's device stays open";

    const std::string text = buffer.data().toStdString();
    // The tree holds no document type node, so the name in that line is taken from the root
    // element. Children are indented by four spaces.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!--  made here  -->\n"
                             "<!--second-->\n"
                             "<!DOCTYPE doc>\n"
                             "<doc kind=\"sample\" n=\"2\">\n"
                             "    <item id=\"1\">first</item>\n";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    EXPECT_EQ(text.find("<!---->"), std::string::npos) << "an empty comment string writes nothing";
    // The text that came from a CDATA section is written with escapes instead, which reads back to
    // the same characters.
    EXPECT_NE(text.find("&lt;raw&gt; &amp; stuff"), std::string::npos) << text;

    // What is written reads back as the same tree, through a string and through a file.
    const std::unique_ptr<Element> again = Reader::readString(QString::fromUtf8(buffer.data()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->equals(doc.get())) << text;

    const QString path = InfoFileCheck::sandboxFile("doc.xml");
    EXPECT_TRUE(Writer::write(path, doc.get(), {}));
    const std::unique_ptr<Element> fromFile = Reader::readFile(path);
    ASSERT_TRUE(fromFile);
    EXPECT_TRUE(fromFile->equals(doc.get()));
    EXPECT_EQ(Reader::readString(Writer::toXmlString(doc.get(), {}))->childCount(), doc->childCount());

    // The writer does not create missing folders; a file that cannot be opened gives false.
    EXPECT_FALSE(Writer::write(InfoFileCheck::sandboxFile("missing/doc.xml"), doc.get(), {}));
}

TEST(QuickXmlWriter, EmptySlotsAreSkipped)
{
    auto root = abc();
    // The gap is not written, so the tree read back has two children instead of three slots. A
    // tree with empty slots therefore does not survive a write and a read as an equal tree.
    root->setChild(1, nullptr);
    const QString text = Writer::toXmlString(root.get(), {});
    EXPECT_TRUE(text.contains(QStringLiteral("<a/>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<b")));
    const std::unique_ptr<Element> back = Reader::readString(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(childNames(back.get()), QStringList({"a", "c"}));
}

}  // namespace QuickXmlTestFile
