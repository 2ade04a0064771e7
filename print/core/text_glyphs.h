#pragma once
// What drawing text at the fixed pitch needs again and again, found once per print job: the font of the
// engine's font state on the device with its ascent, the character of each CP932 cell, and the glyphs that
// the text engine gives each character drawn alone (from the font's face, or from the fallback face for a
// character the face lacks). The engine draws a text's glyphs together, each in its own cell.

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

// A font of the engine's font state on one device.
struct TTextFont {
    QString FaceName;
    int PixelSize = 0;
    bool Bold = false;
    bool Italic = false;
    QFont Font;
    qreal Ascent = 0;
    QHash<QString, QList<QGlyphRun>> Glyphs;  // by character, relative to the pen position on the baseline
};

// The glyphs of one text, gathered into runs of one face in the order of the text.
class TPlacedGlyphs {
public:
    // Adds the glyphs of a character whose pen position is at.
    void Add(const QList<QGlyphRun>& glyphs, QPointF at);
    QList<QGlyphRun> Runs() const;

private:
    struct TFaceGlyphs {
        QRawFont Face;
        QList<quint32> Indexes;
        QList<QPointF> Positions;
    };
    QList<TFaceGlyphs> faces_;
};

class TTextGlyphs {
public:
    // The font of the state at pixelSize on the device.
    TTextFont& Font(const TFontInfo& info, int pixelSize, QPaintDevice* device);
    // The glyphs of the character drawn alone in the font on the device.
    const QList<QGlyphRun>& Glyphs(TTextFont& font, const QString& character, QPaintDevice* device);
    // The text of one CP932 cell (one or two bytes).
    const QString& Character(const QByteArray& cell);
    // Forgets everything; the next job finds it again on its own device.
    void Clear();

private:
    std::deque<TTextFont> fonts_;  // a deque keeps the fonts in place as more are added
    QHash<QByteArray, QString> characters_;
};
