/*
 * Tests the employee CSV round trip, from the three-column export of the global employee register
 * to parsing CP932 import files and applying their lines back to that register. ParseEmployeeCsv
 * and ReadEmployeeCsv turn bytes or a file into TEmployeeCsvLine values, or refuse the whole file
 * with a reason. ImportEmployeeLines then applies those lines, asking a callback before it
 * overwrites a known code and using an injected clock to build new IDs. Employees, Attendance,
 * PeriodHeader and CurrentSel are shared globals, so the fixture clears them before and after each
 * test.
 */
#include "payroll/core/employees/employee_csv.h"

#include "common/test_files.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Encodes test text the way the export writes it, so expected bytes can be compared directly with
// EmployeeCsvBytes.
QByteArray Cp932(const QString& text) {
    return cp932::encode(text);
}

// The only header the parser accepts as shown here: full-width ＩＤ, these three names in this
// order, a trailing comma and CR LF.
const QByteArray Header = Cp932(QStringLiteral("ユーザーＩＤ,氏名,グループ,\r\n"));

// Builds a record whose untouched fields are all zero and whose Category, PayType and Status are
// 2, 1 and 1, the values the round trip expects imported employees to get.
TEmployeeRecord Employee(const QString& id, const QString& code, const QString& name, const QString& department) {
    TEmployeeRecord e;
    // Zeroing every byte, padding included, lets RegisterBytes compare registers byte for byte.
    std::memset(&e, 0, sizeof e);
    e.Id.setText(id);
    e.Code.setText(code);
    e.Name.setText(name);
    e.Department.setText(department);
    e.Category = 2;
    e.PayType = 1;
    e.Status = 1;
    return e;
}

// A register of `count` employees with full-width names, half-width readings and bank data.
void FillRegister(int count) {
    // The names mix variant kanji with half-width kana, so the round trip covers more than plain
    // full-width names.
    const QString families[] = {QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("髙橋"),
                                QStringLiteral("渡邊"), QStringLiteral("ｵｶﾞﾜ")};
    for (int slot = 1; slot <= count; ++slot) {
        TEmployeeRecord e = Employee(QStringLiteral("240401_0900%1").arg(slot % 100, 2, 10, QLatin1Char('0')),
                                     QStringLiteral("S%1").arg(slot, 3, 10, QLatin1Char('0')),
                                     families[slot % 5] + QStringLiteral("　花子%1").arg(slot),
                                     slot % 3 == 0 ? QString() : QStringLiteral("第%1営業部").arg(slot % 4));
        // Kana, bank, pay and number fields are not in the CSV, so they only show whether an
        // overwrite keeps them.
        e.Kana.setText(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        e.BankName.setText(QStringLiteral("みずほ銀行"));
        e.BankKana.setText(QStringLiteral("ﾐｽﾞﾎ"));
        e.BranchName.setText(QStringLiteral("丸の内支店"));
        e.BranchKana.setText(QStringLiteral("ﾏﾙﾉｳﾁ"));
        e.AccountNumber.setText(QStringLiteral("%1").arg(1234500 + slot));
        e.BasicPay = 200000 + slot;
        e.MyNumber = 123456789000LL + slot;
        Employees[slot] = e;
    }
}

// A raw copy of the whole array, so a change to any field of any slot shows up in a comparison.
QByteArray RegisterBytes() {
    return QByteArray(reinterpret_cast<const char*>(&Employees), sizeof Employees);
}

bool AlwaysYes(const QString&) {
    return true;
}

// The lines of an import file that must be taken.
QList<TEmployeeCsvLine> Parsed(const QByteArray& bytes) {
    QList<TEmployeeCsvLine> lines;
    QString refusal;
    // EXPECT rather than ASSERT reports the refusal message and still returns whatever the parser
    // left in lines.
    EXPECT_EQ(ParseEmployeeCsv(bytes, lines, refusal), TEmployeeCsvRead::Ok) << refusal.toStdString();
    return lines;
}

class EmployeeCsvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPeriodRecords();
        CurrentSel = TCurrentSelection{};
    }
    // Clearing again on teardown keeps one test's register from reaching tests that run later.
    void TearDown() override { SetUp(); }

    // The fixed import time; with it, the first line's new ID is 4CE_N0709_001, as the ID test
    // below confirms for the same time.
    QDateTime when{QDate(2024, 3, 5), QTime(14, 7, 9)};
    // Injected so that generated IDs do not depend on when the test runs.
    std::function<QDateTime()> clock = [this] { return when; };
};

