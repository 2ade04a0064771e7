/*
 * Draws print pages in millimetre coordinates onto a painter, either the printer or a screen
 * preview, through the engine object below. A Setup call must come before drawing: it fixes the
 * pixels per millimetre, the physical offset in whole millimetres, the pen widths and the canvas.
 * The drawing calls do nothing while no canvas is set. Every coordinate gets the same correction:
 * adjustment plus origin minus physical offset, held as a float, then scaled and rounded half to
 * even. Text becomes CP932 bytes set in fixed cells, each byte one pitch wide.
 */
#include "print/core/print_engine.h"

#include "platform/core/cp932.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

// The engine whose fields carry the target, the font and the corrections from one call to the
// next.
TPrintEngine PrintEngine;

namespace {

constexpr double MmPerInch = 25.4;

// Windows' MulDiv for the positive values it is used with here: a × b / c rounded to the nearest integer,
// halves upwards.
int MulDiv(int a, int b, int c) {
    // The product is kept in 64 bits so that it cannot overflow; for example, MulDiv(3, 1, 2) = (6
    // + 2) / 4 = 2, so 1.5 rounds up.
    const int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int>((2 * product + c) / (2 * static_cast<int64_t>(c)));
}

// A millimetre coordinate with corrections, origin and margin, held as a 32-bit float before it is scaled.
float CorrectedMm(float value, double correction, float origin, int32_t physOffset) {
    // Summed in long double and narrowed to float once, so the float rounding happens only at the
    // end.
    const long double sum = static_cast<long double>(value) + correction + origin - physOffset;
    return static_cast<float>(sum);
}

int ToDevice(long double mm, float pixPerMm) {
    return RoundHalfEven(static_cast<double>(mm * pixPerMm));
}

// The width of a condensed character as a share of the face's own half-cell width.
double NarrowStretch(uint8_t narrow) {
    switch (narrow) {
    case nwNarrow: return 6.0 / 7.0;  // 3/7 of the height instead of 1/2
    case nwNarrower: return 6.0 / 9.0;
    default: return 1.0;
    }
}

}  // namespace

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode: halves to even
}

TDeviceCaps DeviceCapsOf(const QPrinter& printer) {
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // The physical offset is the printable area's corner minus the paper's, rounded to whole
    // device pixels.
    return {printer.logicalDpiX(), printer.logicalDpiY(), static_cast<int>(std::lround(printable.left() - paper.left())),
            static_cast<int>(std::lround(printable.top() - paper.top()))};
}

