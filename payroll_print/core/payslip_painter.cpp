/*
 * Draws one payslip for an employee slot on a TPrintEngine, in millimetres, in one of two layouts.
 * GB1150 shows attendance, payment, deduction and other items as columns of rows; GB1172 shows
 * bands of cells laid from left to right. The rows and cells that appear come from the live item
 * layouts for the employee's pay form, and the values come from the open period's tables in
 * memory. On plain paper the frame is drawn first and the figures over it; pre-printed forms get
 * figures only. GB1150's year-to-date sums read earlier period blocks of the yearly file through a
 * TYearToDateFile and add the open period from memory.
 */
#include "payroll_print/core/payslip_painter.h"

#include "payroll/core/calc/salary_calc.h"
#include "payroll/core/employees/employee_logic.h"
#include "payroll/core/calc/item_values.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "shared/core/period_word.h"
#include "payroll_print/core/report_common.h"
#include "platform/core/cp932.h"
#include "print/core/print_engine.h"
#include "shared/core/common_settings.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"

#include <QLineF>
#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Gothic = QStringLiteral("ＭＳ ゴシック");

constexpr float RowPitch = 4.27f;      // GB1150: one row of a block
constexpr float CommentPitch = 3.8f;   // one comment line
constexpr float CellPitch = 20.6f;     // GB1172: one cell
constexpr float CellValueDown = 4.2f;  // GB1172: a cell's value below its label
constexpr int CommentWrapBytes = 35;   // 210 pixels of 6-pixel half-width characters

// The Kazei flags of 固定控除１..３, 変動控除１..３.
constexpr int FreeDeductionFlag1 = 7;

// The item label set at index n in the settings.
QString S(int n) {
    return Settings.ItemLabels[n];
}

int LayoutPayForm(int payType) {
    return payType >= 1 && payType <= PayFormCount ? payType : 1;  // rows of another pay type as 月給
}

// ---- the live layout for one employee ----

template <std::size_t Rows>
struct TGroupLayout {
    // Holds references to the global key and item tables of one group; the layout copies neither.
    const TLayoutKeys<Rows>& Keys;
    const std::array<TEditItems, Rows>& Items;
};

TGroupLayout<KintaiRowCount> KintaiRows() { return {KintaiLayout, KintaiItems}; }
TGroupLayout<SikyuRowCount> SikyuRows() { return {SikyuLayout, SikyuItems}; }
TGroupLayout<KoujoRowCount> KoujoRows() { return {KoujoLayout, KoujoItems}; }
TGroupLayout<SonotaRowCount> SonotaRows() { return {SonotaLayout, SonotaItems}; }

// The label of row r for the pay form when the row is in use, else empty.
template <std::size_t Rows>
QString RowLabel(const TGroupLayout<Rows>& layout, int payForm, int r) {
    // The first character of the text from ItemKeyToLabel is dropped. A row not in use for the pay
    // form yields empty even when it has a label.
    const QString label = ItemKeyToLabel(layout.Keys[payForm][r]).mid(1);
    return layout.Items[r].Use[payForm] ? label : QString();
}

// True when the key is a row of the pay form's layout that is in use.
template <std::size_t Rows>
bool KeyInUse(const TGroupLayout<Rows>& layout, int payForm, const QString& key) {
    for (std::size_t r = 0; r < Rows; ++r) {
        // The first row with the key decides; a key found in no row counts as not in use.
        if (layout.Keys[payForm][r] == key) return layout.Items[r].Use[payForm];
    }
    return false;
}

// ---- values ----

QString Amount(double value) {
    return FormatAmount(10, value);
}

QString AttendanceText(const QString& label, double value) {
    // Time items are shown as hours; every other attendance value is shown as a fixed number with
    // two decimals.
    return IsTimeItemLabel(label) ? FormatHours(value) : FormatFixed(6, 2, value);
}

// The 基本給 row shows the word of the pay type, nothing for another pay type.
QString RowCaption(const QString& label, int payType) {
    return label == S(BasicPayLabel) ? BasicPayCaption(payType) : label;
}

// The era and year that head the payslip, e.g. "令和8年".
QString TitleEraYear() {
    const TEraYear eraYear = ReportEraYear(OpenPeriodMonth());
    return QStringLiteral("%1%2年").arg(eraYear.Era).arg(eraYear.Year);
}

// Resets bold, underline, italic, width and colour, so nothing of the previous text's style
// carries into the next text.
void StartText(TPrintEngine& engine, const QString& face, int points) {
    engine.PrnFont.FaceName = face;
    engine.PrnFont.Bold = false;
    engine.PrnFont.Underline = false;
    engine.PrnFont.Italic = false;
    engine.PrnFont.Narrow = nwNormal;
    engine.SetFontColor(Qt::black);
    engine.SetFontPt(static_cast<float>(points));
}

