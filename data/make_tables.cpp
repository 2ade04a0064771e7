// Writes the tables that the payroll program ships in its program folder from the CSV files of this folder:
//
//   make_tables <folder of the CSV files> <program folder>
//
// "税額表(給与).dat", "税額表(給与・高額).dat", "税額表(賞与).dat" and "健康保険料額表.dat" are raw images
// of their records (payroll/core/calc/shipped_tables.h); "健康保険料率.dat" is the rate picker's text list.
// A file whose bytes would not change is left alone. Any fault in the CSV files stops the build with a
// message.

#include "payroll/core/calc/shipped_tables.h"
#include "platform/core/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr int32_t OpenLower = std::numeric_limits<int32_t>::min();
constexpr int32_t OpenUpper = std::numeric_limits<int32_t>::max();

// The monthly table file holds four 甲欄 formula bands and two 乙欄 bands, the 乙欄 ones starting at the
// first and the third formula row. The 2026 law has 甲欄 bands from 740,000, 790,000, 960,000, 1,710,000,
// 2,130,000, 2,170,000, 2,210,000, 2,250,000 and 3,500,000, and 乙欄 bands from 740,000 and 1,710,000.
// The rows start at the first four 甲欄 bands; 乙欄 runs on at 40.84% from the third row. So the file follows
// the law up to the last row's lower bound, 1,710,000, inclusive; every band that holds amounts above it goes
// into "税額表(給与・高額).dat", which the program uses above that bound.
constexpr int32_t FormulaRowBounds[4] = {740000, 790000, 960000, 1710000};

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "make_tables: %s\n", message.toLocal8Bit().constData());
    std::exit(1);
}

// A CSV file of this folder: UTF-8, one header row, comma separated, no quoting; '#' starts a comment line.
class CsvFile {
public:
    explicit CsvFile(const QString& path) : name_(QFileInfo(path).fileName()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("cannot read %1").arg(path));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            line.remove(QLatin1Char('\r'));
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char(','));
            if (header_.isEmpty()) {
                header_ = fields;
                continue;
            }
            if (fields.size() != header_.size())
                Fail(QStringLiteral("%1: line \"%2\" has %3 fields, the header %4")
                         .arg(name_, line).arg(fields.size()).arg(header_.size()));
            rows_.append(fields);
        }
        if (rows_.isEmpty())
            Fail(QStringLiteral("%1: no rows").arg(name_));
    }

    int rowCount() const { return static_cast<int>(rows_.size()); }

    QString text(int row, const QString& column) const {
        const int index = static_cast<int>(header_.indexOf(column));
        if (index < 0)
            Fail(QStringLiteral("%1: no column %2").arg(name_, column));
        return rows_[row][index].trimmed();
    }

    // Whole yen.
    int32_t money(int row, const QString& column) const {
        bool ok = false;
        const int value = text(row, column).toInt(&ok);
        if (!ok)
            Fail(QStringLiteral("%1: row %2, %3 is not an amount").arg(name_).arg(row + 1).arg(column));
        return value;
    }
    int32_t lowerOrOpen(int row, const QString& column) const {
        return text(row, column) == QLatin1String("open") ? OpenLower : money(row, column);
    }
    int32_t upperOrOpen(int row, const QString& column) const {
        return text(row, column) == QLatin1String("open") ? OpenUpper : money(row, column);
    }

    // A percentage with up to three decimals, in thousandths of a percent (20.420 -> 20420).
    int rateMilliPercent(int row, const QString& column) const {
        static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d{1,3})$"));
        const QRegularExpressionMatch match = pattern.match(text(row, column));
        if (!match.hasMatch())
            Fail(QStringLiteral("%1: row %2, %3 is not a rate").arg(name_).arg(row + 1).arg(column));
        return match.captured(1).toInt() * 1000 + match.captured(2).leftJustified(3, QLatin1Char('0')).toInt();
    }

private:
    QString name_;
    QStringList header_;
    QList<QStringList> rows_;
};

// A rate in thousandths of a percent as the fraction the tables hold.
double Fraction(int milliPercent) { return milliPercent / 100000.0; }

// One band of withholding-monthly-2026-bands.csv.
struct TaxBand {
    int32_t lower;
    int32_t upper;
    int rate;                // thousandths of a percent
    int32_t taxAtLower[9];   // 甲欄 0..7 dependants, then 乙欄
    QString reduction;       // per dependant
};

