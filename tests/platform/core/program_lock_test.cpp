// The programs' locks in the settings folder, with real lock files: a lock whose holder is not running never
// stands in the way, a running holder keeps its lock, and a lock path that cannot be used is named once.

#include "platform/core/ini_file.h"
#include "platform/core/lock_file.h"
#include "platform/core/program_lock.h"

#include "common/full_disk.h"
#include "common/qstring_printer.h"
#include "common/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <thread>

void PrintTo(TLockOutcome outcome, std::ostream* os) {
    *os << (outcome == TLockOutcome::Taken ? "Taken" : outcome == TLockOutcome::Held ? "Held" : "Unusable");
}

namespace {

const QString Name = QStringLiteral("Tavenor");

class ProgramLockTest : public ::testing::Test {
protected:
    QString lockPath() const { return ProgramLockPath(settings_.path(), Name); }

    void leaveLock(const QByteArray& contents, int secondsAgo) const {
        writeFileWrittenAgo(lockPath(), contents, secondsAgo);
    }

    // The contents of a lock that this running process holds, as QLockFile writes them.
    QByteArray liveContents() const {
        const QString path = settings_.filePath(QStringLiteral("live.lock"));
        QLockFile live(path);
        EXPECT_TRUE(live.tryLock(0));
        return readFileIfExists(path);
    }

