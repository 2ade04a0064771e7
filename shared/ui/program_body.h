#pragma once
// Steps that the program body of both programs takes before any window exists.

#include <QString>

class SingleInstance;

// Maps the Windows font names that the windows and printouts ask for onto the installed Japanese faces.
void SubstituteJapaneseFonts();

// The windows' standard icons come from Qt's own set: the host's icon theme folders are not searched (a search
// of them, which finds none of these icons here, costs a start some tens of milliseconds).
void UseBuiltInStandardIcons();

// Takes the program's single-instance lock. When another copy holds it: shows the title followed by
// "は二重起動できません。" in a box captioned with the title, asks the running copy to bring its own main
// window forward and returns false. When the lock's path cannot be used: names the file in an error box and
// returns false. From here on a lock file of the settings folder that cannot be used is named in an error box
// the first time a lock of the program meets it.
bool AcquireSingleInstance(SingleInstance& instance, const QString& title);

// Prepares the settings folder (PrepareSettingsFolder). When the program may not go on, shows the messages of
// the refusal in error boxes, in order, and returns false.
bool PrepareSettingsFolderOrRefuse();
