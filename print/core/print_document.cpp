#include "print/core/print_document.h"

#include "print/core/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

namespace {

QString CannotWriteText(const QString& path) {
    return QStringLiteral("PDFファイルに書き込めません。\r%1").arg(QDir::toNativeSeparators(path));
}

}  // namespace

TPrintDocument::TPrintDocument(TPrinter& printer) : printer_(printer) {}

TPrintDocument::~TPrintDocument() {
    if (canvas_.isActive()) canvas_.end();
}

bool TPrintDocument::Begin() {
    QPrinter& device = printer_.Device();
    device.setDocName(PrintJobTitle());
    if (printer_.IsPdf() && device.outputFileName().isEmpty()) {
        error_ = CannotWriteText(QString());
        return false;
    }
    if (canvas_.begin(&device)) return true;
    error_ = printer_.IsPdf() ? CannotWriteText(device.outputFileName())
                              : QStringLiteral("印刷を開始できません。\r%1").arg(printer_.DeviceName());
    return false;
}

void TPrintDocument::NewPage() {
    printer_.Device().newPage();
}

bool TPrintDocument::End() {
    if (!canvas_.end()) {
        error_ = QStringLiteral("印刷を終了できません。\r%1").arg(printer_.DeviceName());
        return false;
    }
    if (!printer_.IsPdf()) return true;
    // The PDF writer reports no failed write: a file that is not there, or empty, was not written.
    const QString path = printer_.Device().outputFileName();
    if (QFileInfo(path).size() > 0) return true;
    error_ = CannotWriteText(path);
    return false;
}

void TPrintDocument::Abort() {
    QPrinter& device = printer_.Device();
    const bool pdf = printer_.IsPdf();
    const QString path = device.outputFileName();
    if (!pdf) device.abort();
    if (canvas_.isActive()) canvas_.end();
    if (pdf && !path.isEmpty()) QFile::remove(path);
}
