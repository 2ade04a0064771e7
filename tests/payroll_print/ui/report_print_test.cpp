// The ledger, the monthly list, the roster, the transfer list and the notes-and-coins table printed through
// the print dialog into PDF files and read back with pdftotext; the ledger's figures against its CSV file;
// the CSV and picture exports of the dialog; the item selection window.

#include "payroll_print/core/daicho_rows.h"
#include "payroll_print/core/payslip_painter.h"
#include "payroll_print/core/payslip_picture.h"
#include "payroll_print/core/print_kinds.h"
#include "payroll_print/core/report_csv.h"
#include "payroll_print/support/report_fixture_support.h"
#include "payroll_print/ui/fm_inji.h"
#include "payroll_print/ui/fm_prn_item.h"

#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "print/core/print_engine.h"
#include "print/core/printer.h"
#include "shared/core/common_settings.h"
#include "shared/core/period_data.h"
#include "shared/ui/program_body.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The lines of a PDF as "pdftotext -layout" lays them out, pages one after the other.
QStringList PdfLayoutLines(const QString& path) {
    // Runs pdftotext with "-" as the output so the text arrives on standard output. The layout
    // keeps each page's rows on their own lines and ends each page with a form feed, which
    // PdfLayoutPages splits on.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A run that fails or passes 30 seconds only fails this expectation; whatever output arrived
    // is still returned, so the later checks report the missing text.
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
}

// The words of a line, separated by blanks.
QStringList Words(const QString& line) {
    // "-layout" pads columns with runs of blanks, so one split turns a printed row into its cells,
    // and SkipEmptyParts drops the piece before an indent: "  差引支給額    170,001" gives ["差引支給額",
    // "170,001"].
    return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The first line whose first word is the label; empty when none.
QStringList LineOf(const QStringList& lines, const QString& label) {
    // Only the first word is compared, so a label that appears further along another line is not
    // taken. When several lines start with the label, the first one wins.
    for (const QString& line : lines) {
        const QStringList words = Words(line);
        if (!words.isEmpty() && words.first() == label) return words;
    }
    return {};
}

// Today's date as the heads of the lists and of the ledger print it, word by word: 令和 8年 5月 3日.
QStringList TodayInWords() {
    // The 令和 year is the Gregorian year minus 2018, so 2026 gives 8. The month and day carry no
    // leading zero, as the heads print them.
    const QDate today = QDate::currentDate();
    return {QStringLiteral("令和"), QStringLiteral("%1年").arg(today.year() - 2018), QStringLiteral("%1月").arg(today.month()),
            QStringLiteral("%1日").arg(today.day())};
}

// True when a line holds the words one right after the other.
bool HoldsInARow(const QStringList& lines, const QStringList& words) {
    for (const QString& line : lines) {
        const QStringList lineWords = Words(line);
        // Slides a window as wide as the searched words over each line; the bound keeps mid()
        // inside the line, so a line shorter than the words is skipped.
        for (int i = 0; i + words.size() <= lineWords.size(); ++i) {
            if (lineWords.mid(i, words.size()) == words) return true;
        }
    }
    return false;
}

// Reads a CP932 CSV file as its records: the bytes are decoded first, then split at CRLF. The
// empty piece after the final CRLF is dropped, so "a\r\nb\r\n" gives two lines, not three.
QStringList CsvLines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringList lines = cp932::decode(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

class ReportPrintTest : public ReportTest {
protected:
    // The checks read the output back with pdftotext, so every test stops here unless the printer
    // writes PDF files.
    void SetUp() override {
        ReportTest::SetUp();
        SubstituteJapaneseFonts();
        ASSERT_TRUE(Printer().IsPdf());
    }

    // A print dialog for the report of the Tag, shown as its caller shows it.
    std::unique_ptr<TfmInji> Dialog(int tag, const QString& caption, const QList<int>& chosen = {}) {
        auto dialog = std::make_unique<TfmInji>();
        // The lambda holds its own copy of the chosen slots, so the selection outlives this call;
        // the default empty list chooses no employee.
        dialog->EmployeeListSelection = [chosen] { return chosen; };
        dialog->Tag = tag;
        dialog->setWindowTitle(caption);
        dialog->FormShow();
        return dialog;
    }

    // Prints the dialog's report into a PDF file and returns its path.
    QString Print(TfmInji& dialog, const QString& name) {
        const QString path = folder() + QLatin1Char('/') + name;
        ScriptedFiles files;
        // The scripted answer goes to the file dialog that printing opens, and it ends with this
        // call. The path is returned even when printing fails, so the reader then finds no text.
        files.answer(path);
        EXPECT_TRUE(dialog.btPrintClick());
        return path;
    }

    // Each string has one character per ledger row, and a '1' at position k picks the row whose
    // caption number is k+1. For example, "010000000000000" adds DaichoAddCaption(2), as the first
    // test checks.
    void ChooseDaichoRows(const char* add, const char* del) {
        TIniFile ini(IniFilePath);
        ASSERT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("DaichoAdd"), QString::fromLatin1(add)));
        ASSERT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("DaichoDel"), QString::fromLatin1(del)));
    }
};