void DrawCommentLines(TPrintEngine& engine, const QStringList& lines, float x, float y) {
    // Each line sits 3.8 mm below the one before, starting at y.
    for (int i = 0; i < lines.size(); ++i) engine.TextOutMm(lines[i], x, y + CommentPitch * i);
}

// ---- GB1150 ----

// Draws the used rows of a block: label at labelX, value at valueX; returns the sum of the values drawn.
template <std::size_t Rows, typename Value, typename Text>
double DrawRows1150(TPrintEngine& engine, const TGroupLayout<Rows>& layout, int payForm, float labelX, float valueX,
                    Value value, Text text, const std::function<QString(const QString&)>& caption) {
    double sum = 0;
    // Row r sits at 54 + 4.27 × r mm whether or not the rows above it are drawn; row 3, for
    // example, is at 66.81 mm.
    for (int r = 0; r < static_cast<int>(Rows); ++r) {
        const QString label = RowLabel(layout, payForm, r);
        if (label.isEmpty()) continue;  // the line stays empty; rows never move up
        const float y = 54 + RowPitch * r;
        const double v = value(label);
        engine.TextOutMm(caption(label), labelX, y);
        engine.TextOutMm(text(label, v), valueX, y);
        // Only drawn rows add to the sum, which the その他 block uses as its total.
        sum += v;
    }
    return sum;
}

struct TFrameBlock {
    std::vector<QRectF> Shading;
    QRectF Frame;
    std::vector<QLineF> Lines;
    std::vector<std::pair<const char*, QPointF>> Texts;
};

void DrawFrameBlock(TPrintEngine& engine, const TFrameBlock& block) {
    // Shading is drawn first, so the frame, lines and texts are drawn over it.
    for (const QRectF& r : block.Shading) engine.ShadeRectMm(r.left(), r.top(), r.right(), r.bottom());
    const QRectF& f = block.Frame;
    engine.FrameRectMm(f.left(), f.top(), f.right(), f.bottom());
    for (const QLineF& l : block.Lines) engine.LineMm(l.x1(), l.y1(), l.x2(), l.y2());
    for (const auto& [text, at] : block.Texts) engine.TextOutMm(QString::fromUtf8(text), at.x(), at.y());
}

QRectF Box(double x1, double y1, double x2, double y2) {
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

// ---- GB1172 ----

// The cells of GB1172 are laid out from left to right; a cell not in use takes no place.
class TCellRow {
public:
    // Cells start at x 17 mm and step 20.6 mm, so the ninth cell is at 181.8, where the fixed
    // total cells stand. 161.2, 140.6 and 99.4 are the eighth, seventh and fifth columns.
    TCellRow(TPrintEngine& engine, float y) : engine_(engine), y_(y) {}

    void Draw(const QString& label, const QString& value, float valueOffset) {
        engine_.TextOutMm(label, x_, y_);
        // The value goes valueOffset mm to the right and 4.2 mm below its label, into the unshaded
        // row under it.
        engine_.TextOutMm(value, x_ + valueOffset, y_ + CellValueDown);
        x_ += CellPitch;
    }

private:
    TPrintEngine& engine_;
    float x_ = 17;
    float y_;
};

void DrawFixedCell(TPrintEngine& engine, const QString& label, const QString& value, float x, float y,
                   float valueOffset = 3.5f) {
    engine.TextOutMm(label, x, y);
    engine.TextOutMm(value, x + valueOffset, y + CellValueDown);
}

// The label of a GB1172 cell, empty when the cell is skipped.
template <std::size_t Rows>
QString CellLabel(const TGroupLayout<Rows>& layout, int payForm, const QString& key) {
    // A cell is skipped when its label comes out empty or its key is not in use for the pay form.
    // Skipped cells take no place in the row.
    const QString label = ItemKeyToLabel(key).mid(1);
    if (label.isEmpty() || !KeyInUse(layout, payForm, key)) return QString();
    return label;
}

// Cells are drawn nine to a line in this order. The month list fills lines of nine, nine and two
// cells; the bonus list fills a single line.
const char* const PaymentCellsMonth[] = {
    "F基本給", "F役職手当", "F家族手当", "F固定手当１", "F固定手当２", "F固定手当３", "V変動手当１", "V変動手当２", "V変動手当３",
    "F普通残業手当", "F深夜残業手当", "F休日普通残業", "F休日深夜残業", "F非課税通勤費", "F課税通勤費", "F", "F", "F",
    "F欠勤控除", "F遅刻早退控除",
};
const char* const PaymentCellsBonus[] = {
    "V賞与", "V役員報酬", "F", "F固定手当１", "F固定手当２", "F固定手当３", "V変動手当１", "V変動手当２", "V変動手当３",
};
// These five go on the first deduction line in this order.
const char* const InsuranceCells[] = {"F健康保険料", "F介護保険料", "F厚生年金保険", "F厚生年金基金", "F雇用保険料"};
const char* const FreeDeductionCells[] = {"F固定控除１", "F固定控除２", "F固定控除３", "V変動控除１", "V変動控除２", "V変動控除３"};
// Two lines of nine attendance cells each, drawn for months only.
const char* const AttendanceCells[] = {
    "F所定労働日数", "V出勤日数", "V休日出勤日数", "V有休日数", "V欠勤日数", "V特別休暇日数", "V遅刻早退回数", "V遅刻早退時間", "F",
    "F所定労働時間", "V実働時間", "V普通残業時間", "V深夜残業時間", "V休日普通残業", "V休日深夜残業", "F", "F", "F",
};
const char* const OtherCells[] = {"Vその他１", "Vその他２", "Vその他３"};

}  // namespace