// Export.

TEST(EmployeeCsvField, QuotesAreDoubledBlanksTrimmedAndTheFieldQuoted) {
    const struct {
        QString text, field;
    } cases[] = {
        {QStringLiteral("山田\"太郎\""), QStringLiteral("\"山田\"\"太郎\"\"\"")},
        {QStringLiteral("  総務部 "), QStringLiteral("\"総務部\"")},
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("A,1"), QStringLiteral("\"A,1\"")},
    };
    // Inner quotes are doubled, leading and trailing blanks go, an empty text becomes "" and a
    // comma stays inside the quotes.
    for (const auto& c : cases) EXPECT_EQ(CsvQuoteField(c.text), c.field) << c.text.toStdString();
}

// The export replaces the file whole; a copy that an export cut short left beside it goes.
TEST_F(EmployeeCsvTest, ExportWritesHeaderAndSlotsUpToTheFirstFreeOne) {
    // Slot 3 stays free, so slot 4 lies beyond the first gap.
    Employees[1] = Employee(QStringLiteral("1"), QStringLiteral("A01"), QStringLiteral("山田\"太郎\""),
                            QStringLiteral("総務部"));
    Employees[2] = Employee(QStringLiteral("2"), QString(), QStringLiteral("ｽｽﾞｷ"), QString());
    Employees[4] = Employee(QStringLiteral("4"), QStringLiteral("A04"), QStringLiteral("後ろの人"), QString());
    // Data fields are always quoted but the header is not, and slot 4 is absent because the export
    // stops at free slot 3.
    const QByteArray expected = Header + Cp932(QStringLiteral("\"A01\",\"山田\"\"太郎\"\"\",\"総務部\"\r\n"
                                                              "\"\",\"ｽｽﾞｷ\",\"\"\r\n"));
    EXPECT_EQ(EmployeeCsvBytes(), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("社員.csv"));
    writeFile(path + QStringLiteral(".saving"), "left by an export that was cut short");
    QString error;
    ASSERT_TRUE(ExportEmployeeCsv(path, error)) << error.toStdString();
    EXPECT_EQ(readFile(path), expected);
    // entryList lists files only, so this proves that no file with the .saving name is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("社員.csv")));

    // A file in a folder that does not exist cannot be written, and the error begins with ファイル[.
    EXPECT_FALSE(ExportEmployeeCsv(dir.filePath(QStringLiteral("無い/社員.csv")), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("ファイル[")));
}

// Import.

