/*
 * Drawing helpers shared by the slip layouts, all working in millimetres relative to the engine's
 * origin. Several of them change engine state and put a fixed default back afterwards. PrnDigits
 * returns the face to Mincho, DrawCaptions returns narrow to normal, and DrawRules returns the pen
 * to thin. Callers can rely on those states after each call, but not on any face or pen they set
 * before the call.
 */
#include "yearend_print/core/slip_drawing.h"

#include "platform/core/era.h"
#include "print/core/print_engine.h"
#include "shared/core/period_data.h"
#include "yearend/core/withholding_records.h"

void ResetSlipFont(TPrintEngine& e) {
    e.PrnFont.FaceName = MinchoFace;
    e.PrnFont.Bold = false;
    e.PrnFont.Underline = false;
    e.PrnFont.Italic = false;
    e.PrnFont.Narrow = nwNormal;
}

void PrnAmount(TPrintEngine& e, int mode, int64_t amount, float x, float y) {
    const int millions = static_cast<int>(amount / 1'000'000);
    const int thousands = static_cast<int>(amount / 1000 % 1000);
    const int units = static_cast<int>(amount % 1000);
    float p = x + 25;
    float step = 9;
    if (mode == 2) {
        p = x + 19;
        step = 9.5f;
    } else if (mode == 3) {
        p = x + 30;
        step = 15;
    }
    // Below 1000 the units are space-padded; from 1000 up they are zero-padded. For example, 1005
    // prints "  1" then "005".
    e.TextOutMm(QString::asprintf(amount >= 1000 ? "%.3d" : "%3d", units), p - 5.5f, y);
    p -= step;
    if (amount >= 1000) e.TextOutMm(QString::asprintf(amount >= 1'000'000 ? "%.3d" : "%3d", thousands), p - 5.5f, y);
    p -= step;
    // Amounts under a million leave the millions cell empty. Mode 3 appends a comma and shifts the
    // group right to p+4.
    if (millions == 0) return;
    if (mode == 3) {
        e.TextOutMm(QString::asprintf("%3d,", millions), p + 4, y);
    } else {
        e.TextOutMm(QString::asprintf("%3d", millions), p - 5.5f, y);
    }
}

// The value is zero-padded to the field width, one character per cell. Example: mode 1 with 123
// gives "000000000123", and the last digit lands at x+36.3 (11 × 3.3). Whatever face was set
// before, the call ends with Mincho.
void PrnDigits(TPrintEngine& e, int mode, int64_t value, float x, float y) {
    if (value == 0) return;
    const int digits = mode == 3 ? 13 : 12;
    const float pitch = mode == 1 ? 3.3f : mode == 2 ? 3.25f : 3.2f;
    e.PrnFont.FaceName = GothicFace;
    const QString text = QString::asprintf("%.*lld", digits, static_cast<long long>(value));
    for (int k = 0; k < text.size(); ++k) {
        // Only the first cell's zero is blanked. The other digits keep their cell positions, so
        // the field stays aligned.
        if (mode == 3 && k == 0 && text[k] == QLatin1Char('0')) continue;
        e.TextOutMm(QString(text[k]), x + k * pitch, y);
    }
    e.PrnFont.FaceName = MinchoFace;
}

// A caption is drawn only when its Copies mask has bit 1 << copy. For example, OnCopies({1, 2}) is
// 0b110, shown on copies 1 and 2 but not 3. The font size left after the call is that of the last
// caption drawn.
void DrawCaptions(TPrintEngine& e, std::initializer_list<TCaption> captions, int copy) {
    for (const TCaption& caption : captions) {
        if (!(caption.Copies & OnCopy(copy))) continue;
        e.SetFontPt(caption.Pt);
        e.PrnFont.Narrow = caption.Narrow;
        const QString text = QString::fromUtf8(caption.Text);
        if (caption.Vertical) {
            e.VertTextMm(text, caption.X, caption.Y);
        } else {
            e.TextOutMm(text, caption.X, caption.Y);
        }
        e.PrnFont.Narrow = nwNormal;
    }
}

// rkHalf uses half of ThinPen. rkThin, rkDashed and any other kind get ThinPen.
void SetRulePen(TPrintEngine& e, TRuleKind kind) {
    switch (kind) {
    case rkHalf: e.SetPenWidth(e.ThinPen / 2); break;
    case rkThick: e.SetPenWidth(e.ThickPen); break;
    default: e.SetPenWidth(e.ThinPen); break;
    }
}

// The pen goes back to thin after the table, whatever the kind of the last rule.
void DrawRules(TPrintEngine& e, std::initializer_list<TRule> rules) {
    for (const TRule& rule : rules) {
        SetRulePen(e, rule.Kind);
        if (rule.Kind == rkDashed) {
            e.DashLineMm(rule.X1, rule.Y1, rule.X2, rule.Y2);
        } else {
            e.LineMm(rule.X1, rule.Y1, rule.X2, rule.Y2);
        }
    }
    e.SetPenWidth(e.ThinPen);
}

void TSlipPainter::Text(const QString& text, float x, float y) {
    e.TextOutMm(text, x, y);
}

void TSlipPainter::Text(const QByteArray& bytes, float x, float y) {
    e.TextOutMm(bytes, x, y);
}

// When off, nothing is drawn and the box stays empty.
void TSlipPainter::Mark(bool on, float x, float y) {
    if (on) Text(QStringLiteral("○"), x, y);
}

// "%.2d" gives 5 as "05"; a value above 99 prints all its digits.
void DrawDateDigits(TPrintEngine& e, int year, int month, int day, const float (&x)[3], float y) {
    e.TextOutMm(QString::asprintf("%.2d", year), x[0], y);
    e.TextOutMm(QString::asprintf("%.2d", month), x[1], y);
    e.TextOutMm(QString::asprintf("%.2d", day), x[2], y);
}

// With an empty second address line, the first line takes the one-line height. Otherwise the two
// lines take their own heights. The telephone number shares the name's line at PhoneX.
void DrawPayer(TPrintEngine& e, const TPayerPlace& place) {
    const QByteArray line1 = WithholdingHeader.Address1.raw();
    const QByteArray line2 = WithholdingHeader.Address2.raw();
    if (line2.isEmpty()) {
        e.TextOutMm(line1, place.X, place.OneLineY);
    } else {
        e.TextOutMm(line1, place.X, place.FirstLineY);
        e.TextOutMm(line2, place.X, place.SecondLineY);
    }
    e.TextOutMm(PeriodHeader.CompanyName.raw(), place.X, place.NameY);
    e.TextOutMm(WithholdingHeader.Phone.raw(), place.PhoneX, place.NameY);
}

// Only the year number is returned, so a caller cannot tell from it whether the era changed.
int NextOpenYear() {
    return NextHeldYear({CurrentSel.Era, CurrentSel.Year}, EraNames[0], EraNames[1]).Year;
}