// Form types from 4 up use GB1172 and lower ones use GB1150. Types 0 and 4 are pre-printed, types
// 1, 2, 5 and 6 hold one slip a sheet, and types 1 and 5 are B5.
bool IsSlip1172(int formType) {
    return formType >= 4;
}

bool IsPrePrintedForm(int formType) {
    return formType == 0 || formType == 4;
}

bool IsOneSlipASheet(int formType) {
    return formType == 1 || formType == 2 || formType == 5 || formType == 6;
}

bool IsB5Form(int formType) {
    return formType == 1 || formType == 5;
}

QString PayslipTitle1150() {
    return TitleEraYear() + QLatin1Char(' ') + PeriodWord(CurrentSel.Period, QStringLiteral("%1月分給与"));
}

QString PayslipTitle1172() {
    // Bonus periods 13 to 15 get their own titles; months fall back to the GB1150 title.
    switch (CurrentSel.Period) {
    case 13: return TitleEraYear() + QStringLiteral("夏期 賞与");
    case 14: return TitleEraYear() + QStringLiteral("冬期 賞与");
    // The third bonus is titled with the name set in Settings.TokuSyoyo.
    case 15: return TitleEraYear() + Settings.TokuSyoyo;
    default: return PayslipTitle1150();
    }
}

QString PayslipNameLine(int slot) {
    // The name and honorific are clipped together by cp932::clipText to 21.
    return cp932::clipText(Employees[slot].Name.text() + QStringLiteral("  様"), 21);
}

QString PayslipDepartmentLine(int slot) {
    const QString department = Employees[slot].Department.text();
    // The separator follows the department only when there is one. The department part is clipped
    // before the class name is appended, so the class name itself is never clipped.
    QString line = department.isEmpty() ? QString() : cp932::clipText(department + QStringLiteral("・"), 19);
    return line + GetMemberKubunName(slot);
}

QStringList WrapCommentText(const QString& text) {
    QStringList lines;
    // An empty text gives no lines, and the GB1172 comment box is then left off.
    if (text.isEmpty()) return lines;
    // CRLF, CR and LF each end a paragraph, and every paragraph starts a new line.
    for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        QByteArray rest = cp932::encode(paragraph);
        // Each paragraph is cut into pieces of at most 35 encoded bytes, so an 80-byte paragraph
        // gives at least three lines. Because of the do-while, an empty paragraph still yields one
        // empty line.
        do {
            const QByteArray line = cp932::clipBytes(rest, CommentWrapBytes);
            lines.append(cp932::decode(line));
            rest = rest.mid(line.size());
        } while (!rest.isEmpty());
    }
    return lines;
}

QStringList PayslipCommentLines(int slot, const TPayslipOptions& options) {
    // The employee's remarks replace the option's comment when PrintRemarks is set.
    return WrapCommentText(options.PrintRemarks ? Employees[slot].Remarks.text() : options.Comment);
}

// ---- year to date ----

