// Payslip pictures: JPEG files made with libjpeg that decode to the picture drawn, one per employee with the
// period and the name in its file name, written whole or not at all.

#include "payroll_print/core/payslip_picture.h"

#include "shared/core/period_data.h"

#include "common/test_files.h"
#include "payroll_print/support/report_fixture_support.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace {

// A white picture with a coloured block where a payslip would have its name.
QImage pictureWithBlock(const QColor& color) {
    QImage image(PayslipPictureWidth, PayslipPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(100, 80, 200, 40), color);
    painter.fillRect(QRect(500, 400, 120, 30), Qt::black);
    return image;
}

// The mean colour of a region, so that JPEG's small losses do not count.
QColor meanColor(const QImage& image, const QRect& region) {
    long long r = 0, g = 0, b = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    }
    const long long n = static_cast<long long>(region.width()) * region.height();
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

void expectNear(const QColor& actual, const QColor& expected) {
    EXPECT_NEAR(actual.red(), expected.red(), 6) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), 6) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), 6) << actual.name().toStdString();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

class PayslipPictureTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        CurrentSel.Era = QStringLiteral("令和");
        CurrentSel.Year = 8;
        CurrentSel.Period = 4;
        pictures_ = folder() + QStringLiteral("/明細画像");
        ASSERT_TRUE(QDir().mkpath(pictures_));
        putEmployee(1, "260401_130001", "山田太郎");
        putEmployee(2, "260401_130002", "a/b");
        putEmployee(3, "260401_130003", "..");
    }

    // A colour of each slot's own.
    static QColor slotColor(int slot) { return QColor::fromHsv(slot * 50 % 360, 255, 200); }

    // Draws each slot's picture in its colour.
    static QImage drawBySlot(int slot) { return pictureWithBlock(slotColor(slot)); }

    QString pictures_;
};

}  // namespace

TEST(EncodeJpeg, DecodesToThePictureAtTheDefaultQuality) {
    const QImage image = pictureWithBlock(QColor(0, 0, 255));
    QByteArray jpeg;
    QString error;
    ASSERT_TRUE(EncodeJpeg(image, PayslipJpegQuality, jpeg, error)) << error.toStdString();
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_TRUE(jpeg.endsWith("\xFF\xD9"));
    // Quality 90 scales the first value of libjpeg's luminance table (16) to 3.
    const qsizetype dqt = jpeg.indexOf("\xFF\xDB");
    ASSERT_GE(dqt, 0);
    EXPECT_EQ(static_cast<unsigned char>(jpeg.at(dqt + 5)), 3);

    const QImage decoded = QImage::fromData(jpeg, "JPG");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(PayslipPictureWidth, PayslipPictureHeight));
    expectNear(meanColor(decoded, QRect(110, 90, 180, 20)), QColor(0, 0, 255));
    expectNear(meanColor(decoded, QRect(510, 405, 100, 20)), Qt::black);
    expectNear(meanColor(decoded, QRect(10, 10, 60, 60)), Qt::white);
}

