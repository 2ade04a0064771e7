// The year and period selection window: its first show and the questions on closing, the entry fields,
// confirming a month or a bonus, the reference window, erasing a period, creating a yearly file, and backup and
// restore through the folder picker.

#include "payroll/ui/periods/fm_sel_data.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/periods/backup_restore.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/periods/fm_folder.h"
#include "payroll/ui/periods/fm_inp_dlg.h"
#include "payroll/ui/periods/fm_ref_data.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_lock.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"

#include "payroll/ui/main_window/main_window_support.h"
#include "common/full_disk.h"
#include "common/modal_windows.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "payroll/support/year_file_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// A month of 有限会社テスト with one monthly-paid employee.
std::function<void()> month(int scheduledDays, double paidLeaveLeft = 0) {
    return [=] {
        PeriodHeader.CompanyName.setText(QStringLiteral("有限会社テスト"));
        PeriodHeader.ScheduledDays = scheduledDays;
        PeriodHeader.ScheduledHours = scheduledDays * 8.0;
        Employees[1].Id.setText(QStringLiteral("200401_090000"));
        Employees[1].Name.setText(QStringLiteral("山田太郎"));
        Employees[1].PayType = 1;
        Employees[1].Status = 1;
        Employees[1].BasicPay = 300000;
        Employees[1].FixedAllowance[1] = 10000;
        Employees[1].Remarks.setText(QStringLiteral("前月の備考"));
        Attendance[1].Value[atWorkDays] = scheduledDays;
        Attendance[1].Value[atPaidLeaveLeft] = paidLeaveLeft;
        Payments[1].Amount[psBasicPay] = 300000;
    };
}

void sendKey(QWidget* widget, QEvent::Type type, int key, const QString& text = QString(),
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &event);
}

// The colour that fills the right end of a list item (the text stays at its left).
QColor fillOf(QListWidget* list, int row) {
    const QImage image = list->viewport()->grab().toImage();
    const QRect rect = list->visualItemRect(list->item(row));
    return image.pixelColor(rect.right() - 3, rect.center().y());
}

// Answers the next folder picker with folder, noting how the caller set it up.
struct PickerAnswer {
    QString caption;
    bool makeFolderEnabled = false;
};

void answerFolderPicker(const QString& folder, PickerAnswer* seen) {
    QTimer::singleShot(0, [folder, seen] {
        seen->caption = fmFolder->windowTitle();
        seen->makeFolderEnabled = fmFolder->btMkDir->isEnabled();
        EXPECT_TRUE(fmFolder->SelectPath(folder));
        fmFolder->bbOkClick();
    });
}

// What a menu command that asks for a folder showed: its messages and how it set up the folder picker.
struct FolderCommandRun {
    QStringList texts;
    std::vector<MessageRequest> requests;
    PickerAnswer picker;
};

// Triggers command, answering its folder picker with folder and its messages with answers.
FolderCommandRun runWithFolder(QAction* command, const QString& folder, std::initializer_list<int> answers) {
    FolderCommandRun run;
    answerFolderPicker(folder, &run.picker);
    ScriptedMessages messages(answers);
    command->trigger();
    run.texts = messages.texts();
    run.requests = messages.requests();
    return run;
}

const QString Hint = QStringLiteral("入力する給与または賞与を選択し､必要な情報を入力して下さい。");
const QString NoEarlierData = QStringLiteral(
    "選択された月の前月のデータが無いので、基本情報と\r社員名簿情報を引き継ぐ事が出来ませんでした。\r\r基本情報と社員名簿情報の設定を行って下さい。");

class SelDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        DataFolder = SettingsFolder + QStringLiteral("Data/");
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        DeriveEraNames(QDate(2026, 3, 1), QString());
        TodayEra = TodayEraOf(QDate::currentDate());
        Settings = TCommonSettings();
        CurrentSel = TCurrentSelection();
        CurrentSel.Path = yearFile("令和", 7);
        CreateYearDataImage(CurrentSel.Path);
        std::memset(&YearHeader, 0, sizeof YearHeader);
        ClearPeriodRecords();
        TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("DefJikanD"), QStringLiteral("8.00"));

        folder_ = std::make_unique<TfmFolder>();
        refData_ = std::make_unique<TfmRefData>();
        inpDlg_ = std::make_unique<TfmInpDlg>();
        selData_ = std::make_unique<TfmSelData>();
        fmFolder = folder_.get();
        fmRefData = refData_.get();
        fmInpDlg = inpDlg_.get();
        fmSelData = selData_.get();
        QObject::connect(fmSelData, &TfmSelData::RestoreDone, [this] { restored_ = true; });
    }

    void TearDown() override {
        fmSelData = nullptr;
        fmInpDlg = nullptr;
        fmRefData = nullptr;
        fmFolder = nullptr;
        Settings = TCommonSettings();
    }

    // The window shown and activated, open on period (row period - 1).
    TfmSelData& show(int period = 0) {
        if (period > 0) CurrentSel.Period = period;
        fmSelData->show();
        QCoreApplication::processEvents();
        return *fmSelData;
    }

    // Chooses period and its scheduled days and hours, then ＯＫ.
    static void confirm(TfmSelData& form, int period, const QString& days = QString(), const QString& hours = QString()) {
        form.ListBox->setCurrentRow(period - 1);
        if (!days.isNull()) form.edNissu->setText(days);
        if (!hours.isNull()) form.edJikan->setText(hours);
        form.bbOkClick();
    }

    // The backup folder below the home folder, made.
    QString makeBackupFolder() const {
        const QString backup = home_.path() + QStringLiteral("/バックアップ");
        EXPECT_TRUE(QDir().mkpath(backup));
        return backup;
    }

    FreshHome home_;
    bool restored_ = false;  // the window reported RestoreDone
    std::unique_ptr<TfmFolder> folder_;
    std::unique_ptr<TfmRefData> refData_;
    std::unique_ptr<TfmInpDlg> inpDlg_;
    std::unique_ptr<TfmSelData> selData_;
};

}  // namespace

