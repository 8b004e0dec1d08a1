#include "Geometry/PMQT/CompGeom_PMQT_ChunkReserve.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace CompGeom::PMQT
{

namespace
{
// Writes every page so that the kernel backs and zeroes it now (one fault where it gives a huge
// page).
void vTouch(char* chunk)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t step = page > 0 ? static_cast<std::size_t>(page) : std::size_t(4096);
    for (std::size_t at = 0; at < ChunkReserve::kChunk; at += step)
        *static_cast<volatile char*>(chunk + at) = 0;
}
} // namespace

char* ChunkReserve::pMap(bool hugePages)
{
    // Mapped twice as large and trimmed to an aligned chunk.
    void* mapped = ::mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto from = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (from + kChunk - 1) & ~(kChunk - 1);
    if (start > from)
        ::munmap(mapped, start - from);
    const std::uintptr_t after = start + kChunk;
    if (from + 2 * kChunk > after)
        ::munmap(reinterpret_cast<void*>(after), from + 2 * kChunk - after);
    // Only hints: where the kernel has no huge pages the chunk works as it is.
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    ::madvise(reinterpret_cast<void*>(start), kChunk, hugePages ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#else
    (void)hugePages;
#endif
    return reinterpret_cast<char*>(start);
}

ChunkReserve::~ChunkReserve()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_helper.joinable())
        m_helper.join();
    if (m_ready != nullptr)
        ::munmap(m_ready, kChunk);
}

char* ChunkReserve::take()
{
    char* chunk = nullptr;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        chunk = m_ready;
        m_ready = nullptr;
        if (chunk == nullptr)
            ++m_mappedOnTake;
    }
    // Not ready: its first write falls in a fix, where a huge page would be zeroed whole (and
    // perhaps compacted for), milliseconds on a busy machine. Small pages cost that fix a few
    // microseconds each.
    if (chunk == nullptr)
        chunk = pMap(false);
    if (chunk == nullptr)
        throw std::bad_alloc();
    return chunk;
}

void ChunkReserve::prepare()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_ready != nullptr || m_wanted)
            return;
        m_wanted = true;
        if (!m_helper.joinable())
            m_helper = std::thread(&ChunkReserve::vRun, this);
    }
    m_wake.notify_one();
}

bool ChunkReserve::waitReady(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_readied.wait_for(guard, timeout, [this] { return m_ready != nullptr; });
}

std::size_t ChunkReserve::mappedOnTake() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_mappedOnTake;
}

void ChunkReserve::vRun()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;)
    {
        m_wake.wait(guard, [this] { return m_stop || m_wanted; });
        if (m_stop)
            return;
        guard.unlock();
        char* chunk = pMap();
        if (chunk != nullptr)
            vTouch(chunk);
        guard.lock();
        // Wanted until it is ready: a request meanwhile asks for nothing more.
        m_wanted = false;
        if (chunk == nullptr)
            continue; // take() maps its own
        if (m_stop)
        {
            ::munmap(chunk, kChunk);
            return;
        }
        m_ready = chunk;
        m_readied.notify_all();
    }
}

} // namespace CompGeom::PMQT
