#include "payroll/core/settings/health_rate_list.h"

#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include <QFile>
#include <QStringList>

#include <cmath>
#include <utility>

THealthRateList HealthRateList;

namespace {

constexpr int NameBytes = 10;
constexpr int RateBytes = 5;
constexpr int MonthColumn = 16;  // 0-based start of "yyyy-mm" in the levy's line

// Columns 11-15 as a decimal number; a rate that is no finite number or is negative is none.
std::optional<double> RateOfLine(const QByteArray& line) {
    if (line.size() < NameBytes + RateBytes) return std::nullopt;
    bool ok = false;
    const double rate = QString::fromLatin1(line.mid(NameBytes, RateBytes)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(rate) || rate < 0) return std::nullopt;
    return rate;
}

// The levy's line; none when its rate or its first month ("yyyy-mm", a year of four digits) cannot be read.
std::optional<TChildSupportLevy> LevyOfLine(const QByteArray& line) {
    const std::optional<double> rate = RateOfLine(line);
    const QStringList month = QString::fromLatin1(line.mid(MonthColumn)).trimmed().split(QLatin1Char('-'));
    if (!rate || month.size() != 2) return std::nullopt;
    bool yearOk = false;
    bool monthOk = false;
    TChildSupportLevy levy{*rate, month[0].toInt(&yearOk), month[1].toInt(&monthOk)};
    if (!yearOk || !monthOk || levy.FromYear < 1 || levy.FromYear > 9999 || levy.FromMonth < 1 || levy.FromMonth > 12) {
        return std::nullopt;
    }
    return levy;
}

// Columns 1-10 of the line: the prefecture's name padded with blanks.
QString NameColumns(const THealthRateLine& line) {
    return cp932::decode(cp932::encode(line.Text).left(NameBytes));
}

QString RateText(double rate) {
    return QString::number(rate, 'f', 2);
}

}  // namespace

THealthRateList ReadHealthRateList(const QString& path) {
    THealthRateList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return list;
    list.Found = true;
    const QByteArray levyName = cp932::encode(QString::fromUtf8(ChildSupportLevyName));
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.startsWith(levyName)) {
            list.Levy = LevyOfLine(line);
        } else if (const std::optional<double> rate = RateOfLine(line)) {
            list.Lines.append({cp932::decode(line), *rate});
        }
    }
    return list;
}

TPremiumMonth OpenPeriodPremiumMonth() {
    const int year = OpenDataCalendarYear();
    return {year, OpenPeriodMonth(), IsBonusPeriod(CurrentSel.Period)};
}

double IncludedLevyRate(const THealthRateList& list, TPremiumMonth month) {
    if (!list.Levy) return 0;
    const bool collected =
        std::pair(month.Year, month.Month) >= std::pair(list.Levy->FromYear, list.Levy->FromMonth);
    return collected ? list.Levy->Rate : 0;
}

QString PrefectureName(const THealthRateLine& line) {
    return NameColumns(line).trimmed();
}

double PickerHalfRate(const THealthRateLine& line, double levyRate) {
    return (line.Rate + levyRate) / 2;
}

QString PickerLineText(const THealthRateLine& line, double levyRate) {
    if (levyRate == 0) return line.Text + QLatin1Char('%');
    return NameColumns(line) + QString::asprintf("%5.2f%%", line.Rate + levyRate) + QStringLiteral("（") +
           LevyIncludedText(levyRate) + QStringLiteral("）");
}

QString LevyIncludedText(double levyRate) {
    return QStringLiteral("子ども・子育て支援金 %1% を含む").arg(RateText(levyRate));
}

QString LevyFirstMonthText(const TChildSupportLevy& levy) {
    const int nextMonth = levy.FromMonth % 12 + 1;
    return QStringLiteral("子ども・子育て支援金 %1% は%2月分の保険料から含まれます。当月分の保険料を控除する場合は"
                          "%2月分給与から、前月分の保険料を控除する場合（翌月徴収）は%3月分給与から控除します。")
        .arg(RateText(levy.Rate))
        .arg(levy.FromMonth)
        .arg(nextMonth);
}
