#pragma once
// What drawing text at the fixed pitch needs again and again, found once per print job: the font of the
// engine's font state on the device with its ascent, and the glyphs of each CP932 cell's character drawn alone:
// the face's own glyph for a character it has, else what the text engine gives the character laid out alone
// (from a fallback face). The engine draws a text's glyphs together, each in its own cell.

#include <QByteArrayView>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <deque>

class QPaintDevice;
struct TFontInfo;

// One glyph of a character drawn alone: the face it comes from (an index into the font's faces), its index
// in that face and its place relative to the pen position on the baseline.
struct TCellGlyph {
    qsizetype Face = 0;
    quint32 Index = 0;
    QPointF Offset;
};

// A font of the engine's font state on one device.
struct TTextFont {
    QString FaceName;
    int PixelSize = 0;
    bool Bold = false;
    bool Italic = false;
    QFont Font;
    qreal Ascent = 0;
    QRawFont OwnFace;                           // the face the font resolves to on the device
    QList<QRawFont> Faces;                      // the font's own face and the fallbacks its glyphs came from
    QHash<quint16, QList<TCellGlyph>> Glyphs;  // by the cell's bytes; none for a blank or a broken character
};

// The glyphs of one text, gathered into runs of one face in the order of the text.
class TPlacedGlyphs {
public:
    explicit TPlacedGlyphs(const TTextFont& font) : font_(font) {}
    // Adds the glyphs of a character whose pen position is at.
    void Add(const QList<TCellGlyph>& glyphs, QPointF at);
    QList<QGlyphRun> Runs() const;

private:
    struct TFaceGlyphs {
        qsizetype Face = 0;
        QList<quint32> Indexes;
        QList<QPointF> Positions;
    };
    const TTextFont& font_;
    QList<TFaceGlyphs> runs_;
};

class TTextGlyphs {
public:
    // The font of the state at pixelSize on the device.
    TTextFont& Font(const TFontInfo& info, int pixelSize, QPaintDevice* device);
    // The glyphs of the character of one CP932 cell (one or two bytes) drawn alone in the font on the device.
    const QList<TCellGlyph>& Glyphs(TTextFont& font, QByteArrayView cell, QPaintDevice* device);
    // Forgets everything; the next job finds it again on its own device.
    void Clear();

private:
    std::deque<TTextFont> fonts_;  // a deque keeps the fonts in place as more are added
};
