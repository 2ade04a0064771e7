#include "print/core/text_glyphs.h"

#include "platform/core/cp932.h"
#include "print/core/print_engine.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace {

// The cell's bytes as one number: a single byte as itself, a double-byte character as lead byte × 256 +
// trail byte (a lead byte is 0x81 or more, so the two never meet).
quint16 CellKey(QByteArrayView cell) {
    quint16 key = 0;
    for (const char byte : cell) key = static_cast<quint16>(key << 8 | static_cast<unsigned char>(byte));
    return key;
}

// The character laid out alone, as drawing it alone would: its glyphs come with their places on a line
// that starts at 0 and has its baseline at the line's ascent.
QList<QGlyphRun> LaidOutAlone(const QString& character, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(character, font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QPointF penPosition(line.x(), line.y() + line.ascent());
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) position -= penPosition;
        run.setPositions(positions);
    }
    return runs;
}

qsizetype FaceIndex(QList<QRawFont>& faces, const QRawFont& face) {
    qsizetype index = faces.indexOf(face);
    if (index < 0) {
        index = faces.size();
        faces.append(face);
    }
    return index;
}

}  // namespace

void TPlacedGlyphs::Add(const QList<TCellGlyph>& glyphs, QPointF at) {
    for (const TCellGlyph& glyph : glyphs) {
        if (runs_.isEmpty() || runs_.last().Face != glyph.Face) runs_.append({glyph.Face, {}, {}});
        TFaceGlyphs& run = runs_.last();
        run.Indexes.append(glyph.Index);
        run.Positions.append(at + glyph.Offset);
    }
}

QList<QGlyphRun> TPlacedGlyphs::Runs() const {
    QList<QGlyphRun> runs;
    for (const TFaceGlyphs& face : runs_) {
        QGlyphRun run;
        run.setRawFont(font_.Faces.at(face.Face));
        run.setGlyphIndexes(face.Indexes);
        run.setPositions(face.Positions);
        runs.append(run);
    }
    return runs;
}

TTextFont& TTextGlyphs::Font(const TFontInfo& info, int pixelSize, QPaintDevice* device) {
    for (TTextFont& font : fonts_) {
        if (font.PixelSize == pixelSize && font.Bold == info.Bold && font.Italic == info.Italic &&
            font.FaceName == info.FaceName) {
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
    font.OwnFace = QRawFont::fromFont(QFont(font.Font, device));
    return font;
}

const QList<TCellGlyph>& TTextGlyphs::Glyphs(TTextFont& font, QByteArrayView cell, QPaintDevice* device) {
    const quint16 key = CellKey(cell);
    const auto found = font.Glyphs.constFind(key);
    if (found != font.Glyphs.cend()) return *found;
    QList<TCellGlyph> glyphs;
    const QString character = cp932::decode(cell.toByteArray());
    // Blanks leave their cell empty; a byte that is no character (a lead byte at the end) draws nothing.
    if (!character.trimmed().isEmpty() && !character.contains(QChar::ReplacementCharacter)) {
        // A character of the face alone is its one glyph at the pen position: looked up in the face, it is found
        // without laying the text out.
        const QList<quint32> own = font.OwnFace.glyphIndexesForString(character);
        if (own.size() == 1 && own.first() != 0) {
            glyphs.append({FaceIndex(font.Faces, font.OwnFace), own.first(), QPointF()});
            return *font.Glyphs.insert(key, glyphs);
        }
        for (const QGlyphRun& run : LaidOutAlone(character, font.Font, device)) {
            const qsizetype face = FaceIndex(font.Faces, run.rawFont());
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) glyphs.append({face, indexes.at(i), positions.at(i)});
        }
    }
    return *font.Glyphs.insert(key, glyphs);
}

void TTextGlyphs::Clear() {
    fonts_.clear();
}
