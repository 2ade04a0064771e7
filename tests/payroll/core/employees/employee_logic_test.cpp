/*
 * Tests the register logic: the texts for the category, pay-type and status codes, new Ids taken
 * from the creation time, My Number parsing and display, the checks run on OK, birth-date checking
 * and storing, adding a record to the first free slot, a month's premiums from a health grade
 * table, and the new-employee template file. RegisterTest clears the global period records and
 * selection around each test. PremiumTest reads the shipped grade table once into a static that
 * all its tests share, while each test gets zeroed rates. NewBaseTest points DataFolder at a Data
 * folder under the home directory and empties it before and after each test.
 */
#include "payroll/core/employees/employee_logic.h"

#include "common/test_files.h"
#include "payroll/support/tax_table_support.h"
#include "platform/core/era.h"
#include "shared/core/entry.h"
#include "shared/core/rounding.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A zeroed record with only Id and Code set; Code defaults to empty.
TEmployeeRecord Employee(const char* id, const char* code = "") {
    TEmployeeRecord record;
    std::memset(&record, 0, sizeof record);
    record.Id.setText(QString::fromUtf8(id));
    record.Code.setText(QString::fromUtf8(code));
    return record;
}

class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPeriodRecords();
        CurrentSel = TCurrentSelection{};
    }
    void TearDown() override { SetUp(); }
};

// Texts of the register.

TEST_F(RegisterTest, CategoryTextIsTheItemOfTheCodeOrTheRecordsOwnText) {
    // Category 4 has an item, so its stale stored text is ignored and パート is shown.
    Employees[1] = Employee("1");
    Employees[1].Category = 4;
    Employees[1].CategoryText.setText(QStringLiteral("古い文字"));
    // Category code 0 shows the record's own text.
    Employees[2] = Employee("2");
    Employees[2].CategoryText.setText(QStringLiteral("嘱託"));
    Employees[3] = Employee("3");
    Employees[3].Category = 9;  // no item: the record's own text
    Employees[3].CategoryText.setText(QStringLiteral("顧問"));
    EXPECT_EQ(GetMemberKubunName(1), QStringLiteral("パート"));
    EXPECT_EQ(GetMemberKubunName(2), QStringLiteral("嘱託"));
    EXPECT_EQ(GetMemberKubunName(3), QStringLiteral("顧問"));
    EXPECT_EQ(ItemOfCode(KeitaiNames(), 3), QStringLiteral("時間給"));
    EXPECT_EQ(ItemOfCode(SyugyoNames(), 1), QStringLiteral("在職"));
    // Codes start at 1: both 0 and a code past the last item give an empty string.
    EXPECT_EQ(ItemOfCode(SyugyoNames(), 0), QString());
    EXPECT_EQ(ItemOfCode(KeitaiNames(), 4), QString());
}

