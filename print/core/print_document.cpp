/*
 * Runs one print job on a TPrinter. Begin opens the painter on the printer, or for the PDF target
 * on a QPdfWriter that draws into the in-memory buffer. NewPage breaks the page on whichever
 * device is painted on. End closes the painter and, for PDF, writes the buffer whole into the
 * target's file. Each failure leaves a text in error_ and returns false, and Abort ends the job
 * without writing anything.
 */
#include "print/core/print_document.h"

#include "platform/core/file_errors.h"
#include "print/core/printer.h"
#include "shared/core/saved_file.h"

#include <QDir>
#include <QPrinter>

namespace {

QString CannotWriteText(const QString& path) {
    return QStringLiteral("PDFファイルに書き込めません。\r%1").arg(QDir::toNativeSeparators(path));
}

// A writer into bytes with the PDF target's paper, resolution and title, so that the pages are those the target
// would draw.
std::unique_ptr<QPdfWriter> PdfWriterLike(const QPrinter& target, QBuffer& bytes) {
    auto writer = std::make_unique<QPdfWriter>(&bytes);
    writer->setTitle(target.docName());
    writer->setCreator(target.creator());
    writer->setPdfVersion(target.pdfVersion());
    writer->setResolution(target.resolution());
    writer->setPageLayout(target.pageLayout());
    return writer;
}

}  // namespace

TPrintDocument::TPrintDocument(TPrinter& printer) : printer_(printer) {}

TPrintDocument::~TPrintDocument() {
    // A painter still active here means Begin succeeded and neither End nor Abort ran.
    if (canvas_.isActive()) canvas_.end();
}

bool TPrintDocument::Begin() {
    QPrinter& device = printer_.Device();
    // The title is set before painting starts so that the job carries it.
    device.setDocName(PrintJobTitle());
    if (!printer_.IsPdf()) {
        if (canvas_.begin(&device)) return true;
        error_ = QStringLiteral("印刷を開始できません。\r%1").arg(printer_.DeviceName());
        return false;
    }
    // A PDF target without a file name fails before anything is drawn, and the message then names
    // no file.
    if (device.outputFileName().isEmpty()) {
        error_ = CannotWriteText(QString());
        return false;
    }
    // The pages go into this buffer; the file is touched only in End.
    pdfBytes_.open(QIODevice::WriteOnly);
    pdf_ = PdfWriterLike(device, pdfBytes_);
    if (canvas_.begin(pdf_.get())) return true;
    error_ = CannotWriteText(device.outputFileName());
    return false;
}

void TPrintDocument::NewPage() {
    if (pdf_) {
        pdf_->newPage();
    } else {
        printer_.Device().newPage();
    }
}

bool TPrintDocument::End() {
    if (!canvas_.end()) {
        error_ = QStringLiteral("印刷を終了できません。\r%1").arg(printer_.DeviceName());
        return false;
    }
    if (!pdf_) return true;
    // The writer is dropped once the painter has ended, and the buffered bytes are then written
    // out whole.
    pdf_.reset();
    const QString path = printer_.Device().outputFileName();
    QString reason;
    if (WriteFileWhole(path, pdfBytes_.data(), reason)) return true;
    error_ = WithReason(CannotWriteText(path), reason);
    return false;
}

void TPrintDocument::Abort() {
    // Only the printer is told to abort; for a PDF job the writer is dropped and the buffer never
    // reaches a file.
    if (!pdf_) printer_.Device().abort();
    if (canvas_.isActive()) canvas_.end();
    pdf_.reset();
}
