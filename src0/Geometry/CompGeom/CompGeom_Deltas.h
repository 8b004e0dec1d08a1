// The journal of edits made to a geometry store: points and lines added and removed, clears, a few
// scalar values, and Check marks at consistent states. Its byte form is the body of the
// applied-region files, so the record layout and the code bytes below must never change.
//
// Record: one code byte, then the payload in network byte order (doubles big-endian IEEE-754).
// No header, count or terminator; a stream may end only between records.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlockPool.h"
#include "Tools/SerializationErrors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

namespace CompGeom::Deltas
{

// Values in memory; the stored codes differ for the last seven kinds (entryTypeToValue).
enum EntryType : int32_t
{
    AddPoint = 0,
    RemovePoint = 1,
    AddLine = 2,
    RemoveLine = 3,
    WidthChange = 4,
    HeightChange = 5,
    AreaChange = 6,
    Total1Change = 7,
    Total2Change = 8,
    Total3Change = 9,
    ClearPoints = 10,
    ClearLines = 11,
    ClearAll = 12,
    Check = 13
};

// Maps a homogeneous point in place.
class Transformer
{
public:
    virtual ~Transformer() = default;
    virtual void transform(double& x, double& y, double& z, double& w) const = 0;
};

// The point is a row vector times the matrix stored row after row; no division by w.
class MatrixTransformer : public Transformer
{
public:
    explicit MatrixTransformer(const double (&m)[16]);
    void transform(double& x, double& y, double& z, double& w) const override;

private:
    std::array<double, 16> m_m;
};

// Passes (x, y) through a point mapping `xy T::operator()(const xy&) const`, such as the move of
// UTM coordinates from one zone into another; z and w stay.
template <class T> class TranslatorXY : public Transformer
{
public:
    explicit TranslatorXY(const T& t) : m_t(t) {}
    void transform(double& x, double& y, double& /*z*/, double& /*w*/) const override
    {
        const xy r = m_t(xy(x, y));
        x = r.x;
        y = r.y;
    }

private:
    T m_t;
};

class DeltaEntry
{
public:
    explicit DeltaEntry(EntryType t) : m_type(t) {}
    virtual ~DeltaEntry() = default;

    // A union addition journals a dozen entries and the store drops them after writing them out.
    static void* operator new(std::size_t size) { return PMQT::BlockPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PMQT::BlockPool::release(p, size); }
    EntryType type() const { return m_type; }

    virtual std::unique_ptr<DeltaEntry> clone() const = 0;
    virtual void print(std::ostream& os) const = 0;
    virtual void apply(const Transformer& t) = 0;
    virtual int dataSize() const = 0;
    // The buffer holds at least dataSize() bytes.
    virtual void serializeData(unsigned char* pBuf) const = 0;
    virtual void unserializeData(const unsigned char* pBuf) = 0;

private:
    EntryType m_type;
};

class DeltaPointEntry : public DeltaEntry
{
public:
    DeltaPointEntry(EntryType t, const xy& p);
    const xy& point() const { return m_point; }

    std::unique_ptr<DeltaEntry> clone() const override { return std::make_unique<DeltaPointEntry>(*this); }
    void print(std::ostream& os) const override;
    void apply(const Transformer& t) override;
    int dataSize() const override { return validateFormat(); }
    void serializeData(unsigned char* pBuf) const override;
    void unserializeData(const unsigned char* pBuf) override;
    static int validateFormat();

private:
    xy m_point;
};

class DeltaLineEntry : public DeltaEntry
{
public:
    DeltaLineEntry(EntryType t, const line& l);
    const line& segment() const { return m_line; }

    std::unique_ptr<DeltaEntry> clone() const override { return std::make_unique<DeltaLineEntry>(*this); }
    void print(std::ostream& os) const override;
    void apply(const Transformer& t) override;
    int dataSize() const override { return validateFormat(); }
    void serializeData(unsigned char* pBuf) const override;
    void unserializeData(const unsigned char* pBuf) override;
    static int validateFormat();

private:
    line m_line;
};

class DeltaValueEntry : public DeltaEntry
{
public:
    DeltaValueEntry(EntryType t, double v);
    double value() const { return m_value; }

