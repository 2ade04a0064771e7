// Payslips printed to PDF and read back: where the name, the amounts and the frame stand in both layouts on
// the pre-printed forms and on plain paper, one or two a sheet, the year-to-date sums, the comment, and the
// layout rules of the rows and cells.

#include "payroll_print/core/payslip_painter.h"
#include "payroll_print/ui/fm_inji.h"

#include "common/pdf_text.h"
#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "payslip_support.h"
#include "shared/core/common_settings.h"
#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One character of 10 pt (GB1150) and of 9 pt (GB1172 cells): half of the cell height.
constexpr double Pitch10 = 10 / 2.8 / 2;
constexpr double Pitch9 = 9 / 2.8 / 2;

// Where an amount printed at x in ten characters starts: after its leading blanks.
double AmountX(double x, int amount, double pitch) {
    return x + (10 - Yen(amount).size()) * pitch;
}

class PayslipTest : public ::testing::Test {
protected:
    // Prints the payslips of the chosen on the form type into a PDF and reads it back.
    TPdfText Print(int formType, const QList<int>& chosen) {
        Settings.FormType = formType;
        TfmInji dialog;
        dialog.EmployeeListSelection = [chosen] { return chosen; };
        dialog.Tag = 299;
        dialog.setWindowTitle(QStringLiteral("給与明細書"));
        dialog.FormShow();
        dialog.cbFormType->setCurrentIndex(formType);
        dialog.cbFormTypeChange();
        const QString path = month.PdfPath(QStringLiteral("slips%1.pdf").arg(formType));
        ScriptedFiles files;
        files.answer(path);
        EXPECT_TRUE(dialog.btPrintClick());
        return ReadPdfText(path);
    }

    TFiveEmployeeMonth month;
};

TEST_F(PayslipTest, NameAndAmountsStandWhereTheFormHasThem) {
    struct Case {
        int formType;
        double paperWidth, paperHeight;
        double originX, originY;
    };
    const Case cases[] = {
        {0, 210, 297, 0, -0.5}, {1, 257, 182, 23, 17}, {2, 210, 297, 0, -0.5}, {3, 210, 297, 0, -0.5},
        {4, 210, 297, 0, -0.5}, {5, 257, 182, 23, 17}, {6, 210, 297, 0, -0.5}, {7, 210, 297, 0, -0.5},
    };
    const TExpectedSlip& slip = ExpectedSlips()[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formType);
        const TPdfText pdf = Print(c.formType, {1});
        ASSERT_EQ(pdf.Pages.size(), 1);
        EXPECT_NEAR(pdf.Pages[0].WidthMm, c.paperWidth, 0.5);
        EXPECT_NEAR(pdf.Pages[0].HeightMm, c.paperHeight, 0.5);
        const double ox = c.originX;
        const double oy = c.originY;
        const bool plainPaper = c.formType != 0 && c.formType != 4;
        if (c.formType < 4) {
            EXPECT_TRUE(WordAt(pdf, 1, QString::fromUtf8(slip.Name), ox + 40, oy + 25));
            EXPECT_TRUE(WordAt(pdf, 1, Yen(slip.NetPay), ox + AmountX(181.5, slip.NetPay, Pitch10), oy + 79));
            EXPECT_TRUE(WordAt(pdf, 1, Yen(slip.BasicPay), ox + AmountX(84.5, slip.BasicPay, Pitch10), oy + 54));
            EXPECT_TRUE(WordAt(pdf, 1, Yen(slip.IncomeTax), ox + AmountX(133, slip.IncomeTax, Pitch10), oy + 54 + 4.27 * 8));
            EXPECT_TRUE(WordAt(pdf, 1, Yen(slip.Total), ox + AmountX(84.5, slip.Total, Pitch10), oy + 134));
            EXPECT_EQ(WordAt(pdf, 1, QStringLiteral("明細書"), ox + 86, oy + 13), plainPaper);
            EXPECT_EQ(WordAt(pdf, 1, QStringLiteral("差引支給額"), ox + 157, oy + 79), plainPaper);
        } else {
            EXPECT_TRUE(WordAt(pdf, 1, QString::fromUtf8(slip.Name), ox + 25, oy + 24));
            EXPECT_TRUE(WordAt(pdf, 1, Yen(slip.NetPay), ox + AmountX(185.3, slip.NetPay, Pitch9), oy + 125.5));
            EXPECT_TRUE(WordAt(pdf, 1, Yen(slip.BasicPay), ox + AmountX(20.5, slip.BasicPay, Pitch9), oy + 49.7));
            EXPECT_TRUE(WordAt(pdf, 1, Yen(slip.IncomeTax), ox + AmountX(20.5, slip.IncomeTax, Pitch9), oy + 96));
            EXPECT_TRUE(WordAt(pdf, 1, Yen(slip.Total), ox + AmountX(185.3, slip.Total, Pitch9), oy + 66.5));
            EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("差引支給額"), ox + 181.8, oy + 121.3));  // on every form type
            EXPECT_EQ(WordAt(pdf, 1, QStringLiteral("支給日"), ox + 112, oy + 37), plainPaper);
        }
    }
}