QList<int> YearToDateBlocks(int payDay) {
    // Block indices are period - 1: period 7 gives blocks 0 to 5, plus the bonuses that came
    // before it.
    const int period = CurrentSel.Period;
    QList<int> blocks;
    if (!IsBonusPeriod(period)) {
        for (int month = 1; month < period; ++month) blocks.append(month - 1);
        for (int bonus = FirstBonusPeriod; bonus <= PeriodCount; ++bonus) {
            const int month = BonusMonth(YearHeader, bonus);
            // A bonus paid in the open month counts when the payslip's pay day is on or after the
            // bonus day. With bonus day 10 and pay day 25 in July, the bonus is included.
            if (month < period || (month == period && payDay >= BonusDay(YearHeader, bonus))) blocks.append(bonus - 1);
        }
        return blocks;
    }
    // For a bonus period, the bonus's own month and day set the cut-off.
    const int m = OpenPeriodMonth();
    const int d = BonusDay(YearHeader, period);
    for (int month = 1; month < m; ++month) blocks.append(month - 1);
    // The salary of the bonus's own month counts when the bonus is paid on or after that salary's
    // pay day. The month check keeps the index within the twelve month blocks.
    if (m >= 1 && m <= December && d >= PeriodHeader.Payday) blocks.append(m - 1);
    for (int bonus = FirstBonusPeriod; bonus <= PeriodCount; ++bonus) {
        if (bonus == period) continue;
        const int month = BonusMonth(YearHeader, bonus);
        // Other bonuses count when paid in an earlier month, or earlier in the same month. Two
        // bonuses on the same day leave each other out.
        if (month < m || (month == m && BonusDay(YearHeader, bonus) < d)) blocks.append(bonus - 1);
    }
    return blocks;
}

void AddYearToDate(const TPeriodBlock& block, const ShortString<14>& id, TYearToDate& sums) {
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // IDs match on length and raw bytes, and every slot holding the ID adds to the sums, not
        // only the first.
        if (block.Employees[slot].Id.length != id.length || !block.Employees[slot].Id.sameRaw(id)) continue;
        sums.Taxable = AddYen(sums.Taxable, block.Payments[slot].Amount[psTaxableTotal]);
        sums.SocialInsurance = AddYen(sums.SocialInsurance, block.Deductions[slot].Amount[dsSocialTotal]);
        sums.IncomeTax = AddYen(sums.IncomeTax, block.Deductions[slot].Amount[dsIncomeTax]);
    }
}

const TPeriodBlock& TYearToDateFile::Block(int block) {
    // Reads each block from the open year's file on first use and keeps it, so printing many slips
    // with one object reads each block once. Blocks are indexed from 0 but read by number from 1.
    std::unique_ptr<TPeriodBlock>& kept = blocks_[block];
    if (!kept) kept = ReadPeriodBlock(CurrentSel.Path, block + 1);
    return *kept;
}

TYearToDate YearToDateOf(int slot, int payDay, TYearToDateFile& file) {
    TYearToDate sums;
    // The open period is never among the blocks, since months stop before it and the open bonus is
    // skipped, so it is not counted twice.
    for (int block : YearToDateBlocks(payDay)) AddYearToDate(file.Block(block), Employees[slot].Id, sums);
    // The open period from memory, so that changes not yet saved count.
    sums.Taxable = AddYen(sums.Taxable, Payments[slot].Amount[psTaxableTotal]);
    sums.SocialInsurance = AddYen(sums.SocialInsurance, Deductions[slot].Amount[dsSocialTotal]);
    sums.IncomeTax = AddYen(sums.IncomeTax, Deductions[slot].Amount[dsIncomeTax]);
    return sums;
}

// ---- GB1150 ----

