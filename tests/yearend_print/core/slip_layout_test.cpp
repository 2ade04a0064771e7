// The printed slips read back from PDF files: the figures of the current-format 源泉徴収票 in their boxes on
// both halves, the boxes added since 令和2年分, the payment report's two copies, an employee outside the
// adjustment, the individual numbers by copy, the old four-up sheet with and without cut lines, and the
// refund notices two to a sheet.

#include "yearend_print/slip_fixture.h"

#include "common/pdf_text.h"
#include "print/core/printer.h"
#include "yearend/core/entry_texts.h"
#include "yearend/core/era_dates.h"
#include "yearend/core/withholding_records.h"
#include "yearend_print/core/gensen_slip_old.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr double LeftHalf = -5;    // the copy origins of a current-format sheet
constexpr double RightHalf = 138;
constexpr double AmountRow = 49.5;

struct TExpectedWord {
    const char* Text;
    double X;  // relative to the copy's origin
    double Y;
};

class SlipLayoutTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    TPdfText Print(int kind, bool newFormat, const QList<TSlipSheet>& sheets, bool printLine = true,
                   QString* path = nullptr) {
        TSlipPageOptions options;
        options.Kind = kind;
        options.NewFormat = newFormat;
        options.PrintLine = printLine;
        const bool b5 = kind == spkKanpukin;
        const QString file = PrintSheets(dir.filePath(QStringLiteral("slips.pdf")), b5 ? PaperB5 : PaperA4,
                                         b5 ? OrientationPortrait : OrientationLandscape, options, sheets);
        EXPECT_FALSE(file.isEmpty());
        if (path) *path = file;
        return ReadPdfText(file);
    }

    void ExpectWords(const TPdfText& pdf, std::initializer_list<TExpectedWord> words, double origin) {
        for (const TExpectedWord& word : words) {
            EXPECT_TRUE(WordAt(pdf, 1, QString::fromUtf8(word.Text), origin + word.X, word.Y)) << word.Text;
        }
    }

    // The words of page 1 inside a box (millimetres of the paper).
    static QStringList WordsIn(const TPdfText& pdf, double x1, double y1, double x2, double y2) {
        QStringList found;
        for (const TPdfWord& word : pdf.Words) {
            const QPointF corner = word.Box.topLeft();
            if (word.Page == 1 && corner.x() >= x1 && corner.x() <= x2 && corner.y() >= y1 && corner.y() <= y2) {
                found << word.Text;
            }
        }
        return found;
    }
};

// Example B of 令和8年分 (8 pt figures: a digit is 1.43 mm wide; the cells of an amount at x + 1.5, + 10.5 and
// + 19.5 in the main row, x + 4.5 and + 13.5 for 配偶者控除, x + 4, + 9.5 and + 24.5 in the insurance rows).
const std::initializer_list<TExpectedWord> ExampleBFigures = {
    {"5", 48.86, AmountRow},   {"500", 55, AmountRow},   {"000", 64, AmountRow},     // 支払金額
    {"3", 73.86, AmountRow},   {"960", 80, AmountRow},   {"000", 89, AmountRow},     // 給与所得控除後の金額
    {"2", 97.86, AmountRow},   {"850", 104, AmountRow},  {"000", 113, AmountRow},    // 所得控除の額の合計額
    {"56", 128.93, AmountRow}, {"600", 136.5, AmountRow},                            // 源泉徴収税額
    {"○", 23.5, 65},           {"1", 65, 65},                                        // spouse, 特定扶養 1 人
    {"380", 45, 65},           {"000", 54.5, 65},                                    // 配偶者控除
    {"800", 30.5, 76},         {"000", 45.5, 76},                                    // 社会保険料等
    {"1,", 27.86, 82.8},       {"040", 30.5, 82.8},      {"000", 45.5, 82.8},        // 基礎控除の額
};

TEST_F(SlipLayoutTest, ExampleBFiguresInTheirBoxesOnBothHalves) {
    OpenSlipYear(QStringLiteral("令和"), 8);
    PutExampleB(1, QStringLiteral("山田太郎"));
    const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
    ASSERT_EQ(pdf.Pages.size(), 1);
    EXPECT_NEAR(pdf.Pages[0].WidthMm, 297, 1);
    ExpectWords(pdf, ExampleBFigures, LeftHalf);
    ExpectWords(pdf, ExampleBFigures, RightHalf);
    ExpectWords(pdf, {{"給与所得の源泉徴収票", 75, 17}, {"山田太郎", 98, 39}, {"基礎控除の額", 28, 80}}, LeftHalf);
    ExpectWords(pdf, {{"給与所得の源泉徴収票", 75, 17}, {"山田太郎", 98, 39}}, RightHalf);
    // 令和8年分 has 特定親族特別控除 and ひとり親; 寡夫 is gone.
    EXPECT_FALSE(pdf.Find(QStringLiteral("特定親族特別控除の額")).isEmpty());
    EXPECT_EQ(pdf.Find(QStringLiteral("ひ")).size(), 2);
    EXPECT_TRUE(pdf.Find(QStringLiteral("夫")).isEmpty());
}