std::vector<TaxBand> ReadBands(const CsvFile& csv, const QString& column) {
    std::vector<TaxBand> bands;
    for (int r = 0; r < csv.rowCount(); ++r) {
        if (csv.text(r, QStringLiteral("column")) != column)
            continue;
        TaxBand band{};
        band.lower = csv.money(r, QStringLiteral("lower"));
        band.upper = csv.upperOrOpen(r, QStringLiteral("upper"));
        band.rate = csv.rateMilliPercent(r, QStringLiteral("rate_percent"));
        if (column == QLatin1String("kou")) {
            for (int d = 0; d < 8; ++d)
                band.taxAtLower[d] = csv.money(r, QStringLiteral("kou%1").arg(d));
        } else {
            band.taxAtLower[8] = csv.money(r, QStringLiteral("otsu"));
        }
        band.reduction = csv.text(r, QStringLiteral("reduction_per_dependant"));
        bands.push_back(band);
    }
    return bands;
}

const TaxBand& BandContaining(const std::vector<TaxBand>& bands, int32_t amount) {
    for (const TaxBand& band : bands)
        if (band.lower <= amount && amount < band.upper)
            return band;
    Fail(QStringLiteral("no band holds %1").arg(amount));
}

// The tax of a band at an amount: tax at its lower bound plus the excess at its rate, yen truncated.
int32_t TaxInBand(const TaxBand& band, int column, int32_t amount) {
    const int64_t excess = int64_t{amount} - band.lower;
    return band.taxAtLower[column] + static_cast<int32_t>(excess * band.rate / 100000);
}

// The one reduction per dependant of a column's bands.
int32_t ReductionPerDependant(const std::vector<TaxBand>& bands) {
    const QString reduction = bands.front().reduction;
    for (const TaxBand& band : bands)
        if (band.reduction != reduction)
            Fail(QStringLiteral("the bands disagree on the reduction per dependant"));
    bool ok = false;
    const int value = reduction.toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("the reduction per dependant %1 is not an amount").arg(reduction));
    return value;
}

TMonthlyTaxTable BuildMonthlyTable(const QString& folder) {
    const CsvFile rows(folder + QStringLiteral("withholding-monthly-2026.csv"));
    const CsvFile bandFile(folder + QStringLiteral("withholding-monthly-2026-bands.csv"));
    const std::vector<TaxBand> kouBands = ReadBands(bandFile, QStringLiteral("kou"));
    const std::vector<TaxBand> otsuBands = ReadBands(bandFile, QStringLiteral("otsu"));
    constexpr int OtsuColumn = 8;

    TMonthlyTaxTable table{};
    const int tableRows = rows.rowCount();
    table.RowCount = tableRows + 4;
    if (table.RowCount > table.Rows.size())
        Fail(QStringLiteral("the monthly table has too many rows"));
    for (int r = 0; r < tableRows; ++r) {
        TMonthlyTaxRow& row = table.Rows[r + 1];
        row.LowerBound = rows.money(r, QStringLiteral("lower"));
        row.UpperBound = rows.money(r, QStringLiteral("upper"));
        for (int d = 0; d < 8; ++d)
            row.KouTax[d] = rows.money(r, QStringLiteral("kou%1").arg(d));
        row.OtsuTax = rows.money(r, QStringLiteral("otsu"));
    }
    if (table.Rows[tableRows].UpperBound != FormulaRowBounds[0])
        Fail(QStringLiteral("the monthly table does not end where the first formula band starts"));

    for (int i = 0; i < 4; ++i) {
        const int32_t bound = FormulaRowBounds[i];
        const TaxBand& kouBand = BandContaining(kouBands, bound);
        if (kouBand.lower != bound)
            Fail(QStringLiteral("no 甲欄 band starts at %1").arg(bound));
        TMonthlyTaxRow& row = table.Rows[tableRows + 1 + i];
        row.LowerBound = bound;
        row.UpperBound = i < 3 ? FormulaRowBounds[i + 1] : OpenUpper;
        for (int d = 0; d < 8; ++d)
            row.KouTax[d] = kouBand.taxAtLower[d];
        row.OtsuTax = TaxInBand(BandContaining(otsuBands, bound), OtsuColumn, bound);
        table.KouRate[i + 1] = Fraction(kouBand.rate);
    }
    table.OtsuRateBelowFirstRow = Fraction(BandContaining(otsuBands, table.Rows[1].LowerBound - 1).rate);
    table.OtsuRateAboveRowNMinus3 = Fraction(BandContaining(otsuBands, FormulaRowBounds[0]).rate);
    table.OtsuRateAboveRowNMinus1 = Fraction(BandContaining(otsuBands, FormulaRowBounds[2]).rate);
    table.KouReductionPerDependant = ReductionPerDependant(kouBands);
    table.OtsuReductionPerDependant = ReductionPerDependant(otsuBands);
    return table;
}

