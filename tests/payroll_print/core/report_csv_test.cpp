// The CSV files of the ledger and the monthly list: their bytes, their names, the overwrite question, and
// what a failed write leaves behind.

#include "payroll_print/core/report_csv.h"

#include "payroll_print/core/daicho_rows.h"
#include "payroll_print/core/ledger_data.h"
#include "payroll_print/core/monthly_list_data.h"
#include "payroll_print/core/report_files.h"
#include "platform/core/cp932.h"
#include "shared/core/year_file.h"

#include "common/test_files.h"
#include "payroll/support/year_file_support.h"
#include "payroll_print/support/report_fixture_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>
#include <map>

namespace {

// Each line is encoded to CP932 and ends with CR LF, the last one too, the way the export writes.
QByteArray cp932Lines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += cp932::encode(line) + "\r\n";
    return bytes;
}

// Every file and folder in the folder.
QStringList entriesOf(const QString& folder) {
    // Hidden entries count too, so a leftover file of any name shows up in the listing; names are
    // sorted.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The labels of the default rows, in order.
const QStringList DefaultLabels = {
    "基本給", "役職手当", "家族手当", "固定手当１", "固定手当２", "固定手当３", "普通残業手当", "深夜残業手当",
    "休日普通残業", "休日深夜残業", "非課税通勤費", "課税通勤費", "欠勤控除", "遅刻早退控除", "変動手当１",
    "変動手当２", "変動手当３", "課税支給合計", "支給項目合計", "健康保険料", "介護保険料", "厚生年金保険",
    "厚生年金基金", "雇用保険料", "社会保険料計", "社保控除後計", "所得税", "住民税", "固定控除１", "固定控除２",
    "固定控除３", "変動控除１", "変動控除２", "変動控除３", "控除項目合計", "社保算定合計", "その他１", "その他２",
    "その他３", "差引支給額"};

// 山田太郎's January (with 21 days at work) and summer bonus.
void fillJanuary() {
    // The figures agree with the ledger's net pay: 300000 − 21000 + (−2000) = 277000, the amount
    // expected for 差引支給額.
    PeriodHeader.CompanyName.setText(QStringLiteral("有限会社テスト"));
    putEmployee(1, "200101_090000", "山田太郎");
    Attendance[1].Value[atWorkDays] = 21;
    Payments[1].Amount[psBasicPay] = 300000;
    Payments[1].Amount[psTaxableTotal] = 300000;
    Payments[1].Amount[psTotal] = 300000;
    Deductions[1].Amount[dsHealth] = 15000;
    Deductions[1].Amount[dsSocialTotal] = 15000;
    Deductions[1].Amount[dsAfterSocial] = 285000;
    Deductions[1].Amount[dsIncomeTax] = 6000;
    Deductions[1].Amount[dsTotal] = 21000;
    Deductions[1].Amount[dsSocialBase] = 300000;
    Deductions[1].Amount[dsOther1] = -2000;
}

// Net pay of the bonus: 500000 − 80000 = 420000.
void fillSummerBonus() {
    putEmployee(1, "200101_090000", "山田太郎");
    Payments[1].Amount[psBasicPay] = 500000;
    Payments[1].Amount[psTaxableTotal] = 500000;
    Payments[1].Amount[psTotal] = 500000;
    Deductions[1].Amount[dsAfterSocial] = 500000;
    Deductions[1].Amount[dsIncomeTax] = 80000;
    Deductions[1].Amount[dsTotal] = 80000;
}

// A ledger line of an amount row: January, eleven empty months, the summer bonus, two empty bonuses, the sum.
QString amountLine(const QString& label, qint64 january, qint64 summer) {
    // Fifteen period fields, the sum, then a trailing empty field: 基本給 gives
    // 基本給,300000,0,…,0,500000,0,0,800000, with the bonus as the thirteenth period.
    return label + QStringLiteral(",%1,0,0,0,0,0,0,0,0,0,0,0,%2,0,0,%3,").arg(january).arg(summer).arg(january + summer);
}

class ReportCsvTest : public ReportTest {
protected:
    // The year of 山田太郎 alone, January open.
    void makeJanuaryYear() {
        // Both blocks go into the 令和8 yearly file before January is opened as the current period.
        savePeriod(yearFile("令和", 8), 1, fillJanuary);
        savePeriod(yearFile("令和", 8), 13, fillSummerBonus);
        openPeriod("令和", 8, 1);
    }

    // The path the user picks; the ledger export only uses its folder and never writes this file.
    QString chosen() const { return folder() + QStringLiteral("/給与台帳.csv"); }
};

// Fails the test when a question is asked.
bool noQuestion(const QString& question) {
    // Answering no means an unexpected question also stops the export, besides failing the test.
    ADD_FAILURE() << "unexpected question " << question.toStdString();
    return false;
}

}  // namespace

