#include "payroll/support/legacy_file_support.h"

#include "payroll/core/migration/legacy_migration.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include "common/test_files.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

template <typename Record>
void put(QByteArray& bytes, int offset, const Record& record) {
    ASSERT_LE(offset + static_cast<int>(sizeof record), bytes.size());
    std::memcpy(bytes.data() + offset, &record, sizeof record);
}

}  // namespace

QString legacyEmployeeCode(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString legacyEmployeeName(int n) {
    return QStringLiteral("社員%1").arg(n);
}

QByteArray legacyYearFile(int count, int blocks) {
    QByteArray bytes(LegacyHeader + blocks * LegacyBlock, '\0');
    TYearFileHeader header{};
    header.Spare = 1.5;
    for (int p = 1; p <= blocks; ++p) header.HasData[p] = true;
    header.BonusMonth[1] = 7;
    header.BonusDay[1] = 10;
    put(bytes, 0, header);
    for (int p = 1; p <= blocks; ++p) {
        const int base = LegacyHeader + LegacyBlock * (p - 1);
        TPeriodHeader company{};
        company.CompanyName.setText(QStringLiteral("株式会社テスト%1").arg(p));
        company.ScheduledDays = 20 + p;
        put(bytes, base, company);
        for (int i = 1; i <= count; ++i) {
            TEmployeeRecord employee{};
            employee.Id.setText(QStringLiteral("ID%1").arg(i, 3, 10, QLatin1Char('0')));
            employee.Code.setText(legacyEmployeeCode(i));
            employee.Name.setText(legacyEmployeeName(i));
            employee.Status = 1;
            employee.BasicPay = 1000 * p + i;
            put(bytes, base + LegacyEmployees + 700 * (i - 1), employee);
            TAttendanceRecord attendance{};
            attendance.Value[atWorkDays] = p + i / 100.0;
            put(bytes, base + LegacyAttendance + 200 * (i - 1), attendance);
            TPaymentRecord payment{};
            payment.Amount[psTotal] = 100000 * p + i;
            payment.Manual[1] = true;
            put(bytes, base + LegacyPayments + 148 * (i - 1), payment);
            TDeductionRecord deduction{};
            deduction.Amount[dsIncomeTax] = 10 * p + i;
            put(bytes, base + LegacyDeductions + 136 * (i - 1), deduction);
        }
    }
    return bytes;
}

QByteArray legacyWithholdingFile(int recordSize, int kanaOffset) {
    QByteArray bytes(300 + 80 * recordSize, '\0');
    const QByteArray address = cp932::encode(QStringLiteral("東京都千代田区"));
    bytes[0] = static_cast<char>(address.size());
    std::memcpy(bytes.data() + 1, address.constData(), static_cast<size_t>(address.size()));
    for (int i = 1; i <= 80; ++i) {
        char* record = bytes.data() + 300 + recordSize * (i - 1);
        std::memset(record, i, static_cast<size_t>(recordSize));
        const QByteArray kana = cp932::encode(QStringLiteral("ｶﾅ%1").arg(i));
        record[kanaOffset] = static_cast<char>(kana.size());
        std::memcpy(record + kanaOffset + 1, kana.constData(), static_cast<size_t>(kana.size()));
    }
    return bytes;
}

QString legacyDataFile(const char* name) {
    return LegacyDataFolder() + QString::fromUtf8(name);
}

// CorpName=旧商事 in code page 932, as the earlier product wrote it.
const QByteArray LegacySettings = "[Option]\r\nCorpName=\x8B\x8C\x8F\xA4\x8E\x96\r\n";

void writeLegacySettings() {
    writeFile(LegacySettingsFilePath(), LegacySettings);
}
