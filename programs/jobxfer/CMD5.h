// MD5 message digest (RFC 1321) as a value type: fed incrementally, finished on the first read of
// the digest. The transfer protocol sends it with every file so the office can check what arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

class CMD5
{
public:
    // The digest of the empty message, open for input.
    CMD5();
    CMD5(const void* pData, long lLength);
    explicit CMD5(const std::string& text);
    // Every byte of the range, such as two istreambuf_iterators over a file opened as binary.
    template <class InputIt> CMD5(InputIt first, InputIt last) : CMD5()
    {
        for (; first != last; ++first)
            vAddByte(static_cast<uint8_t>(*first));
    }
    // A finished digest holding exactly these 16 bytes (one received on the wire).
    static CMD5 fromDigest(const uint8_t* pucDigest);

    CMD5(const CMD5&) = default;
    CMD5& operator=(const CMD5&) = default;

    void vAddByte(uint8_t byte);
    void vAddBytes(const void* pData, long lLength);
    void vUpdate(const void* pData, size_t length);
    void vFinalize();
    void vReset();

    uint8_t operator[](int iIndex);
    const uint8_t* pucDigest();
    std::string strHex();
    // The working state, for diagnostics.
    std::string strDump() const;

    bool operator==(CMD5& other);
    bool operator<(CMD5& other);

    static constexpr int DIGEST_SIZE = 16;

private:
    void vTransform(const uint8_t* block);

    uint32_t m_state[4];
    uint32_t m_count[2]; // message length in bits: low, high
    uint8_t m_buffer[64];
    uint8_t m_digest[16];
    bool m_bNeedFinalize;
};
