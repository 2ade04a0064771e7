#include "yearend/core/withholding_records.h"

#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include <QFileInfo>

TWithholdingFileHeader WithholdingHeader;
Array1<TWithholdingRecord, WithholdingSlotCount> WithholdingRecords;
Array1<TWithholdingRecordOld, WithholdingSlotCount> WithholdingRecordsOld;

namespace {

constexpr int LastOldFormatHeiseiYear = 27;

}  // namespace

bool IsNewWithholdingFormat(const QString& fileName) {
    const QByteArray name = cp932::encode(QFileInfo(fileName).fileName());
    const QByteArray prefix = cp932::encode(QStringLiteral("源泉徴収"));
    // "源泉徴収(" comes before the era name of a withholding file; a pay data file starts with it.
    const int eraStart = name.startsWith(prefix) ? prefix.size() + 1 : 0;
    if (name.mid(eraStart, EraNameBytes) != cp932::encode(EraNames[0])) return true;
    bool isNumber = false;
    const int eraYear = name.mid(eraStart + EraNameBytes, 2).toInt(&isNumber);
    return isNumber && eraYear > LastOldFormatHeiseiYear;
}