TEST_F(EmployeeCsvTest, RoundTripOfFiftyEmployees) {
    FillRegister(50);
    const QByteArray csv = EmployeeCsvBytes();
    const QByteArray before = RegisterBytes();
    // Kept because ClearPeriodRecords below wipes the register that the fresh import is checked
    // against.
    const auto saved = std::make_unique<Array1<TEmployeeRecord, SlotCount>>(Employees);

    // Back into the same register: every code is known, each line asks once and changes nothing.
    const QList<TEmployeeCsvLine> lines = Parsed(csv);
    ASSERT_EQ(lines.size(), 50);
    QStringList asked;
    const TEmployeeImportResult same = ImportEmployeeLines(
        lines, [&](const QString& code) { asked << code; return true; }, clock);
    EXPECT_EQ(same.Count, 0);  // nothing changed
    EXPECT_FALSE(same.LimitReached);
    EXPECT_EQ(asked.size(), 50);
    EXPECT_EQ(asked.first(), QStringLiteral("S001"));
    // Overwriting with equal values leaves the unexported fields intact, down to the last byte.
    EXPECT_EQ(RegisterBytes(), before);

    // Into an empty register: new employees with the same code, name and group, field for field.
    ClearPeriodRecords();
    const TEmployeeImportResult fresh = ImportEmployeeLines(
        lines, [](const QString&) { ADD_FAILURE() << "nothing to overwrite"; return false; }, clock);
    EXPECT_EQ(fresh.Count, 50);
    for (int slot = 1; slot <= 50; ++slot) {
        const TEmployeeRecord& e = Employees[slot];
        EXPECT_EQ(e.Code.raw(), (*saved)[slot].Code.raw()) << slot;
        EXPECT_EQ(e.Name.raw(), (*saved)[slot].Name.raw()) << slot;
        EXPECT_EQ(e.Department.raw(), (*saved)[slot].Department.raw()) << slot;
        EXPECT_EQ(e.Id.text(), QStringLiteral("4CE_N0709_%1").arg(slot, 3, 10, QLatin1Char('0'))) << slot;
        EXPECT_EQ(e.Status, 1);
        EXPECT_EQ(e.Category, 2);
        EXPECT_EQ(e.PayType, 1);
        // Only code, name and group come from the file, so bank data stays empty.
        EXPECT_TRUE(e.BankName.isEmpty());
    }
    // Exporting the imported register gives the same bytes, so the three fields survive CP932 both
    // ways.
    EXPECT_EQ(EmployeeCsvBytes(), csv);
}

TEST_F(EmployeeCsvTest, ImportStopsWhenTheRegisterIsFull) {
    // Slots 1 to 49 are taken, so only the first of the three lines finds a free slot (50); the
    // import then reports LimitReached with Count 1.
    FillRegister(49);
    const QList<TEmployeeCsvLine> lines = Parsed(Header + Cp932(QStringLiteral("N1,新人一,\r\nN2,新人二,\r\nN3,新人三,\r\n")));
    const TEmployeeImportResult result = ImportEmployeeLines(lines, AlwaysYes, clock);
    EXPECT_EQ(result.Count, 1);
    EXPECT_TRUE(result.LimitReached);
    EXPECT_EQ(Employees[50].Name.text(), QStringLiteral("新人一"));
    // Suffix _001 because this is the first line of the list.
    EXPECT_EQ(Employees[50].Id.text(), QStringLiteral("4CE_N0709_001"));
    EXPECT_TRUE(Employees[51].Id.isEmpty());
}

TEST_F(EmployeeCsvTest, KnownCodeIsOverwrittenOnlyWhenConfirmed) {
    Employees[1] = Employee(QStringLiteral("240101_090000"), QStringLiteral("A01"), QStringLiteral("山田"),
                            QStringLiteral("総務部"));
    Employees[1].BasicPay = 250000;
    Employees[2] = Employee(QStringLiteral("240101_090001"), QStringLiteral("a02"), QStringLiteral("佐藤"), QString());
    // Codes match case-sensitively. A01 is confirmed and overwritten, A02 matches nothing and is
    // added in slot 3, and a02 matches slot 2, is asked about, and is refused.
    QList<TEmployeeCsvLine> lines{{QStringLiteral("A01"), QStringLiteral("山田一郎"), QStringLiteral("経理部")},
                                  {QStringLiteral("A02"), QStringLiteral("別人"), QString()},  // codes differ in case
                                  {QStringLiteral("a02"), QStringLiteral("佐藤二郎"), QStringLiteral("営業部")}};
    QStringList asked;
    const TEmployeeImportResult result = ImportEmployeeLines(
        lines, [&](const QString& code) { asked << code; return code == QStringLiteral("A01"); }, clock);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("A01"), QStringLiteral("a02")}));
    EXPECT_EQ(result.Count, 2);
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("山田一郎"));
    EXPECT_EQ(Employees[1].Department.text(), QStringLiteral("経理部"));
    // An overwrite replaces name and department only; Id and BasicPay keep their stored values.
    EXPECT_EQ(Employees[1].Id.text(), QStringLiteral("240101_090000"));
    EXPECT_EQ(Employees[1].BasicPay, 250000);
    EXPECT_EQ(Employees[2].Name.text(), QStringLiteral("佐藤"));
    EXPECT_EQ(Employees[3].Name.text(), QStringLiteral("別人"));
    // The first line overwrote, so the first new employee still gets _002 from its position in the
    // list.
    EXPECT_EQ(Employees[3].Id.text(), QStringLiteral("4CE_N0709_002"));  // the second line taken
}