// The window as the main window's first activation opens it: the years of the data folder listed, the current
// year's file on show and today's month chosen, the periods named with the settings' name of the third bonus,
// the fields of a month or of a bonus open by the period chosen; the period confirmed in another year is the one
// the main window then shows.
TEST_F(SelDataTest, TheMainWindowOpensTheSelectionOnTheDataFolderAndShowsTheChosenPeriod) {
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("TokuSyoyo"), QStringLiteral("決算賞与"));
    savePeriod(yearFile("令和", 6), 12, month(21));
    const std::unique_ptr<TfmMain> window = StartMainWindow();
    ASSERT_NE(window, nullptr);
    const TEraYear current = YearOfDataFileName(QFileInfo(CurrentSel.Path).fileName()).value_or(TEraYear());
    const QString thisYear = YearEntry(current.Era, current.Year);  // its file made by the start
    QStringList years{QStringLiteral("令和06年"), QStringLiteral("令和07年"), thisYear};
    years.sort();
    years.removeDuplicates();

    struct {
        QStringList years, periods;
        QString yearOnShow, daysLabel, days, bonusMonth;
        int row = -1;
        bool monthFieldsOnly = false, bonusFieldsOnly = false;
    } seen;
    WhenModal<TfmSelData>([&seen](TfmSelData* form) {
        for (int i = 0; i < form->cbTaisyoNen->count(); ++i) seen.years << form->cbTaisyoNen->itemText(i);
        seen.yearOnShow = form->cbTaisyoNen->currentText();
        for (int row = 0; row < form->ListBox->count(); ++row) seen.periods << form->ListBox->item(row)->text();
        seen.row = form->ListBox->currentRow();
        // The clerk turns to 令和06, looks at its winter bonus, then confirms its December.
        form->cbTaisyoNen->setCurrentIndex(form->cbTaisyoNen->findText(QStringLiteral("令和06年")));
        form->cbTaisyoNenChange();
        form->ListBox->setCurrentRow(13);
        seen.bonusFieldsOnly = form->gbSyoyo->isEnabled() && !form->gbKyuyo->isEnabled();
        seen.bonusMonth = form->edSikyuM->text();
        form->ListBox->setCurrentRow(11);
        seen.monthFieldsOnly = form->gbKyuyo->isEnabled() && !form->gbSyoyo->isEnabled();
        seen.daysLabel = form->lbNissu->text();
        seen.days = form->edNissu->text();
        form->bbOkClick();
    });
    {
        ScriptedMessages none;
        window->FormActivate();
    }
    EXPECT_EQ(seen.years, years);
    EXPECT_EQ(seen.yearOnShow, thisYear);
    EXPECT_EQ(seen.periods, (QStringList{"１月分給与", "２月分給与", "３月分給与", "４月分給与", "５月分給与", "６月分給与",
                                         "７月分給与", "８月分給与", "９月分給与", "10月分給与", "11月分給与", "12月分給与",
                                         "夏期賞与", "冬期賞与", "決算賞与"}));
    EXPECT_EQ(seen.row, QDate::currentDate().month() - 1);
    EXPECT_TRUE(seen.bonusFieldsOnly);
    EXPECT_EQ(seen.bonusMonth, QStringLiteral("%1").arg(QDate::currentDate().month(), 2));  // no date kept yet
    EXPECT_TRUE(seen.monthFieldsOnly);
    EXPECT_EQ(seen.daysLabel, QStringLiteral("12月分･所定労働日数"));
    EXPECT_EQ(seen.days, QStringLiteral("21"));  // as December was saved

    EXPECT_FALSE(window->NoDataLoaded);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" 【有限会社テスト 令和6年12月分給与】")))
        << window->windowTitle().toStdString();
    EXPECT_EQ(CurrentSel.Path, yearFile("令和", 6));
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("山田太郎"));
}

TEST_F(SelDataTest, FirstRunOpensOnTodaysMonthHintsOnceAndAsksBeforeQuitting) {
    // A first run: no hours per day kept yet.
    writeFile(IniFilePath, readFileIfExists(IniFilePath).replace(QByteArray("DefJikanD="), QByteArray("Unrelated=")));
    {
        ScriptedMessages hint({mrOk});
        show();
        EXPECT_EQ(hint.texts(), QStringList{Hint});
        EXPECT_EQ(hint.requests()[0].type, mtInformation);
    }
    TfmSelData& form = *fmSelData;
    EXPECT_EQ(form.ListBox->currentRow(), QDate::currentDate().month() - 1);
    EXPECT_EQ(CurrentSel.Period, 0);  // nothing is open before a period is confirmed
    {
        ScriptedMessages no({mrNo});
        form.bbCancel->click();
        EXPECT_EQ(no.texts(), QStringList{QStringLiteral("初期設定を中止し、Pelmoraを終了して宜しいですか？")});
        EXPECT_EQ(no.requests()[0].buttons, mbYesNo);
        EXPECT_TRUE(form.isVisible());
    }
    form.hide();
    {
        ScriptedMessages none;  // the hint comes once a run
        show();
    }
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("DefJikanD"), QStringLiteral("7.5"));
    form.hide();
    show();  // the hours per day are set: the initial set-up is done
    {
        ScriptedMessages yes({mrYes});
        form.reject();
        EXPECT_EQ(yes.texts(),
                  QStringList{QStringLiteral("処理をする給与対象月/賞与時期の選択を中止し、Pelmoraを終了して宜しいですか？")});
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);
}

// The first show takes the hours per day that the start read; a later show reads them again, since the settings
// window may have written them meanwhile.
TEST_F(SelDataTest, HoursPerDayComeFromTheStartAndAreReadAgainOnLaterShows) {
    fmSelData->HoursPerDayAtStart = 7.25;
    TfmSelData& form = show(4);
    EXPECT_DOUBLE_EQ(form.DefaultHoursPerDay, 7.25);
    form.hide();
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("DefJikanD"), QStringLiteral("6.00"));
    show();
    EXPECT_DOUBLE_EQ(form.DefaultHoursPerDay, 6.0);
}

TEST_F(SelDataTest, AfterAConfirmedPeriodClosingAsksNothing) {
    savePeriod(CurrentSel.Path, 4, month(21));
    TfmSelData& form = show(4);
    form.Tag = 1;
    {
        ScriptedMessages none;
        confirm(form, 4);
    }
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Tag, 0);
    show();
    ScriptedMessages none;
    form.reject();
    EXPECT_EQ(form.result(), mrCancel);
}

TEST_F(SelDataTest, MonthNeedsScheduledDaysAndHours) {
    TfmSelData& form = show(5);
    struct Case {
        const char* days;
        const char* hours;
    };
    for (const Case& c : {Case{" 0", "160:00"}, Case{"20", "  0:00"}, Case{"", ""}}) {
        SCOPED_TRACE(std::string(c.days) + "/" + c.hours);
        ScriptedMessages refused({mrOk});
        confirm(form, 5, QString::fromUtf8(c.days), QString::fromUtf8(c.hours));
        EXPECT_EQ(refused.texts(), QStringList{QStringLiteral("所定労働日数と時間を入力して下さい。")});
        EXPECT_EQ(refused.requests()[0].type, mtError);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.result(), mrNone);
    }
    Settings.ItemLabels[1] = QStringLiteral("所定日数");
    ScriptedMessages refused({mrOk});
    confirm(form, 5, QStringLiteral(" 0"));
    EXPECT_EQ(refused.texts(), QStringList{QStringLiteral("所定日数と時間を入力して下さい。")});
}

