#pragma once
// Choosing a year and a period: the yearly files that the selection lists, the yearly file on show, loading a
// period, starting a new period from an earlier one (the carry-over), the reference list that offers other
// periods to start from, erasing a period, the checks of a new yearly file and the remaining paid leave of an
// earlier period. The yearly file on show is the selection's own until a period is opened (OpenPeriod), which
// sets the process-wide records of the open period; read and write errors on a yearly file raise YearFileError.

#include "shared/core/entry_dates.h"
#include "shared/core/period_data.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TIniFile;

// What ReadPrevPaidLeaveLeft gives when it finds nothing.
constexpr double NoPaidLeaveLeft = -999;

// The years of the yearly files in DataFolder in the order of the year list: era years 16..31 of EraNames[0],
// then, when the new era has a name of its own, 2..20 of EraNames[1]. The calendar year 2019 is held in
// 平成31, so no file of the new era's year 1 is listed.
QList<TEraYear> ExistingYears();
// The full name of the newest of those files, the last of the list; empty when there is none.
QString NewestYearFilePath();

// The period that the list opens on: the open period, or today's month before the first choice of the run.
int PeriodOnShow(int openPeriod, const QDate& today);

// The yearly file that the selection shows: which periods hold data and the bonuses' payment dates (its header),
// and the scheduled days and hours of its months (their period headers).
struct TYearOnShow {
    QString Path{};
    TYearFileHeader Header{};
    Array1<TPeriodHeader, 12> MonthHeaders{};
};

// The yearly file path as the selection shows it.
TYearOnShow ReadYearOnShow(const QString& path);

// [Option] DefJikanD, the hours per day that the settings window keeps for the period selection; 0 when missing.
double ReadHoursPerDay(const TIniFile& ini);

// The rounding modes of both kinds of period read again from [Option] (LoadRoundingModes), as after the settings
// window wrote them; those of a month or of a bonus period are put in force.
void ReadRoundingSettings(const TIniFile& ini, bool bonus);

// Loads the block of period from the yearly file path into the period records.
void LoadPeriodData(const QString& path, int period);

// The date check (DateRefusal) of a bonus payment date in the held year: a month outside 1..12 gives
// "支給月の入力に誤りがあります。", a day outside that month "支給日の入力に誤りがあります。".
TDateRefusal BonusDateRefusal(const TEraYear& held, int month, int day);

// What the clerk chose in the selection window, as shown and typed.
struct TClerkChoice {
    int Period = 0;      // the chosen line of the list, 1..15
    QString Days{};      // the scheduled days and hours of a month
    QString Hours{};
    QString BonusMonth{};  // the payment date of a bonus
    QString BonusDay{};
};

// The entry field that a refused choice sends the cursor back to.
enum class TChoiceField { None, Days, BonusMonth, BonusDay };

// The period to open, or why the choice is refused.
struct TPeriodToOpen {
    QString Refusal;  // the error to show; empty when the period can be opened
    TChoiceField Field = TChoiceField::None;
    TCurrentSelection Selection;  // path, era, era year and period
    // The header of the yearly file as shown, with a bonus period's payment date: the open year's header once
    // the period is opened. The period holds saved data and is loaded when its HasData is set; otherwise it
    // starts from an earlier one.
    TYearFileHeader Header{};
    // The period header's scheduled days and hours; a bonus period takes those of the month shown last, which
    // never count as a change there.
    int ScheduledDays = 0;
    double ScheduledHours = 0;
};

// Checks the choice against the yearly file on show and works out the period to open: a month needs its
// scheduled days and hours (label 1 of the item labels + "と時間を入力して下さい。"), a bonus a payment date of
// its year (BonusDateRefusal); the file's name gives the era and the era year. Raises EConvertError for a field
// that holds no number.
TPeriodToOpen ChoosePeriod(const TYearOnShow& year, const TClerkChoice& choice);

// Opens the chosen period: CurrentSel, YearHeader (with a bonus period's payment date, for the next save) and the
// rounding modes of the period's kind take the answer; a period with data is loaded, a new one starts from an
// earlier one (StartNewPeriod). When nothing came over, chooseReference(NewerDataExists) lets the clerk choose
// a period to start from and returns false when none was chosen. The scheduled days and hours go into the
// period header, and a new month sets up its employees (SetUpNewMonth). True when the common settings must
// open once the period is shown: it started without company data. Read errors raise YearFileError.
bool OpenPeriod(const TPeriodToOpen& period, const std::function<bool(bool newerDataExists)>& chooseReference);

// Where a new period takes its company data and employees from: Block 0 = nowhere.
struct TCarryOverSource {
    QString Path;
    int Block = 0;
    bool HoldsData = false;  // the block has been saved (its HasData is set)
};

// The source of a new period, by CurrentSel and YearHeader: January from December of the previous year's file
// when it exists; a bonus from the latest month of the open year that holds data, else, when the bonus is
// paid in January, from the previous year's December when that holds data; months 2..12 from the month
// before, whether or not it holds data.
TCarryOverSource ChooseCarryOverSource(int period);

struct TNewPeriodStart {
    bool NeedsReference = false;   // nothing came over: the user chooses a period to start from
    bool NewerDataExists = false;  // a month from the chosen one on already holds data
};

// Starts period, which holds no data, from its carry-over source: the period header and the employees
// (remarks emptied) come over, attendance and amounts start empty. Something came over when the source holds
// company data or has been saved (a user who never entered the company data still has the employees of the
// month before). When a month after it already holds data, nothing comes over, since the user is entering an
// earlier month after later ones.
TNewPeriodStart StartNewPeriod(int period);

// A new month: monthly-paid employees start with the scheduled days and hours as days and hours worked, and
// every employee with the paid leave left from the month before.
void SetUpNewMonth(int period);

// The remaining paid-leave days of the employee id in the block of month (1..12) of the open yearly file;
// month 0 or less is December of the previous year's file. NoPaidLeaveLeft when id is empty, the file does
// not exist or no slot of that block holds id (the first slot that does counts).
double ReadPrevPaidLeaveLeft(int month, const QString& id);

// The entries of the reference list, "平成31年 5月分給与", for every month that holds data in the listed
// yearly files, in year order and then month order.
QStringList ReferenceEntries();

// The entry to offer first: the last entry of the open year (era and year) whose month is not after period,
// else the last entry.
int ReferencePreselection(const QStringList& entries, const QString& era, int year, int period);

// Loads the period header and the employees (remarks emptied) of the month an entry names; attendance and
// amounts are emptied. True when that month has company data.
bool LoadReferenceEntry(const QString& entry);

// Erases the data of period from the yearly file on show: its flag (and for a bonus its payment date) is cleared
// in the header, which is written to the file with the block emptied; then the year on show follows the file (a
// month's scheduled days and hours read 0) and the period records in memory are empty. A failed write changes
// nothing.
void ErasePeriod(TYearOnShow& year, int period);

// The message that refuses a new yearly file of era and year, or an empty text when it can be made.
QString NewYearFileRefusal(const QString& era, int year);
