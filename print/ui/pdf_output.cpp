#include "print/ui/pdf_output.h"

#include "platform/ui/file_dialogs.h"
#include "print/core/printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString LastPdfFolder() {
    return lastFolder().isEmpty() ? QDir::homePath() : lastFolder();
}

bool ChoosePdfFile(TPrinter& printer, const QString& baseName, QWidget* parent) {
    QString name = baseName;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    TFileDialogOptions options;
    options.Title = QStringLiteral("PDFファイルの保存先を指定");
    options.Filter = QStringLiteral("PDFファイル(*.pdf)|*.pdf");
    options.DefaultExt = QStringLiteral("pdf");
    options.InitialDir = LastPdfFolder();
    options.FileName = name + QStringLiteral(".pdf");
    QString fileName;
    if (!GetSaveFileName(options, fileName, parent)) return false;
    lastFolder() = QFileInfo(fileName).absolutePath();
    printer.Device().setOutputFileName(fileName);
    return true;
}
