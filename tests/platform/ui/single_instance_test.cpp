// One running copy per settings folder: the lock in the folder, whatever the temporary folder says, and the
// request through which a second start raises the running copy.

#include "platform/core/program_lock.h"
#include "platform/ui/single_instance.h"

#include "common/modal_windows.h"
#include "common/test_files.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString Name = QStringLiteral("Tavenor");

TEST(SingleInstanceTest, OneCopyPerSettingsFolder) {
    QTemporaryDir settings;
    QTemporaryDir otherSettings;
    SingleInstance running(settings.path(), Name);
    ASSERT_EQ(running.Acquire(), TLockOutcome::Taken);
    EXPECT_TRUE(QFile::exists(ProgramLockPath(settings.path(), Name)));
    {
        // Another temporary folder does not make the same data another copy's.
        FolderInEnvironment otherTemp("TMPDIR");
        SingleInstance second(settings.path(), Name);
        EXPECT_EQ(second.Acquire(), TLockOutcome::Held);
    }
    SingleInstance elsewhere(otherSettings.path(), Name);
    EXPECT_EQ(elsewhere.Acquire(), TLockOutcome::Taken);
    SingleInstance yearEnd(settings.path(), Name + QStringLiteral("G"));
    EXPECT_EQ(yearEnd.Acquire(), TLockOutcome::Taken) << "the other program's name is its own";

    running.Release();
    SingleInstance next(settings.path(), Name);
    EXPECT_EQ(next.Acquire(), TLockOutcome::Taken);
}

// Whatever lies in the temporary folder under the name the lock once had there stops no start.
TEST(SingleInstanceTest, TheTemporaryFolderPlaysNoPart) {
    QTemporaryDir settings;
    QLockFile planted(QDir::tempPath() + QStringLiteral("/%1-%2.lock").arg(Name).arg(::getuid()));
    ASSERT_TRUE(planted.tryLock(0));
    SingleInstance copy(settings.path(), Name);
    EXPECT_EQ(copy.Acquire(), TLockOutcome::Taken);
}

TEST(SingleInstanceTest, ASecondStartAsksTheRunningCopyToRaise) {
    QTemporaryDir settings;
    SingleInstance running(settings.path(), Name);
    ASSERT_EQ(running.Acquire(), TLockOutcome::Taken);
    int raised = 0;
    QObject::connect(&running, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    for (int start = 1; start <= 2; ++start) {
        SingleInstance second(settings.path(), Name);
        ASSERT_EQ(second.Acquire(), TLockOutcome::Held);
        second.AskRunningCopyToRaise();
        EXPECT_TRUE(WaitUntil([&raised, start] { return raised >= start; })) << "start " << start;
    }  // a refused start leaves the running copy's request file to it

    running.Release();
    EXPECT_EQ(QDir(settings.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "the lock and the request file go with the copy";
    SingleInstance late(settings.path(), Name);
    late.AskRunningCopyToRaise();
    EXPECT_EQ(QDir(settings.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "asking nobody leaves nothing behind";
}

// A settings folder copied from another computer, with the lock its copy left there: this computer's start
// runs, and a second start here is refused and raises the copy running here.
TEST(SingleInstanceTest, ALockOfAnotherComputerStopsNoStartHere) {
    QTemporaryDir settings;
    writeFile(ProgramLockPath(settings.path(), Name),
              QByteArray::number(::getpid()) + "\nTavenor\nold-office-pc\nffffffffffffffffffffffffffffffff\nboot\n");
    SingleInstance running(settings.path(), Name);
    ASSERT_EQ(running.Acquire(), TLockOutcome::Taken);
    int raised = 0;
    QObject::connect(&running, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    SingleInstance second(settings.path(), Name);
    ASSERT_EQ(second.Acquire(), TLockOutcome::Held);
    second.AskRunningCopyToRaise();
    EXPECT_TRUE(WaitUntil([&raised] { return raised == 1; }));
}

}  // namespace
