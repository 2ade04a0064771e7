// The employee roster: ten employees a page whatever their status, the 29 field rows with the current item
// names, and the texts of one employee's column.

#include "payroll_print/core/roster_data.h"
#include "payroll_print/core/print_kinds.h"

#include "shared/core/period_data.h"

#include "payroll_print/support/report_fixture_support.h"

namespace {

// Fills slots 1..count through putEmployee, all with the same name and with ids that differ only
// in their last four digits. A count of 0 writes nothing, so an empty roster depends on the
// records having been cleared first.
void putEmployees(int count) {
    for (int slot = 1; slot <= count; ++slot) {
        // Slot 7 gives "260401_120007". The number is padded on the left to four digits, so the
        // ids keep one length up to slot 9999.
        const QByteArray id = "260401_12" + QByteArray::number(slot).rightJustified(4, '0');
        putEmployee(slot, id.constData(), "名簿社員");
    }
}

// Slots of the page's columns in page order, so that a whole page can be compared in one
// expectation.
QList<int> columnSlots(const TRosterPage& page) {
    QList<int> result;
    for (const TRosterColumn& column : page.Columns) result << column.Slot;
    return result;
}

// Adds nothing to ReportTest: each test starts from its SetUp, with default settings and cleared
// records.
class RosterTest : public ReportTest {};

}  // namespace

TEST_F(RosterTest, TenEmployeesAPage) {
    // Each case gives an employee count, the pages it should take and the columns on the last
    // page. For 11 employees that is two pages, and the second holds only slot 11.
    const struct {
        int employees;
        int pages;
        int lastPageColumns;
    } cases[] = {{0, 1, 0}, {10, 1, 10}, {11, 2, 1}, {50, 5, 10}};
    for (const auto& c : cases) {
        // Clears the records first, so the count covers only this case's employees.
        ClearPeriodRecords();
        putEmployees(c.employees);
        const int pages = CountRoster().PageCount;
        EXPECT_EQ(pages, c.pages) << c.employees;
        // The last page is asked for as page `pages` of `pages`.
        const TRosterPage last = BuildRosterPage(pages, pages);
        EXPECT_EQ(last.Columns.size(), c.lastPageColumns) << c.employees;
        if (c.lastPageColumns > 0) {
            // The last column on the last page holds the highest filled slot: 10, 11 or 50 here.
            EXPECT_EQ(last.Columns.last().Slot, c.employees);
        }
    }
    // The 50 employees of the last case are still in slots 1..50. Giving slot 12 status 3 must
    // neither drop it from page 2 nor shift the columns after it.
    Employees[12].Status = 3;  // 退職 employees are on the roster too
    EXPECT_EQ(columnSlots(BuildRosterPage(2, 5)), QList<int>({11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    // Page 6 would start at slot 51, beyond the 50 filled slots, so it has no columns.
    EXPECT_TRUE(BuildRosterPage(6, 5).Columns.isEmpty());  // past the last employee: head and labels only
}

// Items 19 and 35 are renamed, and the roster's rows 7 and 23 must show the new names, "早出手当" and
// "社宅費", in place of the defaults.
TEST_F(RosterTest, LabelsTakeTheCurrentItemNames) {
    Settings.ItemLabels[19] = QStringLiteral("早出手当");  // 普通残業手当
    Settings.ItemLabels[35] = QStringLiteral("社宅費");    // 固定控除３
    // One label for each of the RosterRowCount rows: six rows of employee data first, then the pay
    // and deduction rows.
    const std::array<QString, RosterRowCount> expected = {
        "氏　　名", "部　　署", "社員区分", "支給形態", "税額表  ", "扶養人数", "基本給", "早出手当",
        "深夜残業手当", "休日普通残業", "休日深夜残業", "非課税通勤費", "課税通勤費", "　支給単位  ",
        "住民税(６月)", "住民税(以外)", "役職手当", "家族手当", "固定手当１", "固定手当２", "固定手当３",
        "固定控除１", "固定控除２", "社宅費", "雇用保険対象", "健康保険料", "介護保険料", "厚生年金保険料",
        "厚生年金掛け金"};
    EXPECT_EQ(RosterLabels(), expected);
    // A built page carries the same labels that RosterLabels returns.
    EXPECT_EQ(BuildRosterPage(1, 1).Labels, expected);
}

TEST_F(RosterTest, ColumnOfOneEmployee) {
    putEmployees(1);
    // Slot 1 as putEmployees(1) left it, given values whose texts can be told apart in the column.
    TEmployeeRecord& e = Employees[1];
    e.Department.setText(QStringLiteral("営業部"));
    e.Category = 4;  // パート
    e.PayType = 3;   // 時間給
    e.TaxColumn = 1;
    e.Dependants = 2;
    e.TaxDependants = 1;
    e.BasicPay = 1200;
    e.TaxableCommute = 15000;
    e.ResidentTaxJune = 5300;
    e.FixedDeduction[3] = 8000;
    e.EmploymentInsured = true;
    e.HealthInsured = true;
    e.HealthPremium = 9980;
    e.PensionFundMember = true;
    e.PensionFundContribution = 0;
    e.MyNumber = 123456789012;

    // With a single employee, page 1 of 1 has exactly one column.
    const TRosterColumn column = BuildRosterPage(1, 1).Columns.first();
    QStringList texts;
    QList<bool> amounts;
    for (const TRosterCell& cell : column.Cells) {
        texts << cell.Text;
        amounts << cell.Amount;
    }
    // Row 5 shows Dependants and then TaxDependants as " 2人 /  1人". Amounts are right-aligned in
    // nine characters with thousands separators, so 1200 becomes "    1,200". TaxColumn 1 shows as
    // 乙欄. FixedDeduction[3] lands on row 23. The insured flag shows ○ on row 24, and rows 26 and
    // 27 show －.
    EXPECT_EQ(texts, QStringList({"名簿社員", "営業部", "パート", "時間給", "乙欄", " 2人 /  1人", "    1,200",
                                  "        0", "        0", "        0", "        0", "        0", "   15,000",
                                  "毎月", "    5,300", "        0", "        0", "        0", "        0",
                                  "        0", "        0", "        0", "        0", "    8,000", "     ○",
                                  "    9,980", "     －", "     －", "        0"}));
    // Rows 6..12 and 14..28 are amount cells, the marks on rows 24, 26 and 27 among them. Rows
    // 0..5 and row 13 are text cells.
    for (int row = 0; row < RosterRowCount; ++row) {
        EXPECT_EQ(amounts[row], (row >= 6 && row <= 12) || row >= 14) << row;
    }
    for (const QString& text : texts) EXPECT_FALSE(text.contains("123456789012"));  // the number is not on the roster

    // With Category 0 the category row falls back to CategoryText. PayType 0 leaves the pay type
    // row empty.
    e.PayType = 0;  // no item: an empty cell
    e.Category = 0;
    e.CategoryText.setText(QStringLiteral("嘱託"));
    const TRosterColumn odd = BuildRosterPage(1, 1).Columns.first();
    EXPECT_EQ(odd.Cells[2].Text, "嘱託");
    EXPECT_EQ(odd.Cells[3].Text, "");
}