TEST(EncodeJpeg, NoPictureIsAnError) {
    QByteArray jpeg;
    QString error;
    EXPECT_FALSE(EncodeJpeg(QImage(), PayslipJpegQuality, jpeg, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(jpeg.isEmpty());
}

TEST_F(PayslipPictureTest, FileNamesCarryThePeriodAndTheName) {
    const struct {
        int year;
        int period;
        const char* file;
    } cases[] = {
        {2, 4, "給与02-04[山田太郎].jpg"},
        {8, 12, "給与08-12[山田太郎].jpg"},
        {8, 13, "夏期賞与[山田太郎].jpg"},
        {8, 14, "冬期賞与[山田太郎].jpg"},
        {8, 15, "決算賞与[山田太郎].jpg"},
    };
    Settings.TokuSyoyo = QStringLiteral("決算賞与");
    for (const auto& c : cases) {
        CurrentSel.Year = c.year;
        CurrentSel.Period = c.period;
        EXPECT_EQ(PayslipPicturePath(pictures_, 1), pictures_ + "/" + QString::fromUtf8(c.file));
    }
    EXPECT_EQ(PictureDoneMessage(pictures_, 3), "下記の場所に明細書をJPEG画像として保存しました。\r【" + pictures_ + "】\r（3件）");
}

TEST_F(PayslipPictureTest, OnePicturePerEmployeeInsideTheFolder) {
    QFile old(PayslipPicturePath(pictures_, 1));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();

    const TPictureExportResult result = ExportPayslipPictures(pictures_, {1, 2, 3}, drawBySlot);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(entriesOf(pictures_), QStringList({"給与08-04[..].jpg", "給与08-04[a_b].jpg", "給与08-04[山田太郎].jpg"}));
    EXPECT_EQ(result.Written.size(), 3);
    for (int slot = 1; slot <= 3; ++slot) {
        const QImage decoded(PayslipPicturePath(pictures_, slot));  // the earlier picture is replaced silently
        ASSERT_FALSE(decoded.isNull()) << slot;
        EXPECT_EQ(decoded.size(), QSize(PayslipPictureWidth, PayslipPictureHeight));
        expectNear(meanColor(decoded, QRect(110, 90, 180, 20)), slotColor(slot));
    }
}

// Employees whose names make one file name each get a picture of their own, told apart by the employee code,
// and by a number when the codes do not tell them apart either; only the pictures written are listed.
TEST_F(PayslipPictureTest, EmployeesWhoseNamesMakeOneFileNameGetAPictureEach) {
    putEmployee(4, "260401_130004", "a_b");
    putEmployee(5, "260401_130005", "山田太郎");
    putEmployee(6, "260401_130006", "A/B");
    putEmployee(7, "260401_130007", "山田太郎");
    Employees[1].Code.setText(QStringLiteral("A01"));
    Employees[4].Code.setText(QStringLiteral("B04"));
    Employees[5].Code.setText(QStringLiteral("C05"));
    Employees[6].Code.setText(QStringLiteral("D06"));
    Employees[7].Code.setText(QStringLiteral("C05"));
    const TPictureExportResult result = ExportPayslipPictures(pictures_, {1, 2, 4, 5, 6, 7}, drawBySlot);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const QStringList expected{"給与08-04[山田太郎].jpg",     "給与08-04[a_b].jpg",          "給与08-04[a_b](B04).jpg",
                               "給与08-04[山田太郎](C05).jpg", "給与08-04[A_B](D06).jpg",
                               "給与08-04[山田太郎](C05)_2.jpg"};
    ASSERT_EQ(result.Written.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(result.Written[i], pictures_ + "/" + expected[i]);
    EXPECT_EQ(entriesOf(pictures_).size(), expected.size());
    const int order[] = {1, 2, 4, 5, 6, 7};
    for (int i = 0; i < expected.size(); ++i) {
        expectNear(meanColor(QImage(result.Written[i]), QRect(110, 90, 180, 20)), slotColor(order[i]));
    }
}

TEST_F(PayslipPictureTest, AFailedPictureStopsTheExportAndLeavesNoPartOfIt) {
    ASSERT_TRUE(QDir().mkpath(PayslipPicturePath(pictures_, 2)));  // a folder stands where picture 2 should go
    TPictureExportResult result = ExportPayslipPictures(pictures_, {1, 2, 3}, drawBySlot);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.startsWith("ファイル[" + PayslipPicturePath(pictures_, 2) + "]に書き込めません。"))
        << result.Error.toStdString();
    EXPECT_EQ(result.Written, QStringList({PayslipPicturePath(pictures_, 1)}));
    EXPECT_EQ(entriesOf(pictures_), QStringList({"給与08-04[a_b].jpg", "給与08-04[山田太郎].jpg"}));
    EXPECT_TRUE(QFileInfo(PayslipPicturePath(pictures_, 2)).isDir());

    // A picture that could not be drawn is not written either.
    result = ExportPayslipPictures(pictures_, {3}, [](int) { return QImage(); });
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(QFile::exists(PayslipPicturePath(pictures_, 3)));
}