TEST_F(ReportPrintTest, PrintedLedgerShowsTheFiguresOfItsCsvFile) {
    makeLedgerYear();
    ChooseDaichoRows("010000000000000", "001000000000000");  // 出勤日数 added, 固定手当３ removed
    auto dialog = Dialog(499, QStringLiteral("社員別給与台帳"), {1});
    const QStringList pdf = PdfLayoutLines(Print(*dialog, QStringLiteral("ledger.pdf")));

    // The CSV export answers the save dialog with 給与台帳.csv, but the file read back is "
    // 1山田太郎_給与台帳.csv". So the export names the file after the employee's number, padded with
    // blanks, and the employee's name.
    dialog = Dialog(499, QStringLiteral("社員別給与台帳"), {1});
    ScriptedFiles files;
    files.answer(folder() + QStringLiteral("/給与台帳.csv"));
    // Answers the single completion message, whose text is checked at the end.
    ScriptedMessages messages{mrOk};
    dialog->btCsvFileClick();
    const QStringList csv = CsvLines(folder() + QStringLiteral("/  1山田太郎_給与台帳.csv"));
    // The header line plus forty rows; the loop below starts at 1 to skip the header.
    ASSERT_EQ(csv.size(), 41);

    EXPECT_TRUE(HoldsInARow(pdf, TodayInWords()));  // the day of the print in the page's head
    EXPECT_TRUE(LineOf(pdf, DaichoDelCaption(3)).isEmpty());
    EXPECT_FALSE(LineOf(pdf, DaichoAddCaption(2)).isEmpty());
    // The printed columns are those of the saved periods (January to March and the summer bonus), then the total.
    const int savedColumns[] = {1, 2, 3, 13};
    for (int i = 1; i < csv.size(); ++i) {
        const QStringList fields = csv[i].split(QLatin1Char(','));
        SCOPED_TRACE(csv[i].toStdString());
        // Rows of 17 fields carry no total, so field 16 is appended as the printed total only for
        // the longer rows.
        const bool attendance = fields.size() == 17;  // no total field
        QStringList expected;
        for (int p : savedColumns) {
            // Blank CSV cells are left out because pdftotext shows an empty printed cell as
            // nothing, not as a word.
            if (!fields[p].trimmed().isEmpty()) expected << fields[p].trimmed();
        }
        if (!attendance) expected << fields[16];
        // The row's first field is its label; mid(1) drops the label so only the figures are
        // compared.
        QStringList printed = LineOf(pdf, fields[0]).mid(1);
        // The print groups thousands with commas and the CSV does not, so "250,000" is compared as
        // "250000".
        printed.replaceInStrings(QStringLiteral(","), QString());
        EXPECT_EQ(printed, expected);
    }
    EXPECT_EQ(messages.texts(), QStringList{DaichoCsvDoneMessage});
}

