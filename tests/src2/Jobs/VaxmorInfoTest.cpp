// The info-file record and its XML form: identity, the exact file layout, key order and repeated
// keys, what the reader skips or refuses, damaged files, and how a file is replaced on disk.
#include "Jobs/JobInfo.h"
#include "Jobs/VaxmorInfo.h"
#include "InfoFileCheck.h"
#include "Tools/SvClock.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

namespace VaxmorInfoTestFile {

using namespace InfoFileCheck;
using VaxmorInfo::DataItem;
using VaxmorInfo::DataList;

namespace
{
const QString kJob = QStringLiteral("JobInfo");
// Lists of made-up keys go under a document type of their own: they are no job's file.
const QString kSample = QStringLiteral("SampleInfo");

QByteArray written(const DataList& list, const QString& docType = kSample, const QString& version = QStringLiteral("1.0"))
{
    // A failed write is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value; the caller then goes on with whatever the buffer holds.
    QBuffer buffer;
    EXPECT_TRUE(VaxmorInfoXML::write(&buffer, list, docType, version));
    return buffer.data();
}

// Reads a document into a list that starts empty.
bool readInto(const QByteArray& doc, DataList* list, const QString& root = kSample)
{
    // The buffer is handed over unopened: read() opens it itself. Its result is passed on, so a
    // caller can check for refusal as well as success.
    QBuffer buffer;
    buffer.setData(doc);
    return VaxmorInfoXML::read(&buffer, list, root);
}

// Body and version go in unescaped, which lets a test plant markup, repeated elements or an odd
// version string exactly as a file might hold them.
QByteArray jobDoc(const QByteArray& body, const QByteArray& version = "1.0")
{
    return "<?xml version=\"1.0\"?>\n<JobInfo formatVersion=\"" + version + "\">" + body + "</JobInfo>\n";
}

QByteArray sampleDoc(const QByteArray& body)
{
    return "<SampleInfo formatVersion=\"1.0\">" + body + "</SampleInfo>";
}

QStringList valuesOf(const DataList& list, const QString& key)
{
    QStringList out;
    // Items with equal keys lie next to each other, so the walk starts at the first one found and
    // stops when the key changes or the list ends. The newest item comes first.
    for (auto it = list.constFind(key); it != list.constEnd() && it.key() == key; ++it)
        out << it.value().value;
    return out;
}
} // namespace

TEST(InfoRecord, EveryRecordStartsWithItsOwnLowerCaseUuid)
{
    // The anchored pattern must match the whole string, 8-4-4-4-12 digits with a to f in lower
    // case, so an ID in braces or in capitals fails.
    const QRegularExpression uuid(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    VaxmorInfo::VaxmorInfo a;
    VaxmorInfo::VaxmorInfo b;
    EXPECT_TRUE(uuid.match(a.id()).hasMatch()) << a.id().toStdString();
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.dataList().count(QStringLiteral("ID")), 1);

    const VaxmorInfo::VaxmorInfo copy = a;
    EXPECT_EQ(copy.id(), a.id());
    const QString before = a.id();
    // The list allows repeated keys, so the count of 1 below shows that the new ID took the place
    // of the old one and was not added beside it.
    a.createNewId();
    EXPECT_NE(a.id(), before);
    EXPECT_EQ(copy.id(), before) << "a copy keeps the identity it was made with";
    EXPECT_EQ(a.dataList().count(QStringLiteral("ID")), 1);

    // The base record has no file of its own.
    QBuffer buffer;
    EXPECT_FALSE(a.write(&buffer));
    EXPECT_FALSE(a.read(&buffer));
    EXPECT_TRUE(a.name().isEmpty());
}

TEST(InfoRecord, ClearKeepsOnlyTheIdentity)
{
    JobInfo job;
    job.setJobName(QStringLiteral("Top field"));
    job.setTargetRates({1.0, 2.0});
    const QString id = job.id();
    job.clear();
    EXPECT_EQ(job.id(), id);
    // The one item left is the ID; name and target rates are gone.
    EXPECT_EQ(job.dataList().size(), 1);
}

TEST(InfoFile, NewJobFileHasTheDocumentedLayout)
{
    SvClock::ScopedFakeClock clock;
    clock.setWall(timeval{1779096896, 0}); // 2026-05-18T09:34:56 UTC

    JobInfoXml job;
    job.setJobName(QStringLiteral("Top field"));
    const QString path = sandboxFile("Job.info");
    QFile file(path);
    // The file is handed over closed; write() opens it and closes it again.
    ASSERT_TRUE(job.write(&file));
    EXPECT_FALSE(file.isOpen());

    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!--  Vaxmor QM JobInfo File  -->\n"
                                "<!--  Created: 2026-05-18T09:34:56  -->\n"
                                "<!DOCTYPE JobInfo>\n"
                                "<JobInfo formatVersion=\"1.0\">\n"
                                "    <ID>" + job.id().toUtf8() + "</ID>\n"
                                "    <JobName>Top field</JobName>\n"
                                "</JobInfo>\n";
    EXPECT_EQ(bytesOf(path).toStdString(), expected.toStdString());
    EXPECT_EQ(dtdProblems(path), "");
}

TEST(InfoFile, KeysAreWrittenInCodeUnitOrderAndRepeatedKeysNewestFirst)
{
    // The keys are chosen to tell orderings apart. ApplicationUnit and AppliedArea agree up to
    // "Appli", then c sorts before e. Z (0x5A) comes before b (0x62) by code unit, whereas an
    // order that ignores case would put b first.
    DataList list;
    list.insert(QStringLiteral("b"), DataItem(QStringLiteral("lower")));
    list.insert(QStringLiteral("AppliedArea"), DataItem(QStringLiteral("2")));
    list.insert(QStringLiteral("ApplicationUnit"), DataItem(QStringLiteral("Mass")));
    list.insert(QStringLiteral("Z"), DataItem(QStringLiteral("upper")));
    list.insert(QStringLiteral("Tag"), DataItem(QStringLiteral("first")));
    list.insert(QStringLiteral("Tag"), DataItem(QStringLiteral("second")));

    const QString doc = QString::fromUtf8(written(list));
    const QStringList order = {QStringLiteral("<ApplicationUnit>"), QStringLiteral("<AppliedArea>"),
                               QStringLiteral("<Tag>second"),       QStringLiteral("<Tag>first"),
                               QStringLiteral("<Z>"),               QStringLiteral("<b>")};
    // Each search starts at the previous hit, so a tag that stands too early is not found and
    // gives -1, which the assertion catches.
    qsizetype at = 0;
    for (const QString& tag : order)
    {
        const qsizetype found = doc.indexOf(tag, at);
        ASSERT_GE(found, 0) << tag.toStdString() << " in order in\n" << doc.toStdString();
        at = found;
    }

    // Each load adds an item before the ones already read, so one load-and-save cycle reverses them.
    DataList again;
    // The file holds second, then first. Reading inserts them in that order, and the later
    // insertion comes out in front, so the list now gives first, second.
    ASSERT_TRUE(readInto(doc.toUtf8(), &again));
    EXPECT_EQ(valuesOf(again, QStringLiteral("Tag")), QStringList({QStringLiteral("first"), QStringLiteral("second")}));
}

TEST(InfoFile, NestedItemsAttributesAndEscapingSurviveARoundTrip)
{
    // The value and the attribute hold characters with a meaning in XML, so they come back equal
    // only if writing escapes them and reading undoes it.
    DataItem inner(QStringLiteral("a < b & \"c\""));
    inner.attributes.insert(QStringLiteral("Unit"), QStringLiteral("km/h & more"));
    DataItem outer;
    outer.attributes.insert(QStringLiteral("Zeta"), QStringLiteral("2"));
    outer.attributes.insert(QStringLiteral("Alpha"), QStringLiteral("1"));
    outer.children.insert(QStringLiteral("Wind"), inner);
    outer.children.insert(QStringLiteral("Empty"), DataItem());
    DataList list;
    list.insert(QStringLiteral("Weather"), outer);

    const QByteArray doc = written(list);
    // Zeta was inserted first but Alpha is written first: attributes come out sorted by name, like
    // the keys.
    EXPECT_TRUE(doc.contains("<Weather Alpha=\"1\" Zeta=\"2\">")) << doc.toStdString();
    EXPECT_TRUE(doc.contains("<Empty/>")) << doc.toStdString();

    DataList back;
    ASSERT_TRUE(readInto(doc, &back));
    const DataItem got = back.value(QStringLiteral("Weather"));
    EXPECT_EQ(got.attributes, outer.attributes);
    EXPECT_EQ(got.children.value(QStringLiteral("Wind")).value, inner.value);
    EXPECT_EQ(got.children.value(QStringLiteral("Wind")).attributes, inner.attributes);
    // An item without value and children is written as an empty element, and it must come back as
    // a present item rather than vanish.
    EXPECT_TRUE(got.children.contains(QStringLiteral("Empty")));
}

TEST(InfoFile, ValueBesideChildrenIsWrittenLastAndReadsBackAsChildrenOnly)
{
    DataItem both(QStringLiteral("tail"));
    both.children.insert(QStringLiteral("Part"), DataItem(QStringLiteral("x")));
    DataList list;
    list.insert(QStringLiteral("Mixed"), both);
    const QByteArray doc = written(list);
    // Apart from white space the item is written as the child Part with x, then the text tail,
    // then the closing tag of Mixed.
    EXPECT_LT(doc.indexOf("</Part>"), doc.indexOf("tail"));
    EXPECT_LT(doc.indexOf("tail"), doc.indexOf("</Mixed>"));

    DataList back;
    ASSERT_TRUE(readInto(doc, &back));
    // The text after the child is dropped on reading. One save and load thus loses it, so an item
    // that must survive can carry a value or children, but not both.
    EXPECT_TRUE(back.value(QStringLiteral("Mixed")).value.isEmpty());
    EXPECT_EQ(back.value(QStringLiteral("Mixed")).children.value(QStringLiteral("Part")).value, QStringLiteral("x"));
}

TEST(InfoFile, ReaderSkipsWhitespaceCdataAndCommentsAndKeepsCase)
{
    DataList list;
    ASSERT_TRUE(readInto(sampleDoc("<!-- note --><Blank>   </Blank><Quoted><![CDATA[hidden]]></Quoted>"
                                "<Commented><!-- c -->seen</Commented><jobname>lower</jobname>"
                                "<Spaced>  kept as is  </Spaced><Amp>a &amp; b</Amp>"),
                         &list));
    // Presence is checked on its own because value() gives a default item for an absent key, whose
    // value would be empty too.
    EXPECT_TRUE(list.contains(QStringLiteral("Blank")));
    EXPECT_TRUE(list.value(QStringLiteral("Blank")).value.isEmpty());
    EXPECT_TRUE(list.value(QStringLiteral("Quoted")).value.isEmpty());
    EXPECT_EQ(list.value(QStringLiteral("Commented")).value, QStringLiteral("seen"));
    // Keys are matched with their case: jobname is kept as a key of its own and does not count as
    // JobName.
    EXPECT_FALSE(list.contains(QStringLiteral("JobName")));
    EXPECT_EQ(list.value(QStringLiteral("jobname")).value, QStringLiteral("lower"));
    // White space is dropped only where it is the whole text; around other characters it stays,
    // here two blanks on either side.
    EXPECT_EQ(list.value(QStringLiteral("Spaced")).value, QStringLiteral("  kept as is  "));
    EXPECT_EQ(list.value(QStringLiteral("Amp")).value, QStringLiteral("a & b"));
}

TEST(InfoFile, LastIdOfTheFileReplacesTheRecordsOwn)
{
    JobInfoXml job;
    QBuffer buffer;
    // Three IDs compete: the one the record was made with and the two in the file. The last one
    // read wins and a single item remains, unlike other repeated keys, which keep all their items.
    buffer.setData(jobDoc("<ID>first</ID><JobName>J</JobName><ID>second</ID>"));
    ASSERT_TRUE(job.read(&buffer));
    EXPECT_EQ(job.id(), QStringLiteral("second"));
    EXPECT_EQ(job.dataList().count(QStringLiteral("ID")), 1);
    EXPECT_EQ(job.jobName(), QStringLiteral("J"));

    // A root with nothing inside reads, and the record keeps the ID it was made with.
    JobInfoXml fresh;
    const QString own = fresh.id();
    QBuffer empty;
    empty.setData(jobDoc(""));
    ASSERT_TRUE(fresh.read(&empty));
    EXPECT_EQ(fresh.id(), own);
    EXPECT_FALSE(fresh.isPartial());
}

TEST(InfoFile, TextBeforeANestedElementEndsTheLevelAtTheEnclosingTag)
{
    DataList list;
    // Once A has text, the opening of B ends A, and B is read as its neighbour on the same level.
    // The closing tag of A is then taken as the end of that level, so C is not reached. The read
    // still counts as a success.
    ASSERT_TRUE(readInto(sampleDoc("<A>text<B>inner</B></A><C>never</C>"), &list));
    EXPECT_EQ(list.value(QStringLiteral("A")).value, QStringLiteral("text"));
    EXPECT_EQ(list.value(QStringLiteral("B")).value, QStringLiteral("inner"));
    EXPECT_FALSE(list.contains(QStringLiteral("C")));
}

// The text in what becomes part of the test's name, so it may hold only letters, digits and
// underscores and must differ from case to case.
struct RootCase
{
    const char* what;
    QByteArray doc;
};

class InfoFileRoot : public testing::TestWithParam<RootCase>
{
};

TEST_P(InfoFileRoot, IsRefusedAndTheRecordStaysAsItWas)
{
    JobInfoXml job;
    // The name set here and the ID the record was made with would both show it if a refused file
    // had been taken in part: most of the documents carry the ID x.
    job.setJobName(QStringLiteral("kept"));
    const DataList before = job.dataList();
    QBuffer buffer;
    buffer.setData(GetParam().doc);
    EXPECT_FALSE(job.read(&buffer));
    // The device is closed on refusal too, so the caller need not clean up after a failed read.
    EXPECT_FALSE(buffer.isOpen());
    EXPECT_EQ(job.dataList().size(), before.size());
    EXPECT_EQ(job.id(), before.value(QStringLiteral("ID")).value);
    EXPECT_EQ(job.jobName(), QStringLiteral("kept"));
}

// The version is compared as text: 1.00 and a 1.0 with a blank beside it are the same number but
// are refused. The root name must match in case as well. The last three cases never reach a root
// element, which is refusal and not damage.
INSTANTIATE_TEST_SUITE_P(
    Refused, InfoFileRoot,
    testing::Values(RootCase{"version_with_added_zero", jobDoc("<ID>x</ID>", "1.00")},
                    RootCase{"version_with_leading_space", jobDoc("<ID>x</ID>", " 1.0")},
                    RootCase{"version_with_trailing_space", jobDoc("<ID>x</ID>", "1.0 ")},
                    RootCase{"other_version", jobDoc("<ID>x</ID>", "2.0")},
                    RootCase{"empty_version", jobDoc("<ID>x</ID>", "")},
                    RootCase{"no_version", "<JobInfo><ID>x</ID></JobInfo>"},
                    RootCase{"other_root", "<VehicleInfo formatVersion=\"1.0\"><ID>x</ID></VehicleInfo>"},
                    RootCase{"root_name_in_lower_case", "<jobinfo formatVersion=\"1.0\"><ID>x</ID></jobinfo>"},
                    RootCase{"no_root", "<?xml version=\"1.0\"?>\n"},
                    RootCase{"empty_file", ""},
                    RootCase{"not_xml", "JobInfo formatVersion=1.0"}),
    [](const testing::TestParamInfo<RootCase>& info) { return std::string(info.param.what); });

TEST(InfoFile, DamagedFileKeepsWhatWasReadAndIsNeverWrittenOver)
{
    const QString path = sandboxFile("Job.info");
    // Cut off inside an element, as a power loss during a plain rewrite would leave it.
    const QByteArray damaged = "<?xml version=\"1.0\"?>\n<JobInfo formatVersion=\"1.0\">\n"
                               "    <ID>0d7c3f52-4a8e-4b1c-9e2d-5f6a7b8c9d0e</ID>\n"
                               "    <JobName>Cut</JobName>\n"
                               "    <Product>Ha";
    // The cut lies behind a valid root and two closed elements. This is what separates damage,
    // where read() returns true with the partial mark, from the refusals above.
    putBytes(path, damaged);

    JobInfoXml job;
    QFile file(path);
    ASSERT_TRUE(job.read(&file)) << "a job whose file was cut short stays listed";
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(job.isPartial());
    EXPECT_EQ(job.id(), QStringLiteral("0d7c3f52-4a8e-4b1c-9e2d-5f6a7b8c9d0e"));
    EXPECT_EQ(job.jobName(), QStringLiteral("Cut"));

    // The record is changed first, so there is something to save. The write must still fail,
    // because the record lacks what came after the cut and would wipe it from the disk.
    job.setAppliedArea(3.0);
    QFile again(path);
    EXPECT_FALSE(job.write(&again));
    EXPECT_EQ(bytesOf(path), damaged) << "what the damaged part still holds must stay on disk";

    // The mark travels with a copy, since the copy lacks the same data as the record it came from.
    JobInfoXml copy = job;
    EXPECT_TRUE(copy.isPartial());

    // A whole file read afterwards clears the mark.
    JobInfoXml whole;
    // The mark belongs to the record and not to the path: a record that was never read from the
    // damaged file may replace it. Only when the first record reads the new file is its own mark
    // cleared.
    ASSERT_TRUE(whole.write(&again));
    EXPECT_EQ(dtdProblems(path), "");
    ASSERT_TRUE(job.read(&again));
    EXPECT_FALSE(job.isPartial());
}

TEST(InfoFile, FileIsReplacedThroughANewFileNotRewrittenInPlace)
{
    const QString path = sandboxFile("Job.info");
    const QString link = sandboxFile("Job.info.before");
    JobInfoXml first;
    first.setJobName(QStringLiteral("Before"));
    QFile file(path);
    ASSERT_TRUE(first.write(&file));
    EXPECT_EQ(dtdProblems(path), "");
    const QByteArray old = bytesOf(path);
    // A second name for the old file: an in-place rewrite would change what it shows.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);

    JobInfoXml second;
    second.setJobName(QStringLiteral("After"));
    ASSERT_TRUE(second.write(&file));
    // Both names pointed to the same file on disk. The second write put a new file under the first
    // name, so the link still shows the old bytes; writing in place would have changed them under
    // both names.
    EXPECT_EQ(bytesOf(link), old);
    EXPECT_TRUE(bytesOf(path).contains("<JobName>After</JobName>"));
    EXPECT_EQ(dtdProblems(path), "");
    // The two files are Job.info and its link. Hidden entries are counted too, so a temporary file
    // whose name starts with a dot would be noticed.
    EXPECT_EQ(QDir(QString::fromStdString(TestEnv::root())).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file is left behind";

    // A folder that does not exist: nothing written, and said so.
    QFile nowhere(sandboxFile("missing/Job.info"));
    EXPECT_FALSE(second.write(&nowhere));
    QFile unreadable(sandboxFile("missing/Job.info"));
    EXPECT_FALSE(second.read(&unreadable));
}

TEST(InfoFile, DeviceOpenedByTheCallerIsWrittenAndClosed)
{
    QBuffer buffer;
    // Elsewhere the device is handed over closed. Here the caller has opened it, and write() must
    // accept that and still close it at the end; the bytes stay in the buffer for the read below.
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    JobInfoXml job;
    job.setProduct(QStringLiteral("   "));
    ASSERT_TRUE(job.write(&buffer));
    EXPECT_FALSE(buffer.isOpen());
    EXPECT_TRUE(buffer.data().contains("<Product>   </Product>"));
    EXPECT_EQ(dtdProblemsOf(buffer.data()), "");

    // Whitespace alone is written but does not read back.
    JobInfoXml back;
    // The matching ID shows that the record was read as usual, so the empty product comes from the
    // three blanks being skipped and not from a failed read.
    ASSERT_TRUE(back.read(&buffer));
    EXPECT_EQ(back.id(), job.id());
    EXPECT_TRUE(back.product().isEmpty());
}

namespace
{
// A record whose one item holds levels-1 more items, each inside the one before.
QByteArray nestedDoc(const char* root, int levels)
{
    // With levels = 2 the body is two opening tags, the word deep and two closing tags. Name
    // stands in front, so it is complete before the nesting starts and must survive even when the
    // rest is cut.
    QByteArray body;
    for (int i = 0; i < levels; ++i)
        body += "<a>";
    body += "deep";
    for (int i = 0; i < levels; ++i)
        body += "</a>";
    return QByteArray("<") + root + " formatVersion=\"1.0\"><Name>kept</Name>" + body + "</" + root + ">";
}

int depthOf(const DataList& list)
{
    // An empty list has depth 0 and an item without children counts 1. The function calls itself
    // once per level, which suits lists from the reader, as that stops at 100.
    int deepest = 0;
    for (const DataItem& item : list)
        deepest = std::max(deepest, 1 + depthOf(item.children));
    return deepest;
}
} // namespace

TEST(InfoFile, NestingIsReadUpToAHundredLevelsAndDeeperIsDamage)
{
    // A machine profile crafted on a USB drive overflowed the stack of the recursive reader.
    for (const char* root : {"VehicleInfo", "JobInfo"})
    {
        SCOPED_TRACE(root);
        DataList list;
        QBuffer buffer;
        // 20000 levels are far beyond the limit, so the reader has to give up on the way down.
        buffer.setData(nestedDoc(root, 20000));
        bool partial = false;
        QString problem;
        // Too deep a nesting is treated like a cut file: the root was valid, so the read succeeds
        // with the partial mark, a stated problem and the items read so far.
        ASSERT_TRUE(VaxmorInfoXML::read(&buffer, &list, QString::fromLatin1(root), &partial, &problem));
        EXPECT_TRUE(partial) << "refused as damaged, so it is never written over";
        EXPECT_TRUE(problem.contains(QStringLiteral("nested more than 100 levels"))) << problem.toStdString();
        EXPECT_EQ(list.value(QStringLiteral("Name")).value, QStringLiteral("kept"));
        // Nothing within the limit is thrown away: the first 100 levels stay in the list.
        EXPECT_EQ(depthOf(list), 100);
    }

    // These two are still whole, while 101 below is the first depth that counts as damage;
    // together they pin the limit to the exact level.
    for (const int levels : {99, 100})
    {
        DataList list;
        QBuffer buffer;
        buffer.setData(nestedDoc("SampleInfo", levels));
        // Both results start with the wrong value, so the checks pass only if read() sets them on
        // success as well.
        bool partial = true;
        QString problem = QStringLiteral("left over");
        ASSERT_TRUE(VaxmorInfoXML::read(&buffer, &list, kSample, &partial, &problem));
        EXPECT_FALSE(partial) << levels;
        EXPECT_EQ(problem, QString());
        EXPECT_EQ(depthOf(list), levels);
        // Starts at the outermost item, level 1, and goes down levels - 1 times, 98 steps for 99
        // levels. constFind() does not detach the containers, so the pointers stay valid on the
        // way.
        const DataItem* innermost = &list.constFind(QStringLiteral("a")).value();
        for (int i = 1; i < levels; ++i)
            innermost = &innermost->children.constFind(QStringLiteral("a")).value();
        EXPECT_EQ(innermost->value, QStringLiteral("deep"));
    }
    DataList list;
    QBuffer buffer;
    buffer.setData(nestedDoc("SampleInfo", 101));
    bool partial = false;
    ASSERT_TRUE(VaxmorInfoXML::read(&buffer, &list, kSample, &partial));
    EXPECT_TRUE(partial);
}

TEST(InfoFile, RecordSaysWhatIsWrongWithTheFile)
{
    // Flag and text together describe three outcomes: read without a problem, refused with one, or
    // read with one, which means a partial record.
    struct Case
    {
        const char* what;
        QByteArray doc;
        bool read;
        const char* problem;
    };
    const Case cases[] = {
        {"whole", jobDoc("<JobName>x</JobName>"), true, ""},
        {"other root", "<VehicleInfo formatVersion=\"1.0\"/>", false, "root element VehicleInfo, not JobInfo"},
        {"other version", jobDoc("", "2.0"), false, "format version \"2.0\", not \"1.0\""},
        {"empty", "", false, "Premature end of document"},
        {"cut short", "<JobInfo formatVersion=\"1.0\"><JobName>x</Job", true, "line 1, column"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        JobInfoXml job;
        QBuffer buffer;
        buffer.setData(c.doc);
        EXPECT_EQ(job.read(&buffer), c.read);
        // Partial needs both a successful read and a problem. The whole document has no problem
        // and the refused ones were not read, so only the cut one gives true.
        EXPECT_EQ(job.isPartial(), c.read && *c.problem != '\0');
        if (*c.problem == '\0')
            EXPECT_EQ(job.readProblem(), QString());
        else
            EXPECT_TRUE(job.readProblem().contains(QLatin1String(c.problem))) << job.readProblem().toStdString();
    }

    JobInfoXml job;
    // Here the failure comes before any XML is seen: the folder does not exist, the file cannot be
    // opened, and the record passes on the system's reason.
    QFile missing(sandboxFile("no/Job.info"));
    EXPECT_FALSE(job.read(&missing));
    EXPECT_TRUE(job.readProblem().contains(QStringLiteral("No such file"))) << job.readProblem().toStdString();
}

}  // namespace VaxmorInfoTestFile
