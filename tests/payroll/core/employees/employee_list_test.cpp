/*
 * Tests the employee list: the fixed-width line shown for each member slot, reading a slot back
 * from such a line, the eight sort orders, deleting a slot, the delete question and the path of
 * the open year's withholding file. The tests work on the global arrays Employees, Attendance,
 * Payments and Deductions and on the global CurrentSel. The fixture clears these before and after
 * each test so no slot or selection carries over. Each record is built from a zeroed record, so
 * any field the helper does not set stays zero.
 */
#include "payroll/core/employees/employee_list.h"

#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A birth date as era code, year within the era, month and day; all zero means no birth date,
// which is how slot 4 of FillEight and slot 8 of the line test are written.
struct TBirth {
    int era, year, month, day;
};

// Builds a record from zero bytes. The Id is "ID_" plus the name, so two records with the same
// name (slots 2 and 7 of FillEight) still differ in Id. The codes are cast to uint8_t, so they
// must lie in 0..255; Dependants is stored as given, negative values included.
TEmployeeRecord Employee(const QString& name, int category, int payType, int status, TBirth birth,
                         const QString& department, int dependants) {
    TEmployeeRecord e;
    // Zeroing the whole record first matters because other tests compare records byte by byte, and
    // a free slot is one whose bytes are all zero.
    std::memset(&e, 0, sizeof e);
    e.Id.setText(QStringLiteral("ID_") + name);
    e.Name.setText(name);
    e.Category = static_cast<uint8_t>(category);
    e.PayType = static_cast<uint8_t>(payType);
    e.Status = static_cast<uint8_t>(status);
    e.BirthEra = static_cast<uint8_t>(birth.era);
    e.BirthYear = static_cast<uint8_t>(birth.year);
    e.BirthMonth = static_cast<uint8_t>(birth.month);
    e.BirthDay = static_cast<uint8_t>(birth.day);
    e.Department.setText(department);
    e.Dependants = dependants;
    return e;
}

class EmployeeListTest : public ::testing::Test {
protected:
    // Clears every period record and resets the selection, so each test starts with all slots
    // free.
    void SetUp() override {
        ClearPeriodRecords();
        CurrentSel = TCurrentSelection{};
    }
    // Running SetUp again on teardown leaves the globals empty for the tests that do not use this
    // fixture.
    void TearDown() override { SetUp(); }

    // Eight employees whose names, categories and departments sort differently from their slots.
    // Categories: 1 役員, 2 一般社員, 3 臨時社員, 4 パート, 5 アルバイト; eras: 2 大正, 3 昭和, 4 平成.
    void FillEight() {
        Employees[1] = Employee(QStringLiteral("ﾜﾀﾅﾍﾞ ｼﾞﾛｳ"), 2, 1, 1, {3, 50, 1, 1}, QStringLiteral("営業部"), 0);
        Employees[2] = Employee(QStringLiteral("ｱｵｷ ﾊﾅｺ"), 4, 3, 1, {4, 2, 3, 4}, QStringLiteral("総務部"), 3);
        Employees[3] = Employee(QStringLiteral("ｶﾄｳ ｹﾝ"), 1, 1, 2, {3, 30, 12, 31}, QStringLiteral("営業部"), 1);
        // The only record with no birth date and the only one with status 3, so it leads the
        // birth-date order and ends the status order.
        Employees[4] = Employee(QStringLiteral("佐藤一郎"), 2, 2, 3, {0, 0, 0, 0}, QStringLiteral("製造部"), 2);
        // The only record with no department, so it leads the department order.
        Employees[5] = Employee(QStringLiteral("ｻｲﾄｳ ﾕｷ"), 5, 3, 1, {4, 10, 5, 5}, QString(), 0);
        Employees[6] = Employee(QStringLiteral("伊藤"), 2, 1, 1, {3, 50, 1, 1}, QStringLiteral("経理部"), 4);
        // Same name as slot 2, so the name order must keep equal names in slot order (2 before 7).
        Employees[7] = Employee(QStringLiteral("ｱｵｷ ﾊﾅｺ"), 2, 1, 1, {3, 50, 1, 1}, QStringLiteral("営業部"), 0);
        // The highest dependant count, so it ends the dependants order.
        Employees[8] = Employee(QStringLiteral("ﾀﾅｶ ﾀﾛｳ"), 3, 2, 1, {2, 10, 6, 1}, QStringLiteral("開発部"), 99);
    }
};

