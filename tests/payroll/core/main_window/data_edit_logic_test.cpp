/*
 * Tests the detail-edit logic of the main window for one employee slot. It covers building the
 * form rows from the live salary layout, showing record values as text and storing typed text
 * back, and the manual-entry flags. It also covers checking a left field, the memo limits, storing
 * with recalculation, the totals, and stepping between active employees. The fixture resets the
 * shared period records and settings, writes the July yearly file and loads the shipped salary tax
 * tables. Tests then fill the global Employees, Attendance, Payments and Deductions records by
 * slot before calling the logic. Records are compared byte for byte with memcmp to show that a
 * store, or a failed call, changes exactly what it should.
 */
#include "payroll/core/main_window/data_edit_logic.h"

#include "common/test_files.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/main_window/main_grid.h"
#include "payroll/support/pay_forms.h"
#include "payroll/support/year_file_support.h"
#include "platform/core/cp932.h"
#include "shared/core/entry.h"
#include "shared/core/rounding.h"
#include "shared/core/year_file.h"
#include "shared/core/program_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// July of 令和8 with the default settings and salary layout and the shipped salary tax table; the yearly
// file of the month exists in a fresh data folder.
class DetailLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The records and settings are globals shared by every test, so they are cleared before
        // anything else reads them.
        ClearPeriodRecords();
        Settings = TCommonSettings();
        SetUpProgramData();
        DataFolder = home_.path() + QStringLiteral("/");
        CurrentSel = TCurrentSelection{};
        CurrentSel.Era = EraNames[1];
        CurrentSel.Year = 8;
        CurrentSel.Period = 7;
        CurrentSel.Path = yearFile("令和", 8);
        // The yearly file must exist before any test saves or reads a period of it, as the
        // paid-leave test does for June.
        CreateYearDataImage(CurrentSel.Path);
        PeriodHeader.EmploymentRate = 0.3;
        // Resetting restores the default salary layout in the edit items, and applying makes it
        // the live layout that DetailRows reads. Tests that change EditItems apply again for the
        // same reason.
        ResetItemLayout(TLayoutKind::Salary);
        ApplyItemLayout(TLayoutKind::Salary);
        const QString program = QStringLiteral(TAVENOR_TEST_PROGRAM_DIR);
        // A table that cannot be read stops the test here rather than letting it fail later inside
        // the recalculation.
        ASSERT_TRUE(ReadShippedTable(program + QString::fromUtf8(SalaryTaxTableFileName), SalaryTaxTable));
        ASSERT_TRUE(ReadShippedTable(program + QString::fromUtf8(SalaryTaxBandsFileName), SalaryTaxBands));
    }
    // Restores the default Settings so labels, time style and rounding modes changed by one test
    // do not reach the next.
    void TearDown() override { Settings = TCommonSettings(); }

    // The whole slot is zeroed before the id, name, status and pay type are set. Status defaults
    // to 1, the active state in the moving test. The id is "2607" plus the two-digit slot, e.g.
    // slot 3 gives "260703", which the paid-leave test reuses to find the same employee in June.
    static TEmployeeRecord& Hire(int slot, int payType, int status = 1) {
        TEmployeeRecord& employee = Employees[slot];
        std::memset(&employee, 0, sizeof employee);
        employee.Id.setText(QStringLiteral("2607%1").arg(slot, 2, 10, QLatin1Char('0')));
        employee.Name.setText(QStringLiteral("社員%1").arg(slot));
        employee.Status = static_cast<uint8_t>(status);
        employee.PayType = static_cast<uint8_t>(payType);
        return employee;
    }

    // The row of a group and number (1-based) among the form's rows.
    static TDetailRow& RowAt(TDetailRows& rows, TItemGroup group, int number) {
        // n counts only rows of the requested group, so number 1 is the group's first row whatever
        // groups come before it.
        int n = 0;
        for (TDetailRow& row : rows) {
            if (row.Group == group && ++n == number) return row;
        }
        // On a miss the test is marked failed, but a reference to the first row is still returned
        // so the caller has something to read.
        ADD_FAILURE() << "no row " << number << " in group " << group;
        return rows.first();
    }

    // The visible row with the label.
    static TDetailRow& RowLabelled(TDetailRows& rows, const char* label) {
        for (TDetailRow& row : rows) {
            // Only visible rows are matched, so a label held by a hidden row is never found.
            if (row.Visible() && row.Label == QString::fromUtf8(label)) return row;
        }
        ADD_FAILURE() << "no row " << label;
        return rows.first();
    }

    // Owns the fresh home folder that DataFolder points into, for the lifetime of the fixture.
    FreshHome home_;
};

