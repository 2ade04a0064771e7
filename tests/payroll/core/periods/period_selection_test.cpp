// Choosing a year and a period without the window: the listed yearly files, where a new period starts from,
// the carry-over itself, the remaining paid leave of an earlier period, the reference list, erasing a period
// and the checks of a new yearly file.

#include "payroll/core/periods/period_selection.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "platform/core/ini_file.h"
#include "shared/core/entry.h"
#include "shared/core/year_file.h"

#include "common/test_files.h"
#include "payroll/support/year_file_support.h"
#include "shared/core/program_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Fills the slot's id and pay type and marks it used with Status 1. In fillMonth, pay type 1 is
// the monthly-paid employee and 3 the hourly one.
void setEmployee(int slot, const char* id, int payType) {
    Employees[slot].Id.setText(QString::fromUtf8(id));
    Employees[slot].PayType = static_cast<uint8_t>(payType);
    Employees[slot].Status = 1;
}

// A month of 有限会社テスト: 山田 (monthly pay, 5.5 days of paid leave left) and 佐藤 (hourly pay).
void fillMonth(const char* company, int scheduledDays) {
    // The scheduled hours are eight per scheduled day, so 21 days give 168 hours.
    PeriodHeader.CompanyName.setText(QString::fromUtf8(company));
    PeriodHeader.ScheduledDays = scheduledDays;
    PeriodHeader.ScheduledHours = scheduledDays * 8.0;
    PeriodHeader.HealthRate = 9.98;
    setEmployee(1, "200401_090000", 1);
    Employees[1].Name.setText(QStringLiteral("山田太郎"));
    Employees[1].BasicPay = 300000;
    Employees[1].FixedAllowance[2] = 15000;
    // Remarks, attendance and amounts are filled so that later tests can show that a new period
    // empties them while the employee's pay data carry over.
    Employees[1].Remarks.setText(QStringLiteral("4月の昇給分を含む"));
    Attendance[1].Value[atWorkDays] = scheduledDays;
    // The 5.5 days left are what the tests expect a following month, or next January, to take
    // over.
    Attendance[1].Value[atPaidLeaveLeft] = 5.5;
    Payments[1].Amount[psBasicPay] = 300000;
    setEmployee(2, "200401_090500", 3);
    Employees[2].Name.setText(QStringLiteral("佐藤花子"));
    Employees[2].BasicPay = 1200;
    Employees[2].Remarks.setText(QStringLiteral("扶養控除申告書 未提出"));
    Attendance[2].Value[atWorkedHours] = 80;
    Deductions[2].Amount[dsIncomeTax] = 1500;
}

class PeriodSelectionTest : public ::testing::Test {
protected:
    // The program data live in globals shared by every test, so each test resets the settings, the
    // year header and the period records, and gets its own temporary home folder for the ini file.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        IniFilePath = home_.path() + QStringLiteral("/Tavenor.ini");
        SetUpProgramData();
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        Settings = TCommonSettings();
        // Zeroing clears every HasData flag and bonus date of the open year.
        std::memset(&YearHeader, 0, sizeof YearHeader);
        ClearPeriodRecords();
        // Every test starts with 令和07 open.
        open("令和", 7);
    }

    // Makes the yearly file of era and year the open one.
    static void open(const char* era, int year) {
        // Only the selection's path, era and year change; CurrentSel.Period keeps whatever it
        // held.
        CurrentSel.Path = yearFile(era, year);
        CurrentSel.Era = QString::fromUtf8(era);
        CurrentSel.Year = year;
        // An empty yearly file is created when none exists, so the header load below always has a
        // file to read.
        if (!QFile::exists(CurrentSel.Path)) CreateYearDataImage(CurrentSel.Path);
        LoadYearHeader(ReadYearFileImage(CurrentSel.Path), YearHeader);
    }

    QTemporaryDir home_;
};

}  // namespace