    QString folder() const { return settings_.path(); }

private:
    QTemporaryDir settings_;
};

// The process id of a process that has ended.
qint64 EndedProcessId() {
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    EXPECT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    EXPECT_TRUE(ended.waitForFinished());
    return pid;
}

// Ten seconds: past the grace of a lock that names no holder, short of QLockFile's own stale time of 30 s.
constexpr int LongAgo = 10;

TEST_F(ProgramLockTest, ALockWhoseHolderIsNotRunningIsTakenOverAtOnce) {
    const struct {
        const char* left;
        QByteArray contents;
        int secondsAgo;
    } cases[] = {
        {"empty (ended before writing its process id)", "", LongAgo},
        {"not a lock's contents", "\x1a\x00\xff garbage", LongAgo},
        {"an ended process", QByteArray::number(EndedProcessId()) + "\ntrue\n\n", 0},
        {"an ended process's id alone", QByteArray::number(EndedProcessId()) + "\n", 0},
    };
    for (const auto& c : cases) {
        leaveLock(c.contents, c.secondsAgo);
        TProgramLock lock(folder(), Name);
        EXPECT_EQ(lock.Take(), TLockOutcome::Taken) << c.left;
        EXPECT_EQ(readFileIfExists(lockPath()).split('\n').front(), QByteArray::number(QCoreApplication::applicationPid()))
            << "the lock names this process now";
        lock.Unlock();
        EXPECT_FALSE(QFile::exists(lockPath()));
    }
}

// A lock made a moment ago names its holder within moments: it is not taken over while that may still come.
// One that stays empty is taken over once the grace has passed, even by a start that does not wait.
TEST_F(ProgramLockTest, AFreshEmptyLockIsTakenOverOnlyAfterTheGrace) {
    const QByteArray live = liveContents();
    leaveLock("", 0);
    std::thread holder([this, &live] {
        std::this_thread::sleep_for(std::chrono::milliseconds(NamelessLockGraceMs / 4));
        writeFile(lockPath(), live);
    });
    TProgramLock lock(folder(), Name);
    const TLockOutcome whileNamed = lock.Take();
    holder.join();
    EXPECT_EQ(whileNamed, TLockOutcome::Held);
    EXPECT_EQ(readFileIfExists(lockPath()), live);

    leaveLock("", 0);
    EXPECT_EQ(lock.Take(), TLockOutcome::Taken);
}

TEST_F(ProgramLockTest, ARunningHolderKeepsItsLock) {
    TProgramLock running(folder(), Name);
    ASSERT_EQ(running.Take(), TLockOutcome::Taken);
    const QByteArray held = readFileIfExists(lockPath());
    TProgramLock second(folder(), Name);
    EXPECT_EQ(second.Take(), TLockOutcome::Held);
    EXPECT_EQ(readFileIfExists(lockPath()), held);

    // The same in another process that holds its lock: a program of that name is running under that id.
    running.Unlock();
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    const QByteArray hostLine = held.split('\n').value(2);
    leaveLock(QByteArray::number(sleeper.processId()) + "\nsleep\n" + hostLine + "\n", LongAgo);
    EXPECT_EQ(second.Take(), TLockOutcome::Held);
    sleeper.kill();
    sleeper.waitForFinished();
    EXPECT_EQ(second.Take(), TLockOutcome::Taken) << "and it is free once that process has ended";
}

std::vector<QString> Reports;

// A computer keeps one running copy of its own: a lock that another computer made (a settings folder copied
// from it, this computer renamed, a home folder on a network drive) is taken over whatever its age, even when
// its process id is a running process here, as no process of that computer can be looked for.
TEST_F(ProgramLockTest, ALockMadeOnAnotherComputerIsTakenOver) {
    const QByteArray runningHere = QByteArray::number(QCoreApplication::applicationPid());
    const QList<QByteArray> ours = liveContents().split('\n');
    const QByteArray ourHost = ours.value(2);
    const QByteArray ourHostId = ours.value(3);
    const struct {
        const char* left;
        QByteArray contents;
        int secondsAgo;
    } cases[] = {
        {"another host name", runningHere + "\nTavenor\nold-office-pc\n", 0},
        {"another host name, long ago", runningHere + "\nTavenor\nold-office-pc\n", LongAgo},
        {"another host name with this computer's id (renamed)",
         runningHere + "\nTavenor\nold-office-pc\n" + ourHostId + "\nboot\n", 0},
        {"this host name with another computer's id",
         runningHere + "\nTavenor\n" + ourHost + "\n0123456789abcdef0123456789abcdef\nboot\n", LongAgo},
    };
    for (const auto& c : cases) {
        leaveLock(c.contents, c.secondsAgo);
        TProgramLock lock(folder(), Name);
        EXPECT_EQ(lock.Take(), TLockOutcome::Taken) << c.left;
        EXPECT_EQ(readFileIfExists(lockPath()).split('\n').value(2), ourHost) << "the lock names this computer now";
        lock.Unlock();
    }
}

// A program that holds its lock keeps it whatever host its file names: a copy running on this computer, or one
// on another computer that shares the folder over the network and locks the file there.
TEST_F(ProgramLockTest, AHeldLockNamingAnotherComputerStays) {
    QLockFile holder(lockPath());
    ASSERT_TRUE(holder.tryLock(0));
    {
        QFile file(lockPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("4242\nTavenor\nold-office-pc\n");
    }
    const QByteArray held = readFileIfExists(lockPath());
    TProgramLock second(folder(), Name);
    EXPECT_EQ(second.Take(), TLockOutcome::Held);
    EXPECT_EQ(readFileIfExists(lockPath()), held);
    holder.unlock();
    EXPECT_EQ(second.Take(), TLockOutcome::Taken);
}

// A lock that its holder lets go while a start looks at it is free: taken when it stays free, held when its
// holder took it again before the start looked once more; never taken for one that cannot be used.
TEST_F(ProgramLockTest, ALockLetGoWhileLookedAtIsNeverUnusable) {
    const struct {
        const char* holder;
        bool takesItAgain;
        TLockOutcome outcome;
    } cases[] = {
        {"lets go", false, TLockOutcome::Taken},
        {"lets go and takes it again at once", true, TLockOutcome::Held},
    };
    SetUnusableLockFileReporter([](const QString& message) { Reports.push_back(message); });
    for (const auto& c : cases) {
        Reports.clear();
        QLockFile holder(lockPath());
        ASSERT_TRUE(holder.tryLock(0));
        bool letGo = false;
        // At the first look the lock is gone at the open; the holder may take it again before the open returns.
        const QScopedValueRollback<decltype(OpenLockFileToLook)> seam(OpenLockFileToLook, [&](const char* path, int flags) {
            if (letGo) return ::open(path, flags);
            letGo = true;
            holder.unlock();
            const int handle = ::open(path, flags);
            const int openError = errno;
            if (c.takesItAgain) {
                EXPECT_TRUE(holder.tryLock(0));
            }
            errno = openError;
            return handle;
        });
        TProgramLock lock(folder(), Name);
        EXPECT_EQ(lock.Take(), c.outcome) << c.holder;
        EXPECT_TRUE(letGo) << c.holder;
        EXPECT_TRUE(Reports.empty()) << c.holder;
        lock.Unlock();
        holder.unlock();
    }
    SetUnusableLockFileReporter(nullptr);
}

// Starters that meet the same left lock at once take it over one at a time: one that finds, as it is about to
// remove the left lock, that another starter has taken it over and put its own lock there (not yet locked)
// leaves that lock alone and is refused.
TEST_F(ProgramLockTest, ALockTakenOverByAnotherStarterThisMomentStays) {
    const QString settingsLock = folder() + QStringLiteral("/Tavenor.ini.lock");
    const QByteArray newcomers = liveContents();
    const struct {
        const char* left;
        QString path;
        QByteArray contents;
        int secondsAgo;
        std::function<bool()> take;
    } cases[] = {
        {"a running lock made on another computer", lockPath(),
         QByteArray::number(QCoreApplication::applicationPid()) + "\nTavenor\nold-office-pc\n", 0,
         [this] { return TProgramLock(folder(), Name).Take() == TLockOutcome::Taken; }},
        {"an empty running lock", lockPath(), "", LongAgo,
         [this] { return TProgramLock(folder(), Name).Take() == TLockOutcome::Taken; }},
        {"an empty settings lock", settingsLock, "", LongAgo,
         [this] { return TIniFileLock(folder() + QStringLiteral("/Tavenor.ini"), TIniFileLock::NoWait).Held(); }},
    };
    for (const auto& c : cases) {
        writeFileWrittenAgo(c.path, c.contents, c.secondsAgo);
        int removals = 0;
        const QScopedValueRollback<decltype(BeforeLeftLockFileRemoval)> seam(BeforeLeftLockFileRemoval, [&](const QString& path) {
            if (++removals > 1) return;
            ASSERT_TRUE(QFile::remove(path));
            writeFile(path, newcomers);
        });
        EXPECT_FALSE(c.take()) << c.left;
        EXPECT_EQ(removals, 1) << c.left;
        EXPECT_EQ(readFileIfExists(c.path), newcomers) << c.left;
        QFile::remove(c.path);
    }
}

// Something that is not a plain file in a lock's place is never opened (a link would be followed, a pipe would
// keep the start waiting for a writer) and is named once; so is one in the place of the guard that a take-over
// of a left lock takes.
TEST_F(ProgramLockTest, ALockPathThatCannotBeUsedIsNamedOnce) {
    const QByteArray endedLock = QByteArray::number(EndedProcessId()) + "\nTavenor\n\n";
    const struct {
        const char* what;
        std::function<void(const QString& path, const QString& target)> make;
        bool inTheGuardsPlace;
    } cases[] = {
        {"a folder", [](const QString& path, const QString&) { ASSERT_TRUE(QDir().mkpath(path)); }, false},
        {"a link to a file",
         [&endedLock](const QString& path, const QString& target) {
             writeFile(target, endedLock);
             ASSERT_TRUE(QFile::link(target, path));
         },
         false},
        {"a link to nothing", [](const QString& path, const QString& target) { ASSERT_TRUE(QFile::link(target, path)); },
         false},
        {"a pipe", [](const QString& path, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(path), 0600), 0); },
         false},
        {"a folder in the guard's place, with an empty lock left long ago",
         [](const QString& path, const QString&) {
             writeFileWrittenAgo(path, "", LongAgo);
             ASSERT_TRUE(QDir().mkpath(RemovalGuardPath(path)));
         },
         true},
    };
    SetUnusableLockFileReporter([](const QString& message) { Reports.push_back(message); });
    for (const auto& c : cases) {
        QTemporaryDir settings;
        const QString path = ProgramLockPath(settings.path(), Name);
        const QString target = settings.filePath(QStringLiteral("target"));
        c.make(path, target);
        const QString inTheWay = c.inTheGuardsPlace ? RemovalGuardPath(path) : path;
        const QByteArray targetBefore = readFileIfExists(target);
        Reports.clear();
        TProgramLock lock(settings.path(), Name);
        EXPECT_EQ(lock.Take(), TLockOutcome::Unusable) << c.what;
        EXPECT_EQ(lock.Take(), TLockOutcome::Unusable) << "and again";
        ReportUnusableLockFile(lock.FileName());
        ReportUnusableLockFile(lock.FileName());
        ASSERT_EQ(Reports.size(), 1u) << c.what;
        EXPECT_EQ(Reports.front(), UnusableLockFileMessage(path));
        EXPECT_TRUE(Reports.front().contains(QStringLiteral("[%1]").arg(QDir::toNativeSeparators(inTheWay)))) << c.what;
        EXPECT_TRUE(Reports.front().contains(QStringLiteral("この名前のフォルダーやリンクがあれば削除し"))) << c.what;
        EXPECT_TRUE(QFileInfo(inTheWay).isSymLink() || QFileInfo(inTheWay).exists()) << "what stands there is left alone";
        EXPECT_EQ(readFileIfExists(target), targetBefore) << c.what;
    }
    SetUnusableLockFileReporter(nullptr);
}

