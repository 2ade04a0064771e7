#pragma once
// Where the preview puts the sheet of paper and the printable area on the screen, and at what scale it draws.

#include <QRect>
#include <QSize>

class QPrinter;

// The printer's page in printer pixels.
struct TPrinterPage {
    QSize Paper;           // the physical page
    QPoint PrintOffset;    // the printable area's top-left corner on the paper
    QSize Printable;       // the printable area
    int Dpi = 0;           // vertical resolution
};

TPrinterPage PrinterPageOf(const QPrinter& printer);

struct TPreviewGeometry {
    QRect Paper;           // the paper panel inside the scroll box
    int PreviewZoom = 0;   // percent of life size
    QRect Image;           // the paint box inside the paper panel: the printable area
};

// The paper is fitted to the scroll box's height (times zoomTag: 1 whole page, 2 double size) on a screen
// whose width / height reads 1.33, 1.60, 1.71 or 1.78, and for every portrait page; otherwise to its width.
TPreviewGeometry PreviewGeometry(const TPrinterPage& page, QSize screen, int screenDpi, QSize scrollBox, int zoomTag);
