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