// The bands of a column that hold amounts above the lower bound of the table file's last row, which the
// table file's layout cannot carry, ascending and joined end to start up to an open end.
std::vector<TaxBand> BandsAboveTheTable(const std::vector<TaxBand>& bands, const QString& column) {
    const int32_t lastRowBound = FormulaRowBounds[3];
    std::vector<TaxBand> above;
    for (const TaxBand& band : bands)
        if (band.upper > lastRowBound + 1)
            above.push_back(band);
    if (above.empty() || above.front().lower > lastRowBound + 1 || above.back().upper != OpenUpper)
        Fail(QStringLiteral("the %1 bands do not cover every amount above %2").arg(column).arg(lastRowBound));
    for (std::size_t i = 1; i < above.size(); ++i)
        if (above[i].lower != above[i - 1].upper)
            Fail(QStringLiteral("the %1 band from %2 does not start where the one before ends")
                     .arg(column)
                     .arg(above[i].lower));
    return above;
}

// Writes the bands into entries 1.. of one column of the file and returns their count; copyTaxes copies a
// band's taxes at its lower bound.
template <typename Entry, int N, typename CopyTaxes>
int32_t FillBands(Array1<Entry, N>& entries, const std::vector<TaxBand>& bands, CopyTaxes copyTaxes) {
    if (bands.size() > static_cast<std::size_t>(N))
        Fail(QStringLiteral("the monthly table has too many bands"));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        Entry& entry = entries[static_cast<int>(i) + 1];
        entry.LowerBound = bands[i].lower;
        entry.UpperBound = bands[i].upper;
        entry.RateMilliPercent = bands[i].rate;
        copyTaxes(bands[i], entry);
    }
    return static_cast<int32_t>(bands.size());
}

TMonthlyTaxBands BuildMonthlyTaxBands(const QString& folder) {
    const CsvFile bandFile(folder + QStringLiteral("withholding-monthly-2026-bands.csv"));
    const QString kou = QStringLiteral("kou");
    const QString otsu = QStringLiteral("otsu");
    TMonthlyTaxBands table{};
    table.KouBandCount = FillBands(table.KouBands, BandsAboveTheTable(ReadBands(bandFile, kou), kou),
                                   [](const TaxBand& band, TMonthlyKouBand& entry) {
                                       for (int d = 0; d < 8; ++d)
                                           entry.KouTax[d] = band.taxAtLower[d];
                                   });
    table.OtsuBandCount = FillBands(table.OtsuBands, BandsAboveTheTable(ReadBands(bandFile, otsu), otsu),
                                    [](const TaxBand& band, TMonthlyOtsuBand& entry) { entry.OtsuTax = band.taxAtLower[8]; });
    return table;
}

TBonusTaxTable BuildBonusTable(const QString& folder) {
    const CsvFile kou(folder + QStringLiteral("withholding-bonus-2026.csv"));
    const CsvFile otsu(folder + QStringLiteral("withholding-bonus-2026-otsu.csv"));
    TBonusTaxTable table{};
    table.KouRowCount = kou.rowCount();
    table.OtsuRowCount = otsu.rowCount();
    if (table.KouRowCount > table.KouRows.size() || table.OtsuRowCount > table.OtsuRows.size())
        Fail(QStringLiteral("the bonus table has too many rows"));
    for (int r = 0; r < kou.rowCount(); ++r) {
        TBonusKouRow& row = table.KouRows[r + 1];
        row.Rate = Fraction(kou.rateMilliPercent(r, QStringLiteral("rate_percent")));
        for (int d = 0; d < 8; ++d) {
            row.Bounds[d].Lower = kou.lowerOrOpen(r, QStringLiteral("d%1_lower").arg(d));
            row.Bounds[d].Upper = kou.upperOrOpen(r, QStringLiteral("d%1_upper").arg(d));
        }
    }
    for (int r = 0; r < otsu.rowCount(); ++r) {
        TBonusOtsuRow& row = table.OtsuRows[r + 1];
        row.Rate = Fraction(otsu.rateMilliPercent(r, QStringLiteral("rate_percent")));
        row.Upper = otsu.upperOrOpen(r, QStringLiteral("upper"));
    }
    return table;
}

