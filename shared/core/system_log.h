#pragma once
// The operation log "システムログ.dat" in the data folder, shared by both programs: one dated line per event,
// CP932 with CR LF, only ever appended to. Its CSV export.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Event codes of the log.
enum TSystemLogEvent {
    slStartPayroll = 10,    // "Pelmoraを起動"
    slMemberAdded = 11,     // "従業員情報の登録"
    slMemberUpdated = 12,   // "従業員情報の更新"
    slMemberDeleted = 13,   // "従業員情報の削除"
    slStartYearEnd = 20,    // "Pelmora・源泉徴収印刷を起動"
    slWithholdingSlips = 21 // "源泉徴収票の印刷"
};

// DataFolder + "システムログ.dat".
QString SystemLogFilePath();

// The text of an event; empty for a code the log does not know.
QString SystemLogEventText(int code);

// One line of the log: "yyyy/mm/dd hh:nn", two spaces, the event text, CR LF, in CP932.
QByteArray SystemLogLine(const QDateTime& when, const QString& eventText);

// Appends the line of the event text at the given time, creating the file when missing. On failure shows the
// error in a message box and returns false; the file is never truncated.
bool AppendSystemLog(const QString& eventText, const QDateTime& when = QDateTime::currentDateTime());

// Appends the line of the event code at the present time (see AppendSystemLog).
bool WriteSystemLog(int code);

// Every line of the log, in order. False with the text to show in error when the file cannot be read.
bool ReadSystemLog(QStringList& lines, QString& error);

// The CSV export of log lines: the header "日時, 内容", then for each line its date and time (characters
// 1..16) and its text (characters 19..117) in double quotes, a quote inside doubled, separated by a comma and
// a space; CP932 with CR LF. The file is replaced only when it has been written whole.
QByteArray SystemLogCsv(const QStringList& lines);
bool ExportSystemLogCsv(const QStringList& lines, const QString& fileName, QString& error);