TEST_F(SelDataTest, EntryFieldsKeepTheirFormat) {
    TfmSelData& form = show(5);
    ScriptedMessages none;
    form.edNissu->setText(QStringLiteral("7.5"));
    form.EditExit(form.edNissu);
    EXPECT_EQ(form.edNissu->text(), QStringLiteral(" 7"));  // no decimals in a field of Tag 20

    form.edJikan->setText(QStringLiteral("0"));
    form.edNissu->setText(QStringLiteral("20"));
    Settings.AutoSelect = true;
    form.EditEnter(form.edJikan);  // an empty time takes the days times the hours per day
    EXPECT_EQ(form.edJikan->text(), QStringLiteral("160:00"));
    // ... selected whole soon after, so that typing replaces it
    EXPECT_TRUE(WaitUntil([&form] { return form.edJikan->selectedText() == QStringLiteral("160:00"); }, 2000));
    form.edJikan->setText(QStringLiteral("7.5"));
    form.EditExit(form.edJikan);
    EXPECT_EQ(form.edJikan->text(), QStringLiteral("  7:30"));

    // Digits only, and the time also takes "." and ":"; anything else is dropped.
    Settings.InputOverN = false;
    form.edNissu->clear();
    for (const char* typed : {"1", "a", ".", ":", "2"}) {
        sendKey(form.edNissu, QEvent::KeyPress, 0, QString::fromUtf8(typed));
    }
    EXPECT_EQ(form.edNissu->text(), QStringLiteral("12"));
    form.edJikan->clear();
    for (const char* typed : {"1", "x", ":", "3", "0", "-"}) {
        sendKey(form.edJikan, QEvent::KeyPress, 0, QString::fromUtf8(typed));
    }
    EXPECT_EQ(form.edJikan->text(), QStringLiteral("1:30"));
    Settings.InputOverN = true;  // typed digits overwrite
    form.edNissu->setCursorPosition(0);
    sendKey(form.edNissu, QEvent::KeyPress, 0, QStringLiteral("3"));
    EXPECT_EQ(form.edNissu->text(), QStringLiteral("32"));
    form.edSikyuD->setText(QStringLiteral("25"));
    sendKey(form.edSikyuD, QEvent::KeyPress, Qt::Key_Delete, QString(), Qt::ControlModifier);
    EXPECT_EQ(form.edSikyuD->text(), QString());
}

// Full-width digits, as a Japanese input method types them, count as digits; a paste passes the same check as
// typing, so letters never reach a field. The creation dialog's year does the same.
TEST_F(SelDataTest, FullWidthDigitsAreTakenAndPastesAreCheckedLikeTyping) {
    TfmSelData& form = show(5);
    Settings.InputOverN = false;
    form.edNissu->clear();
    for (const char* typed : {"２", "ａ", "１"}) sendKey(form.edNissu, QEvent::KeyPress, 0, QString::fromUtf8(typed));
    EXPECT_EQ(form.edNissu->text(), QStringLiteral("21"));

    QGuiApplication::clipboard()->setText(QStringLiteral("１６０：3０h"));
    form.edJikan->selectAll();
    sendKey(form.edJikan, QEvent::KeyPress, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(form.edJikan->text(), QStringLiteral("160:30"));
    form.edSikyuM->selectAll();
    sendKey(form.edSikyuM, QEvent::KeyPress, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(form.edSikyuM->text(), QStringLiteral("16"));  // two characters at most
    sendKey(form.edSikyuM, QEvent::KeyPress, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_EQ(form.edSikyuM->selectedText(), QStringLiteral("16"));  // Ctrl+A selects all, as in every entry field

    QTimer::singleShot(0, [] {
        fmInpDlg->edYear->clear();
        for (const char* typed : {"１", "x", "2"}) sendKey(fmInpDlg->edYear, QEvent::KeyPress, 0, QString::fromUtf8(typed));
        EXPECT_EQ(fmInpDlg->edYear->text(), QStringLiteral("12"));
        fmInpDlg->reject();
    });
    ScriptedMessages none;
    form.mnCreate->trigger();
}

// January of a new year starts from December of the year before: no reference window, the company data and the
// employees come over, and each employee's paid leave left continues from that December.
TEST_F(SelDataTest, JanuaryOfANewYearStartsFromLastYearsDecember) {
    savePeriod(yearFile("令和", 6), 12, month(21, 4.5));
    savePeriod(yearFile("令和", 6), 11, month(20));
    CurrentSel.Path = yearFile("令和", 6);  // December was the last period opened
    TfmSelData& form = show(12);
    form.cbTaisyoNen->setCurrentIndex(form.cbTaisyoNen->findText(QStringLiteral("令和07年")));
    form.cbTaisyoNenChange();  // the user turns to the new year
    {
        ScriptedMessages none;
        confirm(form, 1, QStringLiteral("19"), QStringLiteral("152:00"));
    }
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(CurrentSel.Path, yearFile("令和", 7));
    EXPECT_FALSE(fmSelData->OpenSettingsAfterSelect);
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("有限会社テスト"));
    EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("山田太郎"));
    EXPECT_TRUE(Employees[1].Remarks.isEmpty());
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 19);
    EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 4.5);
}

// A new user closes the common settings without company data and saves months: the month before a new one
// still holds the employees, so they come over without the reference window's claim that the month before has no
// data, and the common settings open for the company data.
TEST_F(SelDataTest, AMonthBeforeWithoutCompanyDataStillCarriesOver) {
    const auto withoutCompany = [](int scheduledDays, double paidLeaveLeft) {
        return [=] {
            month(scheduledDays, paidLeaveLeft)();
            PeriodHeader.CompanyName.length = 0;
        };
    };
    const struct {
        const char* what;
        QString savedPath;
        int savedPeriod;
        int period;
        double paidLeaveLeft;
    } cases[] = {
        {"January from last year's December", yearFile("令和", 6), 12, 1, 4.5},
        {"May from April", CurrentSel.Path, 4, 5, 6.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        savePeriod(c.savedPath, c.savedPeriod, withoutCompany(21, c.paidLeaveLeft));
        TfmSelData& form = show(c.period);
        form.OpenSettingsAfterSelect = false;
        bool referenceShown = false;
        QObject thisCase;  // the check goes with the case when no window ran it
        QTimer::singleShot(0, &thisCase, [&referenceShown] {
            referenceShown = fmRefData->isVisible();
            if (referenceShown) fmRefData->bbOkClick();
        });
        {
            ScriptedMessages none;
            confirm(form, c.period, QStringLiteral("19"), QStringLiteral("152:00"));
        }
        EXPECT_FALSE(referenceShown);
        EXPECT_EQ(form.result(), mrOk);
        EXPECT_TRUE(fmSelData->OpenSettingsAfterSelect);
        EXPECT_TRUE(PeriodHeader.CompanyName.isEmpty());
        EXPECT_EQ(Employees[1].Name.text(), QStringLiteral("山田太郎"));
        EXPECT_TRUE(Employees[1].Remarks.isEmpty());
        EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], c.paidLeaveLeft);
    }
}

