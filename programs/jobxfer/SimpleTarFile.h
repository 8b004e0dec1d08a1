// Reads a ustar archive member by member from any source of 512-byte blocks. Only the name, mode,
// owner, group and size of a header are read; prefixes and long names are not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace SimpleTar
{
inline constexpr int blockSize = 512;

// Result codes of reads: a block (or header) is current, or the archive ended.
inline constexpr int OK = 4;
inline constexpr int END = 1;
inline constexpr int FAILED = 6;

class Reader
{
public:
    class InputBase
    {
    public:
        virtual ~InputBase() = default;
        // Reads the next block into m_block; OK when one was read.
        virtual int eReadBlock() = 0;
        uint8_t m_block[blockSize] = {};
    };

    // A file opened by path; reads fail when it could not be opened.
    class FileInput : public InputBase
    {
    public:
        explicit FileInput(const std::string& path);
        ~FileInput() override;
        FileInput(const FileInput&) = delete;
        FileInput& operator=(const FileInput&) = delete;
        bool bOpen() const { return m_pFile != nullptr; }
        int eReadBlock() override;

    private:
        std::FILE* m_pFile;
    };

    // Bytes in memory; a short last block counts as a failed read.
    class MemoryInput : public InputBase
    {
    public:
        explicit MemoryInput(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
        int eReadBlock() override;

    private:
        std::vector<uint8_t> m_bytes;
        size_t m_pos = 0;
    };

    struct SHeader
    {
        bool bUstar = false;
        std::string name;
        long mode = 0;
        long uid = 0;
        long gid = 0;
        int32_t size = 0;
    };

    class DataIterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = uint8_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const uint8_t*;
        using reference = const uint8_t&;

        // The end iterator.
        DataIterator() = default;
        // At the start of the reader's current member.
        explicit DataIterator(Reader& reader);

        const uint8_t& operator*() const { return m_byte; }
        DataIterator& operator++();
        DataIterator operator++(int);
        bool operator==(const DataIterator& other) const;
        bool operator!=(const DataIterator& other) const { return !(*this == other); }

    private:
        bool m_bEnd = true;
        int32_t m_size = 0;
        InputBase* m_pInput = nullptr;
        long* m_pBlocksLeft = nullptr;
        int32_t m_pos = 0;
        uint8_t m_byte = 0;
    };

    Reader() = default;
    explicit Reader(std::unique_ptr<InputBase> input) : m_input(std::move(input)) {}
    virtual ~Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void vSetInput(std::unique_ptr<InputBase> input) { m_input = std::move(input); }
    // Makes the next member current: OK, END after the zero blocks that close the archive, or the
    // input's failure (also for an archive that stops early).
    int eNext();
    const SHeader& header() const { return m_header; }
    DataIterator begin() { return DataIterator(*this); }
    DataIterator end() { return DataIterator(); }

private:
    std::unique_ptr<InputBase> m_input;
    SHeader m_header;
    long m_lBlocksLeft = 0;
    bool m_bEnded = false;
};

std::string getStringField(const uint8_t* block, int offset, int length);
long iOctalField(const uint8_t* block, int offset, int length);
Reader::SHeader parseHeader(const uint8_t* block);
} // namespace SimpleTar