// ---- the rows ----

TEST_F(DetailLogicTest, RowsFollowTheLiveLayoutOfThePayForm) {
    // One employee per pay type, because the layout enables each row per pay form.
    Hire(1, MonthlyPay);
    Hire(2, DailyPay);
    Hire(3, HourlyPay);
    const struct {
        int slot;
        TItemGroup group;
        int number;
        const char* label;  // empty: the row is hidden
        bool fixed;
    } cases[] = {
        {1, igKintai, 1, "所定労働日数", true},
        {1, igKintai, 2, "出勤日数", false},
        {1, igKintai, 15, "", true},  // an empty row of the layout keeps its place
        {1, igKintai, 16, "有休残日数", false},
        {1, igSikyu, 1, "基本給", true},
        {1, igSikyu, 4, "", true},     // 固定手当１ not used
        {1, igSikyu, 18, "課税支給合計", true},
        {1, igKoujo, 8, "", true},
        {1, igKoujo, 9, "所得税", true},
        {1, igKoujo, 10, "住民税", true},
        {1, igSonota, 1, "", true},    // その他 not used
        {2, igKintai, 1, "", true},
        {2, igKintai, 7, "", true},
        {2, igSikyu, 1, "日給計", true},
        {3, igSikyu, 1, "時給計", true},
        {3, igKintai, 13, "", true},
        {3, igSikyu, 14, "", true},    // no lateness deduction for hourly pay
        {3, igSikyu, 13, "欠勤控除", true},
    };
    // Each case names a slot and a row within its group, with the label expected there (empty when
    // hidden) and whether the row is fixed.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " group " << c.group << " row " << c.number);
        TDetailRows rows = DetailRows(c.slot);
        // The form always has LayoutRowCount rows whatever the pay type. Hidden rows keep their
        // place, so the numbering within a group stays stable.
        ASSERT_EQ(rows.size(), LayoutRowCount);
        const TDetailRow& row = RowAt(rows, c.group, c.number);
        EXPECT_EQ(row.Label, QString::fromUtf8(c.label));
        EXPECT_EQ(row.Fixed, c.fixed);
        // A row is visible exactly when its label is not empty.
        EXPECT_EQ(row.Visible(), *c.label != '\0');
    }

    // Renamed items follow their labels; the other items are always entered.
    Settings.ItemLabels[17] = QStringLiteral("役付手当");
    // ItemLabels[17] renames the item of the second payment row. Setting Use for every form turns
    // on the first その他 row for all pay types.
    for (int f = 1; f <= PayFormCount; ++f) EditItems(igSonota)[0].Use[f] = true;
    // Without applying again, DetailRows would still read the old live layout and miss both
    // changes.
    ApplyItemLayout(TLayoutKind::Salary);
    TDetailRows rows = DetailRows(1);
    EXPECT_EQ(RowAt(rows, igSikyu, 2).Label, QStringLiteral("役付手当"));
    EXPECT_EQ(RowAt(rows, igSonota, 1).Label, QStringLiteral("その他１"));
    // その他 rows are always editable. A fixed row like row 2 becomes editable only with its manual
    // flag, as 住民税 shows in the next test.
    EXPECT_TRUE(RowAt(rows, igSonota, 1).Editable());
    EXPECT_FALSE(RowAt(rows, igSikyu, 2).Editable());
}

