// The common settings window with its rate picker and password setting: what it shows, the checks of OK,
// the store in the period header and [Option], and the 子ども・子育て支援金 in the health rate.

#include "payroll/ui/settings/fm_config.h"

#include "payroll/core/calc/bonus_calc.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/employees/employee_logic.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/periods/period_selection.h"
#include "payroll/ui/employees/fm_kenho_hyo.h"
#include "payroll/ui/employees/fm_memb_edit.h"
#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/periods/fm_inp_dlg.h"
#include "payroll/ui/periods/fm_ref_data.h"
#include "payroll/ui/periods/fm_sel_data.h"
#include "payroll/ui/settings/fm_ken_ritu.h"
#include "payroll/ui/settings/fm_set_pass.h"
#include "payroll_print/ui/fm_prn_form_k.h"
#include "platform/core/cp932.h"
#include "platform/core/ini_file.h"
#include "shared/core/item_layout.h"
#include "payroll/core/settings/health_rate_list.h"
#include "shared/core/password.h"
#include "shared/core/period_data.h"
#include "shared/core/program_data.h"
#include "shared/core/rounding.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"
#include "shared/ui/windows_on_demand.h"
#include "shared/ui/fm_inp_pass.h"

#include "common/full_disk.h"
#include "common/modal_windows.h"
#include "common/scripted_messages.h"
#include "common/small_screen.h"
#include "common/test_files.h"
#include "payroll/ui/main_window/main_window_support.h"
#include "payroll/ui/main_window/selection_support.h"

#include <QCheckBox>
#include <QScopedValueRollback>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Drives the common settings window, its health-rate picker and its password dialog through their
// handlers, answering each message from a script. The tests check the fields the window shows, the
// checks OK runs, and what OK writes into PeriodHeader, Settings and the [Option] section of the
// settings file. ConfigWindowTest builds a bare window over a fresh home folder with a period of
// 令和8 open. SettingsFromTheMainWindowTest starts the main window with its held windows and follows
// the same settings into the grid, the payslip layout, the employee editor, a saved month and a
// restart. Globals carry state between tests, so each TearDown resets them; a WhenModal handler is
// registered before the click that opens its dialog.
const QString Option = QStringLiteral("Option");
// Index into HealthGradeTable.Grades; the employee editor's grade list shows this grade at row
// Grade300000 - 1.
constexpr int Grade300000 = 22;  // standard monthly remuneration 300,000 yen

// Each test starts with the settings folder prepared inside home_, the program folder's health
// rate list, a zeroed YearHeader, empty period records and May 2026 open; window_ owns the window
// so TearDown can destroy it before the globals are reset.
class ConfigWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList refusal;
        // A fatal assertion in SetUp stops the test before its body runs when the settings folder
        // cannot be prepared.
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        SetUpProgramData({QDate::currentDate(), QString(), QStringLiteral(TAVENOR_TEST_PROGRAM_DIR)});
        HealthRateList = ReadHealthRateList(ProgramFolder + QString::fromUtf8(HealthRateListFileName));
        // Zeroing the whole YearHeader clears every bonus month, so only openPeriod sets one.
        std::memset(&YearHeader, 0, sizeof YearHeader);
        ClearPeriodRecords();
        openPeriod(5);  // May 2026
    }

    void TearDown() override {
        // The window is destroyed first, then Settings, CurrentSel and the period records go back
        // to their empty state for the next test.
        window_.reset();
        Settings = TCommonSettings();
        CurrentSel = TCurrentSelection();
        ClearPeriodRecords();
    }

    // Period p of 令和8 (2026); a bonus is paid in bonusMonth.
    static void openPeriod(int period, int bonusMonth = 0) {
        CurrentSel.Era = QStringLiteral("令和");
        CurrentSel.Year = 8;
        CurrentSel.Period = period;
        // Periods 1 to 12 are months; from 13 on they are bonuses whose payment month goes into
        // YearHeader.BonusMonth at period - 12, so period 13 writes index 1 and period 15 writes
        // index 3.
        if (period > 12) YearHeader.BonusMonth[period - 12] = bonusMonth;
    }

    // The window as the program creates it, after its start has read Settings from the settings file.
    TfmConfig& createWindow() {
        // Any earlier window is destroyed first, so the looped cases below get a new window built
        // from the settings file each time.
        window_.reset();
        // Mirrors the program's start, which reads Settings from the settings file before this
        // window exists.
        LoadCommonSettings(TIniFile(IniFilePath), Settings);
        window_ = std::make_unique<TfmConfig>();
        // fmKenRitu and fmSetPass are the global dialogs the window's buttons open; both are
        // parented to this window.
        HoldWindow(fmKenRitu, new TfmKenRitu(window_.get()));
        HoldWindow(fmSetPass, new TfmSetPass(window_.get()));
        return *window_;
    }
    // Showing loads the fields from PeriodHeader and the settings; for a period without rates the
    // first test shows the defaults reaching PeriodHeader at this point.
    TfmConfig& showWindow() {
        createWindow().show();
        return *window_;
    }

    // A company page that passes the checks of OK.
    static void fillCompany(TfmConfig& window, const QString& healthRate = QStringLiteral("4.925")) {
        // These are the fields OK refuses when they are empty or out of range; the default health
        // rate 4.925 is half of 東京都 9.85 % without the levy.
        window.edSyamei->setText(QStringLiteral("株式会社テスト"));
        window.edSikyubi->setText(QStringLiteral("25"));
        window.edJikanD->setText(QStringLiteral("8:00"));
        window.edKenRitu->setText(healthRate);
    }

    static void leave(QWidget* field) {
        // A tab-reason focus-out stands for a user leaving the field; the window reformats and
        // checks fields on leaving.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    // Picks the line of the rate picker that starts with the prefecture's name.
    void pickRate(const QString& prefecture) {
        // The handler is registered before btKenRituClick because the click opens the picker as a
        // modal.
        WhenModal<TfmKenRitu>([prefecture](TfmKenRitu* picker) {
            for (int row = 0; row < picker->ListBox->count(); ++row) {
                // Lines begin with the prefecture name padded with spaces, so a prefix match finds
                // its line.
                if (!picker->ListBox->item(row)->text().startsWith(prefecture)) continue;
                picker->ListBox->setCurrentRow(row);
                // ListBoxClick runs as the user's click on the line would, then OK confirms it.
                picker->ListBoxClick();
                picker->btOkClick();
                return;
            }
            // Without a matching line the picker is cancelled, so the modal ends and the test goes
            // on with the failure recorded.
            ADD_FAILURE() << "no line of " << prefecture.toStdString();
            picker->btCancelClick();
        });
        window_->btKenRituClick();
    }

    // home_ is declared before window_, so it is built before the window and destroyed after it.
    FreshHome home_;
    std::unique_ptr<TfmConfig> window_;
};

// ---- showing and the company page ----