TEST_F(EmployeeCsvTest, LinesWithoutACodeAreNewEmployeesNeverOverwrites) {
    // A line with an empty code never matches, even when the name is equal, so both lines are
    // added without asking.
    Employees[1] = Employee(QStringLiteral("240101_090000"), QString(), QStringLiteral("山田"), QString());
    Employees[2] = Employee(QStringLiteral("240101_090001"), QString(), QStringLiteral("佐藤"), QString());
    const QList<TEmployeeCsvLine> lines{{QString(), QStringLiteral("山田"), QString()},
                                        {QString(), QStringLiteral("佐藤"), QString()}};
    const TEmployeeImportResult result = ImportEmployeeLines(
        lines, [](const QString&) { ADD_FAILURE() << "nothing to overwrite"; return true; }, clock);
    EXPECT_EQ(result.Count, 2);
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("山田"));
    EXPECT_EQ(Employees[2].Name.text(), QStringLiteral("佐藤"));
    EXPECT_EQ(Employees[3].Name.text(), QStringLiteral("山田"));
    EXPECT_EQ(Employees[4].Name.text(), QStringLiteral("佐藤"));
}

TEST_F(EmployeeCsvTest, NewEmployeeOfAMonthGetsTheScheduledAttendance) {
    CurrentSel.Period = 4;
    PeriodHeader.ScheduledDays = 21;
    PeriodHeader.ScheduledHours = 168;
    // With a period selected, a new employee's attendance takes the scheduled days and hours from
    // PeriodHeader.
    ImportEmployeeLines({{QStringLiteral("B01"), QStringLiteral("新人"), QString()}}, AlwaysYes, clock);
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 21);
    EXPECT_EQ(Attendance[1].Value[atWorkedHours], 168);
}

TEST_F(EmployeeCsvTest, LongNamesAndGroupsAreCutWithoutSplittingACharacterAndReported) {
    // The fourth value is the line number used in the report.
    const QList<TEmployeeCsvLine> lines{
        {QStringLiteral("ABCDEFGHIJK"), QStringLiteral("一二三四五六七八九"), QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂ"), 2},
        {QStringLiteral("１２３４５"), QStringLiteral("ｱ一二三四五六七八九"), QString(), 3},
        {QStringLiteral("S1"), QStringLiteral("一二三四五六七八"), QStringLiteral("総務"), 4},  // fits exactly
    };
    const TEmployeeImportResult result = ImportEmployeeLines(lines, AlwaysYes, clock);
    // Codes of 11 bytes (ABCDEFGHIJK) and 10 bytes (five full-width digits) are kept whole.
    EXPECT_EQ(Employees[1].Code.text(), QStringLiteral("ABCDEFGHIJK"));
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("一二三四五六七八"));
    EXPECT_EQ(Employees[1].Department.text(), QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁ"));
    EXPECT_EQ(Employees[2].Code.text(), QStringLiteral("１２３４５"));
    EXPECT_EQ(Employees[2].Name.text(), QStringLiteral("ｱ一二三四五六七八"));
    EXPECT_EQ(result.Cut, (QStringList{QStringLiteral("2行目 一二三四五六七八"), QStringLiteral("3行目 ｱ一二三四五六七八")}));
    // The count sentence, a blank line (\r\r), the explanation, then the entries joined by \r.
    EXPECT_EQ(EmployeeImportMessage(result),
              QStringLiteral("3件のデータで社員情報を更新しました。\r\r"
                             "次の社員は氏名またはグループが長すぎるため、入る所までを登録しました。\r"
                             "2行目 一二三四五六七八\r3行目 ｱ一二三四五六七八"));

    // The same file again finds the employees by their codes instead of adding them twice; what is stored
    // does not change, so no employee counts as changed, but the cut names are still reported.
    QStringList asked;
    const TEmployeeImportResult again =
        ImportEmployeeLines(lines, [&](const QString& code) { asked << code; return true; }, clock);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("ABCDEFGHIJK"), QStringLiteral("１２３４５"), QStringLiteral("S1")}));
    // Matching by code adds nothing, so slot 4 stays free.
    EXPECT_TRUE(Employees[4].Id.isEmpty());
    EXPECT_EQ(again.Count, 0);
    EXPECT_EQ(again.Cut.size(), 2);
    EXPECT_TRUE(EmployeeImportMessage(again).startsWith(QStringLiteral("0件のデータで社員情報を更新しました。\r\r")));
}

