// The lines of the year-end employee list and their orders.

#include "yearend/core/employee_lines.h"

#include "platform/core/cp932.h"
#include "yearend/core/adjustment_scope.h"
#include "yearend/core/withholding_file.h"

#include "yearend/year_fixture.h"

#include <gtest/gtest.h>

namespace {

class EmployeeLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeriveEraNames(QDate(2026, 1, 1), QString());
        CurrentSel.Path = QStringLiteral("/d/令和08年給与･賞与.dat");
        ClearPeriodRecords();
        ClearWithholdingBuffers();
    }
};

TEST_F(EmployeeLinesTest, TheStatusWordStartsAtByte69) {
    TEmployeeRecord& e = PutEmployee(7, QStringLiteral("A"), QStringLiteral("山田太郎"));
    e.Department.setText(QStringLiteral("営業部"));
    e.PayType = 3;
    WithholdingRecords[7].Status = wsCalculated;
    const QString line = FormatEmployeeLine(7);
    const QByteArray bytes = cp932::encode(line);
    EXPECT_EQ(bytes, cp932::encode(QStringLiteral(" 007  山田太郎          営業部            一般社員    "
                                                  "時間給        済み        007")));
    EXPECT_EQ(bytes.indexOf(cp932::encode(QStringLiteral("済み"))), 68);
    EXPECT_EQ(SlotOfEmployeeLine(line), 7);
    EXPECT_EQ(StatusWordOfEmployeeLine(line), QStringLiteral("済み"));
}

TEST_F(EmployeeLinesTest, StatusWordsOfBothFormats) {
    const struct {
        int status;
        bool otsu;
        const char* word;
    } cases[] = {
        {0, false, "未処理"}, {1, false, "済み"}, {2, false, "対象外"}, {7, false, "未処理"},
        {1, true, "不要"},  // 乙欄 whatever the status says
    };
    PutEmployee(1, QStringLiteral("A"), QStringLiteral("A"));
    // The word stands from byte 69 of the line, padded to ten bytes.
    auto wordOfLine = [] { return cp932::decode(cp932::encode(FormatEmployeeLine(1)).mid(68, 10)).trimmed(); };
    for (const auto& c : cases) {
        WithholdingRecords[1].Status = static_cast<uint8_t>(c.status);
        WithholdingRecords[1].Person.Otsu = c.otsu;
        WithholdingRecordsOld[1].Status = static_cast<uint8_t>(c.status);
        WithholdingRecordsOld[1].Person.Otsu = c.otsu;
        CurrentSel.Path = QStringLiteral("/d/令和08年給与･賞与.dat");
        EXPECT_EQ(wordOfLine(), QString::fromUtf8(c.word));
        CurrentSel.Path = QStringLiteral("/d/平成27年給与･賞与.dat");
        EXPECT_EQ(wordOfLine(), QString::fromUtf8(c.word));
    }
    // The old records of an old year, not the current ones, give the word.
    WithholdingRecords[1].Status = wsCalculated;
    WithholdingRecords[1].Person.Otsu = false;
    WithholdingRecordsOld[1].Status = wsUnprocessed;
    WithholdingRecordsOld[1].Person.Otsu = false;
    EXPECT_EQ(WithholdingStatusWord(1), QStringLiteral("未処理"));
}

// The 乙欄 rule spares an employee on leave (休職) in the current records: the calculation adjusts him, and the
// list shows his status; the old records know no such exception.
TEST_F(EmployeeLinesTest, AnOtsuEmployeeOnLeaveShowsHisStatusInTheCurrentRecords) {
    PutEmployee(1, QStringLiteral("A"), QStringLiteral("A")).Status = OnLeave;
    WithholdingRecords[1].Person.Otsu = true;
    WithholdingRecords[1].Status = wsCalculated;
    WithholdingRecordsOld[1].Person.Otsu = true;
    WithholdingRecordsOld[1].Status = wsCalculated;
    EXPECT_EQ(WithholdingStatusWord(1), QStringLiteral("済み"));
    CurrentSel.Path = QStringLiteral("/d/平成27年給与･賞与.dat");
    EXPECT_EQ(WithholdingStatusWord(1), QStringLiteral("不要"));
}

TEST_F(EmployeeLinesTest, Orders) {
    // slot: name, department, category, pay type, status
    PutEmployee(1, QStringLiteral("1"), QStringLiteral("ﾀﾅｶ")).PayType = 2;
    TEmployeeRecord& two = PutEmployee(2, QStringLiteral("2"), QStringLiteral("abe"));
    two.Department.setText(QStringLiteral("B"));
    two.Category = 1;
    PutEmployee(3, QStringLiteral("3"), QStringLiteral("ABE")).Status = 3;
    TEmployeeRecord& five = PutEmployee(5, QStringLiteral("5"), QStringLiteral("ｱｵｷ"));
    five.Department.setText(QStringLiteral("A"));
    five.PayType = 3;
    TEmployeeRecord& six = PutEmployee(6, QStringLiteral("6"), QStringLiteral("Zed"));
    six.PayType = 0;  // not one of the three pay types
    six.Category = 0;
    six.CategoryText.setText(QStringLiteral("嘱託"));

    EXPECT_EQ(EmployeeSlotsInOrder(lmSlot, true), (QList<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(EmployeeSlotsInOrder(lmSlot, false), (QList<int>{1, 2, 5, 6})) << "the retired left out";
    EXPECT_EQ(EmployeeSlotsInOrder(lmName, true), (QList<int>{2, 3, 6, 5, 1}))
        << "case-insensitive, equal names by slot, Latin before kana";
    EXPECT_EQ(EmployeeSlotsInOrder(lmDepartment, true), (QList<int>{1, 3, 6, 5, 2}));
    EXPECT_EQ(EmployeeSlotsInOrder(lmCategory, true), (QList<int>{6, 2, 1, 3, 5}));
    EXPECT_EQ(EmployeeSlotsInOrder(lmPayType, true), (QList<int>{2, 3, 1, 5}));
}

}  // namespace
