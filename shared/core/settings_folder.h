#pragma once
// Start-up checks that run before any window exists.

#include <QString>
#include <QStringList>

// The refusal of a settings file that cannot be written; also shown when a later write of it fails.
inline const QString CannotWriteSettingsFile = QStringLiteral("設定ファイルに書き込み出来ません。");

// True when the operating system is Windows NT with major version 6, whose main window owns the taskbar
// button; never on this host.
bool IsWindowsNT6();

// Builds the settings folder, creates it when missing and proves that the settings file can be written.
// Sets SettingsFolder and IniFilePath in every case. False when the program may not go on, with the
// messages of the refusal (error boxes, in order) added to messages.
bool PrepareSettingsFolder(QStringList& messages);

// The settings folder: the user's home folder stands for the drive of the program on this host.
QString SettingsFolderPath();