TEST_F(EmployeeCsvTest, CountIsTheEmployeesAddedOrChangedNotTheLines) {
    Employees[1] = Employee(QStringLiteral("240101_090000"), QStringLiteral("A01"), QStringLiteral("山田"),
                            QStringLiteral("総務部"));
    // The second B01 line finds the employee the first one just added. Count is 2 because B01 and
    // A01 are each counted once, and the unchanged first A01 line adds nothing.
    const QList<TEmployeeCsvLine> lines{
        {QStringLiteral("A01"), QStringLiteral("山田"), QStringLiteral("総務部")},    // as stored
        {QStringLiteral("B01"), QStringLiteral("佐藤"), QString()},                   // new
        {QStringLiteral("B01"), QStringLiteral("佐藤"), QStringLiteral("営業部")},   // the new one again
        {QStringLiteral("A01"), QStringLiteral("山田"), QStringLiteral("経理部")},   // changed
    };
    const TEmployeeImportResult result = ImportEmployeeLines(lines, AlwaysYes, clock);
    EXPECT_EQ(result.Count, 2);
    EXPECT_EQ(Employees[2].Department.text(), QStringLiteral("営業部"));
    EXPECT_EQ(Employees[1].Department.text(), QStringLiteral("経理部"));
    EXPECT_TRUE(result.Cut.isEmpty());
}

TEST(EmployeeCsvFile, LinesEndAtCrLfAndEmptyLinesAreNoEmployees) {
    // A quoted comma stays in the name. The empty line, ",," and " , ," (blank once trimmed) are
    // skipped, while "C03,," has a code and is taken.
    const QByteArray csv = Header + Cp932(QStringLiteral("\"A01\",\"山田,太郎\",\"総務\"\r\n"
                                                         "\r\n"
                                                         ",,\r\n"
                                                         " , ,\r\n"
                                                         "C03,,\r\n"));
    const QList<TEmployeeCsvLine> lines = Parsed(csv);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].Code, QStringLiteral("A01"));
    EXPECT_EQ(lines[0].Name, QStringLiteral("山田,太郎"));
    EXPECT_EQ(lines[0].Group, QStringLiteral("総務"));
    EXPECT_EQ(lines[0].LineNumber, 2);
    EXPECT_EQ(lines[1].Code, QStringLiteral("C03"));
    EXPECT_EQ(lines[1].Name, QString());
    EXPECT_EQ(lines[1].LineNumber, 6);

    // A header with more fields, or only a header, is still an employee file.
    EXPECT_TRUE(Parsed(Cp932(QStringLiteral("ユーザーＩＤ,氏名,グループ,備考\r\n"))).isEmpty());
}

