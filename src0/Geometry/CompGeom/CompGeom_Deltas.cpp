/*
 * Journal entries are built here, kept in order in a list, moved by geometric transforms and
 * turned into byte records and back. A record call wraps its argument in an entry and passes it to
 * addEntry, the one place where entries join the list and are counted. For writing, the kind is
 * mapped through s_codes to a stored byte and the entry writes its own payload behind it; reading
 * looks the byte up in the same table and starts from a zero entry made by newEntry. Editing calls
 * check m_enabled first, as addEntry asserts it. Nodes emptied by clear wait in m_spare for later
 * additions.
 */
#include "Geometry/CompGeom/CompGeom_Deltas.h"

#include "Tools/CTString.h"
#include "Tools/Packing.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace CompGeom::Deltas
{

namespace
{
// These strings serve only to ask Packing for sizes; the bytes themselves are placed by hand in
// serializeData and unserializeData. A changed format therefore needs the offsets there changed
// with it.
const char* const FORMAT_POINT = "!dd";
const char* const FORMAT_LINE = "!dddd";
const char* const FORMAT_VALUE = "!d";
const char* const FORMAT_CODE = "!B";

// A double of the formats above: IEEE bits in network order. Read directly, as a big journal holds
// hundreds of thousands of them and the general unpacker reads its format string for each.
double dNetworkDouble(const unsigned char* p)
{
    // Shifting makes the first byte the most significant whatever the byte order of the host: 3F
    // F0 followed by six zero bytes gives 0x3FF0000000000000, which is 1.0.
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | p[i];
    double d = 0.0;
    // Copied rather than read through a cast pointer, which would break the aliasing rules.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Its writing counterpart: a journal drained every few fixes writes each of them, and the general
// packer reads its format string and argument list for each.
void vPutNetworkDouble(unsigned char* p, double d)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    // Runs from the last byte to the first, as the low eight bits of what is left belong at the
    // higher address.
    for (int i = 7; i >= 0; --i, bits >>= 8)
        p[i] = static_cast<unsigned char>(bits & 0xffU);
}

// The validateFormat methods of the entries call this through a function-local static, so the
// format string is parsed once per kind and not for each entry.
int iDoubleFormatSize(const char* pcFormat)
{
    SV_ASSERT(Packing::bSupportsDouble());
    const int size = Packing::iSize(pcFormat);
    SV_ASSERT(size >= 0);
    return size;
}
} // namespace

// ---- transformers ----

MatrixTransformer::MatrixTransformer(const double (&m)[16])
{
    for (std::size_t i = 0; i < 16; ++i)
        m_m[i] = m[i];
}

// Each output mixes all four inputs, and the parameters are overwritten one after another, so the
// old values have to be copied first. Elements 12 to 14 hold the translation: with w = 1, x gains
// m_m[12].
void MatrixTransformer::transform(double& x, double& y, double& z, double& w) const
{
    const double ox = x, oy = y, oz = z, ow = w;
    x = ox * m_m[0] + oy * m_m[4] + oz * m_m[8] + ow * m_m[12];
    y = ox * m_m[1] + oy * m_m[5] + oz * m_m[9] + ow * m_m[13];
    z = ox * m_m[2] + oy * m_m[6] + oz * m_m[10] + ow * m_m[14];
    w = ox * m_m[3] + oy * m_m[7] + oz * m_m[11] + ow * m_m[15];
}

// ---- entries ----

DeltaPointEntry::DeltaPointEntry(EntryType t, const xy& p) : DeltaEntry(t), m_point(p)
{
    SV_ASSERT((type() == AddPoint) || (type() == RemovePoint));
}

void DeltaPointEntry::print(std::ostream& os) const
{
    const char* name = type() == AddPoint ? "AddPoint" : type() == RemovePoint ? "RemovePoint" : "UnknownPoint";
    os << name << "(" << m_point.x << ", " << m_point.y << ")";
}

// Starting with w = 1 lets the translation row take effect, and z = 0 puts the point in the plane.
// Whatever the transformer leaves in z and w is dropped.
void DeltaPointEntry::apply(const Transformer& t)
{
    double z = 0.0, w = 1.0;
    t.transform(m_point.x, m_point.y, z, w);
}

int DeltaPointEntry::validateFormat()
{
    static const int s_size = iDoubleFormatSize(FORMAT_POINT);
    return s_size;
}

// Writes 16 bytes, x before y; unserializeData and the size from FORMAT_POINT rely on that layout.
void DeltaPointEntry::serializeData(unsigned char* pBuf) const
{
    vPutNetworkDouble(pBuf, m_point.x);
    vPutNetworkDouble(pBuf + 8, m_point.y);
}

void DeltaPointEntry::unserializeData(const unsigned char* pBuf)
{
    m_point = xy(dNetworkDouble(pBuf), dNetworkDouble(pBuf + 8));
}

DeltaLineEntry::DeltaLineEntry(EntryType t, const line& l) : DeltaEntry(t), m_line(l)
{
    SV_ASSERT((type() == AddLine) || (type() == RemoveLine));
}

void DeltaLineEntry::print(std::ostream& os) const
{
    const char* name = type() == AddLine ? "AddLine" : type() == RemoveLine ? "RemoveLine" : "UnknownLine";
    os << name << "(" << m_line.stP1.x << ", " << m_line.stP1.y << ", " << m_line.stP2.x << ", " << m_line.stP2.y
       << ")";
}

void DeltaLineEntry::apply(const Transformer& t)
{
    double z = 0.0, w = 1.0;
    t.transform(m_line.stP1.x, m_line.stP1.y, z, w);
    // The first call may have changed z and w, so they are set again; otherwise the second end
    // point would be moved from a different plane or weight than the first.
    z = 0.0;
    w = 1.0;
    t.transform(m_line.stP2.x, m_line.stP2.y, z, w);
}

int DeltaLineEntry::validateFormat()
{
    static const int s_size = iDoubleFormatSize(FORMAT_LINE);
    return s_size;
}

// Four doubles at offsets 0, 8, 16 and 24 make 32 bytes, or 33 with the code byte, which fits in
// kMaxRecordSize.
void DeltaLineEntry::serializeData(unsigned char* pBuf) const
{
    vPutNetworkDouble(pBuf, m_line.stP1.x);
    vPutNetworkDouble(pBuf + 8, m_line.stP1.y);
    vPutNetworkDouble(pBuf + 16, m_line.stP2.x);
    vPutNetworkDouble(pBuf + 24, m_line.stP2.y);
}

void DeltaLineEntry::unserializeData(const unsigned char* pBuf)
{
    m_line = line(dNetworkDouble(pBuf), dNetworkDouble(pBuf + 8), dNetworkDouble(pBuf + 16), dNetworkDouble(pBuf + 24));
}

// One class serves six kinds that differ only in their type code; the assertion keeps kinds with
// another payload out.
DeltaValueEntry::DeltaValueEntry(EntryType t, double v) : DeltaEntry(t), m_value(v)
{
    SV_ASSERT((type() == WidthChange) || (type() == HeightChange) || (type() == AreaChange) ||
              (type() == Total1Change) || (type() == Total2Change) || (type() == Total3Change));
}

void DeltaValueEntry::print(std::ostream& os) const
{
    const char* name = "UnknownValue";
    switch (type())
    {
    case WidthChange:
        name = "Width";
        break;
    case HeightChange:
        name = "Height";
        break;
    case AreaChange:
        name = "Area";
        break;
    case Total1Change:
        name = "Total1";
        break;
    case Total2Change:
        name = "Total2";
        break;
    case Total3Change:
        name = "Total3";
        break;
    default:
        break;
    }
    os << name << "(" << m_value << ")";
}

int DeltaValueEntry::validateFormat()
{
    static const int s_size = iDoubleFormatSize(FORMAT_VALUE);
    return s_size;
}

void DeltaValueEntry::serializeData(unsigned char* pBuf) const
{
    vPutNetworkDouble(pBuf, m_value);
}

void DeltaValueEntry::unserializeData(const unsigned char* pBuf)
{
    m_value = dNetworkDouble(pBuf);
}

// Events carry no payload, so their record is the code byte alone.
DeltaEventEntry::DeltaEventEntry(EntryType t) : DeltaEntry(t)
{
    SV_ASSERT((type() == ClearLines) || (type() == ClearPoints) || (type() == ClearAll) || (type() == Check));
}

void DeltaEventEntry::print(std::ostream& os) const
{
    switch (type())
    {
    case ClearPoints:
        os << "ClearPoints";
        break;
    case ClearLines:
        os << "ClearLines";
        break;
    case ClearAll:
        os << "ClearAll";
        break;
    case Check:
        os << "Check";
        break;
    default:
        os << "UnknownEvent";
        break;
    }
}

// ---- the journal ----

Deltas::~Deltas() = default;

// The enabled test comes before the entry is built, so a disabled journal allocates nothing and
// addEntry's assertion holds. The other record methods follow the same pattern.
void Deltas::recordAddPoint(const xy& p)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaPointEntry>(AddPoint, p));
}

