#pragma once
// Files that the reports write beside the printout (CSV files, payslip pictures): names built from what the
// user typed, which must stay inside the chosen folder, and writes that leave either the whole file or none.

#include <QByteArray>
#include <QString>

// A name typed by the user made fit to be part of a file name in a folder: path separators and control
// characters become "_", and a name of only dots ("." or "..") has its dots replaced too.
QString SafeFileNamePart(const QString& name);

// The path of a file named `name` (made safe as above) inside `folder`.
QString ReportFilePath(const QString& folder, const QString& name);

// The question before an existing file is replaced: "同名のファイルが存在します。上書きしますか？" and the path.
QString OverwriteQuestion(const QString& path);

// Writes the bytes as the whole file, replacing an existing file only once all of it is written (through a
// copy created new, WriteFileWhole); a file that is a link is written through to the file it points to. False
// with the text of the error when it cannot be written; then no part of the new file is left behind.
bool WriteReportFile(const QString& path, const QByteArray& bytes, QString& error);