// A line that would be stored other than it was written refuses the whole file, naming the line; no line is
// given, so the import changes nothing.
TEST(EmployeeCsvFile, LinesThatCannotBeTakenRefuseTheFile) {
    const QByteArray good = Cp932(QStringLiteral("A01,山田,総務\r\n"));
    const QString malformed = QStringLiteral("3行目の書式が正しくないので処理を中断しました。");
    const struct {
        const char* what;
        QByteArray line;
        QString refusal;
    } cases[] = {
        {"junk after a closing quote", QByteArray::fromHex("2230303122782c228e529363222c2289638bc6220d0a"), malformed},
        {"quote never closed", QByteArray::fromHex("223030312c8e5293632c89638bc60d0a"), malformed},
        {"LF inside a quoted name", Cp932(QStringLiteral("\"002\",\"山\n田\",\"\"\r\n")), malformed},
        {"NUL inside a quoted name", QByteArray("\"003\",\"a\0b\",\"\"\r\n", 16), malformed},
        {"lone CR in a code", Cp932(QStringLiteral("A\rB,x,\r\n")), malformed},
        {"tab in a group", Cp932(QStringLiteral("A02,x,営\t業\r\n")), malformed},
        {"code of 12 bytes", QByteArray::fromHex("3132333435363738393031322c8d622c580d0a"),
         QStringLiteral("3行目の社員コード[123456789012]が長すぎる(11バイトまで)ので処理を中断しました。")},
        {"code of 6 full-width digits", Cp932(QStringLiteral("１２３４５６,x,\r\n")),
         QStringLiteral("3行目の社員コード[１２３４５６]が長すぎる(11バイトまで)ので処理を中断しました。")},
        {"code of blanks", Cp932(QStringLiteral("\"  \",山田,\r\n")),
         QStringLiteral("3行目の社員コードが空白だけなので処理を中断しました。")},
    };
    for (const auto& c : cases) {
        // Pre-filled so the check after the call proves that a refusal also clears the output.
        QList<TEmployeeCsvLine> lines{{QStringLiteral("old"), QString(), QString()}};
        QString refusal;
        EXPECT_EQ(ParseEmployeeCsv(Header + good + c.line + good, lines, refusal), TEmployeeCsvRead::BadLine) << c.what;
        EXPECT_EQ(refusal, c.refusal) << c.what;
        EXPECT_TRUE(lines.isEmpty()) << c.what;
    }
    // Codes that fit, and a field whose quotes are closed properly, are taken.
    const QList<TEmployeeCsvLine> lines =
        Parsed(Header + QByteArray::fromHex("31323334353637383930312c8d622c580d0a") +
               Cp932(QStringLiteral("\"say \"\"hi\"\"\",\"\",\r\n,名無し,\r\n")));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].Code, QStringLiteral("12345678901"));
    // Doubled quotes inside a quoted field become single quotes.
    EXPECT_EQ(lines[1].Code, QStringLiteral("say \"hi\""));
    // An empty code is allowed; such a line is always added as a new employee.
    EXPECT_EQ(lines[2].Code, QString());
}

TEST(EmployeeCsvFile, FilesThatAreNoEmployeeFilesAreRefused) {
    const QByteArray line = Cp932(QStringLiteral("A01,山田,総務\r\n"));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"wrong header", Cp932(QStringLiteral("ユーザーID,氏名,グループ,\r\n")) + line},
        {"header fields in another order", Cp932(QStringLiteral("氏名,ユーザーＩＤ,グループ,\r\n")) + line},
        {"only line ends", QByteArray("\r\n\n")},
    };
    for (const auto& c : cases) {
        // As with bad lines, the old contents must not survive a refusal.
        QList<TEmployeeCsvLine> lines{{QStringLiteral("old"), QString(), QString()}};
        QString refusal;
        EXPECT_EQ(ParseEmployeeCsv(c.bytes, lines, refusal), TEmployeeCsvRead::NotEmployeeFile) << c.what;
        EXPECT_TRUE(lines.isEmpty()) << c.what;
    }
}

// Lines may end in LF alone, as editors here write them, and the last line may end without a line end.
TEST(EmployeeCsvFile, LinesEndingInLineFeedAndALastLineWithoutALineEndAreTaken) {
    // All four endings give the same two lines, and the second data line is always numbered 3.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"CR LF", Cp932(QStringLiteral("ユーザーＩＤ,氏名,グループ,\r\nA01,山田,総務\r\nA02,佐藤,\r\n"))},
        {"LF", Cp932(QStringLiteral("ユーザーＩＤ,氏名,グループ,\nA01,山田,総務\nA02,佐藤,\n"))},
        {"mixed", Cp932(QStringLiteral("ユーザーＩＤ,氏名,グループ,\r\nA01,山田,総務\nA02,佐藤,\r\n"))},
        {"no line end at the end", Cp932(QStringLiteral("ユーザーＩＤ,氏名,グループ,\nA01,山田,総務\r\nA02,佐藤,"))},
    };
    for (const auto& c : cases) {
        const QList<TEmployeeCsvLine> lines = Parsed(c.bytes);
        ASSERT_EQ(lines.size(), 2) << c.what;
        EXPECT_EQ(lines[0].Group, QStringLiteral("総務")) << c.what;
        EXPECT_EQ(lines[1].Code, QStringLiteral("A02")) << c.what;
        EXPECT_EQ(lines[1].Name, QStringLiteral("佐藤")) << c.what;
        EXPECT_EQ(lines[1].LineNumber, 3) << c.what;
    }
}