// The lines.

TEST_F(EmployeeListTest, LinesHaveFixedColumnsCountedInCp932Bytes) {
    Employees[7] = Employee(QStringLiteral("山田太郎"), 2, 1, 1, {3, 40, 4, 10}, QStringLiteral("総務部"), 2);
    // No birth date prints neither an era letter nor digits, only the two slashes, as the expected
    // line and the byte check below show.
    Employees[8] = Employee(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), 4, 3, 2, {0, 0, 0, 0}, QString(), 0);
    // Category code 0 has no item, so the line shows the record's own category text. Year 5 with
    // month and day 0 prints as H05/  /, with the zero parts left blank.
    Employees[9] = Employee(QStringLiteral("鈴木"), 0, 2, 3, {4, 5, 0, 0}, QStringLiteral("製造"), 12);
    Employees[9].CategoryText.setText(QStringLiteral("嘱託"));
    // 17 bytes of name push the later columns one place to the right.
    Employees[10] = Employee(QStringLiteral("長谷川左衛門太郎A"), 5, 1, 1, {1, 45, 7, 29}, QStringLiteral("開発"), 1);
    // Era code 5 prints no era letter before the date, as the expected line shows.
    Employees[11] = Employee(QStringLiteral("高橋"), 1, 1, 1, {5, 1, 2, 3}, QStringLiteral("役員室"), 0);

    const struct {
        int slot;
        QString line;
    } cases[] = {
        {7, QStringLiteral("  7  山田太郎          一般社員    月給    在職  S40/04/10  総務部              2   ")},
        {8, QStringLiteral("  8  ﾔﾏﾀﾞ ﾀﾛｳ          パート      時間給  休職     /  /                        0   ")},
        {9, QStringLiteral("  9  鈴木              嘱託        日給    退職  H05/  /    製造               12   ")},
        {10, QStringLiteral(" 10  長谷川左衛門太郎A  アルバイト  月給    在職  M45/07/29  開発                1   ")},
        {11, QStringLiteral(" 11  高橋              役員        月給    在職   01/02/03  役員室              0   ")},
    };
    // Each line must go both ways: formatting a slot gives the expected text, and SlotOfLine on
    // that text gives the slot back.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMemberLine(c.slot), c.line) << c.slot;
        EXPECT_EQ(SlotOfLine(c.line), c.slot);
    }
    EXPECT_EQ(FormatMemberLine(7).left(5), QStringLiteral("  7  "));
    // Column numbers start at 1, so byte offset 49 is column 50. The offset is taken on the CP932
    // bytes because each full-width character of a name fills two bytes there but one QString
    // character.
    EXPECT_EQ(cp932::encode(FormatMemberLine(7)).mid(49, 11), QByteArray("S40/04/10  "));  // columns 50-60
    EXPECT_EQ(cp932::encode(FormatMemberLine(8)).mid(49, 11), QByteArray("   /  /    "));
}

// Only the first three characters carry the number. Leading blanks are allowed, 100 fills all
// three, and a line of just those three characters still parses.
TEST(EmployeeListLine, SlotIsTheNumberInTheFirstThreeCharacters) {
    EXPECT_EQ(SlotOfLine(QStringLiteral("  7  x")), 7);
    EXPECT_EQ(SlotOfLine(QStringLiteral(" 42  x")), 42);
    EXPECT_EQ(SlotOfLine(QStringLiteral("100  x")), 100);
    EXPECT_EQ(SlotOfLine(QStringLiteral("  5")), 5);
}

// The orders.

TEST_F(EmployeeListTest, EveryOrderOfTheEightSections) {
    // Every non-free slot appears exactly once in each order, and ties keep slot order. For
    // moDependants the counts are 0,3,1,2,0,4,0,99 for slots 1 to 8, which gives 1,5,7 (0), then 3
    // (1), 4 (2), 2 (3), 6 (4) and 8 (99).
    FillEight();
    const struct {
        int order;
        QList<int> expected;
    } cases[] = {
        {moSlot, {1, 2, 3, 4, 5, 6, 7, 8}},
        // Kana in the order of the syllabary whatever their width, before kanji; equal names in slot order.
        {moName, {2, 7, 3, 5, 8, 1, 6, 4}},
        // アルバイト, パート, 一般社員, 役員, 臨時社員.
        {moCategory, {5, 2, 1, 4, 6, 7, 3, 8}},
        {moPayType, {1, 3, 6, 7, 4, 8, 2, 5}},
        {moStatus, {1, 2, 5, 6, 7, 8, 3, 4}},
        // No birth date first, then 大正, 昭和 and 平成 by date; equal dates in slot order.
        {moBirthDate, {4, 8, 3, 1, 6, 7, 2, 5}},
        // No department first, then 営業部, 開発部, 経理部, 製造部, 総務部.
        {moDepartment, {5, 1, 3, 7, 8, 6, 4, 2}},
        {moDependants, {1, 5, 7, 3, 4, 2, 6, 8}},
    };
    for (const auto& c : cases) EXPECT_EQ(MemberSlotsInOrder(c.order), c.expected) << "order " << c.order;
}