TEST_F(ReportCsvTest, LedgerFileByteForByte) {
    makeJanuaryYear();
    DaichoAddFlags[2] = true;                              // 出勤日数
    // The label holds a comma and quotes, so its field must be quoted with the inner quotes
    // doubled.
    Settings.ItemLabels[28] = QStringLiteral("住宅,\"A\"手当");  // 固定手当２, typed with a comma and quotes

    const std::map<QString, std::pair<qint64, qint64>> amounts = {
        {"基本給", {300000, 500000}},      {"課税支給合計", {300000, 500000}}, {"支給項目合計", {300000, 500000}},
        {"健康保険料", {15000, 0}},        {"社会保険料計", {15000, 0}},       {"社保控除後計", {285000, 500000}},
        {"所得税", {6000, 80000}},         {"控除項目合計", {21000, 80000}},   {"社保算定合計", {300000, 0}},
        {"その他１", {-2000, 0}},          {"差引支給額", {277000, 420000}},
    };
    // The head starts with an empty field before the fifteen period heads; the attendance row has
    // a value only in January, " 21.00", and no total field.
    QStringList expected = {
        ",１月給与,２月給与,３月給与,４月給与,５月給与,６月給与,７月給与,８月給与,９月給与,10月給与,11月給与,"
        "12月給与,夏期賞与,冬期賞与,特別賞与,合計",
        "出勤日数, 21.00,,,,,,,,,,,,,,,",
    };
    for (const QString& label : DefaultLabels) {
        // Labels missing from the map are zero in both January and the bonus.
        const auto found = amounts.find(label);
        const QString shown = label == "固定手当２" ? QStringLiteral("\"住宅,\"\"A\"\"手当\"") : label;
        expected << amountLine(shown, found == amounts.end() ? 0 : found->second.first,
                               found == amounts.end() ? 0 : found->second.second);
    }

    // The bytes are built from the year read for slot 1's ID out of the current yearly file.
    const QByteArray bytes = LedgerCsvBytes(ReadLedgerYear(CurrentSel.Path, Employees[1].Id));
    EXPECT_EQ(bytes, cp932Lines(expected));
    EXPECT_TRUE(bytes.startsWith(",\x82\x50\x8c\x8e"));      // no byte-order mark; "１月" in CP932
    EXPECT_TRUE(bytes.contains("\x8d\x87\x8c\x76\r\n"));     // the head ends with 合計 and CR LF
    // 42 lines: the head, the attendance row and the 40 default rows; equal counts of CR LF and LF
    // mean no bare LF.
    EXPECT_EQ(bytes.count("\r\n"), 42);
    EXPECT_EQ(bytes.count('\n'), 42);
}

