#pragma once
// Helpers of the shipped-table tests: the project's CSV figures, the law's monthly tax computed from them
// in whole numbers, and the grade that holds a remuneration.

#include "payroll/core/calc/shipped_tables.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

// The folder of the project's CSV figures (data/), ending in "/".
QString CsvDataFolder();

// The rows of a CSV file of data/, each a map from column name to text.
QList<QHash<QString, QString>> ReadDataCsv(const QString& fileName);

// A CSV field as whole yen; "open" gives the given value.
int32_t CsvAmount(const QString& text, int32_t open = 0);

// A CSV rate in percent with up to three decimals, as the fraction the tables hold (20.420 -> 0.2042).
double CsvRateFraction(const QString& text);

// The same in thousandths of a percent (20.420 -> 20420).
int64_t CsvRateMilliPercent(const QString& text);

// The 2026 monthly withholding tax straight from the CSV figures: the table rows, and outside them the
// bands with the excess at the band's rate, yen truncated, in exact integer arithmetic.
class MonthlyTaxLaw {
public:
    MonthlyTaxLaw();
    // column 0 甲欄, 1 乙欄. 甲欄 takes the reduction per dependant beyond seven, 乙欄 the one per dependant;
    // never below 0.
    int tax(int amount, int column, int dependants) const;

private:
    // A table row is a band of rate 0.
    struct Band {
        int64_t lower;
        int64_t upper;
        int64_t rate;            // thousandths of a percent
        int64_t taxAtLower[9];   // 甲欄 0..7 dependants, then 乙欄
    };
    int baseTax(int amount, int column, int d) const;
    QList<Band> rows_;
    QList<Band> kouBands_;
    QList<Band> otsuBands_;
    int kouReduction_ = 0;
    int otsuReduction_ = 0;
};

// The grade whose bounds hold a monthly remuneration; 0 when none does.
int GradeOfRemuneration(const THealthGradeTable& table, int remuneration);
