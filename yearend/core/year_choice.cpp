/*
 * Builds the open dialog's filter from the era names, sorts a chosen path into accepted or
 * refused, and makes an accepted file's year the open one by setting CurrentSel and
 * WithholdingPath.
 */
#include "yearend/core/year_choice.h"

#include "platform/core/era.h"
#include "shared/core/period_data.h"
#include "yearend/core/withholding_file.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// One choice of the filter: the yearly files of the eras, described by their names' form and listed by the
// names that begin with an era's name.
QString filterOf(const QStringList& eras) {
    QStringList described;
    QStringList listed;
    for (const QString& era : eras) {
        described << YearDataFileNamePattern(era);
        listed << era + QStringLiteral("*.dat");
    }
    // For eras {A, B}, the result is "…(patternA;patternB)|A*.dat;B*.dat", a description and its
    // globs separated by '|'.
    return QStringLiteral("給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(%1)|%2").arg(described.join(QLatin1Char(';')), listed.join(QLatin1Char(';')));
}

bool offersNewEra(const QDate& today) {
    // Both must hold: the year is past 平成's last year, and the second era name differs from the
    // first.
    return today.year() > EraToYear(eiHeisei, HeiseiLastYear) && EraNames[1] != EraNames[0];
}

}  // namespace

QString YearFileFilter(const QDate& today) {
    const QString heisei = filterOf({EraNames[0]});
    if (!offersNewEra(today)) return heisei;
    return QStringList{filterOf({EraNames[0], EraNames[1]}), heisei, filterOf({EraNames[1]})}.join(QLatin1Char('|'));
}

TYearFileChoice CheckChosenYearFile(const QString& path) {
    // A trailing '/' is appended before an exact, case-sensitive comparison, so a subfolder or a
    // differently spelled path counts as OtherFolder.
    if (QFileInfo(path).path() + QLatin1Char('/') != DataFolder) return TYearFileChoice::OtherFolder;
    if (!IsYearDataFileName(QFileInfo(path).fileName())) return TYearFileChoice::NotYearDataFile;
    return TYearFileChoice::Accepted;
}

void SelectYearFile(const QString& path) {
    // A name that yields no era year gives a default-constructed TEraYear.
    const TEraYear year = YearOfDataFileName(QFileInfo(path).fileName()).value_or(TEraYear());
    CurrentSel.Path = path;
    CurrentSel.Era = year.Era;
    CurrentSel.Year = year.Year;
    CurrentSel.Period = December;
    WithholdingPath = WithholdingFilePath(year);
}