TEST_F(ConfigWindowTest, AFreshPeriodShowsTheDefaultsAndOkWaitsForAHealthRate) {
    // A fresh period has no rates in PeriodHeader, so the window shows the general office-class
    // defaults, with edKenRitu and edKknRitu at zero.
    TfmConfig& window = showWindow();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("共通設定画面"));
    EXPECT_EQ(window.pcConfig->currentWidget(), window.tsKihon);
    EXPECT_TRUE(window.rbJigyo->isChecked());
    EXPECT_EQ(window.edKoyRitu->text(), QStringLiteral(" 0.500"));
    EXPECT_EQ(window.edKenRitu->text(), QStringLiteral(" 0.000"));
    EXPECT_EQ(window.edKaiRitu->text(), QStringLiteral(" 0.810"));
    EXPECT_EQ(window.edNenRitu->text(), QStringLiteral(" 9.150"));
    EXPECT_EQ(window.edKknRitu->text(), QStringLiteral(" 0.000"));
    EXPECT_EQ(window.edHouNo->echoMode(), QLineEdit::Password);  // 隠す is ticked
    // The defaults went into the period header when the window was shown.
    EXPECT_DOUBLE_EQ(PeriodHeader.EmploymentRate, 0.5);
    EXPECT_DOUBLE_EQ(PeriodHeader.CareRate, 0.81);

    // A zero health rate, typed as the window displays it, is refused by OK: focus lands on
    // edKoyRitu, and neither the settings file nor the header gets the company name.
    fillCompany(window, QStringLiteral(" 0.000"));
    {
        ScriptedMessages refused({mrOk});
        window.btSysSaveClick();
        EXPECT_EQ(refused.texts(), QStringList(QStringLiteral("保険料負担率が入力されていません。")));
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.focusWidget(), window.edKoyRitu);
    EXPECT_FALSE(iniKeys(IniFilePath, Option).contains(QStringLiteral("CorpName"), Qt::CaseInsensitive));
    EXPECT_TRUE(PeriodHeader.CompanyName.isEmpty());

    // With a health rate the save goes through and reminds the user to redo the employees'
    // premiums, since the rate differs from the one shown at the start.
    window.edKenRitu->setText(QStringLiteral("4.925"));
    {
        ScriptedMessages accepted({mrOk});
        window.btSysSaveClick();
        EXPECT_EQ(accepted.texts(), QStringList(QStringLiteral("社員情報の編集画面で､保険料などの再設定が必要です。")));
    }
    EXPECT_EQ(window.result(), mrOk);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(PeriodHeader.CompanyName.text(), QStringLiteral("株式会社テスト"));
    EXPECT_EQ(PeriodHeader.Payday, 25);
    EXPECT_DOUBLE_EQ(PeriodHeader.HoursPerDay, 8);
    EXPECT_DOUBLE_EQ(PeriodHeader.HealthRate, 4.925);
    const TIniFile ini(IniFilePath);
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("CorpName"), QString()), QStringLiteral("株式会社テスト"));
    // The 8:00 typed as hours and minutes is written as decimal hours with two places.
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("DefJikanD"), QString()), QStringLiteral("8.00"));
    EXPECT_EQ(Settings.CorpName, QStringLiteral("株式会社テスト"));
}

TEST_F(ConfigWindowTest, TheCompanyPageShowsTheHeaderAndTheChecksFocusTheirField) {
    PeriodHeader.CompanyName.setText(QStringLiteral("有限会社サンプル"));
    PeriodHeader.CorporateNumber = 1000001;
    PeriodHeader.Payday = 31;
    PeriodHeader.PaydayNextMonth = 1;
    PeriodHeader.HoursPerDay = 7.5;
    PeriodHeader.GeneralBusiness = false;
    PeriodHeader.EmploymentRate = 0.6;
    PeriodHeader.HealthRate = 5.04;
    PeriodHeader.CareRate = 0.81;
    PeriodHeader.PensionRate = 9.15;
    // Shown from the header: corporate number 1000001 padded to 13 digits, HoursPerDay 7.5 as
    // 7:30, PaydayNextMonth as the ticked box, and GeneralBusiness false as rbIgai.
    TfmConfig& window = showWindow();
    EXPECT_EQ(window.edSyamei->text(), QStringLiteral("有限会社サンプル"));
    EXPECT_EQ(window.edHouNo->text(), QStringLiteral("0000001000001"));
    EXPECT_EQ(window.edSikyubi->text(), QStringLiteral("31"));
    EXPECT_TRUE(window.cbSikyubi->isChecked());
    EXPECT_EQ(window.edJikanD->text(), QStringLiteral(" 7:30"));
    EXPECT_TRUE(window.rbIgai->isChecked());
    EXPECT_EQ(window.edKenRitu->text(), QStringLiteral(" 5.040"));

    struct Case {
        QLineEdit* field;
        const char* text;
        const char* message;
    };
    // Each case breaks one field while the behaviour page is current. OK must name the fault,
    // bring back the company page and focus that field. 123456789012 has twelve digits where the
    // shown number has thirteen, 32 is past any month's last day, and 0 hours counts as not
    // entered.
    const Case cases[] = {
        {window.edSyamei, "  ", "会社名が入力されていません。"},
        {window.edHouNo, "123456789012", "法人番号の入力に誤りがあります。"},
        {window.edSikyubi, "32", "給与支給日の入力に誤りがあります。"},
        {window.edJikanD, "0", "所定労働条件が入力されていません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const QString before = c.field->text();
        c.field->setText(QString::fromUtf8(c.text));
        window.pcConfig->setCurrentWidget(window.tsDousa);
        ScriptedMessages refused({mrOk});
        window.btSysSaveClick();
        EXPECT_EQ(refused.texts(), QStringList(QString::fromUtf8(c.message)));
        EXPECT_EQ(window.pcConfig->currentWidget(), window.tsKihon);
        EXPECT_EQ(window.focusWidget(), c.field);
        // The field gets its good text back, so the next case fails only on its own field.
        c.field->setText(before);
    }

    // The office class brings its rate; the rates are unchanged, so no reminder of the employees' premiums.
    window.rbJigyo->click();
    EXPECT_EQ(window.edKoyRitu->text(), QStringLiteral(" 0.500"));
    // Each office class brings its employment rate: rbJigyo 0.500 and rbIgai 0.600. Ending on
    // rbIgai puts back the 0.600 read from the header, so every rate is as shown at the start.
    window.rbIgai->click();
    EXPECT_EQ(window.edKoyRitu->text(), QStringLiteral(" 0.600"));
    // No answer is scripted, since the save is expected to show no message.
    ScriptedMessages none;
    window.btSysSaveClick();
    EXPECT_EQ(window.result(), mrOk);
    // OK keeps the header fields the checks never touched: the corporate number and the next-month
    // payday flag.
    EXPECT_EQ(PeriodHeader.CorporateNumber, 1000001);
    EXPECT_EQ(PeriodHeader.PaydayNextMonth, 1);
}

TEST_F(ConfigWindowTest, LeavingANumericFieldReformatsItAndThePageHeightsFollowThePage) {
    TfmConfig& window = showWindow();
    // On leaving, each field is reformatted to its display form with a leading space: rates get
    // three decimals (5.1 becomes 5.100), the payday stays whole, and the time stays as hours and
    // minutes.
    window.edKenRitu->setText(QStringLiteral("5.1"));
    leave(window.edKenRitu);
    EXPECT_EQ(window.edKenRitu->text(), QStringLiteral(" 5.100"));
    window.edSikyubi->setText(QStringLiteral("5"));
    leave(window.edSikyubi);
    EXPECT_EQ(window.edSikyubi->text(), QStringLiteral(" 5"));
    window.edJikanD->setText(QStringLiteral("7:45"));
    leave(window.edJikanD);
    EXPECT_EQ(window.edJikanD->text(), QStringLiteral(" 7:45"));

    struct Case {
        QWidget* page;
        int tab;
        int height;
    };
    // Each page sets both the tab control's height and the window's. tsDousa and tsKihon leave 60
    // pixels beyond the tabs (410 - 350, 460 - 400), and the other two leave 75 (510 - 435).
    const Case cases[] = {{window.tsJiyuu, 435, 510}, {window.tsKoumoku, 435, 510}, {window.tsDousa, 350, 410},
                          {window.tsKihon, 400, 460}};
    for (const Case& c : cases) {
        window.pcConfig->setCurrentWidget(c.page);
        EXPECT_EQ(window.pcConfig->height(), c.tab);
        EXPECT_EQ(window.height(), c.height);
    }
}

TEST_F(ConfigWindowTest, TheNumericFieldsTakeOnlyTheirCharacters) {
    TfmConfig& window = showWindow();
    // Each key is sent as a press with no key code and only its text, so the field's character
    // filter alone decides what stays.
    auto type = [](QLineEdit* field, const QString& keys) {
        field->clear();
        for (const QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(field, &press);
        }
        return field->text();
    };
    // Rate fields keep digits and the point, so 5a.:1 gives 5.1. The time keeps digits and the
    // colon; the payday and the corporate number keep digits only.
    EXPECT_EQ(type(window.edKenRitu, QStringLiteral("5a.:1")), QStringLiteral("5.1"));
    EXPECT_EQ(type(window.edJikanD, QStringLiteral("7:3x0")), QStringLiteral("7:30"));
    EXPECT_EQ(type(window.edSikyubi, QStringLiteral("2.5")), QStringLiteral("25"));
    EXPECT_EQ(type(window.edHouNo, QStringLiteral("12-3")), QStringLiteral("123"));
    EXPECT_EQ(type(window.edSyamei, QStringLiteral("A.1")), QStringLiteral("A.1"));  // the name takes any text

    // With the cursor after the typed text, Ctrl+Delete is expected to empty the whole name field.
    QKeyEvent clear(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(window.edSyamei, &clear);
    EXPECT_EQ(window.edSyamei->text(), QString());
}

TEST_F(ConfigWindowTest, ClosingWithoutACompanyNameAsksFirst) {
    TfmConfig& window = showWindow();
    {
        // With no company name in PeriodHeader, cancelling asks first; No keeps the window open.
        ScriptedMessages keepOpen({mrNo});
        window.btCancelClick();
        EXPECT_EQ(keepOpen.texts(), QStringList(QStringLiteral("基本情報が未設定の状態では、処理は正常に行われません。\r"
                                                               "設定を行わず、この画面を閉じますか？")));
    }
    EXPECT_TRUE(window.isVisible());
    {
        // reject(), which Escape on a dialog also calls, asks the same question; Yes closes the
        // window with mrCancel.
        ScriptedMessages close({mrYes});
        window.reject();
    }
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), mrCancel);

    // Once the header holds a name, cancelling closes the window without a question.
    PeriodHeader.CompanyName.setText(QStringLiteral("株式会社テスト"));
    window.show();
    ScriptedMessages none;
    window.btCancelClick();
    EXPECT_FALSE(window.isVisible());
}