TEST(EmployeeId, IsTheCreationTime) {
    // The Id is yyMMdd_hhmmss of the given time, so 14:07:09 on 2024-03-05 gives 240305_140709 and
    // midnight gives six zeros.
    EXPECT_EQ(NewEmployeeId(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("240305_140709"));
    EXPECT_EQ(NewEmployeeId(QDateTime(QDate(2031, 12, 31), QTime(0, 0, 0))), QStringLiteral("311231_000000"));
}

TEST(MyNumber, ReadsTwelveDigitsInTwoHalves) {
    EXPECT_EQ(ParseMyNumber(QStringLiteral("123456789012")), 123456789012LL);
    EXPECT_EQ(ParseMyNumber(QStringLiteral("000000000001")), 1);
    // An empty text parses as 0, the same value MyNumberText turns back into an empty text.
    EXPECT_EQ(ParseMyNumber(QString()), 0);
    // A non-digit anywhere throws EConvertError instead of returning a value.
    EXPECT_THROW(ParseMyNumber(QStringLiteral("12345a789012")), EConvertError);
}

// The checks of OK.

TEST_F(RegisterTest, ChecksInTheirOrderWithTheirMessages) {
    Employees[1] = Employee("240101_090000", "A01");
    Employees[2] = Employee("240101_090001", "B 2");
    Employees[3] = Employee("240101_090002", "ＡＢＣＤＥＦ1");  // stored cut at 11 bytes: ＡＢＣＤＥ
    // An empty Id matches no stored record, so every stored code counts. firstId is slot 1's own
    // Id, so its code A01 is not a duplicate of itself.
    const ShortString<14> newId = Employee("").Id;
    const ShortString<14> firstId = Employees[1].Id;
    const QString name = QStringLiteral("山田太郎");
    const QString noName = QStringLiteral("氏名を入力して下さい。");
    const QString badNumber = QStringLiteral("マイナンバーの入力に誤りがあります。");
    const QString duplicate = QStringLiteral("社員コードが重複しています。");
    const struct {
        QString name, myNumber, code;
        ShortString<14> id;
        TMemberField field;
        QString message;
    } cases[] = {
        {name, {}, {}, newId, TMemberField::None, {}},
        {{}, {}, {}, newId, TMemberField::Name, noName},
        {QStringLiteral("   "), {}, {}, newId, TMemberField::Name, noName},       // blank: stored empty
        {QStringLiteral("　"), {}, {}, newId, TMemberField::Name, noName},         // a full-width blank too
        {{}, QStringLiteral("123"), QStringLiteral("A01"), newId, TMemberField::Name, noName},  // name first
        {name, QStringLiteral("12345678901"), {}, newId, TMemberField::MyNumber, badNumber},
        {name, QStringLiteral("1234567890123"), {}, newId, TMemberField::MyNumber, badNumber},
        {name, QStringLiteral("123456789012"), {}, newId, TMemberField::None, {}},
        {name, {}, QStringLiteral("A01"), newId, TMemberField::Code, duplicate},
        {name, {}, QStringLiteral(" A01 "), newId, TMemberField::Code, duplicate},  // blanks are not stored
        {name, {}, QStringLiteral("B 2"), newId, TMemberField::Code, duplicate},
        {name, {}, QStringLiteral("A01"), firstId, TMemberField::None, {}},          // the record itself
        {name, {}, QStringLiteral("A02"), newId, TMemberField::None, {}},
        {name, {}, QStringLiteral("   "), newId, TMemberField::None, {}},            // no code: no check
        {name, {}, QStringLiteral("ＡＢＣＤＥＦ2"), newId, TMemberField::Code, duplicate},  // the same code once stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("[%1] [%2] [%3]").arg(c.name, c.myNumber, c.code).toStdString());
        // Returns the first failing field and its message. The order is name, then My Number, then
        // code, so an empty name hides a bad number and a duplicate code in the same entry. A My
        // Number must be empty or exactly 12 digits; 11 and 13 digits are both refused.
        const TMemberCheck check = CheckMemberEntry(c.name, c.myNumber, c.code, c.id);
        EXPECT_EQ(check.Field, c.field);
        EXPECT_EQ(check.Message, c.message);
    }
}

// Adding a record.

TEST(BirthDate, IsCheckedByItsEraYearAndStoredOnlyWithAYear) {
    struct Case {
        int era, year, month, day;
        TDatePart refused;
    };
    const Case cases[] = {
        {eiShowa, 56, 13, 40, TDatePart::Month}, {eiShowa, 56, 4, 31, TDatePart::Day},
        {eiShowa, 59, 2, 29, TDatePart::None},   // 1984
        {eiHeisei, 7, 2, 29, TDatePart::Day},    // 1995
        {eiMeiji, 33, 2, 29, TDatePart::Day},    // 1900 is no leap year
        {eiTaisho, 5, 2, 29, TDatePart::None},   // 1916
        {eiShowa, 0, 13, 40, TDatePart::None},   // no year: no date to check
        {eiHeisei, 60, 1, 1, TDatePart::Year},   // 平成 ended in its year 31
        {eiHeisei, 31, 5, 1, TDatePart::Month},  // 令和元年
        {eiHeisei, 31, 4, 30, TDatePart::None},
        {eiNone, 50, 4, 1, TDatePart::Year},     // no era chosen
    };
    for (const Case& c : cases) {
        // Reports the first refused part: the year against the era's span, then the month, then
        // the day. With 13/40 the month is named, not the day. With year 0 nothing is checked, and
        // with no era any year is refused.
        EXPECT_EQ(BirthDateRefusal(c.era, c.year, c.month, c.day).Part, c.refused)
            << c.era << " " << c.year << "/" << c.month << "/" << c.day;
    }

    TEmployeeRecord record = Employee("1");
    // Both the era and the year-based parts are kept when a year is given.
    StoreBirthDate(record, eiShowa, 56, 4, 1);
    EXPECT_EQ(record.BirthEra, eiShowa);
    EXPECT_EQ(record.BirthYear, 56);
    EXPECT_EQ(record.BirthMonth, 4);
    EXPECT_EQ(record.BirthDay, 1);
    // A year of 0 stores no date at all, so the era, month and day are cleared too, not just the
    // year.
    StoreBirthDate(record, eiShowa, 0, 4, 1);
    EXPECT_EQ(record.BirthEra, 0);
    EXPECT_EQ(record.BirthMonth, 0);
    EXPECT_EQ(record.BirthDay, 0);
}

TEST(Category, AnItemIsStoredByItsCodeAndAFreeTextByItself) {
    TEmployeeRecord record = Employee("1");
    // Text that matches an item is stored as that item's code; パート becomes 4, and the shown list
    // index is the code less one, 3.
    StoreCategory(record, QStringLiteral("パート"));
    EXPECT_EQ(record.Category, 4);
    EXPECT_EQ(record.CategoryText.text(), QStringLiteral("パート"));
    EXPECT_EQ(ShownCategoryIndex(record), 3);

    // Free text gets code 0 and index -1, meaning no list item is selected, while the text itself
    // is kept.
    StoreCategory(record, QStringLiteral("嘱託"));
    EXPECT_EQ(record.Category, 0);
    EXPECT_EQ(record.CategoryText.text(), QStringLiteral("嘱託"));
    EXPECT_EQ(ShownCategoryIndex(record), -1);

    // A code with an item shows that item's text, whatever text the record held.
    record.Category = 1;
    // The test expects the record's text to read 役員 after this call, so showing a coded category
    // also rewrites the stored text.
    EXPECT_EQ(ShownCategoryIndex(record), 0);
    EXPECT_EQ(record.CategoryText.text(), QStringLiteral("役員"));
}

TEST(MyNumber, IsShownInTwelveDigitsOrNotAtAll) {
    // Zero-padded to 12 digits; 0 means no number and shows as empty.
    EXPECT_EQ(MyNumberText(98765432109LL), QStringLiteral("098765432109"));
    EXPECT_EQ(MyNumberText(0), QString());
}

TEST_F(RegisterTest, AddTakesTheFirstFreeSlotAndFillsAMonthlyEmployeesAttendance) {
    // The monthly record's attendance is filled from these scheduled days and hours of the header.
    CurrentSel.Period = 4;
    PeriodHeader.ScheduledDays = 21;
    PeriodHeader.ScheduledHours = 168;
    Employees[1] = Employee("1");
    Employees[3] = Employee("3");
    TEmployeeRecord monthly = Employee("new");
    monthly.PayType = 1;
    // Slot 2 is taken because it is the first free slot, lying between the used slots 1 and 3.
    ASSERT_TRUE(AddMemberRecord(monthly));
    EXPECT_EQ(Employees[2].Id.text(), QStringLiteral("new"));
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 21);
    EXPECT_EQ(Attendance[2].Value[atWorkedHours], 168);

    TEmployeeRecord daily = Employee("daily");
    daily.PayType = 2;
    // Pay type 2 gets no attendance filled in, and it takes slot 4, the next free one.
    ASSERT_TRUE(AddMemberRecord(daily));
    EXPECT_EQ(Employees[4].Id.text(), QStringLiteral("daily"));
    EXPECT_EQ(Attendance[4].Value[atWorkDays], 0);

    CurrentSel.Period = 13;  // a bonus period keeps its attendance
    ASSERT_TRUE(AddMemberRecord(monthly));
    EXPECT_EQ(Attendance[5].Value[atWorkDays], 0);
}

