// Product and channel configuration of a rate controller: up to 10 products, each fed by a set of
// the 16 channels, each with a product type and a rate unit, and the controller's 8 implement
// spans. Its static functions translate product types to and from their five-character codes.
#pragma once

#include "Define/CDefine.h"
#include "Hardware/CImpSpan.h"

#include <array>
#include <cstdint>
#include <string>

class CControl
{
public:
    // Product types.
    static constexpr int I_NOT_CONFIGURED = 0;
    static constexpr int I_DRY = 1;
    static constexpr int I_LIQUID = 2;
    static constexpr int I_ANHYDROUS = 3;
    static constexpr int I_COUNT = 4;
    static constexpr int I_NOT_DEFINED = 7;

    static constexpr int I_MAX_PRODUCTS = 10;
    static constexpr int I_MAX_CHANNELS = 16;
    static constexpr int I_NAME_SIZE = 52; // 51 characters and the terminating zero
    static constexpr int I_DEFAULT_UNIT = 18;
    static constexpr int I_TEXT_ENTRIES = 10;

    struct SProduct
    {
        char acName[I_NAME_SIZE] = {};
        int iUnitCode = I_DEFAULT_UNIT;
        int iControllerId = 0;
        int iReserved = 0;
        int iUseOwnType = 0; // the product's own type and unit count instead of its first channel's
        int iType = I_NOT_CONFIGURED;
        float afReserved[4] = {};
        std::uint32_t uiChannelMask = 0; // bit c for channel c + 1
        double adReserved[2] = {};
    };

    struct SChannel
    {
        char acName[I_NAME_SIZE] = {};
        int iUnitCode = I_DEFAULT_UNIT;
        int iIndex = 0; // 0..15
        int iType = I_NOT_CONFIGURED;
        int iReserved = 1;
        int aiReserved[2] = {};
        float afLimits[3] = {0.0F, 0.0F, -1000.0F};
        float afReserved[5] = {};
    };

    CControl();
    ~CControl() = default;
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    void vInit(int iId);

    // Writes the type's code and its terminating zero (6 bytes); type 1..7.
    static void vGetTypeCode(char* pcOut, int iType);
    // Compares the first five characters; 0 when a code matched, else non-zero with I_NOT_DEFINED.
    static int iGetTypeFromCode(int* piType, const char* pcText);
    // The next channel after iChan (0 or less for the first) that feeds product iProductOrder
    // (counted from 1), or 0 when there is none.
    int iGetNextChan(int iProductOrder, int iChan) const;

    int iGetId() const { return m_iId; }
    // Products counted from 1, channels from 1, spans from 1.
    SProduct& stProduct(int iProductOrder);
    SChannel& stChannel(int iChannel);
    CImpSpan& clSpan(int iSpan);

private:
    int m_iId = 0;
    // Controller settings nothing in the console reads; kept with the values they start with.
    std::array<int, 3> m_aiSettings{};
    unsigned char m_ucFlag = 0;
    double m_dSetting = 0.0;
    std::array<double, 5> m_adSettings{};
    std::array<SProduct, I_MAX_PRODUCTS> m_products{};
    std::array<SChannel, I_MAX_CHANNELS> m_channels{};
    std::array<CImpSpan, CDefine::I_MAX_SPANS> m_spans;
    std::array<std::string, I_TEXT_ENTRIES> m_texts;
};
