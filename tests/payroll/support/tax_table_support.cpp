#include "payroll/support/tax_table_support.h"

#include "shared/core/rounding.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

QString CsvDataFolder() {
    return QDir::cleanPath(QStringLiteral(TAVENOR_TEST_FIXTURES "../../data")) + QLatin1Char('/');
}

QList<QHash<QString, QString>> ReadDataCsv(const QString& fileName) {
    QList<QHash<QString, QString>> rows;
    QFile file(CsvDataFolder() + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return rows;
    }
    QStringList header;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (header.isEmpty()) {
            header = fields;
            continue;
        }
        QHash<QString, QString> row;
        for (int i = 0; i < header.size() && i < fields.size(); ++i)
            row.insert(header[i], fields[i].trimmed());
        rows.append(row);
    }
    return rows;
}

int32_t CsvAmount(const QString& text, int32_t open) {
    if (text == QLatin1String("open"))
        return open;
    bool ok = false;
    const int value = text.toInt(&ok);
    EXPECT_TRUE(ok) << "not an amount: " << text.toStdString();
    return value;
}

namespace {

// A rate in percent with up to three decimals as thousandths of a percent (20.420 -> 20420).
int64_t MilliPercent(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    const QString decimals = parts.size() > 1 ? parts[1] : QString();
    return parts[0].toLongLong() * 1000 + decimals.leftJustified(3, QLatin1Char('0')).toLongLong();
}

}  // namespace

double CsvRateFraction(const QString& text) { return MilliPercent(text) / 100000.0; }

MonthlyTaxLaw::MonthlyTaxLaw() {
    for (const QHash<QString, QString>& row : ReadDataCsv(QStringLiteral("withholding-monthly-2026.csv"))) {
        Band band{};
        band.lower = CsvAmount(row[QStringLiteral("lower")]);
        band.upper = CsvAmount(row[QStringLiteral("upper")]);
        for (int d = 0; d < 8; ++d)
            band.taxAtLower[d] = CsvAmount(row[QStringLiteral("kou%1").arg(d)]);
        band.taxAtLower[8] = CsvAmount(row[QStringLiteral("otsu")]);
        rows_.append(band);
    }
    for (const QHash<QString, QString>& row : ReadDataCsv(QStringLiteral("withholding-monthly-2026-bands.csv"))) {
        const bool kou = row[QStringLiteral("column")] == QLatin1String("kou");
        Band band{};
        band.lower = CsvAmount(row[QStringLiteral("lower")]);
        band.upper = CsvAmount(row[QStringLiteral("upper")], INT32_MAX);
        band.rate = MilliPercent(row[QStringLiteral("rate_percent")]);
        for (int d = 0; d < 8 && kou; ++d)
            band.taxAtLower[d] = CsvAmount(row[QStringLiteral("kou%1").arg(d)]);
        if (!kou)
            band.taxAtLower[8] = CsvAmount(row[QStringLiteral("otsu")]);
        const QString reduction = row[QStringLiteral("reduction_per_dependant")];
        (kou ? kouReduction_ : otsuReduction_) = reduction.isEmpty() ? 0 : CsvAmount(reduction);
        (kou ? kouBands_ : otsuBands_).append(band);
    }
}

int MonthlyTaxLaw::baseTax(int amount, int column, int d) const {
    if (amount < 0)
        return 0;
    const int taxColumn = column == 0 ? d : 8;
    for (const QList<Band>* bands : {column == 0 ? &kouBands_ : &otsuBands_, &rows_}) {
        for (const Band& band : *bands) {
            if (band.lower <= amount && amount < band.upper)
                return static_cast<int>(band.taxAtLower[taxColumn] + (amount - band.lower) * band.rate / 100000);
        }
    }
    ADD_FAILURE() << "no figure for " << amount;
    return 0;
}

int MonthlyTaxLaw::tax(int amount, int column, int dependants) const {
    int tax = baseTax(amount, column, std::min(dependants, 7));
    if (column == 0)
        tax -= std::max(dependants - 7, 0) * kouReduction_;
    else
        tax -= dependants * otsuReduction_;
    return std::max(tax, 0);
}

int MonthlyTaxFromTable(const TMonthlyTaxTable& table, int amount, int column, int dependants) {
    const int d = std::min(dependants, 7);
    const int n = table.RowCount;
    const TMonthlyTaxRow& row1 = table.Rows[n - 3];
    const TMonthlyTaxRow& row2 = table.Rows[n - 2];
    const TMonthlyTaxRow& row3 = table.Rows[n - 1];
    const TMonthlyTaxRow& row4 = table.Rows[n];
    const int b1 = row1.LowerBound, b2 = row2.LowerBound, b3 = row3.LowerBound, b4 = row4.LowerBound;
    const bool otsu = column != 0;

    // 乙欄 has one band from row N − 3 and one from row N − 1.
    auto otsuFrom = [&](const TMonthlyTaxRow& row, double rate) {
        return RoundDeduction(amount - row.LowerBound, rate) + row.OtsuTax;
    };
    auto kouFrom = [&](const TMonthlyTaxRow& row, int rate) {
        return RoundDeduction(amount - row.LowerBound, table.KouRate[rate]) + row.KouTax[d];
    };
    int tax = 0;
    if (amount < table.Rows[1].LowerBound) {
        tax = otsu ? RoundDeduction(amount, table.OtsuRateBelowFirstRow) : 0;
    } else if (b1 < amount && amount < b2) {
        tax = otsu ? otsuFrom(row1, table.OtsuRateAboveRowNMinus3) : kouFrom(row1, 1);
    } else if (b2 < amount && amount < b3) {
        tax = otsu ? otsuFrom(row1, table.OtsuRateAboveRowNMinus3) : kouFrom(row2, 2);
    } else if (b3 < amount && amount < b4) {
        tax = otsu ? otsuFrom(row3, table.OtsuRateAboveRowNMinus1) : kouFrom(row3, 3);
    } else if (amount > b4) {
        tax = otsu ? otsuFrom(row3, table.OtsuRateAboveRowNMinus1) : kouFrom(row4, 4);
    } else {
        for (int r = 1; r <= n; ++r) {
            const TMonthlyTaxRow& row = table.Rows[r];
            if (row.LowerBound <= amount && amount < row.UpperBound) {
                tax = otsu ? row.OtsuTax : row.KouTax[d];
                break;
            }
        }
    }
    if (!otsu && dependants > 7)
        tax -= (dependants - 7) * table.KouReductionPerDependant;
    if (otsu)
        tax -= dependants * table.OtsuReductionPerDependant;
    return std::max(tax, 0);
}

double BonusRateFromTable(const TBonusTaxTable& table, int previousMonth, int column, int dependants) {
    if (column == 0) {
        const int d = std::min(dependants, 7);
        for (int k = 1; k < table.KouRowCount; ++k) {
            const TBonusKouBounds& bounds = table.KouRows[k].Bounds[d];
            if (bounds.Lower <= previousMonth && previousMonth < bounds.Upper)
                return table.KouRows[k].Rate;
        }
        return table.KouRows[table.KouRowCount].Rate;
    }
    for (int j = 1; j < table.OtsuRowCount; ++j) {
        if (previousMonth < table.OtsuRows[j].Upper)
            return table.OtsuRows[j].Rate;
    }
    return table.OtsuRows[table.OtsuRowCount].Rate;
}

int GradeOfRemuneration(const THealthGradeTable& table, int remuneration) {
    for (int g = 1; g <= table.GradeCount; ++g) {
        if (table.Grades[g].LowerBound <= remuneration && remuneration < table.Grades[g].UpperBound)
            return g;
    }
    return 0;
}
