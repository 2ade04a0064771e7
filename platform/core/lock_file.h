#pragma once
// The lock files of the settings folder (the programs' running locks, the settings file's lock): a QLockFile
// taken so that a lock left by a holder that no longer runs never stands in the way, and a lock path that
// cannot be used is told apart from a lock that is held.

#include <QLockFile>
#include <QString>

#include <sys/types.h>

#include <cstddef>
#include <functional>

enum class TLockOutcome {
    Taken,     // the lock is ours
    Held,      // a running holder has it
    Unusable,  // its path cannot be used: something that is not a plain file stands there (a folder, a link, a
               // pipe), the file cannot be read, or no lock file can be written in its folder (a full disk)
};

// A lock file that names no holder is taken over once it is this old: its holder wrote its process id into
// it at once, or ended before it could.
constexpr int NamelessLockGraceMs = 2000;

// Takes the lock, waiting for a running holder up to waitMs (0: no wait). A lock whose holder is not running
// is taken over: one that names a process that has ended (or that ran before the machine last started) at
// once, one that names none (a crash, kill or power cut between making the file and writing the process id
// into it) once it is NamelessLockGraceMs old, waiting out the rest of that time when it is younger. A path
// where something other than a plain file stands is never opened: Unusable.
TLockOutcome TakeLockFile(QLockFile& lock, int waitMs);

enum class TRemoval {
    Removed,   // the left lock file is gone
    Kept,      // it stays: another starter is removing it this moment, or it is no longer left
    Unusable,  // the guard of the removal cannot be made (no room for it, something else in its place)
};

// Removes the lock file of lock, left by a holder that is not running, when isLeft() still says so. Starters
// that meet the same left lock at once remove it one at a time, as QLockFile's own take-over does: each
// under the guard, the lock's file with ".rmlock" added (RemovalGuardPath), and each asking isLeft() again
// there, so that none removes the lock that another has just made in its place.
TRemoval RemoveLeftLockFile(QLockFile& lock, const std::function<bool()>& isLeft);

// The path of the guard that the removals of the lock file at path take.
QString RemovalGuardPath(const QString& path);

// The message for a lock file that cannot be used, naming it and what stops it as it stands now: something
// that is not a plain file in its place (or in its removal guard's, which is then named), or a folder where no
// lock file can be written, such as on a full disk.
QString UnusableLockFileMessage(const QString& path);

// Reports a lock file that cannot be used with UnusableLockFileMessage to the reporter set below: once for
// each path in a run, as every later use of it fails the same way. Nothing without a reporter.
void ReportUnusableLockFile(const QString& path);

// Sets the function that shows the reports (the programs show them in a message box); nullptr for none.
using TLockFileReporter = void (*)(const QString& message);
void SetUnusableLockFileReporter(TLockFileReporter reporter);

// The open(2) through which a lock that could not be taken is opened to be looked at; tests put one in its
// place that lets the holder go at that moment, or go and take it again, as the other program's writes do.
extern std::function<int(const char* path, int flags)> OpenLockFileToLook;

// Called as a left lock file is about to be removed (RemoveLeftLockFile), with its path; tests use it to let
// another starter take the lock over at that moment. Empty in the program.
extern std::function<void(const QString& path)> BeforeLeftLockFileRemoval;

// The write(2) through which UnusableLockFileMessage tries a lock's worth of bytes in the lock's folder to
// learn why no lock file could be written there; tests put a full disk in its place.
extern std::function<ssize_t(int fd, const void* data, size_t size)> WriteLockFileTrial;
