// The settings store: reconciliation with the backup, registration, commits, the delayed backup
// and the listing. A minimal text setting stands in for the typed value classes.
#include "QtConfig/SettingsManager.h"
#include "QtConfig/SettingsValueBase.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <sys/time.h>

namespace
{
// The base constructor gets the manager and registers the value under its name, so building one of
// these is all a test needs to add a setting. Tests that build it as a local declare it after the
// manager, so it is destroyed first.
class TextValue : public SettingsValueBase
{
public:
    TextValue(const QString& name, const QString& def, SettingsManager* m)
        : SettingsValueBase(name, QVariant(def), m, QString(), QString(), QStringList())
    {
    }
    bool setStrValue(const QString& value) override { return setVariant(QVariant(value)); }
};

// Creates the directory on the way, so tests can write files before any manager exists. mkpath()
// also succeeds when the directory is already there.
QString dataDir()
{
    const QString dir = QString::fromStdString(TestEnv::root()) + QStringLiteral("/data");
    QDir().mkpath(dir);
    return dir;
}

QString settingsPath()
{
    return dataDir() + QStringLiteral("/settings.conf");
}

void writeFile(const QString& path, const std::string& text)
{
    // Binary mode keeps the CR LF rows and the zero bytes exactly as given.
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readFile(const QString& path)
{
    return TestEnv::readFile(path.toStdString());
}

// Must follow the write it is meant for, because writing sets the time anew. A failed assertion
// here leaves only this helper, and the calling test runs on.
void setMtime(const QString& path, time_t seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimes(path.toLocal8Bit().constData(), times), 0);
}

// The closing line end matters: the "file cut short" row differs from an intact file in lacking
// it, and is refused.
std::string iniWith(const std::string& marker)
{
    return "[Test]\nmarker=" + marker + "\n";
}

// Registers a setting to look through the store: the default "none" comes back when the store
// holds no marker. The name can be registered only once per manager, so call this once for each.
QString markerOf(SettingsManager& m)
{
    // Owned by the manager, like every setting.
    auto* v = new TextValue(QStringLiteral("Test/marker"), QStringLiteral("none"), &m);
    return v->variant().toString();
}
} // namespace

// One row per start-up situation: which files exist, their ages against the wall clock, and
// which content the settings store opens with.
struct ReconcileCase
{
    const char* label;
    std::optional<std::string> file;
    std::optional<std::string> backup;
    // Both times are seconds since the epoch, and each is applied only when its file exists.
    time_t fileTime;
    time_t backupTime;
    const char* expected; // marker seen through the store
    bool fileKeptAside;
};

class SettingsReconcile : public testing::TestWithParam<ReconcileCase>
{
};

TEST_P(SettingsReconcile, OpensTheTrustedContent)
{
    const ReconcileCase& c = GetParam();
    SvClock::ScopedFakeClock clock;
    // Fixes "now", so the 2100000000 rows lie 100 million seconds in the future whatever the real
    // date is.
    clock.setWall({2000000000, 0});
    const QString path = settingsPath();
    if (c.file)
    {
        writeFile(path, *c.file);
        setMtime(path, c.fileTime);
    }
    if (c.backup)
    {
        writeFile(path + ".back", *c.backup);
        setMtime(path + ".back", c.backupTime);
    }
    // The choice between file and backup is made in the constructor, so its messages are captured
    // around that alone.
    testing::internal::CaptureStdout();
    SettingsManager m(path);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(markerOf(m).toStdString(), c.expected) << c.label;
    EXPECT_EQ(QFile::exists(path + ".bad"), c.fileKeptAside) << c.label;
    if (c.fileKeptAside)
    {
        EXPECT_NE(log.find("$DUDO,ERR,"), std::string::npos) << c.label;
        // The refused file must survive byte for byte under its new name, not merely leave some
        // file there.
        EXPECT_EQ(readFile(path + ".bad"), *c.file) << c.label;
    }
    m.commitAll();
    // Once committed, file and backup agree.
    EXPECT_EQ(readFile(path), readFile(path + ".back")) << c.label;
}

