#pragma once
// The notes-and-coins table (給与/賞与支払金種表) of the open period: how many notes and coins of each
// denomination make up the net pay of every employee paid in cash (or of every employee, on request), thirty
// a page, with the totals of all of them on the last page.

#include <QList>
#include <QString>

#include <array>

constexpr int DenominationCount = 10;
// Largest first: 10,000 .. 1 yen.
constexpr std::array<int, DenominationCount> Denominations{10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
constexpr int TwoThousandYen = 2;  // index of the 2,000-yen note
constexpr int KinsyuRowsPerPage = 30;

using TCoinCounts = std::array<int, DenominationCount>;

inline const QString KinsyuTitle = QStringLiteral("給与/賞与支払金種表");
inline const QString KinsyuTotalLabel = QStringLiteral("合　計");

// The counts of each denomination that make up the net pay, largest first. The net pay is truncated to whole
// yen and taken as 0 when negative; without use2k (Use2kSatu) no 2,000-yen notes are used.
// Raises ERangeError when the net pay lies outside the 32-bit range.
TCoinCounts SplitNotesAndCoins(double netPay, bool use2k);

// The text of a count in its cell: "%3d", or " - " in the 2,000-yen cell without use2k.
QString CoinCountText(int index, qint64 count, bool use2k);

struct TKinsyuRow {
    int Slot = 0;
    QString Code;
    QString Name;
    QString Kana;
    TCoinCounts Counts{};
    qint64 NetPay = 0;               // as paid; negative stays negative here
    std::array<QString, DenominationCount> CountTexts;
    QString NetPayText;              // FormatAmount width 10
};

// One page of the table, ready to draw.
struct TKinsyuPage {
    QString PeriodText;  // "[令和8年 4月分給与]"
    QString CompanyName;
    QString PageText;
    QList<TKinsyuRow> Rows;
    // The totals of every employee of the table (all pages), drawn on the last page only.
    bool HasTotals = false;
    std::array<qint64, DenominationCount> CountTotals{};
    qint64 GrandTotal = 0;  // the positive net pays
    std::array<QString, DenominationCount> CountTotalTexts;
    QString GrandTotalText;
};

TKinsyuPage BuildKinsyuPage(int page, int pageCount, bool allPrint);
