/*
 * Draws the tool bar's pictures. Each design gives two bitmaps: the normal look at the even index
 * 2k and the pressed or open look at 2k + 1, so ToolbarBitmap(5) is the pressed look of the third
 * design. Every bitmap has a rounded gradient frame, the design's symbol in a 30 x 30 square inset
 * 5 pixels, and the caption to its right. The designs that open a panel also get a small arrow in
 * the lower right corner. The pressed look has a bluer frame and shifts the symbol and caption by
 * one pixel.
 */
#include "payroll/ui/main_window/toolbar_icons.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

enum class Look { Normal, Pressed };

// ToolbarBitmap draws each design twice, once for each Look.
struct ImageDesign {
    const char* caption;
    void (*drawSymbol)(QPainter&);  // in a 30 x 30 square
    bool opensPanel;                // shows a small arrow: the image opens a panel of commands
};

// The dark grey of the caption text and of the outlines in the printer and data entry symbols.
const QColor Ink(0x33, 0x33, 0x33);

void drawSave(QPainter& p) {
    p.setPen(QPen(QColor(0x1f, 0x3f, 0x73), 1.2));
    p.setBrush(QColor(0x2b, 0x57, 0x97));
    QPainterPath body;
    body.moveTo(3, 3);
    body.lineTo(23, 3);
    body.lineTo(27, 7);
    body.lineTo(27, 27);
    body.lineTo(3, 27);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xdd, 0xe3));
    p.drawRect(QRectF(8, 3.5, 13, 8));
    p.setBrush(QColor(0x2b, 0x57, 0x97));
    p.drawRect(QRectF(16, 5, 3, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 16, 16, 10));
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xb8), 1));
    p.drawLine(QPointF(9, 19.5), QPointF(21, 19.5));
    p.drawLine(QPointF(9, 22.5), QPointF(21, 22.5));
}

void drawEmployees(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7f, 0xb0, 0xa8));
    p.drawEllipse(QPointF(21, 9), 4.5, 4.5);
    QPainterPath back;
    back.moveTo(13, 25);
    back.cubicTo(14, 15, 28, 15, 29, 25);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0x1e, 0x7a, 0x6d));
    p.drawEllipse(QPointF(12, 10), 5.5, 5.5);
    QPainterPath front;
    front.moveTo(1, 28);
    front.cubicTo(2, 16, 22, 16, 23, 28);
    front.closeSubpath();
    p.drawPath(front);
}

void drawSettings(QPainter& p) {
    const QPointF centre(15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x63, 0x70));
    // Eight teeth sit 45 degrees apart, each rectangle spanning 7 to 14 pixels from the centre.
    // The radius-10 wheel is drawn over them, so 4 pixels of each tooth show.
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.save();
        p.translate(centre);
        p.rotate(tooth * 45.0);
        p.drawRect(QRectF(-3, -14, 6, 7));
        p.restore();
    }
    p.drawEllipse(centre, 10, 10);
    p.setBrush(QColor(0xf2, 0xf4, 0xf7));
    p.drawEllipse(centre, 4.5, 4.5);
}

void drawPrint(QPainter& p) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 2.5, 14, 9));
    p.setBrush(QColor(0x6b, 0x75, 0x82));
    p.drawRoundedRect(QRectF(2.5, 10.5, 25, 12), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7c, 0xd9, 0x5a));
    p.drawEllipse(QPointF(23, 14), 1.5, 1.5);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 17.5, 14, 10));
    p.setPen(QPen(QColor(0x8a, 0x94, 0xa0), 1));
    p.drawLine(QPointF(10, 21), QPointF(20, 21));
    p.drawLine(QPointF(10, 24), QPointF(18, 24));
}

void drawDataEntry(QPainter& p) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 3.5, 19, 24));
    p.setPen(QPen(QColor(0x9a, 0xb4, 0xd0), 1));
    // Ruled lines fall at y 9.5, 14.5, 19.5 and 24.5; the half-pixel positions keep each 1-pixel
    // line on a single pixel row.
    for (qreal y = 9.5; y < 27; y += 5) p.drawLine(QPointF(3, y), QPointF(21, y));
    p.drawLine(QPointF(9.5, 4), QPointF(9.5, 27));
    p.save();
    // The pencil is drawn upright about the origin and turned 45 degrees around (20, 17); restore
    // undoes the turn before the next drawing.
    p.translate(20, 17);
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x9a, 0x1e));
    p.drawRect(QRectF(-2.5, -13, 5, 16));
    p.setBrush(QColor(0xe8, 0x8c, 0x9a));
    p.drawRect(QRectF(-2.5, -16, 5, 3));
    QPainterPath tip;
    tip.moveTo(-2.5, 3);
    tip.lineTo(2.5, 3);
    tip.lineTo(0, 8);
    tip.closeSubpath();
    p.setBrush(QColor(0xf3, 0xd9, 0xb1));
    p.drawPath(tip);
    p.restore();
}

