/*
 * Draws each report page by asking the data builders for a page that is ready to draw, then
 * placing its texts, shading and lines in millimetres through the engine. BeginPage resets the
 * font fields that an earlier page may have changed, and each caller then sets its own sizes. The
 * ledger and the list share the table helpers and TCorrectionShift, which lifts the head and the
 * table. The helpers set Bold per row and clear it again, so text drawn after them is not bold.
 */
#include "payroll_print/core/report_painters.h"

#include "payroll_print/core/ledger_data.h"
#include "payroll_print/core/monthly_list_data.h"
#include "payroll_print/core/notes_coins.h"
#include "payroll_print/core/print_kinds.h"
#include "payroll_print/core/roster_data.h"
#include "payroll_print/core/transfer_list_data.h"
#include "print/core/print_engine.h"

#include <QStringList>

namespace {

const QString Mincho = QStringLiteral("ＭＳ 明朝");

// ---- what every page starts with ----

void BeginPage(TPrintEngine& engine) {
    engine.SetFontColor(Qt::black);
    engine.PrnFont.FaceName = Mincho;
    engine.PrnFont.Bold = false;
    engine.PrnFont.Underline = false;
    engine.PrnFont.Italic = false;
    engine.PrnFont.Narrow = nwNormal;
}

// The 10 pt head of the lists: the company name, the print date and the page counter.
void DrawListHead(TPrintEngine& engine, const QString& companyName, const QString& printDate, const QString& pageText) {
    engine.SetFontPt(10);
    engine.TextOutMm(companyName, 12, 22);
    engine.TextOutMm(printDate, 220, 22);
    engine.TextOutMm(pageText, 260, 22);
}

// Shades every other band of `bands` bands of `pitch` mm from `top`, the first one included.
void ShadeBands(TPrintEngine& engine, float left, float right, float top, float pitch, int bands) {
    // Example: with bands = 5, i takes 0, 2 and 4, so three bands are shaded: top to top+pitch,
    // top+2·pitch to top+3·pitch, and top+4·pitch to top+5·pitch.
    for (int i = 0; i < bands; i += 2) engine.ShadeRectMm(left, top + pitch * i, right, top + pitch * (i + 1));
}

// The vertical correction of a ledger or list page: moved up for the page's head and its table, and back
// as it was when the page is done or stops on an error.
class TCorrectionShift {
public:
    // The correction is stored when the object is built. Up always subtracts from that stored
    // value, so Up(7) and then Up(10) gives kept−10, not kept−17. The destructor puts the stored
    // value back on every exit from the scope, including an exception.
    explicit TCorrectionShift(TPrintEngine& engine) : engine_(engine), kept_(engine.PrAdjustV) {}
    ~TCorrectionShift() { engine_.PrAdjustV = kept_; }
    TCorrectionShift(const TCorrectionShift&) = delete;
    TCorrectionShift& operator=(const TCorrectionShift&) = delete;
    void Up(double millimetres) { engine_.PrAdjustV = kept_ - millimetres; }

private:
    TPrintEngine& engine_;
    double kept_;
};

// ---- the table of the ledger and the list ----

constexpr float TableTop = 29;
constexpr float RowPitch = 4.4f;
constexpr float FirstRowY = 33.9f;
constexpr float LabelX = 13;
constexpr float TableLeft = 10;

// The +1 counts the head row. With 20 rows the bottom is 29 + 4.4 × 21 = 121.4 mm.
float TableBottom(int rows) {
    return TableTop + RowPitch * (rows + 1);
}

// The shaded bands, the frame and the line under the head row.
void DrawTableGrid(TPrintEngine& engine, int rows, float right) {
    // rows + 1 bands start at TableTop, so band 0 (the head row) is shaded and the data rows
    // alternate after it.
    ShadeBands(engine, TableLeft, right, TableTop, RowPitch, rows + 1);
    engine.SetPenWidth(engine.ThickPen);
    engine.FrameRectMm(TableLeft, TableTop, right, TableBottom(rows));
    // 33.4 equals TableTop + RowPitch, the bottom of the head band. It sits 0.5 mm above the first
    // row's text at 33.9.
    engine.LineMm(TableLeft, 33.4f, right, 33.4f);
}

// The label column: boxes around 支給項目合計 and 控除項目合計, lines under the added attendance rows, under
// 社保算定合計 and under the その他 rows, with the thick pen; total rows bold.
void DrawLabelColumn(TPrintEngine& engine, const QList<TDaichoRow>& rows, float right) {
    engine.SetPenWidth(engine.ThickPen);
    // Row i is drawn at FirstRowY + 4.4·i. Its box runs from y−0.5 to y+3.9, which is exactly one
    // pitch. A rule is drawn after y has moved on, so it lies on the top edge of the next row.
    float y = FirstRowY;
    for (const TDaichoRow& row : rows) {
        engine.PrnFont.Bold = row.Bold;
        if (row.Boxed) engine.FrameRectMm(TableLeft, y - 0.5f, right, y + 3.9f);
        engine.TextOutMm(row.Label, LabelX, y);
        y += RowPitch;
        if (row.RuleBelow) engine.LineMm(TableLeft, y - 0.5f, right, y - 0.5f);
    }
    engine.PrnFont.Bold = false;
}

// One value column from the first row down; the total rows bold unless the whole column is.
void DrawValueColumn(TPrintEngine& engine, const QList<TDaichoRow>& rows, const QStringList& texts, float x,
                     bool bold) {
    float y = FirstRowY;
    // texts may be shorter than rows, or hold empty entries. Those are skipped, but y still
    // advances, so every value stays level with its label.
    for (int i = 0; i < rows.size(); ++i) {
        engine.PrnFont.Bold = bold || rows[i].Bold;
        if (i < texts.size() && !texts[i].isEmpty()) engine.TextOutMm(texts[i], x, y);
        y += RowPitch;
    }
    engine.PrnFont.Bold = false;
}

// ---- the lists of thirty employees ----

constexpr float ListTop = 29;
constexpr float ListPitch = 5;
constexpr float ListHeadY = 29.7f;
constexpr float ListFirstRowY = 34.7f;

// The title of the transfer list and of the notes-and-coins table, with the period beside it.
void DrawPayoutTableTitle(TPrintEngine& engine, const QString& title, const QString& periodText) {
    BeginPage(engine);
    engine.SetFontPt(16);
    engine.TextOutMm(title, 95, 20);
    engine.SetFontPt(12);
    engine.TextOutMm(periodText, 150, 21);
}

}  // namespace

