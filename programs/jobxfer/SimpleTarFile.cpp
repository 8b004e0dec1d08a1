/*
 * Walks a tar archive as a stream of 512-byte blocks, without seeking. eNext() makes a header
 * current, begin() then hands out the member's bytes, and the next eNext() reads past whatever was
 * left. The reader and its iterators share one input buffer and the count m_lBlocksLeft, so an
 * iterator is good only until eNext() is called again, and a member can be run through once.
 */
#include "SimpleTarFile.h"

#include "Tools/SvAssert.h"

#include <algorithm>
#include <cstring>

using SimpleTar::Reader;

std::string SimpleTar::getStringField(const uint8_t* block, int offset, int length)
{
    SV_ASSERT(offset >= 0 && length >= 0);
    SV_ASSERT(static_cast<size_t>(offset + length) <= blockSize);
    const auto* start = reinterpret_cast<const char*>(block + offset);
    // strnlen lets a field fill its whole width without a terminator, such as a name of exactly
    // 100 characters.
    return std::string(start, strnlen(start, static_cast<size_t>(length)));
}

long SimpleTar::iOctalField(const uint8_t* block, int offset, int length)
{
    const std::string text = getStringField(block, offset, length);
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // The text 0000644 gives 6*64 + 4*8 + 4 = 420; the first character that is no octal digit ends
    // the number.
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '7'; ++i)
    {
        // A corrupt header may hold more digits than fit; such a value is nonsense either way.
        if (value > (0x7fffffffL >> 3))
            return 0;
        value = value * 8 + (text[i] - '0');
    }
    return value;
}

Reader::SHeader SimpleTar::parseHeader(const uint8_t* block)
{
    Reader::SHeader h;
    // Six bytes are compared so that the terminator counts: "ustar" followed by a space does not
    // match.
    h.bUstar = getStringField(block, 257, 6) == "ustar";
    h.name = getStringField(block, 0, 100);
    h.mode = iOctalField(block, 100, 8);
    h.uid = iOctalField(block, 108, 8);
    h.gid = iOctalField(block, 116, 8);
    h.size = static_cast<int32_t>(iOctalField(block, 124, 12));
    return h;
}

Reader::FileInput::FileInput(const std::string& path) : m_pFile(std::fopen(path.c_str(), "rb")) {}

Reader::FileInput::~FileInput()
{
    if (m_pFile)
        std::fclose(m_pFile);
}

int Reader::FileInput::eReadBlock()
{
    if (!m_pFile)
        return FAILED;
    return std::fread(m_block, 1, blockSize, m_pFile) == static_cast<size_t>(blockSize) ? OK : FAILED;
}

int Reader::MemoryInput::eReadBlock()
{
    if (m_bytes.size() - m_pos < static_cast<size_t>(blockSize))
        return FAILED;
    std::memcpy(m_block, m_bytes.data() + m_pos, blockSize);
    m_pos += blockSize;
    return OK;
}

int Reader::eNext()
{
    if (!m_input)
        return FAILED;
    if (m_bEnded)
        return END;
    // Skips the data blocks nobody has read; otherwise they would be parsed as headers.
    while (m_lBlocksLeft != 0 && m_input->eReadBlock() == OK)
        --m_lBlocksLeft;

    int result;
    bool bZeroBlock = false;
    for (;;)
    {
        result = m_input->eReadBlock();
        if (result != OK)
            break;
        m_header = parseHeader(m_input->m_block);
        // Data is padded to whole blocks: 513 bytes take (513 + 511) / 512 = 2 blocks, an empty
        // member none.
        m_lBlocksLeft = (static_cast<long>(std::max<int32_t>(m_header.size, 0)) + blockSize - 1) / blockSize;
        const uint8_t* b = m_input->m_block;
        if (!std::all_of(b, b + blockSize, [](uint8_t x) { return x == 0; }))
            break;
        bZeroBlock = true;
    }
    // Only the zero blocks of a real end make the end of the input the end of the archive: input
    // that stops inside a header or a member, or a header without a name, is a broken archive.
    if (result != OK)
    {
        m_bEnded = bZeroBlock;
        return bZeroBlock ? END : result;
    }
    return m_header.name.empty() ? FAILED : OK;
}

Reader::DataIterator::DataIterator(Reader& reader)
    : m_size(reader.m_header.size), m_pInput(reader.m_input.get()), m_pBlocksLeft(&reader.m_lBlocksLeft)
{
    // Takes the member's first block off the input at once; an empty member or a failed read
    // leaves the iterator equal to end().
    if (m_size <= 0 || !m_pInput || *m_pBlocksLeft <= 0 || m_pInput->eReadBlock() != OK)
        return;
    --*m_pBlocksLeft;
    m_bEnd = false;
    m_pos = 0;
    m_byte = m_pInput->m_block[0];
}

Reader::DataIterator& Reader::DataIterator::operator++()
{
    if (m_bEnd)
        return *this;
    const int32_t previous = m_pos++;
    if (m_pos >= m_size)
    {
        m_bEnd = true;
        return *this;
    }
    // Only a step over a block border, such as from 511 to 512, reads; inside a block the buffer
    // still holds the data.
    if (m_pos / blockSize != previous / blockSize)
    {
        if (m_pInput->eReadBlock() != OK)
        {
            m_bEnd = true;
            return *this;
        }
        --*m_pBlocksLeft;
    }
    // The byte is copied so that the iterator returned by i++ keeps its value after the buffer is
    // refilled.
    m_byte = m_pInput->m_block[m_pos % blockSize];
    return *this;
}

Reader::DataIterator Reader::DataIterator::operator++(int)
{
    DataIterator before = *this;
    ++*this;
    return before;
}

bool Reader::DataIterator::operator==(const DataIterator& other) const
{
    // Ended iterators are equal whatever their size or position, which lets a loop stop at the
    // default-built end().
    if (m_bEnd || other.m_bEnd)
        return m_bEnd == other.m_bEnd;
    return m_size == other.m_size && m_pos == other.m_pos && m_byte == other.m_byte;
}
