/*
 * Lays out the preview. The paper is fitted to the scroll box by height or by width and centred
 * across it. Its zoom, in percent of life size, comes from its drawn width and the two
 * resolutions. The printable area is then scaled by that zoom.
 */
#include "print/core/preview_layout.h"

#include "print/core/print_engine.h"

#include <QPrinter>
#include <QString>

#include <algorithm>

namespace {

// Screens of these shapes show a landscape page fitted to their height too.
bool FitsHeightOnScreen(QSize screen) {
    if (screen.height() <= 0) return false;
    // Compared as text with two decimals: 1920×1080 gives 1.777…, which prints as 1.78; 1280×1024
    // gives 1.25, which fits the width.
    const QString ratio = QString::asprintf("%4.2f", static_cast<double>(screen.width()) / screen.height());
    return ratio == QLatin1String("1.33") || ratio == QLatin1String("1.60") || ratio == QLatin1String("1.71") ||
           ratio == QLatin1String("1.78");
}

}  // namespace

TPrinterPage PrinterPageOf(const QPrinter& printer) {
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    return {paper.size(), printable.topLeft() - paper.topLeft(), printable.size(), printer.logicalDpiY()};
}

TPreviewGeometry PreviewGeometry(const TPrinterPage& page, QSize screen, int screenDpi, QSize scrollBox, int zoomTag) {
    TPreviewGeometry geometry;
    const int W = page.Paper.width();
    const int H = page.Paper.height();
    // An empty paper or a zero resolution returns the zeroed geometry instead of dividing by zero.
    if (W <= 0 || H <= 0 || page.Dpi <= 0 || screenDpi <= 0) return geometry;
    QSize paper;
    if (FitsHeightOnScreen(screen) || W < H) {
        paper.setHeight(scrollBox.height() * zoomTag);
        paper.setWidth(RoundHalfEven(static_cast<double>(W) * paper.height() / H));
    } else {
        paper.setWidth(scrollBox.width() * zoomTag);
        paper.setHeight(RoundHalfEven(static_cast<double>(H) * paper.width() / W));
    }
    // Centred across the box, but a paper wider than the box starts at 0.
    const int left = std::max(0, (scrollBox.width() - paper.width()) / 2);
    geometry.Paper = QRect(QPoint(left, 0), paper);
    // The drawn width per printer pixel, divided by the screen/printer dpi ratio: 500 of 1600 px
    // at 200 dpi on a 100 dpi screen gives 31.25 / 0.5 = 62.5, which becomes 62.
    geometry.PreviewZoom =
        RoundHalfEven(100.0 * (static_cast<double>(paper.width()) / W) / (static_cast<double>(screenDpi) / page.Dpi));
    // Screen pixels per printer pixel at that zoom, for example 100/200 × 62/100 = 0.31, applied
    // to the printable area's offset and size.
    const double g = static_cast<double>(screenDpi) / page.Dpi * geometry.PreviewZoom / 100;
    geometry.Image = QRect(RoundHalfEven(page.PrintOffset.x() * g), RoundHalfEven(page.PrintOffset.y() * g),
                           RoundHalfEven(page.Printable.width() * g), RoundHalfEven(page.Printable.height() * g));
    return geometry;
}