TEST_F(SelDataTest, NewMonthStartsFromThePreviousOne) {
    savePeriod(CurrentSel.Path, 4, month(21, 6.5));
    TfmSelData& form = show(5);
    EXPECT_EQ(form.edNissu->text(), QStringLiteral(" 0"));  // a month never saved
    {
        ScriptedMessages none;
        confirm(form, 5, QStringLiteral("20"), QStringLiteral("157:30"));
    }
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(CurrentSel.Period, 5);
    EXPECT_EQ(CurrentSel.Era, QStringLiteral("令和"));
    EXPECT_EQ(CurrentSel.Year, 7);
    EXPECT_FALSE(fmSelData->OpenSettingsAfterSelect);
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("有限会社テスト"));
    EXPECT_EQ(PeriodHeader.ScheduledDays, 20);
    EXPECT_EQ(PeriodHeader.ScheduledHours, 157.5);
    EXPECT_EQ(Employees[1].FixedAllowance[1], 10000);
    EXPECT_TRUE(Employees[1].Remarks.isEmpty());
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 20);
    EXPECT_EQ(Attendance[1].Value[atWorkedHours], 157.5);
    EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 6.5);
    EXPECT_EQ(Payments[1].Amount[psBasicPay], 0);
    // A period never saved that holds carried-over data is offered for saving.
    EXPECT_TRUE(OpenPeriodDiffersFrom(ReadYearFileImage(CurrentSel.Path)));
}

TEST_F(SelDataTest, SavedMonthIsLoadedWithTheScheduledTimeOfTheFields) {
    savePeriod(CurrentSel.Path, 4, month(21));
    TfmSelData& form = show(4);
    EXPECT_EQ(form.edNissu->text(), QStringLiteral("21"));
    EXPECT_EQ(form.edJikan->text(), QStringLiteral("168:00"));
    ScriptedMessages none;
    confirm(form, 4, QStringLiteral("22"));
    EXPECT_EQ(PeriodHeader.ScheduledDays, 22);
    EXPECT_EQ(Employees[1].Remarks.text(), QStringLiteral("前月の備考"));  // a saved period keeps its remarks
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 21);
}

TEST_F(SelDataTest, BonusTakesItsPaymentDateAndKeepsItsDaysAndHoursOutOfTheChangeTest) {
    savePeriod(CurrentSel.Path, 3, month(21));
    savePeriod(CurrentSel.Path, 13, month(0));
    {
        QByteArray image = ReadYearFileImage(CurrentSel.Path);
        TYearFileHeader header;
        LoadYearHeader(image, header);
        header.BonusMonth[1] = 7;
        header.BonusDay[1] = 10;
        StoreYearHeader(image, header);
        WriteYearFileImage(CurrentSel.Path, image);
    }
    const QByteArray before = readFile(CurrentSel.Path);
    Settings.BonusRounding.HasuuKou = 2;  // as the start read [Option] HasuuKouS=2
    TfmSelData& form = show(3);
    form.ListBox->setCurrentRow(12);
    EXPECT_EQ(form.edSikyuM->text(), QStringLiteral(" 7"));
    EXPECT_EQ(form.edSikyuD->text(), QStringLiteral("10"));
    form.edSikyuD->setText(QStringLiteral("25"));
    {
        ScriptedMessages none;
        form.bbOkClick();
    }
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(YearHeader.BonusMonth[1], 7);
    EXPECT_EQ(YearHeader.BonusDay[1], 25);
    EXPECT_EQ(readFile(CurrentSel.Path), before);  // the date reaches the file with the next save
    EXPECT_EQ(Settings.HasuuSik, 1);
    EXPECT_EQ(Settings.HasuuKou, 2);
    EXPECT_EQ(PeriodHeader.ScheduledDays, 21);  // the days of the month shown last
    EXPECT_FALSE(OpenPeriodDiffersFrom(ReadYearFileImage(CurrentSel.Path)));
}

// A payment month outside 1..12 would make the bonus tax read another period as the previous month's pay.
TEST_F(SelDataTest, BonusDateOutsideTheCalendarIsRefused) {
    TfmSelData& form = show(3);
    form.ListBox->setCurrentRow(12);
    const struct {
        const char* month;
        const char* day;
        QString message;
        QLineEdit* focused;
    } cases[] = {
        {"14", "10", QStringLiteral("支給月の入力に誤りがあります。"), form.edSikyuM},
        {"", "10", QStringLiteral("支給月の入力に誤りがあります。"), form.edSikyuM},
        {"6", "31", QStringLiteral("支給日の入力に誤りがあります。"), form.edSikyuD},
        {"2", "29", QStringLiteral("支給日の入力に誤りがあります。"), form.edSikyuD},  // 令和7 is 2025
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        form.edSikyuM->setText(QString::fromUtf8(c.month));
        form.edSikyuD->setText(QString::fromUtf8(c.day));
        ScriptedMessages refused({mrOk});
        form.bbOkClick();
        EXPECT_EQ(refused.texts(), QStringList{c.message});
        EXPECT_EQ(refused.requests()[0].type, mtError);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(YearHeader.BonusMonth[1], 0);
        EXPECT_EQ(YearHeader.BonusDay[1], 0);
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
    }
}

TEST_F(SelDataTest, FirstPeriodOfAnEmptyDataFolderOpensTheSettingsAfterTheReferenceWarning) {
    TfmSelData& form = show(5);
    ScriptedMessages warned({mrOk});
    confirm(form, 5, QStringLiteral("20"), QStringLiteral("160:00"));  // the reference window closes by itself
    EXPECT_EQ(warned.texts(), QStringList{NoEarlierData});
    EXPECT_EQ(warned.requests()[0].type, mtWarning);
    EXPECT_EQ(fmRefData->result(), mrCancel);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_TRUE(fmSelData->OpenSettingsAfterSelect);
    EXPECT_TRUE(PeriodHeader.CompanyName.isEmpty());
    EXPECT_EQ(PeriodHeader.ScheduledDays, 20);
}