const std::string kGoodA = iniWith("A");
const std::string kGoodB = iniWith("B");

// With two intact files the older one wins: file 1001 against backup 1000 opens B, 1000 against
// 1001 opens A. A tie, or a file time in the future, goes to the file. Damage overrides age, and a
// damaged file without a backup leaves an empty store. The tests are named by index because test
// names cannot hold the blanks in the labels.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReconcile,
    testing::Values(ReconcileCase{"neither", std::nullopt, std::nullopt, 0, 0, "none", false},
                    ReconcileCase{"only file", kGoodA, std::nullopt, 1000, 0, "A", false},
                    ReconcileCase{"only backup", std::nullopt, kGoodB, 0, 1000, "B", false},
                    ReconcileCase{"file younger than backup", kGoodA, kGoodB, 1001, 1000, "B", false},
                    ReconcileCase{"file older than backup", kGoodA, kGoodB, 1000, 1001, "A", false},
                    ReconcileCase{"same time", kGoodA, kGoodB, 1000, 1000, "A", false},
                    // The clock was set back (GPS): a file from the future says nothing about the order.
                    ReconcileCase{"file in the future", kGoodA, kGoodB, 2100000000, 1000, "A", false},
                    ReconcileCase{"file cut short", "[Test]\nmarker=A\nother=x", kGoodB, 1000, 1001, "B", true},
                    ReconcileCase{"file of zeros", std::string(64, '\0'), kGoodB, 1000, 1001, "B", true},
                    ReconcileCase{"damaged file, same time", "[Test]\nmarker", kGoodB, 1000, 1000, "B", true},
                    ReconcileCase{"damaged file in the future", "garbage", kGoodB, 2100000000, 1000, "B", true},
                    ReconcileCase{"damaged backup", kGoodA, "[Test]\nmar", 1001, 1000, "A", false},
                    ReconcileCase{"damaged file, no backup", "[Test]\nmarker=A\nbroken", std::nullopt, 1000, 0, "none",
                                  true},
                    ReconcileCase{"file with CR LF line ends", "[Test]\r\nmarker=A\r\n", kGoodB, 1000, 1001, "A",
                                  false},
                    // The store reads "x" and "=" as two lines; written back, the key-less "=" would
                    // make the console's own file fail at the next start.
                    ReconcileCase{"lone carriage return before the equals sign", "[Test]\nmarker=A\nx\r=\n", kGoodB,
                                  1000, 1001, "B", true}),
    [](const testing::TestParamInfo<ReconcileCase>& info) { return "Case" + std::to_string(info.index); });

TEST(SettingsManager, DamagedBackupIsReplacedByGoodFileAndKeptAside)
{
    const QString path = settingsPath();
    writeFile(path, kGoodA);
    writeFile(path + ".back", "[Test]\nmar");
    // Captured only to keep the expected complaint out of the test output.
    testing::internal::CaptureStdout();
    SettingsManager m(path);
    testing::internal::GetCapturedStdout();
    // No commit has run yet, so the constructor itself must have rewritten the backup.
    EXPECT_EQ(readFile(path + ".back"), kGoodA);
    EXPECT_EQ(readFile(path + ".back.bad"), "[Test]\nmar");
}

