/*
 * Tests the main grid. Its columns are the active employees, and its rows are the entered items of
 * the live layout, each enabled per pay type. The tests check cell formatting, how typed cells are
 * checked, which keys a cell takes, where Enter moves, the remaining paid leave, and how cell text
 * is read back as a number. The fixture clears the shared records and settings and applies the
 * default salary layout. Tests then change EditItems or Settings.ItemLabels and reapply before
 * asking for rows. SetRowTables copies the rows into a TGridRowTables, which is 1-based by row and
 * indexed by pay type; NextEditableRow reads it.
 */
#include "payroll/core/main_window/main_grid.h"

#include "payroll/support/pay_forms.h"
#include "shared/core/entry.h"
#include "shared/core/item_layout.h"


#include <gtest/gtest.h>

#include <cstring>

namespace {

// Used with UseRow to turn on 変動手当１ in the bonus layout.
constexpr int BonusVariableAllowance1Row = 7;  // a row of the default bonus layout

// A month with the default settings and the default salary layout live.
class MainGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the global records and settings left by an earlier test before the layout is made
        // live.
        ClearPeriodRecords();
        Settings = TCommonSettings();
        ResetItemLayout(TLayoutKind::Salary);
        ApplyItemLayout(TLayoutKind::Salary);
    }
    void TearDown() override { Settings = TCommonSettings(); }

    static TEmployeeRecord& Hire(int slot, int payType, int status = 1) {
        TEmployeeRecord& employee = Employees[slot];
        std::memset(&employee, 0, sizeof employee);
        employee.Id.setText(QStringLiteral("E%1").arg(slot));
        employee.Name.setText(QStringLiteral("社員%1").arg(slot));
        employee.PayType = static_cast<uint8_t>(payType);
        employee.Status = static_cast<uint8_t>(status);
        return employee;
    }

    // Uses a row of a layout for the given pay forms only and makes the layout live.
    static void UseRow(TLayoutKind kind, TItemGroup group, int row, std::initializer_list<int> forms) {
        // Every form is turned off first, so only the listed forms use the row. Applying then
        // makes the change live for GridItemRows.
        for (int f = 1; f <= PayFormCount; ++f) EditItems(group)[row].Use[f] = false;
        for (int f : forms) EditItems(group)[row].Use[f] = true;
        ApplyItemLayout(kind);
    }

    static QStringList Labels(const QList<TGridItemRow>& rows) {
        QStringList labels;
        for (const TGridItemRow& row : rows) labels << row.Label;
        return labels;
    }

    // Throws on a miss so a caller never holds a reference to a row that is not there.
    static const TGridItemRow& RowOf(const QList<TGridItemRow>& rows, const QString& label) {
        for (const TGridItemRow& row : rows) {
            if (row.Label == label) return row;
        }
        throw std::runtime_error("no such row");
    }
};

// ---- columns ----

TEST_F(MainGridTest, ColumnsAreTheActiveEmployeesInSlotOrder) {
    Hire(1, MonthlyPay);
    Hire(2, MonthlyPay, 2);  // 休職
    Hire(3, HourlyPay);
    Hire(4, DailyPay, 3);    // 退職
    Hire(5, DailyPay);
    // Slot 7 gets only a status byte, with no id or name from Hire.
    Employees[7].Status = 1;  // a free slot never has a column, whatever its status byte says

    // Columns are 1-based: 1, 2 and 3 map to slots 1, 3 and 5. Column 0 and any column past the
    // last give NoGridEmployee, and such a column's pay type is 0.
    EXPECT_EQ(GridEmployeeSlots(), (QList<int>{1, 3, 5}));
    EXPECT_EQ(GridColToEmployee(1), 1);
    EXPECT_EQ(GridColToEmployee(2), 3);
    EXPECT_EQ(GridColToEmployee(3), 5);
    EXPECT_EQ(GridColToEmployee(4), NoGridEmployee);
    EXPECT_EQ(GridColToEmployee(0), NoGridEmployee);
    EXPECT_EQ(GridColumnPayType(2), HourlyPay);
    EXPECT_EQ(GridColumnPayType(4), 0);

    const TMainGridContent content = BuildMainGrid(false);
    EXPECT_EQ(content.Slots, (QList<int>{1, 3, 5}));
    ASSERT_EQ(content.Cells.size(), 3);
    // Cells holds one list per column, with one cell for each grid row.
    EXPECT_EQ(content.Cells[0].size(), content.Rows.size());
}

// ---- rows from the live layout ----

