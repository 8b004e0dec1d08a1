// The install root and the fixed folders and files below it. Nothing is cached: every call
// computes its path from the environment, so all programs find the same places.
#pragma once

#include <string>

namespace AppPaths
{
std::string strRootDir();     // /usr/local/vaxmor for root or without HOME, else $HOME/.vaxmor
std::string strBinDir();      // root/bin
std::string strProductDir();  // root/quenmark
std::string strDataDir();     // product/data
std::string strConfigDir();   // product/config
std::string strWifiDir();     // product/wifi
std::string strTransferDir(); // product/transfer
std::string strHexFileDir();  // product/hexfile
std::string strLastRunFile();
std::string strQuadtreeFile();
std::string strAppliedFile();
std::string strBoundariesFile();
std::string strGuidePolygonsFile();
std::string strGuideCirclesFile();
std::string strGuidelinesFile();
std::string strJobDir(int n); // config/S%04d

// The root rule itself, for a given user and HOME (nullptr: unset), without the test override.
std::string strRootFor(bool superuser, const char* home);
} // namespace AppPaths