TEST_F(DetailLogicTest, ValuesAreShownByLabelAndStoredBackByLabel) {
    // Time style 1 shows hours as hours:minutes, so 150.5 becomes 150:30. Style 0 shows decimals
    // instead.
    Settings.TimeStyle = 1;
    // Turns on the second その他 row for every pay form.
    for (int f = 1; f <= PayFormCount; ++f) EditItems(igSonota)[1].Use[f] = true;
    ApplyItemLayout(TLayoutKind::Salary);
    Hire(1, HourlyPay);
    Attendance[1].Value[atWorkDays] = 19;
    Attendance[1].Value[atWorkedHours] = 150.5;
    Payments[1].Amount[psBasicPay] = 165550;
    Payments[1].Amount[psAbsenceDeduction] = -8000;
    Payments[1].Amount[psTaxableTotal] = 157550;
    // psOther1 + 1 is the second その他 item. Its amount is set in both records because the store
    // writes it to both.
    Payments[1].Amount[psOther1 + 1] = 1500;
    Deductions[1].Amount[dsOther1 + 1] = 1500;
    Deductions[1].Amount[dsResidentTax] = 6000;
    // A manual flag sits one index above the amount it belongs to, as the index test also shows.
    Deductions[1].Manual[dsResidentTax + 1] = true;

    TDetailRows rows = DetailRows(1);
    // Days show with two decimals in a width of 6. Amounts show with thousands separators,
    // right-aligned in a width of 10.
    EXPECT_EQ(RowLabelled(rows, "出勤日数").Text, QStringLiteral(" 19.00"));
    EXPECT_EQ(RowLabelled(rows, "実働時間").Text, QStringLiteral("150:30"));
    EXPECT_EQ(RowLabelled(rows, "時給計").Text, QStringLiteral("   165,550"));
    EXPECT_EQ(RowLabelled(rows, "欠勤控除").Text, QStringLiteral("    -8,000"));
    EXPECT_EQ(RowLabelled(rows, "課税支給合計").Text, QStringLiteral("   157,550"));
    EXPECT_EQ(RowLabelled(rows, "その他２").Text, QStringLiteral("     1,500"));
    EXPECT_TRUE(RowLabelled(rows, "住民税").Manual);
    EXPECT_TRUE(RowLabelled(rows, "住民税").Editable());
    EXPECT_FALSE(RowLabelled(rows, "時給計").Manual);

    // What is shown goes back unchanged.
    const TAttendanceRecord attendance = Attendance[1];
    const TPaymentRecord payment = Payments[1];
    const TDeductionRecord deduction = Deductions[1];
    // Every visible row's text is parsed back. No byte changes, so the shown formats lose nothing
    // for these values.
    StoreMonthData(1, rows, QString());
    EXPECT_EQ(std::memcmp(&Attendance[1], &attendance, sizeof attendance), 0);
    EXPECT_EQ(std::memcmp(&Payments[1], &payment, sizeof payment), 0);
    EXPECT_EQ(std::memcmp(&Deductions[1], &deduction, sizeof deduction), 0);

    // Typed texts: the hourly basic pay row goes into 基本給, hours and minutes into hours, その他 into both records.
    RowLabelled(rows, "時給計").Text = QStringLiteral("123,456");
    // "01:45" is read as 1 hour 45 minutes, giving 1.75 hours.
    RowLabelled(rows, "実働時間").Text = QStringLiteral("01:45");
    RowLabelled(rows, "その他２").Text = QStringLiteral("02500");
    // The memo's line feeds are stored as CR LF in CP932 encoding, and MemoOfRemarks turns them
    // back into line feeds.
    StoreMonthData(1, rows, QStringLiteral("夏季休暇\n8/13-8/16"));
    EXPECT_EQ(Payments[1].Amount[psBasicPay], 123456);
    EXPECT_EQ(Attendance[1].Value[atWorkedHours], 1.75);
    EXPECT_EQ(Payments[1].Amount[psOther1 + 1], 2500);
    EXPECT_EQ(Deductions[1].Amount[dsOther1 + 1], 2500);
    EXPECT_EQ(Employees[1].Remarks.raw(), cp932::encode(QStringLiteral("夏季休暇\r\n8/13-8/16")));
    EXPECT_EQ(MemoOfRemarks(Employees[1]), QStringLiteral("夏季休暇\n8/13-8/16"));

    // A hidden row stores nothing.
    RowAt(rows, igSikyu, 4).Text = QStringLiteral("999");
    StoreMonthData(1, rows, QString());
    EXPECT_EQ(Payments[1].Amount[psFixedAllowance1], 0);
}