TEST_F(MainGridTest, DefaultSalaryLayoutGivesTheEnteredAttendanceItems) {
    // In a salary period (false) the default layout enters only these 13 attendance items.
    const QList<TGridItemRow> rows = GridItemRows(false);
    EXPECT_EQ(Labels(rows), (QStringList{"出勤日数", "有休日数", "欠勤日数", "休日出勤日数", "特別休暇日数", "実働時間",
                                         "普通残業時間", "深夜残業時間", "休日普通残業", "休日深夜残業", "遅刻早退回数",
                                         "遅刻早退時間", "有休残日数"}));
    for (const TGridItemRow& row : rows) EXPECT_EQ(row.Group, igKintai);
    // Hourly employees do not enter lateness.
    const TGridItemRow& lateness = RowOf(rows, QStringLiteral("遅刻早退回数"));
    EXPECT_TRUE(lateness.Enabled[MonthlyPay] && lateness.Enabled[DailyPay]);
    EXPECT_FALSE(lateness.Enabled[HourlyPay]);

    TGridRowTables tables;
    // EnableEveryRow sets every entry true, and SetRowTables then rewrites the pay-type entries
    // from the rows. Entries for 0 and 4 are left as they were set.
    tables.EnableEveryRow();
    SetRowTables(tables, rows);
    EXPECT_TRUE(tables.IsAttendance(1));
    // Row 11 is 遅刻早退回数, the eleventh label above, so the tables are 1-based.
    EXPECT_FALSE(tables.RowEnabled[11][HourlyPay]);   // 遅刻早退回数
    EXPECT_TRUE(tables.RowEnabled[11][MonthlyPay]);
    EXPECT_FALSE(tables.RowEnabled[14][MonthlyPay]);  // after the last row
    EXPECT_TRUE(tables.RowEnabled[14][0]);            // a column without employee keeps its creation value
    EXPECT_TRUE(tables.RowEnabled[14][4]);
}

TEST_F(MainGridTest, SectionsFollowInLayoutOrderAndARenamedItemKeepsItsRow) {
    Settings.ItemLabels[30] = QStringLiteral("皆勤手当");  // 変動手当１
    // Starts again from the default edit items so only the three UseRow calls below differ from
    // it.
    ResetItemLayout(TLayoutKind::Salary);
    UseRow(TLayoutKind::Salary, igSonota, 0, {MonthlyPay});
    UseRow(TLayoutKind::Salary, igKoujo, SalaryRow::VariableDeduction1, {DailyPay});
    UseRow(TLayoutKind::Salary, igSikyu, SalaryRow::VariableAllowance1, {HourlyPay});

    // The extra rows follow the 13 attendance rows in group order: payments, deductions, then その他.
    // This holds even though その他 was turned on first.
    const QList<TGridItemRow> rows = GridItemRows(false);
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(Labels(rows).mid(13), (QStringList{"皆勤手当", "変動控除１", "その他１"}));
    EXPECT_EQ(rows[13].Group, igSikyu);
    EXPECT_EQ(rows[14].Group, igKoujo);
    EXPECT_EQ(rows[15].Group, igSonota);
    EXPECT_TRUE(rows[13].Enabled[HourlyPay]);
    EXPECT_FALSE(rows[13].Enabled[MonthlyPay]);

    TGridRowTables tables;
    SetRowTables(tables, rows);
    // Row 14 is the first non-attendance row.
    EXPECT_FALSE(tables.IsAttendance(14));
}

TEST_F(MainGridTest, BonusLayoutHasNoAttendance) {
    ResetItemLayout(TLayoutKind::Bonus);
    ApplyItemLayout(TLayoutKind::Bonus);
    // A bonus period (true) shows no attendance rows; 賞与 and 役員報酬 are entered by default.
    EXPECT_EQ(Labels(GridItemRows(true)), (QStringList{"賞与", "役員報酬"}));

    UseRow(TLayoutKind::Bonus, igSikyu, BonusVariableAllowance1Row, {MonthlyPay, DailyPay, HourlyPay});
    EXPECT_EQ(Labels(GridItemRows(true)), (QStringList{"賞与", "役員報酬", "変動手当１"}));
}