TEST_F(SelDataTest, ReferenceWindowOffersSavedMonthsWhenLaterDataExist) {
    savePeriod(CurrentSel.Path, 4, month(21));
    savePeriod(CurrentSel.Path, 6, month(22));
    savePeriod(yearFile("令和", 6), 12, month(19));
    TfmSelData& form = show(5);

    QStringList offered;
    int preselected = -1;
    QTimer::singleShot(0, [&] {
        for (int row = 0; row < fmRefData->ListBox->count(); ++row) offered << fmRefData->ListBox->item(row)->text();
        preselected = fmRefData->ListBox->currentRow();
        fmRefData->bbOkClick();
    });
    ScriptedMessages warned({mrOk, mrOk});
    confirm(form, 5, QStringLiteral("20"), QStringLiteral("160:00"));
    EXPECT_EQ(offered, (QStringList{"令和06年12月分給与", "令和07年 4月分給与", "令和07年 6月分給与"}));
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(warned.texts(),
              (QStringList{QStringLiteral("選択された月の前月のデータと、前月データより新しい\rデータの両方が存在します。"
                                          "\r\r参照するデータをリストから選択して下さい。"),
                           QStringLiteral("参照したデータと保険料率等が違う可能性があるので、\r基本情報と社員名簿情報の設定を確認して下さい。")}));
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_FALSE(fmSelData->OpenSettingsAfterSelect);
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("有限会社テスト"));
    EXPECT_TRUE(Employees[1].Remarks.isEmpty());
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 20);

    // August after an empty July: not choosing means entering everything anew.
    show(8);
    QTimer::singleShot(0, [] { fmRefData->bbCancel->click(); });
    ScriptedMessages declined({mrOk, mrOk});
    confirm(form, 8, QStringLiteral("20"), QStringLiteral("160:00"));
    EXPECT_EQ(declined.texts()[0], QStringLiteral("選択された月の前月のデータが無いので、基本情報と\r社員名簿情報を引き継ぐ事が出来ませんでした。"
                                                  "\r\r参照するデータをリストから選択して下さい。"));
    EXPECT_EQ(declined.texts()[1],
              QStringLiteral("参照しない場合、全て新規入力となります。\r基本情報と社員名簿情報の設定を行って下さい。"));
    EXPECT_TRUE(fmSelData->OpenSettingsAfterSelect);
    EXPECT_TRUE(Employees[1].Id.isEmpty());
}

TEST_F(SelDataTest, DeleteKeyErasesASavedPeriodAfterTheQuestion) {
    savePeriod(CurrentSel.Path, 4, month(21));
    TfmSelData& form = show(5);
    const QColor base = form.ListBox->palette().color(QPalette::Base);
    EXPECT_EQ(fillOf(form.ListBox, 4), QColor(192, 192, 192));  // selected, no data: silver
    EXPECT_EQ(fillOf(form.ListBox, 3), base);                   // not selected: the window colour
    {
        ScriptedMessages none;  // a period without data is not asked about
        sendKey(form.ListBox, QEvent::KeyRelease, Qt::Key_Delete);
    }
    form.ListBox->setCurrentRow(3);
    EXPECT_EQ(fillOf(form.ListBox, 3), QColor(0, 0, 255));  // selected with data: blue
    const QByteArray before = readFile(CurrentSel.Path);
    {
        ScriptedMessages no({mrNo});
        sendKey(form.ListBox, QEvent::KeyRelease, Qt::Key_Delete);
        EXPECT_EQ(no.texts(), QStringList{QStringLiteral("選択されている給与/賞与のデータを削除しますか？")});
        EXPECT_EQ(no.requests()[0].type, mtConfirmation);
    }
    EXPECT_EQ(readFile(CurrentSel.Path), before);
    {
        ScriptedMessages yes({mrYes});
        sendKey(form.ListBox, QEvent::KeyRelease, Qt::Key_Delete);
    }
    EXPECT_EQ(form.edNissu->text(), QStringLiteral(" 0"));
    EXPECT_EQ(fillOf(form.ListBox, 3), QColor(192, 192, 192));
    const QByteArray after = readFile(CurrentSel.Path);
    TYearFileHeader stored;
    LoadYearHeader(after, stored);
    EXPECT_FALSE(stored.HasData[4]);
    EXPECT_EQ(after.mid(YearFilePeriodOffset(3), 118800), QByteArray(118800, '\0'));
}

TEST_F(SelDataTest, CreatingAYearFileChecksTheYearAndListsTheNewFile) {
    TfmSelData& form = show(4);
    QStringList eras;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < fmInpDlg->cbGengo->count(); ++i) eras << fmInpDlg->cbGengo->itemText(i);
        for (const char* year : {"", "1", "7", "8"}) {
            fmInpDlg->edYear->setText(QString::fromUtf8(year));
            fmInpDlg->bbOkClick();
        }
    });
    {
        ScriptedMessages refused({mrOk, mrOk, mrOk});
        form.mnCreate->trigger();
        EXPECT_EQ(refused.texts(), (QStringList{"年の入力エラー(0以下または元年は不可)", "年の入力エラー(0以下または元年は不可)",
                                                "入力された年のデータは存在します。"}));
    }
    EXPECT_EQ(eras, (QStringList{"令和", "平成"}));
    EXPECT_EQ(readFile(yearFile("令和", 8)), QByteArray(YearFileSize, '\0'));
    EXPECT_EQ(form.cbTaisyoNen->currentText(), QStringLiteral("令和08年"));
    EXPECT_EQ(form.cbTaisyoNen->count(), 2);
    EXPECT_EQ(CurrentSel.Path, yearFile("令和", 7));  // nothing is open of the new year until a period is confirmed

    // A year of 平成 before 16 is made but not listed.
    QTimer::singleShot(0, [] {
        fmInpDlg->cbGengo->setCurrentIndex(1);
        fmInpDlg->edYear->setText(QStringLiteral("10"));
        fmInpDlg->bbOkClick();
    });
    {
        ScriptedMessages none;
        form.mnCreate->trigger();
    }
    EXPECT_TRUE(QFile::exists(yearFile("平成", 10)));
    EXPECT_EQ(form.cbTaisyoNen->count(), 2);
    EXPECT_EQ(form.cbTaisyoNen->currentIndex(), -1);
    // A period confirmed now is one of the new file: nothing can be carried over into it, and a year before
    // 平成25 is not calculated.
    ScriptedMessages nothingEarlier({mrOk, mrOk});
    confirm(form, 4, QStringLiteral("20"), QStringLiteral("160:00"));
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(CurrentSel.Path, yearFile("平成", 10));
    EXPECT_EQ(CurrentSel.Era, QStringLiteral("平成"));
    EXPECT_EQ(CurrentSel.Year, 10);
}

// The year list shows another file's periods; the open period stays as it is until one of them is confirmed.
TEST_F(SelDataTest, ChangingTheYearShowsThatFilesPeriods) {
    savePeriod(yearFile("令和", 6), 11, month(18));
    TfmSelData& form = show(11);
    EXPECT_EQ(fillOf(form.ListBox, 10), QColor(192, 192, 192));  // November of 令和07 holds nothing
    form.cbTaisyoNen->setCurrentIndex(0);
    ASSERT_EQ(form.cbTaisyoNen->currentText(), QStringLiteral("令和06年"));
    form.cbTaisyoNenChange();
    EXPECT_EQ(fillOf(form.ListBox, 10), QColor(0, 0, 255));
    EXPECT_EQ(form.edNissu->text(), QStringLiteral("18"));
    EXPECT_EQ(CurrentSel.Path, yearFile("令和", 7));

    ScriptedMessages none;
    confirm(form, 11);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(CurrentSel.Path, yearFile("令和", 6));
    EXPECT_EQ(CurrentSel.Year, 6);
    EXPECT_TRUE(YearHeader.HasData[11]);
    EXPECT_EQ(Employees[1].Remarks.text(), QStringLiteral("前月の備考"));  // loaded as saved
}