TEST_F(PeriodSelectionTest, YearListHolds2019OnceAndNeverTheNewErasFirstYear) {
    // With 令和07 from SetUp there are six files, but only two are expected. 令和1 is the same
    // calendar year as 平成31 and is listed once, under 平成31.
    const std::pair<const char*, int> files[] = {{"令和", 1}, {"平成", 31}, {"平成", 15}, {"平成", 10}, {"令和", 21}};
    for (const auto& [era, year] : files) {
        CreateYearDataImage(yearFile(era, year));
    }
    EXPECT_EQ(ExistingYears(), (QList<TEraYear>{{"平成", 31}, {"令和", 7}}));

    // Before the new era had a name of its own, only the years of the first era are looked for.
    SetUpProgramData({QDate(2018, 12, 31), QString(), QString()});
    EXPECT_EQ(ExistingYears(), (QList<TEraYear>{{"平成", 31}}));
}

// An empty refusal means the date is accepted. Months outside 1 to 12 get the month message. Days
// are checked against the real calendar: 6/31 fails, and 2/29 passes only in 2024 (令和6) and 2016
// (平成28).
TEST_F(PeriodSelectionTest, BonusDateMustBeADayOfTheOpenYear) {
    const QString badMonth = QStringLiteral("支給月の入力に誤りがあります。");
    const QString badDay = QStringLiteral("支給日の入力に誤りがあります。");
    const struct {
        const char* era;
        int year, month, day;
        QString refusal;
    } cases[] = {
        {"令和", 7, 7, 10, QString()},   {"令和", 7, 12, 31, QString()}, {"令和", 7, 14, 10, badMonth},
        {"令和", 7, 0, 10, badMonth},    {"令和", 7, -1, 10, badMonth},  {"令和", 7, 6, 0, badDay},
        {"令和", 7, 6, 31, badDay},      {"令和", 7, 2, 29, badDay},     {"令和", 6, 2, 29, QString()},  // 2024
        {"平成", 31, 2, 29, badDay},     {"平成", 28, 2, 29, QString()},                                  // 2016
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BonusDateRefusal({QString::fromUtf8(c.era), c.year}, c.month, c.day).Message, c.refusal)
            << c.era << c.year << " " << c.month << "/" << c.day;
    }
}

// The choice is checked and answered from the file on show, whatever period is open: the era and year come from
// the file's name, and nothing of the open period changes until the answer is applied.
TEST_F(PeriodSelectionTest, ChoosingAPeriodChecksTheFieldsAndAnswersFromTheFileOnShow) {
    // The empty lambda saves period 5 of 平成31 with whatever is in memory; the point is that the
    // file's header then has HasData[5] set.
    savePeriod(yearFile("平成", 31), 5, [] {});
    const TYearOnShow heisei31 = ReadYearOnShow(yearFile("平成", 31));
    const TYearOnShow reiwa7 = ReadYearOnShow(CurrentSel.Path);
    // This is set on the global header after both snapshots were read, so the later checks can
    // tell which header an answer came from.
    YearHeader.HasData[7] = true;  // the open year's header: another file's
    const QString daysAndHours = QStringLiteral("所定労働日数と時間を入力して下さい。");
    const struct {
        const char* what;
        const TYearOnShow& year;
        TClerkChoice choice;
        QString refusal;
        TChoiceField field;
    } refused[] = {
        {"month without days", reiwa7, {4, QStringLiteral(" 0"), QStringLiteral("160:00")}, daysAndHours, TChoiceField::Days},
        {"month without hours", reiwa7, {4, QStringLiteral("20"), QStringLiteral("0:00")}, daysAndHours, TChoiceField::Days},
        {"bonus in month 13", reiwa7, {13, {}, {}, QStringLiteral("13"), QStringLiteral("10")},
         QStringLiteral("支給月の入力に誤りがあります。"), TChoiceField::BonusMonth},
        // 2019, held as 平成31, has no 29 February, whatever year is open.
        {"bonus on a day its year lacks", heisei31, {14, {}, {}, QStringLiteral(" 2"), QStringLiteral("29")},
         QStringLiteral("支給日の入力に誤りがあります。"), TChoiceField::BonusDay},
    };
    // Kept to prove below that ChoosePeriod leaves the open selection as it was.
    const TCurrentSelection open = CurrentSel;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const TPeriodToOpen to = ChoosePeriod(c.year, c.choice);
        EXPECT_EQ(to.Refusal, c.refusal);
        EXPECT_EQ(to.Field, c.field);
    }

    // Hours are typed as h:mm, so "157:30" becomes 157.5.
    const TPeriodToOpen month = ChoosePeriod(heisei31, {5, QStringLiteral("20"), QStringLiteral("157:30")});
    EXPECT_TRUE(month.Refusal.isEmpty());
    EXPECT_EQ(month.Selection.Path, heisei31.Path);
    EXPECT_EQ(month.Selection.Era, QStringLiteral("平成"));
    EXPECT_EQ(month.Selection.Year, 31);
    EXPECT_EQ(month.Selection.Period, 5);
    EXPECT_EQ(month.ScheduledDays, 20);
    EXPECT_DOUBLE_EQ(month.ScheduledHours, 157.5);
    EXPECT_TRUE(month.Header.HasData[5]);   // saved: loaded
    EXPECT_FALSE(month.Header.HasData[7]);  // the file's header, not the open year's

    // Period 15 keeps its date in slot 3 of BonusMonth and BonusDay; the other tests show 13 in
    // slot 1 and 14 in slot 2.
    const TPeriodToOpen bonus = ChoosePeriod(reiwa7, {15, QStringLiteral("20"), QStringLiteral("160:00"),
                                                      QStringLiteral("12"), QStringLiteral("25")});
    EXPECT_TRUE(bonus.Refusal.isEmpty());
    EXPECT_EQ(bonus.Header.BonusMonth[3], 12);
    EXPECT_EQ(bonus.Header.BonusDay[3], 25);
    EXPECT_EQ(bonus.ScheduledDays, 20);  // the month shown last
    EXPECT_FALSE(bonus.Header.HasData[15]);

    EXPECT_EQ(CurrentSel.Path, open.Path);
    EXPECT_EQ(CurrentSel.Period, open.Period);
    EXPECT_EQ(YearHeader.BonusMonth[3], 0);
    EXPECT_TRUE(YearHeader.HasData[7]);
    // Unparsable digits are not turned into a refusal; the conversion error propagates to the
    // caller.
    EXPECT_THROW(ChoosePeriod(reiwa7, {4, QStringLiteral("2x"), QStringLiteral("160:00")}), EConvertError);
}

