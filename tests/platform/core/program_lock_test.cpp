// The programs' locks in the settings folder, with real lock files: a lock whose holder is not running never
// stands in the way, a running holder keeps its lock, and a lock path that cannot be used is named once.

#include "platform/core/lock_file.h"
#include "platform/core/program_lock.h"

#include "common/qstring_printer.h"
#include "common/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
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

// A lock that its holder lets go while a start looks at it is free: taken, never taken for one that cannot be
// used.
TEST_F(ProgramLockTest, ALockLetGoWhileLookedAtIsTaken) {
    Reports.clear();
    SetUnusableLockFileReporter([](const QString& message) { Reports.push_back(message); });
    QLockFile holder(lockPath());
    ASSERT_TRUE(holder.tryLock(0));
    int looks = 0;
    BeforeLockFileOpen = [&holder, &looks](const QString&) {
        ++looks;
        holder.unlock();
    };
    TProgramLock lock(folder(), Name);
    const TLockOutcome outcome = lock.Take();
    BeforeLockFileOpen = nullptr;
    SetUnusableLockFileReporter(nullptr);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(outcome, TLockOutcome::Taken);
    EXPECT_TRUE(Reports.empty());
}

TEST_F(ProgramLockTest, ALockPathThatCannotBeUsedIsNamedOnce) {
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
        {"a link to nothing", [](const QString& path) { ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path)); }},
    };
    SetUnusableLockFileReporter([](const QString& message) { Reports.push_back(message); });
    for (const auto& c : cases) {
        QTemporaryDir settings;
        const QString path = ProgramLockPath(settings.path(), Name);
        c.make(path);
        Reports.clear();
        TProgramLock lock(settings.path(), Name);
        EXPECT_EQ(lock.Take(), TLockOutcome::Unusable) << c.what;
        EXPECT_EQ(lock.Take(), TLockOutcome::Unusable) << "and again";
        ReportUnusableLockFile(lock.FileName());
        ReportUnusableLockFile(lock.FileName());
        ASSERT_EQ(Reports.size(), 1u) << c.what;
        EXPECT_EQ(Reports.front(), UnusableLockFileMessage(path));
        EXPECT_TRUE(Reports.front().contains(QDir::toNativeSeparators(path))) << c.what;
        EXPECT_TRUE(QFileInfo(path).isSymLink() || QFileInfo(path).isDir()) << "what stands there is left alone";
    }
    SetUnusableLockFileReporter(nullptr);
}

}  // namespace