void Deltas::recordRemovePoint(const xy& p)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaPointEntry>(RemovePoint, p));
}

void Deltas::recordAddLine(const line& l)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaLineEntry>(AddLine, l));
}

void Deltas::recordRemoveLine(const line& l)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaLineEntry>(RemoveLine, l));
}

void Deltas::recordWidthChange(double v)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaValueEntry>(WidthChange, v));
}

void Deltas::recordHeightChange(double v)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaValueEntry>(HeightChange, v));
}

void Deltas::recordAreaChange(double v)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaValueEntry>(AreaChange, v));
}

void Deltas::recordTotal1Change(double v)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaValueEntry>(Total1Change, v));
}

void Deltas::recordTotal2Change(double v)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaValueEntry>(Total2Change, v));
}

void Deltas::recordTotal3Change(double v)
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaValueEntry>(Total3Change, v));
}

void Deltas::recordClearPoints()
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaEventEntry>(ClearPoints));
}

void Deltas::recordClearLines()
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaEventEntry>(ClearLines));
}

void Deltas::recordClearAll()
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaEventEntry>(ClearAll));
}

void Deltas::recordCheck()
{
    if (m_enabled)
        addEntry(std::make_unique<DeltaEventEntry>(Check));
}

// Takes ownership of the entry and puts it at the end. Callers that need the entry afterwards must
// keep a plain pointer from before the move or read m_data.back().
void Deltas::addEntry(std::unique_ptr<DeltaEntry> pEntry)
{
    SV_ASSERT(m_enabled);
    SV_ASSERT(pEntry != nullptr);
    if (m_spare.empty())
        m_data.push_back(std::move(pEntry));
    else
    {
        // Splicing relinks an empty node from m_spare without allocating; its null pointer is then
        // replaced by the entry.
        m_data.splice(m_data.end(), m_spare, m_spare.begin());
        m_data.back() = std::move(pEntry);
    }
    ++m_size;

    // Tested after the entry is in and counted, so with a limit of 1000 it is the 1001st entry
    // that throws, and that entry stays. The switch has to be cleared before the throw, or the
    // next addition would throw too.
    if (m_limitCheck && m_size > m_maxEntries)
    {
        // Reported once: the owner saves or trims and switches the check on again.
        m_limitCheck = false;
        const std::string msg = CTString::format("Delta list has gone over %u entries.", m_maxEntries);
        std::cout << msg << std::endl;
        throw std::range_error(msg);
    }
}

