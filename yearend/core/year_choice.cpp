#include "yearend/core/year_choice.h"

#include "platform/core/era.h"
#include "shared/core/period_data.h"
#include "yearend/core/withholding_file.h"

#include <QFileInfo>

namespace {

QString filterOf(const QString& era) {
    return QStringLiteral("給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(%1??年給与･賞与.dat)|%1*.dat").arg(era);
}

bool offersNewEra(const QDate& today) {
    return today.year() > EraToYear(eiHeisei, HeiseiLastYear) && EraNames[1] != EraNames[0];
}

}  // namespace

QString YearFileFilter(const QDate& today) {
    QString filter = filterOf(EraNames[0]);
    if (offersNewEra(today)) filter += QLatin1Char('|') + filterOf(EraNames[1]);
    return filter;
}

int YearFileFilterIndex(const QDate& today) {
    return offersNewEra(today) ? 2 : 1;
}

TYearFileChoice CheckChosenYearFile(const QString& path) {
    if (QFileInfo(path).path() + QLatin1Char('/') != DataFolder) return TYearFileChoice::OtherFolder;
    if (!IsYearDataFileName(QFileInfo(path).fileName())) return TYearFileChoice::NotYearDataFile;
    return TYearFileChoice::Accepted;
}

void SelectYearFile(const QString& path) {
    const TEraYear year = YearOfDataFileName(QFileInfo(path).fileName()).value_or(TEraYear());
    CurrentSel.Path = path;
    CurrentSel.Era = year.Era;
    CurrentSel.Year = year.Year;
    CurrentSel.Period = December;
    WithholdingPath = WithholdingFileName(CurrentSel.Year, false);
}