void DrawSlip1150(TPrintEngine& e, int slot, const TPayslipOptions& options) {
    const TEmployeeRecord& employee = Employees[slot];
    // Only PayInCash 1 counts as cash; any other value prints as bank transfer.
    const bool cash = employee.PayInCash == 1;
    // The frame goes first so the figures are drawn over it.
    if (!IsPrePrintedForm(options.FormType)) DrawSlipFrame1150(e, cash);

    StartText(e, Mincho, 12);
    e.TextOutMm(PayslipTitle1150(), 35, 14);
    e.SetFontPt(10);
    e.TextOutMm(PeriodHeader.CompanyName.text(), 25, 20);
    e.TextOutMm(PayslipNameLine(slot), 40, 25);
    e.TextOutMm(PayslipDepartmentLine(slot), 40, 29.5f);
    e.TextOutMm(employee.Code.text(), 40, 34);
    DrawCommentLines(e, PayslipCommentLines(slot, options), 115, 15);
    e.TextOutMm(options.PayDateYear, 141, 36.6f);
    e.TextOutMm(options.PayDateMonth, 159, 36.6f);
    e.TextOutMm(options.PayDateDay, 168, 36.6f);

    const int payForm = LayoutPayForm(employee.PayType);
    // Attendance, deduction and その他 rows show their labels unchanged; only the payment rows
    // replace the 基本給 caption.
    const auto same = [](const QString& label) { return label; };
    const auto amount = [](const QString&, double v) { return Amount(v); };
    DrawRows1150(
        e, KintaiRows(), payForm, 18.5f, 43.5f,
        [slot](const QString& label) { return ItemValueOfLabel(igKintai, label, slot); }, AttendanceText, same);

    // Any nonzero TaxColumn prints 乙欄, and zero prints 甲欄.
    e.TextOutMm(employee.TaxColumn != 0 ? QStringLiteral("乙欄") : QStringLiteral("甲欄"), 47, 129.2f);
    e.TextOutMm(QString::asprintf("%2d", employee.Dependants) + QStringLiteral("人"), 47, 134);

    DrawRows1150(
        e, SikyuRows(), payForm, 58, 84.5f,
        [slot](const QString& label) { return ItemValueOfLabel(igSikyu, label, slot); }, amount,
        [&employee](const QString& label) { return RowCaption(label, employee.PayType); });
    // The total comes from the stored period total, not from the rows drawn above it.
    e.TextOutMm(Amount(Payments[slot].Amount[psTotal]), 84.5f, 134);

    DrawRows1150(
        e, KoujoRows(), payForm, 106.5f, 133,
        [slot](const QString& label) { return ItemValueOfLabel(igKoujo, label, slot); }, amount, same);
    e.TextOutMm(Amount(Deductions[slot].Amount[dsTotal]), 133, 134);

    const double others = DrawRows1150(
        e, SonotaRows(), payForm, 155, 181.5f,
        [slot](const QString& label) { return ItemValueOfLabel(igSonota, label, slot); }, amount, same);
    // The その他 total is the sum of its drawn rows only.
    e.TextOutMm(Amount(others), 181.5f, 69.5f);

    // Net pay is the payments total minus the deductions total plus the その他 sum: 300,000 − 62,000
    // + 5,000 = 243,000.
    const double netPay = static_cast<double>(Payments[slot].Amount[psTotal]) - Deductions[slot].Amount[dsTotal] + others;
    e.TextOutMm(Amount(netPay), 181.5f, 79);

    // Form 0 with cash payment puts the net pay in one place only. Every other case prints the
    // payment method and shows the net pay twice.
    if (options.FormType == 0 && cash) {
        e.TextOutMm(Amount(netPay), 181.5f, 109.5f);
    } else {
        e.TextOutMm(cash ? QStringLiteral("現金支給") : QStringLiteral("振込支給"), 155, 90);
        e.TextOutMm(Amount(netPay), 181.5f, 90);
        e.TextOutMm(Amount(netPay), 181.5f, 103);
    }

    // Year-to-date figures appear only when PrnRuikei is set, and options.YearToDate must then
    // point to a file object. A pay day text that does not parse as a number becomes 0.
    if (Settings.PrnRuikei) {
        const TYearToDate sums = YearToDateOf(slot, options.PayDateDay.trimmed().toInt(), *options.YearToDate);
        e.TextOutMm(Amount(sums.Taxable), 181.5f, 124.5f);
        e.TextOutMm(Amount(sums.SocialInsurance), 181.5f, 129.2f);
        e.TextOutMm(Amount(sums.IncomeTax), 181.5f, 134);
    }
}

