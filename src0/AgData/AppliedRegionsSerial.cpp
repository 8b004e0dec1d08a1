/*
 * Converts the two fixed blocks at the front of a stored coverage level, the version mark and the
 * header, to and from bytes, and rebuilds a level's collector from a header and its journal. A
 * reader passes the mark through versionFromBuffer and compares the version before it trusts the
 * header's layout; applyUnserializedData then unpacks the header, brings the journal into the
 * working zone, tests its records and loads them. The working zone and hemisphere are shared state
 * behind CPosition: writing a header reads them, and a load sets them when none is known yet.
 */
#include "AgData/AppliedRegions.h"

#include "Geodetic/CPosition.h"
#include "Tools/Packing.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace AppliedRegions
{

namespace
{
constexpr const char* kVersionFormat = "!20s";
// Two 2-byte integers and four 8-byte doubles: 2 * 2 + 4 * 8 = 36 bytes, the size of the array the
// readers fill.
constexpr const char* kHeaderFormat = "!hhdddd";
// 14 bytes of mark, 5 that versionToBuffer overwrites and the line feed at index 19 make 20.
constexpr const char* kVersionTemplate = "APPLY_REGIONS_XX_XX\n";
constexpr std::size_t kMarkLength = 14; // "APPLY_REGIONS_"

bool bCoordinatesReplayable(const CompGeom::Deltas::DeltaEntry& e)
{
    namespace CD = CompGeom::Deltas;
    using CompGeom::PMQT::Tree;
    switch (e.type())
    {
    case CD::AddPoint:
    case CD::RemovePoint:
        return Tree::bInReplayRange(static_cast<const CD::DeltaPointEntry&>(e).point());
    case CD::AddLine:
    case CD::RemoveLine:
    {
        const line s = static_cast<const CD::DeltaLineEntry&>(e).segment();
        return Tree::bInReplayRange(s.stP1) && Tree::bInReplayRange(s.stP2);
    }
    // Area, total and check records carry no coordinates to test.
    default:
        return true;
    }
}

// The store never holds a line within its tolerance (the nearest-line query cannot measure one):
// a key frame or step adding one comes from a damaged file.
bool bLineTooShort(const CompGeom::Deltas::DeltaEntry& e, const doubleComparer& cmp)
{
    namespace CD = CompGeom::Deltas;
    return e.type() == CD::AddLine &&
           CompGeom::Primitives::bIsDegenerate(cmp, static_cast<const CD::DeltaLineEntry&>(e).segment());
}
} // namespace

// Copies exactly five bytes from version, so it must hold at least that many; "01_00" gives
// "APPLY_REGIONS_01_00" and a line feed.
std::unique_ptr<std::uint8_t[]> AppliedRegions::versionToBuffer(const char* version)
{
    char text[21] = {};
    std::memcpy(text, kVersionTemplate, 20);
    std::memcpy(text + kMarkLength, version, 5);
    auto buffer = std::make_unique<std::uint8_t[]>(20);
    const bool success = Packing::bPack(buffer.get(), kVersionFormat, text);
    SV_ASSERT(success);
    return buffer;
}

// Tests the mark and the line feed but not the version itself, so callers can tell a foreign file
// (BadData) from an unsupported version. The output needs room for six bytes and is untouched on
// false.
bool AppliedRegions::versionFromBuffer(const std::uint8_t* buffer, char* version)
{
    if (std::memcmp(buffer, kVersionTemplate, kMarkLength) != 0 || buffer[19] != 0x0A)
        return false;
    std::memcpy(version, buffer + kMarkLength, 5);
    version[5] = 0;
    return true;
}

int AppliedRegions::validateVersionFormat()
{
    const int size = Packing::iSize(kVersionFormat);
    SV_ASSERT(size >= 0);
    return size;
}

int AppliedRegions::versionSize() const
{
    static const int size = validateVersionFormat();
    return size;
}

bool AppliedRegions::bVersionEquals(const char* a, const char* b) const
{
    return std::strcmp(a, b) == 0;
}

int SerialFormat_01_00::validateHeaderSize()
{
    const int size = Packing::iSize(kHeaderFormat);
    SV_ASSERT(size >= 0);
    return size;
}

int SerialFormat_01_00::headerSize()
{
    static const int size = validateHeaderSize();
    return size;
}

std::unique_ptr<std::uint8_t[]>
SerialFormat_01_00::headerToBuffer(const CompGeom::PolygonSetOps::UnionCollector* collector)
{
    const CompGeom::Primitives::SBoundingBox& box = collector->tree()->region();
    double cx = 0.0;
    double cy = 0.0;
    double width = 0.0;
    double height = 0.0;
    // An empty tree has no footprint yet: zeros rather than infinities.
    if (box.minX <= box.maxX && box.minY <= box.maxY)
    {
        // Corners (100, 50) and (300, 150) give centre (200, 100), width 200 and height 100.
        cx = (box.minX + box.maxX) / 2.0;
        cy = (box.minY + box.maxY) / 2.0;
        width = box.maxX - box.minX;
        height = box.maxY - box.minY;
    }
    auto buffer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(headerSize()));
    const auto zone = static_cast<int16_t>(CPosition::iGetUTMZone());
    const auto hemi = static_cast<int16_t>(CPosition::iGetUTMHemisphere());
    const bool success = Packing::bPack(buffer.get(), kHeaderFormat, zone, hemi, cx, cy, width, height);
    SV_ASSERT(success);
    return buffer;
}

