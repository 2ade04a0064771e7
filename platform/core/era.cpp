/*
 * Maps dates to the modern Japanese eras through one table of first days, ordered oldest to
 * newest, which lookups read by index (eiMeiji at slot 0) or scan from the newest era back. An era
 * year converts to a Gregorian year by adding the era's first year less one. The held-year
 * functions work on eras named by text, where 2019 is kept whole as 平成31 and only its May to
 * December are shown in year 1 of the new era.
 */
#include "platform/core/era.h"

#include "platform/core/cp932.h"

#include <algorithm>
#include <array>

namespace {

// One table row: the era's name and its first day, whose year is also the base of its era years.
struct Era {
    const char16_t* name;
    int year;  // first day of the era
    int month;
    int day;
};

// In the order of their index (Eras[i] has index i + 1, eiMeiji to eiNewEra); the first days are those of the
// system's Japanese calendar.
constexpr std::array<Era, eiNewEra> Eras{{
    {u"明治", 1868, 9, 8},
    {u"大正", 1912, 7, 30},
    {u"昭和", 1926, 12, 25},
    {u"平成", 1989, 1, 8},
    {u"令和", 2019, 5, 1},
}};
// 平成 began in 1989 and the new era in 2019, so 2019 − 1989 + 1 = 31 must equal HeiseiLastYear.
static_assert(Eras[eiNewEra - eiMeiji].year - Eras[eiHeisei - eiMeiji].year + 1 == HeiseiLastYear);

QDate firstDay(const Era& era) {
    return QDate(era.year, era.month, era.day);
}

const Era* eraOf(const QDate& date) {
    if (!date.isValid()) return nullptr;
    // From the newest era back, the first era whose first day is not after the date holds it; a
    // date before 1868-09-08 matches none.
    for (auto era = Eras.rbegin(); era != Eras.rend(); ++era) {
        if (date >= firstDay(*era)) return &*era;
    }
    return nullptr;
}

// The index of an era of the table, eiMeiji to eiNewEra.
int indexOf(const Era& era) {
    // The row's offset in the table plus eiMeiji; the era must be a row of Eras itself, not a copy
    // of one.
    return static_cast<int>(&era - Eras.data()) + eiMeiji;
}

bool isIndexed(int era) {
    return era >= eiMeiji && era <= eiNewEra;
}

// The era of an index, eiMeiji to eiNewEra.
const Era& eraOfIndex(int era) {
    return Eras[era - eiMeiji];
}

}  // namespace

QString EraName(const QDate& date) {
    const Era* era = eraOf(date);
    return era ? QString::fromUtf16(era->name) : QString();
}

int EraYear(const QDate& date) {
    const Era* era = eraOf(date);
    // 2019-06-01 lies in the new era, which starts in 2019: 2019 − 2019 + 1 = 1.
    return era ? date.year() - era->year + 1 : 0;
}

QStringList EraNamesByIndex(const QString& newEra) {
    QStringList names{QString()};
    for (int era = eiMeiji; era <= eiHeisei; ++era) names << QString::fromUtf16(eraOfIndex(era).name);
    if (!newEra.isEmpty()) names << newEra;
    return names;
}

QDate EraFirstDay(int era) {
    return firstDay(eraOfIndex(era));
}

QDate EraLastDay(int era) {
    if (era < eiMeiji || era >= eiNewEra) return QDate();
    return EraFirstDay(era + 1).addDays(-1);
}

int EraToYear(int era, int year) {
    return isIndexed(era) ? eraOfIndex(era).year - 1 + year : year;
}

int LastEraYear(int era) {
    // Counted to the next era's first year: 平成 gives 2019 − 1989 + 1 = 31, the year its last day
    // falls in.
    if (era >= eiMeiji && era < eiNewEra) return eraOfIndex(era + 1).year - eraOfIndex(era).year + 1;
    return 99;
}

TIndexedEraYear EraYearOfTypedDay(int era, int year, int month, int day) {
    // Day 0 stands for the whole month, from its first day to its last.
    const QDate first(EraToYear(era, year), month, day > 0 ? day : 1);
    const QDate last = day > 0 ? first : first.addDays(first.daysInMonth() - 1);
    const bool inEra = last >= EraFirstDay(era) && (!EraLastDay(era).isValid() || first <= EraLastDay(era));
    if (inEra) return {era, year};
    // Outside the typed era the first day decides: 平成31, month 5, day 3 is 2019-05-03, after
    // 2019-04-30, so it lies in year 2019 − 2019 + 1 = 1 of the new era.
    const Era* lying = eraOf(first);
    if (lying == nullptr) return {};
    return {indexOf(*lying), first.year() - lying->year + 1};
}

TEraYear ShownEraYearOfMonth(const TEraYear& held, int month, const QString& heisei, const QString& newEra) {
    if (held.Era == heisei && held.Year == HeiseiLastYear && month >= EraFirstDay(eiNewEra).month()) return {newEra, 1};
    return held;
}

TEraYear NextHeldYear(const TEraYear& held, const QString& heisei, const QString& newEra) {
    if (held.Era == heisei && held.Year == HeiseiLastYear) return {newEra, 2};
    return {held.Era, held.Year + 1};
}

TEraYear PreviousHeldYear(const TEraYear& held, const QString& heisei, const QString& newEra) {
    // While the new era still carries 平成's name, its years simply count down.
    if (held.Era == newEra && newEra != heisei && held.Year == 2) return {heisei, HeiseiLastYear};
    return {held.Era, held.Year - 1};
}

TEraYear HeldYearOfCalendarYear(int year, const QString& heisei, const QString& newEra) {
    // 1988 + 31 + 1 = 2020 is the first calendar year held in the new era; 2019 stays 2019 − 1988
    // = 平成31, and 2020 becomes 2020 − 2018 = year 2.
    const int firstNewEraYear = EraToYear(eiHeisei, HeiseiLastYear) + 1;
    if (year < firstNewEraYear || newEra == heisei) return {heisei, year - EraToYear(eiHeisei, 0)};
    return {newEra, year - EraToYear(eiNewEra, 0)};
}

QString EraYearText(int year) {
    return year == 1 ? QStringLiteral("元") : QString::number(year);
}

QString YearEndLabel(const TEraYear& held, const QString& heisei, const QString& newEra, bool spaced) {
    const TEraYear december = ShownEraYearOfMonth(held, 12, heisei, newEra);
    // A first year is written 元 and takes no blanks.
    const QString blank = spaced && december.Year != 1 ? QStringLiteral(" ") : QString();
    return december.Era + blank + EraYearText(december.Year) + blank + QStringLiteral("年分");
}

bool IsPlainEraName(const QString& name) {
    if (name.isEmpty() || !cp932::canEncode(name) || cp932::byteLength(name) > EraNameBytes) return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); });
}