// The pages of a PDF as "pdftotext -layout" lays them out.
QList<QStringList> PdfLayoutPages(const QString& path) {
    QList<QStringList> pages;
    // The lines are joined again and split at form feeds; blank pieces, such as the one after the
    // last form feed, are not counted as pages.
    for (const QString& page : PdfLayoutLines(path).join(QLatin1Char('\n')).split(QLatin1Char('\f'))) {
        if (!page.trimmed().isEmpty()) pages << page.split(QLatin1Char('\n'));
    }
    return pages;
}

// The line of the page that holds the word; empty when none.
QStringList LineWith(const QStringList& lines, const QString& word) {
    // Unlike LineOf, the word may stand anywhere in the line; the first line that holds it wins.
    for (const QString& line : lines) {
        const QStringList words = Words(line);
        if (words.contains(word)) return words;
    }
    return {};
}

QString Amount(qint64 yen) {
    // The English locale groups thousands with commas, as the lists print amounts: 170001 becomes
    // "170,001".
    return QLocale(QLocale::English).toString(yen);
}

// The net pay of a slot of the open period as the list's rows take it.
qint64 NetPay(int slot) {
    // The expected figures come from the same PayFiguresOf computation the rows use, not from
    // hand-written sums.
    return PayFiguresOf(Attendance[slot], Payments[slot], Deductions[slot]).NetPay();
}

TEST_F(ReportPrintTest, GroupedListShowsEachGroupWithItsTotal) {
    makeLedgerYear();  // March: 山田太郎, 鈴木一郎, 佐藤花子 in slots 1, 2, 3
    Employees[1].Department.setText(QStringLiteral("営業"));
    Employees[2].Department.setText(QStringLiteral("総務"));
    Employees[3].Department.setText(QStringLiteral("営業"));
    auto dialog = Dialog(503, QStringLiteral("月別給与/賞与一覧"));
    // Grouping by department sets off one page per group, and RecountClick recomputes PageCount
    // before it is checked: 営業 and 総務 give 2.
    dialog->rbBusyo->setChecked(true);
    dialog->RecountClick();
    ASSERT_EQ(dialog->PageCount, 2);
    const QList<QStringList> pages = PdfLayoutPages(Print(*dialog, QStringLiteral("list.pdf")));
    ASSERT_EQ(pages.size(), 2);

    const QString net = QStringLiteral("差引支給額");
    EXPECT_FALSE(LineWith(pages[0], QStringLiteral("[営業]")).isEmpty());
    EXPECT_EQ(LineWith(pages[0], net),
              QStringList({net, Amount(NetPay(1)), Amount(NetPay(3)), Amount(NetPay(1) + NetPay(3))}));
    EXPECT_FALSE(LineWith(pages[1], QStringLiteral("[総務]")).isEmpty());
    EXPECT_EQ(LineWith(pages[1], net), QStringList({net, Amount(NetPay(2)), Amount(NetPay(2))}));
}

