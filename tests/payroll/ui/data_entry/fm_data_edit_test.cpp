/*
 * Drives the detail entry form TfmDataEdit through gtest cases that work on the global per-slot
 * records Employees, Attendance, Payments and Deductions in a fresh data folder. Each case
 * prepares slots with Hire and usually CalcSalary, points the form at a slot with Open or show(),
 * then works the fields through InputItemEnter/InputItemExit, sent key events or real focus moves.
 * Message boxes are answered by ScriptedMessages objects in the order scripted, and their texts()
 * record what was asked. Checks cover field texts, colours, read-only state, the enabled buttons
 * and the amounts held in the records afterwards. The fixture state is global, so Fresh resets it
 * between table cases, and a case that empties a shipped table rereads it before it ends.
 */
#include "payroll/ui/data_entry/fm_data_edit.h"

#include "shared/ui/windows_on_demand.h"
#include "common/modal_windows.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "payroll/ui/program_start.h"
#include "payroll/core/calc/salary_calc.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll_print/ui/prn_form_grid.h"
#include "platform/core/cp932.h"
#include "shared/core/calculator.h"
#include "shared/core/entry.h"
#include "shared/ui/fm_calc.h"
#include "shared/core/year_file.h"
#include "payroll/support/year_file_support.h"
#include "shared/core/program_data.h"

#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Pay type codes that Hire stores in PayType, and a period number above 12, which Fresh treats as
// a bonus period.
constexpr int MonthlyPay = 1;
constexpr int HourlyPay = 3;
constexpr int SummerBonus = 13;

// Text colour a field shows once it is switched to manual entry.
const QColor ManualRed{255, 0, 0};

// The records of one slot, to see that nothing changed.
struct TSlotRecords {
    // Copies the slot's four records when constructed, so a later TSlotRecords of the same slot
    // can be compared with this one.
    explicit TSlotRecords(int slot)
        : employee(Employees[slot]), attendance(Attendance[slot]), payment(Payments[slot]), deduction(Deductions[slot]) {}
    // Compares the byte images of the four records, so a change to any field of any record makes
    // the snapshots differ.
    bool operator==(const TSlotRecords& other) const {
        return std::memcmp(&employee, &other.employee, sizeof employee) == 0 &&
               std::memcmp(&attendance, &other.attendance, sizeof attendance) == 0 &&
               std::memcmp(&payment, &other.payment, sizeof payment) == 0 &&
               std::memcmp(&deduction, &other.deduction, sizeof deduction) == 0;
    }
    TEmployeeRecord employee;
    TAttendanceRecord attendance;
    TPaymentRecord payment;
    TDeductionRecord deduction;
};

// July of 令和8 in a fresh data folder, with the default settings and salary layout (変動手当１ entered by
// every pay form) and the shipped tax tables; the form is created as at start-up.
class DetailFormTest : public ::testing::Test {
protected:
    // SetUpProgramData runs before DataFolder is set, and the three shipped tax tables are read
    // once here; Fresh does not reread them.
    void SetUp() override {
        SetUpProgramData();
        // Ends in "/" because yearFile appends the file name directly.
        DataFolder = home_.path() + QStringLiteral("/");
        const QString program = QStringLiteral(TAVENOR_TEST_PROGRAM_DIR);
        // A failed read is a fatal failure in SetUp, so gtest skips the test body.
        ASSERT_TRUE(ReadShippedTable(program + QString::fromUtf8(SalaryTaxTableFileName), SalaryTaxTable));
        ASSERT_TRUE(ReadShippedTable(program + QString::fromUtf8(SalaryTaxBandsFileName), SalaryTaxBands));
        ASSERT_TRUE(ReadShippedTable(program + QString::fromUtf8(BonusTaxTableFileName), BonusTaxTable));
        Fresh();
    }
    // The form goes before Settings is reset; Settings is global and would otherwise carry into
    // the next test.
    void TearDown() override {
        form_.reset();
        Settings = TCommonSettings();
    }

    // Everything as SetUp leaves it, for the next case of a table.
    void Fresh(int period = 7) {
        // Destroyed before the globals below change, and made again only at the end so the new
        // form is built from the new layout.
        form_.reset();
        ClearPeriodRecords();
        std::memset(&YearHeader, 0, sizeof YearHeader);
        Settings = TCommonSettings();
        // AutoSelect off and TimeStyle 0 are the settings the expected texts assume; the picture
        // test changes TimeStyle itself.
        Settings.AutoSelect = false;
        Settings.TimeStyle = 0;
        CurrentSel = TCurrentSelection{};
        CurrentSel.Era = EraNames[1];
        CurrentSel.Year = 8;
        CurrentSel.Period = period;
        CurrentSel.Path = yearFile("令和", 8);
        // Removing first means CreateYearDataImage starts afresh, so a period saved by an earlier
        // case, such as June in the paid-leave case, is gone.
        QFile::remove(CurrentSel.Path);
        CreateYearDataImage(CurrentSel.Path);
        PeriodHeader.EmploymentRate = 0.3;
        PeriodHeader.HealthRate = 10;
        PeriodHeader.PensionRate = 18.3;
        // Periods above 12 are bonuses: period 13 sets BonusMonth[1] to month 7, day 10.
        const TLayoutKind kind = period > 12 ? TLayoutKind::Bonus : TLayoutKind::Salary;
        ResetItemLayout(kind);
        if (kind == TLayoutKind::Salary) {
            // Item 14 of the payment group is switched on for each pay form, 1 to PayFormCount, so
            // every pay type shows that row.
            for (int f = 1; f <= PayFormCount; ++f) EditItems(igSikyu)[14].Use[f] = true;
        } else {
            YearHeader.BonusMonth[period - 12] = 7;
            YearHeader.BonusDay[period - 12] = 10;
        }
        // The layout is applied after its edits, and before the form at the next line is built
        // from it.
        ApplyItemLayout(kind);
        form_ = std::make_unique<TfmDataEdit>();
        // Makes this fixture's form the window held as fmDataEdit.
        HoldWindow(fmDataEdit, form_.get());
    }