    std::unique_ptr<DeltaEntry> clone() const override { return std::make_unique<DeltaValueEntry>(*this); }
    void print(std::ostream& os) const override;
    void apply(const Transformer& /*t*/) override {}
    int dataSize() const override { return validateFormat(); }
    void serializeData(unsigned char* pBuf) const override;
    void unserializeData(const unsigned char* pBuf) override;
    static int validateFormat();

private:
    double m_value;
};

class DeltaEventEntry : public DeltaEntry
{
public:
    explicit DeltaEventEntry(EntryType t);

    std::unique_ptr<DeltaEntry> clone() const override { return std::make_unique<DeltaEventEntry>(*this); }
    void print(std::ostream& os) const override;
    void apply(const Transformer& /*t*/) override {}
    int dataSize() const override { return 0; }
    void serializeData(unsigned char* /*pBuf*/) const override {}
    void unserializeData(const unsigned char* /*pBuf*/) override {}
};

// Walks the journal's owned entries and yields plain pointers to them: readers see entries, the
// journal alone adds and frees them.
template <class ListIt> class EntryIterator
{
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = DeltaEntry*;
    using difference_type = std::ptrdiff_t;
    using pointer = DeltaEntry* const*;
    using reference = DeltaEntry*;

    EntryIterator() = default;
    explicit EntryIterator(ListIt it) : m_it(it) {}
    // iterator to const_iterator, as for the standard containers.
    template <class Other>
        requires std::is_convertible_v<Other, ListIt>
    EntryIterator(const EntryIterator<Other>& o) : m_it(o.base())
    {
    }

    DeltaEntry* operator*() const { return m_it->get(); }
    EntryIterator& operator++()
    {
        ++m_it;
        return *this;
    }
    EntryIterator operator++(int) { return EntryIterator(m_it++); }
    EntryIterator& operator--()
    {
        --m_it;
        return *this;
    }
    EntryIterator operator--(int) { return EntryIterator(m_it--); }
    template <class Other> bool operator==(const EntryIterator<Other>& o) const { return m_it == o.base(); }
    const ListIt& base() const { return m_it; }

private:
    ListIt m_it{};
};

class Deltas
{
public:
    using EntryList = std::list<std::unique_ptr<DeltaEntry>, PMQT::PoolAllocator<std::unique_ptr<DeltaEntry>>>;
    using iterator = EntryIterator<EntryList::iterator>;
    using const_iterator = EntryIterator<EntryList::const_iterator>;

    Deltas() = default;
    ~Deltas();
    Deltas(const Deltas&) = delete;
    Deltas& operator=(const Deltas&) = delete;

    // While disabled the journal is frozen: recording, transforms, erasing and reading change
    // nothing. Reading it and writing it out still work.
    void setEnabled(bool b) { m_enabled = b; }
    bool isEnabled() const { return m_enabled; }
    void setMaxEntries(uint32_t n) { m_maxEntries = n; }
    // Once the limit is passed the check switches itself off until the owner turns it on again.
    void setLimitCheck(bool b) { m_limitCheck = b; }

    void recordAddPoint(const xy& p);
    void recordRemovePoint(const xy& p);
    void recordAddLine(const line& l);
    void recordRemoveLine(const line& l);
    void recordWidthChange(double v);
    void recordHeightChange(double v);
    void recordAreaChange(double v);
    void recordTotal1Change(double v);
    void recordTotal2Change(double v);
    void recordTotal3Change(double v);
    void recordClearPoints();
    void recordClearLines();
    void recordClearAll();
    void recordCheck();

    // Throws std::range_error (the entry kept) when the limit is passed.
    void addEntry(std::unique_ptr<DeltaEntry> pEntry);
    // Appends an entry of that kind with zero data and returns it; the journal owns it.
    DeltaEntry* createDefaultEntry(EntryType t);

    iterator begin() { return iterator(m_data.begin()); }
    iterator end() { return iterator(m_data.end()); }
    const_iterator begin() const { return const_iterator(m_data.begin()); }
    const_iterator end() const { return const_iterator(m_data.end()); }
    uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // The last entry of that kind, or end().
    iterator findLast(EntryType t);
    iterator erase(iterator position);
    iterator erase(iterator first, iterator last);
    void clear();
    // Clones of the other journal's entries, in order.
    void append(const Deltas& other);

    void transform(const Transformer& t);
    void transform(const double (&m)[16]);
    void translate(double dx, double dy, double dz);
    // Counter-clockwise by the angle (radians) about (cx, cy).
    void rotate(double angle, double cx, double cy);

    void print(std::ostream& os, const char* separator) const;