TEST_F(ReportPrintTest, RosterAndTransferListReadBackFromPdf) {
    openPeriod("令和", 8, 4);
    PeriodHeader.CompanyName.setText(QStringLiteral("有限会社テスト"));
    for (int slot = 1; slot <= 11; ++slot) {
        // The slot is padded to four digits, so slot 3 gives "260401_100003" and slot 11 gives
        // "260401_100011".
        const QByteArray id = "260401_10" + QByteArray::number(slot).rightJustified(4, '0');
        putEmployee(slot, id.constData(), QStringLiteral("社員%1").arg(slot).toUtf8().constData());
        // Net pay is 200000 + slot - 30000, so slot 1 nets the 170,001 expected on its transfer
        // row.
        Payments[slot].Amount[psTotal] = 200000 + slot;
        Deductions[slot].Amount[dsTotal] = 30000;
    }
    TEmployeeRecord& first = Employees[1];
    first.BankName.setText(QStringLiteral("みずほ銀行"));
    first.BranchName.setText(QStringLiteral("新宿支店"));
    first.AccountNumber.setText(QStringLiteral("1234567"));
    Employees[2].PayInCash = 1;
    Employees[11].Status = 2;  // on leave: on the roster, not on the transfer list

    auto roster = Dialog(100, QStringLiteral("社員名簿一覧表"));
    const QList<QStringList> rosterPages = PdfLayoutPages(Print(*roster, QStringLiteral("roster.pdf")));
    // Eleven employees take two pages: 社員10 shares a line with 社員9 on the first page, and 社員11
    // falls to the second.
    ASSERT_EQ(rosterPages.size(), 2);
    EXPECT_EQ(LineWith(rosterPages[0], QStringLiteral("社員1")).mid(0, 3),
              QStringList({QStringLiteral("氏"), QStringLiteral("名"), QStringLiteral("社員1")}));
    EXPECT_TRUE(LineWith(rosterPages[0], QStringLiteral("社員10")).contains(QStringLiteral("社員9")));
    EXPECT_FALSE(LineWith(rosterPages[1], QStringLiteral("社員11")).isEmpty());
    // The page number prints as four words, so they are joined with blanks before the phrase is
    // searched.
    EXPECT_TRUE(LineWith(rosterPages[1], QStringLiteral("Page")).join(' ').contains(QStringLiteral("Page 2 / 2")));
    for (const QStringList& page : rosterPages) EXPECT_TRUE(HoldsInARow(page, TodayInWords()));

    auto transfer = Dialog(600, QStringLiteral("給与/賞与振込一覧"));
    const QList<QStringList> transferPages = PdfLayoutPages(Print(*transfer, QStringLiteral("transfer.pdf")));
    ASSERT_EQ(transferPages.size(), 1);
    const QStringList row = LineWith(transferPages[0], QStringLiteral("社員1"));
    for (const QString& field : {QStringLiteral("みずほ銀行"), QStringLiteral("新宿支店"), QStringLiteral("普通"),
                                 QStringLiteral("1234567"), Amount(170001)}) {
        EXPECT_TRUE(row.contains(field)) << field.toStdString();
    }
    EXPECT_TRUE(LineWith(transferPages[0], QStringLiteral("社員2")).isEmpty());   // paid in cash
    EXPECT_TRUE(LineWith(transferPages[0], QStringLiteral("社員11")).isEmpty());  // not active
    EXPECT_FALSE(LineWith(transferPages[0], QStringLiteral("社員10")).isEmpty());
    EXPECT_TRUE(HoldsInARow(transferPages[0], TodayInWords()));
}

