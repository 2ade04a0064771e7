#include "platform/core/lock_file.h"

#include "platform/core/file_errors.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

std::function<int(const char* path, int flags)> OpenLockFileToLook = [](const char* path, int flags) {
    return ::open(path, flags);
};
std::function<void(const QString& path)> BeforeLeftLockFileRemoval;
std::function<ssize_t(int fd, const void* data, size_t size)> WriteLockFileTrial = ::write;

namespace {

constexpr int PollMs = 2;

// About what QLockFile writes into a lock file: process id, program, host name, the computer's id, the id of
// its start.
constexpr int LockFileBytes = 128;

// What stands at the path of a lock that could not be made.
enum class TFound {
    Gone,      // nothing: the holder let go this moment
    Named,     // a lock file that names its holder
    Nameless,  // a lock file that names none (empty, or not a lock's contents)
    Unusable,  // something that is not a plain file, or a file that cannot be read or written
};

// True when something other than a plain file stands at path: a folder, a link (to a file or to nothing), a
// pipe. Such a path is never opened as a lock: a link would be followed, a pipe would wait for a writer.
bool SomethingElseStandsAt(const QString& path) {
    struct stat entry;
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0) return false;
    return !S_ISREG(entry.st_mode);
}

TFound InspectLockFile(const QLockFile& lock) {
    if (SomethingElseStandsAt(lock.fileName())) return TFound::Unusable;
    // A lock left behind is removed through a handle that may write it. Only the open's own failure tells why
    // it failed: a lock missing at that moment was let go by its holder, who may have taken it again since.
    const int handle =
        OpenLockFileToLook(QFile::encodeName(lock.fileName()).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return errno == ENOENT ? TFound::Gone : TFound::Unusable;
    ::close(handle);
    qint64 pid = 0;
    QString hostName;
    QString appName;
    return lock.getLockInfo(&pid, &hostName, &appName) ? TFound::Named : TFound::Nameless;
}

qint64 AgeMs(const QString& path) {
    return qAbs(QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime()));
}

// A lock file that names no holder and is old enough to be taken over.
bool IsLeftNameless(const QLockFile& lock) {
    return InspectLockFile(lock) == TFound::Nameless && AgeMs(lock.fileName()) >= NamelessLockGraceMs;
}

// Writes a lock's worth of bytes into a new file in the folder of the lock at path, as taking the lock writes
// its file, and gives the errno of the step that failed: 0 when all of it could be written.
int LockFileTrialError(const QString& path) {
    QByteArray name = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int handle = ::mkostemp(name.data(), O_CLOEXEC);
    if (handle < 0) return errno;
    ::unlink(name.constData());  // its bytes still need room on the disk, and nothing is left behind
    const QByteArray bytes(LockFileBytes, '\n');
    const ssize_t written = WriteLockFileTrial(handle, bytes.constData(), size_t(bytes.size()));
    int error = written < 0 ? errno : written < bytes.size() ? ENOSPC : 0;  // cut short: the disk is full
    if (::close(handle) != 0 && error == 0) error = errno;
    return error;
}

// What stops a lock file at path from being used, as it stands now.
QString WhatStopsLockFile(const QString& path) {
    if (SomethingElseStandsAt(path)) {
        return QStringLiteral("この名前のフォルダーやリンクがあれば削除し、フォルダーに書き込みできるようにして下さい。");
    }
    const int error = LockFileTrialError(path);
    switch (WindowsErrorCode(error)) {
    case WinError::Success:
    case WinError::AccessDenied:
    case WinError::WriteProtect:
        return QStringLiteral("フォルダーに書き込みできるようにして下さい。");
    default:
        return WriteErrorText(error);  // a full disk in words for the clerk
    }
}

TLockFileReporter Reporter = nullptr;
QMutex ReportedMutex;
QSet<QString> Reported;

}  // namespace

TLockOutcome TakeLockFile(QLockFile& lock, int waitMs) {
    const QDeadlineTimer waitEnds(waitMs);
    // A lock that names no holder yet, or that was let go this moment, is looked at again until it is old
    // enough to be taken over, however short the wait.
    const QDeadlineTimer settleEnds(qint64(waitMs) + NamelessLockGraceMs + PollMs);
    for (;;) {
        // QLockFile would read what stands there: through a link, or waiting on a pipe for a writer.
        if (SomethingElseStandsAt(lock.fileName())) return TLockOutcome::Unusable;
        if (lock.tryLock(0)) return TLockOutcome::Taken;  // QLockFile takes over a lock whose process has ended
        if (lock.error() != QLockFile::LockFailedError) return TLockOutcome::Unusable;
        bool settling = false;
        switch (InspectLockFile(lock)) {
        case TFound::Unusable:
            return TLockOutcome::Unusable;
        case TFound::Gone:
            settling = true;
            break;
        case TFound::Named:
            break;
        case TFound::Nameless: {
            const TRemoval removal = AgeMs(lock.fileName()) >= NamelessLockGraceMs
                                         ? RemoveLeftLockFile(lock, [&lock] { return IsLeftNameless(lock); })
                                         : TRemoval::Kept;
            if (removal == TRemoval::Removed) continue;
            if (removal == TRemoval::Unusable) return TLockOutcome::Unusable;
            // Too young, or another starter is taking it over this moment: looked at until it names its holder.
            settling = true;
            break;
        }
        }
        if ((settling ? settleEnds : waitEnds).hasExpired()) return TLockOutcome::Held;
        QThread::msleep(PollMs);
    }
}

TRemoval RemoveLeftLockFile(QLockFile& lock, const std::function<bool()>& isLeft) {
    if (BeforeLeftLockFileRemoval) BeforeLeftLockFileRemoval(lock.fileName());
    QLockFile guard(RemovalGuardPath(lock.fileName()));
    // A guard left by a remover that was killed stands no longer than a lock that names no holder.
    guard.setStaleLockTime(NamelessLockGraceMs);
    if (SomethingElseStandsAt(guard.fileName())) return TRemoval::Unusable;
    if (!guard.tryLock(0)) return guard.error() == QLockFile::LockFailedError ? TRemoval::Kept : TRemoval::Unusable;
    // Nothing holds the file open any more when its removal succeeds (a holder keeps it locked).
    const bool removed = !SomethingElseStandsAt(lock.fileName()) && isLeft() && lock.removeStaleLockFile();
    return removed ? TRemoval::Removed : TRemoval::Kept;
}

QString RemovalGuardPath(const QString& path) {
    return path + QStringLiteral(".rmlock");  // the name that QLockFile's own take-over takes
}

QString UnusableLockFileMessage(const QString& path) {
    const QString guard = RemovalGuardPath(path);
    const QString& named = SomethingElseStandsAt(guard) ? guard : path;
    return QStringLiteral("ロックファイル[%1]を使用できません。\r%2")
        .arg(QDir::toNativeSeparators(named), WhatStopsLockFile(named));
}

void ReportUnusableLockFile(const QString& path) {
    TLockFileReporter reporter = nullptr;
    {
        const QMutexLocker locker(&ReportedMutex);
        if (Reporter == nullptr || Reported.contains(path)) return;
        Reported.insert(path);
        reporter = Reporter;
    }
    reporter(UnusableLockFileMessage(path));
}

void SetUnusableLockFileReporter(TLockFileReporter reporter) {
    const QMutexLocker locker(&ReportedMutex);
    Reporter = reporter;
}
