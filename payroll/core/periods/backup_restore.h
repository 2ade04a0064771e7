#pragma once
// Backup of the data files and the settings file into a folder that the user chooses, and the restore from
// such a folder. File names are matched as Windows matches them: "*.dat" in any case, the prefix of a name by
// its first bytes in code page 932.
//
// Both go the same way, so that the files at the targets are always one whole set, the earlier one or the new
// one, even when the program is killed on the way:
// 1. every file is copied beside its target under the name target + StagedSuffix, created new;
// 2. once every copy is complete, a list of the targets (SwitchListName) is written into the folder that
//    holds them all: from now on the run is to be completed;
// 3. each target is put aside as target + ReplacedSuffix and its copy takes its place;
// 4. the list is removed, then the earlier files put aside.
// A run that is cut short is finished by CompleteInterruptedRun, which the next start (for a restore) and the
// next backup or restore (for a backup) call: with the list it completes the switch, without it removes the copies.
//
// A backup takes, and a restore puts back, only the files that a restore accepts (UnrestorableReason): a damaged
// file is left out and named, so that no backup is taken for whole that cannot be restored, and one damaged file
// does not keep a restore from bringing back the others.

#include "shared/core/saved_file.h"

#include <QString>
#include <QStringList>

#include <functional>

// True for a name ending in ".dat" in any case.
bool IsDatFileName(const QString& name);
// True when the first 8 bytes of the name in code page 932 are the four double-byte characters of word.
bool NameBeginsWith(const QString& name, const QString& word);
// True when the name begins with "源泉徴収" (the withholding data files).
bool IsWithholdingFileName(const QString& name);

// The files that a backup takes from the data folder: every "*.dat" except the postal-code data "yubinno.dat"
// (any case). Sorted by name.
QStringList BackupFileNames(const QString& dataFolder);
// The files that a restore takes from a backup folder: every "*.dat". Sorted by name.
QStringList RestoreFileNames(const QString& backupFolder);

// The name of the file in folder that is the settings file settingsFileName, matched without regard to case;
// empty when the folder holds none.
QString SettingsFileIn(const QString& folder, const QString& settingsFileName);

enum class TInterruptedRun {
    None,        // nothing was left from an earlier run
    Completed,   // the earlier run's files are all in place now
    RolledBack,  // the earlier run's copies were removed: the files are as they were before it
    Failed,      // what was left could not be completed nor removed; the names are in NotRemoved
};

struct TRecovery {
    TInterruptedRun Run = TInterruptedRun::None;
    QStringList NotRemoved;
};

// Finishes a backup or restore into root that was cut short, by what it left in root and in folders (the
// folders of its targets): the list of a run that was switching completes it, copies without the list are
// removed.
TRecovery CompleteInterruptedRun(const QString& root, const QStringList& folders);

enum class TCopyOutcome {
    Done,            // every file is in place
    NothingChanged,  // refused, or a copy failed: the files at the targets are as they were
    PartlyDone,      // replacing failed and could not be undone: some targets hold the new files; the next
                     // run completes the switch
};

struct TCopyResult {
    TCopyOutcome Outcome = TCopyOutcome::NothingChanged;
    QString Refusal;         // why the run was refused before anything was copied; empty otherwise
    QString Failure;         // the file that stopped the run and why, in words for the user; empty when none did
    QStringList LeftOut;     // the damaged files that the run did not copy, one line each with the reason
    QStringList NotRemoved;  // temporary copies, or files replaced, that could not be removed
    TInterruptedRun Earlier = TInterruptedRun::None;  // what the run found of an earlier backup cut short
};

// Why a restore would not put the file at path back; empty when it would. settingsFile: the file is a settings
// file, which must be text in code page 932 without control characters other than tabs and line ends (a DOS
// end-of-file byte 0x1A is one); otherwise a data file, of which a yearly or withholding file must have the size
// of its layout, and a yearly file only values that the program can have written (YearFileFault). Backup and
// restore both ask this.
QString UnrestorableReason(const QString& path, bool settingsFile);
// The line that names a damaged file left out, with the reason.
QString DamagedFileLine(const QString& path, const QString& reason);

// Copies the data files and then the settings file into backupFolder, after finishing an earlier backup into
// it that was cut short. A data folder that cannot be read, or that holds no yearly file, is a failure. Without
// a settings file (nothing has been stored in it yet) the backup gets an empty one, which stands for the
// settings the program runs on. A damaged data file is left out (an earlier backup's copy of it stays as it
// is); a damaged settings file, or no sound yearly file, refuses the backup, since a restore takes no backup
// without them.
TCopyResult BackupData(const QString& dataFolder, const QString& iniFilePath, const QString& backupFolder);

// Why backupFolder cannot be restored from; empty when it can. A folder without the settings file or without
// any yearly file holds no backup ("該当するデータが存在しないので続行できません。"); one whose yearly files are
// all damaged holds nothing to restore.
QString RestoreRefusal(const QString& backupFolder, const QString& settingsFileName);

// Restores the sound data files and settings file of backupFolder unless RestoreRefusal refuses it, after
// finishing a backup into it that was cut short (one that cannot be finished stops the restore); the damaged
// ones are left out, and the data folder keeps its own files of their names. The data folder lies in the
// folder of the settings file, which holds the list while the files switch. The switch holds the lock of the
// settings file's writers (TIniFileLock); a lock that is not let go in time leaves every file as it was.
TCopyResult RestoreData(const QString& backupFolder, const QString& dataFolder, const QString& iniFilePath);

// Called before each step of a run that changes a file (creating a copy, writing or removing the list, each
// rename and removal); tests make it throw to stop a run there as a kill would. Empty in the program.
extern std::function<void()> BeforeCopyRunStep;

// The message after a start or a backup found an earlier run cut short; empty for None. what names the run
// ("復元" or "バックアップ").
QString InterruptedRunMessage(const TRecovery& recovery, const QString& what);
