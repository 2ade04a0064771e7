// The millimetre engine: the device mapping, the fixed pitch of the text, the pens of each target, the
// printer's margin, the position corrections and the shade colour, on a picture, a PDF and the screen.

#include "print/core/print_engine.h"

#include "common/pdf_text.h"
#include "platform/core/cp932.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double MmPerInch = 25.4;

// A state that maps one millimetre onto 1000 pixels, so that cell positions read in micrometres.
TPrintEngine MicrometreEngine(float points, uint8_t narrow) {
    TPrintEngine engine;
    engine.PixPerMmX = engine.PixPerMmY = 1000;
    engine.SetFontPt(points);
    engine.PrnFont.Narrow = narrow;
    return engine;
}

TDeviceCaps Caps(int dpi, double offsetXMm = 0, double offsetYMm = 0) {
    return {dpi, dpi, static_cast<int>(std::lround(offsetXMm * dpi / MmPerInch)),
            static_cast<int>(std::lround(offsetYMm * dpi / MmPerInch))};
}

// The rows of the picture that hold dark pixels in column x.
int DarkRowsInColumn(const QImage& image, int x) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (qGray(image.pixel(x, y)) < 128) ++rows;
    }
    return rows;
}

QImage WhiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(PrintEngineText, FixedPitchWhateverTheFace) {
    struct Case {
        const char* text;
        uint8_t narrow;
        std::vector<int> cellsAtUm;  // x of each cell's left edge, micrometres
        int endUm;
    };
    // 10 pt is a cell of 3.5714 mm: 1.786 mm per single-byte character, 3.571 mm per double-byte one;
    // narrow 1.531 and 3.061; the year-end program's narrower level 1.190 and 2.381.
    const Case cases[] = {
        {"1,234", nwNormal, {0, 1786, 3571, 5357, 7143}, 8929},
        {"給与", nwNormal, {0, 3571}, 7143},
        {"1,234", nwNarrow, {0, 1531, 3061, 4592, 6122}, 7653},
        {"給与", nwNarrow, {0, 3061}, 6122},
        {"給与", nwNarrower, {0, 2381}, 4762},
        {"", nwNormal, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " narrow " + std::to_string(c.narrow));
        const TPrintEngine engine = MicrometreEngine(10, c.narrow);
        const TTextLayout layout = engine.LayoutText(cp932::encode(QString::fromUtf8(c.text)), 0, 0);
        ASSERT_EQ(layout.Cells.size(), static_cast<qsizetype>(c.cellsAtUm.size()));
        for (size_t i = 0; i < c.cellsAtUm.size(); ++i) EXPECT_NEAR(layout.Cells[i].At.x(), c.cellsAtUm[i], 1) << i;
        EXPECT_NEAR(layout.EndX, c.endUm, 1);
        EXPECT_EQ(layout.BottomY, 3571);  // an underline runs along the bottom of the cells
    }
}

TEST(PrintEngineText, LeadByteAtTheEndIsOneSingleByteCell) {
    const TPrintEngine engine = MicrometreEngine(10, nwNormal);
    const QByteArray text = cp932::encode(QStringLiteral("A給")) + QByteArray("\x82", 1);
    const TTextLayout layout = engine.LayoutText(text, 0, 0);
    ASSERT_EQ(layout.Cells.size(), 3);
    EXPECT_EQ(layout.Cells[1].Bytes.size(), 2);
    EXPECT_EQ(layout.Cells[2].Bytes, QByteArray("\x82", 1));
    EXPECT_NEAR(layout.Cells[2].At.x(), 1786 + 3571, 1);
    EXPECT_NEAR(layout.EndX, 1786 + 3571 + 1786, 1);
}