// ---- the rate picker and the 子ども・子育て支援金 ----

TEST_F(ConfigWindowTest, TheRatePickerPutsHalfTheChosenRateIntoTheHealthRate) {
    // A two-line list, written in CP932 into a temporary folder, replaces the list SetUp read.
    QTemporaryDir programFolder;
    QFile list(programFolder.filePath(QString::fromUtf8(HealthRateListFileName)));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(cp932::encode(QStringLiteral("北海道    10.28\r\n神奈川県  10.19\r\n")));
    list.close();
    HealthRateList = ReadHealthRateList(list.fileName());
    // March is before the levy, so picking 神奈川県 10.19 % sets its half, 5.095, after the picker's
    // note.
    openPeriod(3);  // March 2026: before the levy

    TfmConfig& window = showWindow();
    ScriptedMessages info({mrOk});
    pickRate(QStringLiteral("神奈川県"));
    // The picker shows each line with a percent sign after the rate.
    EXPECT_EQ(fmKenRitu->ListBox->item(1)->text(), QStringLiteral("神奈川県  10.19%"));
    EXPECT_EQ(info.texts(), QStringList(QStringLiteral("選択した健康保険料率の半分の値がセットされます。")));
    EXPECT_EQ(window.edKenRitu->text(), QStringLiteral(" 5.095"));
    EXPECT_EQ(window.lbKenRituSien->text(), QString());  // this list knows no levy
}

TEST_F(ConfigWindowTest, WithoutTheRateListThePickerStaysEmptyAndCannotConfirm) {
    QTemporaryDir emptyProgramFolder;
    // A folder with no list gives an empty list. The picker then opens with its list and OK
    // disabled, and Cancel leaves the rate at zero.
    HealthRateList = ReadHealthRateList(emptyProgramFolder.filePath(QString::fromUtf8(HealthRateListFileName)));
    TfmConfig& window = showWindow();
    WhenModal<TfmKenRitu>([](TfmKenRitu* picker) {
        EXPECT_EQ(picker->ListBox->count(), 0);
        EXPECT_FALSE(picker->ListBox->isEnabled());
        EXPECT_FALSE(picker->btOk->isEnabled());
        picker->btCancelClick();
    });
    window.btKenRituClick();
    EXPECT_EQ(window.edKenRitu->text(), QStringLiteral(" 0.000"));
}

TEST_F(ConfigWindowTest, TheHealthRateIncludesTheChildSupportLevyFromTheApril2026PremiumMonth) {
    // The shipped grade table feeds PremiumsOfGrade; the assertion pins grade 22 to 300,000 before
    // any premium is compared.
    ASSERT_TRUE(ReadShippedTable(ProgramFolder + QString::fromUtf8(HealthGradeTableFileName), HealthGradeTable));
    ASSERT_EQ(HealthGradeTable.Grades[Grade300000].StandardAmount, 300000);
    struct Case {
        int period;
        const char* rate;
        const char* line;
        const char* shown;   // with no health rate yet
        const char* picked;  // with the rate picked
        int healthPremium;  // of the 300,000-yen grade, rounded as the health premium is
    };
    const char* const april = "子ども・子育て支援金 0.23% は4月分の保険料から含まれます。当月分の保険料を控除する場合は"
                              "4月分給与から、前月分の保険料を控除する場合（翌月徴収）は5月分給与から控除します。";
    const Case cases[] = {
        // Half of (9.85 % + 0.23 %) of 300,000 = 15,120. 熊本県 and 大分県 have 10.08 % without the levy.
        {5, " 5.040", "東京都    10.08%（子ども・子育て支援金 0.23% を含む）", "子ども・子育て支援金を含めて入力して下さい",
         "子ども・子育て支援金 0.23% を含む青森県・東京都の率か、含まない熊本県・大分県の率です（都道府県を確認して下さい）",
         15120},
        {4, " 5.040", "東京都    10.08%（子ども・子育て支援金 0.23% を含む）", april, april, 15120},
        // Before the levy: half of 9.85 % = 14,775.
        {3, " 4.925", "東京都     9.85%", "子ども・子育て支援金を含まない", "子ども・子育て支援金を含まない", 14775},
    };
    // Each case starts from empty period records, so the window shows its month's defaults and the
    // header holds no earlier rate.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        ClearPeriodRecords();
        openPeriod(c.period);
        TfmConfig& window = showWindow();
        EXPECT_EQ(window.lbKenRituSien->text(), QString::fromUtf8(c.shown));
        fillCompany(window);
        // Two answers: one for the picker's note that half the rate is set, and one for the
        // message OK shows.
        ScriptedMessages messages({mrOk, mrOk});
        pickRate(QStringLiteral("東京都"));
        EXPECT_EQ(fmKenRitu->ListBox->item(12)->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(window.edKenRitu->text(), QString::fromUtf8(c.rate));
        EXPECT_EQ(window.lbKenRituSien->text(), QString::fromUtf8(c.picked));
        window.btSysSaveClick();
        ASSERT_EQ(window.result(), mrOk);

        // The employee editor's premiums from the grade table take the health rate as it stands.
        const TMonthlyPremiums premiums = PremiumsOfGrade(HealthGradeTable, Grade300000, PeriodHeader);
        EXPECT_EQ(premiums.Health, c.healthPremium);
        EXPECT_EQ(premiums.Care, 2430);  // 0.81 % of 300,000 on top of the health premium
    }
}

