// The program body: start in a new home folder, the refusals of the start, a second start while the program
// runs, and the start-up password.

#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/migration/legacy_migration.h"
#include "payroll/ui/data_entry/fm_data_edit.h"
#include "payroll/ui/employees/fm_kenho_hyo.h"
#include "payroll/ui/employees/fm_memb_edit.h"
#include "payroll/ui/employees/fm_memb_list.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/periods/fm_folder.h"
#include "payroll/ui/periods/fm_inp_dlg.h"
#include "payroll/ui/periods/fm_ref_data.h"
#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/program_start.h"
#include "payroll/ui/settings/fm_config.h"
#include "payroll_print/ui/fm_inji.h"
#include "payroll_print/ui/fm_prn_form_k.h"
#include "payroll_print/ui/fm_prn_form_s.h"
#include "payroll_print/ui/fm_prn_item.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "platform/ui/single_instance.h"
#include "print/ui/fm_pre_view.h"
#include "shared/core/common_settings.h"
#include "shared/core/password.h"
#include "shared/core/period_data.h"
#include "shared/core/system_log.h"
#include "shared/core/year_file.h"
#include "shared/ui/fm_inp_pass.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/windows_on_demand.h"

#include "common/full_disk.h"
#include "common/modal_windows.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "payroll/support/legacy_file_support.h"
#include "selection_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Lets the message loop run until the condition holds or five seconds have passed.
QString thisYearsFileName() {
    const QDate today = QDate::currentDate();
    if (today.year() == 2019) return QStringLiteral("平成31年給与･賞与.dat");
    return QStringLiteral("令和%1年給与･賞与.dat").arg(today.year() - 2018, 2, 10, QLatin1Char('0'));
}

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        CurrentSel = TCurrentSelection();
    }

    // Options of a program whose single-instance name no other test process uses.
    static TProgramStartOptions options(const QString& programFolder = QStringLiteral(TAVENOR_TEST_PROGRAM_DIR)) {
        static int started = 0;
        TProgramStartOptions o;
        o.InstanceName = QStringLiteral("TavenorTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++started);
        o.ProgramFolder = programFolder;
        return o;
    }

    FreshHome home_;
};