TEST_F(PayslipTest, TwoASheetPutsTheSecondPayslipAtItsOrigin) {
    for (int formType : {3, 7}) {
        SCOPED_TRACE(formType);
        const double nameX = formType == 3 ? 40 : 25;
        const double nameY = (formType == 3 ? 25 : 24) - 0.5;
        const TPdfText pdf = Print(formType, {1, 2, 3});
        ASSERT_EQ(pdf.Pages.size(), 2);
        EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("青木一郎"), nameX, nameY));
        EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("井上二郎"), nameX, nameY + 148.5));
        EXPECT_TRUE(WordAt(pdf, 2, QStringLiteral("上田三郎"), nameX, nameY));
        EXPECT_EQ(pdf.Find(QStringLiteral("井上二郎"), 2).size(), 0);
    }
}

TEST_F(PayslipTest, PagesForTheChosenEmployees) {
    struct Case {
        int formType;
        QList<int> chosen;
        int pages;
    };
    const Case cases[] = {
        {3, {1, 2, 3}, 2}, {2, {1, 2, 3}, 3}, {7, {1, 2, 3, 4, 5}, 3}, {5, {4, 5}, 2}, {0, {2}, 1}, {4, {1, 2, 3, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formType);
        const TPdfText pdf = Print(c.formType, c.chosen);
        EXPECT_EQ(pdf.Pages.size(), c.pages);
        for (int slot : c.chosen) {
            EXPECT_EQ(pdf.Find(QString::fromUtf8(ExpectedSlips()[slot - 1].Name)).size(), 1) << slot;
        }
    }
}

TEST_F(PayslipTest, PaymentMethodBoxByFormAndPayMethod) {
    const TExpectedSlip& cash = ExpectedSlips()[1];
    const TExpectedSlip& transfer = ExpectedSlips()[0];
    const double y = -0.5;
    const double cashX = AmountX(181.5, cash.NetPay, Pitch10);
    // The pre-printed form: a cash payment shows the net pay once more, in the cash box only.
    TPdfText pdf = Print(0, {2, 1});
    EXPECT_TRUE(WordAt(pdf, 1, Yen(cash.NetPay), cashX, y + 109.5));
    EXPECT_FALSE(WordAt(pdf, 1, Yen(cash.NetPay), cashX, y + 90));
    EXPECT_EQ(pdf.Find(QStringLiteral("現金支給")).size(), 0);
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("振込支給"), 155, y + 148.5 + 90));
    EXPECT_TRUE(WordAt(pdf, 1, Yen(transfer.NetPay), AmountX(181.5, transfer.NetPay, Pitch10), y + 148.5 + 103));
    // Plain paper says which payment it is.
    pdf = Print(2, {2});
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("現金支給"), 155, y + 90));
    EXPECT_TRUE(WordAt(pdf, 1, Yen(cash.NetPay), cashX, y + 90));
    EXPECT_TRUE(WordAt(pdf, 1, Yen(cash.NetPay), cashX, y + 103));
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("現"), 166, y + 85.5));  // the box's caption "現 金 支 給 額"
}