// ---- manual entry ----

TEST_F(DetailLogicTest, ManualFlagIndexes) {
    // The renamed labels check that indexes follow the item, not its default name: 役職手当 no longer
    // names anything once slot 17 is renamed. An index of 0 means the label has no manual flag in
    // that group.
    Settings.ItemLabels[17] = QStringLiteral("役付手当");
    Settings.ItemLabels[28] = QStringLiteral("住宅手当");
    const struct {
        const char* label;
        int payment;
        int deduction;
    } cases[] = {
        {"賞与", 1, 0}, {"基本給", 1, 0}, {"日給計", 1, 0}, {"時給計", 1, 0}, {"役員報酬", 2, 0}, {"役付手当", 2, 0},
        {"役職手当", 0, 0}, {"家族手当", 3, 0}, {"固定手当１", 4, 0}, {"住宅手当", 5, 0}, {"固定手当３", 6, 0},
        {"普通残業手当", 7, 0}, {"深夜残業手当", 8, 0}, {"休日普通残業", 9, 0}, {"休日深夜残業", 10, 0},
        {"非課税通勤費", 11, 0}, {"課税通勤費", 12, 0}, {"欠勤控除", 16, 0}, {"遅刻早退控除", 17, 0},
        {"変動手当１", 0, 0}, {"課税支給合計", 0, 0},
        {"健康保険料", 0, 1}, {"厚生年金保険", 0, 2}, {"厚生年金基金", 0, 3}, {"雇用保険料", 0, 4}, {"介護保険料", 0, 5},
        {"社会保険料計", 0, 6}, {"社保控除後計", 0, 7}, {"所得税", 0, 8}, {"住民税", 0, 9}, {"固定控除１", 0, 10},
        {"固定控除３", 0, 12}, {"変動控除１", 0, 0}, {"その他１", 0, 0}, {"", 0, 0},
    };
    // Every label is looked up in both groups. Here a label names an item in at most one of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SikyuFlagIndex(QString::fromUtf8(c.label)), c.payment);
        EXPECT_EQ(KoujoFlagIndex(QString::fromUtf8(c.label)), c.deduction);
    }
    // The flag that the bonus exception sets is the one of the 所得税 slot.
    EXPECT_EQ(KoujoFlagIndex(QStringLiteral("所得税")), dsIncomeTax + 1);
}