TEST(PrintEngineMapping, CorrectionsOriginAndMarginAndRoundingToEven) {
    struct Case {
        float pixPerMm;
        double adjustH, adjustV;
        float originX, originY;
        int physX, physY;
        float x, y;
        int deviceX, deviceY;
    };
    const Case cases[] = {
        {2, 0, 0, 0, 0, 0, 0, 1.25f, 1.75f, 2, 4},           // 2.5 and 3.5: halves go to the even neighbour
        {10, 0.5, -1.5, 23, 17, 4, 3, 10, 20, 295, 325},      // (10 + 0.5 + 23 - 4) and (20 - 1.5 + 17 - 3)
        {10, 0, 0, 0, -0.5f, 0, 0, 0, 148.5f, 0, 1480},      // the second payslip of a sheet
    };
    for (const Case& c : cases) {
        TPrintEngine engine;
        engine.PixPerMmX = engine.PixPerMmY = c.pixPerMm;
        engine.PrAdjustH = c.adjustH;
        engine.PrAdjustV = c.adjustV;
        engine.OriginX = c.originX;
        engine.OriginY = c.originY;
        engine.PhysOffsetX = c.physX;
        engine.PhysOffsetY = c.physY;
        EXPECT_EQ(engine.MapX(c.x), c.deviceX);
        EXPECT_EQ(engine.MapY(c.y), c.deviceY);
    }
}

TEST(PrintEngineTargets, PensAndMarginsOfThePrinterAndTheScreen) {
    struct Case {
        int dpi;
        int thin, thick, underline;
    };
    const Case cases[] = {{300, 2, 4, 2}, {360, 2, 5, 2}, {600, 3, 8, 4}, {1200, 7, 17, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        TPrintEngine engine;
        engine.SetupPrinterTarget(Caps(c.dpi, 4.2, 5.5), nullptr);
        EXPECT_EQ(engine.ThinPen, c.thin);
        EXPECT_EQ(engine.ThickPen, c.thick);
        EXPECT_FLOAT_EQ(engine.PixPerMmX, static_cast<float>(c.dpi / MmPerInch));
        EXPECT_EQ(engine.PhysOffsetX, 4);  // 4.2 mm rounded to whole millimetres
        EXPECT_EQ(engine.PhysOffsetY, 6);

        // The underline of a blank, measured on a picture of the printer's resolution.
        QImage image = WhiteImage(400, 400);
        QPainter painter(&image);
        engine.SetupPrinterTarget(Caps(c.dpi), &painter);
        engine.PrnFont.FaceName = QStringLiteral("IPAGothic");
        engine.PrnFont.Underline = true;
        engine.SetFontPt(10);
        engine.TextOutMm(QStringLiteral("    "), 1, 1);
        painter.end();
        EXPECT_EQ(DarkRowsInColumn(image, engine.MapX(2)), c.underline);
    }

    // The preview: the printer's margins, the screen's scale, every pen and underline one pixel wide.
    TPrintEngine engine;
    engine.PreviewZoom = 62;
    QImage image = WhiteImage(400, 400);
    QPainter painter(&image);
    engine.SetupScreenTarget(Caps(600, 4.2, 0), 96, 1, 1, &painter, TPrintTarget::Preview);
    EXPECT_EQ(engine.PhysOffsetX, 4);
    EXPECT_FLOAT_EQ(engine.PixPerMmX, static_cast<float>(60 / MmPerInch));  // MulDiv(96, 62, 100) = 60
    EXPECT_EQ(engine.ThinPen, 1);
    EXPECT_EQ(engine.ThickPen, 1);
    engine.PrnFont.FaceName = QStringLiteral("IPAGothic");
    engine.PrnFont.Underline = true;
    engine.SetFontPt(20);
    engine.TextOutMm(QStringLiteral("    "), 10, 10);
    engine.SetPenWidth(engine.ThickPen);
    engine.LineMm(10, 40, 60, 40);
    painter.end();
    EXPECT_EQ(DarkRowsInColumn(image, engine.MapX(12)), 2);  // the underline and the line, one pixel each
}

TEST(PrintEngineTargets, VerticalCorrectionMovesPrinterAndPreviewAlike) {
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        TPrintEngine engine;
        engine.PreviewZoom = 100;
        auto setup = [&] {
            if (preview) {
                engine.SetupScreenTarget(Caps(600), 96, 1, 1, nullptr, TPrintTarget::Preview);
            } else {
                engine.SetupPrinterTarget(Caps(600), nullptr);
            }
        };
        setup();
        const int unmoved = engine.MapY(20);
        const int target = engine.MapY(18.5f);
        engine.PrAdjustV = -1.5;
        setup();  // a set-up keeps the corrections
        EXPECT_EQ(engine.MapY(20), target);
        EXPECT_LT(engine.MapY(20), unmoved);
    }
}

