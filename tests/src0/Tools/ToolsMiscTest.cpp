/*
 * Exercises path, file system, backup and NMEA checksum helpers against real files in the test
 * sandbox. Paths are built with strSandbox, files are made with vWrite, and results are checked
 * with bExists or by reading the content back. Later steps in a test often rely on what earlier
 * ones left on disk, so their order matters. The tree removal tests also place data outside the
 * tree and check that it survives.
 */
#include "Tools/ToolsMisc.h"

#include "TestEnv.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ToolsMiscTestFile {

using namespace ToolsMisc;

namespace
{
CTString strSandbox(const char* name)
{
    return strJoinPath(TestEnv::root(), name);
}

void vWrite(const CTString& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// lstat looks at the name itself, so a symbolic link counts as existing even when its target is
// gone.
bool bExists(const CTString& path)
{
    struct stat st
    {
    };
    return lstat(path.c_str(), &st) == 0;
}

// Runs from the sandbox so relative paths land there.
class ScopedChdir
{
public:
    // The old folder is read in the initializer, before the body changes it. getcwd with a null
    // buffer allocates the text with malloc, so the destructor frees it after going back.
    explicit ScopedChdir(const std::string& dir) : m_old(getcwd(nullptr, 0)) { EXPECT_EQ(chdir(dir.c_str()), 0); }
    ~ScopedChdir()
    {
        EXPECT_EQ(chdir(m_old), 0);
        free(m_old);
    }

private:
    char* m_old;
};
} // namespace

TEST(ToolsMisc, JoiningPaths)
{
    // An absolute second part replaces the first, and an empty part adds nothing. A first part of
    // exactly two characters is treated like a drive prefix and gets no separator, so qm + data
    // gives qmdata while abc + d gives abc/d.
    struct
    {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"/usr", "lib", "/usr/lib"}, {"/usr/", "lib", "/usr/lib"}, {"/usr", "/lib", "/lib"},
        {"", "lib", "lib"},          {"/usr", "", "/usr"},         {"qm", "data", "qmdata"},
        {"C:", "dir", "C:dir"},      {"abc", "d", "abc/d"},        {"", "", ""},
        {"/", "etc", "/etc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strJoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
    EXPECT_EQ(strJoinPath("/a1", "b", "c"), "/a1/b/c");
    // Parts are joined from left to right, so the absolute /cc discards /a1/b and d is added to
    // /cc.
    EXPECT_EQ(strJoinPath("/a1", "b", "/cc", "d"), "/cc/d");
    EXPECT_EQ(strJoinPath("/a", "b"), "/ab"); // a two-character first part takes no separator
    // The empty part in the middle leaves no doubled slash.
    EXPECT_EQ(strJoinPath("/a1", "b", "", "d", "e.txt"), "/a1/b/d/e.txt");
}

TEST(ToolsMisc, SplittingPaths)
{
    EXPECT_EQ(strDirName("a/b/c.txt"), "a/b");
    EXPECT_EQ(strDirName("c.txt"), "");
    // A file directly under the root gives an empty folder name, the same as a name without any
    // folder.
    EXPECT_EQ(strDirName("/c.txt"), "");
    // With a trailing slash the last component is empty, so just that slash goes and lib stays.
    EXPECT_EQ(strDirName("/usr/lib/"), "/usr/lib");
    EXPECT_EQ(strBaseName("a/b/c.txt"), "c.txt");
    EXPECT_EQ(strBaseName("a/b/c.txt", true), "c");
    // Only the last extension is cut, so c.tar.gz becomes c.tar.
    EXPECT_EQ(strBaseName("c.tar.gz", true), "c.tar");
    EXPECT_EQ(strBaseName("noext"), "noext");
    // The dot belongs to the folder name and must not be taken for the start of an extension.
    EXPECT_EQ(strBaseName("dir.d/noext", true), "noext");
    const auto split = pairSplitExtension("a/b/c.tar.gz");
    EXPECT_EQ(split.first, "a/b/c.tar");
    EXPECT_EQ(split.second, ".gz");
    const auto none = pairSplitExtension("a/b/c");
    EXPECT_EQ(none.first, "a/b/c");
    EXPECT_EQ(none.second, "");
    EXPECT_EQ(strExtension("a/b/c.tar.gz"), ".gz");
    EXPECT_EQ(strExtension("a/b/c.tar.gz", false), "gz");
    EXPECT_EQ(strExtension("a/b/c"), "");
    EXPECT_TRUE(bIsAbsolute("/usr"));
    EXPECT_FALSE(bIsAbsolute("usr"));
    EXPECT_FALSE(bIsAbsolute(""));
    EXPECT_EQ(strBackupName("/x/job.dat"), "/x/job.dat~");
}

TEST(ToolsMisc, ExaminingFiles)
{
    const CTString file = strSandbox("f.txt");
    vWrite(file, "12345");
    const CTString link = strSandbox("link");
    // The link points to a folder, so the second argument of bIsDirectory decides the answer
    // below: true follows the link, false looks at the link itself.
    ASSERT_EQ(symlink(TestEnv::root().c_str(), link.c_str()), 0);

    EXPECT_TRUE(bIsFile(file));
    EXPECT_FALSE(bIsFile(TestEnv::root()));
    EXPECT_TRUE(bIsDirectory(TestEnv::root()));
    EXPECT_TRUE(bIsDirectory(link, true));
    EXPECT_FALSE(bIsDirectory(link, false));
    EXPECT_EQ(iFileSize(file), 5);
    // A missing file gives -1, which keeps it apart from an empty file of size 0. For the
    // modification time the missing case is 0.
    EXPECT_EQ(iFileSize(strSandbox("missing")), -1);
    EXPECT_GT(tModified(file), 0);
    EXPECT_EQ(tModified(strSandbox("missing")), 0);

    // Neither a link to a folder nor a folder counts as a file to remove, so both calls refuse.
    EXPECT_FALSE(bRemoveFile(link));
    EXPECT_FALSE(bRemoveFile(TestEnv::root()));
    EXPECT_TRUE(bRename(file, strSandbox("g.txt")));
    // The file was renamed just above, so the source no longer exists.
    EXPECT_FALSE(bRename(file, strSandbox("h.txt")));
    EXPECT_TRUE(bRemoveFile(strSandbox("g.txt")));
    EXPECT_FALSE(bRemoveFile(strSandbox("g.txt")));

    EXPECT_TRUE(bIsMountPoint("/"));
    EXPECT_FALSE(bIsMountPoint(TestEnv::root()));
    EXPECT_FALSE(bIsMountPoint(strSandbox("missing")));
    // /proc is not mounted on every system, so it is tested as a mount point only where it is
    // present.
    if (bIsDirectory("/proc") && bIsFile("/proc/self/status"))
    {
        EXPECT_TRUE(bIsMountPoint("/proc"));
    }
}

TEST(ToolsMisc, TempDirsAndPaths)
{
    CTString a, b;
    ASSERT_TRUE(strMakeTempDir(a));
    ASSERT_TRUE(strMakeTempDir(b));
    EXPECT_NE(a, b);
    EXPECT_TRUE(CTString::startsWith(a, "/tmp/toolsmisc-"));
    EXPECT_TRUE(bIsDirectory(a));
    // The result is a status and not a count: 1 when the tree is gone. An empty folder can be
    // removed even with false as the second argument.
    EXPECT_EQ(iRemoveTree(a, false), 1);
    EXPECT_EQ(iRemoveTree(b, false), 1);

    // Doubled and trailing slashes are accepted. An existing path and an empty one also count as
    // success below, so callers need not test first.
    EXPECT_TRUE(bMakePath(strSandbox("x/y//z/")));
    EXPECT_TRUE(bIsDirectory(strSandbox("x/y/z")));
    EXPECT_TRUE(bMakePath(strSandbox("x/y")));
    EXPECT_TRUE(bMakePath(""));
    {
        // Two-character folders are folders, not drive prefixes, on the file system.
        ScopedChdir here(TestEnv::root());
        EXPECT_TRUE(bMakePath("qm/data/ab"));
        EXPECT_TRUE(bIsDirectory(strSandbox("qm/data/ab")));
        EXPECT_FALSE(bIsDirectory(strSandbox("qmdata")));
    }
    vWrite(strSandbox("plain"), "x");
    // A plain file stands where a folder is needed, so the path cannot be made.
    EXPECT_FALSE(bMakePath(strSandbox("plain/sub/deeper")));
}

TEST(ToolsMisc, RemovingTrees)
{
    // 0 means there was no folder to work on; a plain file gives the same result at the end of
    // this test.
    EXPECT_EQ(iRemoveTree(strSandbox("missing"), true), 0);
    ASSERT_TRUE(bMakePath(strSandbox("t/a/b")));
    vWrite(strSandbox("t/a/b/f"), "1");
    vWrite(strSandbox("t/top"), "2");
    // 2 means that something was left behind: with false the files stay, and so do the folders
    // that hold them. The second call, with true, clears the rest and returns 1.
    EXPECT_EQ(iRemoveTree(strSandbox("t"), false), 2);
    EXPECT_EQ(iRemoveTree(strSandbox("t"), true), 1);
    EXPECT_FALSE(bExists(strSandbox("t")));

    ASSERT_TRUE(bMakePath(strSandbox("h/sub")));
    vWrite(strSandbox("h/.hidden"), "x");
    // The hidden file is left alone, so its folder stays too and the result is 2, although the
    // subfolder is gone.
    EXPECT_EQ(iRemoveTree(strSandbox("h"), true), 2);
    EXPECT_FALSE(bExists(strSandbox("h/sub")));
    EXPECT_TRUE(bExists(strSandbox("h/.hidden")));

    vWrite(strSandbox("file"), "x");
    EXPECT_EQ(iRemoveTree(strSandbox("file"), true), 0);
    EXPECT_TRUE(bExists(strSandbox("file")));
}

TEST(ToolsMisc, RemovingATreeNeverLeavesIt)
{
    // Data outside the tree, reachable through a link inside it and through a wildcard name.
    ASSERT_TRUE(bMakePath(strSandbox("keep/deep")));
    vWrite(strSandbox("keep/precious"), "job");
    vWrite(strSandbox("keep/deep/more"), "job");
    ASSERT_TRUE(bMakePath(strSandbox("victim/inner")));
    // One link leads to a folder and the other to a file. Removal has to delete the links
    // themselves; following either would destroy data under keep.
    ASSERT_EQ(symlink(strSandbox("keep").c_str(), strSandbox("victim/inner/out").c_str()), 0);
    ASSERT_EQ(symlink(strSandbox("keep/precious").c_str(), strSandbox("victim/filelink").c_str()), 0);
    EXPECT_EQ(iRemoveTree(strSandbox("victim"), true), 1);
    EXPECT_EQ(TestEnv::readFile(strSandbox("keep/precious")), "job");
    EXPECT_EQ(TestEnv::readFile(strSandbox("keep/deep/more")), "job");

    // A link to a directory given as the tree itself is not entered.
    ASSERT_EQ(symlink(strSandbox("keep").c_str(), strSandbox("alias").c_str()), 0);
    EXPECT_EQ(iRemoveTree(strSandbox("alias"), true), 0);
    EXPECT_EQ(TestEnv::readFile(strSandbox("keep/precious")), "job");

    // A name with wildcard characters names only itself.
    ASSERT_TRUE(bMakePath(strSandbox("k*")));
    EXPECT_EQ(iRemoveTree(strSandbox("k*"), true), 1);
    EXPECT_FALSE(bExists(strSandbox("k*")));
    EXPECT_EQ(TestEnv::readFile(strSandbox("keep/deep/more")), "job");
    // No folder is literally called kee?, so nothing is removed, though as a pattern it would
    // match keep.
    EXPECT_EQ(iRemoveTree(strSandbox("kee?"), true), 0);
    EXPECT_TRUE(bIsDirectory(strSandbox("keep/deep")));
}

TEST(ToolsMisc, Wildcards)
{
    ASSERT_TRUE(bMakePath(strSandbox("g")));
    vWrite(strSandbox("g/a.job"), "");
    vWrite(strSandbox("g/b.job"), "");
    vWrite(strSandbox("g/c.txt"), "");
    std::vector<CTString> found = vGlob(strSandbox("g/*.job"), true);
    // Sorted first, so the checks do not depend on the order in which matches are returned.
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0], strSandbox("g/a.job"));
    EXPECT_EQ(found[1], strSandbox("g/b.job"));
    EXPECT_TRUE(vGlob(strSandbox("g/*.none"), false).empty());
}