TEST_F(RegisterTest, TheFiftyFirstEmployeeIsRefused) {
    // Fills slots 1 to MaxEmployees in order, each add taking the next free slot.
    for (int slot = 1; slot <= MaxEmployees; ++slot) {
        ASSERT_TRUE(AddMemberRecord(Employee(QByteArray::number(slot).constData())));
    }
    // With every slot used the add fails, and no record is written past MaxEmployees.
    EXPECT_FALSE(AddMemberRecord(Employee("51")));
    EXPECT_TRUE(Employees[MaxEmployees + 1].Id.isEmpty());
    EXPECT_EQ(Employees[MaxEmployees].Id.text(), QStringLiteral("50"));
}

// Premiums of a month.

class PremiumTest : public ::testing::Test {
protected:
    // Reads the table once for the whole suite. A failed read stops the suite here, before any
    // test uses the table.
    static void SetUpTestSuite() {
        ASSERT_TRUE(ReadShippedTable(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(HealthGradeTableFileName),
                                     shipped));
    }
    static THealthGradeTable shipped;
    // Each test starts with all rates zero and sets only those it checks.
    TPeriodHeader rates{};
};

THealthGradeTable PremiumTest::shipped;

TEST_F(PremiumTest, HealthAndCareFromTheGradeCareAsTheCombinedLessHealth) {
    THealthGradeTable table{};
    table.GradeCount = 3;
    table.PensionGradeMin = 1;
    table.PensionGradeMax = 3;
    // The three values are the lower bound, the upper bound and the standard amount; premiums are
    // taken from the standard amount, 280,000.
    table.Grades[2] = {270000, 290000, 280000};
    rates.HealthRate = 4.95;
    rates.CareRate = 0.865;
    rates.PensionRate = 9.15;
    rates.PensionFundRate = 2.5;
    const TMonthlyPremiums premiums = PremiumsOfGrade(table, 2, rates);
    // Health is 4.95 % of 280,000 = 13,860, pension 9.15 % = 25,620, and the fund 2.5 % = 7,000.
    EXPECT_EQ(premiums.Health, 13860);
    EXPECT_EQ(premiums.Care, 2422);  // 5.815 % of 280,000 = 16,282, less 13,860
    EXPECT_EQ(premiums.Pension, 25620);
    EXPECT_EQ(premiums.PensionFund, 7000);
}