// Builds an entry of the right class with zero data, for reading and for measuring record sizes. A
// new kind needs a case here, a place in s_codes and room in the 14-element size table.
std::unique_ptr<DeltaEntry> Deltas::newEntry(EntryType t)
{
    switch (t)
    {
    case AddPoint:
    case RemovePoint:
        return std::make_unique<DeltaPointEntry>(t, xy(0.0, 0.0));
    case AddLine:
    case RemoveLine:
        return std::make_unique<DeltaLineEntry>(t, line(0.0, 0.0, 0.0, 0.0));
    case WidthChange:
    case HeightChange:
    case AreaChange:
    case Total1Change:
    case Total2Change:
    case Total3Change:
        return std::make_unique<DeltaValueEntry>(t, 0.0);
    case ClearPoints:
    case ClearLines:
    case ClearAll:
    case Check:
        return std::make_unique<DeltaEventEntry>(t);
    }
    const bool KnownEntryType = false;
    SV_ASSERT(KnownEntryType);
    return nullptr;
}

// If the limit check throws, the caller gets no pointer although the zero entry is already in the
// journal.
DeltaEntry* Deltas::createDefaultEntry(EntryType t)
{
    SV_ASSERT(m_enabled);
    addEntry(newEntry(t));
    return m_data.back().get();
}

