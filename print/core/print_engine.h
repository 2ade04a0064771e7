#pragma once
// The millimetre engine under every printed page: page painters think in millimetres from the top-left
// corner of the paper and draw with five operations; the engine maps them onto the device of the target
// (a printer, the preview's paint box or a picture). All targets share the one state below; only the
// target set-up differs.

#include "print/core/text_glyphs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QString>

#include <cstdint>

class QPainter;
class QPrinter;

// Condensed characters: cell width and pitch as a share of the height.
enum TNarrow : uint8_t {
    nwNormal = 0,   // 1/2 of the height
    nwNarrow = 1,   // 3/7
    nwNarrower = 2, // 3/9
};

// The font state of the engine; page painters assign its fields directly.
struct TFontInfo {
    QString FaceName;       // "ＭＳ ゴシック", "ＭＳ 明朝"
    float SizeMm = 0;       // character cell height in millimetres
    bool Bold = false;      // weight 700
    bool Underline = false; // a line along the bottom of the character cells
    bool Italic = false;
    uint8_t Narrow = nwNormal;
};

// What the engine needs to know of a device: its resolution and the printable area's offset on the paper,
// in device pixels.
struct TDeviceCaps {
    int LogPixelsX = 0;
    int LogPixelsY = 0;
    int PhysicalOffsetX = 0;
    int PhysicalOffsetY = 0;
};

// The resolution and unprintable margins of a printer (the paint rectangle's place in the paper rectangle).
TDeviceCaps DeviceCapsOf(const QPrinter& printer);

// Which kind of target the state was last set up for.
enum class TPrintTarget { None, Printer, Preview, Picture };

// One character of a text as TextOutMm draws it: its bytes and the device point of its cell's top-left corner.
struct TTextCell {
    QByteArray Bytes;
    QPoint At;
};

// A text laid out at the fixed pitch: the cells, and where the text starts and ends (device pixels).
struct TTextLayout {
    QList<TTextCell> Cells;
    QPoint Start;     // the first cell's top-left corner
    int EndX = 0;     // the right edge of the last cell
    int BottomY = 0;  // the bottom of the cells, where an underline runs
};

class TPrintEngine {
public:
    // ---- the state ----
    TFontInfo PrnFont;
    QPainter* PrnCanvas = nullptr;
    float PixPerMmX = 0;
    float PixPerMmY = 0;
    int32_t PhysOffsetX = 0;    // whole millimetres
    int32_t PhysOffsetY = 0;
    int32_t ThinPen = 0;        // device pixels
    int32_t ThickPen = 0;
    float OriginX = 0;          // where the current page's layout starts on the paper
    float OriginY = 0;
    int32_t PreviewZoom = 0;    // percent of life size on the screen targets
    // The user's position corrections in millimetres; the print dialog sets them before every preview and print.
    double PrAdjustH = 0;
    double PrAdjustV = 0;
    TPrintTarget Target = TPrintTarget::None;
    // The year-end program's lines: a vertical line drawn with the thick pen ends 0.2 mm higher, making up
    // for the pen's square end.
    bool ShortenThickVerticals = false;

    // ---- target set-up ----
    // A printer: pixels per millimetre from its resolution, its margins in whole millimetres, the pens from
    // its horizontal resolution (300 dpi gives 2 and 4, 600 dpi 3 and 8).
    void SetupPrinterTarget(const TDeviceCaps& printer, QPainter* canvas);
    // A screen target drawn at PreviewZoom percent of life size (set PreviewZoom first): the printer's margins,
    // pixels per millimetre from the screen's resolution and the zoom, the given pens. The canvas is not
    // filled here.
    void SetupScreenTarget(const TDeviceCaps& printer, int screenDpi, int thinPen, int thickPen, QPainter* canvas,
                           TPrintTarget target);

    // ---- the five operations ----
    // PrnFont.SizeMm := points / 2.8.
    void SetFontPt(float points);
    // Draws CP932 text with its first cell's top-left corner at (x, y): one cell per double-byte character,
    // half a cell per single-byte one, whatever the face's own widths.
    void TextOutMm(const QByteArray& text, float x, float y);
    void TextOutMm(const QString& text, float x, float y);
    // A line with the canvas's current pen.
    void LineMm(float x1, float y1, float x2, float y2);
    // An unfilled rectangle with the current pen.
    void FrameRectMm(float x1, float y1, float x2, float y2);
    // A rectangle filled light blue, without outline.
    void ShadeRectMm(float x1, float y1, float x2, float y2);

    // ---- the year-end program's further operations ----
    // Vertical writing in the face VerticalFaceName: the characters stand one under another from y in a
    // column whose right edge is x, each cell as high as the font.
    void VertTextMm(const QString& text, float x, float y);
    // The text (one byte long: 1 mm further right) inside an ellipse from (x - 0.7, y - 0.5) to (x + 4.8, y + 5).
    void CircleTextMm(const QString& text, float x, float y);
    // A vertical line; mark kind 1 plain, 2 with filled triangles at both ends, any other kind hollow ones.
    void ArrowLineMm(int markKind, float x, float y1, float y2);
    // A dashed line: dashes and gaps of 0.4 mm each, with the current pen.
    void DashLineMm(double x1, double y1, double x2, double y2);
    // The dashes DashLineMm draws, in device pixels.
    QList<QLineF> DashesMm(double x1, double y1, double x2, double y2) const;

    // ---- what painters set on the canvas ----
    void SetPenWidth(int width);
    void SetFontColor(const QColor& color);

    // ---- the mapping ----
    int MapX(float x) const;
    int MapY(float y) const;
    // Where TextOutMm puts each character of the text and its underline. Kept for the tests, which check the
    // fixed pitch by it; no painter calls it.
    TTextLayout LayoutText(const QByteArray& text, float x, float y) const;
    // The pixel height of the font that TextOutMm creates (the cell height).
    int FontHeight() const;
    // The pitch of one single-byte character in millimetres.
    float PitchMm() const;

private:
    // Walks the text's cells as TextOutMm places them, calling visit(bytes, at) with each cell's bytes and
    // the device point of its top-left corner; gives where the text starts and ends (without the cells).
    template <typename Visit>
    TTextLayout VisitCells(const QByteArray& text, float x, float y, Visit&& visit) const;

    QColor fontColor_ = Qt::black;
    TTextGlyphs glyphs_;  // of the current target; every target set-up starts afresh
};

// The face of vertical writing: the vertical variant of "ＭＳ 明朝".
inline const QString VerticalFaceName = QStringLiteral("@ＭＳ 明朝");

// The fill of ShadeRectMm on every target: red 187, green 221, blue 255.
inline const QColor ShadeColor{187, 221, 255};

// Rounds to the nearest integer, exact halves to the even neighbour.
int RoundHalfEven(double value);

// The engine state of the running program.
extern TPrintEngine PrintEngine;
