/*
 * Builds, appends, reads and exports the log shared by both programs. SystemLogLine fixes each
 * line's layout in CP932 with CR LF. AppendSystemLog opens the file for one write of that line.
 * ReadSystemLog decodes the file whole and splits it into lines. SystemLogCsv slices each line at
 * the fixed positions that SystemLogLine's layout gives, and ExportSystemLogCsv writes the result
 * through WriteFileWhole.
 */
#include "shared/core/system_log.h"

#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/saved_file.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

QString quoted(QString text) {
    // A quote inside is doubled: a"b becomes "a""b".
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace

QString SystemLogFilePath() {
    return DataFolder + QStringLiteral("システムログ.dat");
}

QString SystemLogEventText(int code) {
    switch (code) {
    case slStartPayroll: return QStringLiteral("Pelmoraを起動");
    case slMemberAdded: return QStringLiteral("従業員情報の登録");
    case slMemberUpdated: return QStringLiteral("従業員情報の更新");
    case slMemberDeleted: return QStringLiteral("従業員情報の削除");
    case slStartYearEnd: return QStringLiteral("Pelmora・源泉徴収印刷を起動");
    case slWithholdingSlips: return QStringLiteral("源泉徴収票の印刷");
    default: return QString();
    }
}

QByteArray SystemLogLine(const QDateTime& when, const QString& eventText) {
    // The date and time take exactly 16 characters and the two spaces follow, so the event text
    // always starts at index 18, which SystemLogCsv relies on.
    return cp932::encode(when.toString(QStringLiteral("yyyy/MM/dd HH:mm")) + QStringLiteral("  ") + eventText) + LineEnd;
}

bool AppendSystemLog(const QString& eventText, QString& error, const QDateTime& when) {
    // Both programs append to the file; it is open only for the one write of the whole line.
    const QString path = SystemLogFilePath();
    QFile file(path);
    const QByteArray line = SystemLogLine(when, eventText);
    // A short write or a failed flush counts as failure, like a failed open. Append mode never
    // truncates what is there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() || !file.flush()) {
        error = CannotWriteFileText(path, file.errorString());
        return false;
    }
    return true;
}

bool ReadSystemLog(QStringList& lines, QString& error) {
    lines.clear();
    const QString path = SystemLogFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("ファイル[%1]を開けません。\r%2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("ファイル[%1]を読み込めません。\r%2").arg(path, file.errorString());
        return false;
    }
    // CR and LF never occur inside a double-byte character, so the whole file can be decoded at once.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    lines = cp932::decode(bytes).split(lineBreak);
    // The closing CR LF leaves an empty last piece, which is dropped. An empty file decodes to one
    // empty piece and so gives no lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    return true;
}

QByteArray SystemLogCsv(const QStringList& lines) {
    QByteArray csv = cp932::encode(QStringLiteral("日時, 内容")) + LineEnd;
    for (const QString& line : lines) {
        // left(16) takes the date and time, and mid(18, 99) takes up to 99 characters of text. A
        // line shorter than 18 characters gives empty text.
        csv += cp932::encode(quoted(line.left(16)) + QStringLiteral(", ") + quoted(line.mid(18, 99))) + LineEnd;
    }
    return csv;
}

bool ExportSystemLogCsv(const QStringList& lines, const QString& fileName, QString& error) {
    QString reason;
    if (WriteFileWhole(fileName, SystemLogCsv(lines), reason)) return true;
    error = CannotWriteFileText(fileName, reason);
    return false;
}
