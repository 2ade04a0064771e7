#pragma once
// The employee register as a CSV file, CP932 with CR LF: the header line "ユーザーＩＤ,氏名,グループ,", then one
// line per employee with the employee code, the name and the group (the department).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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
    int LineNumber = 0;  // in the file, the header being line 1; 0 for a line made by a caller
};

enum class TEmployeeCsvRead {
    Ok,
    CannotOpen,
    NotEmployeeFile,  // empty, or a wrong header
    NotCp932Text,     // a line that is not CP932 text; the refusal names the first
    BadLine,          // a line that cannot be taken as an employee; the refusal names it
};

// Reads an import file into its employee lines. Lines end in CR LF or LF alone, and the last line may end
// without either. The header's first three fields must be "ユーザーＩＤ", "氏名", "グループ". Empty lines, and lines whose three fields are all blank, are left out. A line is refused when a
// quoted field is not closed properly, when one of its three fields holds a control character, or when its
// code is longer than the stored code holds or is only blanks; refusal is then the message naming it and no
// line is given.
TEmployeeCsvRead ParseEmployeeCsv(const QByteArray& bytes, QList<TEmployeeCsvLine>& lines, QString& refusal);
TEmployeeCsvRead ReadEmployeeCsv(const QString& fileName, QList<TEmployeeCsvLine>& lines, QString& refusal);

// The internal ID of the n-th employee taken by an import at `when`: year mod 10, the letters of month and
// day ('A' = 1), "_", the letter of the hour ('@' = 0), minutes and seconds, "_", n in three digits;
// e.g. "4CE_N0709_003" for the third line on 2024-03-05 at 14:07:09.
QString ImportedEmployeeId(const QDateTime& when, int n);

struct TEmployeeImportResult {
    int Count = 0;              // employees added, or whose code, name or group changed
    bool LimitReached = false;  // the register was full; the lines after it were not read
    QStringList Cut;            // for each line whose name or group was cut to its field: its line and stored name
};

// Asked for a line whose employee code is already registered (the stored code); true overwrites its name
// and group.
using TConfirmOverwrite = std::function<bool(const QString& code)>;

// Takes the lines into the register of the open period in order. A code already registered (compared as it
// is stored) overwrites code, name and department of that employee when confirmed; any other line becomes a
// new employee (在職, 一般社員, 月給) in the first free slot, until no slot 1..50 is free. Names and groups
// longer than their record field are cut without splitting a double-byte character, and listed in Cut.
TEmployeeImportResult ImportEmployeeLines(const QList<TEmployeeCsvLine>& lines,
                                          const TConfirmOverwrite& confirmOverwrite,
                                          const std::function<QDateTime()>& now = &QDateTime::currentDateTime);

// The final message of an import: the number of employees added or changed, then the employees whose name
// or group was cut.
QString EmployeeImportMessage(const TEmployeeImportResult& result);