TEST_F(MainGridTest, EveryRowOfALayoutFitsTheRowTables) {
    // A layout that enters every one of its rows: more rows than the shipped layouts ever show.
    for (TItemGroup group : {igKintai, igSikyu, igKoujo, igSonota}) {
        // Each item gets the same key and is used by every form, so the layout enters all of its
        // rows.
        for (TEditItems& item : EditItems(group)) {
            item.Key = QStringLiteral("V出勤日数");
            for (int f = 1; f <= PayFormCount; ++f) item.Use[f] = true;
        }
    }
    EditItems(igSonota)[2].Use[HourlyPay] = false;
    ApplyItemLayout(TLayoutKind::Salary);

    const QList<TGridItemRow> rows = GridItemRows(false);
    ASSERT_EQ(rows.size(), LayoutRowCount);
    TGridRowTables tables;
    SetRowTables(tables, rows);
    // The last その他 row, index 2, is the last grid row; it is off only for hourly pay.
    EXPECT_TRUE(tables.RowEnabled[LayoutRowCount][MonthlyPay]);
    EXPECT_FALSE(tables.RowEnabled[LayoutRowCount][HourlyPay]);
    // The attendance rows are exactly the first KintaiRowCount rows.
    EXPECT_TRUE(tables.IsAttendance(KintaiRowCount));
    EXPECT_FALSE(tables.IsAttendance(KintaiRowCount + 1));
    // Asking past the last row gives false.
    EXPECT_FALSE(tables.Enabled(LayoutRowCount + 1, MonthlyPay));
}

// ---- cell values ----

TEST_F(MainGridTest, CellsShowTheRecordValuesInTheRowsFormats) {
    Hire(1, MonthlyPay);
    Attendance[1].Value[atWorkDays] = 20;
    Attendance[1].Value[atWorkedHours] = 161.5;
    Attendance[1].Value[atPaidLeaveLeft] = 12.5;
    Attendance[1].Value[atLatenessCount] = 2;
    Payments[1].Amount[psVariableAllowance1] = 1234567;
    Payments[1].Amount[psBasicPay] = 300000;
    Payments[1].Amount[psPositionAllowance] = 50000;
    Deductions[1].Amount[dsVariableDeduction1 + 2] = -3000;
    Payments[1].Amount[psOther1 + 1] = 777;

    struct Case {
        const char* label;
        TItemGroup group;
        int timeStyle;
        const char* text;
    };
    // The grid's rows are the entered items; in a bonus period 賞与 and 役員報酬 among them.
    const Case cases[] = {
        {"出勤日数", igKintai, 1, " 20.00"},
        {"遅刻早退回数", igKintai, 1, "  2.00"},
        {"有休残日数", igKintai, 1, " 12.50"},
        {"実働時間", igKintai, 1, "161:30"},
        {"実働時間", igKintai, 0, "161.50"},
        {"変動手当１", igSikyu, 1, "1,234,567"},
        {"変動控除３", igKoujo, 1, " -3,000"},
        {"その他２", igSonota, 1, "    777"},
        {"賞与", igSikyu, 1, "300,000"},
        {"役員報酬", igSikyu, 1, " 50,000"},
        {"変動手当１", igKoujo, 1, "      0"},  // a label looked up in another group names nothing
    };
    // GridItemValue reads the record value that the row's group and label name, and GridCellText
    // formats it. Grid amounts use a width of 7, and a wider value such as 1,234,567 is not cut.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // 実働時間 appears twice to show that time style alone switches 161.5 between 161:30 and
        // 161.50.
        Settings.TimeStyle = c.timeStyle;
        TGridItemRow row;
        row.Label = QString::fromUtf8(c.label);
        row.Group = c.group;
        EXPECT_EQ(GridCellText(row, GridItemValue(row, 1)), QString::fromUtf8(c.text));
    }
}

// ---- a typed cell ----

TEST_F(MainGridTest, CommittedCellIsCheckedByItsRowAndReformatted) {
    struct Case {
        const char* text;
        bool attendance;
        const char* label;
        int timeStyle;
        const char* result;   // empty: refused, the cell keeps what it held
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"12345678", false, "変動手当１", 1, "", "入力した数値が上限を超えました。"},
        {"1234567", false, "変動手当１", 1, "1,234,567", nullptr},
        {"-500", false, "変動控除１", 1, "   -500", nullptr},
        {"", false, "その他１", 1, "      0", nullptr},
        {"1:30", true, "実働時間", 0, "  1.50", nullptr},
        {"1:30", true, "普通残業時間", 1, "  1:30", nullptr},
        {"2.25", true, "遅刻早退時間", 1, "  2:15", nullptr},
        {"1:75", true, "実働時間", 0, "", "分の入力が59を超えています。"},
        {"1000", true, "実働時間", 0, "", "入力した数値が上限を超えました。"},
        {"999.5", true, "深夜残業時間", 0, "999.50", nullptr},
        {"3.5", true, "出勤日数", 1, "  3.50", nullptr},
        {"100", true, "有休日数", 1, "", "入力した数値が上限を超えました。"},  // days take two digits
        {"100", true, "有休残日数", 1, "100.00", nullptr},
        {"1.-5", true, "欠勤日数", 1, "", "符号(－)の位置が不正です。"},
    };
    // A refused entry gives empty text and a message, so the cell keeps its old content. 有休日数
    // takes two digits, while 有休残日数 accepts 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.text);
        Settings.TimeStyle = c.timeStyle;
        const TCheckedText committed = CommittedCellText(QString::fromUtf8(c.text), c.attendance, QString::fromUtf8(c.label));
        EXPECT_EQ(committed.Text, QString::fromUtf8(c.result));
        EXPECT_EQ(committed.Message, c.message ? QString::fromUtf8(c.message) : QString());
    }
}

