#pragma once
// The yearly pay data file that the user chooses at start-up: the filter of the open dialog, the refusals of a
// choice and the open year it names.

#include <QDate>
#include <QString>

// The open dialog's filter: the files of 平成; from 2020 on, when the new era's name differs, first the files of
// both eras, on which the dialog opens, then those of 平成 and those of the new era.
QString YearFileFilter(const QDate& today);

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
