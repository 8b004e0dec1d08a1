// A try-lock between processes on a System V semaphore set keyed by a path. Every take is undone by
// the kernel when its holder ends, so a crashed holder never leaves the lock taken.
#pragma once

#include <string>
#include <sys/types.h>

class CSemLock
{
public:
    explicit CSemLock(const std::string& path);
    ~CSemLock();
    CSemLock(const CSemLock&) = delete;
    CSemLock& operator=(const CSemLock&) = delete;

    bool bValid() const { return m_iSemId != -1; }
    // False when this object already holds the lock or another holder has it.
    bool bTryLock();
    void vUnlock();
    bool bHeld() const { return m_bHeld; }

    // Only the user running the console and the daemon may use the set.
    static constexpr int PERMISSIONS = 0600;
    static constexpr int PROJECT_ID = 13;

    // The set's identifier for the key, initialised with the lock value on first use; -1 on failure.
    static int iSemCreate(key_t key, int iInitial, int iPermissions);

private:
    int m_iSemId;
    bool m_bHeld;
};
