#pragma once
// The lock files of the settings folder (the programs' running locks, the settings file's lock): a QLockFile
// taken so that a lock left by a holder that no longer runs never stands in the way, and a lock path that
// cannot be used is told apart from a lock that is held.

#include <QLockFile>
#include <QString>

#include <functional>

enum class TLockOutcome {
    Taken,     // the lock is ours
    Held,      // a running holder has it
    Unusable,  // its path cannot be used: a folder or a link stands there, the file cannot be read, or no lock
               // file can be made in its folder
};

// A lock file that names no holder is taken over once it is this old: its holder wrote its process id into
// it at once, or ended before it could.
constexpr int NamelessLockGraceMs = 2000;

// Takes the lock, waiting for a running holder up to waitMs (0: no wait). A lock whose holder is not running
// is taken over: one that names a process that has ended (or that ran before the machine last started) at
// once, one that names none (a crash, kill or power cut between making the file and writing the process id
// into it) once it is NamelessLockGraceMs old, waiting out the rest of that time when it is younger.
TLockOutcome TakeLockFile(QLockFile& lock, int waitMs);

// The message for a lock file that cannot be used, naming it.
QString UnusableLockFileMessage(const QString& path);

// Reports a lock file that cannot be used with UnusableLockFileMessage to the reporter set below: once for
// each path in a run, as every later use of it fails the same way. Nothing without a reporter.
void ReportUnusableLockFile(const QString& path);

// Sets the function that shows the reports (the programs show them in a message box); nullptr for none.
using TLockFileReporter = void (*)(const QString& message);
void SetUnusableLockFileReporter(TLockFileReporter reporter);

// Called as a lock that could not be taken is looked at, between finding its file and opening it, with the
// lock's path; tests use it to let the holder go at that moment, as the other program's writes do. Empty in
// the program.
extern std::function<void(const QString& path)> BeforeLockFileOpen;