// Opening applies the answer: the open data, a bonus period's date, the rounding modes of its kind, and whether
// the common settings must open after the period is shown.
TEST_F(PeriodSelectionTest, OpeningAPeriodAppliesTheAnswerAndSaysWhenTheSettingsOpen) {
    // 令和07 gets March and September saved; 令和05 gets only July, saved with an empty company name.
    const QString withCompany = CurrentSel.Path;  // 令和07: March and September hold the company data
    savePeriod(withCompany, 3, [] { fillMonth("有限会社テスト", 21); });
    savePeriod(withCompany, 9, [] { fillMonth("有限会社テスト", 21); });
    const QString withoutCompany = yearFile("令和", 5);  // July saved before the company data were entered
    CreateYearDataImage(withoutCompany);
    savePeriod(withoutCompany, 7, [] { fillMonth("", 20); });
    // OpenPeriod copies the triple of the period's kind into HasuuSik and HasuuGen, as the checks
    // below show: 1 and 0 for months, 2 and 2 for bonuses.
    Settings.MonthRounding = {1, 0, 0};
    Settings.BonusRounding = {2, 2, 0};
    const struct {
        const char* what;
        QString path;
        int period;
        bool referenceAsked;
        bool referenceChosen;
        bool openSettings;
    } cases[] = {
        {"saved month", withCompany, 3, false, false, false},
        {"October from September", withCompany, 10, false, false, false},
        {"bonus from the latest month", withCompany, 13, false, false, false},
        {"April before a saved September, a reference chosen", withCompany, 4, true, true, false},
        {"April before a saved September, no reference", withCompany, 4, true, false, true},
        {"August from a July without company data", withoutCompany, 8, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts as if a different year had been open, so any HasData[9] seen afterwards
        // must come from the chosen file.
        std::memset(&YearHeader, 0, sizeof YearHeader);  // the year open before: another file's
        // The bonus month and day are passed for every case; only the bonus period uses them.
        const TPeriodToOpen to = ChoosePeriod(ReadYearOnShow(c.path), {c.period, QStringLiteral("19"), QStringLiteral("152:00"),
                                                                       QStringLiteral("7"), QStringLiteral("10")});
        ASSERT_TRUE(to.Refusal.isEmpty());
        bool asked = false;
        bool newer = false;
        // The callback stands in for the reference question. Its return value says whether a
        // reference was chosen. When none is chosen for an April that needs one, OpenPeriod
        // answers true so that the settings open. An August that carries over a July without
        // company data gets the same answer.
        const bool openSettings = OpenPeriod(to, [&](bool newerDataExists) {
            asked = true;
            newer = newerDataExists;
            return c.referenceChosen;
        });
        EXPECT_EQ(asked, c.referenceAsked);
        EXPECT_EQ(newer, c.referenceAsked);  // asked here only because later months hold data
        EXPECT_EQ(openSettings, c.openSettings);
        EXPECT_EQ(CurrentSel.Path, c.path);
        EXPECT_EQ(CurrentSel.Era, QStringLiteral("令和"));
        EXPECT_EQ(CurrentSel.Year, c.path == withCompany ? 7 : 5);
        EXPECT_EQ(CurrentSel.Period, c.period);
        EXPECT_EQ(PeriodHeader.ScheduledDays, 19);
        EXPECT_EQ(Settings.HasuuSik, IsBonusPeriod(c.period) ? 2 : 1);
        EXPECT_EQ(Settings.HasuuGen, IsBonusPeriod(c.period) ? 2 : 0);
        EXPECT_EQ(YearHeader.HasData[9], c.path == withCompany);  // the open year's header is the file's
        if (IsBonusPeriod(c.period)) {
            // Bonus period 13 stores its date in slot 1, and only in memory, where the next save
            // picks it up.
            EXPECT_EQ(YearHeader.BonusMonth[1], 7);  // in memory, for the next save
            EXPECT_EQ(YearHeader.BonusDay[1], 10);
        }
    }
}

TEST_F(PeriodSelectionTest, CarryOverSourceOfEachKindOfPeriod) {
    const QString open = CurrentSel.Path;
    const QString previous = yearFile("令和", 6);
    struct Case {
        const char* what;
        int period;
        std::function<void()> arrange;
        QString path;
        int block;
        bool holdsData;
    };
    // A plain January names last year's file whenever that file exists, even with December
    // unsaved. A January bonus yields no source unless December is saved. A month always names the
    // month before in the open file, and HoldsData follows that month's flag.
    const Case cases[] = {
        {"January without last year", 1, [] {}, QString(), 0, false},
        {"January from last December", 1, [&] { CreateYearDataImage(previous); }, previous, 12, false},
        {"January from last December, saved", 1, [&] { savePeriod(previous, 12, [] {}); }, previous, 12, true},
        {"a month from the month before, saved or not", 7, [] {}, open, 6, false},
        {"a month from the month before, saved", 7, [] { YearHeader.HasData[6] = true; }, open, 6, true},
        {"a bonus from the latest saved month", 13, [] { YearHeader.HasData[3] = YearHeader.HasData[6] = true; }, open, 6,
         true},
        {"a bonus paid in December without months", 14, [] { YearHeader.BonusMonth[2] = 12; }, QString(), 0, false},
        {"a January bonus without last December's data", 15,
         [&] {
             CreateYearDataImage(previous);
             YearHeader.BonusMonth[3] = 1;
         },
         QString(), 0, false},
        {"a January bonus from last December", 15,
         [&] {
             savePeriod(previous, 12, [] {});
             YearHeader.BonusMonth[3] = 1;
         },
         previous, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous year's file and the header are reset before each case, so every arrangement
        // starts from nothing.
        QFile::remove(previous);
        std::memset(&YearHeader, 0, sizeof YearHeader);
        c.arrange();
        const TCarryOverSource source = ChooseCarryOverSource(c.period);
        EXPECT_EQ(source.Block, c.block);
        EXPECT_EQ(source.Path, c.path);
        EXPECT_EQ(source.HoldsData, c.holdsData);
    }
}

TEST_F(PeriodSelectionTest, NewMonthCarriesEmployeesAndFixedAmountsEmptiesRemarksAndTakesTheScheduledTime) {
    savePeriod(CurrentSel.Path, 4, [] { fillMonth("有限会社テスト", 21); });
    // The header is reloaded so the open year's flags show April as saved.
    LoadYearHeader(ReadYearFileImage(CurrentSel.Path), YearHeader);
    Attendance[1].Value[atWorkDays] = 99;  // whatever was open before

    // May follows a saved April with no later data, so the header and employees come over and no
    // reference is needed. Remarks, attendance, payments and deductions are emptied.
    const TNewPeriodStart start = StartNewPeriod(5);
    EXPECT_FALSE(start.NeedsReference);
    EXPECT_FALSE(start.NewerDataExists);
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("有限会社テスト"));
    EXPECT_DOUBLE_EQ(PeriodHeader.HealthRate, 9.98);
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("山田太郎"));
    EXPECT_EQ(Employees[1].BasicPay, 300000);
    EXPECT_EQ(Employees[1].FixedAllowance[2], 15000);
    EXPECT_EQ(Employees[2].BasicPay, 1200);
    for (int slot : {1, 2}) EXPECT_TRUE(Employees[slot].Remarks.isEmpty());
    for (int slot : {1, 2}) {
        for (double value : Attendance[slot].Value) EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(Payments[1].Amount[psBasicPay], 0);
    EXPECT_EQ(Deductions[2].Amount[dsIncomeTax], 0);

    PeriodHeader.ScheduledDays = 20;
    PeriodHeader.ScheduledHours = 157.5;
    // SetUpNewMonth gives the monthly-paid employee the scheduled days and hours as worked. Paid
    // leave left is read from April by id. The hourly employee had none in April, so 0 comes over.
    SetUpNewMonth(5);
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 20);        // monthly pay: the scheduled days worked
    EXPECT_EQ(Attendance[1].Value[atWorkedHours], 157.5);
    EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 5.5);  // left over from April
    EXPECT_EQ(Attendance[2].Value[atWorkDays], 0);         // hourly pay enters what was worked
    EXPECT_EQ(Attendance[2].Value[atWorkedHours], 0);
    EXPECT_EQ(Attendance[2].Value[atPaidLeaveLeft], 0);
    EXPECT_EQ(Attendance[3].Value[atPaidLeaveLeft], 0);    // a free slot finds nothing
}