TEST_F(MainGridTest, TextThatIsNoNumberIsRefusedWithItsMessage) {
    // Text that is no number is refused like a range error; only the presence of a message is
    // checked here.
    const TCheckedText committed = CommittedCellText(QStringLiteral("1x"), false, QStringLiteral("変動手当１"));
    EXPECT_TRUE(committed.Text.isEmpty());
    EXPECT_FALSE(committed.Message.isEmpty());
}

TEST_F(MainGridTest, TagsAndTimeRowsFollowTheCurrentLabels) {
    EXPECT_EQ(GridCellTag(false, QStringLiteral("変動手当１")), 90);
    EXPECT_EQ(GridCellTag(true, QStringLiteral("出勤日数")), 52);
    EXPECT_EQ(GridCellTag(true, QStringLiteral("特別休暇日数")), 52);
    EXPECT_EQ(GridCellTag(true, QStringLiteral("有休残日数")), 62);
    EXPECT_EQ(GridCellTag(true, QStringLiteral("実働時間")), 62);

    // ItemLabels[2] renames 出勤日数. The tag 52 moves to the new name, and the old name, now naming
    // nothing, gets 62.
    Settings.ItemLabels[2] = QStringLiteral("出勤");
    EXPECT_EQ(GridCellTag(true, QStringLiteral("出勤")), 52);
    EXPECT_EQ(GridCellTag(true, QStringLiteral("出勤日数")), 62);
}

// Whether a row holds hours follows from its item, not from the words of its name.
TEST_F(MainGridTest, AnHoursRowStaysAnHoursRowWhateverItsName) {
    Settings.TimeStyle = 1;
    // The hours row is given a name without 時間 and the days row a name with it. Each still
    // formats, commits and filters keys by its item.
    Settings.ItemLabels[9] = QStringLiteral("早出");        // 普通残業時間
    Settings.ItemLabels[2] = QStringLiteral("出勤時間帯");  // 出勤日数, a count of days
    Hire(1, MonthlyPay);
    Attendance[1].Value[atNormalOvertime] = 1.5;
    Attendance[1].Value[atWorkDays] = 20;
    const QList<TGridItemRow> rows = GridItemRows(false);

    const TGridItemRow& early = RowOf(rows, QStringLiteral("早出"));
    EXPECT_EQ(GridCellText(early, GridItemValue(early, 1)), QStringLiteral("  1:30"));
    EXPECT_EQ(CommittedCellText(QStringLiteral("  1:30"), true, early.Label).Text, QStringLiteral("  1:30"));
    EXPECT_EQ(CommittedCellText(QStringLiteral("2.25"), true, early.Label).Text, QStringLiteral("  2:15"));
    EXPECT_TRUE(GridKeyAccepted(QLatin1Char(':'), true, early.Label));

    const TGridItemRow& days = RowOf(rows, QStringLiteral("出勤時間帯"));
    EXPECT_EQ(GridCellText(days, GridItemValue(days, 1)), QStringLiteral(" 20.00"));
    EXPECT_EQ(CommittedCellText(QStringLiteral("3.5"), true, days.Label).Text, QStringLiteral("  3.50"));
    EXPECT_FALSE(GridKeyAccepted(QLatin1Char(':'), true, days.Label));
}

// ---- keys ----

