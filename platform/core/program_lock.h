#pragma once
// The lock that keeps one running copy of a program per settings folder: a lock file in that folder, held while
// the copy runs. Every start on the same folder finds it, whatever its temporary folder, and no other user's
// files stand in its way. A lock left by a copy that is not running is taken over (TakeLockFile), and so is one
// made on another computer unless a program there still holds its file: one running copy per computer.

#include "platform/core/lock_file.h"

#include <QLockFile>
#include <QString>

class TProgramLock {
public:
    // programName is the program's own ("Tavenor", "TavenorG"); settingsFolder the folder of its settings file.
    TProgramLock(const QString& settingsFolder, const QString& programName);

    // Takes the lock unless a running copy holds it; Unusable when its path cannot be used.
    TLockOutcome Take();
    // Lets another copy take it; nothing when it is not held.
    void Unlock();

    QString FileName() const { return lock_.fileName(); }

private:
    QLockFile lock_;
};

// The lock file of programName in settingsFolder.
QString ProgramLockPath(const QString& settingsFolder, const QString& programName);