TEST_F(PeriodSelectionTest, AnEarlierMonthEnteredAfterLaterOnesTakesNothingOver) {
    savePeriod(CurrentSel.Path, 4, [] { fillMonth("有限会社テスト", 21); });
    savePeriod(CurrentSel.Path, 6, [] { fillMonth("有限会社テスト", 22); });
    LoadYearHeader(ReadYearFileImage(CurrentSel.Path), YearHeader);

    // June being saved makes May earlier than saved data. Nothing is carried over and memory stays
    // empty; a reference is needed instead.
    const TNewPeriodStart start = StartNewPeriod(5);
    EXPECT_TRUE(start.NeedsReference);
    EXPECT_TRUE(start.NewerDataExists);
    EXPECT_TRUE(PeriodHeader.CompanyName.isEmpty());
    EXPECT_TRUE(Employees[1].Id.isEmpty());

    // A bonus takes the latest month whatever months are saved.
    const TNewPeriodStart bonus = StartNewPeriod(13);
    EXPECT_FALSE(bonus.NeedsReference);
    EXPECT_EQ(PeriodHeader.ScheduledDays, 22);
}

TEST_F(PeriodSelectionTest, JanuaryStartsFromLastDecemberWithItsPaidLeave) {
    // 令和02 is 2020, so its previous year is held in the 平成31 file, not 令和01.
    open("令和", 2);
    savePeriod(yearFile("平成", 31), 12, [] { fillMonth("株式会社令和", 20); });  // 2019 is held as 平成31

    const TNewPeriodStart start = StartNewPeriod(1);
    EXPECT_FALSE(start.NeedsReference);
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("株式会社令和"));
    PeriodHeader.ScheduledDays = 19;
    PeriodHeader.ScheduledHours = 152;
    SetUpNewMonth(1);
    EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 5.5);
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 19);
}