// A period without rates gets the figures of its premium month, not those of April 2026.
TEST_F(ConfigWindowTest, APeriodWithoutRatesGetsTheFiguresOfItsMonth) {
    struct Case {
        int period, bonusMonth;
        const char *general, *other, *care;
    };
    // The employment rates are 0.550 / 0.650 up to March and 0.500 / 0.600 from April. The care
    // rate is 0.795 in January and February and 0.810 from March. A bonus takes the figures of its
    // payment month: period 13 paid in March gets March's rates, and period 14 paid in December
    // gets December's.
    const Case cases[] = {
        {1, 0, " 0.550", " 0.650", " 0.795"},
        {2, 0, " 0.550", " 0.650", " 0.795"},
        {3, 0, " 0.550", " 0.650", " 0.810"},
        {4, 0, " 0.500", " 0.600", " 0.810"},
        {12, 0, " 0.500", " 0.600", " 0.810"},
        {13, 3, " 0.550", " 0.650", " 0.810"},   // a bonus by its payment month
        {14, 12, " 0.500", " 0.600", " 0.810"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        ClearPeriodRecords();
        openPeriod(c.period, c.bonusMonth);
        TfmConfig& window = showWindow();
        EXPECT_EQ(window.edKoyRitu->text(), QString::fromLatin1(c.general));
        EXPECT_EQ(window.edKaiRitu->text(), QString::fromLatin1(c.care));
        EXPECT_EQ(window.edNenRitu->text(), QStringLiteral(" 9.150"));
        // Switching to the other class and back shows both employment rates and leaves the general
        // class selected.
        window.rbIgai->click();
        EXPECT_EQ(window.edKoyRitu->text(), QString::fromLatin1(c.other));
        window.rbJigyo->click();
        EXPECT_EQ(window.edKoyRitu->text(), QString::fromLatin1(c.general));
        // The window is hidden before the next case builds a new one.
        window.hide();
    }
}

// A May period whose health rate came over from April without the levy says so in red.
TEST_F(ConfigWindowTest, AHealthRateWithoutTheLevyOfAPeriodThatIsToIncludeItIsShownInRed) {
    // missing is the red note for a rate without the levy in a month that is to include it;
    // included is the note for a prefecture's rate that has it.
    const QString missing = QStringLiteral("子ども・子育て支援金を含まない（健康保険料率選択で設定して下さい）");
    const QString included = QStringLiteral("子ども・子育て支援金 0.23% を含む");
    openPeriod(5);
    PeriodHeader.HealthRate = 5.065;  // half of 大阪府 10.13 %
    TfmConfig& window = showWindow();
    EXPECT_EQ(window.lbKenRituSien->text(), missing);
    EXPECT_TRUE(window.lbKenRituSien->styleSheet().contains(QStringLiteral("red")));

    {
        ScriptedMessages picked({mrOk});  // the picker says that half of the rate is set
        // Picking 大阪府 in May sets half of 10.13 % + 0.23 %: 10.36 / 2 = 5.18.
        pickRate(QStringLiteral("大阪府"));
    }
    EXPECT_EQ(window.edKenRitu->text(), QStringLiteral(" 5.180"));
    EXPECT_EQ(window.lbKenRituSien->text(), included);
    EXPECT_FALSE(window.lbKenRituSien->styleSheet().contains(QStringLiteral("red")));

    // Typing a rate: only a prefecture's rate with the levy is said to include it.
    const struct {
        const char* typed;
        QString indication;
        bool red;
    } typed[] = {
        {"4.925", missing, true},
        {"0", QStringLiteral("子ども・子育て支援金を含めて入力して下さい"), false},
        {"4.5", QStringLiteral("子ども・子育て支援金を含めて入力して下さい"), false},  // no prefecture's
        {"5.18", included, false},
        // 千葉県 9.73 % kept from March is 福島県 9.50 % with the levy.
        {"4.865",
         QStringLiteral("子ども・子育て支援金 0.23% を含む福島県の率か、含まない千葉県の率です（都道府県を確認して下さい）"),
         true},
    };
    // Each typed rate is matched on focus-out against the list. 4.925 is 東京都 without the levy, so
    // it shows in red. 0 and 4.5 match no prefecture, so the plain request shows in black. 5.18 is
    // 大阪府 with the levy.
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        window.edKenRitu->setText(QString::fromLatin1(t.typed));
        leave(window.edKenRitu);
        EXPECT_EQ(window.lbKenRituSien->text(), t.indication);
        EXPECT_EQ(window.lbKenRituSien->styleSheet().contains(QStringLiteral("red")), t.red);
    }
    window.hide();

    // Before the levy the same rate is what it is to be.
    ClearPeriodRecords();
    // In March the levy is not yet due, so 4.925 is reported as not including it, which is what
    // March's rate is to be.
    openPeriod(3);
    PeriodHeader.HealthRate = 4.925;
    EXPECT_EQ(showWindow().lbKenRituSien->text(), QStringLiteral("子ども・子育て支援金を含まない"));
}

