// The job-data lock between processes: exclusion, a holder that dies, bad keys, permissions.
#include "CSemLock.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class SemLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = TestEnv::root() + "/staging";
        std::filesystem::create_directories(m_path);
    }
    // The sets outlive every process by design; the test's own go with its sandbox.
    void TearDown() override
    {
        const int id = semget(ftok(m_path.c_str(), CSemLock::PROJECT_ID), 0, 0);
        if (id != -1)
            semctl(id, 0, IPC_RMID);
    }

    // A child that takes the lock, says so through a pipe and waits to be killed.
    pid_t holder()
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            CSemLock lock(m_path);
            const char ok = lock.bTryLock() ? 'y' : 'n';
            (void)!write(fds[1], &ok, 1);
            pause();
            _exit(0);
        }
        close(fds[1]);
        char got = 0;
        EXPECT_EQ(read(fds[0], &got, 1), 1);
        close(fds[0]);
        EXPECT_EQ(got, 'y');
        return pid;
    }

    std::string m_path;
};
} // namespace

TEST_F(SemLock, TwoObjectsExcludeEachOtherUntilReleased)
{
    CSemLock first(m_path), second(m_path);
    ASSERT_TRUE(first.bValid());
    ASSERT_TRUE(second.bValid());
    EXPECT_TRUE(first.bTryLock());
    EXPECT_FALSE(second.bTryLock());
    // Not twice on the same object; it stays held.
    EXPECT_FALSE(first.bTryLock());
    EXPECT_TRUE(first.bHeld());
    first.vUnlock();
    EXPECT_TRUE(second.bTryLock());
    {
        CSemLock third(m_path);
        EXPECT_FALSE(third.bTryLock());
    }
    second.vUnlock();
    second.vUnlock(); // not held: nothing
    {
        CSemLock scoped(m_path);
        EXPECT_TRUE(scoped.bTryLock());
    } // released by the destructor
    EXPECT_TRUE(first.bTryLock());
}

TEST_F(SemLock, AHolderThatDiesLeavesTheLockFree)
{
    const pid_t pid = holder();
    CSemLock mine(m_path);
    EXPECT_FALSE(mine.bTryLock());
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(mine.bTryLock());
}

TEST_F(SemLock, APathThatDoesNotExistGivesAnInvalidLock)
{
    CSemLock lock(m_path + "/missing");
    EXPECT_FALSE(lock.bValid());
    EXPECT_FALSE(lock.bTryLock());
    errno = 0;
    EXPECT_EQ(CSemLock::iSemCreate(-1, 1, 0600), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(CSemLock::iSemCreate(0, 1, 0600), -1);
}

TEST_F(SemLock, OnlyTheOwnerMayUseTheSetAndCreationIsNotLeftTaken)
{
    CSemLock lock(m_path);
    ASSERT_TRUE(lock.bValid());
    const int id = semget(ftok(m_path.c_str(), CSemLock::PROJECT_ID), 0, 0);
    ASSERT_NE(id, -1);
    semid_ds ds{};
    ASSERT_EQ(semctl(id, 0, IPC_STAT, &ds), 0);
    EXPECT_EQ(ds.sem_perm.mode & 0777, 0600u);
    EXPECT_EQ(ds.sem_nsems, 3u);
    EXPECT_EQ(semctl(id, 0, GETVAL), 1); // free
    EXPECT_EQ(semctl(id, 1, GETVAL), 1); // initialised
    EXPECT_EQ(semctl(id, 2, GETVAL), 0); // creation lock given back

    CSemLock later(m_path);
    EXPECT_TRUE(later.bValid());
    EXPECT_TRUE(later.bTryLock());
}