// Searches from the back, so the cost depends on how far the entry lies from the end. The iterator
// is stepped before it is read because end() has no element.
Deltas::iterator Deltas::findLast(EntryType t)
{
    for (auto it = m_data.end(); it != m_data.begin();)
    {
        --it;
        if ((*it)->type() == t)
            return iterator(it);
    }
    return end();
}

// On a disabled journal the same position comes back, so a loop that erases until end() makes no
// progress there. Otherwise the result is the position after the erased entry, whose node is freed
// and not kept in m_spare.
Deltas::iterator Deltas::erase(iterator at)
{
    if (!m_enabled)
        return at;
    const EntryList::iterator position = at.base();
    SV_ASSERT(position != m_data.end());
    --m_size;
    return iterator(m_data.erase(position));
}

Deltas::iterator Deltas::erase(iterator first, iterator last)
{
    // Needed here as well as in the single erase: with the journal disabled, that one returns its
    // argument and the loop below would never reach last.
    if (!m_enabled)
        return first;
    while (first != last)
        first = erase(first);
    return last;
}

// Destroys the entries but keeps up to kSpareNodes list nodes for addEntry. The state of the limit
// check is left as it is.
void Deltas::clear()
{
    if (!m_enabled)
        return;
    // Nodes in m_spare must hold null pointers, so the entries are released before the nodes move
    // over.
    for (auto& e : m_data)
        e.reset();
    // Moves all nodes in one step and leaves m_data empty. With 500 spare nodes and 3000 entries,
    // 3500 are joined and then cut back to 1024.
    m_spare.splice(m_spare.end(), m_data);
    // A key frame or a replayed file may have held far more entries than a drain.
    while (m_spare.size() > kSpareNodes)
        m_spare.pop_back();
    m_size = 0;
}

// Clones go through addEntry, so the limit check applies and a throw leaves those copied so far in
// place. The other journal may be disabled, since it is only read.
void Deltas::append(const Deltas& other)
{
    if (!m_enabled)
        return;
    // Counted, so that appending a journal to itself copies it once.
    auto it = other.m_data.begin();
    for (std::size_t n = other.m_data.size(); n > 0; --n, ++it)
        addEntry((*it)->clone());
}

// Only points and lines move. Width, height, area and totals keep their numbers even under a
// scaling matrix, because their apply does nothing.
void Deltas::transform(const Transformer& t)
{
    if (!m_enabled)
        return;
    for (const auto& e : m_data)
        e->apply(t);
}

void Deltas::transform(const double (&m)[16])
{
    transform(MatrixTransformer(m));
}

void Deltas::translate(double dx, double dy, double dz)
{
    // Points are row vectors, so the offsets stand in the last row, at indices 12 to 14.
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, dx, dy, dz, 1};
    transform(m);
}

void Deltas::rotate(double angle, double cx, double cy)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The last row is the centre minus the rotated centre, which maps (cx, cy) onto itself. A
    // quarter turn about (1, 0) has c = 0 and s = 1, so (2, 0) goes to x = 1 and y = 2 - 1 = 1.
    const double m[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, cx - c * cx + s * cy, cy - s * cx - c * cy, 0, 1};
    transform(m);
}

// The separator goes between entries only; an empty journal prints nothing.
void Deltas::print(std::ostream& os, const char* separator) const
{
    bool bFirst = true;
    for (const auto& e : m_data)
    {
        if (!bFirst)
            os << separator;
        bFirst = false;
        e->print(os);
    }
}

int Deltas::validateFormat()
{
    const int size = Packing::iSize(FORMAT_CODE);
    SV_ASSERT(size >= 0);
    return size;
}

int Deltas::headerSize()
{
    static const int s_size = validateFormat();
    return s_size;
}