// A saved month carries its employees over even when the company data were never entered; nothing comes over
// from a block never saved, nor when later months hold data.
TEST_F(PeriodSelectionTest, ASavedMonthWithoutCompanyDataCarriesOver) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int period;
        bool needsReference;
        bool newerDataExists;
    };
    // After saving, the header is reloaded from the open file even when the save went to last
    // year's file.
    const auto saveWithoutCompany = [](const QString& path, int period) {
        savePeriod(path, period, [] { fillMonth("", 20); });
        LoadYearHeader(ReadYearFileImage(CurrentSel.Path), YearHeader);
    };
    // The cases share state and run in order. April, saved in the second case, is what makes the
    // fourth case see newer data, while June stays unsaved for the third.
    const Case cases[] = {
        {"January from last December", [&] { saveWithoutCompany(yearFile("令和", 6), 12); }, 1, false, false},
        {"May from April", [&] { saveWithoutCompany(CurrentSel.Path, 4); }, 5, false, false},
        {"July after a June never saved", [] {}, 7, true, false},
        {"March after February, before a saved April", [&] { saveWithoutCompany(CurrentSel.Path, 2); }, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const TNewPeriodStart start = StartNewPeriod(c.period);
        EXPECT_EQ(start.NeedsReference, c.needsReference);
        EXPECT_EQ(start.NewerDataExists, c.newerDataExists);
        EXPECT_TRUE(PeriodHeader.CompanyName.isEmpty());
        // Employees come over exactly when no reference is needed.
        EXPECT_EQ(Employees[1].Name.isEmpty(), c.needsReference);
    }
}