void DrawSlipFrame1150(TPrintEngine& e, bool cash) {
    StartText(e, Gothic, 16);
    // The header boxes use the thin pen; the item blocks below use the thick pen.
    e.SetPenWidth(e.ThinPen);
    e.FrameRectMm(17.5f, 10, 108, 40);
    e.FrameRectMm(114, 13, 178, 35);
    e.FrameRectMm(182, 17, 200, 35);
    e.TextOutMm(QStringLiteral("明細書"), 86, 13);
    e.SetFontPt(9);
    e.TextOutMm(QStringLiteral("氏　名"), 25, 25.2f);
    e.TextOutMm(QStringLiteral("所　属"), 25, 29.7f);
    e.TextOutMm(QStringLiteral("コード"), 25, 34.2f);
    e.LineMm(127, 40.3f, 178, 40.3f);
    e.TextOutMm(QStringLiteral("支給日"), 129, 36.6f);
    e.TextOutMm(QStringLiteral("年"), 155, 36.6f);
    e.TextOutMm(QStringLiteral("月"), 164, 36.6f);
    e.TextOutMm(QStringLiteral("日"), 173.5f, 36.6f);
    e.TextOutMm(QStringLiteral("受領印"), 190, 36.6f);

    e.SetPenWidth(e.ThickPen);
    // Each block is shading, an outline, inner lines and captions. The caption of the
    // payment-method block depends on cash.
    const TFrameBlock blocks[] = {
        {{Box(17.5, 46.5, 55, 52), Box(17.5, 46.5, 40.5, 123.5)},
         Box(17.5, 46.5, 55, 123.5),
         {QLineF(17.5, 52, 54.5, 52), QLineF(40.5, 52, 40.5, 123)},
         {{"勤　　　　怠", {27, 48}}}},
        {{Box(17.5, 128.5, 40.5, 138)},
         Box(17.5, 128.5, 55, 138),
         {QLineF(17.5, 133.5, 54.5, 133.5), QLineF(40.5, 128.5, 40.5, 137.5)},
         {{"税", {21, 129.5}}, {"額", {28.1, 129.5}}, {"表", {35.2, 129.5}}, {"扶 養 人 数", {21, 134}}}},
        {{Box(57, 46.5, 103.5, 52), Box(57, 46.5, 80, 138), Box(57, 133.5, 103.5, 138)},
         Box(57, 46.5, 103.5, 138),
         {QLineF(57, 52, 103, 52), QLineF(57, 133.5, 103, 133.5), QLineF(80, 52, 80, 137.5)},
         {{"支　　　　　給", {70, 48}}, {"合     計", {62, 134}}}},
        {{Box(105.5, 46.5, 152, 52), Box(105.5, 46.5, 128.5, 138), Box(105.5, 133.5, 152, 138)},
         Box(105.5, 46.5, 152, 138),
         {QLineF(105.5, 52, 151.5, 52), QLineF(105.5, 133.5, 151.5, 133.5), QLineF(128.5, 52, 128.5, 137.5)},
         {{"控　　　　　除", {118, 48}}, {"合     計", {110, 134}}}},
        {{Box(154, 46.5, 200.5, 52), Box(154, 46.5, 177, 74)},
         Box(154, 46.5, 200.5, 74),
         {QLineF(154, 52, 200, 52), QLineF(154, 69, 200, 69), QLineF(177, 52, 177, 73.5)},
         {{"そ　　の　　他", {166, 48}}, {"合　　　計", {158, 70}}}},
        {{Box(154, 78, 177, 83)}, Box(154, 78, 200.5, 83), {QLineF(177, 78, 177, 82.5)}, {{"差引支給額", {157, 79}}}},
        {{Box(154, 84, 200.5, 89.5), Box(154, 84, 177, 107.5), Box(154, 102, 200.5, 107.5)},
         Box(154, 84, 200.5, 107.5),
         {QLineF(154, 89.5, 200, 89.5), QLineF(154, 102, 200, 102), QLineF(177, 89.5, 177, 107)},
         {{cash ? "現 金 支 給 額" : "振 込 支 給 額", {166, 85.5}}, {"合　　　計", {158, 103}}}},
        {{Box(154, 123.8, 177, 138)},
         Box(154, 123.8, 200.5, 138),
         {QLineF(159, 128.5, 200, 128.5), QLineF(159, 133, 200, 133), QLineF(159, 123.8, 159, 137.5),
          QLineF(177, 123.8, 177, 137.5)},
         {{"累", {155, 127.2}}, {"計", {155, 131.4}}, {"支　給　額", {160, 125}}, {"社会保険料", {160, 129.5}},
          {"所　得　税", {160, 134}}}},
    };
    for (const TFrameBlock& block : blocks) DrawFrameBlock(e, block);
}

// ---- GB1172 ----

void DrawSlipFrame1172(TPrintEngine& e) {
    StartText(e, Gothic, 10);
    e.SetPenWidth(e.ThinPen);
    e.FrameRectMm(12, 13, 95, 34);
    e.FrameRectMm(102, 13, 165, 34);
    e.FrameRectMm(182, 15, 202, 28);
    // Three bands of 25.2 mm, each with six rows of 4.2 mm. Label rows 0, 2 and 4 are shaded, with
    // value rows between them. Nine vertical lines run every 20.6 mm from x 16.5 to 181.3, and the
    // last column runs on to 202.
    const float bandTops[] = {45, 74.5f, 104};
    constexpr float BandHeight = 25.2f;
    for (float y0 : bandTops) {
        for (int i = 0; i <= 2; ++i) e.ShadeRectMm(16.5f, y0 + 8.4f * i, 202, y0 + 8.4f * i + 4.2f);
        for (int i = 1; i <= 5; ++i) e.LineMm(16.5f, y0 + 4.2f * i, 202, y0 + 4.2f * i);
        for (int i = 0; i <= 8; ++i) e.LineMm(16.5f + CellPitch * i, y0, 16.5f + CellPitch * i, y0 + BandHeight);
    }
    e.SetPenWidth(e.ThickPen);
    for (float y0 : bandTops) e.FrameRectMm(12, y0, 202, y0 + BandHeight);
    // Splits the third band into the attendance rows above and the other-items row below.
    e.LineMm(12, 120.8f, 201.5f, 120.8f);
    // Boxes around the three totals at x 181.3: the payments total, the deductions total and the
    // net pay.
    e.FrameRectMm(181.3f, 61.8f, 202, 70.2f);
    e.FrameRectMm(181.3f, 91.3f, 202, 99.7f);
    e.FrameRectMm(181.3f, 120.8f, 202, 129.2f);
}

