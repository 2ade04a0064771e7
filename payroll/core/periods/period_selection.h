#pragma once
// Choosing a year and a period: the yearly files that the selection lists, loading a period, starting a new
// period from an earlier one (the carry-over), the reference list that offers other periods to start from,
// erasing a period, the checks of a new yearly file and the remaining paid leave of an earlier period.
// Reads and writes the process-wide records of the open period; read and write errors on a yearly file raise
// YearFileError.

#include "shared/core/entry_dates.h"
#include "shared/core/period_data.h"

#include <QString>
#include <QStringList>

class TIniFile;

// What ReadPrevPaidLeaveLeft gives when it finds nothing.
constexpr double NoPaidLeaveLeft = -999;

// The first 8 bytes in code page 932 of a yearly file name or of a list entry: era name, two digits and "年"
// ("平成31年"); they name the year in the lists.
QString YearPrefix(const QString& text);
// The era name of a yearly file name or list entry: its first 4 bytes.
QString EraOfYearPrefix(const QString& text);
// The era year of a yearly file name or list entry: the number in bytes 5 and 6.
int YearOfYearPrefix(const QString& text);

// Names of the yearly files in DataFolder in the order of the year list: era years 16..31 of EraNames[0],
// then, when the new era has a name of its own, 2..20 of EraNames[1]. The calendar year 2019 is held in
// 平成31, so no file of the new era's year 1 is listed.
QStringList ExistingYearFileNames();

// The header of the yearly file and the period headers of its twelve months.
void ReadSelectionHeaders(const QString& path, TYearFileHeader& header, Array1<TPeriodHeader, 12>& monthHeaders);

// The rounding modes of the chosen period, read again from [Option]: HasuuSik, HasuuGen, HasuuKou, and for a
// bonus period then HasuuSikS, HasuuGenS, HasuuKouS, which default to the values just read.
void ReadRoundingSettings(const TIniFile& ini, bool bonus);

// Loads the block of period from the yearly file path into the period records.
void LoadPeriodData(const QString& path, int period);

// The date check (DateRefusal) of a bonus payment date in the open year (CurrentSel): a month outside 1..12
// gives "支給月の入力に誤りがあります。", a day outside that month "支給日の入力に誤りがあります。".
TDateRefusal BonusDateRefusal(int month, int day);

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

// Erases the data of period: its flag in YearHeader (and for a bonus its payment date) is cleared, the header
// is written to the file path and the block is written empty. The period records in memory are empty
// afterwards.
void ErasePeriod(const QString& path, int period);

// The message that refuses a new yearly file of era and year, or an empty text when it can be made.
QString NewYearFileRefusal(const QString& era, int year);
