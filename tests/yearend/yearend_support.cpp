/*
 * Makes the open year for tests that set their state directly. It writes a pay file from a list of
 * entries, sets up an era year in memory, adds employees, and writes or reads the withholding data
 * file as raw images of the process-wide header and records. Which record array is used, new or
 * old, depends on IsNewWithholdingFormat of the file's path. Both withholding helpers work on
 * whichever year's buffers are current, so OpenWithholdingYear or a read must come before a write.
 */
#include "yearend_support.h"

#include "shared/period_data.h"
#include "shared/year_file.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/withholding_settings.h"

#include <QFile>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

void WriteYearFile(const QString& path, std::initializer_list<PayEntry> entries) {
    const auto employees = std::make_unique<Array1<TEmployeeRecord, SlotCount>>(Employees);
    // Creates the file on disk and reads its image back. The header therefore stays as created,
    // and only the period blocks are replaced.
    CreateYearDataImage(path);
    QByteArray image = ReadYearFileImage(path);
    for (int period = 1; period <= PeriodCount; ++period) {
        ClearPeriodRecords();
        for (const PayEntry& e : entries) {
            if (e.period != period) continue;
            // Only the id and the three amounts are set; every other field of the slot stays
            // cleared.
            Employees[e.slot].Id.setText(QString::fromLatin1(e.id));
            Payments[e.slot].Amount[psTaxableTotal] = e.pay;
            Deductions[e.slot].Amount[dsSocialTotal] = e.insurance;
            Deductions[e.slot].Amount[dsIncomeTax] = e.tax;
        }
        StorePeriodBlock(image, period);
    }
    WriteYearFileImage(path, image);
    ClearPeriodRecords();
    // Puts back the employees whose ids the loop overwrote.
    Employees = *employees;
}

void OpenWithholdingYear(const QString& era, int eraYear) {
    EraNames[0] = QStringLiteral("平成");
    EraNames[1] = QStringLiteral("令和");
    CurrentSel.Era = era;
    CurrentSel.Year = eraYear;
    // Period 12 is selected.
    CurrentSel.Period = 12;
    // False only for 平成20 through 平成29. For example, 平成28 gives false, 平成30 gives true, and any 令和
    // year gives true.
    NewSpouseRules = era != EraNames[0] || eraYear >= 30 || eraYear < 20;
    WithholdingSettings = TWithholdingSettings{};
    ClearPeriodRecords();
    std::memset(&WithholdingHeader, 0, sizeof WithholdingHeader);
    std::memset(&WithholdingRecords, 0, sizeof WithholdingRecords);
    std::memset(&WithholdingRecordsOld, 0, sizeof WithholdingRecordsOld);
}

void AddEmployee(int slot, const char* id, const QString& name, const QString& department) {
    Employees[slot].Id.setText(QString::fromLatin1(id));
    Employees[slot].Name.setText(name);
    Employees[slot].Department.setText(department);
    Employees[slot].Status = 1;
}

void WriteWithholdingFile(const QString& path) {
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed write
    // leaves the old file in place.
    file.write(reinterpret_cast<const char*>(&WithholdingHeader), sizeof WithholdingHeader);
    if (IsNewWithholdingFormat(path)) {
        file.write(reinterpret_cast<const char*>(&WithholdingRecords), sizeof WithholdingRecords);
    } else {
        file.write(reinterpret_cast<const char*>(&WithholdingRecordsOld), sizeof WithholdingRecordsOld);
    }
    ASSERT_TRUE(file.commit());
}

void ReadWithholdingFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const bool newFormat = IsNewWithholdingFormat(path);
    // A file whose size does not match its format stops the helper before anything is copied into
    // memory.
    ASSERT_EQ(bytes.size(), newFormat ? WithholdingFileSize : WithholdingFileSizeOld);
    std::memcpy(&WithholdingHeader, bytes.constData(), sizeof WithholdingHeader);
    if (newFormat) {
        // The records start right after WithholdingHeaderSize bytes of header.
        std::memcpy(&WithholdingRecords, bytes.constData() + WithholdingHeaderSize, sizeof WithholdingRecords);
    } else {
        std::memcpy(&WithholdingRecordsOld, bytes.constData() + WithholdingHeaderSize, sizeof WithholdingRecordsOld);
    }
}