TEST_F(PremiumTest, AHalfYenGoesDownAndFromPoint51Up) {
    THealthGradeTable table{};
    table.GradeCount = 1;
    table.PensionGradeMin = 1;
    table.PensionGradeMax = 1;
    table.Grades[1].StandardAmount = 100;  // the rate in percent is the premium in yen
    rates.HealthRate = 100.5;
    rates.CareRate = 0.01;                 // combined 100.51 -> 101, less the health premium 100
    rates.PensionRate = 100.51;
    // 100.509 yen rounds down to 100 like 100.5, while 100.51 rounds up to 101. So the rounding
    // turns up from .51, not from anything above .5.
    rates.PensionFundRate = 100.509;
    const TMonthlyPremiums premiums = PremiumsOfGrade(table, 1, rates);
    EXPECT_EQ(premiums.Health, 100);
    EXPECT_EQ(premiums.Care, 1);
    EXPECT_EQ(premiums.Pension, 101);
    EXPECT_EQ(premiums.PensionFund, 100);
}

TEST_F(PremiumTest, PensionFromTheGradeHeldWithinThePensionGrades) {
    rates.HealthRate = 4.95;
    rates.PensionRate = 9.15;
    rates.PensionFundRate = 1;
    const int lowest = shipped.PensionGradeMin;
    const int highest = shipped.PensionGradeMax;
    // These asserts make sure the shipped table has grades both below and above the pension range,
    // so both ends of the clamp are tested.
    ASSERT_GT(lowest, 1);
    ASSERT_LT(highest, shipped.GradeCount);
    const struct {
        int grade;
        int pensionGrade;
    } cases[] = {{1, lowest}, {lowest - 1, lowest}, {lowest, lowest}, {highest, highest}, {highest + 1, highest},
                 {shipped.GradeCount, highest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        // Health uses the grade itself. Pension and the fund use the grade held within
        // PensionGradeMin..PensionGradeMax: grade 1 uses the lowest pension grade, and the last
        // grade uses the highest.
        const TMonthlyPremiums premiums = PremiumsOfGrade(shipped, c.grade, rates);
        const double standard = shipped.Grades[c.grade].StandardAmount;
        const double pensionStandard = shipped.Grades[c.pensionGrade].StandardAmount;
        EXPECT_EQ(premiums.Health, RoundPremium049(4.95 / 100 * standard));
        EXPECT_EQ(premiums.Pension, RoundPremium049(9.15 / 100 * pensionStandard));
        EXPECT_EQ(premiums.PensionFund, RoundPremium049(1.0 / 100 * pensionStandard));
    }
}

TEST_F(PremiumTest, TheGradeOfARemunerationAndItsLineInTheGradeList) {
    // 63,000 yen is the first amount of grade 2 (68,000 yen standard).
    ASSERT_EQ(GradeOfRemuneration(shipped, 63000), 2);
    EXPECT_EQ(GradeLineText(shipped, 2),
              QStringLiteral("   63,000円以上    73,000円未満     68,000円"));
    rates.HealthRate = 4.95;
    // 4.95 % of the 68,000 standard is exactly 3,366.
    EXPECT_EQ(PremiumsOfGrade(shipped, 2, rates).Health, 3366);
    for (int grade = 1; grade <= shipped.GradeCount; ++grade) {
        const THealthGrade& row = shipped.Grades[grade];
        EXPECT_EQ(GradeOfRemuneration(shipped, row.LowerBound), grade);
        // Each line starts with the lower bound formatted nine wide, followed by 円以上.
        EXPECT_TRUE(GradeLineText(shipped, grade).startsWith(FormatAmount(9, row.LowerBound) + QStringLiteral("円以上")));
    }
}

// The new-employee template.

class NewBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from an empty folder, so no template from another run is read.
        DataFolder = QDir::homePath() + QStringLiteral("/Data/");
        QDir(DataFolder).removeRecursively();
        QDir().mkpath(DataFolder);
    }
    void TearDown() override { QDir(DataFolder).removeRecursively(); }

    // A record as one person's entry leaves it.
    static TEmployeeRecord OnePerson() {
        // Sets both the fields that belong to one person and the fields a new employee may share.
        TEmployeeRecord record = Employee("240305_140709", "A01");
        record.Name.setText(QStringLiteral("山田太郎"));
        record.Kana.setText(QStringLiteral("ﾔﾏﾀﾞ"));
        record.Department.setText(QStringLiteral("営業部"));
        record.Category = 3;
        record.PayType = 1;
        record.Status = 1;
        record.BasicPay = 250000;
        record.FixedAllowance[2] = 5000;
        record.HealthInsured = true;
        record.HealthPremium = 13860;
        record.HealthGrade = 22;
        record.MyNumber = 123456789012LL;
        record.BankName.setText(QStringLiteral("みずほ銀行"));
        record.BankKana.setText(QStringLiteral("ﾐｽﾞﾎ"));
        record.BranchName.setText(QStringLiteral("本店"));
        record.BranchKana.setText(QStringLiteral("ﾎﾝﾃﾝ"));
        record.AccountType = 1;
        record.AccountNumber.setText(QStringLiteral("1234567"));
        record.TransferFee = 220;
        return record;
    }

    // Every field tied to one person must come back empty: the Id, code, name, kana, bank and
    // branch names and kana, account type and number, My Number and health grade.
    static void ExpectNoPersonalFields(const TEmployeeRecord& record) {
        for (const ShortString<25>* s : {&record.BankName, &record.BranchName}) EXPECT_TRUE(s->isEmpty());
        for (const ShortString<17>* s : {&record.Name, &record.BankKana, &record.BranchKana}) EXPECT_TRUE(s->isEmpty());
        EXPECT_TRUE(record.Id.isEmpty());
        EXPECT_TRUE(record.Code.isEmpty());
        EXPECT_TRUE(record.Kana.isEmpty());
        EXPECT_TRUE(record.AccountNumber.isEmpty());
        EXPECT_EQ(record.AccountType, 0);
        EXPECT_EQ(int64_t{record.MyNumber}, 0);
        EXPECT_EQ(record.HealthGrade, 0);
    }
};