// A file that is not CP932 text is refused, naming the first line that is not.
TEST(EmployeeCsvFile, AFileThatIsNotCp932TextIsRefusedNamingItsFirstSuchLine) {
    const QByteArray line = Cp932(QStringLiteral("A01,山田,総務\r\n"));
    const struct {
        const char* what;
        QByteArray bytes;
        int line;
    } cases[] = {
        {"UTF-8", QStringLiteral("ユーザーＩＤ,氏名,グループ,\r\nA01,山田,総務\r\n").toUtf8(), 1},
        {"UTF-8 after the header", Header + line + QStringLiteral("A02,髙橋,営業\r\n").toUtf8() + line, 3},
        {"a lone lead byte", Header + line + line + QByteArray("A04,\x82\r\n"), 4},
        {"cut inside a character", Header + line + Cp932(QStringLiteral("A02,佐藤")).chopped(1), 3},
    };
    for (const auto& c : cases) {
        QList<TEmployeeCsvLine> lines{{QStringLiteral("old"), QString(), QString()}};
        QString refusal;
        EXPECT_EQ(ParseEmployeeCsv(c.bytes, lines, refusal), TEmployeeCsvRead::NotCp932Text) << c.what;
        // Two sentences joined by \r, the second naming the first line that is not CP932.
        EXPECT_EQ(refusal, QStringLiteral("社員情報データはShift_JIS(CP932)のテキストでなければなりません。\r"
                                          "%1行目がShift_JIS(CP932)のテキストではないので処理を中断しました。")
                               .arg(c.line))
            << c.what;
        EXPECT_TRUE(lines.isEmpty()) << c.what;
    }
}

TEST(EmployeeCsvFile, ReadsAFileOrSaysItCannot) {
    QTemporaryDir dir;
    QList<TEmployeeCsvLine> lines;
    QString refusal;
    EXPECT_EQ(ReadEmployeeCsv(dir.filePath(QStringLiteral("無い.csv")), lines, refusal), TEmployeeCsvRead::CannotOpen);
    // A folder path fails to open just as a missing file does, with the same result value.
    EXPECT_EQ(ReadEmployeeCsv(dir.path(), lines, refusal), TEmployeeCsvRead::CannotOpen);  // a folder

    const QString path = dir.filePath(QStringLiteral("社員.csv"));
    writeFile(path, Header + Cp932(QStringLiteral("A01,山田,総務\r\n")));
    EXPECT_EQ(ReadEmployeeCsv(path, lines, refusal), TEmployeeCsvRead::Ok);
    EXPECT_EQ(lines.size(), 1);
}

TEST(EmployeeCsvId, IsMadeOfLettersOfTheTimeAndTheLineCount) {
    // The suffix is the count padded to three digits (3 gives 003 and 50 gives 050), and the
    // prefix changes with the date and time.
    EXPECT_EQ(ImportedEmployeeId(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), 3), QStringLiteral("4CE_N0709_003"));
    EXPECT_EQ(ImportedEmployeeId(QDateTime(QDate(2030, 12, 31), QTime(0, 0, 5)), 50), QStringLiteral("0L__@0005_050"));
    EXPECT_EQ(ImportedEmployeeId(QDateTime(QDate(2029, 1, 1), QTime(23, 59, 59)), 1), QStringLiteral("9AA_W5959_001"));
}

}  // namespace
