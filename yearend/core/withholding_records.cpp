#include "yearend/core/withholding_records.h"

#include "shared/core/period_data.h"

#include <QFileInfo>

#include <optional>

TWithholdingFileHeader WithholdingHeader;
Array1<TWithholdingRecord, WithholdingSlotCount> WithholdingRecords;
Array1<TWithholdingRecordOld, WithholdingSlotCount> WithholdingRecordsOld;

namespace {

constexpr int LastOldFormatHeiseiYear = 27;

}  // namespace

bool IsNewWithholdingFormat(const QString& fileName) {
    QString name = QFileInfo(fileName).fileName();
    // A withholding file's year stands after its start, a yearly pay data file's at the start of its name.
    if (name.startsWith(WithholdingFileNameStart)) name.remove(0, WithholdingFileNameStart.size());
    const std::optional<TEraYear> year = YearOfEntry(name);
    return !year || year->Era != EraNames[0] || year->Year > LastOldFormatHeiseiYear;
}