TEST_F(ReportCsvTest, LedgerFileLeavesOutRemovedRowsAndNamesTheThirdBonus) {
    makeJanuaryYear();
    // Indexes 1 and 13 remove those two rows, leaving 38 of the 40.
    DaichoDelFlags[1] = DaichoDelFlags[13] = true;  // 固定手当１, その他１
    Settings.TokuSyoyo = QStringLiteral("決算賞与");
    const QStringList lines =
        cp932::decode(LedgerCsvBytes(ReadLedgerYear(CurrentSel.Path, Employees[1].Id))).split("\r\n");
    EXPECT_TRUE(lines.first().endsWith(",冬期賞与,決算賞与,合計"));
    EXPECT_EQ(lines.size(), 1 + 38 + 1);  // the head, 38 rows and the empty rest after the last CR LF
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith("固定手当１,"));
        EXPECT_FALSE(line.startsWith("その他１,"));
    }
    // Index 38 is the last row, net pay, whose 277000 still includes the −2000 of the removed
    // その他１.
    EXPECT_EQ(lines.at(38), amountLine("差引支給額", 277000, 420000));  // net pay still adds その他１
}

TEST_F(ReportCsvTest, PrintedLedgerShowsTheFiguresOfItsFile) {
    makeLedgerYear();
    DaichoAddFlags[2] = true;
    // A block whose mark is clear: the page leaves it empty, the file still writes its amounts.
    TYearFileHeader header = ReadYearFileHeader(CurrentSel.Path);
    // Index 2 marks February here: the page leaves February empty while the file still has its
    // figures.
    header.HasData[2] = false;
    // The header is stored into the whole file image and the image written back, so the rest of
    // the file stays as it was.
    QByteArray image = ReadYearFileImage(CurrentSel.Path);
    StoreYearHeader(image, header);
    WriteYearFileImage(CurrentSel.Path, image);

    const TLedgerPage page = BuildLedgerPage(1);
    const QStringList lines = cp932::decode(LedgerCsvBytes(page.Year)).split("\r\n");
    // The head, one line per row, and the empty piece after the last CR LF.
    ASSERT_EQ(lines.size(), page.Rows.size() + 2);
    for (int r = 0; r < page.Rows.size(); ++r) {
        // Every line ends with a comma; attendance lines have no total.
        const QStringList fields = lines.at(r + 1).split(',');
        const bool attendance = page.Rows.at(r).Source == TDaichoSource::Attendance;
        // Amount lines have the label, 15 periods, the total and the trailing empty field, 18 in
        // all; attendance lines lack the total field, 17.
        ASSERT_EQ(fields.size(), attendance ? 17 : 18) << lines.at(r + 1).toStdString();
        EXPECT_EQ(fields.last(), "");
        EXPECT_EQ(fields.first(), page.Rows.at(r).Label);
        for (int p = 1; p <= PeriodCount; ++p) {
            const QString printed = page.Periods[p - 1].at(r);
            // Only periods 1, 3 and 13 are printed; February's cleared block is blank on the page
            // but non-zero in the file, and blocks never saved write 0.
            if (p != 1 && p != 3 && p != 13) {
                // Not on the page; the file has the amounts of every block, zero for a block never saved.
                EXPECT_EQ(printed, "");
                if (attendance) EXPECT_EQ(fields.at(p), "");
                else if (p == 2) EXPECT_NE(fields.at(p), "0");
                else EXPECT_EQ(fields.at(p), "0");
                continue;
            }
            // Printed cells have thousands separators and padding, so both sides are compared
            // without commas and spaces.
            EXPECT_EQ(QString(printed).remove(',').trimmed(), fields.at(p).trimmed())
                << page.Rows.at(r).Label.toStdString() << " period " << p;
        }
    }
    // The file's total adds February too, the page's total does not.
    const QStringList basicPay = lines.at(2).split(',');
    EXPECT_EQ(basicPay.at(16).toLongLong(),
              paymentOf(1, 1, 0) + paymentOf(1, 2, 0) + paymentOf(1, 3, 0) + paymentOf(1, 13, 0));
    // Row 1 of the page is 基本給 too, its total lacking February.
    EXPECT_EQ(QString(page.Total.at(1)).remove(',').trimmed().toLongLong(),
              paymentOf(1, 1, 0) + paymentOf(1, 3, 0) + paymentOf(1, 13, 0));
}

