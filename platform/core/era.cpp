#include "platform/core/era.h"

#include "platform/core/cp932.h"

#include <algorithm>
#include <array>

namespace {

struct Era {
    const char16_t* name;
    int year;  // first day of the era
    int month;
    int day;
};

// Newest first; the first days are those of the system's Japanese calendar.
constexpr std::array<Era, 5> Eras{{
    {u"令和", 2019, 5, 1},
    {u"平成", 1989, 1, 8},
    {u"昭和", 1926, 12, 25},
    {u"大正", 1912, 7, 30},
    {u"明治", 1868, 9, 8},
}};

const Era* eraOf(const QDate& date) {
    if (!date.isValid()) return nullptr;
    for (const Era& era : Eras) {
        if (date >= QDate(era.year, era.month, era.day)) return &era;
    }
    return nullptr;
}

}  // namespace

QString EraName(const QDate& date) {
    const Era* era = eraOf(date);
    return era ? QString::fromUtf16(era->name) : QString();
}

int EraYear(const QDate& date) {
    const Era* era = eraOf(date);
    return era ? date.year() - era->year + 1 : 0;
}

TEraYear ShownEraYearOfMonth(const TEraYear& held, int month, const QString& heisei, const QString& newEra) {
    if (held.Era == heisei && held.Year == HeiseiLastYear && month >= 5) return {newEra, 1};
    return held;
}

TEraYear NextHeldYear(const TEraYear& held, const QString& heisei, const QString& newEra) {
    if (held.Era == heisei && held.Year == HeiseiLastYear) return {newEra, 2};
    return {held.Era, held.Year + 1};
}

TEraYear PreviousHeldYear(const TEraYear& held, const QString& heisei, const QString& newEra) {
    if (held.Era == newEra && newEra != heisei && held.Year == 2) return {heisei, HeiseiLastYear};
    return {held.Era, held.Year - 1};
}

bool IsPlainEraName(const QString& name) {
    if (name.isEmpty() || !cp932::canEncode(name) || cp932::byteLength(name) > EraNameBytes) return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); });
}