void DrawLedgerPage(TPrintEngine& engine, int slot, const QString& printDate) {
    // The correction object lives for the whole page, so the vertical adjustment is restored
    // however the function leaves.
    TCorrectionShift correction(engine);
    const TLedgerPage page = BuildLedgerPage(slot);
    const int rows = static_cast<int>(page.Rows.size());

    // The head is lifted 7 mm. The later Up(10) replaces this, so the table is lifted 10 mm in
    // total, not 17 mm.
    correction.Up(7);
    BeginPage(engine);
    engine.SetFontPt(16);
    engine.TextOutMm(page.YearText, 95, 20);
    engine.TextOutMm(LedgerTitle, 122, 20);
    engine.SetFontPt(10);
    engine.TextOutMm(page.CompanyName, 12, 22);
    engine.TextOutMm(page.NameText, 190, 22);
    engine.TextOutMm(printDate, 240, 22);

    correction.Up(10);
    constexpr float right = 285;
    DrawTableGrid(engine, rows, right);
    engine.SetPenWidth(engine.ThinPen);
    engine.PrnFont.Narrow = nwNarrow;
    // PeriodCount + 1 vertical lines are drawn, at 35, 50.5, 66 and so on. Only the first
    // PeriodCount of them get a period head, 1 mm to their right.
    for (int k = 0; k <= PeriodCount; ++k) {
        const float x = 35 + 15.5f * k;
        engine.LineMm(x, TableTop, x, TableBottom(rows));
        if (k < PeriodCount) engine.TextOutMm(page.PeriodHeads[k], x + 1, 30);
    }
    engine.PrnFont.Bold = true;
    engine.TextOutMm(LedgerTotalHead, 270.5f, 30);
    engine.PrnFont.Bold = false;
    DrawLabelColumn(engine, page.Rows, right);

    for (int p = 1; p <= PeriodCount; ++p) {
        // Period p (counted from 1) reads Periods[p − 1]. Its values start at 36 + 15.5·(p − 1), 1
        // mm right of the column's line.
        DrawValueColumn(engine, page.Rows, page.Periods[p - 1], 36 + 15.5f * (p - 1), false);
    }
    // The total column is bold in every row, not only in the total rows.
    DrawValueColumn(engine, page.Rows, page.Total, 268.5f, true);
}