    // Zeroes only the employee record of the slot, so the caller sets attendance and payments and
    // runs CalcSalary itself. The Id is "2607" and the slot in two digits (slot 1 gives "260701").
    // Status 1 is the default; status 2 is passed over by the page keys.
    static TEmployeeRecord& Hire(int slot, int payType, int status = 1) {
        TEmployeeRecord& employee = Employees[slot];
        std::memset(&employee, 0, sizeof employee);
        employee.Id.setText(QStringLiteral("2607%1").arg(slot, 2, 10, QLatin1Char('0')));
        employee.Name.setText(QStringLiteral("社員%1").arg(slot));
        employee.Status = static_cast<uint8_t>(status);
        employee.PayType = static_cast<uint8_t>(payType);
        return employee;
    }

    // Shows the employee as the form does when the main window opens it.
    void Open(int slot) {
        // FormShow loads the slot without showing the window; cases that need real focus call
        // show() instead.
        form_->EditSlot = slot;
        form_->FormShow();
    }

    // The edit field of the visible row with the label.
    QLineEdit* Edit(const char* label) const {
        // RowLabels and RowEdits run in parallel, so the label's index gives its edit; hidden rows
        // are skipped, so a label left out by the layout counts as missing.
        for (int i = 0; i < form_->RowLabels.size(); ++i) {
            if (!form_->RowLabels[i]->isHidden() && form_->RowLabels[i]->text() == QString::fromUtf8(label)) {
                return form_->RowEdits[i];
            }
        }
        // A non-fatal failure, then the first edit, so the case goes on without a null pointer.
        ADD_FAILURE() << "no row " << label;
        return form_->RowEdits.first();
    }

    // Enters a field, types text and leaves it.
    bool Leave(QLineEdit* edit, const QString& text) {
        // The text is set directly, so the key filter of the field is not involved; only the leave
        // handling checks it.
        form_->InputItemEnter(edit);
        edit->setText(text);
        // Returns what InputItemExit returns, which is false for a refused or overflowing entry.
        return form_->InputItemExit(edit);
    }

    static void Key(QWidget* target, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Only a press is sent, synchronously to the target, whatever widget has the focus.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
    }

    // Declared before form_, so the form is destroyed before the temporary home goes away.
    FreshHome home_;
    std::unique_ptr<TfmDataEdit> form_;
};

// ---- the edge cases ----

