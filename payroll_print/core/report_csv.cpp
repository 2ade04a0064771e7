/*
 * Writes the ledger and the monthly list as CSV text encoded in cp932, with lines ending in CR LF.
 * ExportDaichoCsv writes one ledger file per chosen employee beside the path the user chose,
 * reading each employee's year from the yearly file. ExportIchiranCsv writes one file for the
 * list, grouped or not. Both ask through askOverwrite before replacing an existing file and stop
 * at the first refusal or failure, keeping in Written the files already saved. The columns follow
 * PrintedDaichoRows, the rows of the printed ledger.
 */
#include "payroll_print/core/report_csv.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "shared/core/period_word.h"
#include "payroll_print/core/daicho_rows.h"
#include "payroll_print/core/ledger_data.h"
#include "payroll_print/core/monthly_list_data.h"
#include "payroll_print/core/report_common.h"
#include "payroll_print/core/report_files.h"
#include "platform/core/cp932.h"
#include "shared/core/year_file.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QByteArray LineEnd("\r\n");
// The length in cp932 bytes that cp932::clipText cuts a name to for a ledger file's name.
constexpr int LedgerNameBytes = 16;

QByteArray CsvLine(const QString& text) {
    return cp932::encode(text) + LineEnd;
}

// Without control characters and blanks at either end.
QString TrimBlanks(const QString& text) {
    // Every character at or below U+0020 counts as a blank, which covers control characters and
    // the ASCII space but not the full-width space.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= ' ') ++start;
    while (end > start && text.at(end - 1).unicode() <= ' ') --end;
    return text.mid(start, end - start);
}

QString LedgerHeadLine() {
    // The leading comma leaves the label column empty, so each period head sits above its own
    // values.
    QString line = QStringLiteral(",");
    for (const QString& head : LedgerPeriodHeads()) line += CsvField(head) + QLatin1Char(',');
    return line + QStringLiteral("合計");
}

// An attendance line has a value for each month with data and no total; an amount line has every period's
// amount and their sum. Each field is followed by a comma.
QString LedgerRowLine(const TDaichoRow& row, const TLedgerYear& year) {
    QString line = CsvField(row.Label) + QLatin1Char(',');
    TPayFigures sum;
    for (int p = 1; p <= PeriodCount; ++p) {
        const TPayFigures& figures = year.Periods[p - 1];
        if (row.Source == TDaichoSource::Attendance) {
            // Attendance gets no value for a period without data or for a bonus period, but still
            // gets its comma, so the columns stay aligned.
            if (year.HasData[p - 1] && !IsBonusPeriod(p)) line += AttendanceValueText(row, figures);
        } else {
            line += CsvValueText(row, figures);
            // Only amount rows are summed; attendance rows get no total column.
            sum.AddAmounts(figures);
        }
        line += QLatin1Char(',');
    }
    if (row.Source != TDaichoSource::Attendance) line += CsvValueText(row, sum) + QLatin1Char(',');
    return line;
}

// The values of one employee, or the sums of a group (attendance fields empty), separated by commas.
QString ListValues(const QList<TDaichoRow>& rows, const TPayFigures& figures, bool withAttendance) {
    QStringList fields;
    for (const TDaichoRow& row : rows) {
        // Group sums have no attendance, so with withAttendance false those fields are left empty
        // while their commas stay.
        const bool empty = row.Source == TDaichoSource::Attendance && !withAttendance;
        fields << (empty ? QString() : CsvValueText(row, figures));
    }
    return fields.join(QLatin1Char(','));
}

// A file of that name is there (a folder of that name is not a file).
bool FileExists(const QString& path) {
    const QFileInfo info(path);
    // A folder with the chosen name is not treated as an existing file, so no overwrite question
    // is asked for it.
    return info.exists() && !info.isDir();
}

QString ListTotalLabel(int grouping, const QString& groupName) {
    return grouping == lgNormal ? QStringLiteral("合計") : QStringLiteral("合計[%1]").arg(groupName);
}

}  // namespace

// Only fields holding a comma, a double quote, CR or LF are quoted, with inner quotes doubled: a"b
// becomes "a""b". Any other text passes unchanged.
QString CsvField(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); })) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray LedgerCsvBytes(const TLedgerYear& year) {
    QByteArray bytes = CsvLine(LedgerHeadLine());
    for (const TDaichoRow& row : PrintedDaichoRows()) bytes += CsvLine(LedgerRowLine(row, year));
    return bytes;
}