// Measured once, by making one zero entry of each kind, and then shared by all journals. The index
// is the value in memory and not the stored code.
const std::array<int, 14>& Deltas::recordSizes()
{
    static const std::array<int, 14> s_sizes = []
    {
        std::array<int, 14> sizes{};
        for (int t = AddPoint; t <= Check; ++t)
            sizes[static_cast<std::size_t>(t)] = headerSize() + newEntry(static_cast<EntryType>(t))->dataSize();
        return sizes;
    }();
    return s_sizes;
}

// A point, a line and a Check mark come to 17 + 33 + 1 = 51 bytes.
std::size_t Deltas::serializedSize() const
{
    const std::array<int, 14>& sizes = recordSizes();
    std::size_t total = 0;
    for (const auto& e : m_data)
        total += static_cast<std::size_t>(sizes[static_cast<std::size_t>(e->type())]);
    return total;
}

namespace
{
// Stored code of each kind, indexed by the value in memory. The events and the totals are coded
// out of step with their values; the codes are what the files hold.
const int s_codes[14] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 7, 8, 9, 10};
} // namespace

// Total1Change, 7 in memory, is stored as 11, while ClearPoints, 10 in memory, is stored as 7. The
// assertion keeps the index inside the table.
int Deltas::entryTypeToValue(EntryType t) const
{
    const bool KnownEntryType = t >= AddPoint && t <= Check;
    SV_ASSERT(KnownEntryType);
    return s_codes[t];
}

// Searches the table backwards from code to value: 7 is found at index 10, ClearPoints. The codes
// are distinct, so one match at most exists; without a match t stays unchanged.
bool Deltas::valueToEntryType(int code, EntryType& t) const
{
    for (int i = 0; i < 14; ++i)
    {
        if (s_codes[i] == code)
        {
            t = static_cast<EntryType>(i);
            return true;
        }
    }
    return false;
}

void Deltas::serializeAppend(std::vector<unsigned char>& out) const
{
    // The sizes by kind, not by a virtual call for each entry: a drain writes a hundred of them.
    const std::array<int, 14>& sizes = recordSizes();
    // Bytes already in the vector are kept. The write pointer is taken after the resize, which may
    // move the buffer.
    const std::size_t start = out.size();
    out.resize(start + serializedSize());
    unsigned char* p = out.data() + start;
    for (const auto& e : m_data)
    {
        const int size = sizes[static_cast<std::size_t>(e->type())];
        SV_ASSERT(static_cast<std::size_t>(size) <= kMaxRecordSize);
        serializeEntry(p, *e);
        p += size;
    }
}

// The result is true in every case; the iterator form of serialize skips an entry on false.
bool Deltas::serializeEntry(unsigned char* pBuf, const DeltaEntry& entry) const
{
    const int typeVal = entryTypeToValue(entry.type());
    SV_ASSERT((typeVal >= 0) && (typeVal <= 255));
    // The one byte of FORMAT_CODE.
    pBuf[0] = static_cast<uint8_t>(typeVal);
    entry.serializeData(pBuf + headerSize());
    return true;
}

// Reads the code byte only. The payload is left to the caller, who learns its length from the
// entry's dataSize().
std::unique_ptr<DeltaEntry> Deltas::newDefaultEntry(const unsigned char* pBuf) const
{
    // One unsigned byte (FORMAT_CODE).
    const uint8_t code = pBuf[0];
    EntryType t = AddPoint;
    if (!valueToEntryType(code, t))
        return nullptr;
    return newEntry(t);
}

// The returned entry still has zero data: the caller fills it from the bytes after the header. The
// journal must be enabled, as addEntry asserts it.
DeltaEntry* Deltas::unserializeDefaultEntry(const unsigned char* pBuf)
{
    std::unique_ptr<DeltaEntry> pEntry = newDefaultEntry(pBuf);
    if (!pEntry)
        return nullptr;
    // Taken before the move, which leaves pEntry null.
    DeltaEntry* const pAdded = pEntry.get();
    addEntry(std::move(pEntry));
    return pAdded;
}

std::ostream& operator<<(std::ostream& os, const DeltaEntry& e)
{
    e.print(os);
    return os;
}

std::ostream& operator<<(std::ostream& os, const Deltas& d)
{
    d.print(os, "\n");
    return os;
}

} // namespace CompGeom::Deltas
