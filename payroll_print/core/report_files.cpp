/*
 * Turns names typed by the user into file names that stay inside the chosen folder, and builds the
 * question asked before a file is replaced. It writes report bytes through WriteFileWhole and
 * turns a failure reason into the error text, with the path in native separators.
 */
#include "payroll_print/core/report_files.h"

#include "shared/core/saved_file.h"

#include <QDir>

QString SafeFileNamePart(const QString& name) {
    QString safe = name;
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char('_');
        }
    }
    // A name made only of dots becomes all underscores: ".." becomes "__", while "a.b" is kept as
    // typed.
    if (!safe.isEmpty() && safe.count(QLatin1Char('.')) == safe.size()) safe.fill(QLatin1Char('_'));
    return safe;
}

QString ReportFilePath(const QString& folder, const QString& name) {
    return QDir(folder).filePath(SafeFileNamePart(name));
}

QString OverwriteQuestion(const QString& path) {
    return QStringLiteral("同名のファイルが存在します。上書きしますか？\r\r") + QDir::toNativeSeparators(path);
}

bool WriteReportFile(const QString& path, const QByteArray& bytes, QString& error) {
    QString reason;
    if (!WriteFileWhole(path, bytes, reason)) {
        error = CannotWriteFileText(QDir::toNativeSeparators(path), reason);
        return false;
    }
    return true;
}
