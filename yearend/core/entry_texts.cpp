#include "yearend/core/entry_texts.h"

#include "yearend/core/withholding_records.h"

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
