#pragma once
// What the slip layouts share: the two faces, font resets, a yen amount in 千/円 cells, numbers one digit per
// cell, captions and rules kept as tables, the payer, and the year after the open one.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>

class TPrintEngine;

inline const QString MinchoFace = QStringLiteral("ＭＳ 明朝");
inline const QString GothicFace = QStringLiteral("ＭＳ ゴシック");

// The copies of one employee's slip.
enum TSlipCopy {
    scRecipient = 1,     // 受給者交付用
    scTaxOffice = 2,     // 税務署提出用
    scMunicipality = 3,  // 市区町村提出用
};

// The font back to "ＭＳ 明朝", bold, underline, italic and narrow off.
void ResetSlipFont(TPrintEngine& e);

// How PrnAmount lays out the cells: 1 the main amounts, 2 配偶者(特別)控除, 3 the insurance row (millions
// with a comma).
void PrnAmount(TPrintEngine& e, int mode, int64_t amount, float x, float y);

// An individual number (mode 1 the recipient, 2 a family member) or the payer's corporate number (mode 3, 13
// cells, a leading zero skipped), one digit per cell in "ＭＳ ゴシック". 0 prints nothing.
void PrnDigits(TPrintEngine& e, int mode, int64_t value, float x, float y);

// One line of a caption table: size, the copies it shows on (bit 1 << copy), narrow mode, vertical writing.
struct TCaption {
    float Pt;
    uint8_t Copies;
    float X;
    float Y;
    const char* Text;
    uint8_t Narrow = 0;
    bool Vertical = false;
};
constexpr uint8_t OnAllCopies = 0xFF;
constexpr uint8_t OnCopy(int copy) { return static_cast<uint8_t>(1u << copy); }
constexpr uint8_t OnCopies(std::initializer_list<int> copies) {
    uint8_t mask = 0;
    for (int copy : copies) mask |= OnCopy(copy);
    return mask;
}
void DrawCaptions(TPrintEngine& e, std::initializer_list<TCaption> captions, int copy);

// A rule of a frame: a line, thin unless marked.
enum TRuleKind : uint8_t { rkThin, rkHalf, rkThick, rkDashed };
struct TRule {
    float X1, Y1, X2, Y2;
    TRuleKind Kind = rkThin;
};
void DrawRules(TPrintEngine& e, std::initializer_list<TRule> rules);
void SetRulePen(TPrintEngine& e, TRuleKind kind);

// The base of a slip's painter: texts and the mark "○" at millimetres on the engine.
class TSlipPainter {
protected:
    explicit TSlipPainter(TPrintEngine& engine) : e(engine) {}

    void Text(const QString& text, float x, float y);
    void Text(const QByteArray& bytes, float x, float y);
    void Mark(bool on, float x, float y);

    TPrintEngine& e;
};

// A date's year, month and day, two digits each, at the three x positions of one line.
void DrawDateDigits(TPrintEngine& e, int year, int month, int day, const float (&x)[3], float y);

// Where a slip shows its payer: the left edge, the height of an address of one line or of its two lines, and
// the line of the name with the telephone number's x.
struct TPayerPlace {
    float X;
    float OneLineY;
    float FirstLineY;
    float SecondLineY;
    float NameY;
    float PhoneX;
};
// The payer's address, company name and telephone number in the current font.
void DrawPayer(TPrintEngine& e, const TPayerPlace& place);

// The era year after the open one, as the payment report's circle shows it: 2 after 平成31.
int NextOpenYear();
