#pragma once
// What the main window computes without any widget: era names and today's yearly file, the caption of the
// open period, the test whether the open period differs from the file, and the
// window placement kept in [Window] of the settings file.

#include "platform/core/lock_file.h"
#include "shared/core/period_data.h"
#include "shared/core/period_word.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class TIniFile;

// Title of the program: the application title, the caption of its message boxes and the start of the quit
// question.
inline const QString ProductTitle = QStringLiteral("Pelmora");

// The refusal of a run that replaces data files (what: "復元", "データ移行") while the year-end program runs on
// the same settings folder: it keeps the year it opened in memory and would write it back over them.
QString YearEndRunningRefusal(const QString& what);
// What refuses the step what (復元, データ移行) after taking the year-end program's lock at lockPath came to
// outcome: nothing when it was taken, the running refusal when TavenorG holds it, the lock file named when its
// path cannot be used.
QString YearEndLockRefusal(TLockOutcome outcome, const QString& lockPath, const QString& what);

// Periods 1..12 are the months January to December, 13..15 the three bonuses (bonus k = period - 12).
inline bool IsMonthPeriod(int period) {
    return period >= 1 && period <= December;
}

constexpr int FirstBonusPeriod = December + 1;

inline bool IsBonusPeriod(int period) {
    return period >= FirstBonusPeriod && period <= PeriodCount;
}

// The bonus k (1..3) of a bonus period, which indexes its payment month and day in the yearly file's header.
inline int BonusOfPeriod(int period) {
    return period - December;
}

// The payment month and day of the bonus of period in a yearly file's header: 0 when not set, and for a period
// that is no bonus.
int BonusMonth(const TYearFileHeader& header, int period);
int BonusDay(const TYearFileHeader& header, int period);

// The month of the open period: the period itself for 1..12, the payment month of the bonus in the yearly
// file's header for 13..15 (0 when not set), 0 while no period is open.
int OpenPeriodMonth();

// Name of the current year's yearly pay data file without its folder; the calendar year 2019 is held
// in the file of 平成31 all year round.
QString CurrentYearDataFileName(const QDate& today, const TEraInfo& todayEra);

// Creates the yearly pay data file of path, zeroing the year's header and the period records in memory, when it
// does not exist. Raises YearFileError when it cannot be written.
void CreateYearDataFile(const QString& path);

// The open period named by its era and year and its period word (PeriodWord), from CurrentSel, YearHeader,
// EraNames and Settings, with monthSeparator between them for a month and bonusSeparator for a bonus: as the
// caption names it by default, "令和8年12月分給与" or "令和1年・夏期賞与". Months May to December of 平成31,
// and a bonus paid in one of them, are shown as year 1 of the new era.
QString OpenPeriodText(const QString& monthSeparator = QString(), const QString& bonusSeparator = QStringLiteral("・"));

// Caption of the main window with a period open: title 【company period】.
QString MainWindowCaption(const QString& title);

// True when the records of the open period (CurrentSel.Period) differ from its block in the image of the
// yearly file. The bytes after the text of the string fields carry no meaning and are not compared, nor in a
// bonus period the scheduled days and hours, which the selection window only shows there. The records stay
// as they are.
bool OpenPeriodDiffersFrom(const QByteArray& yearFileImage);

// The main window's place as [Window] of the settings file keeps it.
struct TWindowPlacement {
    bool Maximized = true;
    int X = 0;
    int Y = 0;
    int Width = 640;
    int Height = 440;
};

TWindowPlacement ReadWindowPlacement(const TIniFile& ini);

// What the program's start read for the main window's first activation, so that the settings file is read once
// from the start to the period selection.
struct TPayrollStart {
    int TablesLoaded = 0;        // the required shipped tables read (0..3), which the first activation checks
    TWindowPlacement Placement;  // [Window]
    QString StoredPassword;      // [Option] ListFile: the start-up password as stored
    double HoursPerDay = 0;      // [Option] DefJikanD, for the first show of the period selection
    // The takeover of the earlier product's data is offered once the stored password has been given.
    bool TakeoverAfterPassword = false;
};
// False when the settings file could not be written; the keys after the failed one are not tried.
bool WriteWindowPlacement(TIniFile& ini, const TWindowPlacement& placement);
