#include "payroll/support/tax_table_support.h"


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

int64_t CsvRateMilliPercent(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    const QString decimals = parts.size() > 1 ? parts[1] : QString();
    return parts[0].toLongLong() * 1000 + decimals.leftJustified(3, QLatin1Char('0')).toLongLong();
}

double CsvRateFraction(const QString& text) { return CsvRateMilliPercent(text) / 100000.0; }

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
        band.rate = CsvRateMilliPercent(row[QStringLiteral("rate_percent")]);
        for (int d = 0; d < 8 && kou; ++d)
            band.taxAtLower[d] = CsvAmount(row[QStringLiteral("kou%1").arg(d)]);
        if (!kou)
            band.taxAtLower[8] = CsvAmount(row[QStringLiteral("otsu")]);
        (kou ? kouReduction_ : otsuReduction_) = CsvAmount(row[QStringLiteral("reduction_per_dependant")]);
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

int GradeOfRemuneration(const THealthGradeTable& table, int remuneration) {
    for (int g = 1; g <= table.GradeCount; ++g) {
        if (table.Grades[g].LowerBound <= remuneration && remuneration < table.Grades[g].UpperBound)
            return g;
    }
    return 0;
}
