#pragma once
// Reads a PDF written by a test back with poppler's pdftotext: every word with its page and its box in
// millimetres from the paper's top-left corner, and the number of pages.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

struct TPdfWord {
    int Page = 0;   // from 1
    QString Text;
    QRectF Box;     // millimetres
};

struct TPdfPage {
    double WidthMm = 0;
    double HeightMm = 0;
};

struct TPdfText {
    QList<TPdfPage> Pages;
    QList<TPdfWord> Words;

    // The words of a page (0: every page) whose text equals text.
    QList<TPdfWord> Find(const QString& text, int page = 0) const;
    // The words of a page in reading order, joined by blanks.
    QString PageText(int page) const;
};

// Succeeds when the page holds the word with its box's top-left corner within tolerance of (x, y) mm;
// otherwise says where the word was found.
::testing::AssertionResult WordAt(const TPdfText& pdf, int page, const QString& text, double x, double y,
                                  double tolerance = 0.5);

// Runs "pdftotext -bbox"; a file that cannot be read fails the test and gives no pages.
TPdfText ReadPdfText(const QString& path);

// The document's title as "pdfinfo" reads it (the print job's title); empty when it has none.
QString ReadPdfTitle(const QString& path);

// Page n (from 1) rendered by pdftoppm at the resolution; a null image when it cannot be rendered.
QImage RenderPdfPage(const QString& path, int page, int dpi);
