#pragma once
// Attendance files and the month they are taken into, made by tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The header line of an attendance file.
extern const QString AttendanceCsvHeader;

// An attendance file of the lines after the header, in code page 932 with CR LF.
QByteArray attendanceCsv(const QStringList& lines);

// May of 令和8 open in the data folder (which must exist): in April employee 1 had 10 days of paid leave left
// and employee 2 was not there yet; in May slot 1 holds code "001", slot 2 "002", slot 3 "001" again and
// slot 4 no code. Their scheduled figures are 21 days and 168 hours and their 出勤日数 -1, a figure that an
// import overwrites.
void openImportMonth();
