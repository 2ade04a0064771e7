#pragma once
// Folder paths as the programs build them: a folder ends in its separator, a name follows it.

#include <QString>

// The folder with a separator at its end unless it has one.
QString WithSeparator(const QString& folder);

// The folder, a separator when it does not end with one, then the name.
QString JoinPath(const QString& folder, const QString& name);