TEST_F(DetailLogicTest, TheSwitchTogglesTheFlagOfTheRowsItem) {
    Hire(1, MonthlyPay);
    // A toggle returns true when the group and label name an item with a flag, and it flips that
    // flag. The third call clears the resident tax flag again.
    EXPECT_TRUE(ToggleManualFlag(1, igKoujo, QStringLiteral("住民税")));
    EXPECT_TRUE(Deductions[1].Manual[dsResidentTax + 1]);
    EXPECT_TRUE(ToggleManualFlag(1, igSikyu, QStringLiteral("欠勤控除")));
    EXPECT_TRUE(Payments[1].Manual[psAbsenceDeduction + 1]);
    EXPECT_TRUE(ToggleManualFlag(1, igKoujo, QStringLiteral("住民税")));
    EXPECT_FALSE(Deductions[1].Manual[dsResidentTax + 1]);

    // Snapshots taken so the failed toggles below can be shown to write nothing.
    const TPaymentRecord payment = Payments[1];
    const TDeductionRecord deduction = Deductions[1];
    EXPECT_FALSE(ToggleManualFlag(1, igSikyu, QStringLiteral("変動手当１")));
    EXPECT_FALSE(ToggleManualFlag(1, igSikyu, QStringLiteral("住民税")));  // no payment of that name
    EXPECT_FALSE(ToggleManualFlag(1, igSonota, QStringLiteral("欠勤控除")));
    EXPECT_EQ(std::memcmp(&Payments[1], &payment, sizeof payment), 0);
    EXPECT_EQ(std::memcmp(&Deductions[1], &deduction, sizeof deduction), 0);

    // A fixed deduction may bear a fixed allowance's name: each row switches its own item.
    Settings.ItemLabels[33] = QStringLiteral("固定手当１");  // 固定控除１
    // The lookup uses the row's group as well as its label, so the deduction row switches only the
    // deduction flag even though it bears a payment's name.
    EXPECT_TRUE(ToggleManualFlag(1, igKoujo, QStringLiteral("固定手当１")));
    EXPECT_TRUE(Deductions[1].Manual[dsFixedDeduction1 + 1]);
    EXPECT_FALSE(Payments[1].Manual[psFixedAllowance1 + 1]);
    EXPECT_TRUE(ToggleManualFlag(1, igSikyu, QStringLiteral("固定手当１")));
    EXPECT_TRUE(Payments[1].Manual[psFixedAllowance1 + 1]);
    EXPECT_TRUE(Deductions[1].Manual[dsFixedDeduction1 + 1]);

    // Which rows offer the switch: fixed payments and deductions, not the totals.
    auto row = [](TItemGroup group, const char* label, bool fixed) {
        TDetailRow r;
        r.Group = group;
        r.Label = QString::fromUtf8(label);
        r.Fixed = fixed;
        return r;
    };
    // In these cases the switch is offered for fixed payment and deduction rows whose item has a
    // flag. Totals, variable rows and attendance rows are refused.
    EXPECT_TRUE(ManualSwitchAllowed(row(igSikyu, "基本給", true)));
    EXPECT_TRUE(ManualSwitchAllowed(row(igKoujo, "住民税", true)));
    EXPECT_FALSE(ManualSwitchAllowed(row(igSikyu, "課税支給合計", true)));
    EXPECT_FALSE(ManualSwitchAllowed(row(igKoujo, "社会保険料計", true)));
    EXPECT_FALSE(ManualSwitchAllowed(row(igKoujo, "社保控除後計", true)));
    EXPECT_FALSE(ManualSwitchAllowed(row(igSikyu, "変動手当１", false)));
    EXPECT_FALSE(ManualSwitchAllowed(row(igKintai, "所定労働日数", true)));
}

// ---- leaving a field ----

TEST_F(DetailLogicTest, LeftFieldsAreCheckedByTheirItemAndFormatted) {
    // Style 0, so hours are shown as decimal hours: "1:30" becomes 1.50.
    Settings.TimeStyle = 0;
    const struct {
        TItemGroup group;
        const char* label;
        const char* typed;
        int tag;
        const char* shown;  // nullptr: refused with the message
        const char* message;
    } cases[] = {
        {igKintai, "出勤日数", "20", 52, " 20.00", nullptr},
        {igKintai, "所定労働日数", "123", 52, nullptr, "入力した数値が上限を超えました。"},
        {igKintai, "実働時間", "1:30", 62, "  1.50", nullptr},
        {igKintai, "実働時間", "160", 62, "160.00", nullptr},
        {igKintai, "遅刻早退時間", "1:75", 62, nullptr, "分の入力が59を超えています。"},
        {igKintai, "有休残日数", "", 62, "  0.00", nullptr},
        {igSikyu, "変動手当１", "1234567", 90, " 1,234,567", nullptr},
        {igSikyu, "変動手当１", "12345678", 90, nullptr, "入力した数値が上限を超えました。"},
        {igSikyu, "課税支給合計", "12345678", 100, "12,345,678", nullptr},
        {igKoujo, "住民税", "-1,200", 90, "    -1,200", nullptr},
        {igKoujo, "住民税", "1-2", 90, nullptr, "符号(－)の位置が不正です。"},
        {igSonota, "その他１", ",", 90, "         0", nullptr},
    };
    // The tag follows the item: days get 52 and refuse 123, hours and remaining leave get 62, and
    // entered amounts get 90 and refuse eight digits. The total gets 100 and accepts eight digits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TDetailRow row;
        row.Group = c.group;
        row.Label = QString::fromUtf8(c.label);
        EXPECT_EQ(ExitValidationTag(row), c.tag);
        // CheckNumericEntry returns the cleaned text or a message. The text is reformatted only
        // when no message came back, and empty or comma-only text becomes 0.
        const TCheckedText checked = CheckNumericEntry(QString::fromUtf8(c.typed), ExitValidationTag(row));
        EXPECT_EQ(checked.Message, c.message ? QString::fromUtf8(c.message) : QString());
        if (c.shown) {
            EXPECT_EQ(ReformattedText(row, checked.Text), QString::fromUtf8(c.shown));
        }
    }
}

