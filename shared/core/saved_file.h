#pragma once
// Writing a whole file so that a crash, a kill or a full disk leaves either the old file or the new one: the
// new bytes go first into a copy beside the file, which then replaces the file in one step.
//
// A copy is always created new and for this program alone: never through an existing name or a link that
// someone placed there. A file that is itself a link is written through to the file it points to, so the
// link stays.

#include "platform/core/new_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The name a save gives the new copy of a file until it replaces the file.
inline const QString SavingSuffix = QStringLiteral(".saving");
// The names a restore or a backup gives a file's new copy until it replaces the file, and the file's earlier
// version while the copies replace their files.
inline const QString StagedSuffix = QStringLiteral(".staged");
inline const QString ReplacedSuffix = QStringLiteral(".replaced");
// The list of the files a backup or restore is switching, in the folder that holds them all.
inline const QString SwitchListName = QStringLiteral("Tavenor.switching");

// Removes a copy of ours left under path: a file, or a link someone placed under its name (the link goes, never
// the file it points to). False when one is left that cannot be removed.
bool RemoveLeftoverCopy(const QString& path);

// The messages of a file that could not be written or read, with the reason, when there is one, on the next line.
QString CannotWriteFileText(const QString& path, const QString& reason);
QString CannotReadFileText(const QString& path, const QString& reason);

// Replaces the file at path (through its link) by bytes, written whole into WriteTargetOf(path) + SavingSuffix
// first; an existing file keeps its permissions. False with the reason in error when it cannot be written;
// then the file is as it was and no copy is left.
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString& error);

// Replaces the file at target by a whole copy of source, as WriteFileWhole replaces a file; false when either
// file fails. For a copy made on its own, such as the takeover's; a backup or restore makes its copies itself
// (backup_restore), as the staged files of one run that replace their targets together.
bool CopyFileWhole(const QString& source, const QString& target);

// Renames from to to, replacing a file at to in one step; false with the reason in error (WriteErrorText) when
// it cannot.
bool RenameReplacing(const QString& from, const QString& to, QString* error = nullptr);

// A copy written to this recently may belong to a save of the other program that is still under way (both
// programs may run at once); it is left for that save, or for the next save of its file, which replaces it.
inline constexpr int SaveUnderWaySeconds = 60;

// Removes the copies that saves cut short (by a crash or a kill) left in folder, those last written to
// SaveUnderWaySeconds ago or earlier; gives the paths of those that could not be removed.
QStringList RemoveStaleSavingCopies(const QString& folder);

// Removes the new copies that writes of the settings file settingsFile left beside it when a crash or a kill cut
// them short (IsIniWriteCopy), while no write of either program is under way: a write holds the settings file's
// lock while its copy exists, and when one holds it now they are left for the next start. Gives the paths of
// those that could not be removed.
QStringList RemoveLeftoverSettingsWrites(const QString& settingsFile);

// The files, and links, of folder (hidden ones included) whose names end in one of suffixes.
QStringList PathsEndingIn(const QString& folder, const QStringList& suffixes);

// True when a backup or restore into root that switches files in folders was cut short: its list in root, or
// copies of its own in folders, are left.
bool HasInterruptedSwitch(const QString& root, const QStringList& folders);

// The warning that names temporary files which could not be removed.
QString NotRemovedMessage(const QStringList& paths);