TEST_F(DetailFormTest, EdgeCases) {
    // Run in order, each after Fresh and inside a ScriptedMessages with no answers; cases that
    // expect questions make their own.
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"an hourly employee's basic pay row is captioned 時給計 and stored into 基本給", [this] {
             TEmployeeRecord& employee = Hire(1, HourlyPay);
             employee.BasicPay = 1100;
             // 1,100 yen an hour × 100 hours = 110,000, the figure the row shows before it is made
             // manual.
             Attendance[1].Value[atWorkedHours] = 100;
             CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
             Open(1);
             QLineEdit* basic = form_->findChild<QLineEdit*>(QStringLiteral("edSikyu1"));
             EXPECT_EQ(form_->findChild<QLabel*>(QStringLiteral("lbSikyu1"))->text(), QStringLiteral("時給計"));
             EXPECT_EQ(basic->text(), QStringLiteral("   110,000"));
             form_->InputItemEnter(basic);
             ASSERT_TRUE(form_->sbManual->isEnabled());
             // The computed row stays read-only until the manual switch is on; only then can a
             // figure be typed.
             form_->sbManualClick();
             ASSERT_FALSE(basic->isReadOnly());
             EXPECT_TRUE(Leave(basic, QStringLiteral("123456")));
             EXPECT_EQ(basic->text(), QStringLiteral("   123,456"));
             EXPECT_EQ(Payments[1].Amount[psBasicPay], 123456);
             // The total equals the typed basic pay, as no other payment is set.
             EXPECT_EQ(Payments[1].Amount[psTotal], 123456);
         }},
        {"有休日数 2 with last month's 10 left shows 8.00 in 有休残日数", [this] {
             savePeriod(CurrentSel.Path, 6, [] {
                 Hire(1, MonthlyPay);
                 Attendance[1].Value[atPaidLeaveLeft] = 10;
             });
             // savePeriod leaves June's records in the globals; July's slot is set up again after
             // clearing them.
             ClearPeriodRecords();
             Hire(1, MonthlyPay);
             Attendance[1].Value[atPaidLeaveLeft] = 10;
             Open(1);
             EXPECT_TRUE(Leave(Edit("有休日数"), QStringLiteral("2")));
             // 10 − 2 = 8 days, shown with two decimals.
             EXPECT_EQ(Edit("有休残日数")->text(), QStringLiteral("  8.00"));
             EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 10);  // stored with the next store
             EXPECT_TRUE(form_->FormCloseQuery());
             EXPECT_EQ(Attendance[1].Value[atPaidLeaveDays], 2);
             EXPECT_EQ(Attendance[1].Value[atPaidLeaveLeft], 8);
         }},
        {"住民税 typed by hand survives the recalculation and goes back to the computed amount when switched off", [this] {
             TEmployeeRecord& employee = Hire(1, MonthlyPay);
             employee.BasicPay = 250000;
             employee.ResidentTax = 15000;
             CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
             Open(1);
             QLineEdit* tax = Edit("住民税");
             EXPECT_EQ(tax->text(), QStringLiteral("    15,000"));
             EXPECT_TRUE(tax->isReadOnly());
             form_->InputItemEnter(tax);
             form_->sbManualClick();
             EXPECT_FALSE(tax->isReadOnly());
             EXPECT_EQ(tax->palette().color(QPalette::Text), ManualRed);
             // Manual flags sit one index above the matching Amount index, as for every flag in
             // these cases.
             EXPECT_TRUE(Deductions[1].Manual[dsResidentTax + 1]);
             EXPECT_TRUE(Leave(tax, QStringLiteral("12,000")));
             EXPECT_EQ(tax->text(), QStringLiteral("    12,000"));
             EXPECT_EQ(Deductions[1].Amount[dsResidentTax], 12000);

             // A second click switches manual off: the figure computed from ResidentTax comes
             // back, the field turns read-only and black, and the flag clears.
             form_->InputItemEnter(tax);
             form_->sbManualClick();
             EXPECT_EQ(tax->text(), QStringLiteral("    15,000"));
             EXPECT_TRUE(tax->isReadOnly());
             EXPECT_EQ(tax->palette().color(QPalette::Text), QColor(Qt::black));
             EXPECT_FALSE(Deductions[1].Manual[dsResidentTax + 1]);
             EXPECT_EQ(Deductions[1].Amount[dsResidentTax], 15000);
         }},
        {"a bonus of an employee without last month's salary asks about the tax at every recalculation until Yes", [this] {
             // No salary is saved for June, so the bonus tax cannot be computed automatically.
             Fresh(SummerBonus);
             Hire(1, MonthlyPay);
             Open(1);
             const QString question = QStringLiteral(
                 "下記の何れかの例外に該当する為、所得税が自動計算されません。\rユーザーによる所得税の計算と入力が必要です。\r"
                 "　１．前月中に給与の支払いが無い。\r"
                 "　２．今回支給の｢社保控除後計｣の金額が、前月中の給与等の金額\r"
                 "　　　(社会保険控除後)の10倍を超えている。\r\r"
                 "この社員の所得税を手入力モードに変更しますか？");
             // Used in order: No to each of the first two questions, Yes to the third, Ok to the
             // notice that follows it.
             ScriptedMessages answers({mrNo, mrNo, mrYes, mrOk});
             // A declined question is asked again for each new bonus amount, and the flag stays
             // off while it is declined.
             for (const char* typed : {"500000", "520000"}) {
                 EXPECT_TRUE(Leave(Edit("賞与"), QString::fromUtf8(typed)));
                 EXPECT_EQ(answers.texts().last(), question);
                 EXPECT_FALSE(Deductions[1].Manual[dsIncomeTax + 1]);
             }
             EXPECT_EQ(answers.texts().size(), 2);
             // Fetched before the switch so the case can check that this edit becomes current
             // afterwards.
             QLineEdit* incomeTax = Edit("所得税");
             EXPECT_TRUE(Leave(Edit("賞与"), QStringLiteral("540000")));
             EXPECT_EQ(answers.texts().mid(2), QStringList({question, QStringLiteral("所得税計算を手入力モードに変更しました。\r"
                                                                                       "所得税の計算と入力を行って下さい。")}));
             EXPECT_TRUE(answers.allAnswered());
             EXPECT_TRUE(Deductions[1].Manual[dsIncomeTax + 1]);
             EXPECT_FALSE(incomeTax->isReadOnly());
             EXPECT_EQ(incomeTax->palette().color(QPalette::Text), ManualRed);
             EXPECT_EQ(form_->CurrentEdit, incomeTax);
             EXPECT_TRUE(Leave(incomeTax, QStringLiteral("27000")));
             EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 27000);
             // Leaving the bonus again with the tax manual must still succeed.
             EXPECT_TRUE(Leave(Edit("賞与"), QStringLiteral("540000")));
         }},
        {"a month's pay beyond the shipped tax tables asks about the tax, naming the employee", [this] {
             Fresh();
             // 2,500,000 a month lies beyond the monthly table, so with the bands emptied the tax
             // has no source.
             Hire(1, MonthlyPay).BasicPay = 2500000;
             Employees[1].Code.setText(QStringLiteral("007"));
             SalaryTaxBands = TMonthlyTaxBands{};  // as when the file of the further bands is not there
             ScriptedMessages answers({mrYes, mrOk});
             Open(1);
             // Leaving any field recomputes; the question names the employee by Code "007" and
             // Name.
             EXPECT_TRUE(Leave(Edit("出勤日数"), QStringLiteral("20")));
             EXPECT_EQ(answers.texts(),
                       QStringList({QStringLiteral("ファイル[税額表(給与・高額).dat]が無い為、｢社保控除後計｣の金額が"
                                                   "[税額表(給与).dat]の範囲を超える下記の社員の所得税が自動計算されません。\r"
                                                   "ユーザーによる所得税の計算と入力が必要です。\r"
                                                   "　007　社員1\r\rこの社員の所得税を手入力モードに変更しますか？"),
                                    QStringLiteral("所得税計算を手入力モードに変更しました。\r所得税の計算と入力を行って下さい。")}));
             EXPECT_TRUE(Deductions[1].Manual[dsIncomeTax + 1]);
             // After Yes the tax is manual and starts at 0, with the focus put on the tax field.
             EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 0);
             EXPECT_EQ(form_->CurrentEdit, Edit("所得税"));
             // Fresh does not reread the tables, so the global bands are restored for the cases
             // that follow.
             ASSERT_TRUE(ReadShippedTable(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(SalaryTaxBandsFileName),
                                          SalaryTaxBands));
         }},
        {"leaving the form with 戻る after the tax question was declined for the pay asks nothing more and closes it", [this] {
             Fresh();
             Hire(1, MonthlyPay).BasicPay = 2500000;
             SalaryTaxBands = TMonthlyTaxBands{};  // as when the file of the further bands is not there
             form_->EditSlot = 1;
             form_->show();
             // The window must really be exposed and active for setFocus to move the focus and run
             // the form's leave and enter handling.
             ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
             form_->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
             QLineEdit* days = Edit("出勤日数");
             // A single No: any further question would find no answer.
             ScriptedMessages answers({mrNo});
             days->setFocus();  // leaving the first field asks already
             ASSERT_EQ(answers.texts().size(), 1);
             EXPECT_TRUE(answers.texts().value(0).endsWith(QStringLiteral("この社員の所得税を手入力モードに変更しますか？")));
             ASSERT_EQ(form_->CurrentEdit, days);
             days->selectAll();
             // Typed as key clicks, so the field's key filter applies as for a clerk.
             QTest::keyClicks(days, QStringLiteral("20"));
             // mapTo gives the button's centre in form coordinates, which mouseClick on the window
             // handle takes.
             QWidget* close = form_->btFormClose;
             // The click as the window system delivers it: the press takes the focus from the field first.
             QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                               close->mapTo(form_.get(), close->rect().center()));
             EXPECT_EQ(answers.texts().size(), 1) << "the monthly pay is the same";
             EXPECT_FALSE(form_->isVisible());
             EXPECT_EQ(Attendance[1].Value[atWorkDays], 20);
             // The declined question leaves the tax automatic, and the close stores the 20 days.
             EXPECT_FALSE(Deductions[1].Manual[dsIncomeTax + 1]);
             ASSERT_TRUE(ReadShippedTable(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(SalaryTaxBandsFileName),
                                          SalaryTaxBands));
         }},
        {"a declined question on the tax beyond the tables comes again only for another pay or employee", [this] {
             Fresh();
             // A pay of its own: the program remembers what was declined in the cases before.
             Hire(1, MonthlyPay).BasicPay = 2600000;
             Hire(2, MonthlyPay).BasicPay = 2600000;
             SalaryTaxBands = TMonthlyTaxBands{};  // as when the file of the further bands is not there
             const QString question = QStringLiteral("この社員の所得税を手入力モードに変更しますか？");
             // Three Nos: the two asked for slot 1 and the one for slot 2.
             ScriptedMessages answers({mrNo, mrNo, mrNo});
             Open(1);
             const struct {
                 const char* label;
                 const char* typed;
                 bool asked;
             } entries[] = {
                 {"出勤日数", "20", true},
                 {"出勤日数", "21", false},  // the same monthly pay
                 {"変動手当１", "10000", true},
                 {"出勤日数", "22", false},
             };
             for (const auto& entry : entries) {
                 SCOPED_TRACE(std::string(entry.label) + " " + entry.typed);
                 // Each entry expects exactly one new question or none, counted against the texts
                 // seen so far.
                 const qsizetype before = answers.texts().size();
                 EXPECT_TRUE(Leave(Edit(entry.label), QString::fromUtf8(entry.typed)));
                 ASSERT_EQ(answers.texts().size(), before + (entry.asked ? 1 : 0));
                 if (entry.asked) {
                     EXPECT_TRUE(answers.texts().last().endsWith(question));
                 }
             }
             // Closing asks nothing, as the pay is still the one last declined.
             EXPECT_TRUE(form_->FormCloseQuery());
             EXPECT_EQ(answers.texts().size(), 2);
             EXPECT_FALSE(Deductions[1].Manual[dsIncomeTax + 1]);
             EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 0);

             // The next employee with the same pay is asked about.
             Key(Edit("出勤日数"), Qt::Key_PageUp);
             ASSERT_EQ(form_->EditSlot, 2);
             // Slot 2 has the same 2,600,000, yet it is asked about, so the declined answer for
             // slot 1 does not carry over.
             EXPECT_TRUE(Leave(Edit("出勤日数"), QStringLiteral("20")));
             EXPECT_EQ(answers.texts().size(), 3);
             EXPECT_TRUE(answers.allAnswered());
             ASSERT_TRUE(ReadShippedTable(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(SalaryTaxBandsFileName),
                                          SalaryTaxBands));
         }},
        {"Page Down on a field goes to the previous employee, Page Up to the next", [this] {
             Hire(1, MonthlyPay);
             Hire(2, MonthlyPay, 2);  // on leave: passed over
             Hire(3, MonthlyPay);
             Open(3);
             // On slot 3 there is an employee before it but none after, so only the back button is
             // enabled.
             EXPECT_TRUE(form_->sbBackData->isEnabled());
             EXPECT_FALSE(form_->sbNextData->isEnabled());
             QLineEdit* days = Edit("出勤日数");
             form_->InputItemEnter(days);
             days->setText(QStringLiteral("18"));
             // The page key itself leaves the field: 18 reaches Attendance[3] though InputItemExit
             // is never called here.
             Key(days, Qt::Key_PageDown);
             // Slot 2 is on leave, so Page Down from slot 3 lands on slot 1.
             EXPECT_EQ(form_->EditSlot, 1);
             EXPECT_EQ(form_->windowTitle(), QStringLiteral("詳細入力画面 【社員1】"));
             EXPECT_EQ(form_->lbSimei->text(), QStringLiteral("社員1"));
             EXPECT_EQ(Attendance[3].Value[atWorkDays], 18);  // stored before moving
             EXPECT_FALSE(form_->sbBackData->isEnabled());
             EXPECT_TRUE(form_->sbNextData->isEnabled());
             Key(Edit("出勤日数"), Qt::Key_PageDown);  // nothing before the first
             EXPECT_EQ(form_->EditSlot, 1);
             Key(Edit("出勤日数"), Qt::Key_PageUp);
             EXPECT_EQ(form_->EditSlot, 3);
             // Back on slot 3, the stored 18 days show with two decimals.
             EXPECT_EQ(Edit("出勤日数")->text(), QStringLiteral(" 18.00"));
         }},
        {"a memo of six lines keeps five", [this] {
             Hire(1, MonthlyPay);
             Open(1);
             form_->mmBikou->setPlainText(QStringLiteral("一\n二\n三\n四\n五\n六"));
             // The memo is cut to five lines as soon as it is set, before any store.
             EXPECT_EQ(form_->mmBikou->toPlainText(), QStringLiteral("一\n二\n三\n四\n五"));
             EXPECT_TRUE(form_->FormCloseQuery());
             // Stored as CP932 bytes with CR LF between the lines.
             EXPECT_EQ(Employees[1].Remarks.raw(), cp932::encode(QStringLiteral("一\r\n二\r\n三\r\n四\r\n五")));
         }},
    };
    // The first Fresh repeats what SetUp did; each later one clears what the case before left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ScriptedMessages none;
        c.run();
    }
}