// April's salary collects the levy only where the office deducts the month's own premium: the window says how
// both ways deduct it, in black, whatever the rate; a bonus paid in April has it in its premium.
TEST_F(ConfigWindowTest, AprilsSalaryIsToldHowBothWaysOfDeductingTakeTheLevy) {
    const QString april =
        QStringLiteral("子ども・子育て支援金 0.23% は4月分の保険料から含まれます。当月分の保険料を控除する場合は"
                       "4月分給与から、前月分の保険料を控除する場合（翌月徴収）は5月分給与から控除します。");
    struct Case {
        int period, bonusMonth;
        double healthRate;
        bool april;  // else red
    };
    // Both April salaries get the April text, not in red, whatever their rate. A bonus (period 13)
    // paid in April gets no April text, and its pre-levy 4.925 shows in red.
    const Case cases[] = {
        {4, 0, 4.925, true},   // half of 東京都 9.85 %, carried over from March
        {4, 0, 5.04, true},    // with the levy
        {13, 4, 4.925, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        ClearPeriodRecords();
        openPeriod(c.period, c.bonusMonth);
        PeriodHeader.HealthRate = c.healthRate;
        TfmConfig& window = showWindow();
        // Text and colour are checked together, so the April text never comes in red here.
        EXPECT_EQ(window.lbKenRituSien->text() == april, c.april);
        EXPECT_EQ(window.lbKenRituSien->styleSheet().contains(QStringLiteral("red")), !c.april);
        window.hide();
    }
}

// The window as it is on the screen, into $TAVENOR_SCREENSHOT when that names a file (scripts/screenshot.sh
// --settings takes the company page of April 2026 under Xvfb); otherwise nothing is written.
void saveScreenshotIfAsked(QWidget& window) {
    const QString path = qEnvironmentVariable("TAVENOR_SCREENSHOT");
    // Without the variable nothing is grabbed or written.
    if (path.isEmpty()) return;
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    // The offscreen platform has no screen to grab, so the widget renders itself with grab(). On a
    // real display a 500 ms local event loop lets painting finish, and then the whole screen is
    // grabbed.
    if (!offscreen) {  // a real display paints when the server says so
        QEventLoop painted;
        QTimer::singleShot(500, &painted, &QEventLoop::quit);
        painted.exec();
    }
    const QPixmap picture = offscreen ? window.grab() : window.screen()->grabWindow(0);
    // A failed save is reported as a failure naming the path.
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}

// Every text of each page reads whole, the levy's sentences included, and the window fits a 1366 x 768 screen.
TEST_F(ConfigWindowTest, EveryTextOfTheWindowReadsWhole) {
    // Three states of lbKenRituSien: the April text for both ways of deducting, the red note
    // without the levy, and the note naming two prefectures.
    const struct {
        int period;
        double healthRate;
    } shown[] = {
        {4, 4.925},  // both ways
        {5, 4.925},  // in red, without the levy
        {5, 5.04},   // two prefectures with it or two without it
    };
    for (const auto& [period, healthRate] : shown) {
        SCOPED_TRACE(healthRate);
        SCOPED_TRACE(period);
        ClearPeriodRecords();
        openPeriod(period);
        PeriodHeader.HealthRate = healthRate;
        TfmConfig& window = showWindow();
        ASSERT_FALSE(window.lbKenRituSien->text().isEmpty());
        for (int page = 0; page < window.pcConfig->count(); ++page) {
            window.pcConfig->setCurrentIndex(page);
            // Processing events lets the newly current page lay itself out before sizes are read.
            QApplication::processEvents();
            EXPECT_TRUE(FitsSmallScreen(&window));
            QWidget* shown = window.pcConfig->currentWidget();
            for (QWidget* text : shown->findChildren<QWidget*>()) {
                auto* label = qobject_cast<QLabel*>(text);
                // Only visible labels and buttons carry text to check; every other widget is
                // skipped.
                if (!text->isVisibleTo(&window) || !(label || qobject_cast<QAbstractButton*>(text))) continue;
                const std::string name = (label ? label->text() : static_cast<QAbstractButton*>(text)->text()).toStdString();
                const bool wraps = label && label->wordWrap();
                // A wrapping label needs the height its text takes at its own width; any other
                // label or button needs at least the width of its size hint.
                if (wraps) {
                    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
                } else {
                    EXPECT_GE(text->width(), text->sizeHint().width()) << name;
                }
                // Nothing of it lies beyond its page.
                const QRect onPage(text->mapTo(shown, QPoint(0, 0)), text->size());
                EXPECT_TRUE(shown->rect().contains(onPage)) << name;
            }
            // Only the company page of April is offered for a screenshot.
            if (period == 4 && page == 0) saveScreenshotIfAsked(window);
        }
        window.hide();
    }
}

TEST_F(ConfigWindowTest, ABonusFromTheLevysFirstMonthHasItInItsHealthPremium) {
    // A year data file is created in a Data folder under the settings folder, and CurrentSel.Path
    // names it before each period opens.
    DataFolder = SettingsFolder + QStringLiteral("Data/");
    ASSERT_TRUE(QDir().mkpath(DataFolder));
    const QString path = DataFolder + QStringLiteral("令和08年給与･賞与.dat");
    CreateYearDataImage(path);
    struct Case {
        int period;
        int bonusMonth;
        int healthPremium;  // of a bonus of 500,000 yen
    };
    const Case cases[] = {
        {13, 7, 25200},  // summer 2026: 5.04 % of 500,000
        {15, 3, 24625},  // a third bonus paid in March 2026: 4.925 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        ClearPeriodRecords();
        CurrentSel.Path = path;
        openPeriod(c.period, c.bonusMonth);
        TfmConfig& window = showWindow();
        fillCompany(window);
        ScriptedMessages messages({mrOk, mrOk});
        // The 東京都 line follows the bonus's payment month: a July bonus gets the rate with the
        // levy, and a March bonus the rate without it.
        pickRate(QStringLiteral("東京都"));
        window.btSysSaveClick();
        ASSERT_EQ(window.result(), mrOk);

        LoadItemLayout(true);
        // Employee 1 is made insured, with status 1 and pay type 1; the basic-pay slot of their
        // payment holds the 500,000 bonus that CalcBonus works on.
        Employees[1].Id.setText(QStringLiteral("260701_000000"));
        Employees[1].Status = 1;
        Employees[1].PayType = 1;
        Employees[1].HealthInsured = true;
        Payments[1].Amount[psBasicPay] = 500000;  // 賞与
        CalcBonus(Employees[1], Payments[1], Deductions[1]);
        EXPECT_EQ(Deductions[1].Amount[dsHealth], c.healthPremium);
    }
}

// ---- the item names ----

TEST_F(ConfigWindowTest, RenamingAFreeItemIsRefusedWhenTheNameIsTaken) {
    TfmConfig& window = showWindow();
    fillCompany(window);
    // edFreeItems[0] is the first fixed allowance, whose name Settings keeps at ItemLabels[27].
    QLineEdit* fixedAllowance1 = window.edFreeItems[0];
    EXPECT_EQ(fixedAllowance1->text(), QStringLiteral("固定手当１"));
    // The names of an attendance item, a deduction and the bonus are all refused. OK names the
    // clash, moves from the company page to the free-item page and focuses the field.
    for (const char* taken : {"出勤日数", "所得税", "賞与"}) {
        SCOPED_TRACE(taken);
        fixedAllowance1->setText(QString::fromUtf8(taken));
        window.pcConfig->setCurrentWidget(window.tsKihon);
        ScriptedMessages refused({mrOk});
        window.btSysSaveClick();
        EXPECT_EQ(refused.texts(), QStringList(QStringLiteral("項目名｢") + QString::fromUtf8(taken) +
                                               QStringLiteral("｣は既に設定されている項目名です。\r"
                                                              "同じ項目名を複数設定する事は出来ません。")));
        EXPECT_EQ(window.pcConfig->currentWidget(), window.tsJiyuu);
        EXPECT_EQ(window.focusWidget(), fixedAllowance1);
        EXPECT_TRUE(window.isVisible());
    }
    // No refused name reached Settings.
    EXPECT_EQ(Settings.ItemLabels[27], QStringLiteral("固定手当１"));

    // Two empty payment names: the first is named, on the item-name page.
    fixedAllowance1->setText(QStringLiteral("固定控除１"));
    // With two payment names emptied, OK reports only the first one, edSikyu[3], on the item-name
    // page.
    window.edSikyu[3]->clear();  // 普通残業手当
    window.edSikyu[7]->clear();  // 非課税通勤費
    {
        ScriptedMessages refused({mrOk});
        window.btSysSaveClick();
        EXPECT_EQ(refused.texts(), QStringList(QStringLiteral("項目名は必須入力です。")));
        EXPECT_EQ(window.pcConfig->currentWidget(), window.tsKoumoku);
        EXPECT_EQ(window.focusWidget(), window.edSikyu[3]);
    }
    // The basic-pay name cannot be edited.
    EXPECT_FALSE(window.edSikyu[0]->isEnabled());  // 基本給
    window.edSikyu[3]->setText(QStringLiteral("普通残業手当"));
    window.edSikyu[7]->setText(QStringLiteral("通勤手当"));

    // 固定控除１ is not a name an allowance may not take.
    ScriptedMessages accepted({mrOk});
    window.btSysSaveClick();
    ASSERT_EQ(window.result(), mrOk);
    EXPECT_EQ(Settings.ItemLabels[27], QStringLiteral("固定控除１"));
    // ItemLabels[23] holds edSikyu[7]'s name. inKihon shows that OK also writes the basic-pay name
    // it does not let the user change.
    EXPECT_EQ(Settings.ItemLabels[23], QStringLiteral("通勤手当"));
    const TIniFile ini(IniFilePath);
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("FixTeate1"), QString()), QStringLiteral("固定控除１"));
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("inKihon"), QString()), QStringLiteral("基本給"));
}

TEST_F(ConfigWindowTest, AttendanceNamesKeepTheHoursRuleWhenLeft) {
    TfmConfig& window = showWindow();
    window.pcConfig->setCurrentWidget(window.tsKoumoku);
    struct Case {
        int label;
        const char* name;
        const char* message;  // empty: accepted
    };
    // Labels 8 and 9 must contain 時間 or 残業, and label 2 must contain neither. Leaving a field
    // checks it, and a refusal puts focus back in the field.
    const Case cases[] = {
        {8, "実働", "｢時間｣か｢残業｣の文字を含む必要があります。"},
        {2, "出勤時間", "｢時間｣や｢残業｣の文字を含んではいけません。"},
        {8, "実働時間数", ""},
        {9, "残業(平日)", ""},
        {2, "出社日数", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // edKintai counts from 0 while the label numbers count from 1.
        QLineEdit* field = window.edKintai[c.label - 1];
        {
            field->setText(QString::fromUtf8(c.name));
            ScriptedMessages messages;
            // An OK answer is scripted only when a refusal is expected.
            if (*c.message) messages.add(mrOk);
            leave(field);
            EXPECT_EQ(messages.texts(), *c.message ? QStringList(QString::fromUtf8(c.message)) : QStringList());
            if (*c.message) {
                EXPECT_EQ(window.focusWidget(), field);
            }
        }
        // Back to a name that keeps the rule before the focus moves on.
        field->setText(FixedItemName(c.label));
        // Moving focus away here leaves the field with a name that passes, so the focus-out raises
        // no message.
        window.edSyamei->setFocus();
    }
}

TEST_F(ConfigWindowTest, TheDefaultButtonsGiveThePagesTheirFixedNames) {
    TIniFile ini(IniFilePath);
    // The file starts with a renamed allowance, a renamed attendance item and a renamed special
    // bonus. Its Kazei string has one character per taxable box: '0' leaves item 0 unticked and
    // '1' ticks item 11.
    ASSERT_TRUE(ini.WriteStrings(Option, {{QStringLiteral("FixTeate1"), QStringLiteral("住宅手当"), true},
                                          {QStringLiteral("inSyuNisu"), QStringLiteral("出社日数"), true},
                                          {QStringLiteral("TokuSyoyo"), QStringLiteral("決算賞与")},
                                          {QStringLiteral("Kazei"), QStringLiteral("000000111111")}}));
    TfmConfig& window = showWindow();
    EXPECT_EQ(window.edFreeItems[0]->text(), QStringLiteral("住宅手当"));
    EXPECT_EQ(window.edKintai[1]->text(), QStringLiteral("出社日数"));
    EXPECT_EQ(window.edTokuSyoyo->text(), QStringLiteral("決算賞与"));
    EXPECT_FALSE(window.cbKazei[0]->isChecked());
    EXPECT_TRUE(window.cbKazei[11]->isChecked());

    {
        ScriptedMessages declined({mrNo});
        // The same handler resets a different page depending on the button passed; No leaves the
        // names as they were.
        window.btDefault1Click(window.btDefault1);
        EXPECT_EQ(declined.texts(), QStringList(QStringLiteral("この画面の項目名称を初期状態に戻します。")));
    }
    EXPECT_EQ(window.edFreeItems[0]->text(), QStringLiteral("住宅手当"));
    {
        ScriptedMessages yes({mrYes});
        window.btDefault1Click(window.btDefault1);
    }
    EXPECT_EQ(window.edFreeItems[0]->text(), QStringLiteral("固定手当１"));
    EXPECT_EQ(window.edTokuSyoyo->text(), QStringLiteral("特別賞与"));
    // After the reset, the first six free items are ticked as taxable and insurable, and the rest
    // are not.
    for (int i = 0; i < FreeItemCount; ++i) {
        EXPECT_EQ(window.cbKazei[i]->isChecked(), i < 6) << i;
        EXPECT_EQ(window.cbHoken[i]->isChecked(), i < 6) << i;
    }
    EXPECT_EQ(window.edKintai[1]->text(), QStringLiteral("出社日数"));  // the other page is left alone
    {
        ScriptedMessages yes({mrYes});
        window.btDefault1Click(window.btDefault2);
    }
    EXPECT_EQ(window.edKintai[1]->text(), QStringLiteral("出勤日数"));
    // Nothing is written until OK.
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("FixTeate1"), QString()), QStringLiteral("住宅手当"));
}