// Each row is rounded by its own mode. Payments round up (1234.1 to 1235) and the negative 欠勤控除
// rounds half away from zero (-1234.5 to -1235). The 住民税 deduction truncates (1234.9 to 1234).
TEST_F(DetailLogicTest, TheCalculatorsValueIsRoundedByTheItemsMode) {
    Settings.TimeStyle = 1;
    Settings.HasuuSik = 1;  // payments rounded up
    Settings.HasuuGen = 2;  // reductions rounded half away from zero
    Settings.HasuuKou = 0;  // deductions truncated
    const struct {
        TItemGroup group;
        const char* label;
        double value;
        const char* shown;
    } cases[] = {
        {igKintai, "実働時間", 7.5, "  7:30"},
        {igKintai, "出勤日数", 2.5, "  2.50"},
        {igSikyu, "普通残業手当", 1234.1, "     1,235"},
        {igSikyu, "欠勤控除", -1234.5, "    -1,235"},
        {igKoujo, "住民税", 1234.9, "     1,234"},
        {igSonota, "その他１", 99.99, "        99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TDetailRow row;
        row.Group = c.group;
        row.Label = QString::fromUtf8(c.label);
        // Hours keep their fraction as hours:minutes (7.5 to 7:30) and days keep two decimals
        // (2.50); only amounts are rounded.
        EXPECT_EQ(CalculatorText(row, c.value), QString::fromUtf8(c.shown));
    }
    TDetailRow amount;
    amount.Group = igSikyu;
    amount.Label = QStringLiteral("変動手当１");
    // A value beyond the range of the amounts throws instead of producing text.
    EXPECT_THROW(CalculatorText(amount, 5e9), ERangeError);
}

TEST_F(DetailLogicTest, RemainingPaidLeaveComesFromTheMonthBefore) {
    // Writes June (period 6) with slot 3 holding 10 days of leave left, then clears the records so
    // only the saved file knows it.
    savePeriod(CurrentSel.Path, 6, [] {
        Hire(3, MonthlyPay);
        Attendance[3].Value[atPaidLeaveLeft] = 10;
    });
    ClearPeriodRecords();
    // June's employee is found by id, not by slot: slot 1 now holds id 260703.
    Hire(1, MonthlyPay).Id.setText(QStringLiteral("260703"));  // the same employee, now in slot 1
    Hire(2, MonthlyPay);                                       // not employed in June
    const struct {
        int slot;
        const char* taken;
        const char* left;  // nullptr: nothing to show
    } cases[] = {
        {1, "  2.00", "  8.00"},
        {1, "0.5", "  9.50"},
        {2, "1", nullptr},
    };
    // The result is June's remainder less the days taken: 10 - 2 = 8 and 10 - 0.5 = 9.5. An
    // employee absent from June gives no value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        const std::optional<TCheckedText> left = PaidLeaveLeftAfterEntry(c.slot, QString::fromUtf8(c.taken));
        ASSERT_EQ(left.has_value(), c.left != nullptr);
        if (left) {
            EXPECT_EQ(left->Text, QString::fromUtf8(c.left));
            EXPECT_EQ(left->Message, QString());
        }
    }
}