// The expected order is abd, ABE, アオキ, ｲﾄｳ, かとう, ｻﾄｳ. Latin names come first and without regard to
// case, since abd precedes ABE. Hiragana, katakana and half-width kana interleave by syllable: あ,
// い, か, さ.
TEST_F(EmployeeListTest, NamesAreComparedInJapaneseOrderNotByTheirCodes) {
    // By CP932 codes hiragana (82xx) < katakana (83xx) < half-width kana (Bx); the list goes by the syllabary.
    const QString names[] = {QStringLiteral("ｻﾄｳ"), QStringLiteral("かとう"), QStringLiteral("アオキ"),
                             QStringLiteral("ｲﾄｳ"), QStringLiteral("ABE"), QStringLiteral("abd")};
    // Every other field is equal, so the name alone decides the order.
    for (int i = 0; i < 6; ++i) Employees[i + 1] = Employee(names[i], 2, 1, 1, {0, 0, 0, 0}, QString(), 0);
    EXPECT_EQ(MemberSlotsInOrder(moName), (QList<int>{6, 5, 3, 4, 2, 1}));
}

TEST_F(EmployeeListTest, FreeSlotsAreLeftOutAndOddValuesComeLast) {
    FillEight();
    // An all-zero record is a free slot, so slot 2 drops out of every order and out of the count.
    std::memset(&Employees[2], 0, sizeof(TEmployeeRecord));
    Employees[3].BirthYear = 70;  // 昭和70 can be typed but lies beyond the dates the order runs through
    Employees[6].PayType = 0;
    Employees[6].Status = 4;
    Employees[7].Dependants = -1;
    EXPECT_EQ(MemberSlotsInOrder(moSlot), (QList<int>{1, 3, 4, 5, 6, 7, 8}));
    // Slot 3 becomes 昭和70 and moves from after slot 8 to the very end. The rest keep their order:
    // slot 4 without a date, 大正 slot 8, the three 昭和50 slots and 平成 slot 5.
    EXPECT_EQ(MemberSlotsInOrder(moBirthDate), (QList<int>{4, 8, 1, 6, 7, 5, 3}));
    // A pay type of 0 sorts after all valid codes rather than before code 1.
    EXPECT_EQ(MemberSlotsInOrder(moPayType), (QList<int>{1, 3, 7, 4, 8, 5, 6}));
    // Status 4 has no item and sorts last.
    EXPECT_EQ(MemberSlotsInOrder(moStatus), (QList<int>{1, 5, 7, 8, 3, 4, 6}));
    // A negative count of -1 sorts after 99, not before 0.
    EXPECT_EQ(MemberSlotsInOrder(moDependants), (QList<int>{1, 5, 3, 4, 6, 8, 7}));
    EXPECT_EQ(CountMembersInUse(), 7);
}

// Deleting.

