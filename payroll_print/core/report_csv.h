#pragma once
// The CSV files of the pay ledger (one per chosen employee, periods as columns) and of the monthly list (one
// line per employee, the printed page transposed): CP932 text, CR LF line ends, no byte-order mark, with
// the rows, labels and order of the printed reports.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TLedgerYear;

inline const QString CsvSaveDialogTitle = QStringLiteral("CSVファイルの出力先を指定");
inline const QString CsvSaveDialogFilter = QStringLiteral("CSVﾌｧｲﾙ (*.csv)|*.csv");
inline const QString DaichoCsvDoneMessage = QStringLiteral("社員別給与台帳をCSVファイルに出力しました。");
inline const QString IchiranCsvDoneMessage = QStringLiteral("月別給与/賞与一覧をCSVファイルに出力しました。");

// A field as it stands, or, when it holds a comma, a double quote or a line break, in double quotes with its
// quotes doubled, so that a typed name never adds columns to a line.
QString CsvField(const QString& text);

// The ledger file of one employee's year, by the rows of DaichoAddFlags and DaichoDelFlags.
QByteArray LedgerCsvBytes(const TLedgerYear& year);

// The list file of the open period: one block of employee lines and a total line per group that has active
// employees; the plain layout is one group of all of them. groupNames are the print dialog's groups in order
// (ignored in the plain layout).
QByteArray ListCsvBytes(int grouping, const QStringList& groupNames);

// The names proposed in the save dialog: the settings folder and "給与台帳.csv", or the list title and
// "一覧.csv" (e.g. "令和8年･4月分給与一覧.csv").
QString LedgerCsvProposedPath();
QString ListCsvTitle();
QString ListCsvProposedPath();

// The ledger file of the employee in the slot for the path chosen in the save dialog: in the chosen folder,
// the slot number in three characters, the name cut at 16 bytes (never inside a double-byte character) and
// without blanks at either end, "_" and the chosen file name ("  7山田太郎_給与台帳.csv").
QString LedgerCsvFilePath(const QString& chosenPath, int slot);

enum class TCsvExportOutcome {
    Done,     // every file written: the window shows the done message
    Stopped,  // the user refused to replace a file: no message
    Failed,   // a file could not be read or written: the window shows Error
};

struct TCsvExportResult {
    TCsvExportOutcome Outcome = TCsvExportOutcome::Done;
    QString Error;
    QStringList Written;  // the files written, in order
};

// Asked before an existing file is replaced, with OverwriteQuestion's text; true replaces it.
using TAskOverwrite = std::function<bool(const QString& question)>;

// Writes the ledger file of every slot in turn. No to a question stops the export there (the files written
// before stay); a yearly file that cannot be read or a file that cannot be written stops it with the error.
TCsvExportResult ExportDaichoCsv(const QString& chosenPath, const QList<int>& chosenSlots,
                                 const TAskOverwrite& askOverwrite);

// Writes the list file at the chosen path.
TCsvExportResult ExportIchiranCsv(const QString& chosenPath, int grouping, const QStringList& groupNames,
                                  const TAskOverwrite& askOverwrite);
