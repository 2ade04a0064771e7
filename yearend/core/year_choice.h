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
    NotYearDataFile,  // not the name of a yearly pay data file (IsYearDataFileName)
};

// Checks the chosen file's folder against DataFolder and its name.
TYearFileChoice CheckChosenYearFile(const QString& path);

// Opens the year of an accepted file: CurrentSel (the era and era year of its name, period 12) and
// WithholdingPath.
void SelectYearFile(const QString& path);
