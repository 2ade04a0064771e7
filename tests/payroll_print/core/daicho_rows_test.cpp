// The rows of the ledger and the monthly list: the added and removed rows kept in the settings file, the row
// test, the rows a page shows with their styles, and the texts of their values.

#include "payroll_print/core/daicho_rows.h"

#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"

#include "common/test_files.h"
#include "payroll_print/support/report_fixture_support.h"

#include <QFile>
#include <QMap>

namespace {

QString flagsText(const Array1<bool, DaichoPositionCount>& flags) {
    QString text;
    for (int k = 1; k <= DaichoPositionCount; ++k) text += flags[k] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QStringList labelsOf(const QList<TDaichoRow>& rows) {
    QStringList labels;
    for (const TDaichoRow& row : rows) labels << row.Label;
    return labels;
}

const TDaichoRow& rowLabelled(const QList<TDaichoRow>& rows, const QString& label) {
    for (const TDaichoRow& row : rows) {
        if (row.Label == label) return row;
    }
    throw std::runtime_error("no row " + label.toStdString());
}

const QStringList DefaultRowLabels = {
    "基本給", "役職手当", "家族手当", "固定手当１", "固定手当２", "固定手当３", "普通残業手当", "深夜残業手当",
    "休日普通残業", "休日深夜残業", "非課税通勤費", "課税通勤費", "欠勤控除", "遅刻早退控除", "変動手当１",
    "変動手当２", "変動手当３", "課税支給合計", "支給項目合計", "健康保険料", "介護保険料", "厚生年金保険",
    "厚生年金基金", "雇用保険料", "社会保険料計", "社保控除後計", "所得税", "住民税", "固定控除１", "固定控除２",
    "固定控除３", "変動控除１", "変動控除２", "変動控除３", "控除項目合計", "社保算定合計", "その他１", "その他２",
    "その他３", "差引支給額"};

class DaichoRowsTest : public ReportTest {};

}  // namespace

// Each case deletes the settings file first so that keys from the case before cannot leak in. A
// null add or del means that key is not written at all. The second half writes a selection and
// checks the exact text saved in the file, including the CRLF line ends.
TEST_F(DaichoRowsTest, KeysAreReadCharacterByCharacterAndWrittenFifteenLong) {
    struct Case {
        const char* add;
        const char* del;
        const char* addFlags;
        const char* delFlags;
    };
    const Case cases[] = {
        {nullptr, nullptr, "000000000000000", "000000000000000"},   // missing keys
        {"01", "1", "010000000000000", "100000000000000"},          // short: the rest is "0"
        {"1x1", "0001", "101000000000000", "000100000000000"},      // only "1" sets a flag
        {"0000000000000001111", "1111111111111110", "000000000000000", "111111111111111"},  // beyond 15 ignored
        {"000000000000001", "000000000000001", "000000000000000", "000000000000001"},      // add 15 has no item
    };
    for (const Case& c : cases) {
        QFile::remove(IniFilePath);
        TIniFile ini(IniFilePath);
        if (c.add) {
            ASSERT_TRUE(ini.WriteString("Option", "DaichoAdd", c.add));
        }
        if (c.del) {
            ASSERT_TRUE(ini.WriteString("Option", "DaichoDel", c.del));
        }
        // LoadDaichoFlags fills the shared DaichoAddFlags and DaichoDelFlags arrays. The later
        // tests set these arrays directly instead of reading them from a file.
        LoadDaichoFlags(ini);
        EXPECT_EQ(flagsText(DaichoAddFlags), c.addFlags) << c.add;
        EXPECT_EQ(flagsText(DaichoDelFlags), c.delFlags) << c.del;
    }

    // Both position 15 flags are set, yet DaichoAdd is saved with a 0 in its fifteenth place while
    // DaichoDel keeps its 1. This matches the last read case, where add position 15 never becomes
    // a flag.
    TDaichoSelection selection;
    selection.Add[2] = selection.Add[15] = true;
    selection.Del[3] = selection.Del[15] = true;
    TIniFile ini(IniFilePath);
    ASSERT_TRUE(StoreDaichoSelection(ini, selection));
    const QByteArray file = readFile(IniFilePath);
    EXPECT_TRUE(file.contains("DaichoAdd=010000000000000\r\n")) << file.constData();
    EXPECT_TRUE(file.contains("DaichoDel=001000000000001\r\n")) << file.constData();
}

// DaichoSelectionError returns an empty string when the selection is accepted. Three added against
// three removed passes; a fourth added row makes four against three and returns the message.
TEST_F(DaichoRowsTest, NoMoreRowsMayBeAddedThanAreRemoved) {
    TDaichoSelection selection;
    for (int k = 1; k <= 3; ++k) selection.Add[k] = selection.Del[k] = true;
    EXPECT_EQ(DaichoSelectionError(selection), "");
    selection.Add[4] = true;
    EXPECT_EQ(DaichoSelectionError(selection), "追加する勤怠項目が多すぎます。\r追加項目数≦削除項目数にして下さい。");
}

// Every flag is clear except add 15, so the page is exactly the default list. Bold, Boxed and
// RuleBelow are the style flags each row carries.
TEST_F(DaichoRowsTest, DefaultPageHasFortyRowsWithTheTotalsMarked) {
    DaichoAddFlags[15] = true;  // the position without an item never adds a row
    const QList<TDaichoRow> rows = PrintedDaichoRows();
    EXPECT_EQ(labelsOf(rows), DefaultRowLabels);
    EXPECT_EQ(rows.size(), 40);

    QStringList bold, boxed, ruled;
    for (const TDaichoRow& row : rows) {
        if (row.Bold) bold << row.Label;
        if (row.Boxed) boxed << row.Label;
        if (row.RuleBelow) ruled << row.Label;
    }
    EXPECT_EQ(bold, QStringList({"支給項目合計", "控除項目合計", "社保算定合計", "差引支給額"}));
    EXPECT_EQ(boxed, QStringList({"支給項目合計", "控除項目合計"}));
    EXPECT_EQ(ruled, QStringList({"社保算定合計", "その他３"}));  // no line under an attendance block
}

// Two added and two removed rows keep the page at 40 rows. Added rows go at the top in position
// order, so 2 comes before 8. The rule line moves onto the last added attendance row and onto the
// last remaining その他 row.
TEST_F(DaichoRowsTest, AddedAttendanceRowsComeFirstAndRemovedRowsAreGone) {
    DaichoAddFlags[2] = DaichoAddFlags[8] = true;   // 出勤日数, 実働時間
    DaichoDelFlags[3] = DaichoDelFlags[15] = true;  // 固定手当３, その他３
    const QList<TDaichoRow> rows = PrintedDaichoRows();

    QStringList expected = DefaultRowLabels;
    expected.removeOne("固定手当３");
    expected.removeOne("その他３");
    expected.prepend("実働時間");
    expected.prepend("出勤日数");
    EXPECT_EQ(labelsOf(rows), expected);

    EXPECT_EQ(rows.size(), 40);
    EXPECT_TRUE(rowLabelled(rows, "実働時間").RuleBelow);
    EXPECT_FALSE(rowLabelled(rows, "出勤日数").RuleBelow);
    EXPECT_TRUE(rowLabelled(rows, "その他２").RuleBelow);

    // Positions 13 and 14 are removed on top of the earlier 15, so all three その他 rows are gone and
    // no rule is drawn for that group.
    DaichoDelFlags[13] = DaichoDelFlags[14] = true;  // no その他 row left: no line for them
    QStringList ruled;
    for (const TDaichoRow& row : PrintedDaichoRows()) {
        if (row.RuleBelow) ruled << row.Label;
    }
    EXPECT_EQ(ruled, QStringList({"実働時間", "社保算定合計"}));
}

TEST_F(DaichoRowsTest, PrintedLines) {
    DaichoAddFlags[1] = true;
    DaichoDelFlags[2] = DaichoDelFlags[5] = DaichoDelFlags[9] = DaichoDelFlags[10] = DaichoDelFlags[14] = true;
    QList<int> printed;
    for (const TDaichoRow& row : PrintedDaichoRows()) printed << row.Line;
    const struct {
        int line;
        bool printed;
    } cases[] = {
        {2, true},   {3, false},  {16, false}, {17, true},  {20, true},  {21, false}, {22, true},
        {29, true},  {31, true},  {32, false}, {35, true},  {45, true},  {47, false}, {48, false}, {49, true},
        {52, true},  {53, true},  {54, false}, {55, true},  {56, true},
    };
    for (const auto& c : cases) EXPECT_EQ(printed.contains(c.line), c.printed) << "line " << c.line;
}

// Captions and row labels are read from Settings.ItemLabels when they are asked for. Add position
// 15 has no caption at all, while del position 15 falls back to its default name.
TEST_F(DaichoRowsTest, LabelsAreTheCurrentDisplayNames) {
    Settings.ItemLabels[27] = QStringLiteral("住宅手当");  // 固定手当１
    Settings.ItemLabels[2] = QStringLiteral("出社日数");   // 出勤日数
    DaichoAddFlags[2] = true;
    DaichoDelFlags[1] = true;
    EXPECT_EQ(DaichoAddCaption(2), "出社日数");
    EXPECT_EQ(DaichoAddCaption(15), "");
    EXPECT_EQ(DaichoDelCaption(1), "住宅手当");
    EXPECT_EQ(DaichoDelCaption(15), "その他３");
    EXPECT_EQ(PrintedDaichoRows().first().Label, "出社日数");

    DaichoDelFlags[1] = false;
    QMap<int, QString> labelOfLine;
    for (const TDaichoRow& row : PrintedDaichoRows()) labelOfLine[row.Line] = row.Label;
    EXPECT_EQ(labelOfLine.value(3), "出社日数");
    EXPECT_EQ(labelOfLine.value(17), "基本給");
    EXPECT_EQ(labelOfLine.value(20), "住宅手当");
    EXPECT_EQ(labelOfLine.value(35), "支給項目合計");
    EXPECT_EQ(labelOfLine.value(51), "控除項目合計");
    EXPECT_EQ(labelOfLine.value(52), "社保算定合計");
    EXPECT_EQ(labelOfLine.value(55), "その他３");
    EXPECT_EQ(labelOfLine.value(56), "差引支給額");
}

// A day row prints its value as a number with two decimals: 21 becomes " 21.00". Hours follow
// TimeStyle: with 1, 160.5 prints as "160:30", and with 0 it prints as "160.50".
TEST_F(DaichoRowsTest, AttendanceValuesShowAsDaysOrHours) {
    DaichoAddFlags[2] = DaichoAddFlags[8] = DaichoAddFlags[9] = true;  // 出勤日数, 実働時間, 普通残業時間
    TPayFigures figures;
    figures.Attendance[atWorkDays] = 21;
    figures.Attendance[atWorkedHours] = 160.5;
    figures.Attendance[atNormalOvertime] = 1.5;
    const QList<TDaichoRow> rows = PrintedDaichoRows();

    Settings.TimeStyle = 1;
    EXPECT_EQ(CsvValueText(rows[0], figures), " 21.00");
    EXPECT_EQ(PrintedValueText(rows[1], figures, 9), "160:30");
    Settings.TimeStyle = 0;
    EXPECT_EQ(PrintedValueText(rows[1], figures, 9), "160.50");

    // An hours row stays one whatever the user calls it, and a renamed day row stays a day row.
    Settings.TimeStyle = 1;
    // Swapping the labels of positions 9 and 2 does not change the kind of value each row shows.
    // 1.5 hours still prints as "  1:30", and the day count still prints as " 21.00".
    Settings.ItemLabels[9] = QStringLiteral("早出");
    Settings.ItemLabels[2] = QStringLiteral("勤務時間");
    const QList<TDaichoRow> renamed = PrintedDaichoRows();
    EXPECT_EQ(renamed[2].Label, "早出");
    EXPECT_EQ(AttendanceValueText(renamed[2], figures), "  1:30");
    EXPECT_EQ(AttendanceValueText(renamed[0], figures), " 21.00");
}

// The net pay is 300000 − 45000 + (−2000) = 253000. The other deduction counts even though its row
// (position 13) is removed, and psOther1 is ignored.
TEST_F(DaichoRowsTest, NetPayAddsAllThreeOtherItemsAlsoWhenTheirRowsAreRemoved) {
    TPayFigures figures;
    figures.Payments[psTotal] = 300000;
    figures.Deductions[dsTotal] = 45000;
    figures.Deductions[dsOther1] = -2000;
    figures.Payments[psOther1] = 99999;  // the payment record's copy is not what the ledger adds
    DaichoDelFlags[13] = true;
    const TDaichoRow net = PrintedDaichoRows().last();
    EXPECT_EQ(net.Label, "差引支給額");
    // The third argument sets the field width: 9 gives "  253,000" and 10 gives "   253,000". The
    // CSV text has no separators and no padding.
    EXPECT_EQ(PrintedValueText(net, figures, 9), "  253,000");
    EXPECT_EQ(PrintedValueText(net, figures, 10), "   253,000");
    EXPECT_EQ(CsvValueText(net, figures), "253000");
}