TEST_F(ProgramStartTest, StartInANewHomeFolder) {
    TPayrollProgram program(options());
    {
        ScriptedMessages takeover({mrNo});
        ASSERT_TRUE(program.Start());
        EXPECT_EQ(takeover.texts(), QStringList(QStringLiteral("｢Quillet4｣から移行されるデータは50人までです。\r"
                                                                "データ移行を実行しますか？")));
    }
    const QString settingsFolder = home_.path() + QStringLiteral("/Korvane/TavenorHome/");
    EXPECT_EQ(SettingsFolder, settingsFolder);
    EXPECT_TRUE(QFileInfo(settingsFolder + QStringLiteral("Data")).isDir());
    EXPECT_FALSE(QFile::exists(settingsFolder + QStringLiteral("Write.chk")));
    QFile yearFile(settingsFolder + QStringLiteral("Data/") + thisYearsFileName());
    ASSERT_TRUE(yearFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(yearFile.readAll(), QByteArray(1782128, '\0'));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Pelmora"));
    // The Windows faces that windows and printouts ask for come out as the installed Japanese faces.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("ＭＳ 明朝"))).family(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("ＭＳ ゴシック"))).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("ＭＳ Ｐゴシック"))).family(), QStringLiteral("IPAPGothic"));

    // The first activation follows in the message loop: the period selection opens on the current month with
    // its first-run hint; nothing can be carried over, so the reference window warns and closes itself; the
    // month opens with the common settings, which the user closes without company data; the start is logged.
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(window->isVisible());
    // The other windows are made once, when first needed: the grade table among them.
    EXPECT_TRUE(window->findChildren<TfmKenhoHyo*>().isEmpty());
    TfmKenhoHyo* grades = Created(fmKenhoHyo);
    ASSERT_NE(grades, nullptr);
    EXPECT_EQ(Created(fmKenhoHyo), grades);
    EXPECT_EQ(window->findChildren<TfmKenhoHyo*>(), QList<TfmKenhoHyo*>{grades});
    {
        ScriptedMessages firstRun({mrOk, mrOk, mrYes});
        ConfirmPeriodSelectionWhenShown();
        CancelSettingsWhenShown();
        ASSERT_TRUE(WaitUntil([window] { return window->FirstActivationDone; }));
        ASSERT_EQ(firstRun.texts().size(), 3);
        EXPECT_EQ(firstRun.texts()[0], QStringLiteral("入力する給与または賞与を選択し､必要な情報を入力して下さい。"));
        EXPECT_TRUE(firstRun.texts()[1].startsWith(QStringLiteral("選択された月の前月のデータが無いので")));
        EXPECT_TRUE(firstRun.texts()[2].startsWith(QStringLiteral("基本情報が未設定の状態では")));
    }
    EXPECT_EQ(CurrentSel.Period, QDate::currentDate().month());
    EXPECT_NE(Created(fmDataEdit), nullptr);  // the detail entry form is there when asked for
    const QDate today = QDate::currentDate();
    if (today.year() > 2019) {
        EXPECT_EQ(window->windowTitle(),
                  QStringLiteral("Pelmora 【 令和%1年%2月分給与】").arg(today.year() - 2018).arg(today.month()));
    }
    QFile log(SystemLogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cp932::decode(log.readAll()).endsWith(QStringLiteral("  Pelmoraを起動\r\n")));
}

TEST_F(ProgramStartTest, MessageLoopEndsWhenTheMainWindowCloses) {
    TPayrollProgram program(options());
    {
        ScriptedMessages takeover({mrNo});
        ASSERT_TRUE(program.Start());
    }
    TfmMain* window = program.MainWindow();
    // First run: the hint, the reference window's warning and the settings closed without company data; then
    // the new month is not saved (No) and the quit question is answered Yes.
    ScriptedMessages quit({mrOk, mrOk, mrYes, mrNo, mrYes});
    ConfirmPeriodSelectionWhenShown();
    CancelSettingsWhenShown();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [window] {
        if (window->FirstActivationDone) window->close();
    });
    closer.start(20);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // a loop that never ends fails the test
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(quit.texts().mid(3), QStringList({QStringLiteral("データが変更されています。保存しますか？"),
                                                QStringLiteral("Pelmoraを終了しますか？")}));
}

// The common and the print settings are read at the start, before any window but the main window is made;
// making a window later changes no setting, so what the run changed since stays.
TEST_F(ProgramStartTest, SettingsAreReadAtTheStartAndNoWindowResetsThem) {
    const QString settingsFolder = home_.path() + QStringLiteral("/Korvane/TavenorHome/");
    QDir().mkpath(settingsFolder + QStringLiteral("Data"));
    TIniFile ini(settingsFolder + QStringLiteral("Tavenor.ini"));
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("TokuSyoyo"), QStringLiteral("決算賞与"));
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("FormType"), 5);
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("PrAdjustV"), 15);
    ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("PrAdjustH"), -3);
    Settings = TCommonSettings();
    TPayrollProgram program(options());
    ScriptedMessages none;
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(fmConfig, nullptr);
    EXPECT_EQ(fmInji, nullptr);
    EXPECT_EQ(Settings.TokuSyoyo, QStringLiteral("決算賞与"));
    EXPECT_EQ(Settings.FormType, 5);
    EXPECT_DOUBLE_EQ(Settings.PrAdjustV, 1.5);
    EXPECT_DOUBLE_EQ(Settings.PrAdjustH, -0.3);

    Settings.FormType = 2;
    Settings.TokuSyoyo = QStringLiteral("特別賞与");
    Settings.PrAdjustV = 0.7;
    Settings.HasuuSik = 2;  // as a bonus period's rounding reads it
    Settings.ItemLabels[FixedAllowance1Label] = QStringLiteral("住宅手当");
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"TfmSelData", [] { return Created(fmSelData); }},   {"TfmMembList", [] { return Created(fmMembList); }},
        {"TfmConfig", [] { return Created(fmConfig); }},     {"TfmInji", [] { return Created(fmInji); }},
        {"TfmPrnItem", [] { return Created(fmPrnItem); }},   {"TfmPreView", [] { return Created(fmPreView); }},
        {"TfmPrnFormK", [] { return Created(fmPrnFormK); }}, {"TfmMembEdit", [] { return Created(fmMembEdit); }},
        {"TfmPrnFormS", [] { return Created(fmPrnFormS); }}, {"TfmDataEdit", [] { return Created(fmDataEdit); }},
        {"TfmFolder", [] { return Created(fmFolder); }},     {"TfmKenhoHyo", [] { return Created(fmKenhoHyo); }},
        {"TfmRefData", [] { return Created(fmRefData); }},   {"TfmInpDlg", [] { return Created(fmInpDlg); }},
        {"TfmShowLog", [] { return Created(fmShowLog); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        ASSERT_NE(make(), nullptr);
        EXPECT_EQ(Settings.FormType, 2);
        EXPECT_EQ(Settings.TokuSyoyo, QStringLiteral("特別賞与"));
        EXPECT_DOUBLE_EQ(Settings.PrAdjustV, 0.7);
        EXPECT_EQ(Settings.HasuuSik, 2);
        EXPECT_EQ(Settings.ItemLabels[FixedAllowance1Label], QStringLiteral("住宅手当"));
    }
}