TEST(SettingsManager, RegistrationTakesStoredValuesAndWritesMissingDefaults)
{
    const QString path = settingsPath();
    writeFile(path, "[G]\nstored=kept\nunknown=stays\n");
    SettingsManager m(path);
    TextValue stored(QStringLiteral("G/stored"), QStringLiteral("default"), &m);
    TextValue missing(QStringLiteral("G/missing"), QStringLiteral("dflt"), &m);
    EXPECT_EQ(stored.variant().toString(), "kept");
    EXPECT_EQ(missing.variant().toString(), "dflt");
    EXPECT_FALSE(m.commitAll()); // registration wrote, but no value differs from the store
    const std::string text = readFile(path);
    EXPECT_NE(text.find("missing=dflt"), std::string::npos);
    EXPECT_NE(text.find("unknown=stays"), std::string::npos);
    EXPECT_EQ(readFile(path + ".back"), text);
    // An empty name lists the registered settings, sorted by key rather than by registration:
    // "missing" comes first though it was added second. The unknown key stays in the file but is
    // not listed.
    EXPECT_EQ(m.toString(QString(), QStringLiteral("=")), "G/missing=dflt\nG/stored=kept\n");
    EXPECT_EQ(m.setting(QStringLiteral("G/unknown")), nullptr);
    EXPECT_FALSE(m.isSetting(QStringLiteral("G/unknown")));

    // Another change and flush still carries the unknown key.
    ASSERT_TRUE(stored.setStrValue(QStringLiteral("changed")));
    EXPECT_FALSE(m.commitAll());
    EXPECT_NE(readFile(path).find("unknown=stays"), std::string::npos);
}

TEST(SettingsManager, CommitAllWithNothingPendingTouchesNoFile)
{
    const QString path = settingsPath();
    SettingsManager m(path);
    TextValue v(QStringLiteral("G/v"), QStringLiteral("x"), &m);
    // Flushes what registration wrote, so that nothing is pending for the second commit.
    m.commitAll();
    // With both files dated far back, any write would replace 1000 by the current time and be
    // noticed.
    setMtime(path, 1000);
    setMtime(path + ".back", 1000);
    EXPECT_FALSE(m.commitAll());
    struct stat st
    {
    };
    ASSERT_EQ(stat((path + ".back").toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000);
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000);
}

TEST(SettingsManager, AcceptedChangeIsStoredBeforeAnyoneIsTold)
{
    SettingsManager m(settingsPath());
    TextValue v(QStringLiteral("G/v"), QStringLiteral("a"), &m);
    QStringList order;
    QObject::connect(&m, &SettingsManager::settingChanged,
                     [&](SettingsValueBase* s)
                     {
                         EXPECT_EQ(s, &v);
                         order << QStringLiteral("manager");
                     });
    // Reads the store from inside the slot, so the recorded entry shows what was stored at the
    // moment the signal arrived, not what was stored later.
    QObject::connect(&v, &SettingsValueBase::changed,
                     [&]
                     {
                         QSettings store(settingsPath(), QSettings::IniFormat);
                         order << QStringLiteral("value:") + store.value(QStringLiteral("G/v")).toString();
                     });
    EXPECT_TRUE(v.setStrValue(QStringLiteral("b")));
    EXPECT_EQ(order, (QStringList{QStringLiteral("manager"), QStringLiteral("value:b")}));
    // Setting the value it already holds returns false and sends no signal, so the list keeps its
    // two entries.
    EXPECT_FALSE(v.setStrValue(QStringLiteral("b")));
    EXPECT_FALSE(v.commitValue());
    EXPECT_EQ(order.size(), 2);
    // Returns true because the value really changes, from "b" back to "a".
    EXPECT_TRUE(v.setDefault());
    EXPECT_EQ(v.variant().toString(), "a");
}

TEST(SettingsManager, TextFromTheFileEqualsTheTypedValue)
{
    const QString path = settingsPath();
    writeFile(path, "[G]\nflag=true\nnum=5\n");
    SettingsManager m(path);
    SettingsValueBase* flag = nullptr;
    class BoolValue : public SettingsValueBase
    {
    public:
        // The default is a real bool while the file can only supply text, which is the mismatch
        // under test.
        BoolValue(SettingsManager* mgr)
            : SettingsValueBase(QStringLiteral("G/flag"), QVariant(true), mgr, QString(), QString(), QStringList())
        {
        }
        bool setStrValue(const QString&) override { return false; }
    } b(&m);
    flag = &b;
    // "true" from the file equals the default true: the typed default stays.
    EXPECT_EQ(flag->variant().typeId(), QMetaType::Bool);
    QSignalSpy spy(&m, &SettingsManager::settingChanged);
    // Text that means the current value counts as no change: it returns false, sends nothing and
    // does not turn the bool into a string.
    EXPECT_FALSE(flag->setVariant(QVariant(QStringLiteral("true"))));
    EXPECT_EQ(spy.count(), 0);
}

