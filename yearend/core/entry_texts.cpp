/*
 * Turns record values into the texts the entry forms show: counts, the adjustment status and the
 * housing-loan kinds.
 */
#include "yearend/core/entry_texts.h"

#include "yearend/core/withholding_records.h"
#include "yearend/core/yearend_law.h"

QString CountText(int count) {
    return count > 0 ? QString::number(count) : QString();
}

QString EntryStatusText(bool otsuRule, uint8_t status) {
    if (otsuRule) return QStringLiteral("年調不要");
    switch (status) {
    case wsCalculated: return QStringLiteral("計算済");
    case wsNotAdjusted: return QStringLiteral("年調対象外");
    default: return QStringLiteral("未処理");
    }
}

QStringList HousingLoanKindNames() {
    return {QString(), QStringLiteral("住"), QStringLiteral("認"), QStringLiteral("増"), QStringLiteral("震")};
}

bool HousingLoanKindOnForm(int kind, int year) {
    const TYearEndLaw* law = YearEndLawOf(year);
    // A year with no law table shows every kind. Only hkRenovation depends on the table's
    // RenovationHousingLoan.
    return kind != hkRenovation || law == nullptr || law->RenovationHousingLoan;
}