// From the start to the period selection the settings file is read once: the start reads what the main
// window's first activation (placement, password) and the first selection (hours per day) need.
TEST_F(ProgramStartTest, TheSettingsFileIsReadOnceUpToThePeriodSelection) {
    const QString settingsFolder = home_.path() + QStringLiteral("/Korvane/TavenorHome/");
    QDir().mkpath(settingsFolder + QStringLiteral("Data"));
    const QString iniPath = settingsFolder + QStringLiteral("Tavenor.ini");
    ASSERT_TRUE(TIniFile(iniPath).WriteChangedStrings(
        {{QStringLiteral("Window"), {{QStringLiteral("State"), QStringLiteral("wsNormal")}}},
         {QStringLiteral("Option"),
          {{QStringLiteral("DefJikanD"), QStringLiteral("7.50")},
           {QStringLiteral("ListFile"), ProtectPassword(QStringLiteral("Pass201"), 1000)},
           {QStringLiteral("CorpName"), QStringLiteral("株式会社一度")}}}}));
    int readings = 0;
    BeforeIniFileRead = [&readings, iniPath](const QString& fileName) {
        if (QFileInfo(fileName) == QFileInfo(iniPath)) ++readings;
    };
    QTimer answer;
    WheneverVisible<TfmInpPass>(answer, [](TfmInpPass* prompt) {
        prompt->edPassword->setText(QStringLiteral("Pass201"));
        prompt->btOkClick();
    });

    // The selection is looked at as it shows, then quit: the question to quit, and the program ends.
    int readingsToTheSelection = -1;
    double hoursPerDay = 0;
    QTimer quit;
    WheneverVisible<TfmSelData>(quit, [&](TfmSelData* selection) {
        readingsToTheSelection = readings;
        hoursPerDay = selection->DefaultHoursPerDay;
        selection->reject();
    });

    TPayrollProgram program(options());
    {
        ScriptedMessages none;
        ASSERT_TRUE(program.Start());
    }
    ScriptedMessages quitQuestion({mrYes});
    ASSERT_TRUE(WaitUntil([&program] { return !program.MainWindow()->isVisible(); }));
    BeforeIniFileRead = nullptr;
    EXPECT_EQ(readingsToTheSelection, 1);
    EXPECT_DOUBLE_EQ(hoursPerDay, 7.5);
    EXPECT_EQ(Settings.CorpName, QStringLiteral("株式会社一度"));
    ASSERT_EQ(quitQuestion.texts().size(), 1);
    EXPECT_TRUE(quitQuestion.texts()[0].endsWith(QStringLiteral("Pelmoraを終了して宜しいですか？")));
}