    static int validateFormat();
    static int headerSize();
    std::size_t serializedSize() const;
    int entryTypeToValue(EntryType t) const;
    bool valueToEntryType(int code, EntryType& t) const;
    // The buffer holds at least headerSize() + dataSize() bytes.
    bool serializeEntry(unsigned char* pBuf, const DeltaEntry& entry) const;
    // Appends a zero entry of the kind coded in the buffer's first byte and returns it (the journal
    // owns it); null for an unknown code.
    DeltaEntry* unserializeDefaultEntry(const unsigned char* pBuf);

    // Appends the records of all entries to a byte vector: grown once, each record written in place.
    void serializeAppend(std::vector<unsigned char>& out) const;

    // Writes the records of all entries to a byte output iterator.
    template <class OutputIt> void serialize(OutputIt&& out) const
    {
        using It = std::remove_cvref_t<OutputIt>;
        if constexpr (std::is_same_v<It, std::back_insert_iterator<std::vector<unsigned char>>>)
        {
            // The journal drain every few fixes and the file writer collect into a vector: a byte
            // at a time through the inserter cost tens of thousands of instructions per drain.
            serializeAppend(BackInserterTarget::of(out));
        }
        else
        {
            std::array<unsigned char, kMaxRecordSize> buf{};
            for (const auto& e : m_data)
            {
                const int size = headerSize() + e->dataSize();
                if (!serializeEntry(buf.data(), *e))
                    continue;
                for (int i = 0; i < size; ++i)
                {
                    *out = buf[static_cast<std::size_t>(i)];
                    ++out;
                }
            }
        }
    }

    // Appends the records read from [first, last); first is left where reading stopped.
    // Throws SerializationErrors::UnexpectedEOF when the range ends inside a record and
    // SerializationErrors::BadData for an unknown code. Entries read before the fault stay; the
    // faulty record leaves nothing behind.
    template <class InputIt> void unserialize(InputIt& first, InputIt last)
    {
        if (!m_enabled)
            return;
        std::array<unsigned char, kMaxRecordSize> record{};
        while (first != last)
        {
            const int header = headerSize();
            for (int i = 0; i < header; ++i)
            {
                if (first == last)
                    throw SerializationErrors::UnexpectedEOF();
                record[static_cast<std::size_t>(i)] = static_cast<unsigned char>(*first);
                ++first;
            }
            std::unique_ptr<DeltaEntry> entry = newDefaultEntry(record.data());
            if (!entry)
                throw SerializationErrors::BadData();
            const int size = entry->dataSize();
            for (int i = 0; i < size; ++i)
            {
                if (first == last)
                    throw SerializationErrors::UnexpectedEOF();
                record[static_cast<std::size_t>(header + i)] = static_cast<unsigned char>(*first);
                ++first;
            }
            // Filled before it is added, so that a record cut short, or the limit check, never
            // leaves an entry with made-up zero data.
            entry->unserializeData(record.data() + header);
            addEntry(std::move(entry));
        }
    }

private:
    // The longest record: the code byte and a line's four doubles.
    static constexpr std::size_t kMaxRecordSize = 64;

    // The vector behind a back inserter, which the iterator holds as its protected member.
    struct BackInserterTarget : std::back_insert_iterator<std::vector<unsigned char>>
    {
        static std::vector<unsigned char>& of(const std::back_insert_iterator<std::vector<unsigned char>>& it)
        {
            return *(it.*&BackInserterTarget::container);
        }
    };

    // A zero entry of the kind coded in the buffer's first byte, not yet added; null for an
    // unknown code.
    std::unique_ptr<DeltaEntry> newDefaultEntry(const unsigned char* pBuf) const;
    static std::unique_ptr<DeltaEntry> newEntry(EntryType t);
    // Record size of each kind, header included, indexed by the value in memory.
    static const std::array<int, 14>& recordSizes();

    // List nodes a clear keeps for the next entries: the store's journals are drained every few
    // fixes and fill again at once.
    static constexpr std::size_t kSpareNodes = 1024;

    bool m_enabled = true;
    EntryList m_data;
    EntryList m_spare; // empty nodes
    uint32_t m_size = 0;
    uint32_t m_maxEntries = 1000000;
    bool m_limitCheck = false;
};

std::ostream& operator<<(std::ostream& os, const DeltaEntry& e);
std::ostream& operator<<(std::ostream& os, const Deltas& d);

} // namespace CompGeom::Deltas
