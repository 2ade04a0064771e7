#include "platform/core/program_lock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace {

// True when the lock file at path was made on another computer: it names another computer's unique id, or
// another host name. No process of that computer can be looked for here: whether its holder runs shows only in
// the file being held locked, as QLockFile keeps its file while it holds it.
bool NamesAnotherComputer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // As QLockFile writes it: process id, program, host name, the computer's unique id, the id of its start.
    const QList<QByteArray> lines = file.read(4096).split('\n');
    const QByteArray hostName = lines.value(2);
    const QByteArray hostId = lines.value(3);
    const QByteArray ourHostId = QSysInfo::machineUniqueId();
    if (!hostId.isEmpty() && !ourHostId.isEmpty() && hostId != ourHostId) return true;
    return !hostName.isEmpty() && QString::fromUtf8(hostName) != QSysInfo::machineHostName();
}

}  // namespace

QString ProgramLockPath(const QString& settingsFolder, const QString& programName) {
    return QDir(settingsFolder).filePath(programName + QStringLiteral(".running.lock"));
}

TProgramLock::TProgramLock(const QString& settingsFolder, const QString& programName)
    : lock_(ProgramLockPath(settingsFolder, programName)) {
    // The lock stays valid however long the program runs: only one whose holder is not running is taken over.
    lock_.setStaleLockTime(0);
}

TLockOutcome TProgramLock::Take() {
    const TLockOutcome outcome = TakeLockFile(lock_, 0);
    // One running copy per computer: a lock that another computer left (its settings folder copied here, the
    // computer renamed, a home folder on a network drive) does not stand in this one's way, unless a program
    // there still holds its file.
    const QString path = lock_.fileName();
    if (outcome != TLockOutcome::Held || !NamesAnotherComputer(path)) return outcome;
    switch (RemoveLeftLockFile(lock_, [&path] { return NamesAnotherComputer(path); })) {
    case TRemoval::Removed:
        return TakeLockFile(lock_, 0);
    case TRemoval::Kept:
        return outcome;  // another start is taking it over this moment, or has taken it
    case TRemoval::Unusable:
        break;
    }
    return TLockOutcome::Unusable;
}

void TProgramLock::Unlock() {
    lock_.unlock();
}
