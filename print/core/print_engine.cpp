#include "print/core/print_engine.h"

#include "platform/core/cp932.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <cmath>

TPrintEngine PrintEngine;

namespace {

constexpr double MmPerInch = 25.4;

// Windows' MulDiv for the positive values it is used with here: a × b / c rounded to the nearest integer,
// halves upwards.
int MulDiv(int a, int b, int c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int>((2 * product + c) / (2 * static_cast<int64_t>(c)));
}

// A millimetre coordinate with corrections, origin and margin, held as a 32-bit float before it is scaled.
float CorrectedMm(float value, double correction, float origin, int32_t physOffset) {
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
    return {printer.logicalDpiX(), printer.logicalDpiY(), static_cast<int>(std::lround(printable.left() - paper.left())),
            static_cast<int>(std::lround(printable.top() - paper.top()))};
}

void TPrintEngine::SetupPrinterTarget(const TDeviceCaps& printer, QPainter* canvas) {
    PixPerMmX = static_cast<float>(printer.LogPixelsX / MmPerInch);
    PixPerMmY = static_cast<float>(printer.LogPixelsY / MmPerInch);
    PhysOffsetX = RoundHalfEven(printer.PhysicalOffsetX / static_cast<double>(PixPerMmX));
    PhysOffsetY = RoundHalfEven(printer.PhysicalOffsetY / static_cast<double>(PixPerMmY));
    ThinPen = RoundHalfEven(printer.LogPixelsX / 360.0 * 2);
    ThickPen = RoundHalfEven(printer.LogPixelsX / 360.0 * 5);
    PrnCanvas = canvas;
    Target = TPrintTarget::Printer;
    if (canvas) canvas->setPen(QPen(Qt::black, ThinPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void TPrintEngine::SetupScreenTarget(const TDeviceCaps& printer, int screenDpi, int thinPen, int thickPen,
                                     QPainter* canvas, TPrintTarget target) {
    SetupPrinterTarget(printer, nullptr);
    PixPerMmX = PixPerMmY = static_cast<float>(MulDiv(screenDpi, PreviewZoom, 100) / MmPerInch);
    ThinPen = thinPen;
    ThickPen = thickPen;
    PrnCanvas = canvas;
    Target = target;
    if (canvas) canvas->setPen(QPen(Qt::black, ThinPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void TPrintEngine::SetFontPt(float points) {
    PrnFont.SizeMm = static_cast<float>(points / 2.8L);
}

int TPrintEngine::MapX(float x) const {
    return ToDevice(CorrectedMm(x, PrAdjustH, OriginX, PhysOffsetX), PixPerMmX);
}

int TPrintEngine::MapY(float y) const {
    return ToDevice(CorrectedMm(y, PrAdjustV, OriginY, PhysOffsetY), PixPerMmY);
}

int TPrintEngine::FontHeight() const {
    return ToDevice(PrnFont.SizeMm, PixPerMmY);
}

float TPrintEngine::PitchMm() const {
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
        const bool doubleByte = cp932::isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        const int step = doubleByte ? 2 : 1;
        layout.Cells.append({text.mid(i, step), {ToDevice(X, PixPerMmX), ToDevice(Y, PixPerMmY)}});
        X = static_cast<float>(X + static_cast<long double>(step) * pitch);
        i += step;
    }
    layout.EndX = ToDevice(X, PixPerMmX);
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

    QFont font(PrnFont.FaceName);
    font.setPixelSize(std::max(1, FontHeight()));
    font.setWeight(PrnFont.Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(PrnFont.Italic);
    const QFont previousFont = canvas.font();
    const QPen previousPen = canvas.pen();
    canvas.setFont(font);
    canvas.setPen(fontColor_);
    const qreal ascent = QFontMetricsF(font, canvas.device()).ascent();
    const double stretch = NarrowStretch(PrnFont.Narrow);

    const TTextLayout layout = LayoutText(text, x, y);
    for (const TTextCell& cell : layout.Cells) {
        const QString character = cp932::decode(cell.Bytes);
        // Blanks leave their cell empty; a byte that is no character (a lead byte at the end) draws nothing.
        if (character.trimmed().isEmpty() || character.contains(QChar::ReplacementCharacter)) continue;
        if (stretch == 1.0) {
            canvas.drawText(QPointF(cell.At.x(), cell.At.y() + ascent), character);
        } else {
            canvas.save();
            canvas.translate(cell.At.x(), cell.At.y());
            canvas.scale(stretch, 1.0);
            canvas.drawText(QPointF(0, ascent), character);
            canvas.restore();
        }
    }
    canvas.setFont(previousFont);
    canvas.setPen(previousPen);

    if (PrnFont.Underline) {
        QPen underline = previousPen;
        underline.setStyle(Qt::SolidLine);
        underline.setWidth(RoundHalfEven(ThinPen * 1.2));
        canvas.setPen(underline);
        if (layout.EndX != layout.Start.x()) {
            canvas.drawLine(layout.Start.x(), layout.BottomY, layout.EndX, layout.BottomY);
        }
        canvas.setPen(previousPen);
    }
}

void TPrintEngine::LineMm(float x1, float y1, float x2, float y2) {
    if (!PrnCanvas) return;
    PrnCanvas->drawLine(MapX(x1), MapY(y1), MapX(x2), MapY(y2));
}

void TPrintEngine::FrameRectMm(float x1, float y1, float x2, float y2) {
    if (!PrnCanvas) return;
    PrnCanvas->setBrush(Qt::NoBrush);
    PrnCanvas->drawRect(QRect(QPoint(MapX(x1), MapY(y1)), QPoint(MapX(x2), MapY(y2))).normalized());
}

void TPrintEngine::ShadeRectMm(float x1, float y1, float x2, float y2) {
    if (!PrnCanvas) return;
    PrnCanvas->setBrush(ShadeColor);
    const QPoint from(MapX(x1), MapY(y1));
    const QPoint to(MapX(x2), MapY(y2));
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
