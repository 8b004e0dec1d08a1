/*
 * Fills a controller's product, channel and span tables with defaults, hands out their records by
 * numbers that start at 1, and translates product type codes. A product finds its channels through
 * a bit mask, which iGetNextChan walks one step per call: the caller feeds each returned channel
 * back in until it gets 0.
 */
#include "Hardware/CControl.h"

#include "Tools/SvAssert.h"

#include <cstring>

CControl::CControl()
{
    vInit(0);
}

void CControl::vInit(int iId)
{
    m_iId = iId;
    m_aiSettings = {1, 1, 1};
    m_ucFlag = 1;
    m_dSetting = 0.5;
    m_adSettings = {7.5, 7.5, 60.0, 5.0, 0.1};
    for (int k = 0; k < I_MAX_PRODUCTS; ++k)
    {
        // A fresh record replaces whatever was configured, so a second vInit leaves nothing of the
        // first; the array stays in place and references from stProduct remain valid.
        m_products[k] = SProduct();
        m_products[k].iControllerId = iId;
        m_products[k].uiChannelMask = 1U << k; // product k + 1 on channel k + 1
    }
    for (int c = 0; c < I_MAX_CHANNELS; ++c)
    {
        m_channels[c] = SChannel();
        m_channels[c].iIndex = c;
    }
    for (int k = 0; k < CDefine::I_MAX_SPANS; ++k)
        m_spans[k].vInit(k + 1);
    for (std::string& s : m_texts)
        s.clear();
}

void CControl::vGetTypeCode(char* pcOut, int iType)
{
    SV_ASSERT(iType > I_NOT_CONFIGURED);
    SV_ASSERT(iType <= I_NOT_DEFINED);
    static const char* const codes[] = {"", "T_DRY", "T_LIQ", "T_ANH", "T_CNT", "T_UNK", "T_UNK", "T_UNK"};
    // Types 5 to 7 share T_UNK, which iGetTypeFromCode turns into I_NOT_DEFINED, so 5 does not
    // survive a round trip.
    std::memcpy(pcOut, codes[iType], 6);
}

int CControl::iGetTypeFromCode(int* piType, const char* pcText)
{
    static const struct
    {
        const char* code;
        int type;
    } table[] = {{"T_LIQ", I_LIQUID}, {"T_DRY", I_DRY}, {"T_ANH", I_ANHYDROUS}, {"T_CNT", I_COUNT}};
    for (const auto& e : table)
    {
        if (std::strncmp(pcText, e.code, 5) == 0)
        {
            *piType = e.type;
            return 0;
        }
    }
    *piType = I_NOT_DEFINED;
    return 1;
}

int CControl::iGetNextChan(int iProductOrder, int iChan) const
{
    SV_ASSERT(iProductOrder);
    SV_ASSERT(iProductOrder >= 1 && iProductOrder <= I_MAX_PRODUCTS);
    const std::uint32_t m = m_products[iProductOrder - 1].uiChannelMask;
    // With mask 0b101000, iChan 0 yields channel 4, 4 yields 6, and 6 yields 0.
    for (int c = iChan < 0 ? 1 : iChan + 1; c <= I_MAX_CHANNELS; ++c)
    {
        if ((m >> (c - 1)) & 1U)
            return c;
    }
    return 0;
}

CControl::SProduct& CControl::stProduct(int iProductOrder)
{
    SV_ASSERT(iProductOrder >= 1 && iProductOrder <= I_MAX_PRODUCTS);
    return m_products[iProductOrder - 1];
}

CControl::SChannel& CControl::stChannel(int iChannel)
{
    SV_ASSERT(iChannel >= 1 && iChannel <= I_MAX_CHANNELS);
    return m_channels[iChannel - 1];
}

CImpSpan& CControl::clSpan(int iSpan)
{
    SV_ASSERT(iSpan >= 1 && iSpan <= CDefine::I_MAX_SPANS);
    return m_spans[iSpan - 1];
}