// Both range checks come before the first output is written, so a throw leaves the caller's
// variables as they were. Outputs passed as null are skipped.
void SerialFormat_01_00::unserializeHeaderData(const std::uint8_t* header, short* zone, bool* north, xy* centre,
                                               double* width, double* height)
{
    int16_t z = 0;
    int16_t h = 0;
    double cx = 0.0;
    double cy = 0.0;
    double w = 0.0;
    double ht = 0.0;
    const bool success = Packing::bUnpack(header, kHeaderFormat, &z, &h, &cx, &cy, &w, &ht);
    SV_ASSERT(success);
    if (z < 1 || z > 60)
        throw SerializationErrors::BadZone();
    if (h < 1 || h > 2)
        throw SerializationErrors::BadHemisphere();
    if (zone != nullptr)
        *zone = z;
    if (north != nullptr)
        *north = h != CDefine::SOUTH;
    if (centre != nullptr)
        *centre = xy(cx, cy);
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = ht;
}

void SerialFormat_01_00::applyUnserializedData(const std::uint8_t* header,
                                               CompGeom::PolygonSetOps::UnionCollector* collector,
                                               CompGeom::Deltas::Deltas* journal, bool keepJournal)
{
    short zone = 0;
    bool north = true;
    xy centre;
    double width = 0.0;
    double height = 0.0;
    unserializeHeaderData(header, &zone, &north, &centre, &width, &height);
    const auto hemi = north ? CDefine::NORTH : CDefine::SOUTH;

    if (!CPosition::bUTMValid())
    {
        // The first position fixes the working zone: one on the file zone's central meridian.
        const xyz lonLat(CGeodetic::dCentralMeridian(zone), hemi == CDefine::SOUTH ? -45.0 : 45.0, 0.0);
        // Built for its side effect on the working zone; the sign of the latitude picks the
        // hemisphere.
        const CPosition first(CDefine::LATLONG, lonLat, timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
        (void)first;
    }
    else if (zone != CPosition::iGetUTMZone() || hemi != CPosition::iGetUTMHemisphere())
    {
        const CGeodetic::TransformAcrossZones move(
            zone, hemi, CPosition::iGetUTMZone(),
            static_cast<CDefine::EEarthQuadrants>(CPosition::iGetUTMHemisphere()));
        // Journal and centre must move together, or the lines would be replayed around a footprint
        // in another zone's coordinates.
        translateJournal(journal, move);
        centre = move(centre);
    }
    // A coordinate the tree cannot hold means the file is damaged; found before anything changes.
    const auto last = journal->findLast(CompGeom::Deltas::Check);
    // The range includes the last Check itself; records after it are a torn step and are not
    // tested.
    if (last != journal->end())
        for (auto it = journal->begin(); it != std::next(last); ++it)
            if (!bCoordinatesReplayable(**it) || bLineTooShort(**it, collector->comparer()))
                throw SerializationErrors::BadData();
    // One extent serves both axes, so the larger is taken: 200 by 100 gives 200.
    collector->reset(centre, std::max(width, height));
    if (!collector->loadWithDeltas(journal))
        throw SerializationErrors::BadData();
    // These records already carry working-zone coordinates, matching the zone a later header is
    // written with.
    if (keepJournal)
        collector->journal()->append(*journal);
}

// Changes the entries in place, so it must run once per journal and before the range test, which
// applies to the moved coordinates.
void translateJournal(CompGeom::Deltas::Deltas* journal, const CGeodetic::TransformAcrossZones& transform)
{
    const CompGeom::Deltas::TranslatorXY<CGeodetic::TransformAcrossZones> translator(transform);
    journal->transform(translator);
}

} // namespace AppliedRegions