TEST_F(ReportCsvTest, ListFileByteForByteWithItsGroups) {
    openPeriod("令和", 8, 1);
    fillJanuary();
    Employees[1].Department.setText(QStringLiteral("営業"));
    putEmployee(2, "200101_090500", "佐藤,花子");  // a name with a comma stays one field
    Employees[2].Department.setText(QStringLiteral("総務"));
    Payments[2].Amount[psBasicPay] = 200000;
    Payments[2].Amount[psTotal] = 200000;
    putEmployee(3, "200101_091000", "退職者");
    Employees[3].Department.setText(QStringLiteral("営業"));
    // Slot 3 has left, so its 999999 appears in no line, neither in the whole total nor in 営業's.
    Employees[3].Status = 3;
    Payments[3].Amount[psBasicPay] = 999999;
    DaichoAddFlags[2] = true;

    // Builds the 40 amount fields in the default order, zero for labels not in the map.
    auto values = [](const std::map<QString, qint64>& amounts) {
        QStringList fields;
        for (const QString& label : DefaultLabels) {
            const auto found = amounts.find(label);
            fields << QString::number(found == amounts.end() ? 0 : found->second);
        }
        return fields.join(',');
    };
    const std::map<QString, qint64> yamada = {
        {"基本給", 300000},     {"課税支給合計", 300000}, {"支給項目合計", 300000}, {"健康保険料", 15000},
        {"社会保険料計", 15000}, {"社保控除後計", 285000}, {"所得税", 6000},        {"控除項目合計", 21000},
        {"社保算定合計", 300000}, {"その他１", -2000},       {"差引支給額", 277000}};
    const std::map<QString, qint64> sato = {{"基本給", 200000}, {"支給項目合計", 200000}, {"差引支給額", 200000}};
    // The head ends with a comma, the employee and total lines do not; the attendance field is six
    // wide with two decimals.
    const QString head = "氏名,出勤日数," + DefaultLabels.join(',') + ",";
    const QString yamadaLine = "山田太郎, 21.00," + values(yamada);
    const QString satoLine = "\"佐藤,花子\",  0.00," + values(sato);

    // The total line leaves the attendance field empty; 課税支給合計 is Yamada's 300000 alone and net
    // pay is 277000 + 200000 = 477000.
    EXPECT_EQ(ListCsvBytes(lgNormal, {}),
              cp932Lines({head, yamadaLine, satoLine, "合計,," + values({{"基本給", 500000},
                                                                          {"課税支給合計", 300000},
                                                                          {"支給項目合計", 500000},
                                                                          {"健康保険料", 15000},
                                                                          {"社会保険料計", 15000},
                                                                          {"社保控除後計", 285000},
                                                                          {"所得税", 6000},
                                                                          {"控除項目合計", 21000},
                                                                          {"社保算定合計", 300000},
                                                                          {"その他１", -2000},
                                                                          {"差引支給額", 477000}})}));
    // By department: each group's members and its total; a group without active members writes nothing.
    EXPECT_EQ(ListCsvBytes(lgByDepartment, {"営業", "経理", "総務"}),
              cp932Lines({head, yamadaLine, "合計[営業],," + values(yamada), satoLine, "合計[総務],," + values(sato)}));
}