TEST(ToolsMisc, BackupGuardKeepsThePreviousFile)
{
    const CTString path = strSandbox("job.dat");
    vWrite(path, "old");
    {
        // The previous content is available under the backup name as soon as the guard exists,
        // before the writer touches the file.
        CBackupGuard guard(path);
        EXPECT_TRUE(guard.bIsActive());
        EXPECT_EQ(TestEnv::readFile(strBackupName(path)), "old");
        vWrite(path, "new");
        // Success keeps the new file and drops the backup. The guard is then inactive, so the
        // later vFinish(false) cannot roll the new file back.
        guard.vFinish(true);
        EXPECT_FALSE(guard.bIsActive());
        guard.vFinish(false); // finished already
    }
    EXPECT_EQ(TestEnv::readFile(path), "new");
    EXPECT_FALSE(bExists(strBackupName(path)));

    {
        CBackupGuard guard(path);
        vWrite(path, "half wri");
        // Failure puts the previous content back over the half-written file, and no backup remains
        // afterwards.
        guard.vFinish(false);
        EXPECT_TRUE(guard.bRolledBack());
    }
    EXPECT_EQ(TestEnv::readFile(path), "new");
    EXPECT_FALSE(bExists(strBackupName(path)));

    // Left active (the writer failed or threw): the previous file comes back.
    {
        CBackupGuard guard(path);
        vWrite(path, "half wri");
    }
    EXPECT_EQ(TestEnv::readFile(path), "new");
    EXPECT_FALSE(bExists(strBackupName(path)));

    const CTString fresh = strSandbox("fresh.dat");
    {
        // There is no earlier file to restore here, so rolling back means removing the partial
        // one.
        CBackupGuard guard(fresh);
        vWrite(fresh, "partial");
        guard.vFinish(false);
    }
    EXPECT_FALSE(bExists(fresh));
    EXPECT_FALSE(bExists(strBackupName(fresh)));
}