TEST_F(ReportPrintTest, NotesAndCoinsTableReadBackFromPdf) {
    openPeriod("令和", 8, 4);
    const struct {
        int slot;
        const char* name;
        qint64 netPay;
        bool cash;
    } employees[] = {{1, "山田太郎", 38765, true}, {2, "佐藤花子", 120000, false}, {3, "鈴木一郎", 9999, true}};
    for (const auto& e : employees) {
        // Net pay is payments minus deductions, so adding 1000 to both makes the net pay exactly
        // the table's netPay.
        const QByteArray id = "260401_10000" + QByteArray::number(e.slot);
        putEmployee(e.slot, id.constData(), e.name);
        Employees[e.slot].Code.setText(QStringLiteral("A%1").arg(e.slot));
        Employees[e.slot].Kana.setText(QStringLiteral("ｶﾅ%1").arg(e.slot));
        Employees[e.slot].PayInCash = e.cash ? 1 : 0;
        Payments[e.slot].Amount[psTotal] = static_cast<int32_t>(e.netPay + 1000);
        Deductions[e.slot].Amount[dsTotal] = 1000;
    }
    // Each row: code, name, reading, the counts of 10,000 .. 1 yen, the net pay; the totals row likewise.
    const struct {
        // When false, the 2,000-yen column prints "-" and 38,765 is paid as 3×10,000 + 5,000 +
        // 3×1,000 + 500 + 2×100 + 50 + 10 + 5. With the note, that becomes one 2,000 and one
        // 1,000.
        bool use2k;
        // Without it, only the employees paid in cash are listed, so 佐藤花子 (paid by transfer) shows
        // only in the second case.
        bool allPrint;
        QList<QStringList> rows;
        QStringList totals;
    } cases[] = {
        {true, false,
         {{"A1", "山田太郎", "ｶﾅ1", "3", "1", "1", "1", "1", "2", "1", "1", "1", "0", "38,765"},
          {"A3", "鈴木一郎", "ｶﾅ3", "0", "1", "2", "0", "1", "4", "1", "4", "1", "4", "9,999"}},
         {"3", "2", "3", "1", "2", "6", "2", "5", "2", "4", "48,764"}},
        {false, true,
         {{"A1", "山田太郎", "ｶﾅ1", "3", "1", "-", "3", "1", "2", "1", "1", "1", "0", "38,765"},
          {"A2", "佐藤花子", "ｶﾅ2", "12", "0", "-", "0", "0", "0", "0", "0", "0", "0", "120,000"},
          {"A3", "鈴木一郎", "ｶﾅ3", "0", "1", "-", "4", "1", "4", "1", "4", "1", "4", "9,999"}},
         {"15", "2", "-", "7", "2", "6", "2", "5", "2", "4", "168,764"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allPrint ? "every employee, no 2,000-yen notes" : "cash only, with 2,000-yen notes");
        // The setting is made before the dialog is built, and the checkbox before RecountClick, so
        // the recount uses both.
        Settings.Use2kSatu = c.use2k;
        auto dialog = Dialog(700, QStringLiteral("給与/賞与支払金種表"));
        dialog->cbAllPrint->setChecked(c.allPrint);
        dialog->RecountClick();
        const QList<QStringList> pages = PdfLayoutPages(Print(*dialog, QStringLiteral("coins.pdf")));
        ASSERT_EQ(pages.size(), 1);
        // Each row is found by its name column and compared whole, so the order of the columns and
        // each "-" count too.
        for (const QStringList& row : c.rows) EXPECT_EQ(LineWith(pages[0], row[1]), row);
        EXPECT_TRUE(LineWith(pages[0], QStringLiteral("佐藤花子")).isEmpty() == !c.allPrint);
        const QStringList totals = LineWith(pages[0], QStringLiteral("計"));
        // The totals line is compared from its end: the ten note and coin counts, then the summed
        // net pay, for example 38,765 + 9,999 = 48,764.
        EXPECT_EQ(totals.mid(totals.size() - c.totals.size()), c.totals);
    }
}

// The mean difference of grey between two pictures in a region, and whether the region holds ink.
double MeanDifference(const QImage& a, const QImage& b, const QRect& region) {
    // The result is the average absolute grey difference per pixel, from 0 to 255. The region's
    // edges are inclusive, matching width() and height(), and it must lie inside both pictures.
    double sum = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return sum / (region.width() * region.height());
}

bool HasInk(const QImage& image, const QRect& region) {
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            // A pixel darker than grey 100 counts as ink; the search stops at the first one.
            if (qGray(image.pixel(x, y)) < 100) return true;
        }
    }
    return false;
}