TEST_F(PayslipTest, YearToDateSumsOfTheEarlierPeriodsAndTheOpenMonth) {
    TPdfText pdf = Print(3, {1});
    const double y = -0.5;
    EXPECT_TRUE(WordAt(pdf, 1, Yen(YearToDateTaxable), AmountX(181.5, YearToDateTaxable, Pitch10), y + 124.5));
    EXPECT_TRUE(WordAt(pdf, 1, Yen(YearToDateSocial), AmountX(181.5, YearToDateSocial, Pitch10), y + 129.2));
    EXPECT_TRUE(WordAt(pdf, 1, Yen(YearToDateTax), AmountX(181.5, YearToDateTax, Pitch10), y + 134));

    // Without the option the box stays empty; on plain paper its frame is still drawn.
    Settings.PrnRuikei = false;
    pdf = Print(3, {1});
    EXPECT_EQ(pdf.Find(Yen(YearToDateTaxable)).size(), 0);
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("累"), 155, y + 127.2));
}

// A word of a payslip job as the fixture holds it: the form type, the page, the box in millimetres and the text.
QString WordLine(int formType, const TPdfWord& word) {
    const QRectF& b = word.Box;
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7")
        .arg(formType)
        .arg(word.Page)
        .arg(b.left(), 0, 'f', 3)
        .arg(b.top(), 0, 'f', 3)
        .arg(b.right(), 0, 'f', 3)
        .arg(b.bottom(), 0, 'f', 3)
        .arg(word.Text);
}

// The words of the five employees' payslips in both layouts on plain paper, two a sheet with the year-to-date
// box, read back at the places recorded from the engine that drew each character on its own (within 0.1 mm).
TEST_F(PayslipTest, EveryWordStandsWhereTheRecordedJobHadIt) {
    QStringList printed;
    for (const int formType : {3, 7}) {
        for (const TPdfWord& word : Print(formType, {1, 2, 3, 4, 5}).Words) printed << WordLine(formType, word);
    }
    QFile file(QStringLiteral(TAVENOR_TEST_FIXTURES "payslip_words.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList recorded = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(printed.size(), recorded.size());
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        const QStringList want = recorded[i].split(QLatin1Char('\t'));
        const QStringList got = printed[i].split(QLatin1Char('\t'));
        SCOPED_TRACE(recorded[i].toStdString());
        ASSERT_EQ(got.size(), 7);
        EXPECT_EQ(got[0], want[0]);  // form type
        EXPECT_EQ(got[1], want[1]);  // page
        EXPECT_EQ(got[6], want[6]);  // text
        for (int k = 2; k <= 5; ++k) EXPECT_NEAR(got[k].toDouble(), want[k].toDouble(), 0.1) << printed[i].toStdString();
    }
}

TEST_F(PayslipTest, YearToDateNeedsTheYearlyFile) {
    QFile::remove(CurrentSel.Path);
    Settings.FormType = 3;
    TfmInji dialog;
    dialog.EmployeeListSelection = [] { return QList<int>{1}; };
    dialog.Tag = 299;
    dialog.FormShow();
    const QString path = month.PdfPath(QStringLiteral("missing.pdf"));
    ScriptedFiles files;
    files.answer(path);
    ScriptedMessages messages({mrOk});
    EXPECT_FALSE(dialog.btPrintClick());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(path));  // the job was dropped
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(PayslipTest, EveryLineOfALongRemarkIsPrinted) {
    Employees[1].Remarks.setText(QStringLiteral("備考1\r\n備考2\r\n備考3\r\n備考4\r\n備考5\r\n備考6\r\n備考7"));
    Settings.FormType = 3;
    TfmInji dialog;
    dialog.EmployeeListSelection = [] { return QList<int>{1}; };
    dialog.Tag = 299;
    dialog.FormShow();
    dialog.cbBikoPrn->setChecked(true);
    const QString path = month.PdfPath(QStringLiteral("remarks.pdf"));
    ScriptedFiles files;
    files.answer(path);
    ASSERT_TRUE(dialog.btPrintClick());
    const TPdfText pdf = ReadPdfText(path);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("備考%1").arg(i + 1), 115, -0.5 + 15 + 3.8 * i));
    }
}