// ---- how the rows look ----

TEST_F(DetailFormTest, FixedEnteredAndManualRowsAndTheButtonsTheyEnable) {
    TEmployeeRecord& employee = Hire(1, MonthlyPay);
    employee.BasicPay = 300000;
    // Insured at 14,000 with pension marked manual, so the rows show a computed, an entered and a
    // manual state side by side.
    employee.HealthInsured = true;
    employee.HealthPremium = 14000;
    // その他 is not a payment: it is added to the net pay, not to the payment total.
    Payments[1].Amount[psOther1] = 2000;
    Deductions[1].Manual[dsPension + 1] = true;
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
    Open(1);
    ScriptedMessages none;

    // The form's own Base colour is the background expected for rows a clerk enters.
    const QColor window = form_->palette().color(QPalette::Base);
    // Each row: read-only state, background, text colour, and whether the manual switch and the
    // calculator are enabled when it is entered.
    const struct {
        const char* label;
        bool readOnly;
        QColor ground;
        QColor text;
        bool manualSwitch;
        bool calculator;
    } rows[] = {
        {"所定労働日数", true, DisabledItemColor, Qt::black, false, false},
        {"出勤日数", false, window, Qt::black, false, true},
        {"基本給", true, DisabledItemColor, Qt::black, true, false},
        {"変動手当１", false, window, Qt::black, false, true},
        {"課税支給合計", true, DisabledItemColor, Qt::black, false, false},
        {"厚生年金保険", false, DisabledItemColor, ManualRed, true, true},
        {"社会保険料計", true, DisabledItemColor, Qt::black, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        QLineEdit* edit = Edit(r.label);
        EXPECT_EQ(edit->isReadOnly(), r.readOnly);
        EXPECT_EQ(edit->palette().color(QPalette::Base), r.ground);
        EXPECT_EQ(edit->palette().color(QPalette::Text), r.text);
        // Entering sets CurrentEdit, which decides the two buttons checked next.
        form_->InputItemEnter(edit);
        EXPECT_EQ(form_->CurrentEdit, edit);
        EXPECT_EQ(form_->sbManual->isEnabled(), r.manualSwitch);
        EXPECT_EQ(form_->sbCalculator->isEnabled(), r.calculator);
    }
    // Rows that the layout leaves out are hidden; the groups hold 16, 18, 18 and 3 rows.
    EXPECT_TRUE(form_->findChild<QLineEdit*>(QStringLiteral("edKintai15"))->isHidden());
    EXPECT_TRUE(form_->findChild<QLineEdit*>(QStringLiteral("edSonota1"))->isHidden());
    // findChildren also counts the hidden edits, so these are the full group sizes.
    EXPECT_EQ(form_->gbKintai->findChildren<QLineEdit*>().size(), 16);
    EXPECT_EQ(form_->gbSikyu->findChildren<QLineEdit*>().size(), 18);
    EXPECT_EQ(form_->gbKoujo->findChildren<QLineEdit*>().size(), 18);
    EXPECT_EQ(form_->gbSonota->findChildren<QLineEdit*>().size(), 3);

    // Totals: 300,000 paid; 14,000 and the income tax deducted; その他 2,000 added to the net pay.
    const int deductions = Deductions[1].Amount[dsTotal];
    EXPECT_EQ(form_->pnSikyuTotal->text(), QStringLiteral("   300,000"));
    EXPECT_EQ(form_->pnKoujoTotal->text(), FormatAmount(10, deductions));
    EXPECT_EQ(form_->pnSonotaTotal->text(), QStringLiteral("     2,000"));
    // Net pay is 300,000 + 2,000 − deductions.
    EXPECT_EQ(form_->pnSikyugaku->text(), FormatAmount(10, 302000 - deductions));

    // Entering the memo leaves no field for the calculator.
    form_->InputItemEnter(Edit("出勤日数"));
    form_->mmBikouEnter();
    EXPECT_FALSE(form_->sbCalculator->isEnabled());
}

TEST_F(DetailFormTest, KeysOfTheFields) {
    // Insert typing, so each key adds a character.
    Settings.InputOverN = false;
    Hire(1, MonthlyPay);
    Hire(2, MonthlyPay);
    Open(1);
    ScriptedMessages none;
    // Enters the field, empties it and sends each character as a press whose key code is its upper
    // case; returns what the field kept.
    auto typed = [this](QLineEdit* edit, const QString& keys) {
        form_->InputItemEnter(edit);
        edit->clear();
        for (QChar key : keys) Key(edit, key.toUpper().unicode(), QString(key));
        return edit->text();
    };
    // A time field keeps digits, colon, point and minus, and drops the letter.
    EXPECT_EQ(typed(Edit("実働時間"), QStringLiteral("1a:3.0-")), QStringLiteral("1:3.0-"));
    // A days field takes a point but no colon.
    EXPECT_EQ(typed(Edit("出勤日数"), QStringLiteral("2:0.5")), QStringLiteral("20.5"));
    // An amount field takes only digits and the minus: -1.5,0 becomes -150.
    EXPECT_EQ(typed(Edit("変動手当１"), QStringLiteral("-1.5,0")), QStringLiteral("-150"));

    QLineEdit* allowance = Edit("変動手当１");
    // Ctrl+Delete empties an editable field.
    Key(allowance, Qt::Key_Delete, QString(), Qt::ControlModifier);
    EXPECT_EQ(allowance->text(), QString());
    QLineEdit* basic = Edit("基本給");  // read-only: keeps its figure
    const QString figure = basic->text();
    Key(basic, Qt::Key_Delete, QString(), Qt::ControlModifier);
    EXPECT_EQ(basic->text(), figure);

    // Overwrite typing when the setting is on.
    Settings.InputOverN = true;
    QLineEdit* days = Edit("出勤日数");
    form_->InputItemEnter(days);
    days->setText(QStringLiteral("20.00"));
    days->setCursorPosition(0);
    Key(days, Qt::Key_1, QStringLiteral("1"));
    // Overwrite replaces the 2 under the cursor: 20.00 becomes 10.00.
    EXPECT_EQ(days->text(), QStringLiteral("10.00"));
}

TEST_F(DetailFormTest, MovingTheFocusLeavesAndEntersTheFields) {
    TEmployeeRecord& employee = Hire(1, MonthlyPay);
    employee.BasicPay = 300000;
    // 10,000 for each day of absence.
    employee.AbsenceDeduction = 10000;
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
    ScriptedMessages none;
    form_->EditSlot = 1;
    form_->show();
    form_->activateWindow();
    WaitUntil([this] { return form_->isActiveWindow(); });
    ASSERT_TRUE(form_->isActiveWindow());
    // Shown with the focus in the first field after 戻る.
    EXPECT_EQ(form_->CurrentEdit, Edit("所定労働日数"));

    QLineEdit* absence = Edit("欠勤日数");
    absence->setFocus();
    EXPECT_EQ(form_->CurrentEdit, absence);
    absence->setText(QStringLiteral("1.5"));
    // Return moves the focus to the next row, which leaves 欠勤日数 and recomputes.
    Key(absence, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Edit("休日出勤日数"));
    EXPECT_EQ(form_->CurrentEdit, Edit("休日出勤日数"));
    EXPECT_EQ(absence->text(), QStringLiteral("  1.50"));
    // 10,000 a day × 1.5 days = 15,000, stored as a negative payment.
    EXPECT_EQ(Payments[1].Amount[psAbsenceDeduction], -15000);
    EXPECT_EQ(Edit("欠勤控除")->text(), QStringLiteral("   -15,000"));
    // 300,000 − 15,000.
    EXPECT_EQ(form_->pnSikyuTotal->text(), QStringLiteral("   285,000"));

    // Esc closes the form once the field is left and the employee stored.
    QLineEdit* days = Edit("出勤日数");
    days->setFocus();
    days->setText(QStringLiteral("19"));
    Key(days, Qt::Key_Escape);
    EXPECT_TRUE(form_->isVisible());  // the close showed the figure formatted first
    EXPECT_EQ(days->text(), QStringLiteral(" 19.00"));
    // Nothing is pending now, so this Esc closes the form with the 19 days stored.
    Key(days, Qt::Key_Escape);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 19);
}

