#pragma once
// One print job on the current printer: start the document, a new page between two pages, end it. A job that
// cannot start or whose file was not written says so in a text that a window shows.
//
// A job on the PDF target is made in memory and put into its file only when it has ended, whole, as every file
// of the program is written (WriteFileWhole): a job that fails or is dropped leaves an older file of that name
// as it was.

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>

class TPrinter;

class TPrintDocument {
public:
    // The job's title is PrintJobTitle(). The PDF target needs its output file name set before.
    explicit TPrintDocument(TPrinter& printer);
    ~TPrintDocument();
    TPrintDocument(const TPrintDocument&) = delete;
    TPrintDocument& operator=(const TPrintDocument&) = delete;

    // Starts the document; false with Error() when the printer cannot be opened or no PDF file is named.
    bool Begin();
    QPainter& Canvas() { return canvas_; }
    void NewPage();
    // Ends the document; false with Error() when the PDF file could not be written (the file and the cause).
    bool End();
    // Drops the job: nothing goes to the printer or into the PDF file.
    void Abort();

    const QString& Error() const { return error_; }

private:
    TPrinter& printer_;
    QBuffer pdfBytes_;
    std::unique_ptr<QPdfWriter> pdf_;  // the PDF target's job, drawn into pdfBytes_
    QPainter canvas_;
    QString error_;
};