// A takeover of the earlier product's data left unfinished by an earlier start waits, while a password is
// stored, for the password: nothing is asked before the prompt, a cancelled prompt leaves it unfinished, and
// after the right password it is offered and keeps the settings made here (the password, the company name).
TEST_F(ProgramStartTest, WithAPasswordTheTakeoverIsOfferedAfterThePassword) {
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    const QString settingsFolder = home_.path() + QStringLiteral("/Korvane/TavenorHome/");
    ASSERT_TRUE(QDir().mkpath(settingsFolder + QStringLiteral("Data")));
    writeFile(settingsFolder + QStringLiteral("Data/") + TakeoverPendingName, QByteArray());
    writeFile(settingsFolder + QStringLiteral("Data/") + thisYearsFileName(), QByteArray(1782128, '\0'));
    const QString iniPath = settingsFolder + QStringLiteral("Tavenor.ini");
    const QString password = ProtectPassword(QStringLiteral("Pass201"), 1000);
    ASSERT_TRUE(TIniFile(iniPath).WriteStrings(QStringLiteral("Option"), {{QStringLiteral("ListFile"), password},
                                                                          {QStringLiteral("CorpName"), QStringLiteral("株式会社一度")},
                                                                          {QStringLiteral("DefJikanD"), QStringLiteral("8.00")}}));
    ASSERT_TRUE(QDir().mkpath(LegacyDataFolder()));
    writeFile(legacyDataFile("平成27年給与･賞与.dat"), legacyYearFile(3));
    writeLegacySettings();
    const QString takenOver = settingsFolder + QStringLiteral("Data/平成27年給与･賞与.dat");

    for (const bool rightPassword : {false, true}) {
        SCOPED_TRACE(rightPassword ? "the right password" : "the prompt cancelled");
        // The offer and its outcome after the password, then the period selection is quit.
        ScriptedMessages messages({mrYes, mrOk, mrYes});
        int shownBeforeThePrompt = -1;
        QTimer answer;
        WheneverVisible<TfmInpPass>(answer, [&](TfmInpPass* prompt) {
            if (shownBeforeThePrompt < 0) shownBeforeThePrompt = int(messages.texts().size());
            if (!rightPassword) {
                prompt->btCancelClick();
                return;
            }
            prompt->edPassword->setText(QStringLiteral("Pass201"));
            prompt->btOkClick();
        });
        QTimer quit;
        WheneverVisible<TfmSelData>(quit, [](TfmSelData* selection) { selection->reject(); });

        TPayrollProgram program(options());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(WaitUntil([&program] { return !program.MainWindow()->isVisible(); }));
        EXPECT_EQ(shownBeforeThePrompt, 0);
        const TIniFile settings(iniPath);
        EXPECT_EQ(settings.ReadString(QStringLiteral("Option"), QStringLiteral("ListFile"), QString()), password);
        EXPECT_EQ(settings.ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()), QStringLiteral("株式会社一度"));
        if (!rightPassword) {
            EXPECT_TRUE(messages.texts().isEmpty());
            EXPECT_TRUE(TakeoverPending());
            EXPECT_FALSE(QFile::exists(takenOver));
            continue;
        }
        ASSERT_EQ(messages.texts().size(), 3);
        EXPECT_EQ(messages.texts()[0], QStringLiteral("｢Quillet4｣から移行されるデータは50人までです。\rデータ移行を実行しますか？"));
        EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("｢Quillet4｣のデータを移行しました。")));
        EXPECT_TRUE(messages.texts()[1].endsWith(
            QStringLiteral("設定ファイルにはこのプログラムで設定した内容があるので、｢Quillet4｣の設定は移行していません。")));
        EXPECT_TRUE(messages.texts()[2].endsWith(QStringLiteral("Pelmoraを終了して宜しいですか？")));
        EXPECT_EQ(ReadPeriodBlock(takenOver, 1)->Employees[3].Name.text(), legacyEmployeeName(3));
        EXPECT_FALSE(TakeoverPending());
    }
}

TEST_F(ProgramStartTest, SecondStartOffersNoTakeover) {
    {
        TPayrollProgram first(options());
        ScriptedMessages takeover({mrNo});
        ASSERT_TRUE(first.Start());
    }
    TPayrollProgram second(options());
    ScriptedMessages none;
    EXPECT_TRUE(second.Start());
}