// ---- the memo ----

TEST_F(DetailLogicTest, TheMemoKeepsFiveLinesAndWhatTheRecordHolds) {
    // Five lines at most: a sixth line is dropped, as is the line feed after the fifth, while one
    // after the fourth is kept. Plain text keeps 170 characters but two-byte text keeps 87, so the
    // limit is not a plain count of characters.
    const QString wide(100, QChar(0x3042));  // あ: two bytes each
    const struct {
        QString memo;
        QString kept;
    } cases[] = {
        {QStringLiteral("1\n2\n3\n4\n5\n6"), QStringLiteral("1\n2\n3\n4\n5")},
        {QStringLiteral("1\n2\n3\n4\n5\n"), QStringLiteral("1\n2\n3\n4\n5")},
        {QStringLiteral("1\n2\n3\n4\n"), QStringLiteral("1\n2\n3\n4\n")},
        {QString(200, QLatin1Char('a')), QString(170, QLatin1Char('a'))},
        {wide, wide.left(87)},                                                     // 174 bytes
        {QStringLiteral("a\n") + wide, QStringLiteral("a\n") + wide.left(86)},    // 1 + 2 + 172 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memo.toStdString());
        EXPECT_EQ(LimitRemarks(c.memo), c.kept);
        // What the memo keeps, the record holds whole.
        TEmployeeRecord employee{};
        // The kept memo survives a store into an empty record and back, so it fits the remarks
        // field whole.
        StoreRemarks(c.kept, employee);
        EXPECT_EQ(MemoOfRemarks(employee), c.kept);
    }
}

// ---- storing with the recalculation ----

TEST_F(DetailLogicTest, RecalculationKeepsManualAmountsAndCountsThem) {
    // The master values of a monthly employee, from which the recalculation rebuilds the month;
    // resident tax comes from the master as 15000.
    TEmployeeRecord& employee = Hire(1, MonthlyPay);
    employee.BasicPay = 300000;
    employee.ResidentTax = 15000;
    employee.HealthInsured = true;
    employee.HealthPremium = 14000;
    TDetailRows rows = DetailRows(1);
    EXPECT_TRUE(StoreAndRecalc(1, rows, QString()));
    EXPECT_EQ(Deductions[1].Amount[dsResidentTax], 15000);
    const int deductionsBefore = Deductions[1].Amount[dsTotal];

    // With the manual flag set, the typed 12000 survives the recalculation instead of the master's
    // 15000. The deduction total falls by exactly the 3000 difference.
    ToggleManualFlag(1, igKoujo, QStringLiteral("住民税"));
    rows = DetailRows(1);
    RowLabelled(rows, "住民税").Text = QStringLiteral("012000");
    EXPECT_TRUE(StoreAndRecalc(1, rows, QString()));
    EXPECT_EQ(Deductions[1].Amount[dsResidentTax], 12000);
    EXPECT_EQ(Deductions[1].Amount[dsTotal], deductionsBefore - 3000);
    // Net pay is the 300000 payment less the new deduction total, shown in a width of 10.
    EXPECT_EQ(DetailTotals(1).NetPay, FormatAmount(10, 300000 - deductionsBefore + 3000));
}

