/*
 * Builds the folders and yearly pay files that the year-end tests use, and opens years in memory.
 * WritePayFile runs through the process-wide period records. For each period it clears them, lets
 * the caller's fill put data in, and stores the block into a zeroed file image. It then writes the
 * header and the image. PutEmployee and PutAmounts are the usual fills, and WritePayEntries wraps
 * them. PrepareFixtureFolders must run first, because every path is built on DataFolder.
 */
#include "year_fixture.h"

#include "shared/core/year_file.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/year_choice.h"
#include "yearend/core/yearend_law.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

void PrepareFixtureFolders() {
    SettingsFolder = QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/");
    IniFilePath = SettingsFolder + QStringLiteral("Tavenor.ini");
    DataFolder = SettingsFolder + QStringLiteral("Data/");
    // An ASSERT failure here returns only from this helper, not from the calling test.
    ASSERT_TRUE(QDir().mkpath(DataFolder));
    DeriveEraNames(QDate(2026, 1, 1), QString());
}

void WritePayFile(const QString& fileName, const std::function<bool(int period)>& fill) {
    // Every byte that no period block or header covers stays zero.
    QByteArray image(YearFileSize, '\0');
    TYearFileHeader header;
    std::memset(&header, 0, sizeof header);
    for (int period = 1; period <= PeriodCount; ++period) {
        ClearPeriodRecords();
        // HasData is indexed by period, from 1 to PeriodCount.
        header.HasData[period] = fill(period);
        StorePeriodBlock(image, period);
    }
    StoreYearHeader(image, header);
    WriteYearFileImage(DataFolder + fileName, image);
    // Clears the records so the caller does not see the last period's data.
    ClearPeriodRecords();
}

void WritePayEntries(const QString& fileName, std::initializer_list<TPayEntry> entries) {
    // Saves the employees, because the fill rewrites their ids and names, and restores them after
    // the file is written.
    const auto employees = std::make_unique<Array1<TEmployeeRecord, SlotCount>>(Employees);
    WritePayFile(fileName, [&entries](int period) {
        for (const TPayEntry& e : entries) {
            // An entry for period 3 lands only in period 3's block; the other periods keep cleared
            // slots.
            if (e.period != period) continue;
            PutEmployee(e.slot, QString::fromLatin1(e.id), QString());
            PutAmounts(e.slot, e.pay, e.insurance, e.tax);
        }
        // Even a period with no entries is marked as entered.
        return true;
    });
    Employees = *employees;
}

TEmployeeRecord& PutEmployee(int slot, const QString& id, const QString& name) {
    TEmployeeRecord& e = Employees[slot];
    e.Id.setText(id);
    e.Name.setText(name);
    e.Status = 1;
    e.PayType = 1;
    e.Category = 2;
    return e;
}

void PutAmounts(int slot, int taxablePay, int socialInsurance, int incomeTax) {
    Payments[slot].Amount[psTaxableTotal] = taxablePay;
    Deductions[slot].Amount[dsSocialTotal] = socialInsurance;
    Deductions[slot].Amount[dsIncomeTax] = incomeTax;
}

void OpenYear(const QString& fileName) {
    SelectYearFile(DataFolder + fileName);
}

void ClearWithholdingBuffers() {
    std::memset(static_cast<void*>(&WithholdingHeader), 0, sizeof WithholdingHeader);
    std::memset(static_cast<void*>(&WithholdingRecords), 0, sizeof WithholdingRecords);
    std::memset(static_cast<void*>(&WithholdingRecordsOld), 0, sizeof WithholdingRecordsOld);
}

void OpenWithholdingYear(const QString& era, int eraYear) {
    DeriveEraNames(QDate(2026, 1, 1), QString());
    SelectYearFile(DataFolder + YearDataFileName(era, eraYear));
    // The rule follows the calendar year of the year that was just selected.
    NewSpouseRules = OpenDataCalendarYear() >= FirstNewSpouseRulesYear;  // as loading the year sets it
    WithholdingSettings = TWithholdingSettings{};
    ClearPeriodRecords();
    ClearWithholdingBuffers();
}