TEST_F(DetailFormTest, TheCalculatorWritesIntoTheCurrentField) {
    Settings.HasuuKou = 2;
    TEmployeeRecord& employee = Hire(1, MonthlyPay);
    employee.ResidentTax = 15000;
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
    Open(1);
    ScriptedMessages none;
    QLineEdit* tax = Edit("住民税");
    form_->InputItemEnter(tax);
    // The computed row allows the calculator only once it is manual.
    form_->sbManualClick();
    ASSERT_TRUE(form_->sbCalculator->isEnabled());
    // Set up before sbCalculatorClick opens the calculator modally: 18,000 ÷ 8 = 2,250, then OK.
    WhenModal<TfmCalc>([](TfmCalc* calc) {
        WaitUntil([calc] { return calc->isActiveWindow(); });
        for (int tag : {1, 8, 0, 0, 0, int(ckDivide), 8, int(ckEquals)}) calc->sbKeyClick(calc->KeyButton(tag));  // 2,250
        calc->btOkClick();
    });
    form_->sbCalculatorClick();
    EXPECT_EQ(tax->text(), QStringLiteral("     2,250"));
    // The calculator only writes the field; leaving it stores 2,250 in the record.
    EXPECT_TRUE(Leave(tax, tax->text()));
    EXPECT_EQ(Deductions[1].Amount[dsResidentTax], 2250);
}

