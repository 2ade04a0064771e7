#include "yearend/core/year_choice.h"

#include "platform/core/cp932.h"
#include "platform/core/era.h"
#include "shared/core/period_data.h"
#include "yearend/core/withholding_file.h"

#include <QFileInfo>

#include <cctype>

namespace {

QByteArray nameBytes(const QString& path) {
    return cp932::encode(QFileInfo(path).fileName());
}

bool isTwoDigits(const QByteArray& bytes) {
    return bytes.size() == 2 && std::isdigit(static_cast<unsigned char>(bytes[0])) &&
           std::isdigit(static_cast<unsigned char>(bytes[1]));
}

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
    const QByteArray name = nameBytes(path);
    if (name.mid(8, 9) != cp932::encode(QStringLiteral("給与･賞与")) || !isTwoDigits(name.mid(4, 2))) {
        return TYearFileChoice::NotYearDataFile;
    }
    return TYearFileChoice::Accepted;
}

void SelectYearFile(const QString& path) {
    const QByteArray name = nameBytes(path);
    CurrentSel.Path = path;
    CurrentSel.Era = cp932::decode(name.left(4));
    CurrentSel.Year = name.mid(4, 2).toInt();
    CurrentSel.Period = December;
    WithholdingPath = WithholdingFileName(CurrentSel.Year, false);
}