TEST_F(SlipLayoutTest, IndividualNumbersOnlyOnTheTaxOfficeCopy) {
    OpenSlipYear(QStringLiteral("令和"), 8);
    PutExampleB(1, QStringLiteral("山田太郎"));
    const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
    // Recipient 123456789012 at x 105 + 3.3 k, the spouse 210987654321 at 36.5 + 3.25 k, the payer's corporate
    // number 1234567890123 at 43 + 3.2 k.
    ExpectWords(pdf, {{"1", 105, 26.5}, {"2", 108.3, 26.5}, {"2", 141.3, 26.5},
                      {"2", 36.5, 119}, {"1", 72.25, 119},
                      {"1", 43, 182}, {"3", 81.4, 182}}, RightHalf);
    // The employee's copy: none of the three rows holds a digit.
    EXPECT_EQ(WordsIn(pdf, 0, 25.5, 148.5, 27.5), QStringList());
    EXPECT_EQ(WordsIn(pdf, 20, 118.5, 90, 120), QStringList());
    EXPECT_EQ(WordsIn(pdf, 30, 181.5, 140, 183), QStringList());
}

TEST_F(SlipLayoutTest, PaymentReportHasTwoMunicipalCopies) {
    OpenSlipYear(QStringLiteral("令和"), 8);
    PutExampleB(1, QStringLiteral("山田太郎"));
    const TPdfText pdf = Print(spkPaymentReport, true, {{1, 0}});
    ASSERT_EQ(pdf.Pages.size(), 1);
    for (double origin : {LeftHalf, RightHalf}) {
        ExpectWords(pdf, ExampleBFigures, origin);
        // The following year circled, and the recipient's number, open on the municipal copies.
        ExpectWords(pdf, {{"9", 17, 22}, {"1", 105, 26.5}}, origin);
    }
    EXPECT_TRUE(pdf.Find(QStringLiteral("給与所得の源泉徴収票")).isEmpty());
}

TEST_F(SlipLayoutTest, NotAdjustedEmployeeShowsTheTaxWithheldAndNoDeductions) {
    OpenSlipYear(QStringLiteral("令和"), 8);
    PutOtsuEmployee(2, QStringLiteral("乙野次郎"));
    const TPdfText pdf = Print(spkGensenSlip, true, {{2, 0}});
    ExpectWords(pdf, {{"1", 48.86, AmountRow}, {"200", 55, AmountRow}, {"45", 128.93, AmountRow},
                      {"900", 136.5, AmountRow}}, LeftHalf);
    // 給与所得控除後の金額, 所得控除の額の合計額 and 基礎控除の額 stay blank.
    EXPECT_EQ(WordsIn(pdf, 66 + LeftHalf, 48.5, 118 + LeftHalf, 51), QStringList());
    EXPECT_EQ(WordsIn(pdf, 22 + LeftHalf, 82, 50 + LeftHalf, 84), QStringList());
    // No refund notice: the employee is left out by name.
    QStringList leftOut;
    EXPECT_EQ(KanpukinSlots({2}, true, &leftOut), QList<int>());
    EXPECT_EQ(leftOut, QStringList{QStringLiteral("乙野次郎")});
}

TEST_F(SlipLayoutTest, YearsUpToReiwaGannenPrintTheFormWithoutTheAddedBoxes) {
    OpenSlipYear(QStringLiteral("平成"), 31);
    PutExampleB(1, QStringLiteral("山田太郎"));
    const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
    ExpectWords(pdf, {{"令和元年分", 46, 17}, {"摘要)", 21.5 + 5 / 2.8 / 2, 80}}, LeftHalf);
    EXPECT_TRUE(pdf.Find(QStringLiteral("基礎控除の額")).isEmpty());
    EXPECT_TRUE(pdf.Find(QStringLiteral("所得金額調整控除額")).isEmpty());
    EXPECT_TRUE(pdf.Find(QStringLiteral("特定親族特別控除の額")).isEmpty());
    EXPECT_TRUE(pdf.Find(QStringLiteral("ひ")).isEmpty());
    EXPECT_EQ(pdf.Find(QStringLiteral("夫")).size(), 2);
    // 基礎控除の額 of the record is not printed anywhere.
    EXPECT_EQ(WordsIn(pdf, 20 + LeftHalf, 82, 50 + LeftHalf, 84), QStringList());
}

