/*
 * Composes path strings in layers: the root comes first, the product folder hangs below it, and
 * the data, config and other folders below that. Each function calls the one for its parent, so a
 * change of root moves the whole tree.
 */
#include "Tools/AppPaths.h"

#include "Tools/HostPaths.h"
#include "Tools/ToolsMisc.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using ToolsMisc::strJoinPath;

std::string AppPaths::strRootDir()
{
    // Tests and the simulated board run as root; the override keeps them off the real root.
    const std::string over = HostPaths::installRootOverride();
    if (!over.empty())
        return over;
    // getuid gives the real user, so a set-user-ID program still follows whoever started it.
    return strRootFor(getuid() == 0, std::getenv("HOME"));
}

std::string AppPaths::strRootFor(bool superuser, const char* home)
{
    // The null test must come before the string is built, as std::string cannot be made from a
    // null pointer.
    if (superuser || !home)
        return "/usr/local/vaxmor";
    // The generic join glues a two-character first part without a separator; a HOME such as
    // "/h" must still give a folder inside it.
    std::string h = home;
    // An empty HOME is not null and gets here; it receives no slash, which would turn it into the
    // filesystem root.
    if (!h.empty() && h.back() != '/')
        h += '/';
    return strJoinPath(h, ".vaxmor");
}

std::string AppPaths::strBinDir() { return strJoinPath(strRootDir(), "bin"); }
std::string AppPaths::strProductDir() { return strJoinPath(strRootDir(), "quenmark"); }
std::string AppPaths::strDataDir() { return strJoinPath(strProductDir(), "data"); }
std::string AppPaths::strConfigDir() { return strJoinPath(strProductDir(), "config"); }
std::string AppPaths::strWifiDir() { return strJoinPath(strProductDir(), "wifi"); }
std::string AppPaths::strTransferDir() { return strJoinPath(strProductDir(), "transfer"); }
std::string AppPaths::strHexFileDir() { return strJoinPath(strProductDir(), "hexfile"); }
std::string AppPaths::strLastRunFile() { return strJoinPath(strDataDir(), "lastrun.txt"); }
std::string AppPaths::strQuadtreeFile() { return strJoinPath(strDataDir(), "quadtree.dat"); }
std::string AppPaths::strAppliedFile() { return strJoinPath(strDataDir(), "applied.rcd"); }
std::string AppPaths::strBoundariesFile() { return strJoinPath(strDataDir(), "boundaries.bnd"); }
std::string AppPaths::strGuidePolygonsFile() { return strJoinPath(strDataDir(), "guidepolygons.gln"); }
std::string AppPaths::strGuideCirclesFile() { return strJoinPath(strDataDir(), "guidecircles.gln"); }
std::string AppPaths::strGuidelinesFile() { return strJoinPath(strDataDir(), "guidelines.gln"); }

std::string AppPaths::strJobDir(int n)
{
    char name[32];
    // Pads to four characters and grows beyond: 7 gives S0007, 12345 gives S12345. The buffer
    // holds any int, sign included.
    std::snprintf(name, sizeof name, "S%04d", n);
    return strConfigDir() + "/" + name;
}