// ---- the behaviour page and the rounding of a bonus period ----

TEST_F(ConfigWindowTest, ARoundingModeOfNeitherKindIsShownUnselectedAndWrittenAsRoundingUp) {
    TIniFile ini(IniFilePath);
    // HasuuSik 0 matches neither salary radio, so both show unticked. HasuuKou 2 selects
    // rbHasuuKoj2, TimeStyle 0 selects rbTime10, and Use2kSatu 0 unticks its box; cbJitudou, which
    // the file does not hold, shows ticked.
    ASSERT_TRUE(ini.WriteStrings(Option, {{QStringLiteral("HasuuSik"), QStringLiteral("0")},
                                          {QStringLiteral("HasuuGen"), QStringLiteral("2")},
                                          {QStringLiteral("HasuuKou"), QStringLiteral("2")},
                                          {QStringLiteral("TimeStyle"), QStringLiteral("0")},
                                          {QStringLiteral("Use2kSatu"), QStringLiteral("0")}}));
    TfmConfig& window = showWindow();
    EXPECT_FALSE(window.rbHasuuSik1->isChecked());
    EXPECT_FALSE(window.rbHasuuSik2->isChecked());
    EXPECT_TRUE(window.rbHasuuKoj2->isChecked());
    EXPECT_TRUE(window.rbTime10->isChecked());
    EXPECT_FALSE(window.cbUse2kSatu->isChecked());
    EXPECT_TRUE(window.cbJitudou->isChecked());

    fillCompany(window);
    ScriptedMessages info({mrOk});
    window.btSysSaveClick();
    ASSERT_EQ(window.result(), mrOk);
    // OK writes the unselected salary mode as 1, Settings follows it, and every other key is
    // written back as it was read.
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("HasuuSik"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("HasuuGen"), QString()), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("HasuuKou"), QString()), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("TimeStyle"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("Use2kSatu"), QString()), QStringLiteral("0"));
    EXPECT_EQ(Settings.HasuuSik, 1);
}

TEST_F(ConfigWindowTest, OkInABonusPeriodLeavesTheSalaryRoundingKeysAsTheyWere) {
    TIniFile ini(IniFilePath);
    ASSERT_TRUE(ini.WriteStrings(Option, {{QStringLiteral("HasuuSik"), QStringLiteral("1")},
                                          {QStringLiteral("HasuuSikS"), QStringLiteral("2")}}));
    // Bonus period 13 is paid in July.
    openPeriod(13, 7);
    TfmConfig& window = createWindow();
    // With true, ReadRoundingSettings takes the bonus key HasuuSikS into Settings.HasuuSik (2),
    // yet the window still shows the salary key's mode, 1.
    ReadRoundingSettings(ini, true);  // as the selection of the bonus period does
    ASSERT_EQ(Settings.HasuuSik, 2);
    window.show();
    EXPECT_TRUE(window.rbHasuuSik1->isChecked());  // the salary key's own mode

    fillCompany(window);
    ScriptedMessages info({mrOk});
    window.btSysSaveClick();
    ASSERT_EQ(window.result(), mrOk);
    // OK leaves both rounding keys as they were and does not overwrite Settings.HasuuSik with the
    // salary mode.
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("HasuuSik"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(Option, QStringLiteral("HasuuSikS"), QString()), QStringLiteral("2"));
    EXPECT_EQ(Settings.HasuuSik, 2);  // the open bonus period goes on with its own mode
}

