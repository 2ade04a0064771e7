#include "platform/core/program_lock.h"

#include <QDir>

QString ProgramLockPath(const QString& settingsFolder, const QString& programName) {
    return QDir(settingsFolder).filePath(programName + QStringLiteral(".running.lock"));
}

TProgramLock::TProgramLock(const QString& settingsFolder, const QString& programName)
    : lock_(ProgramLockPath(settingsFolder, programName)) {
    // The lock stays valid however long the program runs: only one whose holder is not running is taken over.
    lock_.setStaleLockTime(0);
}

TLockOutcome TProgramLock::Take() {
    return TakeLockFile(lock_, 0);
}

void TProgramLock::Unlock() {
    lock_.unlock();
}
