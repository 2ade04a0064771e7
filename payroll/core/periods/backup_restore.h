#pragma once
// Backup of the data files and the settings file into a folder that the user chooses, and the restore from
// such a folder. File names are matched as Windows matches them: "*.dat" in any case, the prefix of a name by
// its first bytes in code page 932.
//
// Both go the same way: every file is first copied beside its target under a temporary name; only when all
// copies are complete are the files at the targets replaced, and a failure while replacing puts them back.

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

enum class TCopyOutcome {
    Done,            // every file is in place
    NothingChanged,  // refused, or a copy failed: the files at the targets are as they were
    PartlyDone,      // replacing failed and could not be undone: some targets hold the new files
};

struct TCopyResult {
    TCopyOutcome Outcome = TCopyOutcome::NothingChanged;
    QString Refusal;         // why a restore was refused before anything was copied; empty otherwise
    QStringList NotRemoved;  // temporary copies, or files replaced, that could not be removed
};

// Copies the data files and then the settings file into backupFolder. A data folder that cannot be read, or
// that holds no yearly file, is a failure. Without a settings file (nothing has been stored in it yet) the
// backup gets an empty one, which stands for the settings the program runs on.
TCopyResult BackupData(const QString& dataFolder, const QString& iniFilePath, const QString& backupFolder);

// Why backupFolder cannot be restored from; empty when it can. A folder without the settings file or without
// any yearly file holds no backup ("該当するデータが存在しないので続行できません。"); a yearly file of another
// size than its layout, or a settings file that is no text in code page 932, is damaged.
QString RestoreRefusal(const QString& backupFolder, const QString& settingsFileName);

// Restores the data files and the settings file from backupFolder unless RestoreRefusal refuses it.
TCopyResult RestoreData(const QString& backupFolder, const QString& dataFolder, const QString& iniFilePath);