QByteArray ListCsvBytes(int grouping, const QStringList& groupNames) {
    const QList<TDaichoRow> rows = PrintedDaichoRows();
    QString head = QStringLiteral("氏名,");
    for (const TDaichoRow& row : rows) head += CsvField(row.Label) + QLatin1Char(',');
    QByteArray bytes = CsvLine(head);

    // The ungrouped list makes one pass with an empty group name; the grouped list makes one pass
    // for each name in groupNames.
    const QStringList groups = grouping == lgNormal ? QStringList{QString()} : groupNames;
    for (const QString& group : groups) {
        const QList<int> members = ListGroupMembers(grouping, group);
        // A group without members gets neither rows nor a total line.
        if (members.isEmpty()) continue;
        TPayFigures sum;
        for (int slot : members) {
            const TPayFigures figures = PayFiguresOf(Attendance[slot], Payments[slot], Deductions[slot]);
            bytes += CsvLine(CsvField(Employees[slot].Name.text()) + QLatin1Char(',') + ListValues(rows, figures, true));
            sum.AddAmounts(figures);
        }
        // The group total is labelled "合計" for the plain list and "合計[group]" for the grouped one.
        bytes += CsvLine(CsvField(ListTotalLabel(grouping, group)) + QLatin1Char(',') + ListValues(rows, sum, false));
    }
    return bytes;
}

QString LedgerCsvProposedPath() {
    return SettingsFolder + QStringLiteral("給与台帳.csv");
}

QString ListCsvTitle() {
    const TEraYear eraYear = ReportEraYear(OpenPeriodMonth());
    return QStringLiteral("%1%2年･").arg(eraYear.Era).arg(eraYear.Year) + PeriodWord(CurrentSel.Period, QStringLiteral("%1月分給与"));
}

QString ListCsvProposedPath() {
    // SafeFileNamePart gets the whole proposed name, title and suffix together.
    return SettingsFolder + SafeFileNamePart(ListCsvTitle() + QStringLiteral("一覧.csv"));
}

QString LedgerCsvFilePath(const QString& chosenPath, int slot) {
    const QFileInfo chosen(chosenPath);
    const QString name = TrimBlanks(cp932::clipText(Employees[slot].Name.text(), LedgerNameBytes));
    // Example: slot 7, 山田太郎 and 給与台帳.csv give "  7山田太郎_給与台帳.csv" before ReportFilePath, with the
    // slot right-aligned in three characters.
    const QString fileName = QStringLiteral("%1").arg(slot, 3) + name + QLatin1Char('_') + chosen.fileName();
    return ReportFilePath(chosen.path(), fileName);
}

TCsvExportResult ExportDaichoCsv(const QString& chosenPath, const QList<int>& chosenSlots, const TAskOverwrite& askOverwrite) {
    TCsvExportResult result;
    for (int slot : chosenSlots) {
        const QString path = LedgerCsvFilePath(chosenPath, slot);
        // A refusal stops the whole export, not just this file; the files already written stay.
        if (FileExists(path) && !askOverwrite(OverwriteQuestion(path))) {
            result.Outcome = TCsvExportOutcome::Stopped;
            return result;
        }
        QByteArray bytes;
        try {
            bytes = LedgerCsvBytes(ReadLedgerYear(CurrentSel.Path, Employees[slot].Id));
        } catch (const YearFileError& error) {
            result.Outcome = TCsvExportOutcome::Failed;
            result.Error = error.text();
            return result;
        }
        if (!WriteReportFile(path, bytes, result.Error)) {
            result.Outcome = TCsvExportOutcome::Failed;
            return result;
        }
        result.Written << path;
    }
    return result;
}

TCsvExportResult ExportIchiranCsv(const QString& chosenPath, int grouping, const QStringList& groupNames,
                                  const TAskOverwrite& askOverwrite) {
    TCsvExportResult result;
    if (FileExists(chosenPath) && !askOverwrite(OverwriteQuestion(chosenPath))) {
        result.Outcome = TCsvExportOutcome::Stopped;
        return result;
    }
    // The list text is built only after the overwrite question has been answered.
    if (!WriteReportFile(chosenPath, ListCsvBytes(grouping, groupNames), result.Error)) {
        result.Outcome = TCsvExportOutcome::Failed;
        return result;
    }
    result.Written << chosenPath;
    return result;
}
