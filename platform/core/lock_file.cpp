#include "platform/core/lock_file.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

std::function<void(const QString& path)> BeforeLockFileOpen;

namespace {

constexpr int PollMs = 2;

// What stands at the path of a lock that could not be made.
enum class TFound {
    Gone,      // nothing: the holder let go this moment
    Named,     // a lock file that names its holder
    Nameless,  // a lock file that names none (empty, or not a lock's contents)
    Unusable,  // a folder, a link, something else that is not a file, or a file that cannot be read or written
};

TFound InspectLockFile(const QLockFile& lock) {
    const QFileInfo entry(lock.fileName());
    if (entry.isSymLink()) return TFound::Unusable;
    if (!entry.exists()) return TFound::Gone;
    if (!entry.isFile()) return TFound::Unusable;
    if (BeforeLockFileOpen) BeforeLockFileOpen(lock.fileName());
    // A lock left behind is removed through a handle that may write it. Only the open's own failure tells why
    // it failed: a lock missing at that moment was let go by its holder, who may have taken it again since.
    const int handle = ::open(QFile::encodeName(lock.fileName()).constData(), O_RDWR | O_CLOEXEC);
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
        case TFound::Nameless:
            // Nothing holds the file open any more when its removal succeeds (a holder keeps it locked).
            if (AgeMs(lock.fileName()) >= NamelessLockGraceMs) {
                if (lock.removeStaleLockFile()) continue;
            } else {
                settling = true;
            }
            break;
        }
        if ((settling ? settleEnds : waitEnds).hasExpired()) return TLockOutcome::Held;
        QThread::msleep(PollMs);
    }
}

QString UnusableLockFileMessage(const QString& path) {
    return QStringLiteral("ロックファイル[%1]を使用できません。\r"
                          "この名前のフォルダーやリンクがあれば削除し、フォルダーに書き込みできるようにして下さい。")
        .arg(QDir::toNativeSeparators(path));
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