void DrawListPage(TPrintEngine& engine, int page, int pageCount, int grouping, const QString& printDate) {
    TListPageRequest request;
    request.Page = page;
    request.PageCount = pageCount;
    request.Grouping = grouping;
    // Only grouped layouts, and only pages from 1 to MaxGroups, take their group and first
    // employee from PageEntries, indexed by page number. Otherwise the request keeps its defaults.
    if (grouping != lgNormal && page >= 1 && page <= MaxGroups) {
        request.GroupName = PageEntries[page].GroupName;
        request.FirstEmployeeId = PageEntries[page].FirstEmployeeId;
        request.LastOfGroup = PageEntries[page].LastOfGroup;
    }
    const TListPage list = BuildListPage(request);
    const int rows = static_cast<int>(list.Rows.size());

    // The correction is created after the list is built, and restored when the function returns.
    TCorrectionShift correction(engine);
    correction.Up(7);
    BeginPage(engine);
    engine.SetFontPt(16);
    engine.TextOutMm(list.Title, 100, 20);
    DrawListHead(engine, list.CompanyName, printDate, list.PageText);
    if (!list.GroupText.isEmpty()) engine.TextOutMm(list.GroupText, 187, 21.5f);

    correction.Up(10);
    constexpr float right = 290;
    DrawTableGrid(engine, rows, right);
    engine.SetPenWidth(engine.ThinPen);
    engine.PrnFont.Narrow = nwNarrow;
    // Ten lines, from 35 mm up to 35 + 25.5 × 9 = 264.5 mm.
    for (int k = 0; k <= 9; ++k) {
        const float x = 35 + 25.5f * k;
        engine.LineMm(x, TableTop, x, TableBottom(rows));
    }
    DrawLabelColumn(engine, list.Rows, right);

    // c counts the columns drawn. The total column takes the next slot after them: after 9 columns
    // its values start at 40 + 25.5 × 9 = 269.5 mm.
    int c = 0;
    for (const TListColumn& column : list.Columns) {
        engine.TextOutMm(column.Name, 35.5f + 25.5f * c, 29.5f);
        DrawValueColumn(engine, list.Rows, column.Texts, 40 + 25.5f * c, false);
        ++c;
    }
    if (list.HasTotal) {
        // Bold stays on for the total head. DrawValueColumn clears it when it ends.
        engine.PrnFont.Bold = true;
        engine.TextOutMm(ListTotalHead, 40 + 25.5f * c, 29.5f);
        DrawValueColumn(engine, list.Rows, list.Total, 40 + 25.5f * c, true);
    }
}

void DrawRosterPage(TPrintEngine& engine, int page, int pageCount, const QString& printDate) {
    const TRosterPage roster = BuildRosterPage(page, pageCount);
    constexpr float pitch = 5.5f;
    BeginPage(engine);
    engine.SetFontPt(16);
    engine.TextOutMm(RosterTitle, 100, 20);
    DrawListHead(engine, roster.CompanyName, printDate, roster.PageText);

    // The frame holds 29 rows of 5.5 mm (29 + 5.5 × 29 = 188.5). With 30 bands the last shaded one
    // is band 28, from 183 to 188.5, so the shading stays inside the frame. The name row at y = 30
    // sits above the line at 34.5 and serves as the head.
    ShadeBands(engine, 10, 288, 29, pitch, 30);
    engine.SetPenWidth(engine.ThickPen);
    engine.FrameRectMm(10, 29, 288, 188.5f);
    engine.SetPenWidth(engine.ThinPen);
    engine.LineMm(10, 34.5f, 288, 34.5f);
    // Ten lines from 33 to 262.5 mm, one before each of the ten employee columns.
    for (int i = 0; i <= 9; ++i) engine.LineMm(33 + 25.5f * i, 29, 33 + 25.5f * i, 188.5f);

    engine.PrnFont.Narrow = nwNarrow;
    for (int k = 0; k < RosterRowCount; ++k) engine.TextOutMm(roster.Labels[k], 11, 30 + pitch * k);
    int c = 0;
    for (const TRosterColumn& column : roster.Columns) {
        for (int k = 0; k < RosterRowCount; ++k) {
            const TRosterCell& cell = column.Cells[k];
            // Amounts and insurance marks are indented 4.5 mm more than text within the same 25.5
            // mm column.
            const float x = (cell.Amount ? 38 : 33.5f) + 25.5f * c;
            if (!cell.Text.isEmpty()) engine.TextOutMm(cell.Text, x, 30 + pitch * k);
        }
        ++c;
    }
}