TEST_F(ProgramStartTest, WithoutTheTablesTheStartEndsWithTheMessage) {
    QTemporaryDir emptyProgramFolder;
    TPayrollProgram program(options(emptyProgramFolder.path() + QLatin1Char('/')));
    ScriptedMessages messages({mrNo, mrOk});
    ASSERT_TRUE(program.Start());
    TfmMain* window = program.MainWindow();
    ASSERT_TRUE(WaitUntil([window] { return !window->isVisible(); }));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("必要な表データファイルが足りません。"));
    EXPECT_EQ(messages.requests().back().type, mtError);
    EXPECT_FALSE(window->FirstActivationDone);
}

TEST_F(ProgramStartTest, ReadOnlySettingsFileRefusesTheStart) {
    const QString folder = home_.path() + QStringLiteral("/Korvane/TavenorHome/");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile ini(folder + QStringLiteral("Tavenor.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    ASSERT_TRUE(ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    TPayrollProgram program(options());
    ScriptedMessages messages({mrOk, mrOk});
    EXPECT_FALSE(program.Start());
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("設定ファイルに書き込み出来ません。"),
                                             QStringLiteral("プログラム起動不可[0]")}));
    EXPECT_EQ(program.MainWindow(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Data")));
}

// The current year's file that a full disk keeps from being made is named once: the start opens the newest
// year there is instead, whose selection shows without another message, and ends when there is none.
TEST_F(ProgramStartTest, AFullDiskAtTheStartIsNamedOnce) {
    const QString settingsFolder = home_.path() + QStringLiteral("/Korvane/TavenorHome/");
    const QString dataFolder = settingsFolder + QStringLiteral("Data/");
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    writeFile(settingsFolder + QStringLiteral("Tavenor.ini"), "[Option]\r\nDefJikanD=8.00\r\n");
    const QString fullDisk = QStringLiteral("ファイル[%1]に書き込めません。\rディスクの空き容量が足りません。")
                                 .arg(dataFolder + thisYearsFileName());
    {
        SCOPED_TRACE("no yearly file");
        TPayrollProgram program(options());
        const QScopedValueRollback full(Disk, DiskWithRoomFor(0));
        ScriptedMessages messages({mrOk});
        EXPECT_FALSE(program.Start());
        EXPECT_EQ(messages.texts(), QStringList{fullDisk});
        EXPECT_EQ(program.MainWindow(), nullptr);
    }

    const QString olderYear = dataFolder + QStringLiteral("平成30年給与･賞与.dat");
    writeFile(olderYear, QByteArray(YearFileSize, '\0'));
    QString yearShown;
    QTimer quit;
    WheneverVisible<TfmSelData>(quit, [&yearShown](TfmSelData* selection) {
        yearShown = selection->cbTaisyoNen->currentText();
        selection->reject();
    });
    TPayrollProgram program(options());
    ScriptedMessages messages({mrOk, mrYes});
    {
        const QScopedValueRollback full(Disk, DiskWithRoomFor(0));
        ASSERT_TRUE(program.Start());
    }
    EXPECT_EQ(CurrentSel.Path, olderYear);
    ASSERT_TRUE(WaitUntil([&program] { return !program.MainWindow()->isVisible(); }));
    EXPECT_EQ(yearShown, QStringLiteral("平成30年"));
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[0], fullDisk);
    EXPECT_TRUE(messages.texts()[1].endsWith(QStringLiteral("Pelmoraを終了して宜しいですか？")));
    EXPECT_FALSE(QFile::exists(dataFolder + thisYearsFileName()));
}