TEST(PayslipComment, BrokenAtLineBreaksAndAt35Bytes) {
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("一行目\r\n二行目\n三行目"), {QStringLiteral("一行目"), QStringLiteral("二行目"), QStringLiteral("三行目")}},
        {QString(40, QLatin1Char('a')), {QString(35, QLatin1Char('a')), QString(5, QLatin1Char('a'))}},
        // A double-byte character is never cut: 17 of them fill 34 bytes, the 18th goes to the next line.
        {QString(18, QChar(0x3042)), {QString(17, QChar(0x3042)), QString(1, QChar(0x3042))}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapCommentText(c.text), c.lines) << c.text.toStdString();
}

TEST_F(PayslipTest, OtherItemsCountOnlyWhenPrinted) {
    const TExpectedSlip& hourly = ExpectedSlips()[2];
    TPdfText pdf = Print(3, {3});
    EXPECT_TRUE(WordAt(pdf, 1, Yen(hourly.NetPay), AmountX(181.5, hourly.NetPay, Pitch10), -0.5 + 79));
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("1,500"), AmountX(181.5, 1500, Pitch10), -0.5 + 69.5));

    // その他１ not in use for hourly pay: neither printed nor in the net pay.
    SonotaItems[0].Use[3] = false;
    ApplyItemLayout(TLayoutKind::Salary);
    pdf = Print(3, {3});
    const int withoutOther = hourly.Total - hourly.Deductions;
    EXPECT_TRUE(WordAt(pdf, 1, Yen(withoutOther), AmountX(181.5, withoutOther, Pitch10), -0.5 + 79));
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("0"), AmountX(181.5, 0, Pitch10), -0.5 + 69.5));
    EXPECT_EQ(pdf.Find(QStringLiteral("1,500")).size(), 0);
}

TEST_F(PayslipTest, AnUnusedRowLeavesItsLineOnGB1150AndItsCellToTheNextOnGB1172) {
    SikyuItems[1].Use[1] = false;  // 役職手当 of monthly pay
    ApplyItemLayout(TLayoutKind::Salary);
    TPdfText pdf = Print(3, {1});
    EXPECT_EQ(pdf.Find(QStringLiteral("役職手当")).size(), 0);
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("家族手当"), 58, -0.5 + 54 + 4.27 * 2));
    pdf = Print(7, {1});
    EXPECT_TRUE(WordAt(pdf, 1, QStringLiteral("家族手当"), 17 + 20.6, -0.5 + 45.5));
}