TEST_F(NewBaseTest, IsOneRecordWithoutWhatBelongsToOnePerson) {
    QString error;
    // The template is written from a full record; the personal fields are left out of the written
    // copy.
    ASSERT_TRUE(WriteNewBase(OnePerson(), error)) << error.toStdString();
    EXPECT_EQ(NewBaseFilePath(), DataFolder + QStringLiteral("社員情報.dat"));
    QFile file(NewBaseFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file holds exactly 700 bytes, one record.
    ASSERT_EQ(bytes.size(), 700);
    EXPECT_EQ(bytes.indexOf("1234567"), -1);  // not even after a length byte

    // Reading fills the defaults from the template, so the shared fields come from OnePerson and
    // the personal ones stay empty.
    TEmployeeRecord record = NewMemberDefaults();
    ASSERT_TRUE(ReadNewBase(record, error));
    ExpectNoPersonalFields(record);
    EXPECT_EQ(record.Department.text(), QStringLiteral("営業部"));
    EXPECT_EQ(record.Category, 3);
    EXPECT_EQ(record.BasicPay, 250000);
    EXPECT_EQ(record.FixedAllowance[2], 5000);
    EXPECT_TRUE(record.HealthInsured);
    EXPECT_EQ(record.HealthPremium, 13860);
    EXPECT_EQ(record.TransferFee, 220);
}

TEST_F(NewBaseTest, ATemplateHoldingANumberOrAccountIsReadWithoutThem) {
    // A template written before the personal fields were kept out of it.
    const TEmployeeRecord old = OnePerson();
    QFile file(NewBaseFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes the whole record as raw bytes, personal fields included, as an older template would
    // hold them.
    file.write(reinterpret_cast<const char*>(&old), sizeof old);
    file.close();
    TEmployeeRecord record = NewMemberDefaults();
    QString error;
    ASSERT_TRUE(ReadNewBase(record, error));
    // The personal fields are cleared on reading, so such a file still gives a clean new record.
    ExpectNoPersonalFields(record);
    EXPECT_EQ(record.BasicPay, 250000);
}

TEST_F(NewBaseTest, MissingShortAndDeleted) {
    const TEmployeeRecord defaults = NewMemberDefaults();
    // The defaults are category 2, pay type 1 and status 1.
    EXPECT_EQ(defaults.Category, 2);
    EXPECT_EQ(defaults.PayType, 1);
    EXPECT_EQ(defaults.Status, 1);

    TEmployeeRecord record = defaults;
    QString error;
    // A missing template is no error: it returns true and leaves the record byte for byte as it
    // was.
    EXPECT_TRUE(ReadNewBase(record, error));  // no template: the defaults stay
    EXPECT_EQ(std::memcmp(&record, &defaults, sizeof record), 0);

    // One byte short of a record: reading fails, the error names the file, and the record is left
    // unchanged, not partly overwritten.
    writeFile(NewBaseFilePath(), QByteArray(699, '\1'));
    EXPECT_FALSE(ReadNewBase(record, error));
    EXPECT_TRUE(error.contains(QStringLiteral("社員情報.dat"))) << error.toStdString();
    EXPECT_EQ(std::memcmp(&record, &defaults, sizeof record), 0);

    EXPECT_TRUE(DeleteNewBase(error));
    EXPECT_FALSE(QFile::exists(NewBaseFilePath()));
    // Deleting an absent template also succeeds.
    EXPECT_TRUE(DeleteNewBase(error));  // nothing to delete
}

}  // namespace
