// What leaves the console after a job: the reports the report program writes, read back by tools
// that share no code with the writer (poppler's pdftotext, GDAL's ogrinfo), and the archive the
// transfer daemon hands to an office on loopback, unpacked by tar.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JobOutputs
{

// An area as one reader saw it.
struct SArea
{
    std::string error; // empty when read
    double m2 = 0.0;
    // How far the printed figure may lie from the true one by its rounding alone (0 for computed ones).
    double roundingM2 = 0.0;
    std::string text; // the PDF's figure as printed, e.g. "1.1 (ha)"
    int epsg = 0;     // the UTM projection the polygons were measured in
    int polygons = 0; // features summed
};

struct SReports
{
    std::string error;              // the first problem met; empty when all three areas were read
    std::vector<std::string> files; // names in the report folder, sorted
    std::string pdf;                // paths of the files read
    std::string kml;
    std::string shapefile; // the .shp of the applied coverage
    SArea pdfArea;
    SArea kmlArea;
    SArea shapeArea;
};

// Reads the report folder a run of the report program wrote into ("-r all").
SReports readReports(const std::string& reportFolder);

// The applied area the PDF prints in its product table, in square metres (hectares or acres).
SArea pdfAppliedArea(const std::string& pdf);

// The summed true area of a vector layer's polygons, measured in the UTM zone of the layer's centre.
SArea layerArea(const std::string& dataset, const std::string& layer);

// A regular file's path under a folder (with '/' between parts) -> its bytes.
using Files = std::map<std::string, std::string>;

// Every regular file under the folder, by its path relative to it.
Files filesUnder(const std::string& folder);

struct SArchive
{
    std::string name; // as stored by the office
    std::string bytes;
    Files members; // extracted by tar; names without a leading "./"
    // The MD5 the daemon announced for it, and md5sum's of the bytes stored (hexadecimal).
    std::string announcedMd5;
    std::string storedMd5;
};

struct STransfer
{
    std::string error;              // empty when every archive arrived and the daemon confirmed it
    Files staged;                   // the WiFi folder's files before the daemon ran, relative to it
    std::vector<SArchive> archives; // by name
    std::string log;                // the daemon's output, for failure messages
};

// Empty when every job file is in the archive, byte for byte, under the job folder the WiFi move
// gave it ("VaxmorData/qmj/<n>/"); else what is missing or differs.
std::string strJobFilesInArchive(const SArchive& archive, const Files& jobFiles);

// Runs the transfer daemon ("-n", in the foreground) against an office server on loopback that
// stores what it is sent, triggers one pass from loopback, and waits until the WiFi folder has
// gone to the office. The daemon, its configuration and its lock are gone again afterwards.
STransfer sendWifiFolderToOffice(const std::string& jobxfer);

} // namespace JobOutputs
