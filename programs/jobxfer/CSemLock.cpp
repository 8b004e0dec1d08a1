/*
 * Shares a lock between processes through a set of three semaphores: the lock itself, a mark that
 * the set is initialised, and a guard around that initialisation. The constructor finds or creates
 * the set from the path; bTryLock then takes the lock without waiting, and vUnlock, also run by
 * the destructor, gives it back.
 */
#include "CSemLock.h"

#include <cerrno>
#include <sys/ipc.h>
#include <sys/sem.h>

namespace
{
constexpr unsigned short LOCK = 0;
constexpr unsigned short INITIALISED = 1;
constexpr unsigned short CREATION = 2;

union semun
{
    int val;
    semid_ds* buf;
    unsigned short* array;
};

bool bSemOp(int id, sembuf* ops, size_t count)
{
    for (;;)
    {
        if (semop(id, ops, count) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool bSetValue(int id, int sem, int value)
{
    semun arg{};
    arg.val = value;
    return semctl(id, sem, SETVAL, arg) == 0;
}
} // namespace

int CSemLock::iSemCreate(key_t key, int iInitial, int iPermissions)
{
    // ftok returns -1 on failure, and key 0 is IPC_PRIVATE, which would give every caller a set of
    // its own.
    if (key == 0 || key == static_cast<key_t>(-1))
    {
        errno = EINVAL;
        return -1;
    }
    for (;;)
    {
        const int id = semget(key, 3, iPermissions | IPC_CREAT);
        if (id == -1)
            return -1;
        // Undo on the creation lock too: a process that dies while initialising must not leave
        // everyone else waiting for it for ever.
        sembuf take[2] = {{CREATION, 0, 0}, {CREATION, 1, SEM_UNDO}};
        if (!bSemOp(id, take, 2))
        {
            if (errno == EINVAL || errno == EIDRM)
                continue;
            return -1;
        }
        sembuf give{CREATION, -1, SEM_UNDO};
        const int initialised = semctl(id, INITIALISED, GETVAL);
        bool ok = initialised != -1;
        // LOCK is set before INITIALISED, so if a process dies between the two the next caller
        // repeats both. Once marked, the value is left alone, since SETVAL would reset a lock in
        // use.
        if (ok && initialised == 0)
            ok = bSetValue(id, LOCK, iInitial) && bSetValue(id, INITIALISED, 1);
        const bool released = bSemOp(id, &give, 1);
        return ok && released ? id : -1;
    }
}

CSemLock::CSemLock(const std::string& path) : m_iSemId(-1), m_bHeld(false)
{
    m_iSemId = iSemCreate(ftok(path.c_str(), PROJECT_ID), 1, PERMISSIONS);
}

CSemLock::~CSemLock()
{
    vUnlock();
}

bool CSemLock::bTryLock()
{
    if (m_bHeld || m_iSemId == -1)
        return false;
    sembuf op{LOCK, -1, IPC_NOWAIT | SEM_UNDO};
    m_bHeld = bSemOp(m_iSemId, &op, 1);
    return m_bHeld;
}

void CSemLock::vUnlock()
{
    if (!m_bHeld)
        return;
    // SEM_UNDO cancels the adjustment recorded by bTryLock. Without it the value would go from 0
    // to 1 here and to 2 at exit, admitting two holders.
    sembuf op{LOCK, 1, IPC_NOWAIT | SEM_UNDO};
    bSemOp(m_iSemId, &op, 1);
    m_bHeld = false;
}