TEST(PrintEngineTargets, ShadeIsTheSameLightBlueOnPictureScreenAndPdf) {
    const QColor expected(187, 221, 255);
    for (TPrintTarget target : {TPrintTarget::Printer, TPrintTarget::Preview, TPrintTarget::Picture}) {
        QImage image = WhiteImage(200, 200);
        QPainter painter(&image);
        TPrintEngine engine;
        engine.PreviewZoom = 100;
        if (target == TPrintTarget::Printer) {
            engine.SetupPrinterTarget(Caps(300), &painter);
        } else {
            engine.SetupScreenTarget(Caps(300), 96, 1, target == TPrintTarget::Picture ? 2 : 1, &painter, target);
        }
        engine.ShadeRectMm(2, 2, 10, 10);
        engine.FrameRectMm(12, 2, 16, 6);  // a frame after a shade is not filled
        painter.end();
        EXPECT_EQ(image.pixelColor(engine.MapX(6), engine.MapY(6)), expected);
        EXPECT_EQ(image.pixelColor(engine.MapX(14), engine.MapY(4)), QColor(Qt::white));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shade.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    QPainter painter(&printer);
    TPrintEngine engine;
    engine.SetupPrinterTarget(DeviceCapsOf(printer), &painter);
    engine.ShadeRectMm(20, 20, 40, 40);
    painter.end();
    const QImage page = RenderPdfPage(path, 1, 72);
    ASSERT_FALSE(page.isNull());
    const QColor shade = page.pixelColor(static_cast<int>(30 / MmPerInch * 72), static_cast<int>(30 / MmPerInch * 72));
    EXPECT_NEAR(shade.red(), 187, 1);
    EXPECT_NEAR(shade.green(), 221, 1);
    EXPECT_NEAR(shade.blue(), 255, 1);
}

// Text on a PDF lands where the layout puts it on the paper: the first cell's top-left corner at (x, y),
// after the printer's margin in whole millimetres and the corrections.
// Each character drawn on its own with the platform's text-out at its cell's top-left corner: how the fixed
// pitch is defined, to hold the engine's output against.
void DrawEachCharacterAlone(QPainter& painter, const TPrintEngine& engine, const QString& text, float x, float y) {
    QFont font(engine.PrnFont.FaceName);
    font.setPixelSize(engine.FontHeight());
    font.setWeight(engine.PrnFont.Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(engine.PrnFont.Italic);
    painter.setFont(font);
    const qreal ascent = QFontMetricsF(font, painter.device()).ascent();
    const double stretch = engine.PitchMm() / (engine.PrnFont.SizeMm / 2);
    for (const TTextCell& cell : engine.LayoutText(cp932::encode(text), x, y).Cells) {
        const QString character = cp932::decode(cell.Bytes);
        if (character.trimmed().isEmpty()) continue;
        if (engine.PrnFont.Narrow == nwNormal) {
            painter.drawText(QPointF(cell.At.x(), cell.At.y() + ascent), character);
            continue;
        }
        painter.save();
        painter.translate(cell.At.x(), cell.At.y());
        painter.scale(stretch, 1.0);
        painter.drawText(QPointF(0, ascent), character);
        painter.restore();
    }
}

TEST(PrintEngineTargets, TextOnAPdfReadsAsEachCharacterDrawnAlone) {
    struct Case {
        const char* face;
        int points;
        bool bold, italic;
        uint8_t narrow;
    };
    const Case cases[] = {
        {"IPAMincho", 10, false, false, nwNormal}, {"IPAGothic", 16, true, false, nwNormal},
        {"IPAMincho", 9, false, true, nwNormal},   {"IPAGothic", 10, false, false, nwNarrow},
        {"IPAMincho", 8, true, false, nwNarrower},
    };
    // Figures, kanji and kana of both widths, blanks of both widths, symbols and the NEC special characters.
    const QStringList texts = {QStringLiteral("1,234,567"), QStringLiteral("給与明細書 令和８年"),
                               QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ　テスト"), QStringLiteral("①㈱№∑ ￥-1,000"),
                               QStringLiteral("Aa(b)/C.d")};
    QTemporaryDir dir;
    const auto print = [&dir](const QString& name, const std::function<void(QPainter&, TPrintEngine&)>& draw) {
        const QString path = dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setFullPage(true);
        QPainter painter(&printer);
        TPrintEngine engine;
        engine.SetupPrinterTarget(DeviceCapsOf(printer), &painter);
        draw(painter, engine);
        painter.end();
        return ReadPdfText(path);
    };
    const auto drawCases = [&](bool alone) {
        return [&, alone](QPainter& painter, TPrintEngine& engine) {
            float y = 10;
            for (const Case& c : cases) {
                engine.PrnFont = {QString::fromLatin1(c.face), 0, c.bold, false, c.italic, c.narrow};
                engine.SetFontPt(static_cast<float>(c.points));
                for (const QString& text : texts) {
                    if (alone) {
                        DrawEachCharacterAlone(painter, engine, text, 10, y);
                    } else {
                        engine.TextOutMm(text, 10, y);
                    }
                    y += 8;
                }
            }
        };
    };
    const TPdfText expected = print(QStringLiteral("alone.pdf"), drawCases(true));
    const TPdfText printed = print(QStringLiteral("engine.pdf"), drawCases(false));
    // The same characters, and every word read from the characters drawn alone inside a word of the engine's
    // page at its place. (Bold characters drawn alone read back one word each; the engine's bold text reads
    // back whole.)
    const auto allText = [](const TPdfText& pdf) {
        QString text;
        for (const TPdfWord& word : pdf.Words) text += word.Text;
        return text;
    };
    ASSERT_FALSE(expected.Words.isEmpty());
    EXPECT_EQ(allText(printed), allText(expected));
    for (const TPdfWord& want : expected.Words) {
        const bool covered = std::any_of(printed.Words.begin(), printed.Words.end(), [&want](const TPdfWord& got) {
            const QRectF& g = got.Box;
            const QRectF& w = want.Box;
            return got.Text.contains(want.Text) && std::abs(g.top() - w.top()) <= 0.1 &&
                   std::abs(g.bottom() - w.bottom()) <= 0.1 && g.left() <= w.left() + 0.1 && w.right() <= g.right() + 0.1;
        });
        EXPECT_TRUE(covered) << want.Text.toStdString() << " at (" << want.Box.left() << ", " << want.Box.top() << ")";
    }
    for (const TPdfWord& got : printed.Words) {
        const auto startsHere = [&got](const TPdfWord& w) { return std::abs(w.Box.left() - got.Box.left()) <= 0.1; };
        const auto endsHere = [&got](const TPdfWord& w) { return std::abs(w.Box.right() - got.Box.right()) <= 0.1; };
        EXPECT_TRUE(std::any_of(expected.Words.begin(), expected.Words.end(), startsHere)) << got.Text.toStdString();
        EXPECT_TRUE(std::any_of(expected.Words.begin(), expected.Words.end(), endsHere)) << got.Text.toStdString();
    }
}

TEST(PrintEngineTargets, TextOnAPdfStandsAtItsMillimetres) {
    struct Case {
        double marginMm;  // the printer's unprintable margin, left and top
        double adjustH, adjustV;
        double expectedX, expectedY;
    };
    const Case cases[] = {
        {0, 0, 0, 10, 20},
        {4.2, 0, 0, 10.2, 20.2},     // the margin is taken off in whole millimetres: 0.2 mm are lost
        {0, 1.0, -1.5, 11, 18.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marginMm);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageMargins(QMarginsF(c.marginMm, c.marginMm, c.marginMm, c.marginMm), QPageLayout::Millimeter);
        printer.setFullPage(c.marginMm == 0);
        QPainter painter(&printer);
        TPrintEngine engine;
        engine.PrAdjustH = c.adjustH;
        engine.PrAdjustV = c.adjustV;
        engine.SetupPrinterTarget(DeviceCapsOf(printer), &painter);
        engine.PrnFont.FaceName = QStringLiteral("IPAMincho");
        engine.SetFontPt(10);
        engine.TextOutMm(QStringLiteral("1,234給与"), 10, 20);
        painter.end();

        const QList<TPdfWord> words = ReadPdfText(path).Find(QStringLiteral("1,234給与"));
        ASSERT_EQ(words.size(), 1);
        EXPECT_NEAR(words[0].Box.left(), c.expectedX, 0.1);
        EXPECT_NEAR(words[0].Box.top(), c.expectedY, 0.1);
        EXPECT_NEAR(words[0].Box.width(), 5 * 1.786 + 2 * 3.571, 0.1);
    }
}

}  // namespace