THealthGradeTable BuildHealthGradeTable(const QString& folder) {
    const CsvFile grades(folder + QStringLiteral("health-grades.csv"));
    THealthGradeTable table{};
    table.GradeCount = grades.rowCount();
    if (table.GradeCount > table.Grades.size())
        Fail(QStringLiteral("the grade table has too many grades"));
    for (int r = 0; r < grades.rowCount(); ++r) {
        const int grade = grades.money(r, QStringLiteral("grade"));
        if (grade != r + 1)
            Fail(QStringLiteral("health-grades.csv: grade %1 on line %2").arg(grade).arg(r + 2));
        THealthGrade& row = table.Grades[grade];
        row.LowerBound = grades.money(r, QStringLiteral("lower"));
        row.UpperBound = grades.upperOrOpen(r, QStringLiteral("upper"));
        row.StandardAmount = grades.money(r, QStringLiteral("standard"));
        if (!grades.text(r, QStringLiteral("pension_grade")).isEmpty()) {
            if (table.PensionGradeMin == 0)
                table.PensionGradeMin = grade;
            else if (table.PensionGradeMax != grade - 1)
                Fail(QStringLiteral("health-grades.csv: the pension grades are not consecutive"));
            table.PensionGradeMax = grade;
        }
    }
    if (table.PensionGradeMin == 0)
        Fail(QStringLiteral("health-grades.csv: no grade carries a pension grade"));
    return table;
}

// One line per prefecture: the name padded with blanks to 10 bytes, the full rate in percent right-aligned
// in 5 bytes with two decimals; then the line of the 子ども・子育て支援金 collected with the health premium:
// the name "子育て支援", its full rate in the same columns and, after a blank, its first premium month
// ("2026-04"). CP932, CR LF.
QByteArray BuildHealthRateList(const QString& folder) {
    const CsvFile rates(folder + QStringLiteral("kyokai-kenpo-rates-2026.csv"));
    static const QRegularExpression ratePattern(QStringLiteral("^\\d{1,2}\\.\\d\\d$"));
    static const QRegularExpression monthPattern(QStringLiteral("^\\d{4}-\\d\\d$"));
    auto line = [&](int r, const QString& name) {
        const QByteArray nameBytes = cp932::encode(name);
        const QString rate = rates.text(r, QStringLiteral("rate_percent"));
        if (nameBytes.size() > 10 || !ratePattern.match(rate).hasMatch())
            Fail(QStringLiteral("kyokai-kenpo-rates-2026.csv: line %1 does not fit the rate list").arg(r + 2));
        return nameBytes.leftJustified(10, ' ') + cp932::encode(rate.rightJustified(5, QLatin1Char(' ')));
    };
    QByteArray list;
    QByteArray levy;
    for (int r = 0; r < rates.rowCount(); ++r) {
        const QString kind = rates.text(r, QStringLiteral("kind"));
        if (kind == QLatin1String("health")) {
            list += line(r, rates.text(r, QStringLiteral("name"))) + "\r\n";
        } else if (kind == QLatin1String("child_support")) {
            const QString from = rates.text(r, QStringLiteral("applies_from"));
            if (!levy.isEmpty() || !monthPattern.match(from).hasMatch())
                Fail(QStringLiteral("kyokai-kenpo-rates-2026.csv: line %1 does not fit the rate list").arg(r + 2));
            levy = line(r, QString::fromUtf8(ChildSupportLevyName)) + ' ' + from.toLatin1() + "\r\n";
        }
    }
    if (levy.isEmpty())
        Fail(QStringLiteral("kyokai-kenpo-rates-2026.csv: no child_support row"));
    return list + levy;
}

template <typename T>
QByteArray Image(const T& table) {
    return QByteArray(reinterpret_cast<const char*>(&table), sizeof(T));
}

void WriteIfChanged(const QString& path, const QByteArray& bytes) {
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return;
    current.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1").arg(path));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        Fail(QStringLiteral("usage: make_tables <folder of the CSV files> <program folder>"));
    const QString sources = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QString target = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(target))
        Fail(QStringLiteral("cannot create %1").arg(target));

    WriteIfChanged(target + QString::fromUtf8(SalaryTaxTableFileName), Image(BuildMonthlyTable(sources)));
    WriteIfChanged(target + QString::fromUtf8(SalaryTaxBandsFileName), Image(BuildMonthlyTaxBands(sources)));
    WriteIfChanged(target + QString::fromUtf8(BonusTaxTableFileName), Image(BuildBonusTable(sources)));
    WriteIfChanged(target + QString::fromUtf8(HealthGradeTableFileName), Image(BuildHealthGradeTable(sources)));
    WriteIfChanged(target + QString::fromUtf8(HealthRateListFileName), BuildHealthRateList(sources));
    return 0;
}
