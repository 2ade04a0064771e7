#pragma once
// Taking over the data of the maker's earlier product 「Quillet4」, once, on the start that creates the data
// folder: its yearly pay data files (80 employees a period) and withholding data files become files of this
// system's 100-slot layouts holding the first 50 employees, the system log and the new-employee template are
// copied as they are, and its settings file becomes this program's settings file.
//
// The earlier product's files are only read. Each file is written whole or not at all. Nothing is shown here:
// the outcome says what failed and which employees could not be carried over, and the main window shows it.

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
    bool Ran = false;       // false: this program's settings file existed, so nothing was taken over
    QStringList Failures;   // one text per file that could not be copied or converted
    QList<TDroppedEmployee> DroppedEmployees;
    QList<TDroppedWithholdingRecord> DroppedWithholdingRecords;
};

// Converts or copies one file of the earlier product into destination, by the first eight bytes of its name:
// "システム" and "社員情報" are copied, "源泉徴収" is a withholding data file (records of the format of its
// year), anything else a yearly pay data file. A failure, and what could not be carried over, go to result.
void ConvertLegacyDataFile(const QString& source, const QString& destination, TMigrationResult& result);

// The mark in the data folder of a takeover that was offered and has not finished: made with the data folder
// (when there is no settings file yet), removed once the takeover has taken the settings file over, or was
// declined. While it is there, every start offers the takeover again.
inline const QString TakeoverPendingName = QStringLiteral("Quillet4移行中.chk");
bool TakeoverPending();

// True when this start offers the takeover: the data folder is not made yet, or a takeover offered before has
// not finished. A data folder that holds no yearly file while there is no settings file counts as not made:
// a first start that was ended (by a kill or a power cut) before its mark was written, or after the offer was
// declined but before the current year's file was made, leaves it so, and nothing has been taken over yet.
bool TakeoverToOffer();
// False when the mark cannot be written.
bool MarkTakeoverPending();
void MarkTakeoverDone();

// Runs the takeover into DataFolder and IniFilePath: nothing when the settings file IniFilePath exists and no
// takeover is pending; otherwise every "*.dat" of LegacyDataFolder() that the data folder does not hold yet,
// then the settings file, after which the takeover is done. A failed file does not stop the others.
TMigrationResult MigrateLegacyData();

// What the main window tells the user after a takeover that ran.
enum class TMigrationOutcome {
    Done,               // everything was taken over
    DoneWithOmissions,  // everything was taken over except the employees beyond 50
    Failed,             // some file could not be taken over
};

struct TMigrationReport {
    TMigrationOutcome Outcome = TMigrationOutcome::Done;
    QString Text;
};

// The final message: "｢Quillet4｣のデータを移行しました。" only when no file failed; every failure and every
// employee left out is named.
TMigrationReport MigrationReport(const TMigrationResult& result);
