#pragma once
// Backup of the data files and the settings file into a folder that the user chooses, and the restore from
// such a folder. File names are matched as Windows matches them: "*.dat" in any case, the prefix of a name by
// its first bytes in code page 932.

#include <QString>
#include <QStringList>

// True for a name ending in ".dat" in any case.
bool IsDatFileName(const QString& name);
// True when the first 8 bytes of the name in code page 932 are "源泉徴収" (the withholding data files).
bool IsWithholdingFileName(const QString& name);

// Writes a copy of source to target; target is replaced only once the copy is complete. False when either
// file fails.
bool CopyFileWhole(const QString& source, const QString& target);

// The files that a backup takes from the data folder: every "*.dat" except the withholding data files and the
// postal-code data "yubinno.dat" (any case). Sorted by name.
QStringList BackupFileNames(const QString& dataFolder);
// The files that a restore takes from a backup folder: every "*.dat" except the withholding data files; the
// postal-code data is taken. Sorted by name.
QStringList RestoreFileNames(const QString& backupFolder);

// The name of the file in folder that is the settings file settingsFileName, matched without regard to case;
// empty when the folder holds none.
QString SettingsFileIn(const QString& folder, const QString& settingsFileName);

// Copies the data files and then the settings file into backupFolder, each replacing a file of the same name
// only once it has been written whole. Stops at the first failure and returns false; the files copied before
// it stay copied.
bool BackupData(const QString& dataFolder, const QString& iniFilePath, const QString& backupFolder);

enum class TRestoreResult {
    Restored,        // every file of the backup replaced its original
    NothingChanged,  // a copy failed; the data folder and the settings file are as they were
    PartlyRestored,  // replacing failed and could not be undone: some files come from the backup
};

// Restores the data files and the settings file from backupFolder. Every file is first copied beside its
// target under a temporary name; only when all copies are complete are the originals replaced, and a failure
// while replacing puts the originals back. A backup folder without the settings file changes nothing.
TRestoreResult RestoreData(const QString& backupFolder, const QString& dataFolder, const QString& iniFilePath);
