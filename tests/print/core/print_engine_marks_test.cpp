// The year-end program's engine operations: dashed lines, circled text, thick vertical lines, arrow marks and
// vertical writing.

#include "print/core/print_engine.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An engine drawing onto a white picture at ten pixels per millimetre.
struct TPictureEngine {
    QImage Image{3000, 2200, QImage::Format_RGB32};
    QPainter Canvas;
    TPrintEngine Engine;

    TPictureEngine() {
        Image.fill(Qt::white);
        Canvas.begin(&Image);
        Engine.SetupPrinterTarget({254, 254, 0, 0}, &Canvas);
    }
    int DarkRowsInColumn(int x) {
        Canvas.end();
        int rows = 0;
        int last = -1;
        for (int y = 0; y < Image.height(); ++y) {
            if (qGray(Image.pixel(x, y)) < 128) {
                ++rows;
                last = y;
            }
        }
        LastDarkRow = last;
        return rows;
    }
    int LastDarkRow = -1;
};

TEST(PrintEngineMarks, DashedVerticalLineHas238DashesOfFourTenths) {
    TPrintEngine engine;
    engine.PixPerMmX = engine.PixPerMmY = 1000;
    const QList<QLineF> dashes = engine.DashesMm(148.5, 10, 148.5, 200);
    ASSERT_EQ(dashes.size(), 238);
    EXPECT_NEAR(dashes.first().p1().y(), 10'000, 1);
    EXPECT_NEAR(dashes.first().length(), 400, 1);
    EXPECT_NEAR(dashes[1].p1().y() - dashes[0].p2().y(), 400, 1);  // the gap
    EXPECT_LE(dashes.last().p2().y(), 200'000);
    EXPECT_TRUE(engine.DashesMm(5, 5, 5, 5).isEmpty());
}

TEST(PrintEngineMarks, DashedLinesRunFromTheirLowerLeftEnd) {
    TPrintEngine engine;
    engine.PixPerMmX = engine.PixPerMmY = 1000;
    // Falling to the left: ordered the same way, from the smaller x and y.
    const QList<QLineF> falling = engine.DashesMm(10, 10, 0, 0);
    EXPECT_NEAR(falling.first().p1().x(), 0, 1);
    EXPECT_NEAR(falling.first().p1().y(), 0, 1);
    // Rising to the right: from the smaller x and the larger y.
    const QList<QLineF> rising = engine.DashesMm(0, 10, 10, 0);
    EXPECT_NEAR(rising.first().p1().x(), 0, 1);
    EXPECT_NEAR(rising.first().p1().y(), 10'000, 1);
    EXPECT_LT(rising.first().p2().y(), rising.first().p1().y());
}

TEST(PrintEngineMarks, ThickVerticalLinesEndTwoTenthsHigherInTheYearEndProgram) {
    struct Case {
        bool shorten;
        bool thick;
        int lastRow;  // 10 pixels a millimetre: a line to 50 mm ends at row 500
    };
    const Case cases[] = {{true, true, 498}, {true, false, 500}, {false, true, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shorten) + " " + std::to_string(c.thick));
        TPictureEngine picture;
        picture.Engine.ShortenThickVerticals = c.shorten;
        picture.Engine.SetPenWidth(c.thick ? picture.Engine.ThickPen : picture.Engine.ThinPen);
        picture.Engine.LineMm(100, 10, 100, 50);
        picture.DarkRowsInColumn(1000);
        EXPECT_NEAR(picture.LastDarkRow, c.lastRow + (c.thick ? picture.Engine.ThickPen : picture.Engine.ThinPen) / 2, 1);
    }
}

TEST(PrintEngineMarks, CircledTextOfOneCharacterStartsOneMillimetreRight) {
    for (const char* text : {"9", "31"}) {
        SCOPED_TRACE(text);
        TPictureEngine picture;
        picture.Engine.SetFontPt(12);
        picture.Engine.CircleTextMm(QString::fromLatin1(text), 20, 20);
        picture.Canvas.end();
        // The ellipse spans 19.3 .. 24.8 mm across at mid-height (22.25 mm).
        int left = -1;
        for (int x = 150; x < 260 && left < 0; ++x) {
            if (qGray(picture.Image.pixel(x, 222)) < 128) left = x;
        }
        EXPECT_NEAR(left, 193, 2);
        // Nothing of the text lies left of its start: x + 1 for one character, x for two.
        const int textStart = std::strlen(text) == 1 ? 210 : 200;
        int firstInk = -1;
        // Rows 212 .. 232, where the ellipse lies left of x = 196.
        for (int x = 197; x < 240 && firstInk < 0; ++x) {
            for (int y = 212; y <= 232; ++y) {
                if (qGray(picture.Image.pixel(x, y)) < 128) {
                    firstInk = x;
                    break;
                }
            }
        }
        EXPECT_GE(firstInk, textStart - 1);
        EXPECT_LT(firstInk, textStart + 10);
    }
}

TEST(PrintEngineMarks, ArrowLineKeepsTheFontSize) {
    TPictureEngine picture;
    picture.Engine.SetFontPt(10);
    const float size = picture.Engine.PrnFont.SizeMm;
    picture.Engine.ArrowLineMm(2, 50, 10, 16);
    EXPECT_EQ(picture.Engine.PrnFont.SizeMm, size);
    // The line stops short of both ends, where the triangles stand.
    EXPECT_GT(picture.DarkRowsInColumn(500), 0);
}

TEST(PrintEngineMarks, VerticalTextRunsDownLeftOfItsPoint) {
    TPictureEngine picture;
    picture.Engine.SetFontPt(10);  // cells of 3.57 mm
    picture.Engine.VertTextMm(QStringLiteral("氏名"), 50, 20);
    picture.Canvas.end();
    QRect ink;
    for (int y = 0; y < 800; ++y) {
        for (int x = 300; x < 700; ++x) {
            if (qGray(picture.Image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.right(), 500);
    EXPECT_GE(ink.left(), 500 - 36);
    EXPECT_GE(ink.top(), 200);
    EXPECT_LE(ink.bottom(), 200 + 72);
    EXPECT_GT(ink.height(), 40);  // two characters one under the other
}

}  // namespace