TEST_F(SlipLayoutTest, Reiwa2HasTheDeductionRowWithoutTheSpecificRelativeBox) {
    OpenSlipYear(QStringLiteral("令和"), 2);
    PutExampleB(1, QStringLiteral("山田太郎"));
    WithholdingRecords[1].SpecificRelativeDeduction = 200'000;
    WithholdingRecords[1].IncomeAdjustmentDeduction = 150'000;
    const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
    ExpectWords(pdf, {{"所得金額調整控除額", 59, 80}, {"150", 61, 82.8}}, LeftHalf);
    EXPECT_TRUE(pdf.Find(QStringLiteral("特定親族特別控除の額")).isEmpty());
    EXPECT_TRUE(pdf.Find(QStringLiteral("200")).isEmpty());
}

// The two residence-start dates of the housing-loan rows with their era names, 6 pt: 令和 (index 5) and 平成.
TEST_F(SlipLayoutTest, ResidenceStartDatesPrintTheirEraNames) {
    OpenSlipYear(QStringLiteral("令和"), 8);
    PutExampleB(1, QStringLiteral("山田太郎"));
    WithholdingRecords[1].MoveInDate[1] = {eiNewEra, 3, 5, 10};
    WithholdingRecords[1].MoveInDate[2] = {eiHeisei, 30, 12, 1};
    const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
    const double digit = 6 / 2.8 / 2;
    for (double origin : {LeftHalf, RightHalf}) {
        ExpectWords(pdf, {{"令和", 64, 104}, {"3", 64 + 5 * digit, 104}, {"5", 75 + digit, 104}, {"10", 81, 104},
                          {"平成30", 64, 109}, {"12", 75, 109}, {"1", 81 + digit, 109}}, origin);
    }
}

// The 住宅借入金等特別控除区分 (6 pt, one character at x 102): 「増」 is on the form up to 令和7年分 only.
TEST_F(SlipLayoutTest, HousingLoanKindsOfTheYearsForm) {
    struct Case {
        int eraYear;
        bool renovationShown;
    };
    for (const Case& c : {Case{7, true}, Case{8, false}}) {
        SCOPED_TRACE(c.eraYear);
        OpenSlipYear(QStringLiteral("令和"), c.eraYear);
        PutExampleB(1, QStringLiteral("山田太郎"));
        WithholdingRecords[1].HousingLoanKind[1] = hkRenovation;
        WithholdingRecords[1].HousingLoanKind[2] = hkDisaster;
        const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
        EXPECT_EQ(pdf.Find(QStringLiteral("増")).size(), c.renovationShown ? 2 : 0);
        if (c.renovationShown) ExpectWords(pdf, {{"増", 102, 104}}, LeftHalf);
        ExpectWords(pdf, {{"震", 102, 109}}, LeftHalf);
        ExpectWords(pdf, {{"震", 102, 109}}, RightHalf);
    }
}

// The dark pixels of a column of the rendered page between two heights (millimetres).
int DarkPixels(const QImage& page, double xMm, double y1Mm, double y2Mm, bool column) {
    const double perMm = page.width() / (column ? 297.0 : 297.0);
    int dark = 0;
    for (double t = y1Mm; t <= y2Mm; t += 0.1) {
        for (int d = -2; d <= 2; ++d) {
            const int x = static_cast<int>((column ? xMm : t) * perMm) + (column ? d : 0);
            const int y = static_cast<int>((column ? t : xMm) * perMm) + (column ? 0 : d);
            if (x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 160) ++dark;
        }
    }
    return dark;
}