TEST(SettingsManager, UpdateAllReadsChangesMadeByAnotherWriter)
{
    const QString path = settingsPath();
    SettingsManager m(path);
    TextValue v(QStringLiteral("G/v"), QStringLiteral("a"), &m);
    // Puts "a" into the file first, so the other writer replaces an existing entry.
    m.commitAll();
    {
        // Stands in for the settings tool writing the same file.
        QSettings other(path, QSettings::IniFormat);
        // QSettings writes its changes at the latest when destroyed, so the inner block has to end
        // before updateAll() reads.
        other.setValue(QStringLiteral("G/v"), QStringLiteral("fromtool"));
    }
    EXPECT_TRUE(m.updateAll());
    EXPECT_EQ(v.variant().toString(), "fromtool");
    // The first call has already taken over the new text, so a second one finds nothing different.
    EXPECT_FALSE(m.updateAll());
}

TEST(SettingsManager, BackupFollowsTheLastOfABurstOfChanges)
{
    int argc = 1;
    char name[] = "test";
    // QCoreApplication keeps references to these arguments, so they are declared before it and
    // outlive it.
    char* argv[] = {name, nullptr};
    // Has to exist before the manager is built, or the manager gets no timer.
    QCoreApplication app(argc, argv);
    SvClock::ScopedFakeClock clock;
    const QString path = settingsPath();
    // With a delay of 200 ms and changes at 0 and 100 ms, the backup is due at 300 ms, counted
    // from the last change.
    SettingsManager m(path, 200);
    ASSERT_TRUE(m.bHasTimer());
    QTimer* timer = m.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    TextValue v(QStringLiteral("G/v"), QStringLiteral("a"), &m);
    // Brings the backup up to date with "a", giving the later comparison a known starting text.
    m.commitAll();
    const std::string before = readFile(path + ".back");
    QSignalSpy woke(timer, &QTimer::timeout);

    ASSERT_TRUE(v.setStrValue(QStringLiteral("first")));
    clock.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(v.setStrValue(QStringLiteral("second")));
    clock.advance(std::chrono::milliseconds(150));
    // 250 ms after the first change, 150 ms after the second: the timer may wake, the backup waits.
    ASSERT_TRUE(woke.wait(10000));
    EXPECT_EQ(readFile(path + ".back"), before);

    // Now 300 ms after the first change and exactly 200 ms after the second, so the full delay
    // counts as elapsed.
    clock.advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(woke.wait(10000));
    const std::string after = readFile(path + ".back");
    EXPECT_NE(after.find("v=second"), std::string::npos);
    EXPECT_EQ(after, readFile(path));
    // Once the backup is written nothing is pending, and the timer must not go on waking the
    // program.
    EXPECT_FALSE(timer->isActive());
}

TEST(SettingsManager, WithoutAnApplicationThereIsNoTimer)
{
    SettingsManager m(settingsPath());
    EXPECT_FALSE(m.bHasTimer());
    // The default delay is reported even though no timer will use it.
    EXPECT_EQ(m.iBackupDelayMs(), 1000);
}

TEST(SettingsManagerDeathTest, ProgrammingErrorsStop)
{
    // The statement runs in a child process, so the abort does not end the test program. The
    // expected text is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            SettingsManager m(settingsPath());
            TextValue a(QStringLiteral("G/v"), QString(), &m);
            TextValue b(QStringLiteral("G/v"), QString(), &m);
        },
        "!m_children.contains\\(name\\)");
    EXPECT_DEATH(
        {
            SettingsManager m(settingsPath());
            m.toString(QStringLiteral("G/none"), QStringLiteral("="));
        },
        "isSetting\\(name\\)");
    // __null is how GCC and Clang define NULL, so the expected text depends on the macro being
    // expanded before the assertion prints it.
    EXPECT_DEATH({ TextValue a(QStringLiteral("G/v"), QString(), nullptr); }, "m_manager != __null");
}
