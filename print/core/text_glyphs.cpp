#include "print/core/text_glyphs.h"

#include "platform/core/cp932.h"
#include "print/core/print_engine.h"

#include <QFontMetricsF>
#include <QTextLayout>

void TPlacedGlyphs::Add(const QList<QGlyphRun>& glyphs, QPointF at) {
    for (const QGlyphRun& run : glyphs) {
        if (faces_.isEmpty() || faces_.last().Face != run.rawFont()) faces_.append({run.rawFont(), {}, {}});
        TFaceGlyphs& face = faces_.last();
        face.Indexes.append(run.glyphIndexes());
        for (const QPointF& position : run.positions()) face.Positions.append(at + position);
    }
}

QList<QGlyphRun> TPlacedGlyphs::Runs() const {
    QList<QGlyphRun> runs;
    for (const TFaceGlyphs& face : faces_) {
        QGlyphRun run;
        run.setRawFont(face.Face);
        run.setGlyphIndexes(face.Indexes);
        run.setPositions(face.Positions);
        runs.append(run);
    }
    return runs;
}

TTextFont& TTextGlyphs::Font(const TFontInfo& info, int pixelSize, QPaintDevice* device) {
    for (TTextFont& font : fonts_) {
        if (font.FaceName == info.FaceName && font.PixelSize == pixelSize && font.Bold == info.Bold &&
            font.Italic == info.Italic) {
            return font;
        }
    }
    TTextFont& font = fonts_.emplace_back();
    font.FaceName = info.FaceName;
    font.PixelSize = pixelSize;
    font.Bold = info.Bold;
    font.Italic = info.Italic;
    font.Font = QFont(info.FaceName);
    font.Font.setPixelSize(pixelSize);
    font.Font.setWeight(info.Bold ? QFont::Bold : QFont::Normal);
    font.Font.setItalic(info.Italic);
    font.Ascent = QFontMetricsF(font.Font, device).ascent();
    return font;
}

const QList<QGlyphRun>& TTextGlyphs::Glyphs(TTextFont& font, const QString& character, QPaintDevice* device) {
    auto found = font.Glyphs.find(character);
    if (found != font.Glyphs.end()) return *found;
    // The character laid out alone, as drawing it alone would: its glyphs come with their places on a line
    // that starts at 0 and has its baseline at the line's ascent.
    QTextLayout layout(character, font.Font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QPointF penPosition(line.x(), line.y() + line.ascent());
    QList<QGlyphRun> glyphs = layout.glyphRuns();
    for (QGlyphRun& run : glyphs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) position -= penPosition;
        run.setPositions(positions);
    }
    return *font.Glyphs.insert(character, glyphs);
}

const QString& TTextGlyphs::Character(const QByteArray& cell) {
    auto found = characters_.find(cell);
    if (found == characters_.end()) found = characters_.insert(cell, cp932::decode(cell));
    return *found;
}

void TTextGlyphs::Clear() {
    fonts_.clear();
    characters_.clear();
}
