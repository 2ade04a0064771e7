// The printed slips read back from PDF files: the figures of the current-format 源泉徴収票 in their boxes on
// both halves, the boxes added since 令和2年分, the payment report's two copies, an employee outside the
// adjustment, the individual numbers by copy, the old four-up sheet with and without cut lines, and the
// refund notices two to a sheet.

#include "yearend_print/slip_fixture.h"

#include "common/pdf_text.h"
#include "platform/core/era.h"
#include "print/core/printer.h"
#include "shared/core/period_data.h"
#include "yearend/core/adjustment_scope.h"
#include "yearend/core/entry_texts.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/yearend_calc.h"
#include "yearend_print/core/refund_notice.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <tuple>
#include <vector>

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

    // The words of a page (1 unless said) inside a box (millimetres of the paper).
    static QStringList WordsIn(const TPdfText& pdf, double x1, double y1, double x2, double y2, int page = 1) {
        QStringList found;
        for (const TPdfWord& word : pdf.Words) {
            const QPointF corner = word.Box.topLeft();
            if (word.Page == page && corner.x() >= x1 && corner.x() <= x2 && corner.y() >= y1 && corner.y() <= y2) {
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
    {"1,", 27.86, 82.3},       {"040", 30.5, 82.3},      {"000", 45.5, 82.3},        // 基礎控除の額
};

TEST_F(SlipLayoutTest, ExampleBFiguresInTheirBoxesOnBothHalves) {
    OpenSlipYear(QStringLiteral("令和"), 8);
    PutExampleB(1, QStringLiteral("山田太郎"));
    const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
    ASSERT_EQ(pdf.Pages.size(), 1);
    EXPECT_NEAR(pdf.Pages[0].WidthMm, 297, 1);
    ExpectWords(pdf, ExampleBFigures, LeftHalf);
    ExpectWords(pdf, ExampleBFigures, RightHalf);
    ExpectWords(pdf, {{"給与所得の源泉徴収票", 75, 17}, {"山田太郎", 98, 39}, {"基礎控除の額", 22, 79.8}}, LeftHalf);
    ExpectWords(pdf, {{"給与所得の源泉徴収票", 75, 17}, {"山田太郎", 98, 39}}, RightHalf);
    // 令和8年分 has 特定親族特別控除 and ひとり親; 寡夫 is gone.
    EXPECT_FALSE(pdf.Find(QStringLiteral("特定親族特別控除の額")).isEmpty());
    EXPECT_EQ(pdf.Find(QStringLiteral("ひ")).size(), 2);
    EXPECT_TRUE(pdf.Find(QStringLiteral("夫")).isEmpty());
}

// 平成30年分 and 令和元年分: 自動計算 counts the 配偶者控除 of a 控除対象配偶者 by the employee's 合計所得金額 in
// 所得控除の額の合計額, and the 源泉徴収票 and the 給与支払報告書 print that 配偶者控除 in 配偶者(特別)控除の額.
TEST_F(SlipLayoutTest, TheSpouseDeductionCountedIsPrintedFrom2018) {
    const struct {
        int eraYear;
        int pay;
        const char* spouse;          // thousands of 配偶者(特別)控除の額
        const char* deductionTotal;  // thousands of 所得控除の額の合計額, 基礎控除 380,000 with it
    } cases[] = {
        {30, 11'500'000, "260", "640"},  // 合計所得 9,300,000
        {31, 11'500'000, "260", "640"},
        {31, 5'000'000, "380", "760"},
    };
    for (const auto& c : cases) {
        for (int kind : {spkGensenSlip, spkPaymentReport}) {
            SCOPED_TRACE(testing::Message() << "平成" << c.eraYear << " pay " << c.pay << " kind " << kind);
            OpenSlipYear(QStringLiteral("平成"), c.eraYear);
            Employees[1].Name.setText(QStringLiteral("山田太郎"));
            WithholdingRecords[1].PayTotal = c.pay;
            WithholdingRecords[1].SpouseYes = true;
            CalcYearEndAdjustment(1);
            const TPdfText pdf = Print(kind, true, {{1, 0}});
            for (double origin : {LeftHalf, RightHalf}) {
                ExpectWords(pdf, {{c.spouse, 45, 65}, {"000", 54.5, 65}, {c.deductionTotal, 104, AmountRow},
                                  {"000", 113, AmountRow}}, origin);
            }
        }
    }
}

// The year's title on every print of it: the slip's title (12 pt, 2.14 mm a single-byte character, a year in
// figures between blanks), the payment report's circled following year and the refund notice's title (16 pt).
// The file of 平成31 and one of the new era's year 1 are both 令和元年分; after 令和31 comes 32.
TEST_F(SlipLayoutTest, TheYearsTitleOnTheSlipsAndTheRefundNotice) {
    const double slipChar = 12 / 2.8 / 2;
    const struct {
        const char* era;
        int year;
        std::vector<TExpectedWord> title;
        const char* following;
        const char* notice;  // after the refund notice's "("
    } cases[] = {
        {"平成", 31, {{"令和元年分", 46, 17}}, "2", "令和元年分"},
        {"令和", 1, {{"令和元年分", 46, 17}}, "2", "令和元年分"},
        {"平成", 30, {{"平成", 46, 17}, {"30", 46 + 5 * slipChar, 17}, {"年分", 46 + 8 * slipChar, 17}}, "31",
         "平成30年分"},
        {"令和", 31, {{"令和", 46, 17}, {"31", 46 + 5 * slipChar, 17}, {"年分", 46 + 8 * slipChar, 17}}, "32",
         "令和31年分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.era << c.year);
        OpenSlipYear(QString::fromUtf8(c.era), c.year);
        PutExampleB(1, QStringLiteral("山田太郎"));
        const TPdfText slip = Print(spkGensenSlip, true, {{1, 0}});
        for (const TExpectedWord& word : c.title) {
            EXPECT_TRUE(WordAt(slip, 1, QString::fromUtf8(word.Text), LeftHalf + word.X, word.Y)) << word.Text;
        }
        const TPdfText report = Print(spkPaymentReport, true, {{1, 0}});
        const double circled = std::strlen(c.following) == 1 ? 17 : 16;  // a single figure stands 1 mm in
        EXPECT_TRUE(WordAt(report, 1, QString::fromUtf8(c.following), LeftHalf + circled, 22));
        const TPdfText notice = Print(spkKanpukin, true, {{1, 0}});
        EXPECT_TRUE(WordAt(notice, 1, QStringLiteral("("), 95, 21));
        EXPECT_TRUE(WordAt(notice, 1, QString::fromUtf8(c.notice) + QStringLiteral(")"), 95 + 16 / 2.8 / 2, 21));
    }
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

// 源泉徴収税額 (mode 1 at 117): the millions at 118.5 ("%3d"), the thousands at 127.5 ("%3d", a two-digit figure
// from 128.93, "%.3d" from 127.5 when there are millions), the units at 136.5. 支払金額 (mode 1 at 44.5): the
// millions at 46, the thousands at 55, the units at 64.
constexpr double TaxMillions = 118.5;
constexpr double TaxThousands = 128.93;
constexpr double TaxUnits = 136.5;
constexpr double Digit = 8 / 2.8 / 2;  // one character at 8 pt

// In every year of the current format a record that the adjustment did not adjust (the 乙欄 rule, pay above
// 20,000,000, or not 計算済) shows the tax withheld as 源泉徴収税額 on the 源泉徴収票 and the 給与支払報告書, with
// the adjustment's boxes blank, and gets no refund notice; the calculation leaves the tax withheld in item 4.
// An adjusted record shows its annual tax and gets its notice.
TEST_F(SlipLayoutTest, RecordsNotAdjustedShowTheTaxWithheldInEveryYear) {
    // The calculation runs in every year; the slips print the years before and after the added row of 令和2年分.
    const struct {
        const char* era;
        int eraYear;
        bool printed;
    } years[] = {{"平成", 28, false}, {"平成", 30, false}, {"平成", 31, true}, {"令和", 2, false}, {"令和", 8, true}};
    const struct {
        const char* what;
        std::function<void(TWithholdingRecord&, TEmployeeRecord&)> put;
        bool calculate;  // 自動計算 runs on the record
        std::vector<TExpectedWord> pay, tax;
        bool adjusted;
    } cases[] = {
        {"adjusted", [](TWithholdingRecord&, TEmployeeRecord&) {}, false,
         {{"5", 48.86, AmountRow}, {"500", 55, AmountRow}},
         {{"56", TaxThousands, AmountRow}, {"600", TaxUnits, AmountRow}}, true},
        {"乙欄 at work",
         [](TWithholdingRecord& r, TEmployeeRecord&) {
             r.Person.Otsu = true;
             r.Status = wsUnprocessed;
         },
         true, {{"5", 48.86, AmountRow}, {"500", 55, AmountRow}},
         {{"72", TaxThousands, AmountRow}, {"000", TaxUnits, AmountRow}}, false},
        {"a leaver left 未処理",
         [](TWithholdingRecord& r, TEmployeeRecord&) {
             r.MidYearRetired = true;
             r.HireRetireDate = {8, 6, 30};
             r.AnnualTax = 0;
             r.Status = wsUnprocessed;
         },
         false, {{"5", 48.86, AmountRow}, {"500", 55, AmountRow}},
         {{"72", TaxThousands, AmountRow}, {"000", TaxUnits, AmountRow}}, false},
        {"pay 21,000,000",
         [](TWithholdingRecord& r, TEmployeeRecord&) {
             r.PayTotal = 21'000'000;
             r.TaxWithheld = 3'782'100;
         },
         true, {{"21", 46 + Digit, AmountRow}, {"000", 55, AmountRow}, {"000", 64, AmountRow}},
         {{"3", TaxMillions + 2 * Digit, AmountRow}, {"782", 127.5, AmountRow}, {"100", TaxUnits, AmountRow}}, false},
        {"pay 120,000,000",
         [](TWithholdingRecord& r, TEmployeeRecord&) {
             r.PayTotal = 120'000'000;
             r.TaxWithheld = 46'000'000;
         },
         true, {{"120", 46, AmountRow}, {"000", 55, AmountRow}, {"000", 64, AmountRow}},
         {{"46", TaxMillions + Digit, AmountRow}, {"000", 127.5, AmountRow}, {"000", TaxUnits, AmountRow}}, false},
    };
    // Each case is an employee of its own, on a sheet of its own: one print job per printed year and kind.
    for (const auto& year : years) {
        SCOPED_TRACE(std::string(year.era) + std::to_string(year.eraYear));
        OpenSlipYear(QString::fromUtf8(year.era), year.eraYear);
        QList<TSlipSheet> sheets;
        for (int slot = 1; slot <= static_cast<int>(std::size(cases)); ++slot) {
            const auto& c = cases[slot - 1];
            SCOPED_TRACE(c.what);
            PutExampleB(slot, QStringLiteral("山田太郎"));
            Employees[slot].Status = 1;
            TWithholdingRecord& r = WithholdingRecords[slot];
            c.put(r, Employees[slot]);
            if (c.calculate) {
                CalcYearEndAdjustment(slot);
                EXPECT_EQ(r.AnnualTax, r.TaxWithheld);
            }
            sheets.append({slot, 0});
            QStringList leftOut;
            EXPECT_EQ(KanpukinSlots({slot}, true, &leftOut), c.adjusted ? QList<int>{slot} : QList<int>());
            EXPECT_EQ(leftOut, c.adjusted ? QStringList() : QStringList{QStringLiteral("山田太郎")});
        }
        if (!year.printed) continue;
        for (int kind : {spkGensenSlip, spkPaymentReport}) {
            const TPdfText pdf = Print(kind, true, sheets);
            ASSERT_EQ(pdf.Pages.size(), sheets.size());
            for (int page = 1; page <= sheets.size(); ++page) {
                const auto& c = cases[page - 1];
                for (double origin : {LeftHalf, RightHalf}) {
                    for (const auto* words : {&c.pay, &c.tax}) {
                        for (const TExpectedWord& word : *words) {
                            EXPECT_TRUE(WordAt(pdf, page, QString::fromUtf8(word.Text), origin + word.X, word.Y))
                                << c.what << " " << kind << " " << origin << " " << word.Text;
                        }
                    }
                    // 給与所得控除後の金額 and 所得控除の額の合計額.
                    EXPECT_EQ(WordsIn(pdf, 66 + origin, 48.5, 112 + origin, 51, page).isEmpty(), !c.adjusted)
                        << c.what << " " << kind;
                }
            }
        }
    }
}

// 住宅借入金等特別控除の額 (mode 3 at 113, 8 pt: thousands at 122.5, units at 137.5) prints the credit the
// adjustment used, and 住宅借入金等特別控除可能額 (width 11 at 39.5, 6 pt) the whole credit when the tax could
// not take all of it, on the 源泉徴収票 and the 給与支払報告書 of every year of this layout. Pay 3,000,000 and
// social insurance 430,000 give a tax of 27,500 before the credit in 令和8年分, 55,500 before 令和2年分.
TEST_F(SlipLayoutTest, HousingLoanCreditUsedAndTheWholeCreditAsAvailable) {
    constexpr double CreditRow = 76;
    constexpr double AvailableX = 39.5 + 4 * 6 / 2.8 / 2;  // "200,000" right-aligned in 11 characters at 6 pt
    const struct {
        const char* era;
        int eraYear;
        QList<int> kinds;
        const char* usedThousands;
    } years[] = {
        {"令和", 8, {spkGensenSlip, spkPaymentReport}, "27"},
        {"平成", 31, {spkGensenSlip}, "55"},
        {"平成", 28, {spkGensenSlip}, "55"},
    };
    for (const auto& year : years) {
        SCOPED_TRACE(std::string(year.era) + std::to_string(year.eraYear));
        OpenSlipYear(QString::fromUtf8(year.era), year.eraYear);
        // Slot 1: a credit of 200,000, above the tax; slot 2: 20,000, which the tax takes whole.
        for (const auto& [slot, credit] : {std::pair{1, 200'000}, std::pair{2, 20'000}}) {
            Employees[slot].Name.setText(QStringLiteral("住田一郎"));
            Employees[slot].Status = 1;
            TWithholdingRecord& r = WithholdingRecords[slot];
            r.PayTotal = 3'000'000;
            r.SocialInsurance = 430'000;
            r.TaxWithheld = 60'000;
            r.HousingLoanCredit = credit;
            CalcYearEndAdjustment(slot);
            CalcYearEndAdjustment(slot);  // a second 自動計算 changes nothing
        }
        for (int kind : year.kinds) {
            const TPdfText pdf = Print(kind, true, {{1, 0}, {2, 0}});
            for (double origin : {LeftHalf, RightHalf}) {
                EXPECT_TRUE(WordAt(pdf, 1, QString::fromUtf8(year.usedThousands), origin + 122.5 + Digit, CreditRow));
                EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("500"), origin + 137.5, CreditRow));
                EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("200,"), origin + AvailableX, 109));
                EXPECT_TRUE(WordAt(pdf, 2, QStringLiteral("20"), origin + 122.5 + Digit, CreditRow));
                EXPECT_TRUE(WordAt(pdf, 2, QStringLiteral("000"), origin + 137.5, CreditRow));
                EXPECT_EQ(WordsIn(pdf, origin + 39, 108, origin + 53, 111, 2), QStringList()) << "no 可能額";
            }
            EXPECT_TRUE(pdf.Find(QStringLiteral("200"), 1).isEmpty()) << "the typed credit is not printed whole";
        }
    }
}