TEST_F(ReportCsvTest, ListFileIsThePrintedPageTransposed) {
    makeLedgerYear();
    DaichoAddFlags[8] = true;
    const TListPage page = BuildListPage({1, 1, lgNormal, {}, {}, false});
    const QStringList lines = cp932::decode(ListCsvBytes(lgNormal, {})).split("\r\n");
    // The head, one line per employee column, the total line and the empty piece after the last CR
    // LF.
    ASSERT_EQ(lines.size(), 1 + page.Columns.size() + 2);
    for (int c = 0; c < page.Columns.size(); ++c) {
        const QStringList fields = lines.at(c + 1).split(',');
        // Each employee line is the name and one field per printed row, without a trailing field.
        ASSERT_EQ(fields.size(), page.Rows.size() + 1);
        EXPECT_EQ(fields.first(), page.Columns.at(c).Name);
        for (int r = 0; r < page.Rows.size(); ++r) {
            // Fields match the printed text once commas and padding are removed.
            EXPECT_EQ(fields.at(r + 1).trimmed(), QString(page.Columns.at(c).Texts.at(r)).remove(',').trimmed());
        }
    }
    const QStringList total = lines.at(page.Columns.size() + 1).split(',');
    EXPECT_EQ(total.first(), "合計");
    for (int r = 0; r < page.Rows.size(); ++r) {
        EXPECT_EQ(total.at(r + 1), QString(page.Total.at(r)).remove(',').trimmed());
    }
}

TEST_F(ReportCsvTest, LedgerFileNamesStayInTheChosenFolder) {
    const struct {
        int slot;
        const char* name;
        const char* file;
    } cases[] = {
        {7, "山田太郎", "  7山田太郎_給与台帳.csv"},
        {12, "  田中 ", " 12田中_給与台帳.csv"},
        {1, "ABCDEFGHIJKLMN山", "  1ABCDEFGHIJKLMN山_給与台帳.csv"},   // 16 bytes: whole
        {1, "ABCDEFGHIJKLMNO山", "  1ABCDEFGHIJKLMNO_給与台帳.csv"},   // 山 would be cut in half: left out
        {1, "a/b", "  1a_b_給与台帳.csv"},
        {1, "..\\x", "  1.._x_給与台帳.csv"},
        {1, "../../x", "  1.._.._x_給与台帳.csv"},
    };
    // Every result sits directly in the chosen path's folder: ../../x becomes .._.._x, a plain
    // name in that folder.
    for (const auto& c : cases) {
        Employees[c.slot].Name.setText(QString::fromUtf8(c.name));
        EXPECT_EQ(LedgerCsvFilePath(chosen(), c.slot), folder() + "/" + QString::fromUtf8(c.file)) << c.name;
    }
    EXPECT_EQ(LedgerCsvProposedPath(), SettingsFolder + "給与台帳.csv");
}

TEST_F(ReportCsvTest, ListFileNameFollowsTheEraOfTheMonth) {
    const struct {
        const char* era;
        int year;
        int period;
        int bonusMonth;
        const char* title;
    } cases[] = {
        {"令和", 8, 4, 0, "令和8年･4月分給与"},
        {"平成", 31, 4, 0, "平成31年･4月分給与"},
        {"平成", 31, 5, 0, "令和1年･5月分給与"},
        {"平成", 31, 13, 7, "令和1年･夏期賞与"},
        {"平成", 31, 14, 3, "平成31年･冬期賞与"},
        {"令和", 8, 15, 12, "令和8年･決算賞与"},
    };
    Settings.TokuSyoyo = QStringLiteral("決算賞与");
    for (const auto& c : cases) {
        CurrentSel.Era = QString::fromUtf8(c.era);
        CurrentSel.Year = c.year;
        CurrentSel.Period = c.period;
        // BonusMonth, indexed 1 to 3 for periods 13 to 15, decides the era of a bonus: 平成31 with
        // month 7 becomes 令和1, with month 3 stays 平成31.
        if (c.period > 12) YearHeader.BonusMonth[c.period - 12] = c.bonusMonth;
        EXPECT_EQ(ListCsvTitle(), QString::fromUtf8(c.title));
        // The proposed name is the title plus 一覧.csv in SettingsFolder.
        EXPECT_EQ(ListCsvProposedPath(), SettingsFolder + QString::fromUtf8(c.title) + "一覧.csv");
    }
    // A slash typed in the third bonus's name becomes _ in the file name.
    Settings.TokuSyoyo = QStringLiteral("賞与/決算");
    EXPECT_EQ(ListCsvProposedPath(), SettingsFolder + "令和8年･賞与_決算一覧.csv");
}