// A settings file that cannot be written shows the error, and a full disk as its cause; nothing changes and the
// window stays open.
TEST_F(ConfigWindowTest, ASettingsFileThatCannotBeWrittenShowsTheErrorAndChangesNothing) {
    TIniFile ini(IniFilePath);
    ASSERT_TRUE(ini.WriteStrings(Option, {{QStringLiteral("FixTeate1"), QStringLiteral("住宅手当"), true}}));
    // The file's bytes are kept so the test can show that a failed save changes nothing.
    const QByteArray before = readFile(IniFilePath);
    // In the read-only case owner and group may only read. In the full-disk case the file is
    // writable, but Disk is replaced by one with room for nothing, and the message adds the
    // full-disk cause.
    const struct {
        const char* what;
        QFileDevice::Permissions permissions;
        TDiskCalls disk;
        QString error;
    } cases[] = {
        {"read-only", QFileDevice::ReadOwner | QFileDevice::ReadGroup, Disk, QStringLiteral("設定ファイルに書き込み出来ません。")},
        {"on a full disk", QFileDevice::ReadOwner | QFileDevice::WriteOwner, DiskWithRoomFor(0),
         QStringLiteral("設定ファイルに書き込み出来ません。\rディスクの空き容量が足りません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The permissions stay set until the next case, which makes the file writable again.
        ASSERT_TRUE(QFile::setPermissions(IniFilePath, c.permissions));
        TfmConfig& window = showWindow();
        fillCompany(window);
        window.edFreeItems[0]->setText(QStringLiteral("食事手当"));
        {
            // QScopedValueRollback puts the disk calls back when the block ends, before the file
            // is checked.
            const QScopedValueRollback disk(Disk, c.disk);
            ScriptedMessages error({mrOk});
            window.btSysSaveClick();
            EXPECT_EQ(error.texts(), QStringList(c.error));
            EXPECT_EQ(error.requests()[0].type, mtError);
        }
        // The window stays open, and none of the typed values reached the file, Settings or the
        // header.
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(readFile(IniFilePath), before);
        EXPECT_EQ(Settings.ItemLabels[27], QStringLiteral("住宅手当"));
        EXPECT_TRUE(PeriodHeader.CompanyName.isEmpty());
        EXPECT_DOUBLE_EQ(PeriodHeader.HealthRate, 0);
    }
}

// ---- the password ----

TEST_F(ConfigWindowTest, PasswordIsSetCheckedAtTheNextStartAndCleared) {
    // The lowered iteration count holds for this test and is restored when quickPasswords goes out
    // of scope.
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    TfmConfig& window = showWindow();
    // setPassword opens the dialog through the window's button, types both entries and presses OK;
    // if OK leaves the dialog open, Cancel closes it so the modal ends. It returns the messages
    // shown, answered in the given order.
    auto setPassword = [&](const QString& first, const QString& second, std::initializer_list<int> answers) {
        ScriptedMessages messages(answers);
        WhenModal<TfmSetPass>([first, second](TfmSetPass* dialog) {
            // Each opening starts with an empty first entry.
            EXPECT_TRUE(dialog->edPass1->text().isEmpty());
            dialog->edPass1->setText(first);
            dialog->edPass2->setText(second);
            dialog->btOkClick();
            if (dialog->isVisible()) dialog->btCancelClick();
        });
        window.btSetPassClick();
        return messages.texts();
    };

    // Mismatched entries are refused before any question, and No to the question stores nothing;
    // only Yes sets the password and confirms it.
    EXPECT_EQ(setPassword(QStringLiteral("Secret1"), QStringLiteral("Secret2"), {mrOk}),
              QStringList(QStringLiteral("パスワードの設定入力と確認入力が異なっています。")));
    EXPECT_TRUE(ReadStoredPassword(TIniFile(IniFilePath)).isEmpty());
    EXPECT_EQ(setPassword(QStringLiteral("Secret1"), QStringLiteral("Secret1"), {mrNo}),
              QStringList(QStringLiteral("パスワードを設定しますか？")));
    EXPECT_TRUE(ReadStoredPassword(TIniFile(IniFilePath)).isEmpty());
    EXPECT_EQ(setPassword(QStringLiteral("Secret1"), QStringLiteral("Secret1"), {mrYes, mrOk}),
              QStringList({QStringLiteral("パスワードを設定しますか？"), QStringLiteral("パスワードを設定しました。")}));

    // The settings file holds neither the password nor its shifted form.
    const QString stored = cp932::decode(readFile(IniFilePath));
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret1")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Vhfuhw4")));
    EXPECT_TRUE(IsProtectedPassword(ReadStoredPassword(TIniFile(IniFilePath))));

    // The next start: the prompt refuses a wrong word and a wrong letter case, and takes the right one.
    {
        // The prompt is given the stored form, and PassOk stays false until the right password is
        // entered.
        TfmInpPass prompt(ReadStoredPassword(TIniFile(IniFilePath)));
        EXPECT_FALSE(prompt.PassOk);
        prompt.show();
        // The check is case-sensitive and needs the whole word: "secret1" and the prefix "Secret"
        // are both refused.
        for (const char* wrong : {"secret1", "Secret"}) {
            ScriptedMessages refused({mrOk});
            prompt.edPassword->setText(QString::fromUtf8(wrong));
            prompt.btOkClick();
            EXPECT_EQ(refused.texts(), QStringList(QStringLiteral("パスワードが違います")));
            EXPECT_FALSE(prompt.PassOk);
        }
        prompt.edPassword->setText(QStringLiteral("Secret1"));
        prompt.btOkClick();
        EXPECT_TRUE(prompt.PassOk);
    }

    // Empty entries remove the password after a question. The ListFile key stays in the file but
    // reads as empty, and a prompt with no stored password starts with PassOk true.
    EXPECT_EQ(setPassword(QString(), QString(), {mrYes, mrOk}),
              QStringList({QStringLiteral("パスワード設定を解除しますか？"), QStringLiteral("パスワード設定を解除しました。")}));
    EXPECT_TRUE(iniKeys(IniFilePath, Option).contains(QStringLiteral("ListFile"), Qt::CaseInsensitive));
    EXPECT_TRUE(ReadStoredPassword(TIniFile(IniFilePath)).isEmpty());
    EXPECT_TRUE(TfmInpPass(ReadStoredPassword(TIniFile(IniFilePath))).PassOk);
}

TEST_F(ConfigWindowTest, APasswordThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    TIniFile ini(IniFilePath);
    // ListFile holds the earlier stored form, which PasswordMatches still accepts for Secret1.
    ASSERT_TRUE(ini.WriteString(Option, QStringLiteral("ListFile"), QStringLiteral("Vhfuhw4")));  // earlier form
    // The file is made read-only before the dialog tries to write.
    ASSERT_TRUE(QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner));
    TfmSetPass dialog;
    dialog.show();
    dialog.edPass1->setText(QStringLiteral("new"));
    dialog.edPass2->setText(QStringLiteral("new"));
    ScriptedMessages messages({mrYes, mrOk});
    // Yes to the question leads to the write error; the dialog stays open and the old value is
    // kept.
    dialog.btOkClick();
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("パスワードを設定しますか？"),
                                             QStringLiteral("設定ファイルに書き込み出来ません。")}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ReadStoredPassword(ini), QStringLiteral("Vhfuhw4"));
    EXPECT_TRUE(PasswordMatches(ReadStoredPassword(ini), QStringLiteral("Secret1")));
}

// A password that the settings file cannot keep as typed is refused before the question, and the one in force
// stays.
TEST_F(ConfigWindowTest, APasswordWithCharactersOutsideCp932IsRefused) {
    TIniFile ini(IniFilePath);
    ASSERT_TRUE(ini.WriteString(Option, QStringLiteral("ListFile"), QStringLiteral("Vhfuhw4")));  // earlier form
    const QByteArray before = readFile(IniFilePath);
    TfmSetPass dialog;
    dialog.show();
    // Both passwords contain é, which CP932 cannot encode. The dialog refuses them as an error
    // before asking anything and stays open.
    for (const char16_t* password : {u"éééééééé", u"café2026"}) {
        dialog.edPass1->setText(QString::fromUtf16(password));
        dialog.edPass2->setText(QString::fromUtf16(password));
        ScriptedMessages messages({mrOk});
        dialog.btOkClick();
        EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("パスワードに使用できない文字が含まれています。")));
        EXPECT_EQ(messages.requests()[0].type, mtError);
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(readFile(IniFilePath), before);
    EXPECT_TRUE(PasswordMatches(ReadStoredPassword(TIniFile(IniFilePath)), QStringLiteral("Secret1")));
}

// ---- from the main window ----

// The main window with the windows it opens here, on a new home folder whose salary layout has 変動手当１ entered.
class SettingsFromTheMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing the last visible window, as the dialogs here do, must not quit the application
        // in the middle of a test.
        QApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setApplicationName(ProductTitle);
        QStringList refusal;
        ASSERT_TRUE(PrepareSettingsFolder(refusal));
        CurrentSel = TCurrentSelection();
        TIniFile ini(IniFilePath);
        // The default hours are set as the settings window would write 8:00.
        ASSERT_TRUE(ini.WriteString(Option, QStringLiteral("DefJikanD"), QStringLiteral("8.00")));
        // In each pay form's salary layout, position 14 of the payment use string is set to '1',
        // so 変動手当１ is entered and gets a grid row.
        for (int form = 1; form <= PayFormCount; ++form) {
            QString payments = DefaultUseString(TLayoutKind::Salary, igSikyu, form);
            payments[14] = QLatin1Char('1');  // 変動手当１
            ASSERT_TRUE(ini.WriteString(QStringLiteral("KyuyoKeitai%1").arg(form), QStringLiteral("Sikyu"), payments));
        }
    }

    void TearDown() override {
        window_.reset();
        Settings = TCommonSettings();
        CurrentSel = TCurrentSelection();
        ClearPeriodRecords();
    }

    // The program's windows as its start creates them; the first start is asked about the earlier product.
    void createWindows(bool firstStart) {
        ScriptedMessages takeover;
        // The takeover question is answered No only on a first start; a restart scripts no
        // answers.
        if (firstStart) takeover.add(mrNo);
        window_ = StartMainWindow();
        TfmMain* main = window_.get();
        // Each held window is a global that the main window and its dialogs open. As in
        // createWindow, the picker and the password dialog are parented to fmConfig.
        HoldWindow(fmSelData, new TfmSelData(main));
        HoldWindow(fmRefData, new TfmRefData(main));
        HoldWindow(fmInpDlg, new TfmInpDlg(main));
        HoldWindow(fmConfig, new TfmConfig(main));
        HoldWindow(fmKenRitu, new TfmKenRitu(fmConfig));
        HoldWindow(fmSetPass, new TfmSetPass(fmConfig));
        HoldWindow(fmPrnFormK, new TfmPrnFormK(main));
        HoldWindow(fmMembEdit, new TfmMembEdit(main));
        HoldWindow(fmKenhoHyo, new TfmKenhoHyo(main));
    }

    // The grid row of an item label, 0 when there is none.
    int gridRowOf(const QString& label) const {
        // Row 0 is the header, so the search starts at row 1 and a result of 0 can mean the label
        // is absent.
        for (int row = 1; row < window_->StrGrid->RowCount(); ++row) {
            if (window_->StrGrid->Cells(0, row) == label) return row;
        }
        return 0;
    }

    FreshHome home_;
    std::unique_ptr<TfmMain> window_;
};