TEST_F(SelDataTest, LegacyYearIsShownWithItsNotice) {
    CurrentSel.Path = yearFile("平成", 24);
    savePeriod(CurrentSel.Path, 3, month(20));
    TfmSelData& form = show(3);
    EXPECT_EQ(form.cbTaisyoNen->currentText(), QStringLiteral("平成24年"));
    ScriptedMessages notice({mrOk});
    confirm(form, 3);
    EXPECT_EQ(notice.texts(), QStringList{QStringLiteral("平成24年以前のデータは給与/賞与の計算を行いません。")});
    EXPECT_EQ(notice.requests()[0].type, mtInformation);
    EXPECT_EQ(form.result(), mrOk);
}

TEST_F(SelDataTest, Year2019IsListedOnceAndItsLaterMonthsBelongToTheNewEra) {
    CurrentSel.Path = yearFile("平成", 31);
    savePeriod(CurrentSel.Path, 4, month(21));
    savePeriod(CurrentSel.Path, 5, month(20));
    CreateYearDataImage(yearFile("令和", 1));  // never made by the program, never listed
    TfmSelData& form = show(5);
    QStringList years;
    for (int i = 0; i < form.cbTaisyoNen->count(); ++i) years << form.cbTaisyoNen->itemText(i);
    EXPECT_EQ(years, (QStringList{"平成31年", "令和07年"}));
    ScriptedMessages none;
    confirm(form, 5);
    EXPECT_EQ(CurrentSel.Era, QStringLiteral("平成"));
    EXPECT_EQ(CurrentSel.Year, 31);
    EXPECT_EQ(OpenPeriodText(), QStringLiteral("令和1年5月分給与"));
    show();
    confirm(form, 4);
    EXPECT_EQ(OpenPeriodText(), QStringLiteral("平成31年4月分給与"));
}

// ---- backup and restore ----

TEST_F(SelDataTest, BackupCopiesTheDataAndRemembersTheFolder) {
    savePeriod(CurrentSel.Path, 4, month(21));
    const QString backup = makeBackupFolder();
    TfmSelData& form = show(4);
    const FolderCommandRun done = runWithFolder(form.mnDataBackup, backup, {mrOk});
    EXPECT_EQ(done.texts, QStringList{QStringLiteral("指定場所にバックアップしました。")});
    EXPECT_EQ(done.requests[0].type, mtInformation);
    EXPECT_EQ(done.picker.caption, QStringLiteral("データファイルのバックアップ場所を指定"));
    EXPECT_TRUE(done.picker.makeFolderEnabled);
    EXPECT_EQ(readFile(backup + QStringLiteral("/令和07年給与･賞与.dat")), readFile(CurrentSel.Path));
    EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/Tavenor.ini")));
    EXPECT_EQ(TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QString()), backup);

    // A file that cannot be written stops the backup, which names it and the cause.
    ASSERT_TRUE(QFile::remove(backup + QStringLiteral("/Tavenor.ini")));
    ASSERT_TRUE(QDir().mkpath(backup + QStringLiteral("/Tavenor.ini")));
    const FolderCommandRun failed = runWithFolder(form.mnDataBackup, backup, {mrOk});
    EXPECT_EQ(failed.texts, QStringList{QStringLiteral("容量不足､書き込み不可等のエラーにより中断しました。\r"
                                                       "ファイル[%1/Tavenor.ini]に書き込めません。\rIs a directory")
                                            .arg(backup)});
    EXPECT_EQ(failed.requests[0].type, mtError);
}

// Before the program has been closed once there is no settings file; a backup then still holds the data.
TEST_F(SelDataTest, BackupOnAFreshInstallationKeepsNothingOfAnOlderBackup) {
    const QString backup = makeBackupFolder();
    writeFile(backup + QStringLiteral("/令和07年給与･賞与.dat"), "older");
    writeFile(backup + QStringLiteral("/Tavenor.ini"), "[Option]\r\n");
    TfmSelData& form = show(4);
    ASSERT_TRUE(QFile::remove(IniFilePath));
    const FolderCommandRun done = runWithFolder(form.mnDataBackup, backup, {mrOk});
    EXPECT_EQ(done.texts, QStringList{QStringLiteral("指定場所にバックアップしました。")});
    EXPECT_EQ(readFile(backup + QStringLiteral("/令和07年給与･賞与.dat")), readFile(CurrentSel.Path));
    EXPECT_EQ(readFile(backup + QStringLiteral("/Tavenor.ini")), QByteArray());
    EXPECT_EQ(TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QString()), backup);
}

TEST_F(SelDataTest, BackupWithoutADataFolderIsAFailure) {
    const QString backup = makeBackupFolder();
    TfmSelData& form = show(4);
    ASSERT_TRUE(QDir(DataFolder).removeRecursively());
    const FolderCommandRun failed = runWithFolder(form.mnDataBackup, backup, {mrOk});
    EXPECT_EQ(failed.texts, QStringList{QStringLiteral("容量不足､書き込み不可等のエラーにより中断しました。")});
    EXPECT_EQ(failed.requests[0].type, mtError);
    EXPECT_TRUE(QDir(backup).isEmpty());
    EXPECT_FALSE(iniKeys(IniFilePath, QStringLiteral("Option")).contains(QStringLiteral("BackupPath"), Qt::CaseInsensitive));
}

// The backup folder is stored in the settings file; when that fails after the backup, the user hears of it.
TEST_F(SelDataTest, BackupFolderThatCannotBeStoredIsShown) {
    const QString backup = home_.path() + QString::fromUtf16(u"/Müller");
    ASSERT_TRUE(QDir().mkpath(backup));
    TfmSelData& form = show(4);
    QTimer::singleShot(0, [backup] {
        fmFolder->FolderPath = backup;  // as if the picker had let it through
        fmFolder->accept();
    });
    ScriptedMessages messages({mrOk, mrOk});
    form.mnDataBackup->trigger();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("設定ファイルに書き込み出来ません。"),
                                             QStringLiteral("指定場所にバックアップしました。")}));
    EXPECT_EQ(messages.requests()[0].type, mtError);
    EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/令和07年給与･賞与.dat")));
}