TEST_F(PeriodSelectionTest, PaidLeaveLeftIsLookedUpByIdInTheRightBlock) {
    // Block 3 holds A with 3 and B twice. The lookup is expected to take the first B, with 7.5,
    // not the later one with 1.
    savePeriod(CurrentSel.Path, 3, [] {
        setEmployee(1, "A", 1);
        Attendance[1].Value[atPaidLeaveLeft] = 3;
        setEmployee(2, "B", 1);
        Attendance[2].Value[atPaidLeaveLeft] = 7.5;
        setEmployee(3, "B", 1);  // only the first slot of an id counts
        Attendance[3].Value[atPaidLeaveLeft] = 1;
    });
    savePeriod(yearFile("令和", 6), 12, [] {
        setEmployee(4, "B", 1);
        Attendance[4].Value[atPaidLeaveLeft] = 12;
    });
    EXPECT_EQ(ReadPrevPaidLeaveLeft(3, QStringLiteral("B")), 7.5);
    EXPECT_EQ(ReadPrevPaidLeaveLeft(3, QStringLiteral("A")), 3);
    // Blocks 0 and -1 both read December of the previous year's file, where B has 12.
    EXPECT_EQ(ReadPrevPaidLeaveLeft(0, QStringLiteral("B")), 12);
    EXPECT_EQ(ReadPrevPaidLeaveLeft(-1, QStringLiteral("B")), 12);
    // A missing id, a block without the employee, an empty id and a missing previous-year file all
    // give NoPaidLeaveLeft.
    EXPECT_EQ(ReadPrevPaidLeaveLeft(3, QStringLiteral("C")), NoPaidLeaveLeft);
    EXPECT_EQ(ReadPrevPaidLeaveLeft(4, QStringLiteral("A")), NoPaidLeaveLeft);  // a block without the employee
    EXPECT_EQ(ReadPrevPaidLeaveLeft(3, QString()), NoPaidLeaveLeft);
    open("令和", 9);  // the year before has no file
    EXPECT_EQ(ReadPrevPaidLeaveLeft(0, QStringLiteral("B")), NoPaidLeaveLeft);
}

TEST_F(PeriodSelectionTest, ReferenceListNamesEverySavedMonthInYearOrder) {
    savePeriod(yearFile("令和", 5), 11, [] { fillMonth("令和商事", 20); });
    savePeriod(yearFile("令和", 5), 13, [] { fillMonth("令和商事", 20); });  // bonuses are not offered
    savePeriod(yearFile("平成", 31), 5, [] { fillMonth("平成商事", 20); });
    savePeriod(yearFile("令和", 5), 2, [] { fillMonth("令和商事", 20); });
    // Entries are sorted by calendar year and month, not by save order. 平成31 comes before 令和05.
    // The year is zero-padded to two digits, and the month is padded with a space.
    EXPECT_EQ(ReferenceEntries(),
              (QStringList{"平成31年 5月分給与", "令和05年 2月分給与", "令和05年11月分給与"}));
}

