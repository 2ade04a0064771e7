#pragma once
// Start-up checks that run before any window exists.

#include <QString>

// True when the operating system is Windows NT with major version 6; never on this host. Sets IsNT6.
bool IsWindowsNT6();

// Builds the settings folder, creates it when missing and proves that the settings file can be written.
// Sets SettingsFolder and IniFilePath in every case; shows the refusal and returns false when the program
// may not go on.
bool PrepareSettingsFolder();

// The settings folder: the user's home folder stands for the drive of the program on this host.
QString SettingsFolderPath();