// The old four-up sheet (平成27年分 and before) has no 可能額 box: its 住宅借入金等特別控除の額 prints the credit
// the adjustment used (a tax of 54,500 before a credit of 100,000) on all four copies.
TEST_F(SlipLayoutTest, OldFormPrintsTheHousingLoanCreditUsed) {
    OpenSlipYear(QStringLiteral("平成"), 27);
    PutOldRecord(1, QStringLiteral("古川三郎"), 3'000'000, 60'000, 0);
    TWithholdingRecordOld& r = WithholdingRecordsOld[1];
    r.SocialInsurance = 450'000;
    r.HousingLoanCredit = 100'000;
    CalcYearEndAdjustmentOld(1);
    const QString page = Print(spkGensenSlip, false, {{1, 0}}).PageText(1);
    EXPECT_EQ(page.count(QStringLiteral("54, 500")), 4);
    EXPECT_FALSE(page.contains(QStringLiteral("100, 000")));
}

// The old four-up form prints its four amounts whatever the status and the 乙欄 mark say, and every record
// gets its refund notice.
TEST_F(SlipLayoutTest, OldFormPrintsItsFourAmountsForEveryRecord) {
    OpenSlipYear(QStringLiteral("平成"), 27);
    PutOldRecord(1, QStringLiteral("古川三郎"), 3'000'000, 60'000, 50'000);
    TWithholdingRecordOld& r = WithholdingRecordsOld[1];
    r.PayAfterDeduction = 1'920'000;
    r.DeductionTotal = 830'000;
    r.Person.Otsu = true;
    r.Status = wsNotAdjusted;
    const TPdfText pdf = Print(spkGensenSlip, false, {{1, 0}});
    // The reading splits an amount after its commas.
    const QString page = pdf.PageText(1);
    for (const char* amount : {"3, 000, 000", "1, 920, 000", "830, 000", "50, 000"}) {
        EXPECT_EQ(page.count(QString::fromUtf8(amount)), 4) << amount;
    }
    EXPECT_FALSE(page.contains(QStringLiteral("60, 000")));
    EXPECT_EQ(KanpukinSlots({1}, false, nullptr), QList<int>{1});
}

// From 令和2年分 the marks of 寡婦, ひとり親 and 勤労学生 show what the adjustment granted: the income limits of
// the year (令和8年分: 5,000,000 for both widows, 890,000 for 勤労学生) on 合計所得金額; a record left out of the
// adjustment shows them as declared.
TEST_F(SlipLayoutTest, PersonMarksShowWhatWasGranted) {
    constexpr double Widow = 59.2, SingleParent = 64.4, WorkingStudent = 74.8;
    const struct {
        const char* what;
        std::function<void(TWithholdingRecord&)> put;
        std::vector<double> marks;
    } cases[] = {
        {"寡婦 within the limit", [](TWithholdingRecord& r) { r.Person.WidowGeneral = true; r.PayAfterDeduction = 5'000'000; },
         {Widow}},
        {"寡婦 above the limit", [](TWithholdingRecord& r) { r.Person.WidowGeneral = true; r.PayAfterDeduction = 5'000'001; },
         {}},
        {"ひとり親 above the limit with other income",
         [](TWithholdingRecord& r) { r.Person.Widower = true; r.OtherIncome = 1'100'000; }, {}},
        {"ひとり親 within the limit", [](TWithholdingRecord& r) { r.Person.WidowSpecial = true; }, {SingleParent}},
        {"勤労学生 within the limit",
         [](TWithholdingRecord& r) { r.Person.WorkingStudent = true; r.PayAfterDeduction = 890'000; }, {WorkingStudent}},
        {"勤労学生 above the limit",
         [](TWithholdingRecord& r) { r.Person.WorkingStudent = true; r.PayAfterDeduction = 890'001; }, {}},
        {"not adjusted: as declared",
         [](TWithholdingRecord& r) {
             r.Person.WidowGeneral = r.Person.WorkingStudent = true;
             r.PayAfterDeduction = 6'000'000;
             r.Status = wsUnprocessed;
         },
         {Widow, WorkingStudent}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenSlipYear(QStringLiteral("令和"), 8);
        PutExampleB(1, QStringLiteral("山田太郎"));
        c.put(WithholdingRecords[1]);
        const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
        std::vector<double> shown;
        for (const TPdfWord& word : pdf.Find(QStringLiteral("○"), 1)) {
            const double x = word.Box.left() - LeftHalf;
            if (std::abs(word.Box.top() - 175.5) < 0.5 && x > 55 && x < 78) shown.push_back(std::round(x * 10) / 10);
        }
        EXPECT_EQ(shown, c.marks);
    }
}

// From 令和2年分 the box of item 2 holds the amount after 所得金額調整控除, and says so.
TEST_F(SlipLayoutTest, CaptionOfItemTwoFromReiwa2) {
    const QString adjusted = QStringLiteral("給与所得控除後の金額（調整控除後）");
    for (const auto& [eraYear, era, fromReiwa2] : {std::tuple{2, "令和", true}, std::tuple{31, "平成", false}}) {
        OpenSlipYear(QString::fromUtf8(era), eraYear);
        PutExampleB(1, QStringLiteral("山田太郎"));
        const TPdfText pdf = Print(spkGensenSlip, true, {{1, 0}});
        EXPECT_EQ(pdf.Find(adjusted).size(), fromReiwa2 ? 2 : 0) << eraYear;
        EXPECT_EQ(pdf.Find(QStringLiteral("給与所得控除後の金額")).size(), fromReiwa2 ? 0 : 2) << eraYear;
        for (const TPdfWord& word : pdf.Find(adjusted)) {
            EXPECT_GE(word.Box.left(), 70.5 + LeftHalf);  // inside its box, 70.5 to 95.5
            EXPECT_LE(word.Box.right(), 95.5 + RightHalf);
        }
    }
}

// Nothing printed overlaps: the largest amount each box holds (eight digits where the box has a millions cell,
// six in 配偶者(特別)控除の額) and five full 摘要 lines, read back against the form printed without figures.
TEST_F(SlipLayoutTest, LargestFiguresAndFiveSummaryLinesOverlapNoCaption) {
    for (int eraYear : {2, 8}) {
        SCOPED_TRACE(eraYear);
        OpenSlipYear(QStringLiteral("令和"), eraYear);
        PutExampleB(1, QStringLiteral("山田太郎"));
        Employees[2].Name.setText(QStringLiteral("山田太郎"));
        const TPdfText form = Print(spkGensenSlip, true, {{2, 0}});

        TWithholdingRecord& r = WithholdingRecords[1];
        for (int32_t* amount : {&r.PayTotal, &r.PayAfterDeduction, &r.DeductionTotal, &r.AnnualTax,
                                &r.SocialInsurance, &r.SmallBusinessMutualAid, &r.LifeInsuranceDeduction,
                                &r.EarthquakeInsuranceDeduction, &r.HousingLoanCredit, &r.BasicDeduction,
                                &r.IncomeAdjustmentDeduction, &r.SpecificRelativeDeduction}) {
            *amount = 99'999'999;
        }
        r.SocialInsurance = 49'999'999;  // 社会保険料等 prints with 小規模企業共済等掛金 added
        r.SmallBusinessMutualAid = 50'000'000;
        r.SpouseDeduction = 999'999;
        const QString line = QString(42, QChar(0x6458)) + QLatin1Char('9');  // 85 bytes of 摘
        for (int i = 1; i <= 5; ++i) r.Summary[i].setText(line);
        const TPdfText filled = Print(spkGensenSlip, true, {{1, 0}});

        auto isOfTheForm = [&form](const TPdfWord& word) {
            for (const TPdfWord& printed : form.Words) {
                if (printed.Text == word.Text && (printed.Box.topLeft() - word.Box.topLeft()).manhattanLength() < 0.05) {
                    return true;
                }
            }
            return false;
        };
        // The 内 of 社会保険料等 stands on the line of its row's 千 and 円, as the form has always placed it.
        auto isOnTheInnerLine = [](const TPdfWord& word) { return std::abs(word.Box.top() - 73.5) < 0.3; };
        QList<TPdfWord> figures;
        for (const TPdfWord& word : filled.Words) {
            if (!isOfTheForm(word) && !isOnTheInnerLine(word)) figures.append(word);
        }
        ASSERT_GE(figures.size(), 20);
        // Boxes that meet at an edge do not overlap; a sliver of 0.05 mm is the reading's rounding.
        auto overlap = [](const QRectF& a, const QRectF& b) {
            return a.adjusted(0.05, 0.05, -0.05, -0.05).intersects(b.adjusted(0.05, 0.05, -0.05, -0.05));
        };
        auto where = [](const TPdfWord& word) {
            return QStringLiteral("%1 (%2, %3)-(%4, %5)")
                .arg(word.Text)
                .arg(word.Box.left(), 0, 'f', 2)
                .arg(word.Box.top(), 0, 'f', 2)
                .arg(word.Box.right(), 0, 'f', 2)
                .arg(word.Box.bottom(), 0, 'f', 2)
                .toStdString();
        };
        // The empty record's own figures (its 0 amounts, the payer's numbers) are no captions.
        QList<TPdfWord> captions;
        for (const TPdfWord& word : form.Words) {
            if (!word.Text.contains(QRegularExpression(QStringLiteral("^[-0-9,]+$")))) captions.append(word);
        }
        for (const TPdfWord& figure : figures) {
            for (const TPdfWord& caption : captions) {
                EXPECT_FALSE(overlap(figure.Box, caption.Box)) << where(figure) << " over " << where(caption);
            }
        }
        const QList<TPdfWord> summary = filled.Find(line);
        ASSERT_EQ(summary.size(), 10);
        for (int i = 0; i < summary.size(); ++i) {
            for (int j = i + 1; j < summary.size(); ++j) {
                EXPECT_FALSE(overlap(summary[i].Box, summary[j].Box)) << where(summary[i]) << " over " << where(summary[j]);
            }
        }
    }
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
    ExpectWords(pdf, {{"所得金額調整控除額", 52.8, 79.8}, {"150", 61, 82.3}}, LeftHalf);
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
        int withheld, annualTax;
        int64_t difference;
    };
    const Case cases[] = {{72'000, 56'600, -15'400}, {30'000, 41'000, 11'000}, {0, 0, 0},
                          {2'000'000'000, -2'000'000'000, -4'000'000'000}};  // a damaged file's figures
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
