#pragma once
// The employee register as a CSV file, CP932 with CR LF: the header line "ユーザーＩＤ,氏名,グループ,", then one
// line per employee with the employee code, the name and the group (the department).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// A field of a CSV line: every double quote doubled, blanks at either end removed, wrapped in double quotes.
QString CsvQuoteField(const QString& text);

// The export file of the register: the header, then slots 1..100 up to the first slot not in use.
QByteArray EmployeeCsvBytes();

// Writes the export file, replacing the file only once it has been written whole. False with the text of
// the error when it cannot be written.
bool ExportEmployeeCsv(const QString& fileName, QString& error);

// One employee line of an import file.
struct TEmployeeCsvLine {
    QString Code;
    QString Name;
    QString Group;
};

// Reads an import file into its employee lines. False when it is no employee file: not CP932 text, a
// header other than "ユーザーＩＤ", "氏名", "グループ", or a last line without CR LF (a file cut short).
// Empty lines, and lines whose three fields are all blank, are left out.
bool ParseEmployeeCsv(const QByteArray& bytes, QList<TEmployeeCsvLine>& lines);

enum class TEmployeeCsvRead { Ok, CannotOpen, NotEmployeeFile };
TEmployeeCsvRead ReadEmployeeCsv(const QString& fileName, QList<TEmployeeCsvLine>& lines);

// The internal ID of the n-th employee taken by an import at `when`: year mod 10, the letters of month and
// day ('A' = 1), "_", the letter of the hour ('@' = 0), minutes and seconds, "_", n in three digits;
// e.g. "4CE_N0709_003" for the third line on 2024-03-05 at 14:07:09.
QString ImportedEmployeeId(const QDateTime& when, int n);

struct TEmployeeImportResult {
    int Count = 0;              // lines taken into the register
    bool LimitReached = false;  // the register was full; the lines after it were not read
};

// Asked for a line whose employee code is already registered (the stored code); true overwrites its name
// and group.
using TConfirmOverwrite = std::function<bool(const QString& code)>;

// Takes the lines into the register of the open period in order. A code already registered (compared as it
// is stored, cut at its 11 bytes) overwrites code, name and department of that employee when confirmed; any
// other line becomes a new employee (在職, 一般社員, 月給) in the first free slot, until no slot 1..50 is free.
// Fields longer than their record field are cut without splitting a double-byte character.
TEmployeeImportResult ImportEmployeeLines(const QList<TEmployeeCsvLine>& lines,
                                          const TConfirmOverwrite& confirmOverwrite,
                                          const std::function<QDateTime()>& now = &QDateTime::currentDateTime);
