#pragma once
// Start-up checks that run before any window exists.

#include <QString>
#include <QStringList>

// The names of the two programs' locks in the settings folder: one running copy of each per settings folder.
inline const QString PayrollProgramName = QStringLiteral("Tavenor");
inline const QString YearEndProgramName = QStringLiteral("TavenorG");
// Title of the year-end program: its application title, the caption of its message boxes and its name in the
// payroll program's messages.
inline const QString YearEndTitle = QStringLiteral("Pelmora･源泉徴収印刷");

// The refusal of a settings file that cannot be written; also shown when a later write of it fails.
inline const QString CannotWriteSettingsFile = QStringLiteral("設定ファイルに書き込み出来ません。");

class TIniFile;
// The message of a write of ini that failed: message, then on the next line the cause where the disk gave one
// (TIniFile::WriteError, such as a full disk).
QString SettingsWriteFailureText(const TIniFile& ini, const QString& message = CannotWriteSettingsFile);

// True when the operating system is Windows NT with major version 6, whose main window owns the taskbar
// button; never on this host.
bool IsWindowsNT6();

// Builds the settings folder, creates it when missing and proves that the settings file can be written.
// Sets SettingsFolder and IniFilePath in every case. False when the program may not go on, with the
// messages of the refusal (error boxes, in order) added to messages.
bool PrepareSettingsFolder(QStringList& messages);

// The settings folder: the user's home folder stands for the drive of the program on this host.
QString SettingsFolderPath();
