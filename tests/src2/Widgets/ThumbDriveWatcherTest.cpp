/*
 * Makes and removes a folder in place of a mounted drive and checks that the watcher reports each
 * change once, in order and only after its delay.
 */
#include "Common/CThumbDriveWatcher.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <iostream>

TEST(ThumbDriveWatcher, InsertingAndRemovingTheDriveAreAnnouncedASecondLater)
{
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    const QString mount = QString::fromStdString(TestEnv::usbRoot()) + "/sda1";
    CThumbDriveWatcher watcher(mount.toStdString());
    std::vector<std::string> events;
    QObject::connect(&watcher, &CThumbDriveWatcher::Inserted, [&] { events.push_back("inserted"); });
    QObject::connect(&watcher, &CThumbDriveWatcher::Removed, [&] { events.push_back("removed"); });
    QSignalSpy changed(&watcher, &CThumbDriveWatcher::Changed);
    EXPECT_FALSE(watcher.bIsPresent());

    testing::internal::CaptureStdout();
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(QDir().mkpath(mount));
    // wait runs the event loop in which the watcher works, and returns at the first Changed signal
    // or with false after 20 seconds.
    const bool bInserted = changed.wait(20000);
    const qint64 insertMs = t.elapsed();
    ASSERT_TRUE(QDir(mount).removeRecursively());
    t.restart();
    const bool bRemoved = changed.wait(20000);
    const qint64 removeMs = t.elapsed();
    const std::string out = testing::internal::GetCapturedStdout();
    std::cerr << out;

    // Checked only after the capture has ended and its text has been repeated on stderr, so a
    // timeout still shows what the watcher printed.
    ASSERT_TRUE(bInserted);
    ASSERT_TRUE(bRemoved);
    EXPECT_GE(insertMs, 900); // the timer, not the change itself, leads to the evaluation
    EXPECT_GE(removeMs, 900);
    EXPECT_EQ(events, (std::vector<std::string>{"inserted", "removed"}));
    ASSERT_EQ(changed.count(), 2);
    // The signal's argument tells whether the drive is present: true after the insertion, false
    // after the removal.
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(changed.at(1).at(0).toBool());
    EXPECT_EQ(out, "$DUDO,Directory changed.  Thumbdrive is present.\n"
                   "$DUDO,Directory changed.  Thumbdrive is removed.\n");
}