TEST_F(PayslipTest, BasicPayRowShowsThePayTypesWord) {
    struct Case {
        int slot;
        int payType;
        const char* word;  // nothing for a pay type outside 1..3
    };
    const Case cases[] = {{1, 1, "基本給"}, {2, 2, "日給計"}, {3, 3, "時給計"}, {4, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Employees[c.slot].PayType = static_cast<uint8_t>(c.payType);
        const TPdfText pdf = Print(2, {c.slot});
        const int basicPay = ExpectedSlips()[c.slot - 1].BasicPay;
        EXPECT_TRUE(WordAt(pdf, 1, Yen(basicPay), AmountX(84.5, basicPay, Pitch10), -0.5 + 54));  // always the amount
        for (const char* word : {"基本給", "日給計", "時給計"}) {
            const bool expected = c.word && QString::fromUtf8(word) == QString::fromUtf8(c.word);
            EXPECT_EQ(WordAt(pdf, 1, QString::fromUtf8(word), 58, -0.5 + 54), expected) << word;
        }
    }
}

TEST_F(PayslipTest, TitleOfTheOpenPeriod) {
    struct Case {
        const char* era;
        int year;
        int period;
        int bonusMonth;
        const char* title1150;
        const char* title1172;
    };
    const Case cases[] = {
        {"令和", 8, 5, 0, "令和8年 5月分給与", "令和8年 5月分給与"},
        {"平成", 31, 4, 0, "平成31年 4月分給与", "平成31年 4月分給与"},
        {"平成", 31, 5, 0, "令和1年 5月分給与", "令和1年 5月分給与"},        // from May in the new era
        {"平成", 31, 13, 7, "令和1年 夏期賞与", "令和1年夏期 賞与"},           // a bonus paid in July
        {"平成", 31, 14, 0, "平成31年 冬期賞与", "平成31年冬期 賞与"},         // no payment month
        {"令和", 8, 15, 12, "令和8年 特別賞与", "令和8年特別賞与"},
        {"令和", 31, 5, 0, "令和31年 5月分給与", "令和31年 5月分給与"},       // only 平成 ends with its 31
        {"令和", 31, 13, 7, "令和31年 夏期賞与", "令和31年夏期 賞与"},
    };
    for (const Case& c : cases) {
        CurrentSel.Era = QString::fromUtf8(c.era);
        CurrentSel.Year = c.year;
        CurrentSel.Period = c.period;
        if (c.period > 12) YearHeader.BonusMonth[c.period - 12] = c.bonusMonth;
        EXPECT_EQ(PayslipTitle1150(), QString::fromUtf8(c.title1150));
        EXPECT_EQ(PayslipTitle1172(), QString::fromUtf8(c.title1172));
    }
}

TEST_F(PayslipTest, DepartmentLineEndsInTheCategory) {
    struct Case {
        const char* department;
        int category;
        const char* line;
    };
    const Case cases[] = {
        {"営業部", 2, "営業部・一般社員"},
        {"", 4, "パート"},
        {"総務部", 0, "総務部・嘱託"},   // the record's own category text
        {"", 7, "嘱託"},                 // a category without an item of the list: the own text too
    };
    for (const Case& c : cases) {
        Employees[1].Department.setText(QString::fromUtf8(c.department));
        Employees[1].Category = static_cast<uint8_t>(c.category);
        Employees[1].CategoryText.setText(QStringLiteral("嘱託"));
        EXPECT_EQ(PayslipDepartmentLine(1), QString::fromUtf8(c.line));
    }
    EXPECT_EQ(PayslipNameLine(1), QStringLiteral("青木一郎  様"));
}

TEST_F(PayslipTest, YearToDateTakesThePeriodsPaidBefore) {
    struct Case {
        int period;
        int bonusMonth[4];  // [1..3]
        int bonusDay[4];
        int payday;         // the period header's
        int payDay;         // the day of the pay date in the dialog
        QList<int> blocks;
    };
    const Case cases[] = {
        // April's salary and a summer bonus paid on 10 April: with a pay date of the 25th it counts, of the 5th not.
        // (The other two bonuses have no payment month, which counts as paid before.)
        {4, {0, 4, 0, 0}, {0, 10, 0, 0}, 25, 25, {0, 1, 2, 12, 13, 14}},
        {4, {0, 4, 0, 0}, {0, 10, 0, 0}, 25, 5, {0, 1, 2, 13, 14}},
        // A bonus paid on the 15th of June, salaries paid on the 25th: June's salary is not yet paid.
        {13, {0, 6, 12, 0}, {0, 15, 10, 0}, 25, 0, {0, 1, 2, 3, 4, 14}},
        {13, {0, 6, 12, 0}, {0, 15, 10, 0}, 10, 0, {0, 1, 2, 3, 4, 5, 14}},
        // Another bonus of the same month counts when it was paid on an earlier day.
        {14, {0, 6, 6, 0}, {0, 10, 20, 0}, 25, 0, {0, 1, 2, 3, 4, 12, 14}},
    };
    for (const Case& c : cases) {
        CurrentSel.Period = c.period;
        for (int k = 1; k <= 3; ++k) {
            YearHeader.BonusMonth[k] = c.bonusMonth[k];
            YearHeader.BonusDay[k] = c.bonusDay[k];
        }
        PeriodHeader.Payday = c.payday;
        QList<int> blocks = YearToDateBlocks(c.payDay);
        std::sort(blocks.begin(), blocks.end());
        EXPECT_EQ(blocks, c.blocks) << c.period << " " << c.payDay;
    }
}

}  // namespace
