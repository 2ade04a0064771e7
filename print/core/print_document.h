#pragma once
// One print job on the current printer: start the document, a new page between two pages, end it. A job that
// cannot start or whose file was not written says so in a text that a window shows.

#include <QPainter>
#include <QString>

class TPrinter;

class TPrintDocument {
public:
    // The job's title is PrintJobTitle(). The PDF target needs its output file name set before.
    explicit TPrintDocument(TPrinter& printer);
    ~TPrintDocument();
    TPrintDocument(const TPrintDocument&) = delete;
    TPrintDocument& operator=(const TPrintDocument&) = delete;

    // Starts the document; false with Error() when the printer or the file cannot be opened.
    bool Begin();
    QPainter& Canvas() { return canvas_; }
    void NewPage();
    // Ends the document; false with Error() when a PDF file was not written.
    bool End();
    // Drops the job: nothing goes to the printer, a PDF file begun is removed.
    void Abort();

    const QString& Error() const { return error_; }

private:
    TPrinter& printer_;
    QPainter canvas_;
    QString error_;
};