TEST_F(DetailLogicTest, AFailedStoreOrRecalculationLeavesTheRecordsAsTheyWere) {
    TEmployeeRecord& employee = Hire(1, HourlyPay);
    employee.BasicPay = 9999999;
    employee.Remarks.setText(QStringLiteral("前のメモ"));
    Attendance[1].Value[atWorkedHours] = 100;
    // A first good store brings the records into a consistent state with the old memo before the
    // snapshots are taken.
    ASSERT_TRUE(StoreAndRecalc(1, DetailRows(1), MemoOfRemarks(Employees[1])));
    const TEmployeeRecord employeeBefore = Employees[1];
    const TAttendanceRecord attendance = Attendance[1];
    const TPaymentRecord payment = Payments[1];
    const TDeductionRecord deduction = Deductions[1];
    // All four records are compared, the employee's too, so not even the new memo may be written
    // by a failed call.
    auto expectUnchanged = [&] {
        EXPECT_EQ(std::memcmp(&Employees[1], &employeeBefore, sizeof employeeBefore), 0);
        EXPECT_EQ(std::memcmp(&Attendance[1], &attendance, sizeof attendance), 0);
        EXPECT_EQ(std::memcmp(&Payments[1], &payment, sizeof payment), 0);
        EXPECT_EQ(std::memcmp(&Deductions[1], &deduction, sizeof deduction), 0);
    };

    // 999.99 hours at 9,999,999 yen leaves the range of the amounts.
    TDetailRows rows = DetailRows(1);
    RowLabelled(rows, "実働時間").Text = QStringLiteral("0999.99");
    RowLabelled(rows, "出勤日数").Text = QStringLiteral("21");
    // The range error comes from the recalculation after the days were parsed, yet those days are
    // rolled back as well.
    EXPECT_THROW(StoreAndRecalc(1, rows, QStringLiteral("新しいメモ")), ERangeError);
    expectUnchanged();

    // A text that is no number, after other rows were read.
    rows = DetailRows(1);
    RowLabelled(rows, "出勤日数").Text = QStringLiteral("21");
    RowLabelled(rows, "住民税").Text = QStringLiteral("12a");
    EXPECT_THROW(StoreAndRecalc(1, rows, QStringLiteral("新しいメモ")), EConvertError);
    // The store without recalculation fails on "12a" the same way, and neither call keeps the rows
    // that were read before it.
    EXPECT_THROW(StoreMonthData(1, rows, QStringLiteral("新しいメモ")), EConvertError);
    expectUnchanged();
}

TEST_F(DetailLogicTest, TotalsAndNetPay) {
    Hire(1, MonthlyPay);
    // Payments 2,000,000,000 less deductions -200,000,000 gives a net beyond the 32-bit range.
    Payments[1].Amount[psTotal] = 2000000000;
    Deductions[1].Amount[dsTotal] = -200000000;  // beyond the 32-bit range together
    Payments[1].Amount[psOther1] = 1500;
    Payments[1].Amount[psOther1 + 2] = -500;
    // Others is 1500 + (-500) = 1000. Net pay is 2,000,000,000 + 200,000,000 + 1,000 =
    // 2,200,001,000 and is shown whole.
    const TDetailTotals totals = DetailTotals(1);
    EXPECT_EQ(totals.Payments, QStringLiteral("2,000,000,000"));
    EXPECT_EQ(totals.Deductions, QStringLiteral("-200,000,000"));
    EXPECT_EQ(totals.Others, QStringLiteral("     1,000"));
    EXPECT_EQ(totals.NetPay, QStringLiteral("2,200,001,000"));
}

// ---- moving between employees ----

TEST_F(DetailLogicTest, MovingPassesOverEmployeesWhoAreNotActive) {
    Hire(1, MonthlyPay);
    Hire(2, MonthlyPay, 2);  // on leave
    Hire(3, MonthlyPay, 3);  // retired
    Hire(4, DailyPay);
    const struct {
        int slot;
        int step;
        int reached;
    } cases[] = {{4, -1, 1}, {1, 1, 4}, {1, -1, 1}, {4, 1, 4}};
    // Steps skip slots 2 and 3, whose status is not 1; from 4 going down lands on 1. At either end
    // the step stays where it is.
    for (const auto& c : cases) EXPECT_EQ(StepToActiveSlot(c.slot, c.step), c.reached) << c.slot << " " << c.step;
    // In these cases "below" means lower slot numbers and "above" higher ones.
    EXPECT_FALSE(HasActiveSlotBelow(1));
    EXPECT_TRUE(HasActiveSlotAbove(1));
    EXPECT_TRUE(HasActiveSlotBelow(4));
    EXPECT_FALSE(HasActiveSlotAbove(4));
}

}  // namespace
