/*
 * Holds the desired state of up to 150 boom sections, which command frames change and status
 * replies are built from. A frame reaches the handler on the endpoint's reader thread; the handler
 * stores the new states under the mutex, lets it go and then has the status sent, which locks
 * again to read them. Modules below address 182 act on one 24-bit mask, dynamic ones on numbered
 * blocks of 24 sections, and each kind ignores the other's command.
 */
#include "simmodules/SimSectionModule.h"

namespace SimModules
{
namespace
{
constexpr uint32_t kSectionCommandId = 0x18EFFFC0u;
constexpr int kBlockSections = 24;
// Sections the section driver module (not the cable) serves; a cable serves the first 6.
int iSectionsOf(uint8_t address)
{
    if (address >= 182)
        return 15;
    return address == 180 ? 15 : 6;
}
} // namespace

// The 150 entries hold ten dynamic modules of 15 sections, addresses 182 to 191; module 191 owns
// indices 135 to 149.
CSimSectionModule::CSimSectionModule(const std::string& boardFolder, uint8_t sourceAddress, SFaults faults)
    : m_address(sourceAddress), m_faults(faults), m_desired(150, false),
      m_bus(boardFolder, kSectionCommandId, sourceAddress, m_faults, [this](const can_frame& f) { vHandle(f); })
{
}

CSimSectionModule::~CSimSectionModule() = default;

std::vector<bool> CSimSectionModule::desiredSections() const
{
    // The copy is made under the lock, so a command arriving meanwhile cannot leave it half
    // updated.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_desired;
}

bool CSimSectionModule::autoMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bAutoMode;
}

void CSimSectionModule::vPressSwitches(uint8_t bits)
{
    m_bus.vReply({2, bits});
}

void CSimSectionModule::vHandle(const can_frame& f)
{
    switch (f.data[0])
    {
    case 1:
        ++m_versionRequests;
        m_bus.vReply({1, static_cast<uint8_t>(m_faults.versionHundredths >> 8),
                      static_cast<uint8_t>(m_faults.versionHundredths & 0xFF), m_faults.revision});
        break;
    case 2:
        // A frame too short to carry the mode byte leaves the mode as it was.
        if (f.can_dlc >= 2)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bAutoMode = f.data[1] != 0;
        }
        break;
    case 0:
        if (!dynamic() && f.can_dlc >= 4)
        {
            const uint32_t bits = f.data[1] | f.data[2] << 8 | f.data[3] << 16;
            {
                // This scope must end before vReplyStatus, which takes the same non-recursive
                // mutex and would deadlock.
                std::lock_guard<std::mutex> lock(m_mutex);
                // Bits past the module's own sections are stored as false: at address 176 a mask
                // of 0xFF sets indices 0 to 5.
                for (int n = 0; n < kBlockSections; ++n)
                    m_desired[static_cast<size_t>(n)] = n < iSectionsOf(m_address) && ((bits >> n) & 1u);
            }
            vReplyStatus(0);
        }
        break;
    case 5:
        if (dynamic() && f.can_dlc >= 5)
        {
            const int block = f.data[1];
            // A module's range can straddle blocks: 183 owns indices 15 to 29, so it answers block
            // 0 for 15 to 23 and block 1 for 24 to 29.
            const int first = (m_address - 182) * 15;
            // Only blocks that hold some of this module's sections concern it.
            if (block * kBlockSections >= first + 15 || (block + 1) * kBlockSections <= first)
                break;
            const uint32_t bits = f.data[2] | f.data[3] << 8 | f.data[4] << 16;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (int j = 0; j < kBlockSections; ++j)
                {
                    const int n = block * kBlockSections + j;
                    // Indices outside the range stay untouched, as do this module's sections in
                    // the other block.
                    if (n >= first && n < first + 15)
                        m_desired[static_cast<size_t>(n)] = (bits >> j) & 1u;
                }
            }
            vReplyStatus(block);
        }
        break;
    default:
        break;
    }
}

void CSimSectionModule::vReplyStatus(int block)
{
    uint32_t state = 0;
    // Every bit starts held and the module's own are cleared below: address 180 ends with
    // 0xFF8000, address 183 in block 1 with 0xFFFFC0.
    uint32_t hold = 0xFFFFFFu;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int first = dynamic() ? (m_address - 182) * 15 : 0;
        const int count = iSectionsOf(m_address);
        for (int j = 0; j < kBlockSections; ++j)
        {
            const int n = block * kBlockSections + j;
            if (n < first || n >= first + count)
                continue;
            // Sections of other modules are held: this module reports only its own.
            hold &= ~(1u << j);
            if (m_desired[static_cast<size_t>(n)])
                state |= 1u << j;
        }
    }
    // With the block number the dynamic reply fills all eight bytes of a frame.
    if (dynamic())
        m_bus.vReply({5, static_cast<uint8_t>(block), static_cast<uint8_t>(state), static_cast<uint8_t>(state >> 8),
                      static_cast<uint8_t>(state >> 16), static_cast<uint8_t>(hold), static_cast<uint8_t>(hold >> 8),
                      static_cast<uint8_t>(hold >> 16)});
    else
        m_bus.vReply({0, static_cast<uint8_t>(state), static_cast<uint8_t>(state >> 8),
                      static_cast<uint8_t>(state >> 16), static_cast<uint8_t>(hold), static_cast<uint8_t>(hold >> 8),
                      static_cast<uint8_t>(hold >> 16)});
}
} // namespace SimModules