// ---- nothing typed is lost without a word ----

TEST_F(DetailFormTest, ARefusedOrOverflowingEntryLeavesTheRecordsAsTheyWere) {
    TEmployeeRecord& employee = Hire(1, HourlyPay);
    // 9,999,999 an hour makes a large hour count overflow the amount.
    employee.BasicPay = 9999999;
    Attendance[1].Value[atWorkedHours] = 100;
    Payments[1].Amount[psVariableAllowance1] = 5000;
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
    // A second employee for Page Up to move to.
    Hire(2, MonthlyPay);
    Open(1);
    // Taken after Open, so it holds what the form shows.
    const TSlotRecords before(1);

    QLineEdit* allowance = Edit("変動手当１");
    {
        ScriptedMessages refused({mrOk});
        // Eight digits are refused with the upper-limit message, and Leave returns false.
        EXPECT_FALSE(Leave(allowance, QStringLiteral("12345678")));
        EXPECT_EQ(refused.texts(), QStringList(QStringLiteral("入力した数値が上限を超えました。")));
    }
    EXPECT_EQ(allowance->text(), QStringLiteral("     5,000"));
    EXPECT_TRUE(TSlotRecords(1) == before);

    // 999.99 hours at 9,999,999 yen an hour is beyond what an amount holds.
    QLineEdit* hours = Edit("実働時間");
    {
        ScriptedMessages overflow({mrOk});
        EXPECT_FALSE(Leave(hours, QStringLiteral("999.99")));
        // Only the count and the type of the message are checked, not its text.
        ASSERT_EQ(overflow.requests().size(), 1u);
        EXPECT_EQ(overflow.requests()[0].type, mtError);
    }
    EXPECT_EQ(hours->text(), QStringLiteral("100.00"));
    EXPECT_TRUE(TSlotRecords(1) == before);

    // Moving on with a refused entry stays with the employee.
    form_->InputItemEnter(allowance);
    allowance->setText(QStringLiteral("99999999"));
    {
        ScriptedMessages refused({mrOk});
        // Page Up would move to slot 2; the refused entry keeps the form on slot 1 with the old
        // figure.
        Key(allowance, Qt::Key_PageUp);
    }
    EXPECT_EQ(form_->EditSlot, 1);
    EXPECT_EQ(allowance->text(), QStringLiteral("     5,000"));
    EXPECT_TRUE(TSlotRecords(1) == before);
}

