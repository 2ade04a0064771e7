/*
 * Builds yearly file paths under DataFolder and saves one period into such a file. savePeriod
 * reads the image, marks the period as holding data, then stores whatever records fill leaves in
 * the period records.
 */
#include "payroll/support/year_file_support.h"

#include "shared/core/year_file.h"

#include <QFile>

QString yearFile(const char* era, int year) {
    return DataFolder + YearDataFileName(QString::fromUtf8(era), year);
}

void savePeriod(const QString& path, int period, const std::function<void()>& fill) {
    if (!QFile::exists(path)) CreateYearDataImage(path);
    QByteArray image = ReadYearFileImage(path);
    TYearFileHeader header;
    LoadYearHeader(image, header);
    header.HasData[period] = true;
    StoreYearHeader(image, header);
    // Cleared first so the block written holds only the records fill makes.
    ClearPeriodRecords();
    fill();
    StorePeriodBlock(image, period);
    WriteYearFileImage(path, image);
}