TEST_F(ProgramStartTest, SecondCopyRaisesTheRunningWindowAndEnds) {
    const TProgramStartOptions shared = options();
    TPayrollProgram running(shared);
    {
        ScriptedMessages takeover({mrNo});
        ASSERT_TRUE(running.Start());
    }
    TfmMain* window = running.MainWindow();
    {
        ScriptedMessages firstRun({mrOk, mrOk, mrYes});
        ConfirmPeriodSelectionWhenShown();
        CancelSettingsWhenShown();
        ASSERT_TRUE(WaitUntil([window] { return window->FirstActivationDone; }));
    }
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());

    {
        TPayrollProgram second(shared);
        ScriptedMessages refusal({mrOk});
        EXPECT_FALSE(second.Start());
        EXPECT_EQ(refusal.texts(), QStringList(QStringLiteral("Pelmoraは二重起動できません。")));
        EXPECT_EQ(refusal.requests()[0].caption, QStringLiteral("Pelmora"));
        EXPECT_EQ(refusal.requests()[0].buttons, mbOK);
        EXPECT_EQ(second.MainWindow(), nullptr);
    }
    EXPECT_TRUE(WaitUntil([window] { return !window->isMinimized(); }));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ProgramStartTest, AnotherProgramsNameDoesNotCount) {
    TProgramStartOptions payroll = options();
    TPayrollProgram running(payroll);
    {
        ScriptedMessages takeover({mrNo});
        ASSERT_TRUE(running.Start());
    }
    // The year-end program keeps its own name; only a second copy under the same name is refused.
    SingleInstance yearEnd(SettingsFolder, payroll.InstanceName + QStringLiteral("G"));
    EXPECT_EQ(yearEnd.Acquire(), TLockOutcome::Taken);
    SingleInstance again(SettingsFolder, payroll.InstanceName);
    EXPECT_EQ(again.Acquire(), TLockOutcome::Held);
}

// The program itself runs in another process on the same settings folder, with another temporary folder: a
// start here is refused. Once that process is killed, its lock counts for nothing.
TEST_F(ProgramStartTest, ACopyInAnotherProcessOnTheSameDataIsFound) {
    QTemporaryDir otherTemp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), otherTemp.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess running;
    running.setProcessEnvironment(env);
    running.start(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR "Tavenor"), {});
    ASSERT_TRUE(running.waitForStarted());
    // It makes the data folder after taking its lock, then waits at the takeover question.
    const QString settingsFolder = home_.path() + QStringLiteral("/Korvane/TavenorHome/");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(settingsFolder + QStringLiteral("Data")); }, 20000));

    TProgramStartOptions same = options();
    same.InstanceName = TProgramStartOptions().InstanceName;
    {
        TPayrollProgram second(same);
        ScriptedMessages refusal({mrOk});
        EXPECT_FALSE(second.Start());
        EXPECT_EQ(refusal.texts(), QStringList(QStringLiteral("Pelmoraは二重起動できません。")));
    }
    running.kill();
    running.waitForFinished();
    TPayrollProgram afterKill(same);
    ScriptedMessages takeover({mrNo});
    EXPECT_TRUE(afterKill.Start());
}

TEST_F(ProgramStartTest, TheNameIsFreeAgainWhenTheProgramEnds) {
    const TProgramStartOptions shared = options();
    {
        TPayrollProgram first(shared);
        ScriptedMessages takeover({mrNo});
        ASSERT_TRUE(first.Start());
    }
    TPayrollProgram next(shared);
    ScriptedMessages none;
    EXPECT_TRUE(next.Start());
}

TEST_F(ProgramStartTest, CancelledPasswordEndsWithoutLogging) {
    const QString folder = home_.path() + QStringLiteral("/Korvane/TavenorHome/");
    ASSERT_TRUE(QDir().mkpath(folder));
    TIniFile(folder + QStringLiteral("Tavenor.ini"))
        .WriteString(QStringLiteral("Option"), QStringLiteral("ListFile"), QStringLiteral("abc"));
    TPayrollProgram program(options());
    {
        ScriptedMessages none;  // the takeover offered with the new data folder waits for the password
        ASSERT_TRUE(program.Start());
    }
    bool prompted = false;
    QTimer cancel;
    WheneverVisible<TfmInpPass>(cancel, [&prompted](TfmInpPass* prompt) {
        prompted = true;
        prompt->btCancelClick();
    });
    TfmMain* window = program.MainWindow();
    ScriptedMessages none;
    ASSERT_TRUE(WaitUntil([window] { return !window->isVisible(); }));
    EXPECT_TRUE(prompted);
    EXPECT_FALSE(window->FirstActivationDone);
    EXPECT_FALSE(QFile::exists(SystemLogFilePath()));
}

}  // namespace
