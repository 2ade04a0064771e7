#pragma once
// The withholding data file of the open year: its name, the loading of a year (the December block of the pay
// data, the year totals over the fifteen periods, the file itself or its creation from the previous year's
// file), the test whether the data in memory differ from the file, and saving.
//
// Every input or output error raises YearFileError with the text to show; loading then leaves everything in
// memory as it was, and a failed save leaves the file as it was.

#include "shared/core/period_data.h"
#include "shared/core/year_file.h"
#include "yearend/core/withholding_records.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

// Full path of the open year's withholding data file, set when the pay data file is chosen.
extern QString WithholdingPath;
// The spouse rules of 平成30年分 on apply to the open year (decided from its era and year).
extern bool NewSpouseRules;

// "源泉徴収(%s%.2d年).dat" of era and eraYear in folder (which ends in a separator): the one home of the name,
// which the payroll program uses too.
QString WithholdingFileIn(const QString& folder, const QString& era, int eraYear);

// The withholding data file of a held year in the folder of the chosen pay data file (CurrentSel.Path).
QString WithholdingFilePath(const TEraYear& year);

// The withholding data file of the year before the open one, from which a new year carries over (平成31 before
// the new era's year 2).
QString PrevWithholdingFilePath();

// The size of a withholding data file of that name or path: the header and 100 records of the format that the
// name gives (IsNewWithholdingFormat).
qint64 WithholdingFileSizeOf(const QString& fileName);

// The header and the records of a withholding data file in both formats; only the array of the file's format
// comes from the file, the other one stays zero.
struct TWithholdingData {
    TWithholdingFileHeader Header;
    Array1<TWithholdingRecord, WithholdingSlotCount> Records;
    Array1<TWithholdingRecordOld, WithholdingSlotCount> RecordsOld;
};

// A zeroed set of withholding data.
std::unique_ptr<TWithholdingData> NewWithholdingData();
// Reads the file in the format given by its name.
std::unique_ptr<TWithholdingData> ReadWithholdingFile(const QString& path);
// The bytes of the file: the header and the records of the format.
QByteArray WithholdingFileImage(const TWithholdingData& data, bool newFormat);

// One employee's sums over the fifteen periods of a yearly pay data file.
struct TPayrollTotals {
    int32_t Pay = 0;              // 課税支給合計
    int32_t SocialInsurance = 0;  // 社会保険料計
    int32_t Tax = 0;              // 所得税
};

// The sums of every slot of every period block (whatever the data flags say) whose employee ID equals the
// employee's. Raises YearFileError naming the employee when a sum lies beyond what a record holds (32 bits).
TPayrollTotals SumPayrollResults(const QByteArray& yearFileImage, const TEmployeeRecord& employee);

// Items 1 支払金額, 6 社会保険料等の金額 and 7 徴収税額 from the totals, each unless its manual flag is set.
void ApplyPayrollTotals(TWithholdingRecord& record, const TPayrollTotals& totals);
void ApplyPayrollTotals(TWithholdingRecordOld& record, const TPayrollTotals& totals);

// The image of a pay data file kept for a session of calculations (an entry form from its opening to its
// closing): the file is read again only when its size, its time of last change or the file itself (a save
// replaces it) differ from what they were when it was read, as when the payroll program has saved it meanwhile.
class TPayFileImage {
public:
    // The image of the file at path. Raises YearFileError, and then keeps nothing.
    const QByteArray& Of(const QString& path);
    // Forgets the image: the next use reads the file.
    void Clear();

private:
    // What the file system says of the file; all zero when it cannot be looked at.
    struct TFileStamp {
        qint64 Size = 0;
        qint64 ModifiedNs = 0;
        quint64 Inode = 0;
        bool operator==(const TFileStamp&) const = default;
    };
    static TFileStamp StampOf(const QString& path);

    QString path_;
    TFileStamp stamp_;
    QByteArray image_;
};

// The year totals of the December employee in slot from the open pay data file (CurrentSel.Path, through the
// session's image) into WithholdingRecords [slot], or into WithholdingRecordsOld [slot]. Raises YearFileError.
void TotalPayrollResults(int slot, TPayFileImage& payFile);
void TotalPayrollResultsOld(int slot, TPayFileImage& payFile);

// A previous year's 500-byte record as a current 1500-byte record: the person's data, dependants, insurance
// and loan figures carry over; items 1-4 and 7, the 摘要 lines, the manual flags and the status start empty.
TWithholdingRecord ConvertOldWithholdingRecord(const TWithholdingRecordOld& old);

// Loads the year named by CurrentSel (WithholdingPath set): YearHeader and the December block into the period
// records, and the withholding data, from WithholdingPath when it exists, else carried over from the previous
// year's file, else fresh. Sets NewSpouseRules. False, with nothing changed, when December has no data.
bool LoadYearRecords();

// True when the data in memory hold something of the user's that the file WithholdingPath does not: the header
// or a record of the year's format differs both from what the year was loaded from or last saved as (something
// was entered or computed since) and from the file as it is now. A missing file counts as all zero, a damaged
// one (DamagedFileError) as differing. Raises YearFileError when the file cannot be read.
bool WithholdingDataChanged();

// Writes WithholdingHeader and the records of the year's format to WithholdingPath, replacing the file whole,
// a damaged one too: the save asks first (WithholdingFileChangeOnDisk).
void SaveWithholdingFile();

// How the file WithholdingPath differs from what the open year was loaded from or last saved as. The payroll
// program's restore and takeover refuse while the year-end program runs on their settings folder, but the file
// can still change outside it: a copy put back by hand, a folder shared with another computer, a damaged disk.
struct TWithholdingFileChange {
    enum TKind { Unchanged, Created, Changed, Removed, Damaged };
    TKind Kind = Unchanged;
    bool Header = false;  // the company address or telephone number
    QList<int> Slots;     // the slots whose records differ, in slot order
    QString Damage;       // Damaged: the file and what is wrong with it
};

// The change since the year was loaded or last saved; a missing file counts as all zero. Raises YearFileError
// when the file cannot be read.
TWithholdingFileChange WithholdingFileChangeOnDisk();

// What changed, for the question before a save: the file and how it changed, then the company information and
// the employees (slot and name, at most five, then how many more) whose data differ; for a damaged file what
// is wrong with it.
QString WithholdingFileChangeText(const TWithholdingFileChange& change);