TEST_F(MainGridTest, KeysThatACellTakes) {
    struct Case {
        bool attendance;
        const char* label;
        const char* accepted;
        const char* refused;
    };
    // Amounts take digits and minus only; attendance days add '.', and hours add ':' as well. The
    // full-width １ is refused.
    const Case cases[] = {
        {false, "変動手当１", "0123456789-", ".:a+ ,１"},
        {true, "出勤日数", "0123456789-.", ":a+,"},
        {true, "実働時間", "0123456789-.:", "a+,"},
        {true, "休日深夜残業", "0123456789-.:", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString label = QString::fromUtf8(c.label);
        for (QChar key : QString::fromUtf8(c.accepted)) EXPECT_TRUE(GridKeyAccepted(key, c.attendance, label)) << int(key.unicode());
        for (QChar key : QString::fromUtf8(c.refused)) EXPECT_FALSE(GridKeyAccepted(key, c.attendance, label)) << int(key.unicode());
    }
}

TEST_F(MainGridTest, EnterMovesToTheNextEditableRowAndWraps) {
    TGridRowTables tables;
    tables.EnableEveryRow();
    // Rows 1..5; row 3 is not entered by hourly employees, row 5 only by them.
    for (int r = 1; r <= 5; ++r) {
        // Rows 1 to 5 are the item rows; rowCount 6 counts row 0 as well, so row 0 is never an
        // item row.
        for (int f = 1; f <= PayFormCount; ++f) tables.RowEnabled[r][f] = true;
    }
    tables.RowEnabled[3][HourlyPay] = false;
    tables.RowEnabled[5][MonthlyPay] = false;
    const int rowCount = 6;

    EXPECT_EQ(NextEditableRow(tables, rowCount, 1, MonthlyPay), 2);
    EXPECT_EQ(NextEditableRow(tables, rowCount, 2, HourlyPay), 4);
    // From row 4 a monthly employee finds row 5 disabled, so the search wraps to row 1.
    EXPECT_EQ(NextEditableRow(tables, rowCount, 4, MonthlyPay), 1);  // the last editable row wraps to the first
    EXPECT_EQ(NextEditableRow(tables, rowCount, 5, HourlyPay), 1);
    EXPECT_EQ(NextEditableRow(tables, rowCount, 5, 0), 1);

    // A default-built table has only the one entry set below enabled in these cases.
    TGridRowTables onlyOne;
    onlyOne.RowEnabled[2][DailyPay] = true;
    EXPECT_EQ(NextEditableRow(onlyOne, rowCount, 2, DailyPay), 2);  // a full round finds only itself
    // When no row is editable for the pay type, the current row is returned.
    EXPECT_EQ(NextEditableRow(onlyOne, rowCount, 4, MonthlyPay), 4);
    EXPECT_EQ(NextEditableRow(onlyOne, 1, 0, MonthlyPay), 0);        // no item rows
}

// ---- remaining paid leave ----

TEST_F(MainGridTest, RemainingPaidLeaveIsThePreviousLessTheDaysTaken) {
    EXPECT_TRUE(IsPaidLeaveDaysLabel(QStringLiteral("有休日数")));
    EXPECT_TRUE(IsPaidLeaveLeftLabel(QStringLiteral("有休残日数")));
    EXPECT_FALSE(IsPaidLeaveLeftLabel(QStringLiteral("有休日数")));

    // The result is the previous remainder less the parsed days taken. Empty text counts as 0, and
    // the result may go negative (0 - 2 = -2).
    EXPECT_EQ(PaidLeaveLeftText(10, QStringLiteral("  1.00")).Text, QStringLiteral("  9.00"));
    EXPECT_EQ(PaidLeaveLeftText(10, QStringLiteral("0.5")).Text, QStringLiteral("  9.50"));
    EXPECT_EQ(PaidLeaveLeftText(3, QString()).Text, QStringLiteral("  3.00"));
    EXPECT_EQ(PaidLeaveLeftText(0, QStringLiteral("  2.00")).Text, QStringLiteral(" -2.00"));
    // Unparsable text leaves the previous remainder and returns the message 入力エラー.
    const TCheckedText wrong = PaidLeaveLeftText(10, QStringLiteral("1..5"));
    EXPECT_EQ(wrong.Text, QStringLiteral(" 10.00"));
    EXPECT_EQ(wrong.Message, QStringLiteral("入力エラー"));
}

TEST_F(MainGridTest, CellValuesForTheRecalculation) {
    // Separators are dropped, h:mm becomes hours (1:30 to 1.5) and blank text is 0. A misplaced
    // minus throws EConvertError.
    EXPECT_EQ(GridCellValue(QStringLiteral("1,234,567")), 1234567);
    EXPECT_EQ(GridCellValue(QStringLiteral("  1:30")), 1.5);
    EXPECT_EQ(GridCellValue(QStringLiteral("   ")), 0);
    EXPECT_THROW(GridCellValue(QStringLiteral("1-2")), EConvertError);
}

}  // namespace
