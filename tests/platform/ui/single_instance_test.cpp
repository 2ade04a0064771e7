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

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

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

// The request file is the running copy's own: whatever stands under its name when it starts is replaced, never
// written through, and a start that asks it to come forward writes into nothing but a plain file.
TEST(SingleInstanceTest, NothingIsWrittenThroughTheRequestFilesName) {
    const struct {
        const char* what;
        std::function<void(const QString& request, const QString& target)> make;
        bool raised;  // a folder cannot be replaced: the copy runs, but a second start cannot raise it
    } cases[] = {
        {"a link to a file", [](const QString& request, const QString& target) {
             writeFile(target, "the clerk's file\n");
             ASSERT_TRUE(QFile::link(target, request));
         }, true},
        {"a link to nothing", [](const QString& request, const QString& target) {
             ASSERT_TRUE(QFile::link(target, request));
         }, true},
        {"a pipe", [](const QString& request, const QString&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(request).constData(), 0600), 0);
         }, true},
        {"a folder", [](const QString& request, const QString&) { ASSERT_TRUE(QDir().mkpath(request)); }, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir settings;
        const QString request = settings.filePath(Name + QStringLiteral(".raise"));
        const QString target = settings.filePath(QStringLiteral("target.txt"));
        c.make(request, target);
        const bool targetExisted = QFile::exists(target);
        const QByteArray targetBefore = readFileIfExists(target);

        SingleInstance running(settings.path(), Name);
        ASSERT_EQ(running.Acquire(), TLockOutcome::Taken) << c.what;
        int raised = 0;
        QObject::connect(&running, &SingleInstance::raiseRequested, [&raised] { ++raised; });
        SingleInstance second(settings.path(), Name);
        ASSERT_EQ(second.Acquire(), TLockOutcome::Held) << c.what;
        second.AskRunningCopyToRaise();
        EXPECT_EQ(WaitUntil([&raised] { return raised > 0; }, c.raised ? 5000 : 100), c.raised) << c.what;

        // A link put in place of the running copy's file while it runs is not written through either.
        if (c.raised) {
            QFile::remove(request);
            ASSERT_TRUE(QFile::link(target, request));
            second.AskRunningCopyToRaise();
        }
        EXPECT_EQ(QFile::exists(target), targetExisted) << c.what;
        EXPECT_EQ(readFileIfExists(target), targetBefore) << c.what;
    }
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