// The fields take full-width digits as digits, and a paste passes the check of typing.
TEST_F(DetailFormTest, FieldsTakeFullWidthDigitsAndCheckPastes) {
    Settings.InputOverN = false;
    Hire(1, MonthlyPay);
    Open(1);
    ScriptedMessages none;
    QLineEdit* hours = Edit("実働時間");
    form_->InputItemEnter(hours);
    hours->clear();
    // With no key code, the event text decides: full-width digits and colon become ASCII, and the
    // full-width letter is dropped.
    for (QChar key : QStringLiteral("１６０：ａ３０")) Key(hours, Qt::Key_unknown, QString(key));
    EXPECT_EQ(hours->text(), QStringLiteral("160:30"));

    QLineEdit* allowance = Edit("変動手当１");
    form_->InputItemEnter(allowance);
    allowance->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("１2,000円"));
    // \x16 is the Ctrl+V control character; the full-width 1 is converted, and the comma and 円 are
    // dropped.
    Key(allowance, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(allowance->text(), QStringLiteral("12000"));
}

TEST_F(DetailFormTest, ClosingNeverDropsATypedValueSilently) {
    TEmployeeRecord& employee = Hire(1, HourlyPay);
    // The same 9,999,999 an hour as above, so 999.99 hours overflows again.
    employee.BasicPay = 9999999;
    Attendance[1].Value[atWorkedHours] = 100;
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
    Open(1);
    QLineEdit* allowance = Edit("変動手当１");

    // A figure typed and not yet left: the close shows it formatted and stays; the next close goes.
    {
        ScriptedMessages none;
        form_->InputItemEnter(allowance);
        allowance->setText(QStringLiteral("1234"));
        // The close runs the pending entry through the leave handling and stays open, so the clerk
        // sees the formatted figure.
        EXPECT_FALSE(form_->FormCloseQuery());
        EXPECT_EQ(allowance->text(), QStringLiteral("     1,234"));
        EXPECT_EQ(Payments[1].Amount[psVariableAllowance1], 1234);
        EXPECT_TRUE(form_->FormCloseQuery());
    }
    // Taken once 1,234 is stored: the baseline for the refused cases.
    const TSlotRecords stored(1);

    // A refused figure or one that overflows: said so, and the form stays open with the stored value.
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
    } cases[] = {
        {allowance, "12345678", "     1,234"},
        {Edit("実働時間"), "999.99", "100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // One Ok for the single error message each case expects.
        ScriptedMessages error({mrOk});
        form_->InputItemEnter(c.edit);
        c.edit->setText(QString::fromUtf8(c.typed));
        EXPECT_FALSE(form_->FormCloseQuery());
        EXPECT_EQ(error.texts().size(), 1);
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(TSlotRecords(1) == stored);
    }

    // The memo goes with the close.
    ScriptedMessages none;
    form_->mmBikou->setPlainText(QStringLiteral("振込先変更"));
    EXPECT_TRUE(form_->FormCloseQuery());
    // Remarks.text() gives the memo back as text.
    EXPECT_EQ(Employees[1].Remarks.text(), QStringLiteral("振込先変更"));
}

