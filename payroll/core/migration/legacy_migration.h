#pragma once
// Taking over the data of the maker's earlier product 「Quillet4」, offered on the start that creates the data
// folder: its yearly pay data files (80 employees a period) and withholding data files become files of this
// system's 100-slot layouts holding the first 50 employees, the system log and the new-employee template are
// copied as they are, and its settings file becomes this program's settings file.
//
// The earlier product's files are only read. Each file is written whole or not at all; a damaged one is named
// and left out, as a restore leaves one out. Nothing of this program is replaced: a data file that holds data,
// or a settings file that holds settings made here, stays as it is. A takeover that could not write a file is
// finished later, from where it stopped. Nothing is shown here: the outcome says what was left out or failed,
// and the program's start shows it.

#include <QList>
#include <QString>
#include <QStringList>

// The earlier product's period block: header, then 80 employees in each of the four arrays.
constexpr int LegacySlotCount = 80;
constexpr int LegacyPeriodBlockSize = 95120;
constexpr int LegacyYearFileSize = 128 + 15 * LegacyPeriodBlockSize;

// Byte offset of the block of the 0-based period index n in an earlier yearly pay data file.
int LegacyPeriodOffset(int n);

// The earlier product's folders on this host: the user's home folder stands for the drive of the program.
QString LegacyDataFolder();        // ".../Korvane/Quillet4/Data/"
QString LegacySettingsFilePath();  // ".../Korvane/Quillet4/QuilletPrint.ini"

// An employee of a yearly file whose slot lay beyond this system's 50 in some periods.
struct TDroppedEmployee {
    QString FileName;    // the yearly file, without its folder
    QString Code;
    QString Name;
    QList<int> Periods;  // 1..15, ascending
};

// A withholding record beyond slot 50 that held data.
struct TDroppedWithholdingRecord {
    QString FileName;  // the withholding file, without its folder
    int Slot = 0;      // 51..80
    QString Kana;      // フリガナ of the record, may be empty
};

struct TMigrationResult {
    bool FoundNothing = false;    // the earlier product left no data file and no settings file: nothing was done
    QStringList Failures;         // one text per file that could not be read or written: the takeover goes on later
    QStringList Damaged;          // one line per damaged file of the earlier product, left out, with the reason
    QStringList Kept;             // the data files of this program that were not replaced (paths)
    bool SettingsKept = false;    // the settings file holds settings made in this program and was not replaced
    bool SettingsTakenOver = false;  // the settings file was replaced by the earlier product's
    QList<TDroppedEmployee> DroppedEmployees;
    QList<TDroppedWithholdingRecord> DroppedWithholdingRecords;
};

// Converts or copies one file of the earlier product into destination, by the first eight bytes of its name:
// "システム" and "社員情報" are copied, "源泉徴収" is a withholding data file (records of the format of its
// year), anything else a yearly pay data file, which must pass the check of a restore (YearFileFault) once
// converted. True when destination was written; a damaged file (Damaged) or one that could not be read or
// written (Failures), and what could not be carried over, go to result.
bool ConvertLegacyDataFile(const QString& source, const QString& destination, TMigrationResult& result);

// The mark in the data folder of a takeover that was offered and has not finished: made with the data folder,
// it lists the files taken over so far, one name a line, and is removed once the takeover has finished, found
// nothing to take over, or was declined. While it is there, every start offers the takeover again.
inline const QString TakeoverPendingName = QStringLiteral("Quillet4移行中.chk");
bool TakeoverPending();

// True when this start offers the takeover: the data folder is not made yet, or a takeover offered before has
// not finished. A data folder that holds no yearly file while there is no settings file counts as not made:
// a first start that was ended (by a kill or a power cut) before its mark was written, or after the offer was
// declined but before the current year's file was made, leaves it so, and nothing has been taken over yet.
bool TakeoverToOffer();
// Makes the mark of a takeover offered, listing no file, unless it is there; false when it cannot be written.
bool MarkTakeoverPending();
void MarkTakeoverDone();

// Runs the takeover into DataFolder and IniFilePath. When the earlier product left nothing in its folders the
// takeover ends at once (FoundNothing). Otherwise, of the files that the mark does not list as taken over
// already: every "*.dat" of LegacyDataFolder() is converted, unless the data folder holds a file of its name with
// data in it (an empty yearly file, as a start makes one, holds none); then the settings file is copied under
// the lock of the settings file's writers, unless this program's holds settings made here (a key outside
// [Window], where every close writes the window placement). Each file taken over is added to the mark's list.
// The takeover is finished, and its mark removed, when no file failed.
TMigrationResult MigrateLegacyData();

// What the start tells the user after a takeover that ran.
enum class TMigrationOutcome {
    Done,               // everything was taken over
    DoneWithOmissions,  // finished, with files, settings or employees beyond 50 left out
    Failed,             // some file could not be taken over: the takeover is offered again
    NothingFound,       // the earlier product left nothing to take over
};

struct TMigrationReport {
    TMigrationOutcome Outcome = TMigrationOutcome::Done;
    QString Text;
};

// The final message: "｢Quillet4｣のデータを移行しました。" only when no file failed; every failure, every file
// left out and every employee left out is named.
TMigrationReport MigrationReport(const TMigrationResult& result);
