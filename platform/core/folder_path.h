#pragma once
// Paths as the programs build them: a folder ends in its separator, a name follows it; a write through a link
// changes the file that the link points to.

#include <QString>

// The folder with a separator at its end unless it has one.
QString WithSeparator(const QString& folder);

// The folder, a separator when it does not end with one, then the name.
QString JoinPath(const QString& folder, const QString& name);

// The file a write to path changes: path itself, or the file at the end of its chain of links.
QString WriteTargetOf(const QString& path);