// ---- the form as a clerk sees it ----

// An hourly employee with overtime, a manual premium and a memo: every text fits its place. The picture goes to
// $TAVENOR_SCREENSHOT when that names a file (scripts/screenshot.sh --detail takes it under Xvfb).
TEST_F(DetailFormTest, PictureOfAnEmployee) {
    // Lets the Japanese labels render with fonts present on the machine, so the widths measured
    // below are real.
    SubstituteJapaneseFonts();
    Settings.TimeStyle = 1;
    // Item 0 of the その他 group is switched on for every pay form and the layout applied again.
    for (int f = 1; f <= PayFormCount; ++f) EditItems(igSonota)[0].Use[f] = true;
    ApplyItemLayout(TLayoutKind::Salary);
    PeriodHeader.ScheduledDays = 21;
    PeriodHeader.ScheduledHours = 168;
    TEmployeeRecord& employee = Hire(1, MonthlyPay);
    employee.Name.setText(QStringLiteral("山田 太郎"));
    employee.BasicPay = 280000;
    employee.PositionAllowance = 20000;
    employee.FamilyAllowance = 10000;
    employee.NormalOvertimeRate = 2100;
    employee.TaxFreeCommute = 12000;
    employee.EmploymentInsured = true;
    employee.HealthInsured = true;
    employee.HealthPremium = 15500;
    employee.PensionInsured = true;
    employee.PensionPremium = 28365;
    employee.ResidentTax = 13000;
    employee.Remarks.setText(QStringLiteral("7月分から家族手当を支給\r\n通勤経路変更"));
    Attendance[1].Value[atScheduledDays] = 21;
    Attendance[1].Value[atWorkDays] = 20;
    Attendance[1].Value[atPaidLeaveDays] = 1;
    Attendance[1].Value[atScheduledHours] = 168;
    Attendance[1].Value[atWorkedHours] = 172.5;
    Attendance[1].Value[atNormalOvertime] = 12.5;
    Attendance[1].Value[atPaidLeaveLeft] = 9;
    Payments[1].Amount[psVariableAllowance1] = 8000;
    Payments[1].Amount[psOther1] = 3000;
    Deductions[1].Amount[dsOther1] = 3000;
    Deductions[1].Amount[dsHealth] = 15000;
    // The manual 15,000 stands in place of the 15,500 premium, as 健康保険料 shows.
    Deductions[1].Manual[dsHealth + 1] = true;
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);

    // Under the offscreen platform there is no window server to wait for.
    const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen");
    ScriptedMessages none;
    form_->EditSlot = 1;
    form_->show();
    QCoreApplication::processEvents();
    if (!offscreen) {  // a real display paints when the server says so
        QEventLoop painted;
        QTimer::singleShot(500, &painted, &QEventLoop::quit);
        painted.exec();
    }
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("詳細入力画面 【山田 太郎】"));
    EXPECT_EQ(Edit("健康保険料")->text(), QStringLiteral("    15,000"));
    // Every label and figure fits its place.
    for (QLabel* label : form_->findChildren<QLabel*>()) {
        if (label->isHidden() || label->text().isEmpty()) continue;
        // The text's width in the label's font must not exceed the label's width.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
    }
    for (QLineEdit* edit : form_->RowEdits) {
        if (edit->isHidden()) continue;
        // 8 pixels are allowed for the edit's frame and inner margins.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 8, edit->width()) << edit->text().toStdString();
    }

    if (const QString path = qEnvironmentVariable("TAVENOR_SCREENSHOT"); !path.isEmpty()) {
        const QRect place = form_->frameGeometry();
        // frameGeometry includes the window frame, so on a real display the picture takes in the
        // title bar; offscreen, grab renders only the widget.
        const QPixmap picture =
            offscreen ? form_->grab() : form_->screen()->grabWindow(0, place.x(), place.y(), place.width(), place.height());
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }
    form_->hide();
}

}  // namespace