TEST_F(SettingsFromTheMainWindowTest, NewRatesAndNamesReachTheSavedMonthAndComeBackAfterARestart) {
    // First start: May is new and nothing can be carried over, so the settings open by themselves once the
    // month is shown; the user enters the company data.
    createWindows(true);
    {
        ScriptedMessages firstRun({mrOk, mrOk});
        // May's selection is confirmed with these entries once it shows. The settings window then
        // opens by itself, and the WhenModal handler fills and saves it.
        ConfirmPeriodSelectionWhenShown(QStringLiteral("21"), QStringLiteral("168:00"), 5);
        WhenModal<TfmConfig>([](TfmConfig* config) {
            EXPECT_EQ(config->edKenRitu->text(), QStringLiteral(" 0.000"));
            config->edSyamei->setText(QStringLiteral("株式会社テスト商会"));
            config->edSikyubi->setText(QStringLiteral("25"));
            config->edJikanD->setText(QStringLiteral("8:00"));
            config->edKenRitu->setText(QStringLiteral("4.925"));
            config->btSysSaveClick();
        });
        // FormActivate runs the start: the selection first, then the settings window. The second
        // of the two OKs answers the premiums reminder.
        window_->FormActivate();
        EXPECT_TRUE(firstRun.allAnswered());
        EXPECT_EQ(firstRun.texts().value(1), QStringLiteral("社員情報の編集画面で､保険料などの再設定が必要です。"));
    }
    ASSERT_EQ(CurrentSel.Period, 5);
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("株式会社テスト商会")));

    // An employee on the 300,000-yen grade.
    TEmployeeRecord& employee = Employees[1];
    employee.Id.setText(QStringLiteral("260501_090000"));
    employee.Name.setText(QStringLiteral("山田 太郎"));
    employee.PayType = 1;
    employee.Status = 1;
    employee.BasicPay = 300000;
    employee.HealthInsured = true;
    window_->imSyainEdit_Click(nullptr);

    // The tool bar's 共通設定: a new health rate, 固定手当１ and 変動手当１ renamed.
    {
        // From the tool bar, the rate goes from 4.925 to 5.04, the first fixed allowance becomes
        // 住宅手当, and edFreeItems[3], 変動手当１, becomes 皆勤手当; the reminder follows.
        ScriptedMessages changed({mrOk});
        WhenModal<TfmConfig>([](TfmConfig* config) {
            EXPECT_EQ(config->edKenRitu->text(), QStringLiteral(" 4.925"));
            config->edKenRitu->setText(QStringLiteral("5.04"));
            config->edFreeItems[0]->setText(QStringLiteral("住宅手当"));
            config->edFreeItems[3]->setText(QStringLiteral("皆勤手当"));
            config->btSysSaveClick();
        });
        window_->sbConfig->click();
        EXPECT_EQ(changed.texts(), QStringList(QStringLiteral("社員情報の編集画面で､保険料などの再設定が必要です。")));
    }
    // The grid's row is relabelled: 皆勤手当 is found and 変動手当１ is gone.
    EXPECT_GT(gridRowOf(QStringLiteral("皆勤手当")), 0);
    EXPECT_EQ(gridRowOf(QStringLiteral("変動手当１")), 0);

    // The payslip layout and the employee editor show the new name; the editor takes the premium from the grade
    // table at the new rate.
    fmPrnFormK->show();
    EXPECT_EQ(fmPrnFormK->sgSikyu->item(3, 1)->text(), QStringLiteral("住宅手当"));
    fmPrnFormK->reject();
    // GradeConfirmPending is cleared and slot 1 chosen before showing, so the editor works on this
    // employee.
    TfmMembEdit::GradeConfirmPending = false;
    fmMembEdit->EditSlot = 1;
    fmMembEdit->show();
    EXPECT_EQ(fmMembEdit->lbFixTeate[0]->text(), QStringLiteral("住宅手当"));
    WhenModal<TfmKenhoHyo>([](TfmKenhoHyo* grades) {
        // The list counts from 0, so grade 22 is row 21.
        grades->ListBox->setCurrentRow(Grade300000 - 1);
        grades->btOkClick();
    });
    // Auto set takes the premium from the picked grade at the header's rate: 5.04 % of 300,000 =
    // 15,120.
    fmMembEdit->sbAutoSetClick();
    fmMembEdit->bbOkClick();
    ASSERT_EQ(Employees[1].HealthPremium, 15120);  // 5.04 % of 300,000

    // Saving writes May's block, and reading it back checks the header rate, the employee's
    // premium and the deduction.
    ASSERT_TRUE(window_->sbFileSaveClick(nullptr));
    const std::unique_ptr<TPeriodBlock> saved = ReadPeriodBlock(CurrentSel.Path, 5);
    EXPECT_DOUBLE_EQ(saved->Header.HealthRate, 5.04);
    EXPECT_EQ(saved->Employees[1].HealthPremium, 15120);
    EXPECT_EQ(saved->Deductions[1].Amount[dsHealth], 15120);

    // The program ends and starts again; May opens as saved, with the new names.
    window_.reset();
    Settings = TCommonSettings();
    ClearPeriodRecords();
    CurrentSel = TCurrentSelection();
    createWindows(false);
    EXPECT_EQ(Settings.ItemLabels[27], QStringLiteral("住宅手当"));
    {
        ScriptedMessages none;
        // May exists now, so neither a message nor the settings window appears.
        ConfirmPeriodSelectionWhenShown(QStringLiteral("21"), QStringLiteral("168:00"), 5);
        window_->FormActivate();
    }
    ASSERT_EQ(CurrentSel.Period, 5);
    EXPECT_GT(gridRowOf(QStringLiteral("皆勤手当")), 0);
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("株式会社テスト商会")));
    // Recalculating from the grid keeps the deduction at 15,120, the premium at the saved rate of
    // 5.04 %.
    ASSERT_TRUE(window_->CommitGridAndRecalc());
    EXPECT_EQ(Deductions[1].Amount[dsHealth], 15120);
    fmConfig->show();
    EXPECT_EQ(fmConfig->edKenRitu->text(), QStringLiteral(" 5.040"));
    EXPECT_EQ(fmConfig->edFreeItems[0]->text(), QStringLiteral("住宅手当"));
    EXPECT_EQ(fmConfig->edFreeItems[3]->text(), QStringLiteral("皆勤手当"));
    // With a company name saved, cancelling closes the window without a question.
    fmConfig->btCancelClick();
}

TEST_F(SettingsFromTheMainWindowTest, ACancelledSettingsWindowLeavesTheGridAndTheFileAlone) {
    createWindows(true);
    {
        // On the first start, OK answers the first message; CancelSettingsWhenShown cancels the
        // settings window, and Yes agrees to close it without a company name.
        ScriptedMessages firstRun({mrOk, mrYes});
        ConfirmPeriodSelectionWhenShown(QStringLiteral("21"), QStringLiteral("168:00"), 5);
        CancelSettingsWhenShown();
        window_->FormActivate();
        EXPECT_TRUE(firstRun.allAnswered());
    }
    ASSERT_EQ(CurrentSel.Period, 5);
    const QByteArray settingsBefore = readFile(IniFilePath);
    // The company name is still empty, so cancelling asks again, and Yes closes the window.
    ScriptedMessages closeAnyway({mrYes});
    WhenModal<TfmConfig>([](TfmConfig* config) {
        config->edFreeItems[3]->setText(QStringLiteral("皆勤手当"));
        config->btCancelClick();
    });
    window_->sbConfig->click();
    // The renamed item reaches neither the settings file nor the grid, which still has its 変動手当１
    // row.
    EXPECT_EQ(readFile(IniFilePath), settingsBefore);
    EXPECT_GT(gridRowOf(QStringLiteral("変動手当１")), 0);
    EXPECT_FALSE(window_->pnSetup->isVisible());
}

}  // namespace