void DrawSlip1172(TPrintEngine& e, int slot, const TPayslipOptions& options) {
    const TEmployeeRecord& employee = Employees[slot];
    const bool plainPaper = !IsPrePrintedForm(options.FormType);
    const bool bonus = IsBonusPeriod(CurrentSel.Period);
    const int payForm = LayoutPayForm(employee.PayType);
    if (plainPaper) DrawSlipFrame1172(e);

    e.SetPenWidth(e.ThinPen);
    StartText(e, Gothic, 10);
    e.TextOutMm(QStringLiteral("氏名"), 15, 24);
    e.TextOutMm(QStringLiteral("所属"), 15, 28);
    // The band captions are drawn on every form, pre-printed or not.
    const struct { const char* text; float y; } bandCaptions[] = {
        {"支", 50}, {"給", 61}, {"控", 79.5f}, {"除", 90.5f}, {"勤", 107}, {"怠", 114}, {"他", 123},
    };
    for (const auto& caption : bandCaptions) e.TextOutMm(QString::fromUtf8(caption.text), 12.5f, caption.y);
    if (plainPaper) {
        e.LineMm(110, 40.5f, 163, 40.5f);
        e.TextOutMm(QStringLiteral("支給日"), 112, 37);
        e.TextOutMm(QStringLiteral("年"), 140, 37);
        e.TextOutMm(QStringLiteral("月"), 149, 37);
        e.TextOutMm(QStringLiteral("日"), 158.5f, 37);
    }

    StartText(e, Mincho, 12);
    e.TextOutMm(PayslipTitle1172() + QStringLiteral("明細書"), 15, 14);
    e.SetFontPt(10);
    e.TextOutMm(PeriodHeader.CompanyName.text(), 15, 20);
    e.TextOutMm(PayslipNameLine(slot), 25, 24);
    e.TextOutMm(PayslipDepartmentLine(slot), 25, 28);
    const QStringList comment = PayslipCommentLines(slot, options);
    // The comment box is drawn whenever there is a comment, also on pre-printed forms.
    if (!comment.isEmpty()) {
        e.FrameRectMm(102, 13, 165, 34);
        DrawCommentLines(e, comment, 103.5f, 14);
    }
    if (plainPaper) {
        e.TextOutMm(options.PayDateYear, 124, 36.7f);
        e.TextOutMm(options.PayDateMonth, 144, 36.7f);
        e.TextOutMm(options.PayDateDay, 153, 36.7f);
    }

    e.SetFontPt(9);
    // Payments.
    const auto payments = SikyuRows();
    const int paymentCells = bonus ? static_cast<int>(std::size(PaymentCellsBonus)) : static_cast<int>(std::size(PaymentCellsMonth));
    const float paymentRows[] = {45.5f, 53.9f, 62.3f};
    for (int line = 0; line * 9 < paymentCells; ++line) {
        TCellRow row(e, paymentRows[line]);
        for (int i = line * 9; i < std::min(paymentCells, line * 9 + 9); ++i) {
            const QString key = QString::fromUtf8(bonus ? PaymentCellsBonus[i] : PaymentCellsMonth[i]);
            const QString label = CellLabel(payments, payForm, key);
            if (label.isEmpty()) continue;
            row.Draw(RowCaption(label, employee.PayType), Amount(ItemValueOfLabel(igSikyu, label, slot)), 3.5f);
        }
    }
    // The taxable total sits in the eighth column of the third line when its key is in use. The
    // payments total always sits in the ninth column.
    if (KeyInUse(payments, payForm, QStringLiteral("F課税支給合計"))) {
        DrawFixedCell(e, QStringLiteral("課税支給合計"), Amount(Payments[slot].Amount[psTaxableTotal]), 161.2f, 62.3f);
    }
    DrawFixedCell(e, QStringLiteral("支給合計"), Amount(Payments[slot].Amount[psTotal]), 181.8f, 62.3f);

    // Deductions: the insurances; the free deductions that are taxable items; income and resident tax and the
    // other free deductions.
    const auto deductions = KoujoRows();
    auto drawDeductionCells = [&](TCellRow& row, const QList<QString>& keys) {
        for (const QString& key : keys) {
            const QString label = CellLabel(deductions, payForm, key);
            if (!label.isEmpty()) row.Draw(label, Amount(ItemValueOfLabel(igKoujo, label, slot)), 3.5f);
        }
    };
    QList<QString> insurance;
    for (const char* key : InsuranceCells) insurance.append(QString::fromUtf8(key));
    QList<QString> taxableFree;
    // Bonus periods leave 住民税 out of the tax line.
    QList<QString> taxes{QStringLiteral("F所得税"), bonus ? QStringLiteral("F") : QStringLiteral("F住民税")};
    // Kazei flags 7 to 12 sort 固定控除１..３ and 変動控除１..３. A set flag puts the item on the second line;
    // otherwise it follows the taxes on the third. With Kazei[7] set, 固定控除１ joins the second line.
    for (int i = 0; i < 6; ++i) {
        (Settings.Kazei[FreeDeductionFlag1 + i] ? taxableFree : taxes).append(QString::fromUtf8(FreeDeductionCells[i]));
    }
    // The deduction lines at 75, 83.4 and 91.8 mm are the label rows of the second band.
    TCellRow deductionRow1(e, 75);
    drawDeductionCells(deductionRow1, insurance);
    TCellRow deductionRow2(e, 83.4f);
    drawDeductionCells(deductionRow2, taxableFree);
    TCellRow deductionRow3(e, 91.8f);
    drawDeductionCells(deductionRow3, taxes);
    // The social-insurance subtotal goes in the seventh column and the after-insurance amount in
    // the eighth column of the second line, each only when its key is in use.
    if (KeyInUse(deductions, payForm, QStringLiteral("F社会保険料計"))) {
        DrawFixedCell(e, QStringLiteral("社会保険料計"), Amount(Deductions[slot].Amount[dsSocialTotal]), 140.6f, 83.4f);
    }
    if (KeyInUse(deductions, payForm, QStringLiteral("F社保控除後計"))) {
        DrawFixedCell(e, QStringLiteral("社保控除後計"), Amount(Deductions[slot].Amount[dsAfterSocial]), 161.2f, 83.4f);
    }
    DrawFixedCell(e, QStringLiteral("控除合計"), Amount(Deductions[slot].Amount[dsTotal]), 181.8f, 91.8f);

    // Attendance, months only.
    if (!bonus) {
        const auto attendance = KintaiRows();
        const float attendanceRows[] = {104.5f, 112.9f};
        for (int line = 0; line < 2; ++line) {
            TCellRow row(e, attendanceRows[line]);
            for (int i = line * 9; i < line * 9 + 9; ++i) {
                const QString label = CellLabel(attendance, payForm, QString::fromUtf8(AttendanceCells[i]));
                if (label.isEmpty()) continue;
                // Attendance values sit 10 mm to the right of their labels, further than the 3.5
                // mm used for amounts.
                row.Draw(label, AttendanceText(label, ItemValueOfLabel(igKintai, label, slot)), 10);
            }
        }
        // Paid leave left is read directly from the attendance table, and its label comes from the
        // settings.
        if (KeyInUse(attendance, payForm, QStringLiteral("V有休残日数"))) {
            DrawFixedCell(e, S(PaidLeaveLeftLabel), FormatFixed(6, 2, Attendance[slot].Value[atPaidLeaveLeft]), 161.2f,
                          112.9f, 10);
        }
    }

    // Other items and the net pay.
    const auto others = SonotaRows();
    TCellRow otherRow(e, 121.3f);
    double otherSum = 0;
    // Up to three other items are drawn. Stepping 20.6 mm from x 17, they end before the その他合計
    // cell at 99.4.
    for (const char* key : OtherCells) {
        const QString label = CellLabel(others, payForm, QString::fromUtf8(key));
        if (label.isEmpty()) continue;
        const double value = ItemValueOfLabel(igSonota, label, slot);
        otherRow.Draw(label, Amount(value), 3.5f);
        otherSum += value;
    }
    // その他合計 is the sum of the drawn other items, and the net pay uses it in the same way as GB1150
    // does.
    DrawFixedCell(e, QStringLiteral("その他合計"), Amount(otherSum), 99.4f, 121.3f);
    const double netPay = static_cast<double>(Payments[slot].Amount[psTotal]) - Deductions[slot].Amount[dsTotal] + otherSum;
    DrawFixedCell(e, QStringLiteral("差引支給額"), Amount(netPay), 181.8f, 121.3f);
}
