#pragma once
// The health-insurance rate list "健康保険料率.dat" of the program folder, from which the rate picker takes
// a prefecture's rate, and the 子ども・子育て支援金 that is collected together with the health premium.
//
// The file is CP932 text, one line per prefecture: the name in columns 1-10 (padded with blanks), the full
// rate in percent in columns 11-15 (for example "東京都     9.85"). After the prefectures one line names the
// 子ども・子育て支援金: "子育て支援" in columns 1-10, its full rate in columns 11-15 and, from column 17, the
// first premium month that collects it ("子育て支援 0.23 2026-04"). A change of the levy is a change of the
// file only.
//
// The levy is part of the health rate of a period: from its first premium month on, the rate picker gives
// half of the prefecture's rate plus half of the levy, so the employee editor's premiums from the grade table
// and the bonus health premium include it with the health premium's rounding.

#include <QList>
#include <QString>

#include <optional>

// One prefecture of the list.
struct THealthRateLine {
    QString Text;     // the line as the file holds it, e.g. "東京都     9.85"
    double Rate = 0;  // the full rate in percent (columns 11-15)
};

// The 子ども・子育て支援金 of the list.
struct TChildSupportLevy {
    double Rate = 0;    // full rate in percent
    int FromYear = 0;   // first premium month that collects it
    int FromMonth = 0;
};

struct THealthRateList {
    bool Found = false;             // the file exists
    QList<THealthRateLine> Lines;   // the prefectures in file order; lines without a rate are left out
    std::optional<TChildSupportLevy> Levy;
};

// Reads the list; a missing file gives an empty list with Found false.
THealthRateList ReadHealthRateList(const QString& path);

// The list of the running program, read once when the rate picker is created.
extern THealthRateList HealthRateList;

// The calendar month whose premiums a period collects.
struct TPremiumMonth {
    int Year = 0;
    int Month = 0;       // 0: a bonus without a payment month
    bool Bonus = false;  // a bonus's premiums are always deducted from the bonus itself
};

// The premium month of the open period (CurrentSel, YearHeader): a month its own month, a bonus its payment
// month.
TPremiumMonth OpenPeriodPremiumMonth();

// The full levy rate in percent that the health rate of a period of this premium month includes; 0 before the
// levy's first premium month or when the list has no levy.
double IncludedLevyRate(const THealthRateList& list, TPremiumMonth month);

// The prefecture's name of the line, e.g. "東京都".
QString PrefectureName(const THealthRateLine& line);

// The rate picker's half rate: half of the prefecture's rate plus half of the levy included.
double PickerHalfRate(const THealthRateLine& line, double levyRate);

// A line of the rate picker: the file's line followed by "%"; with a levy, the prefecture's name, the rate
// with the levy and the note that says so ("東京都    10.08%（子ども・子育て支援金 0.23% を含む）").
QString PickerLineText(const THealthRateLine& line, double levyRate);

// "子ども・子育て支援金 0.23% を含む".
QString LevyIncludedText(double levyRate);

// What the salary of the levy's first premium month is told: the premium of that month includes the levy, which
// an office deducts from that month's salary when it deducts the month's own premium and from the next month's
// when it deducts the previous month's (翌月徴収).
QString LevyFirstMonthText(const TChildSupportLevy& levy);