TEST_F(SelDataTest, RestoreRefusesAFolderWithoutTheSettingsFile) {
    const QString other = home_.path() + QStringLiteral("/他のフォルダ");
    ASSERT_TRUE(QDir().mkpath(other));
    QFile::copy(CurrentSel.Path, other + QStringLiteral("/令和07年給与･賞与.dat"));
    TfmSelData& form = show(4);
    {
        ScriptedMessages declined({mrNo});  // the question comes before the picker
        form.mnDataRestore->trigger();
        EXPECT_EQ(declined.texts(), QStringList{QStringLiteral("復元を行うと現在の設定内容とデータは上書きされます。")});
    }
    const FolderCommandRun refused = runWithFolder(form.mnDataRestore, other, {mrYes, mrOk});
    EXPECT_EQ(refused.texts[1], QStringLiteral("該当するデータが存在しないので続行できません。"));
    EXPECT_EQ(refused.picker.caption, QStringLiteral("復元するデータファイルの場所を指定"));
    EXPECT_FALSE(refused.picker.makeFolderEnabled);
    EXPECT_FALSE(restored_);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SelDataTest, BackupThenRestoreEndsTheProgramWithoutWritingTheWindowPlacement) {
    ScriptedMessages takeover({mrNo});  // the main window offers the migration on a new data folder
    QDir(DataFolder).removeRecursively();
    const std::unique_ptr<TfmMain> window = StartMainWindow();
    // The main window's part of a restore.
    TfmMain* main = window.get();
    QObject::connect(fmSelData, &TfmSelData::RestoreDone, main, [main] { main->SkipCloseSave = true; });
    CurrentSel.Path = yearFile("令和", 7);
    CreateYearDataImage(CurrentSel.Path);
    savePeriod(CurrentSel.Path, 4, month(21));
    savePeriod(yearFile("平成", 31), 12, month(20));
    writeFile(DataFolder + QStringLiteral("源泉徴収(令和07年).dat"), QByteArray(150300, '\x03'));

    const QString backup = makeBackupFolder();
    TfmSelData& form = show(4);
    PickerAnswer seen;
    answerFolderPicker(backup, &seen);
    takeover.add(mrOk);
    form.mnDataBackup->trigger();
    const QMap<QString, QByteArray> saved = contentsOf(SettingsFolder);

    // Later changes that the restore undoes.
    savePeriod(CurrentSel.Path, 5, month(20));
    QFile::remove(yearFile("平成", 31));
    writeFile(DataFolder + QStringLiteral("源泉徴収(令和07年).dat"), QByteArray(150300, '\x04'));
    TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("CorpName"), QStringLiteral("後の会社"));

    const FolderCommandRun restore = runWithFolder(form.mnDataRestore, backup, {mrYes, mrOk});
    EXPECT_EQ(restore.texts[1], QStringLiteral("指定された場所のデータで復元しました。\r復元を有効にする為、プログラムを終了します。"));
    EXPECT_EQ(restore.requests[1].type, mtInformation);
    EXPECT_TRUE(restored_);
    EXPECT_FALSE(form.isVisible());  // closed without the quit question
    EXPECT_EQ(form.result(), mrCancel);
    // The withholding file was backed up with the yearly files and comes back with them.
    QMap<QString, QByteArray> expected = saved;
    expected.remove(QStringLiteral("Tavenor.ini"));
    QMap<QString, QByteArray> now = contentsOf(SettingsFolder);
    EXPECT_EQ(now.value(QStringLiteral("Tavenor.ini")), readFile(backup + QStringLiteral("/Tavenor.ini")));
    now.remove(QStringLiteral("Tavenor.ini"));
    EXPECT_EQ(now, expected);

    window->close();
    EXPECT_TRUE(iniKeys(IniFilePath, QStringLiteral("Window")).isEmpty());
    EXPECT_EQ(readFile(IniFilePath), readFile(backup + QStringLiteral("/Tavenor.ini")));
}

// The year-end program runs in another process on the same settings folder: the restore is refused, naming
// it, and changes nothing. Once it has ended (killed, its lock left behind) the restore runs.
TEST_F(SelDataTest, NoRestoreWhileTheYearEndProgramRuns) {
    const QString backup = makeBackupFolder();
    ASSERT_EQ(BackupData(DataFolder, IniFilePath, backup).Outcome, TCopyOutcome::Done);
    savePeriod(CurrentSel.Path, 4, month(21));  // what the restore would undo
    const QByteArray changed = readFile(CurrentSel.Path);

    QProcess yearEnd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    yearEnd.setProcessEnvironment(env);
    yearEnd.start(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR "TavenorG"), {});
    ASSERT_TRUE(yearEnd.waitForStarted());
    // It waits at its file dialog, holding its lock.
    ASSERT_TRUE(WaitUntil([] { return QFile::exists(ProgramLockPath(SettingsFolder, YearEndProgramName)); }, 20000));

    TfmSelData& form = show(4);
    const FolderCommandRun refused = runWithFolder(form.mnDataRestore, backup, {mrYes, mrOk});
    EXPECT_EQ(refused.texts[1], QStringLiteral("Pelmora･源泉徴収印刷が起動しています。\r"
                                               "Pelmora･源泉徴収印刷を終了してから復元して下さい。"));
    EXPECT_EQ(refused.requests[1].type, mtError);
    EXPECT_FALSE(restored_);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(readFile(CurrentSel.Path), changed);

    yearEnd.kill();
    yearEnd.waitForFinished();
    const FolderCommandRun done = runWithFolder(form.mnDataRestore, backup, {mrYes, mrOk});
    EXPECT_EQ(done.texts[1], QStringLiteral("指定された場所のデータで復元しました。\r復元を有効にする為、プログラムを終了します。"));
    EXPECT_TRUE(restored_);
    EXPECT_EQ(readFile(CurrentSel.Path), readFile(backup + QStringLiteral("/令和07年給与･賞与.dat")));
}

TEST_F(SelDataTest, RestoreRefusesADamagedYearlyFile) {
    const QString backup = makeBackupFolder();
    ASSERT_EQ(BackupData(DataFolder, IniFilePath, backup).Outcome, TCopyOutcome::Done);
    const QString damaged = backup + QStringLiteral("/令和07年給与･賞与.dat");
    writeFile(damaged, QByteArray(100, 'x'));
    const QMap<QString, QByteArray> before = contentsOf(SettingsFolder);

    TfmSelData& form = show(4);
    const FolderCommandRun refused = runWithFolder(form.mnDataRestore, backup, {mrYes, mrOk});
    EXPECT_EQ(refused.texts[1], QStringLiteral("次のファイルが壊れているので復元できません。\r"
                                               "ファイル[%1]：長さが100バイトで、正しい長さの1782128バイトと違います。")
                                    .arg(damaged));
    EXPECT_EQ(refused.requests[1].type, mtError);
    EXPECT_FALSE(restored_);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(contentsOf(SettingsFolder), before);
}

