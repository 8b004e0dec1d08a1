// Where the reports of failed unions go: the install root's log folder, never the working folder,
// and a file that has grown past its limit is turned over instead of growing on.
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace PSODebugFileTestFile {

using namespace CompGeom::PolygonSetOps;
using CompGeom::PMQT::Tree;

namespace
{

std::unique_ptr<Tree> square(double x, double y, double w)
{
    auto t = std::make_unique<Tree>();
    const xy p[4] = {xy(x, y), xy(x + w, y), xy(x + w, y + w), xy(x, y + w)};
    for (int i = 0; i < 4; ++i)
        t->tryInsertLine(defaultDoubleComparer(), line(p[i], p[(i + 1) % 4]));
    return t;
}

// An addition that fails: the journal may hold only two entries.
void failOnce(UnionCollector& u, double x)
{
    u.journal()->setMaxEntries(2);
    auto s = square(x, 0, 10);
    u.addPolygons(s.get());
}

} // namespace

TEST(PSODebugFile, ReportsGoToTheLogFolderAndStayBounded)
{
    const std::string work = TestEnv::root() + "/work";
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    std::ostringstream debug, console;
    Debug::setOutputStream(&debug);
    Debug::setConsoleStream(&console);

    const epsilonDoubleComparer cmp(0.1);
    UnionCollector u(cmp, 3, false);
    u.journal()->setEnabled(true);
    u.setDeltaLimitCheck(true);
    failOnce(u, 0);

    const std::string path = TestEnv::installRoot() + "/log/appliedregions.debug";
    EXPECT_EQ(std::string(Debug::debugFileName()), path);
    EXPECT_TRUE(std::filesystem::is_empty(work));
    const std::string first = TestEnv::readFile(path);
    EXPECT_NE(first.find("Rewind successful.\n"), std::string::npos) << first;
    EXPECT_NE(console.str().find("$DUDO, Rewind 3\n"), std::string::npos);

    // Grown past its limit, the file is moved aside once (replacing an older copy) and started again.
    {
        std::ofstream fill(path, std::ios::app);
        fill << std::string(static_cast<std::size_t>(Debug::debugFileLimit()), 'x');
    }
    failOnce(u, 20);
    const std::string old = TestEnv::readFile(path + ".old");
    EXPECT_EQ(old.size(), first.size() + static_cast<std::size_t>(Debug::debugFileLimit()));
    const std::string fresh = TestEnv::readFile(path);
    EXPECT_LT(fresh.size(), static_cast<std::size_t>(Debug::debugFileLimit()));
    EXPECT_NE(fresh.find("Rewind successful.\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(work));

    Debug::setOutputStream(nullptr);
    Debug::setConsoleStream(nullptr);
}

}  // namespace PSODebugFileTestFile