TEST(ToolsMisc, NmeaChecksum)
{
    const CTString body = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    // The checksum is the exclusive or of the characters after the dollar sign and before the
    // star.
    const int sum = iNmeaChecksum("$" + body);
    EXPECT_EQ(sum, 0x47);
    // An existing checksum, a bare star and line ends do not count, so a sentence gives the same
    // sum whether or not it is complete.
    for (const char* ending : {"*47", "*47\r\n", "\r\n", "*", "*\r\n", "\n"})
        EXPECT_EQ(iNmeaChecksum("$" + body + ending), sum) << ending;
    EXPECT_EQ(iNmeaChecksum(body), sum);
    EXPECT_EQ(iNmeaChecksum(""), 0);
    EXPECT_EQ(iNmeaChecksum("$"), 0);
    EXPECT_EQ(iNmeaChecksum("$*"), 0);
    // G is not a hex digit, so *4G is no checksum ending and its characters are summed as part of
    // the body.
    EXPECT_EQ(iNmeaChecksum("$A*4G"), 'A' ^ '*' ^ '4' ^ 'G');
    EXPECT_EQ(strNmeaChecksum("$" + body), "47");
    // 'P' ^ 'Z' is 0x50 ^ 0x5A = 0x0A; the text form keeps the leading zero so that it is two
    // digits wide. Likewise 'P' ^ 'A' is 0x11.
    EXPECT_EQ(strNmeaChecksum("$PZ*0A"), "0A");
    EXPECT_EQ(strNmeaChecksum("$PA"), "11");
    EXPECT_TRUE(bIsHexDigit('f'));
    EXPECT_TRUE(bIsHexDigit('F'));
    EXPECT_TRUE(bIsHexDigit('0'));
    EXPECT_FALSE(bIsHexDigit('g'));
    EXPECT_FALSE(bIsHexDigit('*'));
}

}  // namespace ToolsMiscTestFile