TEST_F(PeriodSelectionTest, ReferencePreselectionIsTheLastMonthOfTheOpenYearUpToTheChosenPeriod) {
    const QStringList entries{"平成31年 5月分給与", "令和05年 2月分給与", "令和05年 3月分給与",
                              "令和05年11月分給与", "令和06年 1月分給与"};
    struct Case {
        const char* era;
        int year;
        int period;
        int selected;
    };
    // The index picked is the last entry of the same era and year whose month comes before the
    // period. For period 4 that is March at index 2. When no entry fits, the last index, 4, is
    // kept.
    const Case cases[] = {
        {"令和", 5, 4, 2},   // March of the new era's year 5
        {"令和", 5, 12, 3},
        {"令和", 5, 13, 3},  // a bonus looks at every month of its year
        {"令和", 5, 1, 4},   // nothing up to January: the last entry stays
        {"平成", 5, 12, 4},  // 平成05年 is another year
        {"平成", 31, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.era) + std::to_string(c.year) + "/" + std::to_string(c.period));
        EXPECT_EQ(ReferencePreselection(entries, QString::fromUtf8(c.era), c.year, c.period), c.selected);
    }
}

TEST_F(PeriodSelectionTest, ReferenceEntryBringsHeaderAndEmployeesWithoutRemarksOrAmounts) {
    savePeriod(yearFile("令和", 5), 11, [] { fillMonth("令和商事", 20); });
    savePeriod(yearFile("令和", 5), 12, [] { setEmployee(1, "X", 1); });  // saved without company data
    // Set before loading, to show that the reference load empties the amounts of every slot.
    Payments[7].Amount[psTotal] = 1;

    EXPECT_TRUE(LoadReferenceEntry(QStringLiteral("令和05年11月分給与")));
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("令和商事"));
    EXPECT_EQ(Employees[2].Name.text(), QStringLiteral("佐藤花子"));
    EXPECT_TRUE(Employees[1].Remarks.isEmpty());
    EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 0);
    EXPECT_EQ(Payments[7].Amount[psTotal], 0);

    // December was saved without company data, so loading it answers false. Its employees still
    // come into memory, as the next check shows.
    EXPECT_FALSE(LoadReferenceEntry(QStringLiteral("令和05年12月分給与")));
    EXPECT_EQ(Employees[1].Id.text(), QStringLiteral("X"));
}

TEST_F(PeriodSelectionTest, ErasingClearsTheFlagTheBonusDateAndTheBlock) {
    savePeriod(CurrentSel.Path, 4, [] { fillMonth("有限会社テスト", 21); });
    savePeriod(CurrentSel.Path, 14, [] { fillMonth("有限会社テスト", 21); });
    {
        // The bonus dates are written straight into the file: slot 2 belongs to period 14 and slot
        // 1 to period 13.
        QByteArray image = ReadYearFileImage(CurrentSel.Path);
        LoadYearHeader(image, YearHeader);
        YearHeader.BonusMonth[2] = 12;
        YearHeader.BonusDay[2] = 10;
        YearHeader.BonusMonth[1] = 7;
        StoreYearHeader(image, YearHeader);
        WriteYearFileImage(CurrentSel.Path, image);
    }
    const QByteArray before = readFile(CurrentSel.Path);
    // YearFilePeriodOffset takes the period minus one here, so 13 gives the offset of period 14's
    // block.
    const int block14 = YearFilePeriodOffset(13);
    TYearOnShow year = ReadYearOnShow(CurrentSel.Path);

    // Memory is filled with another month's data to show that erasing empties it whatever was
    // open.
    fillMonth("開いている月", 1);
    ErasePeriod(year, 14);
    const QByteArray after = readFile(CurrentSel.Path);
    TYearFileHeader stored;
    LoadYearHeader(after, stored);
    EXPECT_FALSE(stored.HasData[14]);
    EXPECT_TRUE(stored.HasData[4]);
    EXPECT_EQ(stored.BonusMonth[2], 0);
    EXPECT_EQ(stored.BonusDay[2], 0);
    EXPECT_EQ(stored.BonusMonth[1], 7);
    // The 118800 bytes from the block's start must all be zero. The bytes from offset 128 up to
    // the block must be unchanged, which leaves April's data intact.
    EXPECT_EQ(after.mid(block14, 118800), QByteArray(118800, '\0'));
    EXPECT_EQ(after.mid(128, block14 - 128), before.mid(128, block14 - 128));
    EXPECT_TRUE(PeriodHeader.CompanyName.isEmpty());  // memory is empty whatever was open
    EXPECT_TRUE(Employees[1].Id.isEmpty());
    // ErasePeriod updates the TYearOnShow passed in, so the choice screen reflects the file
    // without reading it again.
    EXPECT_FALSE(year.Header.HasData[14]);  // the year on show follows the file
    EXPECT_EQ(year.Header.BonusMonth[2], 0);
    EXPECT_EQ(year.MonthHeaders[4].ScheduledDays, 21);

    // Erasing a month clears its flag and its month header in the year on show, but leaves the
    // bonus dates as they were.
    ErasePeriod(year, 4);
    LoadYearHeader(readFile(CurrentSel.Path), stored);
    EXPECT_FALSE(stored.HasData[4]);
    EXPECT_EQ(stored.BonusMonth[1], 7);  // a month leaves the bonus dates alone
    EXPECT_FALSE(year.Header.HasData[4]);
    EXPECT_EQ(year.MonthHeaders[4].ScheduledDays, 0);
}