// A file that its restore would refuse is named at the backup: a damaged data file is left out with a warning,
// a damaged settings file stops the backup. The restore of such a backup names what it leaves out.
TEST_F(SelDataTest, DamagedFilesAreNamedByTheBackupAndTheRestore) {
    const QString backup = makeBackupFolder();
    const QString withholding = QStringLiteral("源泉徴収(令和07年).dat");
    writeFile(DataFolder + withholding, QByteArray(1000, '\x03'));
    TfmSelData& form = show(4);

    const FolderCommandRun leftOut = runWithFolder(form.mnDataBackup, backup, {mrOk});
    EXPECT_EQ(leftOut.texts, QStringList(QStringLiteral("指定場所にバックアップしましたが、次のファイルは壊れているのでバックアップしていません。\r"
                                                        "ファイル[%1]：長さが1000バイトで、正しい長さの150300バイトと違います。")
                                             .arg(DataFolder + withholding)));
    EXPECT_EQ(leftOut.requests[0].type, mtWarning);
    EXPECT_FALSE(QFile::exists(backup + QLatin1Char('/') + withholding));
    EXPECT_EQ(readFile(backup + QStringLiteral("/令和07年給与･賞与.dat")), readFile(CurrentSel.Path));

    const QByteArray settings = readFile(IniFilePath);
    writeFile(IniFilePath, settings + '\x1a');
    const QMap<QString, QByteArray> backedUp = contentsOf(backup);
    const FolderCommandRun refused = runWithFolder(form.mnDataBackup, backup, {mrOk});
    EXPECT_EQ(refused.texts, QStringList(QStringLiteral("次のファイルが壊れているのでバックアップできません。\r"
                                                        "ファイル[%1]：長さが1000バイトで、正しい長さの150300バイトと違います。\r"
                                                        "ファイル[%2]：%3バイト目にテキストでない文字(0x1A)があります。")
                                             .arg(DataFolder + withholding, IniFilePath)
                                             .arg(settings.size() + 1)));
    EXPECT_EQ(refused.requests[0].type, mtError);
    EXPECT_EQ(contentsOf(backup), backedUp);

    // A backup whose settings file was spoilt afterwards restores its data files and keeps the settings in use.
    writeFile(IniFilePath, settings);
    writeFile(backup + QStringLiteral("/Tavenor.ini"), settings + '\x1a');
    savePeriod(CurrentSel.Path, 4, month(21));
    const FolderCommandRun restore = runWithFolder(form.mnDataRestore, backup, {mrYes, mrOk});
    EXPECT_EQ(restore.texts[1], QStringLiteral("指定された場所のデータで復元しましたが、次のファイルは壊れているので復元していません。\r"
                                               "ファイル[%1]：%2バイト目にテキストでない文字(0x1A)があります。\r"
                                               "復元を有効にする為、プログラムを終了します。")
                                    .arg(backup + QStringLiteral("/Tavenor.ini"))
                                    .arg(settings.size() + 1));
    EXPECT_EQ(restore.requests[1].type, mtWarning);
    EXPECT_TRUE(restored_);
    EXPECT_EQ(readFile(CurrentSel.Path), readFile(backup + QStringLiteral("/令和07年給与･賞与.dat")));
    EXPECT_EQ(readFile(IniFilePath), settings);
}

TEST_F(SelDataTest, FailedRestoreSaysSoAndChangesNothing) {
    const QString backup = makeBackupFolder();
    ASSERT_EQ(BackupData(DataFolder, IniFilePath, backup).Outcome, TCopyOutcome::Done);
    QFile::copy(CurrentSel.Path, backup + QStringLiteral("/令和08年給与･賞与.dat"));
    savePeriod(CurrentSel.Path, 4, month(21));
    ASSERT_TRUE(QDir().mkpath(DataFolder + QStringLiteral("令和08年給与･賞与.dat.staged")));
    const QMap<QString, QByteArray> before = contentsOf(SettingsFolder);

    TfmSelData& form = show(4);
    const FolderCommandRun failed = runWithFolder(form.mnDataRestore, backup, {mrYes, mrOk});
    EXPECT_EQ(failed.texts[1], QStringLiteral("ファイルが存在しない等のエラーにより中断しました。\r"
                                              "ファイル[%1令和08年給与･賞与.dat.staged]に書き込めません。\rFile exists\r"
                                              "データと設定は復元前のままです。")
                                   .arg(DataFolder));
    EXPECT_EQ(failed.requests[1].type, mtError);
    EXPECT_FALSE(restored_);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(contentsOf(SettingsFolder), before);
}

// A backup onto a disk that has no room for a new file names the file that could not be written and says that
// the disk is full; the backup folder stays as it was.
TEST_F(SelDataTest, ABackupOntoAFullDiskNamesTheFileAndTheCause) {
    const QString backup = makeBackupFolder();
    TfmSelData& form = show(4);
    const QString firstCopy = backup + u'/' + BackupFileNames(DataFolder).first() + StagedSuffix;
    const QScopedValueRollback full(Disk, DiskWithNoFreeInodes());
    const FolderCommandRun failed = runWithFolder(form.mnDataBackup, backup, {mrOk});
    EXPECT_EQ(failed.texts, QStringList{QStringLiteral("容量不足､書き込み不可等のエラーにより中断しました。\r"
                                                       "ファイル[%1]に書き込めません。\rディスクの空き容量が足りません。")
                                            .arg(firstCopy)});
    EXPECT_EQ(failed.requests[0].type, mtError);
    EXPECT_TRUE(QDir(backup).isEmpty());
}

// A restore into a home folder whose disk is full names the file that could not be written and says that the
// disk is full, rather than blaming a missing file alone.
TEST_F(SelDataTest, ARestoreOntoAFullDiskNamesTheFileAndTheCause) {
    const QString backup = makeBackupFolder();
    ASSERT_EQ(BackupData(DataFolder, IniFilePath, backup).Outcome, TCopyOutcome::Done);
    savePeriod(CurrentSel.Path, 4, month(21));
    const QMap<QString, QByteArray> before = contentsOf(SettingsFolder);

    TfmSelData& form = show(4);
    const QScopedValueRollback full(Disk, DiskWithRoomFor(0));
    const FolderCommandRun failed = runWithFolder(form.mnDataRestore, backup, {mrYes, mrOk});
    EXPECT_EQ(failed.texts[1], QStringLiteral("ファイルが存在しない等のエラーにより中断しました。\r"
                                              "ファイル[%1]に書き込めません。\rディスクの空き容量が足りません。\r"
                                              "データと設定は復元前のままです。")
                                   .arg(CurrentSel.Path + QStringLiteral(".staged")));
    EXPECT_FALSE(restored_);
    EXPECT_EQ(contentsOf(SettingsFolder), before);
}