void TPrintEngine::SetupPrinterTarget(const TDeviceCaps& printer, QPainter* canvas) {
    // For example, 600 dpi gives 600 / 25.4 ≈ 23.62 pixels per mm.
    PixPerMmX = static_cast<float>(printer.LogPixelsX / MmPerInch);
    PixPerMmY = static_cast<float>(printer.LogPixelsY / MmPerInch);
    // Whole millimetres: 100 px at 23.62 px/mm is 4.23, which becomes 4, and every mapped
    // coordinate subtracts it.
    PhysOffsetX = RoundHalfEven(printer.PhysicalOffsetX / static_cast<double>(PixPerMmX));
    PhysOffsetY = RoundHalfEven(printer.PhysicalOffsetY / static_cast<double>(PixPerMmY));
    // The pens scale with resolution: at 600 dpi the thin pen is 3.33 → 3 px and the thick one
    // 8.33 → 8 px.
    ThinPen = RoundHalfEven(printer.LogPixelsX / 360.0 * 2);
    ThickPen = RoundHalfEven(printer.LogPixelsX / 360.0 * 5);
    PrnCanvas = canvas;
    Target = TPrintTarget::Printer;
    // Cleared on every setup, and the screen setups call this one first.
    glyphs_.Clear();
    if (canvas) canvas->setPen(QPen(Qt::black, ThinPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void TPrintEngine::SetupScreenTarget(const TDeviceCaps& printer, int screenDpi, int thinPen, int thickPen,
                                     QPainter* canvas, TPrintTarget target) {
    // Reuses the printer setup without a canvas, keeping its physical offset in printer
    // millimetres, then replaces the scale, pens, canvas and target.
    SetupPrinterTarget(printer, nullptr);
    // For example, 96 dpi at PreviewZoom 62: MulDiv gives 59.52 → 60, and 60 / 25.4 ≈ 2.36 px per
    // mm.
    PixPerMmX = PixPerMmY = static_cast<float>(MulDiv(screenDpi, PreviewZoom, 100) / MmPerInch);
    ThinPen = thinPen;
    ThickPen = thickPen;
    PrnCanvas = canvas;
    Target = target;
    if (canvas) canvas->setPen(QPen(Qt::black, ThinPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void TPrintEngine::SetFontPt(float points) {
    // 2.8 points per millimetre: 14 pt gives 5 mm.
    PrnFont.SizeMm = static_cast<float>(points / 2.8L);
}

int TPrintEngine::MapX(float x) const {
    return ToDevice(CorrectedMm(x, PrAdjustH, OriginX, PhysOffsetX), PixPerMmX);
}

int TPrintEngine::MapY(float y) const {
    return ToDevice(CorrectedMm(y, PrAdjustV, OriginY, PhysOffsetY), PixPerMmY);
}

int TPrintEngine::FontHeight() const {
    // The size at the vertical scale, with no correction or offset.
    return ToDevice(PrnFont.SizeMm, PixPerMmY);
}

float TPrintEngine::PitchMm() const {
    // Half the size per byte normally, 3/7 or 3/9 of it when condensed: 7 mm narrow gives a 3 mm
    // pitch.
    switch (PrnFont.Narrow) {
    case nwNarrow: return static_cast<float>(PrnFont.SizeMm / 7.0L * 3);
    case nwNarrower: return static_cast<float>(PrnFont.SizeMm / 9.0L * 3);
    default: return static_cast<float>(PrnFont.SizeMm / 2.0L);
    }
}

TTextLayout TPrintEngine::LayoutText(const QByteArray& text, float x, float y) const {
    const float pitch = PitchMm();
    float X = CorrectedMm(x, PrAdjustH, OriginX, PhysOffsetX);
    const float Y = CorrectedMm(y, PrAdjustV, OriginY, PhysOffsetY);
    TTextLayout layout;
    layout.Start = {ToDevice(X, PixPerMmX), ToDevice(Y, PixPerMmY)};
    for (int i = 0; i < text.size();) {
        // A lead byte followed by another byte is one two-byte character spanning two cells; a
        // lead byte in last place stands alone.
        const bool doubleByte = cp932::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        const int step = doubleByte ? 2 : 1;
        // Each cell is rounded from the running float X, so rounding errors do not pile up along
        // the line.
        layout.Cells.append({text.mid(i, step), {ToDevice(X, PixPerMmX), ToDevice(Y, PixPerMmY)}});
        X = static_cast<float>(X + static_cast<long double>(step) * pitch);
        i += step;
    }
    layout.EndX = ToDevice(X, PixPerMmX);
    // The underline's y is the text's top plus the font size in mm.
    layout.BottomY = ToDevice(static_cast<long double>(Y) + PrnFont.SizeMm, PixPerMmY);
    return layout;
}

void TPrintEngine::TextOutMm(const QString& text, float x, float y) {
    TextOutMm(cp932::encode(text), x, y);
}

void TPrintEngine::TextOutMm(const QByteArray& text, float x, float y) {
    if (!PrnCanvas) return;
    QPainter& canvas = *PrnCanvas;
    canvas.setBrush(Qt::NoBrush);
    QPaintDevice* device = canvas.device();
    // At least one pixel high, so a tiny size still yields a font.
    TTextFont& font = glyphs_.Font(PrnFont, std::max(1, FontHeight()), device);
    const double stretch = NarrowStretch(PrnFont.Narrow);

    // Each character's glyphs stand in its cell as if it were drawn on its own; a condensed text is drawn
    // squeezed, so its cells are placed in the unsqueezed coordinates.
    const TTextLayout layout = LayoutText(text, x, y);
    TPlacedGlyphs placed;
    for (const TTextCell& cell : layout.Cells) {
        const QString& character = glyphs_.Character(cell.Bytes);
        // Blanks leave their cell empty; a byte that is no character (a lead byte at the end) draws nothing.
        if (character.trimmed().isEmpty() || character.contains(QChar::ReplacementCharacter)) continue;
        // x is divided by the stretch because the painter is scaled by it below: at 6/7, a cell at
        // 600 px is placed at 700 px and drawn at 600. The ascent moves y from the cell top to the
        // baseline.
        placed.Add(glyphs_.Glyphs(font, character, device), QPointF(cell.At.x() / stretch, cell.At.y() + font.Ascent));
    }
    // The glyphs take the font colour as pen; the caller's pen comes back for the underline and
    // later lines.
    const QPen previousPen = canvas.pen();
    canvas.setPen(fontColor_);
    if (stretch != 1.0) {
        canvas.save();
        canvas.scale(stretch, 1.0);
    }
    for (const QGlyphRun& run : placed.Runs()) canvas.drawGlyphRun(QPointF(), run);
    if (stretch != 1.0) canvas.restore();
    canvas.setPen(previousPen);

    if (PrnFont.Underline) {
        QPen underline = previousPen;
        underline.setStyle(Qt::SolidLine);
        // 1.2 thin pens: a 3 px thin pen gives 3.6, which becomes 4.
        underline.setWidth(RoundHalfEven(ThinPen * 1.2));
        canvas.setPen(underline);
        // An empty text has no width, so nothing is underlined.
        if (layout.EndX != layout.Start.x()) {
            canvas.drawLine(layout.Start.x(), layout.BottomY, layout.EndX, layout.BottomY);
        }
        canvas.setPen(previousPen);
    }
}


void TPrintEngine::FrameRectMm(float x1, float y1, float x2, float y2) {
    if (!PrnCanvas) return;
    PrnCanvas->setBrush(Qt::NoBrush);
    // Normalised, so the corners may come in any order.
    PrnCanvas->drawRect(QRect(QPoint(MapX(x1), MapY(y1)), QPoint(MapX(x2), MapY(y2))).normalized());
}

void TPrintEngine::ShadeRectMm(float x1, float y1, float x2, float y2) {
    if (!PrnCanvas) return;
    PrnCanvas->setBrush(ShadeColor);
    const QPoint from(MapX(x1), MapY(y1));
    const QPoint to(MapX(x2), MapY(y2));
    // The size comes from the mapped corners' differences, and normalized turns negative spans
    // positive.
    PrnCanvas->fillRect(QRect(from, QSize(to.x() - from.x(), to.y() - from.y())).normalized(), ShadeColor);
}

void TPrintEngine::SetPenWidth(int width) {
    if (!PrnCanvas) return;
    QPen pen = PrnCanvas->pen();
    pen.setWidth(width);
    PrnCanvas->setPen(pen);
}

void TPrintEngine::SetFontColor(const QColor& color) {
    fontColor_ = color;
}

void TPrintEngine::LineMm(float x1, float y1, float x2, float y2) {
    if (!PrnCanvas) return;
    // A thick pen's square end reaches past the end point: thick verticals stop 0.2 mm short.
    if (ShortenThickVerticals && x1 == x2 && PrnCanvas->pen().width() == ThickPen) y2 -= 0.2f;
    PrnCanvas->drawLine(MapX(x1), MapY(y1), MapX(x2), MapY(y2));
}

void TPrintEngine::VertTextMm(const QString& text, float x, float y) {
    if (!PrnCanvas) return;
    QPainter& canvas = *PrnCanvas;
    const int height = FontHeight();
    QFont font(VerticalFaceName);
    font.setPixelSize(std::max(1, height));
    const QFont previousFont = canvas.font();
    const QPen previousPen = canvas.pen();
    canvas.setFont(font);
    canvas.setPen(fontColor_);
    const qreal ascent = QFontMetricsF(font, canvas.device()).ascent();
    // The characters stand upright one under another in a column whose right edge is x; a single-byte
    // character lies on its side and takes half a cell.
    const int right = MapX(x);
    // Kept as a double so that half-cell steps add up without rounding.
    double top = MapY(y);
    for (const QChar character : text) {
        const bool doubleByte = cp932::encode(QString(character)).size() == 2;
        const double advance = doubleByte ? height : height / 2.0;
        if (!character.isSpace()) {
            canvas.save();
            if (doubleByte) {
                // An upright character fills the square cell that runs from one height left of the
                // right edge up to it.
                canvas.translate(right - height, top);
            } else {
                canvas.translate(right, top);
                // Turned a quarter clockwise about the column's right edge, the glyph's height
                // falls to the left of x and its width runs down the column.
                canvas.rotate(90);
            }
            canvas.drawText(QPointF(0, ascent), QString(character));
            canvas.restore();
        }
        top += advance;
    }
    canvas.setFont(previousFont);
    canvas.setPen(previousPen);
}

void TPrintEngine::CircleTextMm(const QString& text, float x, float y) {
    // A single-byte text is moved 1 mm right inside the ring; the ring box is 5.5 × 5.5 mm around
    // the given point.
    TextOutMm(text, cp932::encode(text).size() == 1 ? x + 1 : x, y);
    if (!PrnCanvas) return;
    SetPenWidth(ThinPen);
    PrnCanvas->setBrush(Qt::NoBrush);
    PrnCanvas->drawEllipse(QRect(QPoint(MapX(x - 0.7f), MapY(y - 0.5f)), QPoint(MapX(x + 4.8f), MapY(y + 5))));
}

void TPrintEngine::ArrowLineMm(int markKind, float x, float y1, float y2) {
    // Kind 1 is a plain line; kind 2 has filled marks, and any other kind hollow marks, at both
    // ends.
    if (markKind == 1) {
        LineMm(x, y1, x, y2);
        return;
    }
    // The shaft stops 0.8 mm short at the top and 0.9 mm at the bottom, where the marks stand.
    LineMm(x, y1 + 0.8f, x, y2 - 0.9f);
    const float size = PrnFont.SizeMm;
    // The marks are drawn at 4 pt, and the caller's size is put back afterwards.
    SetFontPt(4);
    TextOutMm(markKind == 2 ? QStringLiteral("▼") : QStringLiteral("▽"), x - 0.7f, y1 - 0.2f);
    TextOutMm(markKind == 2 ? QStringLiteral("▲") : QStringLiteral("△"), x - 0.7f, y2 - 1.4f);
    PrnFont.SizeMm = size;
}

QList<QLineF> TPrintEngine::DashesMm(double x1, double y1, double x2, double y2) const {
    QList<QLineF> dashes;
    // A zero-length line has no dashes, and this also avoids dividing by a zero length.
    if (x1 == x2 && y1 == y2) return dashes;
    const long double ax = CorrectedMm(static_cast<float>(x1), PrAdjustH, OriginX, PhysOffsetX);
    const long double ay = CorrectedMm(static_cast<float>(y1), PrAdjustV, OriginY, PhysOffsetY);
    const long double bx = CorrectedMm(static_cast<float>(x2), PrAdjustH, OriginX, PhysOffsetX);
    const long double by = CorrectedMm(static_cast<float>(y2), PrAdjustV, OriginY, PhysOffsetY);
    const long double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    const long double ux = std::fabs(bx - ax) / length;
    const long double uy = std::fabs(by - ay) / length;
    // Dashes always start at the left end; the sign of the y step follows whether the line falls
    // or rises towards the right.
    const bool sameOrder = (bx - ax) * (by - ay) >= 0;
    const long double startX = std::min(ax, bx);
    const long double startY = sameOrder ? std::min(ay, by) : std::max(ay, by);
    const long double dirY = sameOrder ? uy : -uy;
    // A 0.4 mm dash, then a 0.4 mm gap, along the corrected line, with the last dash cut at the
    // end: a 1.0 mm line gives 0–0.4 and 0.8–1.0.
    constexpr long double Step = 0.4L;
    for (int step = 0;; ++step) {
        const long double from = step * Step;
        if (from >= length) break;
        const long double to = std::min(length, from + Step);
        if (step % 2 == 0) {
            // Each end is mapped to device pixels on its own, rounded half to even.
            dashes.append(QLineF(ToDevice(startX + ux * from, PixPerMmX), ToDevice(startY + dirY * from, PixPerMmY),
                                 ToDevice(startX + ux * to, PixPerMmX), ToDevice(startY + dirY * to, PixPerMmY)));
        }
    }
    return dashes;
}

void TPrintEngine::DashLineMm(double x1, double y1, double x2, double y2) {
    if (!PrnCanvas) return;
    for (const QLineF& dash : DashesMm(x1, y1, x2, y2)) PrnCanvas->drawLine(dash);
}