void drawReturn(QPainter& p) {
    p.setPen(QPen(QColor(0x2e, 0x8b, 0x3e), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(9, 10);
    arc.lineTo(17, 10);
    arc.cubicTo(29, 10, 29, 26, 17, 26);
    arc.lineTo(8, 26);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x8b, 0x3e));
    QPainterPath head;
    head.moveTo(1, 10);
    head.lineTo(11, 2.5);
    head.lineTo(11, 17.5);
    head.closeSubpath();
    p.drawPath(head);
}

void drawInformation(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x6f, 0xc5));
    p.drawEllipse(QPointF(15, 15), 13, 13);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(15, 8.5), 2.2, 2.2);
    p.drawRoundedRect(QRectF(13, 12.5, 4, 11), 1, 1);
}

// Indexed by bitmap index / 2; opensPanel marks the designs that get the panel arrow.
const ImageDesign Designs[ToolbarBitmapCount / 2] = {
    {"保存", drawSave, false},
    {"社員情報", drawEmployees, false},
    {"設定", drawSettings, true},
    {"印刷", drawPrint, true},
    {"データ入力", drawDataEntry, true},
    {"戻る", drawReturn, false},
    {"情報", drawInformation, true},
};

void drawFrame(QPainter& p, const QRectF& r, Look look) {
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    // The normal look fades from near white to pale blue with a thin grey-blue border; the pressed
    // look uses a bluer gradient and a thicker dark blue border.
    if (look == Look::Normal) {
        fill.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
        fill.setColorAt(1, QColor(0xdc, 0xe5, 0xef));
        p.setPen(QPen(QColor(0x9f, 0xae, 0xbf), 1));
    } else {
        fill.setColorAt(0, QColor(0xb7, 0xcf, 0xec));
        fill.setColorAt(1, QColor(0xe3, 0xee, 0xfa));
        p.setPen(QPen(QColor(0x2f, 0x5f, 0x9f), 1.5));
    }
    p.setBrush(fill);
    p.drawRoundedRect(r, 5, 5);
}

void drawCaption(QPainter& p, const QRectF& area, const QString& caption) {
    QFont font = ToolbarCaptionFont();
    // The size starts at 14 pixels and shrinks one pixel at a time while the caption is wider than
    // the area. The loop stops once the size would reach 8, so the smallest size used is 9, even
    // if the caption still overflows. A caption that fits at 14 stays at 14.
    int pixels = 14;
    do {
        font.setPixelSize(pixels);
    } while (QFontMetrics(font).horizontalAdvance(caption) > area.width() && --pixels > 8);
    p.setFont(font);
    p.setPen(Ink);
    p.drawText(area, Qt::AlignCenter, caption);
}

// A small triangle in the lower right corner: down while the panel is closed, up while it is open.
void drawPanelArrow(QPainter& p, const QRectF& r, Look look) {
    // In the normal look the tip is 2.5 pixels above the bottom with the base 4 above it, so the
    // arrow points down. In the pressed look the tip is 6.5 above with the base 4 below it, so it
    // points up. Either way the base is 7 wide and centred 6 pixels in from the right.
    const QPointF tip = look == Look::Normal ? QPointF(r.right() - 6, r.bottom() - 2.5) : QPointF(r.right() - 6, r.bottom() - 6.5);
    const qreal dy = look == Look::Normal ? -4 : 4;
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip.x() - 3.5, tip.y() + dy);
    arrow.lineTo(tip.x() + 3.5, tip.y() + dy);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x5a, 0x6e));
    p.drawPath(arrow);
}

}  // namespace

QFont ToolbarCaptionFont() {
    QFont font(QStringLiteral("IPAGothic"));  // what "ＭＳ ゴシック" stands for, named as installed
    // The family and bold weight are fixed here; drawCaption chooses the pixel size for each
    // caption.
    font.setBold(true);
    return font;
}

QPixmap ToolbarBitmap(int index) {
    // An even index gives the normal look and an odd one the pressed look: index 4 is design 2 in
    // its normal look.
    const ImageDesign& design = Designs[index / 2];
    const Look look = index % 2 == 0 ? Look::Normal : Look::Pressed;
    QPixmap pixmap(ToolbarImageSize);
    // The bitmap starts transparent, so whatever lies behind the tool bar shows outside the
    // rounded frame's corners.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The frame is inset half a pixel and made one pixel smaller, so its 1-pixel border falls on
    // whole pixels inside the bitmap.
    const QRectF frame(0.5, 0.5, ToolbarImageSize.width() - 1, ToolbarImageSize.height() - 1);
    drawFrame(p, frame, look);
    // The pressed look sinks one pixel to the lower right.
    const qreal shift = look == Look::Pressed ? 1 : 0;
    p.save();
    // The symbol square starts at (5, 5), or at (6, 6) in the pressed look.
    p.translate(5 + shift, 5 + shift);
    design.drawSymbol(p);
    p.restore();
    // The caption area begins at x 37, past the symbol square that ends at 35, and is 43 pixels
    // narrower and 6 pixels lower than the bitmap.
    drawCaption(p, QRectF(37 + shift, 1 + shift, ToolbarImageSize.width() - 43, ToolbarImageSize.height() - 6),
                QString::fromUtf8(design.caption));
    // The arrow is drawn in the unshifted frame; only its direction follows the look.
    if (design.opensPanel) drawPanelArrow(p, frame, look);
    return pixmap;
}