TEST_F(SlipLayoutTest, OldFourUpSheetWithAndWithoutCutLines) {
    OpenSlipYear(QStringLiteral("平成"), 27);
    PutOldRecord(1, QStringLiteral("古川三郎"), 3'000'000, 60'000, 50'000);
    for (bool printLine : {true, false}) {
        SCOPED_TRACE(printLine ? "PrintLine on" : "PrintLine off");
        QString path;
        const TPdfText pdf = Print(spkGensenSlip, false, {{1, 0}}, printLine, &path);
        ASSERT_EQ(pdf.Pages.size(), 1);
        EXPECT_EQ(pdf.Find(QStringLiteral("給与所得の源泉徴収票")).size(), 2);
        EXPECT_EQ(pdf.Find(QStringLiteral("古川三郎")).size(), 4);
        EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("平成27年分"), 58 - 18, 10.5));
        EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("平成27年分"), 58 - 18, 10.5 + 105));
        const QImage page = RenderPdfPage(path, 1, 150);
        ASSERT_FALSE(page.isNull());
        const int vertical = DarkPixels(page, 148.5, 12, 198, true);
        const int horizontal = DarkPixels(page, 105, 12, 285, false);
        if (printLine) {
            EXPECT_GT(vertical, 100);
            EXPECT_GT(horizontal, 100);
        } else {
            EXPECT_EQ(vertical, 0);
            EXPECT_EQ(horizontal, 0);
        }
    }
}

TEST_F(SlipLayoutTest, RefundNoticesTwoPerB5Sheet) {
    OpenSlipYear(QStringLiteral("令和"), 8);
    PutExampleB(1, QStringLiteral("山田太郎"));
    PutExampleB(2, QStringLiteral("鈴木一郎"));
    PutExampleB(3, QStringLiteral("佐藤花子"));
    const QList<int> chosen = KanpukinSlots({1, 2, 3}, true, nullptr);
    ASSERT_EQ(SlipPageCount(spkKanpukin, static_cast<int>(chosen.size())), 2);
    const TPdfText pdf =
        Print(spkKanpukin, true, {SlipSheet(spkKanpukin, 1, chosen), SlipSheet(spkKanpukin, 2, chosen)});
    ASSERT_EQ(pdf.Pages.size(), 2);
    EXPECT_NEAR(pdf.Pages[0].WidthMm, 182, 1);
    EXPECT_NEAR(pdf.Pages[0].HeightMm, 257, 1);
    EXPECT_EQ(pdf.Find(QStringLiteral("還付金通知書"), 1).size(), 2);
    EXPECT_EQ(pdf.Find(QStringLiteral("還付金通知書"), 2).size(), 1);
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("鈴木一郎"), 55, 42 + 130));
    // 過不足税額: 56,600 − 72,000, a refund, with its minus sign ("    -15,400" at 10 pt: 1.79 mm a character).
    const double cell = 10 / 2.8 / 2;
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("-"), 128 + 4 * cell, 64));
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("15,"), 128 + 5 * cell, 64));
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("400"), 128 + 8 * cell, 64));
}

TEST(KanpukinFigures, DifferenceIsDeterminedTaxMinusTaxWithheld) {
    struct Case {
        int withheld, annualTax, difference;
    };
    const Case cases[] = {{72'000, 56'600, -15'400}, {30'000, 41'000, 11'000}, {0, 0, 0}};
    OpenSlipYear(QStringLiteral("令和"), 8);
    for (const Case& c : cases) {
        WithholdingRecords[5].TaxWithheld = c.withheld;
        WithholdingRecords[5].AnnualTax = c.annualTax;
        EXPECT_EQ(KanpukinFigures(5, true).Difference, c.difference);
        WithholdingRecordsOld[5].TaxWithheld = c.withheld;
        WithholdingRecordsOld[5].AnnualTax = c.annualTax;
        EXPECT_EQ(KanpukinFigures(5, false).Difference, c.difference);
    }
}

TEST(SlipPages, SheetsAndSlotsByKind) {
    const QList<int> chosen{4, 9, 2};
    EXPECT_EQ(SlipPageCount(spkGensenSlip, 3), 3);
    EXPECT_EQ(SlipPageCount(spkPaymentReport, 3), 3);
    EXPECT_EQ(SlipPageCount(spkKanpukin, 3), 2);
    EXPECT_EQ(SlipPageCount(spkKanpukin, 0), 0);
    EXPECT_EQ(SlipSheet(spkGensenSlip, 2, chosen).First, 9);
    EXPECT_EQ(SlipSheet(spkKanpukin, 1, chosen).Second, 9);
    EXPECT_EQ(SlipSheet(spkKanpukin, 2, chosen).First, 2);
    EXPECT_EQ(SlipSheet(spkKanpukin, 2, chosen).Second, 0);
    EXPECT_EQ(SlipPrinterSection(spkPaymentReport), QStringLiteral("PrintInfo5"));
}

}  // namespace