// A lock file that cannot be written for want of room names the full disk, never a folder or a link that is not
// there; one with a folder in its place names the folder whatever the disk.
TEST_F(ProgramLockTest, TheMessageNamesWhatStopsTheLock) {
    const QString fullDisk = QStringLiteral("ディスクの空き容量が足りません。");
    const QString folderOrLink = QStringLiteral("この名前のフォルダーやリンクがあれば削除し");
    const struct {
        const char* situation;
        bool folderInPlace;
        std::function<ssize_t(int, const void*, size_t)> disk;
        QString named;
        QString notNamed;
    } cases[] = {
        {"a full disk", false, DiskWithRoomFor(0).WriteFile, fullDisk, folderOrLink},
        {"a disk with room for part of a lock", false, DiskWithRoomFor(10).WriteFile, fullDisk, folderOrLink},
        {"a used-up quota", false,
         [](int, const void*, size_t) -> ssize_t {
             errno = EDQUOT;
             return -1;
         },
         fullDisk, folderOrLink},
        {"a folder in its place on a full disk", true, DiskWithRoomFor(0).WriteFile, folderOrLink, fullDisk},
    };
    for (const auto& c : cases) {
        QTemporaryDir settings;
        const QString path = ProgramLockPath(settings.path(), Name);
        if (c.folderInPlace) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        const QScopedValueRollback disk(WriteLockFileTrial, c.disk);
        const QString message = UnusableLockFileMessage(path);
        EXPECT_TRUE(message.startsWith(QStringLiteral("ロックファイル[%1]を使用できません。\r").arg(path))) << c.situation;
        EXPECT_TRUE(message.contains(c.named)) << c.situation << ": " << message.toStdString();
        EXPECT_FALSE(message.contains(c.notNamed)) << c.situation << ": " << message.toStdString();
        EXPECT_EQ(QDir(settings.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  c.folderInPlace ? QStringList{QFileInfo(path).fileName()} : QStringList())
            << "nothing is left behind";
    }
}

}  // namespace