TEST_F(ReportCsvTest, NoToTheOverwriteQuestionStopsTheLedgerExportThere) {
    makeLedgerYear();
    const QList<int> chosenSlots = {1, 2, 3};
    // All three target files exist, so each one asks before being replaced.
    for (int slot : chosenSlots) writeFile(LedgerCsvFilePath(chosen(), slot), "old");

    QStringList questions;
    // Yes for the first question, no for the second; the third file is never asked about.
    std::deque<bool> answers = {true, false};
    const TCsvExportResult result = ExportDaichoCsv(chosen(), chosenSlots, [&](const QString& question) {
        questions << question;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    });
    EXPECT_EQ(result.Outcome, TCsvExportOutcome::Stopped);
    EXPECT_EQ(questions, QStringList({"同名のファイルが存在します。上書きしますか？\r\r" + LedgerCsvFilePath(chosen(), 1),
                                      "同名のファイルが存在します。上書きしますか？\r\r" + LedgerCsvFilePath(chosen(), 2)}));
    EXPECT_EQ(result.Written, QStringList({LedgerCsvFilePath(chosen(), 1)}));
    EXPECT_EQ(readFile(LedgerCsvFilePath(chosen(), 1)), LedgerCsvBytes(ReadLedgerYear(CurrentSel.Path, Employees[1].Id)));
    // The file whose question got no keeps its old bytes, and so does every file after it.
    EXPECT_EQ(readFile(LedgerCsvFilePath(chosen(), 2)), "old");
    EXPECT_EQ(readFile(LedgerCsvFilePath(chosen(), 3)), "old");
    EXPECT_FALSE(QFile::exists(chosen()));  // the chosen file itself is never written
}

TEST_F(ReportCsvTest, LedgerExportWritesOneFilePerEmployeeInsideTheFolder) {
    makeLedgerYear();
    Employees[2].Name.setText(QStringLiteral("a/b"));
    Employees[3].Name.setText(QStringLiteral("..\\x"));
    // The slots are given out of order; noQuestion proves none of the files existed, and Data is
    // the folder holding the yearly file.
    const TCsvExportResult result = ExportDaichoCsv(chosen(), {3, 2, 1}, noQuestion);
    EXPECT_EQ(result.Outcome, TCsvExportOutcome::Done);
    EXPECT_EQ(entriesOf(folder()), QStringList({"  1山田太郎_給与台帳.csv", "  2a_b_給与台帳.csv",
                                                "  3.._x_給与台帳.csv", "Data"}));
    EXPECT_EQ(result.Written.size(), 3);
}

TEST_F(ReportCsvTest, AFailedWriteLeavesNoPartOfTheFileAndIsReported) {
    makeLedgerYear();
    // A folder that cannot hold files: a plain file stands where it should be.
    const QString notAFolder = folder() + "/kein";
    // A plain file at the folder's path makes the very first file impossible to create.
    writeFile(notAFolder, "x");
    TCsvExportResult result = ExportDaichoCsv(notAFolder + "/給与台帳.csv", {1, 2}, noQuestion);
    EXPECT_EQ(result.Outcome, TCsvExportOutcome::Failed);
    EXPECT_TRUE(result.Error.startsWith("ファイル[" + notAFolder + "/  1山田太郎_給与台帳.csv]に書き込めません。\r"))
        << result.Error.toStdString();
    EXPECT_TRUE(result.Written.isEmpty());

    // The second file cannot be made: the first stays, the second leaves nothing, the third is not tried.
    ASSERT_TRUE(QDir().mkpath(LedgerCsvFilePath(chosen(), 3)));
    result = ExportDaichoCsv(chosen(), {1, 3, 2}, noQuestion);
    EXPECT_EQ(result.Outcome, TCsvExportOutcome::Failed);
    EXPECT_EQ(result.Written, QStringList({LedgerCsvFilePath(chosen(), 1)}));
    EXPECT_EQ(entriesOf(folder()), QStringList({"  1山田太郎_給与台帳.csv", "  3佐藤花子_給与台帳.csv", "Data", "kein"}));

    // The list export fails the same way under the plain file.
    result = ExportIchiranCsv(notAFolder + "/一覧.csv", lgNormal, {}, noQuestion);
    EXPECT_EQ(result.Outcome, TCsvExportOutcome::Failed);
    EXPECT_FALSE(result.Error.isEmpty());

    // An unreadable yearly file stops the export before any file is made.
    QFile::remove(CurrentSel.Path);
    result = ExportDaichoCsv(folder() + "/Data/給与台帳.csv", {1}, noQuestion);
    EXPECT_EQ(result.Outcome, TCsvExportOutcome::Failed);
    EXPECT_TRUE(result.Error.startsWith("ファイル[")) << result.Error.toStdString();
    EXPECT_TRUE(entriesOf(folder() + "/Data").isEmpty());
}