TEST_F(EmployeeListTest, DeletingMovesTheLaterSlotsUpInAllFourArrays) {
    // Writes the same value into one slot of all four arrays, including the Manual flags, so the
    // test can see that the flags move with the amounts.
    auto mark = [](int slot, int value) {
        Employees[slot] = Employee(QString::number(value), 2, 1, 1, {0, 0, 0, 0}, QString(), value);
        Attendance[slot].Value[atWorkDays] = value;
        Payments[slot].Amount[psBasicPay] = value * 1000;
        Payments[slot].Manual[1] = true;
        Deductions[slot].Amount[dsIncomeTax] = value * 10;
        Deductions[slot].Manual[8] = value % 2 == 0;
    };
    auto expectMark = [](int slot, int value) {
        EXPECT_EQ(Employees[slot].Dependants, value) << slot;
        EXPECT_EQ(Attendance[slot].Value[atWorkDays], value) << slot;
        EXPECT_EQ(Payments[slot].Amount[psBasicPay], value * 1000) << slot;
        EXPECT_TRUE(Payments[slot].Manual[1]) << slot;
        EXPECT_EQ(Deductions[slot].Amount[dsIncomeTax], value * 10) << slot;
        EXPECT_EQ(static_cast<bool>(Deductions[slot].Manual[8]), value % 2 == 0) << slot;
    };
    auto expectZero = [](int slot) {
        static const char zeros[sizeof(TEmployeeRecord)] = {};
        EXPECT_EQ(std::memcmp(&Employees[slot], zeros, sizeof(TEmployeeRecord)), 0) << slot;
        EXPECT_EQ(std::memcmp(&Attendance[slot], zeros, sizeof(TAttendanceRecord)), 0) << slot;
        EXPECT_EQ(std::memcmp(&Payments[slot], zeros, sizeof(TPaymentRecord)), 0) << slot;
        EXPECT_EQ(std::memcmp(&Deductions[slot], zeros, sizeof(TDeductionRecord)), 0) << slot;
    };

    // Slots 6 to 99 stay zero, so the shift also moves those free slots up.
    for (int slot = 1; slot <= 5; ++slot) mark(slot, slot);
    mark(100, 100);  // nothing the program stores, but whatever is there moves up too
    // Deleting slot 3 moves slots 4 and 5 into 3 and 4, moves slot 100 into 99 and leaves slot 100
    // zeroed. This shows the shift runs to slot 100 whatever lies between.
    DeleteMemberSlot(3);
    expectMark(1, 1);
    expectMark(2, 2);
    expectMark(3, 4);
    expectMark(4, 5);
    // Slot 5 now holds the former slot 6, which was empty.
    expectZero(5);
    expectMark(99, 100);
    expectZero(100);

    mark(100, 7);
    // Deleting the last slot shifts nothing: it only clears slot 100 and leaves slot 99 untouched.
    DeleteMemberSlot(100);
    expectMark(99, 100);
    expectZero(100);
}

TEST_F(EmployeeListTest, DeleteQuestionNamesDepartmentAndName) {
    Employees[1] = Employee(QStringLiteral("山田太郎"), 2, 1, 1, {0, 0, 0, 0}, QStringLiteral("総務部"), 0);
    // A department made only of blanks counts as none: the question shows just the name, with no
    // extra blanks before it.
    Employees[2] = Employee(QStringLiteral("ﾀﾅｶ"), 2, 1, 1, {0, 0, 0, 0}, QStringLiteral("  "), 0);
    // The two \r put the bracketed line two lines below the question, and a department is
    // separated from the name by two blanks.
    EXPECT_EQ(DeleteMemberQuestion(1), QStringLiteral("下記社員の登録情報を削除しますか？\r\r【 総務部  山田太郎 】"));
    EXPECT_EQ(DeleteMemberQuestion(2), QStringLiteral("下記社員の登録情報を削除しますか？\r\r【 ﾀﾅｶ 】"));
}

TEST_F(EmployeeListTest, WithholdingFileOfTheOpenYearHasTheYearInTwoDigits) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path is built by appending the file name directly to DataFolder, so the folder needs its
    // trailing slash.
    DataFolder = dir.path() + QLatin1Char('/');
    CurrentSel.Era = QStringLiteral("令和");
    for (int year = 1; year <= 9; ++year) {
        CurrentSel.Year = year;
        const QString path = WithholdingDataFilePath();
        // Years below 10 are padded to two digits, so 令和 year 1 gives 源泉徴収(令和01年).dat.
        EXPECT_EQ(path, DataFolder + QStringLiteral("源泉徴収(令和0%1年).dat").arg(year));
        EXPECT_FALSE(WithholdingDataFileExists());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_TRUE(WithholdingDataFileExists());
    }
    CurrentSel.Era = QStringLiteral("平成");
    CurrentSel.Year = 31;
    EXPECT_EQ(WithholdingDataFilePath(), DataFolder + QStringLiteral("源泉徴収(平成31年).dat"));
    EXPECT_FALSE(WithholdingDataFileExists());  // only 令和 files exist
    // The fixture does not reset DataFolder, so the test clears it itself.
    DataFolder.clear();
}

}  // namespace