TEST_F(ReportPrintTest, PayslipPicturesAreThePayslipsDrawnOnAPicture) {
    openPeriod("令和", 8, 4);
    putEmployee(1, "260401_100001", "山田太郎");
    // The slash in this name comes back as "_" in the picture's file name checked below.
    putEmployee(2, "260401_100002", "a/b");
    for (int slot : {1, 2}) {
        Payments[slot].Amount[psBasicPay] = 250000;
        Payments[slot].Amount[psTotal] = 250000;
        Deductions[slot].Amount[dsTotal] = 41859;
    }
    Settings.FormType = 3;
    auto dialog = Dialog(299, QStringLiteral("給与明細書"), {1, 2});
    const QString pictures = folder() + QStringLiteral("/pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    // Replaces the folder dialog: the lambda fills in the prepared folder and returns true so the
    // export goes on.
    dialog->ChoosePictureFolder = [&pictures](QString& chosen) {
        chosen = pictures;
        return true;
    };
    ScriptedMessages messages{mrOk};
    // For the payslip dialog this button writes one JPEG picture per chosen employee instead of a
    // CSV file, then reports the folder and the count.
    dialog->btCsvFileClick();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("下記の場所に明細書をJPEG画像として保存しました。\r【%1】\r（2件）")
                                                .arg(QDir::toNativeSeparators(pictures))});
    // The names are sorted with QDir::Name, so "[a_b]" comes before the kanji name; "08-04" is the
    // opened period's year and month. Listing folders as well shows that nothing else was created.
    EXPECT_EQ(QDir(pictures).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("給与08-04[a_b].jpg"), QStringLiteral("給与08-04[山田太郎].jpg")}));

    const QImage picture(PayslipPicturePath(pictures, 1));
    ASSERT_EQ(picture.size(), QSize(PayslipPictureWidth, PayslipPictureHeight));
    // The canvas starts white, like the saved picture's background, so only the drawn strokes can
    // differ.
    QImage drawn(picture.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter canvas(&drawn);
        // Points the print engine at the canvas, using the printer's device capabilities, its
        // paper width in device pixels and the dialog's logical resolution. DrawPage(1, 0) then
        // paints the first employee's payslip there.
        SetupPictureTarget(PrintEngine, DeviceCapsOf(Printer().Device()),
                           Printer().Device().paperRect(QPrinter::DevicePixel).width(), dialog->logicalDpiX(), &canvas);
        dialog->DrawPage(1, 0);
        // Cleared before the QPainter ends at the closing brace, so the engine keeps no pointer to
        // it.
        PrintEngine.PrnCanvas = nullptr;
    }
    // Four pixels a millimetre: the name, the basic pay and the net pay where the payslip has them.
    const QRect name(150, 88, 140, 22), basicPay(300, 206, 110, 22), netPay(680, 306, 150, 22);
    for (const QRect& region : {name, basicPay, netPay}) {
        SCOPED_TRACE(region.x());
        EXPECT_TRUE(HasInk(drawn, region));
        // A small mean difference is allowed for the loss of JPEG compression; HasInk shows that
        // the region is not simply blank in both.
        EXPECT_LT(MeanDifference(picture, drawn, region), 12);
    }
}

TEST_F(ReportPrintTest, ItemSelectionAddsNoMoreRowsThanItRemoves) {
    TfmPrnItem window;
    window.FormShow();
    // Box k carries caption k+1, the same numbering the saved flag strings use.
    EXPECT_EQ(window.cbAddItem[1]->text(), DaichoAddCaption(2));
    EXPECT_EQ(window.cbDelItem[12]->text(), DaichoDelCaption(13));
    EXPECT_FALSE(window.cbAddItem[14]->isVisibleTo(&window));

    // Four additions against three removals break the rule that additions may not outnumber
    // removals, so OK is refused.
    for (int k : {0, 1, 2, 3}) window.cbAddItem[k]->setChecked(true);
    for (int k : {0, 1, 2}) window.cbDelItem[k]->setChecked(true);
    {
        ScriptedMessages messages{mrOk};
        window.bbOkClick();
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("追加する勤怠項目が多すぎます。\r追加項目数≦削除項目数にして下さい。")});
    }
    EXPECT_EQ(window.result(), QDialog::Rejected);
    // The "none" default proves that the refused OK wrote no key to the ini file.
    EXPECT_EQ(TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("DaichoAdd"), QStringLiteral("none")),
              QStringLiteral("none"));

    window.cbAddItem[3]->setChecked(false);
    window.bbOkClick();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const TIniFile ini(IniFilePath);
    // One character per box: the first three boxes of each list give "111000000000000".
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("DaichoAdd"), {}), QStringLiteral("111000000000000"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Option"), QStringLiteral("DaichoDel"), {}), QStringLiteral("111000000000000"));

    {
        // The first reset is answered No and leaves the boxes as they are; the second is answered
        // Yes and clears every box.
        ScriptedMessages messages{mrNo, mrYes};
        window.sbDefaultClick();
        EXPECT_TRUE(window.cbAddItem[0]->isChecked());
        window.sbDefaultClick();
        for (QCheckBox* box : window.cbAddItem + window.cbDelItem) EXPECT_FALSE(box->isChecked());
    }
    // The reset clears only the boxes; the ini file still holds the accepted choice, which
    // FormShow reads back.
    window.FormShow();  // the saved choice comes back at the next showing
    EXPECT_TRUE(window.cbDelItem[2]->isChecked());
}

}  // namespace
