#pragma once
// The yearly pay data file that the user chooses at start-up: the filter of the open dialog, the refusals of a
// choice and the open year it names.

#include <QDate>
#include <QString>

// The open dialog's filter: the files of 平成, and from 2020 on also those of the new era when its name differs.
QString YearFileFilter(const QDate& today);
// The filter's pair that the open dialog starts on, counted from 1: that of the current era's files.
int YearFileFilterIndex(const QDate& today);

enum class TYearFileChoice {
    Accepted,
    OtherFolder,      // not exactly the data folder
    NotYearDataFile,  // the name is not "%s%.2d年給与･賞与..." of an era name and a two-digit year
};

// Checks the chosen file's folder against DataFolder and its name.
TYearFileChoice CheckChosenYearFile(const QString& path);

// Opens the year of an accepted file: CurrentSel (era name from bytes 1-4 of the name, era year from bytes 5-6,
// period 12) and WithholdingPath.
void SelectYearFile(const QString& path);