void DrawFuriList(TPrintEngine& engine, int page, int pageCount, const QString& printDate) {
    const TTransferPage list = BuildTransferPage(page, pageCount);
    DrawPayoutTableTitle(engine, TransferTitle, list.PeriodText);
    DrawListHead(engine, list.CompanyName, printDate, list.PageText);

    // 31 bands of 5 mm fill the frame from 29 to 184 (29 + 5 × 31). Band 0 is the head, above the
    // line at 34.
    ShadeBands(engine, 18, 278, ListTop, ListPitch, 31);
    engine.SetPenWidth(engine.ThickPen);
    engine.FrameRectMm(18, 29, 278, 184);
    engine.LineMm(18, 34, 278, 34);
    engine.SetPenWidth(engine.ThinPen);
    engine.PrnFont.Narrow = nwNarrow;
    // Column separators. The head x positions and the row field x positions below are placed just
    // right of these lines.
    for (float x : {37.f, 64.f, 84.f, 124.f, 151.f, 191.f, 218.f, 227.5f, 244.f, 263.f}) engine.LineMm(x, 29, x, 184);

    const struct { const char* Text; float X; } heads[] = {
        {"社員ｺｰﾄﾞ", 21},    {"社 員 名", 45}, {"フリガナ", 68}, {"金融機関名", 96},  {"フリガナ", 131}, {"支　店　名", 163},
        {"フリガナ", 198}, {"種別", 220},     {"口座番号", 229.5f}, {"支給金額", 247.5f}, {"手数料", 266},
    };
    for (const auto& head : heads) engine.TextOutMm(QString::fromUtf8(head.Text), head.X, ListHeadY);

    // Row i is drawn at 34.7 + 5·i. The thirtieth row lands at 179.7, inside the last band.
    float y = ListFirstRowY;
    for (const TTransferRow& row : list.Rows) {
        const std::pair<QString, float> fields[] = {
            {row.Code, 20},        {row.Name, 38},         {row.Kana, 65},        {row.BankName, 85},
            {row.BankKana, 125},   {row.BranchName, 152},  {row.BranchKana, 192}, {row.AccountKind, 220},
            {row.AccountNumber, 230}, {row.NetPayText, 245}, {row.TransferFeeText, 263},
        };
        for (const auto& [text, x] : fields) engine.TextOutMm(text, x, y);
        y += ListPitch;
    }
}

void DrawKinsyuList(TPrintEngine& engine, int page, int pageCount, bool allPrint, const QString& printDate) {
    const TKinsyuPage table = BuildKinsyuPage(page, pageCount, allPrint);
    DrawPayoutTableTitle(engine, KinsyuTitle, table.PeriodText);
    DrawListHead(engine, table.CompanyName, printDate, table.PageText);

    // The frame runs down to 189 to make room for a totals band below the line at 184.
    ShadeBands(engine, 18, 269.5f, ListTop, ListPitch, 31);
    engine.SetPenWidth(engine.ThickPen);
    engine.FrameRectMm(18, 29, 269.5f, 189);
    engine.LineMm(18, 34, 269.5f, 34);
    engine.LineMm(18, 184, 269.5f, 184);
    engine.SetPenWidth(engine.ThinPen);
    engine.PrnFont.Narrow = nwNarrow;
    for (float x : {37.f, 70.f}) engine.LineMm(x, 29, x, 189);
    // Eleven lines at 95, 110 … 245 make 15 mm columns. The head of column i is at 98 + 15·i, and
    // the counts are at 100 + 15·i.
    for (int i = 0; i <= 10; ++i) engine.LineMm(95 + 15.f * i, 29, 95 + 15.f * i, 189);

    engine.TextOutMm(QStringLiteral("社員ｺｰﾄﾞ"), 21, ListHeadY);
    engine.TextOutMm(QStringLiteral("社 員 名"), 45, ListHeadY);
    engine.TextOutMm(QStringLiteral("フリガナ"), 76, ListHeadY);
    const char* const heads[] = {"１万円", "５千円", "２千円", " 千円", "500円", "100円",
                                 " 50円",  " 10円",  "  5円",  "  1円", " 支給額合計"};
    for (int i = 0; i < static_cast<int>(std::size(heads)); ++i) {
        engine.TextOutMm(QString::fromUtf8(heads[i]), 98 + 15.f * i, ListHeadY);
    }

    // Shared by the employee rows and the totals row, so both put counts and totals at the same x
    // positions. The sum is at 249, inside the last column, which starts at 245.
    auto drawCounts = [&engine](const std::array<QString, DenominationCount>& texts, const QString& total, float y) {
        for (int i = 0; i < DenominationCount; ++i) engine.TextOutMm(texts[i], 100 + 15.f * i, y);
        engine.TextOutMm(total, 249, y);
    };
    float y = ListFirstRowY;
    for (const TKinsyuRow& row : table.Rows) {
        engine.TextOutMm(row.Code, 20, y);
        engine.TextOutMm(row.Name, 38, y);
        engine.TextOutMm(row.Kana, 71, y);
        drawCounts(row.CountTexts, row.NetPayText, y);
        y += ListPitch;
    }
    if (table.HasTotals) {
        // The totals row sits in the band under the line at 184 and is drawn only when the page
        // reports totals.
        engine.TextOutMm(KinsyuTotalLabel, 22.5f, 184.7f);
        drawCounts(table.CountTotalTexts, table.GrandTotalText, 184.7f);
    }
}