TEST_F(ReportCsvTest, ListExportAsksBeforeReplacingTheChosenFile) {
    makeLedgerYear();
    const QString path = folder() + "/一覧.csv";
    writeFile(path, "old");
    // A no answer stops the list export; unlike the ledger export, the question is about the
    // chosen file itself.
    EXPECT_EQ(ExportIchiranCsv(path, lgNormal, {}, [](const QString&) { return false; }).Outcome,
              TCsvExportOutcome::Stopped);
    EXPECT_EQ(readFile(path), "old");
    QString asked;
    const TCsvExportResult result = ExportIchiranCsv(path, lgNormal, {}, [&](const QString& question) {
        asked = question;
        return true;
    });
    EXPECT_EQ(result.Outcome, TCsvExportOutcome::Done);
    // The question names the full path after two CRs.
    EXPECT_EQ(asked, "同名のファイルが存在します。上書きしますか？\r\r" + path);
    EXPECT_EQ(readFile(path), ListCsvBytes(lgNormal, {}));
}

namespace {

// An export cut short left its copy: the next export of that file replaces it and leaves none; a link planted
// as the copy is removed, never written through; a list file that is a link stays one and gets the new bytes.
TEST_F(ReportCsvTest, ExportReplacesALeftoverCopyAndWritesThroughALinkedFile) {
    makeLedgerYear();
    const QString path = folder() + "/一覧.csv";
    // A file named after the target plus .saving is the export's working copy, as the checks below
    // expect.
    const QString copy = path + ".saving";
    const QString victim = folder() + "/victim.txt";
    writeFile(victim, "keep me");
    const auto yes = [](const QString&) { return true; };

    // A stale copy from an earlier run is replaced and gone after a finished export.
    writeFile(copy, "left by an export that was cut short");
    EXPECT_EQ(ExportIchiranCsv(path, lgNormal, {}, yes).Outcome, TCsvExportOutcome::Done);
    EXPECT_FALSE(QFile::exists(copy));

    // A copy that is a link to another file: the export must not write into victim.txt.
    ASSERT_TRUE(QFile::link(victim, copy));
    EXPECT_EQ(ExportIchiranCsv(path, lgNormal, {}, yes).Outcome, TCsvExportOutcome::Done);
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_FALSE(QFileInfo(copy).isSymLink());

    const QString kept = folder() + "/Data/kept.csv";
    writeFile(kept, "old");
    ASSERT_TRUE(QFile::remove(path));
    // The target itself is a link into Data; the export writes into kept.csv and leaves the link
    // in place.
    ASSERT_TRUE(QFile::link(kept, path));
    EXPECT_EQ(ExportIchiranCsv(path, lgNormal, {}, yes).Outcome, TCsvExportOutcome::Done);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readFile(kept), ListCsvBytes(lgNormal, {}));
}

}  // namespace
