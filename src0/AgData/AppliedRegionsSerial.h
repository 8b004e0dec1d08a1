// The bytes of an applied-region file ("applied%d.ard", one per coverage level), all big-endian:
//   0  20  "APPLY_REGIONS_" + 5-byte version "01_00" + line feed
//   20  2  zone (1..60)            22  2  hemisphere (1 south, 2 north)
//   24  8  footprint centre x      32  8  footprint centre y
//   40  8  footprint width         48  8  footprint height
//   56  .. journal records: a key frame, then the increments appended after it
// A journal is replayed only up to its last Check record: a torn tail costs the unfinished step.
// Included at the end of AppliedRegions.h.
#pragma once

#include "Geodetic/Geodetic.h"
#include "Tools/SerializationErrors.h"
#include "Tools/SvAssert.h"

#include <array>
#include <cstring>
#include <memory>

namespace AppliedRegions
{

class SerialFormat_01_00
{
public:
    static int validateHeaderSize();
    static int headerSize();
    // Working zone and hemisphere, then the collector's footprint.
    static std::unique_ptr<std::uint8_t[]> headerToBuffer(const CompGeom::PolygonSetOps::UnionCollector* collector);
    // Throws BadZone or BadHemisphere; north is (hemisphere != 1).
    static void unserializeHeaderData(const std::uint8_t* header, short* zone, bool* north, xy* centre, double* width,
                                      double* height);
    // Checks the header before anything changes, moves the journal into the working zone and
    // rebuilds the collector from it.
    static void applyUnserializedData(const std::uint8_t* header, CompGeom::PolygonSetOps::UnionCollector* collector,
                                      CompGeom::Deltas::Deltas* journal, bool keepJournal);
};

void translateJournal(CompGeom::Deltas::Deltas* journal, const CGeodetic::TransformAcrossZones& transform);

constexpr const char* kCurrentVersion = "01_00";

namespace SerialDetail
{
// Reads n bytes; false when the input ends first.
template <class InIt> bool readBytes(InIt& it, InIt end, std::uint8_t* out, int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (it == end)
            return false;
        out[i] = static_cast<std::uint8_t>(*it);
        ++it;
    }
    return true;
}

template <class OutIt> void writeBytes(OutIt& out, const std::uint8_t* bytes, int n)
{
    for (int i = 0; i < n; ++i)
    {
        *out = bytes[i];
        ++out;
    }
}
} // namespace SerialDetail

template <class OutIt> void AppliedRegions::serializeKeyFrame(std::size_t index, OutIt out) const
{
    checkIndex(index);
    CompGeom::PolygonSetOps::UnionCollector* c = m_applied[index].get();
    const std::unique_ptr<std::uint8_t[]> version = versionToBuffer(kCurrentVersion);
    SerialDetail::writeBytes(out, version.get(), versionSize());
    const std::unique_ptr<std::uint8_t[]> header = SerialFormat_01_00::headerToBuffer(c);
    SerialDetail::writeBytes(out, header.get(), SerialFormat_01_00::headerSize());
    // The records of c->createKeyFrame(), written as the tree's lines are walked: a journal of the
    // frame would make and drop an entry for every line of the level.
    namespace CD = CompGeom::Deltas;
    const CD::Deltas format;
    std::array<std::uint8_t, 64> record{};
    const auto put = [&](const CD::DeltaEntry& e)
    {
        const int size = CD::Deltas::headerSize() + e.dataSize();
        SV_ASSERT(static_cast<std::size_t>(size) <= record.size());
        format.serializeEntry(record.data(), e);
        SerialDetail::writeBytes(out, record.data(), size);
    };
    const CompGeom::PMQT::Tree& tree = *c->tree();
    for (auto it = tree.linesBegin(); it != tree.linesEnd(); ++it)
        put(CD::DeltaLineEntry(CD::AddLine, *it));
    put(CD::DeltaValueEntry(CD::AreaChange, c->area()));
    put(CD::DeltaValueEntry(CD::Total1Change, c->total()));
    put(CD::DeltaEventEntry(CD::Check));
    // The key frame holds everything the pending records said.
    c->journal()->clear();
}

template <class OutIt> void AppliedRegions::serializePendingDeltas(std::size_t index, OutIt out)
{
    checkIndex(index);
    CompGeom::Deltas::Deltas* journal = m_applied[index]->journal();
    journal->serialize(out);
    journal->clear();
}

template <class InIt>
void AppliedRegions::unserialize(std::size_t index, InIt begin, InIt end, bool tolerant, bool keepJournal)
{
    checkIndex(index);
    std::array<std::uint8_t, 20> version{};
    if (!SerialDetail::readBytes(begin, end, version.data(), versionSize()))
        throw SerializationErrors::UnexpectedEOF();
    char text[6] = {};
    if (!versionFromBuffer(version.data(), text))
        throw SerializationErrors::BadData();
    if (!bVersionEquals(text, kCurrentVersion))
        throw SerializationErrors::UnsupportedVersion();
    std::array<std::uint8_t, 36> header{};
    if (!SerialDetail::readBytes(begin, end, header.data(), SerialFormat_01_00::headerSize()))
        throw SerializationErrors::UnexpectedEOF();

    CompGeom::Deltas::Deltas journal;
    journal.setEnabled(true);
    try
    {
        journal.unserialize(begin, end);
    }
    catch (...)
    {
        // A torn or damaged tail: keep what came before it.
        if (!tolerant)
            throw;
    }
    SerialFormat_01_00::applyUnserializedData(header.data(), m_applied[index].get(), &journal, keepJournal);
    if (!keepJournal)
        m_applied[index]->journal()->clear();
}

template <class InIt>
void AppliedRegions::readHeader(InIt begin, InIt end, short* zone, bool* north, xy* centre, double* width,
                                double* height, char* version)
{
    std::array<std::uint8_t, 20> block{};
    if (!SerialDetail::readBytes(begin, end, block.data(), validateVersionFormat()))
        throw SerializationErrors::UnexpectedEOF();
    char text[6] = {};
    if (!versionFromBuffer(block.data(), text))
        throw SerializationErrors::BadData();
    if (version != nullptr)
        std::memcpy(version, text, sizeof text);
    if (std::strcmp(text, kCurrentVersion) != 0)
        throw SerializationErrors::UnsupportedVersion();
    std::array<std::uint8_t, 36> header{};
    if (!SerialDetail::readBytes(begin, end, header.data(), SerialFormat_01_00::headerSize()))
        throw SerializationErrors::UnexpectedEOF();
    SerialFormat_01_00::unserializeHeaderData(header.data(), zone, north, centre, width, height);
}

} // namespace AppliedRegions