TEST_F(PeriodSelectionTest, FailedEraseLeavesThePeriodAsItWas) {
    savePeriod(CurrentSel.Path, 6, [] { fillMonth("有限会社テスト", 21); });
    TYearOnShow year = ReadYearOnShow(CurrentSel.Path);
    fillMonth("開いている月", 1);
    // The file is damaged (cut short) after the header was read: the erase cannot be written.
    QFile file(CurrentSel.Path);
    // The file is cut to 1000 bytes after the year on show was read, so the block of June can no
    // longer be written.
    ASSERT_TRUE(file.resize(1000));

    // The throw must leave the year on show, memory and the file's size as they were before the
    // call.
    EXPECT_THROW(ErasePeriod(year, 6), YearFileError);
    EXPECT_TRUE(year.Header.HasData[6]);  // still saved data: confirming June loads it, a save cannot replace it
    EXPECT_EQ(year.MonthHeaders[6].ScheduledDays, 21);
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("開いている月"));
    EXPECT_EQ(file.size(), 1000);
}

TEST_F(PeriodSelectionTest, NewYearFileChecks) {
    struct Case {
        const char* era;
        int year;
        const char* refusal;
    };
    // Year 0 and the first year get the same refusal. 令和07 exists from SetUp. 平成10 is accepted
    // because this test creates no file for it.
    const Case cases[] = {
        {"令和", 0, "年の入力エラー(0以下または元年は不可)"},
        {"令和", 1, "年の入力エラー(0以下または元年は不可)"},
        {"令和", 7, "入力された年のデータは存在します。"},
        {"令和", 8, ""},
        {"平成", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(NewYearFileRefusal(QString::fromUtf8(c.era), c.year), QString::fromUtf8(c.refusal));
    }
}

TEST_F(PeriodSelectionTest, RoundingKeysAreReadAgainAndBonusesTakeTheirOwn) {
    // The ini file in the fresh home folder starts without these keys.
    TIniFile ini(IniFilePath);
    // The 9s show that reading overwrites every mode rather than keeping the old ones.
    Settings.HasuuSik = Settings.HasuuGen = Settings.HasuuKou = 9;
    // From an empty ini file, a month reads 1, 0 and 0.
    ReadRoundingSettings(ini, false);
    EXPECT_EQ(Settings.HasuuSik, 1);
    EXPECT_EQ(Settings.HasuuGen, 0);
    EXPECT_EQ(Settings.HasuuKou, 0);

    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("HasuuSik"), 2);
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("HasuuGen"), 2);
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("HasuuKouS"), 1);
    // A bonus reads its own S-suffixed key where one exists, here HasuuKouS. Otherwise it falls
    // back to the month's key, as HasuuSik and HasuuGen do.
    ReadRoundingSettings(ini, true);
    EXPECT_EQ(Settings.HasuuSik, 2);  // no HasuuSikS: the month's mode
    EXPECT_EQ(Settings.HasuuGen, 2);
    EXPECT_EQ(Settings.HasuuKou, 1);
    // Reading for a month ignores HasuuKouS, so HasuuKou returns to 0 because no HasuuKou key is
    // written.
    ReadRoundingSettings(ini, false);
    EXPECT_EQ(Settings.HasuuKou, 0);
}
