// The block pool's chunks, each mapped and its pages touched ahead of need on a helper thread: the
// kernel zeroes a fresh (huge) page when it is first written, which took milliseconds out of the
// fix that happened to cut the first block of a new chunk.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace CompGeom::PMQT
{

class ChunkReserve
{
public:
    // One huge page where pages are 4 KiB; every chunk starts on its boundary.
    static constexpr std::size_t kChunk = std::size_t(2) << 20;

    ChunkReserve() = default;
    // Stops the helper and unmaps the chunk it held ready; chunks handed out stay mapped.
    ~ChunkReserve();
    ChunkReserve(const ChunkReserve&) = delete;
    ChunkReserve& operator=(const ChunkReserve&) = delete;

    // A fresh chunk: the one held ready if there is one, else one mapped now, untouched and on
    // small pages. Throws std::bad_alloc when no memory can be mapped.
    char* take();
    // Asks the helper to hold the next chunk ready, backed, if it holds none yet. The helper starts
    // with the first request, so a program that never asks has none.
    void prepare();

    // Waits until a chunk is held ready; false after the time-out.
    bool waitReady(std::chrono::milliseconds timeout);
    // Chunks take() had to map itself.
    std::size_t mappedOnTake() const;

    // Maps a chunk, aligned; nullptr when the kernel refuses. With huge pages, a hint to back it
    // with one; without, it is kept off them, so that only the pages written are backed, a few
    // KiB at a time.
    static char* pMap(bool hugePages = true);

private:
    void vRun();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_readied;
    char* m_ready = nullptr;
    bool m_wanted = false;
    bool m_stop = false;
    std::size_t m_mappedOnTake = 0;
    std::thread m_helper;
};

} // namespace CompGeom::PMQT
