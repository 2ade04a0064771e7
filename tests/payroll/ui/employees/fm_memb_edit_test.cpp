/*
 * Drives the employee edit dialog (TfmMembEdit) through Google Test, each time without a modal
 * loop, and checks what it shows, refuses and writes into the global Employees, Attendance,
 * template file and system log. The MembEditTest fixture resets the global data, period header and
 * settings. It loads the shipped health-grade table and creates the editor together with the
 * grade-list window. Tests queue answers for message boxes through ScriptedMessages and queue
 * handlers for nested modal windows through WhenModal before the click that opens them. FullRecord
 * fills every shown field so that a save can be compared byte for byte with memcmp.
 */
#include "payroll/ui/employees/fm_memb_edit.h"

#include "shared/ui/windows_on_demand.h"
#include "common/modal_windows.h"
#include "common/scripted_messages.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/employees/employee_logic.h"
#include "payroll/ui/employees/fm_kenho_hyo.h"
#include "platform/core/cp932.h"
#include "shared/core/entry.h"
#include "shared/core/system_log.h"
#include "shared/ui/fm_calc.h"
#include "shared/ui/fm_notice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Takes the text of the next notice and closes it at once.
void CatchNotice(QString& text) {
    // WhenModal only queues the handler, so CatchNotice must run before the action that raises the
    // notice; Timer1Timer is the notice's own close path, so the test never waits on its timer.
    WhenModal<TfmNotice>([&text](TfmNotice* notice) {
        text = notice->pnMessage->text();
        notice->Timer1Timer();
    });
}

// Only a key press is sent, with no release, which is enough for the editor's key handlers; text
// carries the typed character, since several tests send Qt::Key_unknown and rely on the text
// alone.
void SendKey(QWidget* target, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

// TabFocusReason imitates tabbing into or out of a field, which is when the editor formats amounts
// and enables the calculator.
void SendFocus(QWidget* target, QEvent::Type type) {
    QFocusEvent focus(type, Qt::TabFocusReason);
    QApplication::sendEvent(target, &focus);
}

// Zeroing every byte, reserved ones included, makes a record comparable with memcmp, as the
// byte-for-byte tests do.
TEmployeeRecord Blank() {
    TEmployeeRecord record;
    std::memset(&record, 0, sizeof record);
    return record;
}

// A record with every field the editor shows, as the editor itself stores it.
TEmployeeRecord FullRecord() {
    // Building on Blank keeps unset fields and reserved bytes zero, so two FullRecord() calls
    // compare equal byte for byte.
    TEmployeeRecord r = Blank();
    r.Id.setText(QStringLiteral("230102_080910"));
    r.Code.setText(QStringLiteral("K-007"));
    r.Name.setText(QStringLiteral("佐藤花子"));
    r.Kana.setText(QStringLiteral("ｻﾄｳﾊﾅｺ"));
    r.Department.setText(QStringLiteral("経理"));
    r.BirthEra = 3;
    r.BirthYear = 55;
    r.BirthMonth = 4;
    r.BirthDay = 1;
    r.Category = 4;
    r.CategoryText.setText(QStringLiteral("パート"));
    r.PayType = 3;
    r.Status = 2;
    r.TaxColumn = 1;
    r.PayInCash = 0;
    r.Dependants = 2;
    r.TaxDependants = 3;
    // Each pointer takes the next value of the running sum: 1001+1111 = 2112 for BasicPay, then
    // 3223, 4334 and so on up to 20999 for PensionFundContribution, so no two amounts are equal
    // and a field mixed up with another would show.
    int32_t* amounts[] = {&r.BasicPay, &r.NormalOvertimeRate, &r.NightOvertimeRate, &r.HolidayOvertimeRate,
                          &r.HolidayNightOvertimeRate, &r.TaxFreeCommute, &r.TaxableCommute, &r.ResidentTaxJune,
                          &r.ResidentTax, &r.PositionAllowance, &r.FamilyAllowance, &r.PaidLeavePay,
                          &r.AbsenceDeduction, &r.LatenessDeduction, &r.HealthPremium, &r.CarePremium,
                          &r.PensionPremium, &r.PensionFundContribution};
    int value = 1001;
    for (int32_t* amount : amounts) *amount = value += 1111;
    // Only indexes 1 to 3 are filled (allowances 100, 200, 300; deductions 1000, 2000, 3000), and
    // index 0 stays zero from Blank.
    for (int i = 1; i <= 3; ++i) {
        r.FixedAllowance[i] = 100 * i;
        r.FixedDeduction[i] = 1000 * i;
    }
    r.EmploymentInsured = true;
    r.HealthInsured = true;
    r.CareInsured = true;
    r.PensionInsured = true;
    r.PensionFundMember = true;
    r.BankName.setText(QStringLiteral("しずく信用金庫 "));  // bank texts keep their blanks
    r.BankKana.setText(QStringLiteral("ｼｽﾞｸ"));
    r.BranchName.setText(QStringLiteral("駅前支店"));
    r.BranchKana.setText(QStringLiteral("ｴｷﾏｴ"));
    r.AccountType = 2;
    r.AccountNumber.setText(QStringLiteral("0012345"));
    r.TransferFee = 440;
    r.Remarks.setText(QStringLiteral("今月は出張あり"));  // not the editor's: kept as it is
    r.HealthGrade = 21;
    r.MyNumber = 98765432109LL;
    return r;
}

class MembEditTest : public ::testing::Test {
protected:
    // Each test starts from an emptied DataFolder and empty period records, so a template file or
    // log line left by one test never reaches the next.
    void SetUp() override {
        DataFolder = QDir::homePath() + QStringLiteral("/Data/");
        QDir(DataFolder).removeRecursively();
        QDir().mkpath(DataFolder);
        ClearPeriodRecords();
        CurrentSel = TCurrentSelection{};
        CurrentSel.Period = 4;
        // These header values feed the later expectations: 20 days and 160 hours reappear in
        // Attendance for a new monthly employee, and the three rates give the premiums of grade
        // 21.
        PeriodHeader.ScheduledDays = 20;
        PeriodHeader.ScheduledHours = 160;
        PeriodHeader.HealthRate = 4.95;
        PeriodHeader.CareRate = 0.865;
        PeriodHeader.PensionRate = 9.15;
        PeriodHeader.PensionFundRate = 0;
        Settings = TCommonSettings();
        // The grade list and the premium checks depend on this table, so the test aborts here if
        // it can't be read.
        ASSERT_TRUE(ReadShippedTable(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(HealthGradeTableFileName),
                                     HealthGradeTable));
        // Each test starts with the grade question still pending, as on a fresh run;
        // TheGradeListOpensOnTheStoredGrade clears it to skip the question.
        TfmMembEdit::GradeConfirmPending = true;
        grades = std::make_unique<TfmKenhoHyo>();
        editor = std::make_unique<TfmMembEdit>();
        // Both windows exist before they are handed to HoldWindow with their globals.
        HoldWindow(fmKenhoHyo, grades.get());
        HoldWindow(fmMembEdit, editor.get());
    }
    void TearDown() override {
        // The windows are destroyed in reverse order of creation, and the data folder is removed
        // last.
        editor.reset();
        grades.reset();
        QDir(DataFolder).removeRecursively();
    }

    // Opens the editor on a slot (-1: new) the way the list does, but without a modal loop.
    void Open(int slot) {
        // EditSlot must be set before show(), because the tests read the loaded fields right after
        // this call.
        editor->EditSlot = slot;
        editor->show();
    }

    std::unique_ptr<TfmKenhoHyo> grades;
    std::unique_ptr<TfmMembEdit> editor;
};

// Storing.

TEST_F(MembEditTest, ANewEmployeeGetsItsIdAndTheFieldsAsStored) {
    // Slot -1 is a new employee, so there is no neighbour to page to and both paging buttons stay
    // disabled.
    Open(-1);
    EXPECT_FALSE(editor->sbBack->isEnabled());
    EXPECT_FALSE(editor->sbNext->isEnabled());
    EXPECT_EQ(editor->cbKubun->currentText(), QStringLiteral("一般社員"));
    EXPECT_EQ(editor->cbKeitai->currentText(), QStringLiteral("月給"));
    EXPECT_EQ(editor->cbSyugyo->currentText(), QStringLiteral("在職"));
    EXPECT_TRUE(editor->edMyNo->text().isEmpty());

    // Leading and trailing blanks are typed on purpose: the stored name and code must come back
    // trimmed.
    editor->edSimei->setText(QStringLiteral("  山田太郎 "));
    editor->edSyaCod->setText(QStringLiteral(" A01"));
    editor->edChingin[0]->setText(QStringLiteral("250000"));
    editor->edMyNo->setText(QStringLiteral("123456789012"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // ScriptedMessages with no answers scripts no message box for a save that should succeed.
    ScriptedMessages boxes;
    editor->bbOkClick();
    EXPECT_EQ(editor->result(), mrOk);

    // The first new employee lands in slot 1, the slots being numbered from 1 here.
    const TEmployeeRecord& stored = Employees[1];
    // Qt reads the two-digit yy as 19yy, so 100 years are added to bring the parsed time back near
    // the present before checking it lies within a second of the save.
    const QDateTime made = QDateTime::fromString(stored.Id.text(), QStringLiteral("yyMMdd_HHmmss")).addYears(100);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}_\\d{6}$")).match(stored.Id.text()).hasMatch());
    EXPECT_GE(made, before.addSecs(-1));
    EXPECT_LE(made, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(stored.Name.text(), QStringLiteral("山田太郎"));
    EXPECT_EQ(stored.Code.text(), QStringLiteral("A01"));
    // The default category shows 一般社員 and is stored as 2 with its text; monthly pay and the
    // default status are stored as 1.
    EXPECT_EQ(stored.Category, 2);
    EXPECT_EQ(stored.CategoryText.text(), QStringLiteral("一般社員"));
    EXPECT_EQ(stored.PayType, 1);
    EXPECT_EQ(stored.Status, 1);
    EXPECT_EQ(stored.BasicPay, 250000);
    EXPECT_EQ(int64_t{stored.MyNumber}, 123456789012LL);
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 20);  // monthly pay in a salary month
    EXPECT_EQ(Attendance[1].Value[atWorkedHours], 160);
}

TEST_F(MembEditTest, AnExistingRecordComesBackByteForByte) {
    // Slot 1 gets its own Id and the code K-001, so saving slot 2 with FullRecord's K-007 meets no
    // duplicate code.
    const TEmployeeRecord full = FullRecord();
    Employees[1] = FullRecord();
    Employees[1].Id.setText(QStringLiteral("1"));
    Employees[1].Code.setText(QStringLiteral("K-001"));
    Employees[2] = full;
    Open(2);
    // The stored number 98765432109 is shown zero-padded to 12 digits, and month and fee are
    // right-aligned to widths 2 and 5.
    EXPECT_EQ(editor->edMyNo->text(), QStringLiteral("098765432109"));
    EXPECT_EQ(editor->edBirthY->text(), QStringLiteral("55"));
    EXPECT_EQ(editor->edBirthM->text(), QStringLiteral(" 4"));
    EXPECT_EQ(editor->edChingin[0]->text(), FormatAmount(9, full.BasicPay));
    EXPECT_EQ(editor->edTesuryo->text(), QStringLiteral("  440"));
    // PayType 3 in FullRecord labels the basic amount 時給, and SelGrade picks up the stored
    // HealthGrade 21.
    EXPECT_EQ(editor->lbKihon->text(), QStringLiteral("時給"));
    EXPECT_TRUE(editor->rbChochi->isChecked());
    EXPECT_TRUE(editor->rbZeigaku1->isChecked());
    EXPECT_EQ(editor->SelGrade, 21);

    ScriptedMessages boxes;
    editor->bbOkClick();
    EXPECT_EQ(editor->result(), mrOk);
    // The memcmp covers every byte, so a field the editor failed to load, or reformatted on
    // saving, fails this test.
    EXPECT_EQ(std::memcmp(&Employees[2], &full, sizeof full), 0);
}

TEST_F(MembEditTest, CategoryTextTypedFreelyOrChosen) {
    Employees[1] = FullRecord();
    // Category 0 with its own text stands for a category typed into the combo box rather than
    // picked from the list.
    Employees[1].Category = 0;
    Employees[1].CategoryText.setText(QStringLiteral("嘱託"));
    Open(1);
    EXPECT_EQ(editor->cbKubun->currentText(), QStringLiteral("嘱託"));
    ScriptedMessages boxes;
    editor->bbOkClick();
    EXPECT_EQ(Employees[1].Category, 0);
    EXPECT_EQ(Employees[1].CategoryText.text(), QStringLiteral("嘱託"));
    // GetMemberKubunName must return the typed text for Category 0.
    EXPECT_EQ(GetMemberKubunName(1), QStringLiteral("嘱託"));

    Open(1);
    // List index 3 is expected to be stored as Category 4 with the text パート, the same pair
    // FullRecord uses.
    editor->cbKubun->setCurrentIndex(3);
    editor->bbOkClick();
    EXPECT_EQ(Employees[1].Category, 4);
    EXPECT_EQ(Employees[1].CategoryText.text(), QStringLiteral("パート"));
}

TEST_F(MembEditTest, ABirthDateWithoutYearIsStoredEmpty) {
    Employees[1] = FullRecord();
    // With a year of 0, the era combo shows no choice (-1) and month and day show empty.
    Employees[1].BirthYear = 0;
    Open(1);
    EXPECT_EQ(editor->cbBirthG->currentIndex(), -1);
    EXPECT_TRUE(editor->edBirthM->text().isEmpty());
    // Era, month and day are filled in but the year is left empty; the save must then store all
    // three birth parts as 0.
    editor->cbBirthG->setCurrentIndex(3);
    editor->edBirthM->setText(QStringLiteral("5"));
    editor->edBirthD->setText(QStringLiteral("6"));
    ScriptedMessages boxes;
    editor->bbOkClick();
    EXPECT_EQ(Employees[1].BirthEra, 0);
    EXPECT_EQ(Employees[1].BirthMonth, 0);
    EXPECT_EQ(Employees[1].BirthDay, 0);
}

// The checks of OK.

TEST_F(MembEditTest, OkRefusesWithItsMessagesAndStaysOpen) {
    Employees[1] = FullRecord();  // code K-007
    // One case per refusal: a blank name, a number of the wrong length and a code already used by
    // slot 1.
    const struct {
        const char* name;
        const char* myNumber;
        const char* code;
        const char* message;
    } cases[] = {
        {"", "", "", "氏名を入力して下さい。"},
        {"　 ", "", "", "氏名を入力して下さい。"},
        {"田中", "12345", "", "マイナンバーの入力に誤りがあります。"},
        {"田中", "", "K-007 ", "社員コードが重複しています。"},
    };
    // Each case opens a fresh new-employee form on the same editor, so no text is carried over
    // from the previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Open(-1);
        editor->edSimei->setText(QString::fromUtf8(c.name));
        editor->edMyNo->setText(QString::fromUtf8(c.myNumber));
        editor->edSyaCod->setText(QString::fromUtf8(c.code));
        // The single mrOk closes the error box; exactly one box with exactly the expected text
        // must appear.
        ScriptedMessages boxes{mrOk};
        editor->bbOkClick();
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(boxes.requests().front().type, mtError);
        EXPECT_TRUE(editor->isVisible());
        // Slot 1 is taken, so a new employee would go to slot 2; its empty Id proves nothing was
        // stored.
        EXPECT_TRUE(Employees[2].Id.isEmpty());
    }
}

// 昭和56年13月40日, a 31st of April or 平成60年 is no birth date: OK and 基本に設定 name the field and store
// nothing.
TEST_F(MembEditTest, AnImpossibleBirthDateIsRefusedAndNothingStored) {
    // Plain messages name only the wrong field; messages that name the end of an era follow after
    // a carriage return.
    const char* const year = "生年月日の年の入力に誤りがあります。";
    const char* const month = "生年月日の月の入力に誤りがあります。";
    const char* const day = "生年月日の日の入力に誤りがあります。";
    // The era that never held the date says so.
    const char* const yearAfterHeisei = "生年月日の年の入力に誤りがあります。\r平成は平成31年4月30日までです。";
    const char* const monthAfterHeisei = "生年月日の月の入力に誤りがあります。\r平成は平成31年4月30日までです。";
    const struct {
        int era;  // cbBirthG index: 0 明治 .. 3 平成, -1 none chosen
        const char *year, *month, *day;
        const char* message;
        const char* focused;
    } cases[] = {
        {2, "56", "13", "40", month, "edBirthM"},
        {2, "56", "4", "31", day, "edBirthD"},
        {3, "7", "2", "29", day, "edBirthD"},  // 1995
        {2, "56", "0", "1", month, "edBirthM"},
        {3, "60", "1", "1", yearAfterHeisei, "edBirthY"},  // 平成 ended in its year 31
        {3, "32", "1", "1", yearAfterHeisei, "edBirthY"},
        {2, "65", "1", "1", "生年月日の年の入力に誤りがあります。\r昭和は昭和64年1月7日までです。", "edBirthY"},
        {0, "46", "1", "1", "生年月日の年の入力に誤りがあります。\r明治は明治45年7月29日までです。", "edBirthY"},
        {3, "31", "5", "1", monthAfterHeisei, "edBirthM"},  // 令和元年
        {2, "64", "1", "8", "生年月日の日の入力に誤りがあります。\r昭和は昭和64年1月7日までです。", "edBirthD"},  // 平成元年
        {-1, "50", "4", "1", year, "cbBirthG"},  // a year of no era
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Employees[1] = FullRecord();
        const TEmployeeRecord before = Employees[1];
        Open(1);
        // The second page is shown first, so the check can prove the refusal switches back to
        // tsKihon, where the birth fields are, and focuses the field the message names.
        editor->pcEdit->setCurrentWidget(editor->tsSikyu);
        editor->cbBirthG->setCurrentIndex(c.era);
        editor->edBirthY->setText(QString::fromUtf8(c.year));
        editor->edBirthM->setText(QString::fromUtf8(c.month));
        editor->edBirthD->setText(QString::fromUtf8(c.day));
        {
            ScriptedMessages boxes{mrOk};
            editor->bbOkClick();
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(boxes.requests().front().type, mtError);
        }
        EXPECT_TRUE(editor->isVisible());
        // memcmp against the copy taken before opening proves the refused save left every byte of
        // slot 1 unchanged.
        EXPECT_EQ(std::memcmp(&Employees[1], &before, sizeof before), 0);
        EXPECT_EQ(editor->pcEdit->currentWidget(), editor->tsKihon);
        ASSERT_NE(editor->focusWidget(), nullptr);
        // The focus target differs case by case; with no era chosen, focus goes to the era combo
        // box itself.
        EXPECT_EQ(editor->focusWidget()->objectName(), QString::fromLatin1(c.focused));
        {
            // mrYes answers the template question and mrOk closes the birth-date error, which is
            // the second box, hence value(1).
            ScriptedMessages boxes{mrYes, mrOk};
            editor->sbNewBaseClick();
            EXPECT_EQ(boxes.texts().value(1), QString::fromUtf8(c.message));
        }
        // Making the template must be refused by the same date check, so no template file may
        // appear.
        EXPECT_FALSE(QFile::exists(NewBaseFilePath()));
        editor->hide();
    }
    // 平成4年2月29日 (1992), the last day of 平成 and the last of 昭和 are days.
    const struct {
        int era;
        int year, month, day;
    } days[] = {{3, 4, 2, 29}, {3, 31, 4, 30}, {2, 64, 1, 7}};
    for (const auto& d : days) {
        SCOPED_TRACE(testing::Message() << d.year << "/" << d.month << "/" << d.day);
        Open(1);
        editor->cbBirthG->setCurrentIndex(d.era);
        editor->edBirthY->setText(QString::number(d.year));
        editor->edBirthM->setText(QString::number(d.month));
        editor->edBirthD->setText(QString::number(d.day));
        ScriptedMessages none;
        editor->bbOkClick();
        // The stored era is the combo index plus one: index 3 is stored as 4 and index 2 as 3.
        EXPECT_EQ(Employees[1].BirthEra, d.era + 1);
        EXPECT_EQ(Employees[1].BirthYear, d.year);
        EXPECT_EQ(Employees[1].BirthMonth, d.month);
        EXPECT_EQ(Employees[1].BirthDay, d.day);
    }
}

TEST_F(MembEditTest, APastedNonNumberIsReportedAndNothingStored) {
    Open(-1);
    editor->edSimei->setText(QStringLiteral("田中"));
    // Setting the text directly gets around the key filter, the way a paste could, so the check on
    // saving must still reject the letter.
    editor->edMyNo->setText(QStringLiteral("12345678901a"));
    ScriptedMessages boxes{mrOk};
    editor->bbOkClick();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.requests().front().type, mtError);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(Employees[1].Id.isEmpty());
}

TEST_F(MembEditTest, TheFiftyFirstEmployeeIsRefusedAndTheEntryKept) {
    // Every slot from 1 to MaxEmployees is given an Id, leaving no free slot for a new employee.
    for (int slot = 1; slot <= MaxEmployees; ++slot) {
        Employees[slot] = Blank();
        Employees[slot].Id.setText(QString::number(slot));
    }
    Open(-1);
    editor->edSimei->setText(QStringLiteral("五十一"));
    ScriptedMessages boxes{mrOk};
    editor->bbOkClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("社員情報の登録上限に達したので中断します。")});
    EXPECT_TRUE(editor->isVisible());
    // The entered name stays in the form after the refusal, so nothing typed is lost.
    EXPECT_EQ(editor->edSimei->text(), QStringLiteral("五十一"));
    EXPECT_TRUE(Employees[MaxEmployees + 1].Id.isEmpty());
}

// Moving between records.

TEST_F(MembEditTest, PageKeysMoveOnlyWithoutChanges) {
    // Three neighbouring records with distinct names make it visible which slot the editor has
    // loaded after each page key.
    for (int slot = 1; slot <= 3; ++slot) {
        Employees[slot] = FullRecord();
        Employees[slot].Id.setText(QString::number(slot));
        Employees[slot].Name.setText(QStringLiteral("社員%1").arg(slot));
    }
    Open(2);
    EXPECT_TRUE(editor->sbBack->isEnabled());
    EXPECT_TRUE(editor->sbNext->isEnabled());

    // PageUp moves to the next slot and PageDown to the previous one; both go through the same
    // change check.
    SendKey(editor->edSimei, Qt::Key_PageUp);  // 次データ
    EXPECT_EQ(editor->EditSlot, 3);
    EXPECT_EQ(editor->edSimei->text(), QStringLiteral("社員3"));
    EXPECT_FALSE(editor->sbNext->isEnabled());
    SendKey(editor->edSimei, Qt::Key_PageUp);  // no slot 4: nothing happens
    EXPECT_EQ(editor->EditSlot, 3);

    // Changing the name makes the form differ from slot 3, so paging is refused with a warning and
    // the stored record stays untouched.
    editor->edSimei->setText(QStringLiteral("変更"));
    {
        ScriptedMessages boxes{mrOk};
        SendKey(editor->edSimei, Qt::Key_PageDown);  // 前データ
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("データ内容に変更がある場合は出来ません。")});
        EXPECT_EQ(boxes.requests().front().type, mtWarning);
    }
    EXPECT_EQ(editor->EditSlot, 3);
    EXPECT_EQ(Employees[3].Name.text(), QStringLiteral("社員3"));

    // Typing the stored name back makes the form equal to the record again, so the move is
    // allowed: changes are judged by content, not by whether anything was typed. The key also
    // works from a combo box.
    editor->edSimei->setText(QStringLiteral("社員3"));
    SendKey(editor->cbKeitai, Qt::Key_PageDown);
    EXPECT_EQ(editor->EditSlot, 2);
    EXPECT_EQ(editor->edSimei->text(), QStringLiteral("社員2"));
}

TEST_F(MembEditTest, BytesTheEditorDoesNotKeepCountAsAChange) {
    for (int slot = 1; slot <= 2; ++slot) {
        Employees[slot] = FullRecord();
        Employees[slot].Id.setText(QString::number(slot));
    }
    // The editor never shows this reserved byte, so the record built from the form differs from
    // the stored one, and moving must be refused.
    Employees[1].Reserved532[10] = 7;
    Open(1);
    ScriptedMessages boxes{mrOk};
    // sbBackNextDataClick(+1) is the same move as the next-record key, called directly.
    editor->sbBackNextDataClick(+1);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("データ内容に変更がある場合は出来ません。")});
    EXPECT_EQ(editor->EditSlot, 1);
}

// The template.

TEST_F(MembEditTest, TheTemplateGivesNewEmployeesItsAmountsButNoNumberOrAccount) {
    Employees[1] = FullRecord();
    Open(1);
    QString notice;
    CatchNotice(notice);
    {
        // mrYes answers the template question, saving the current form as the template file
        // 社員情報.dat in DataFolder.
        ScriptedMessages boxes{mrYes};
        editor->sbNewBaseClick();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "現在の入力内容を新規作成時の基本に設定します。\r( ｢いいえ｣を選択すると基本設定を解除します)")});
    }
    EXPECT_EQ(notice, QStringLiteral("新規作成時の基本にしました。"));
    ASSERT_TRUE(QFile::exists(DataFolder + QStringLiteral("社員情報.dat")));
    editor->hide();

    // A new employee is now filled from the template: amounts, allowances, fee and category come
    // over, while name, code, number, bank and account fields start empty with the ordinary
    // account type.
    Open(-1);
    const TEmployeeRecord full = FullRecord();
    EXPECT_TRUE(editor->edSimei->text().isEmpty());
    EXPECT_TRUE(editor->edSyaCod->text().isEmpty());
    EXPECT_TRUE(editor->edMyNo->text().isEmpty());
    EXPECT_TRUE(editor->edKinyu->text().isEmpty());
    EXPECT_TRUE(editor->edKouzaNo->text().isEmpty());
    EXPECT_TRUE(editor->rbFutuu->isChecked());
    EXPECT_EQ(editor->edChingin[0]->text(), FormatAmount(9, full.BasicPay));
    EXPECT_EQ(editor->edTeate[2]->text(), FormatAmount(7, full.FixedAllowance[3]));
    EXPECT_EQ(editor->edTesuryo->text(), FormatAmount(5, full.TransferFee));
    EXPECT_EQ(editor->cbKubun->currentText(), QStringLiteral("パート"));
    // The template carries no grade, so SelGrade starts at 0.
    EXPECT_EQ(editor->SelGrade, 0);

    editor->edSimei->setText(QStringLiteral("新人"));
    ScriptedMessages boxes;
    editor->bbOkClick();
    const TEmployeeRecord& hired = Employees[2];
    EXPECT_EQ(hired.BasicPay, full.BasicPay);
    EXPECT_EQ(hired.FixedDeduction[3], full.FixedDeduction[3]);
    EXPECT_EQ(int64_t{hired.MyNumber}, 0);
    EXPECT_TRUE(hired.BankName.isEmpty());
    EXPECT_TRUE(hired.AccountNumber.isEmpty());
    EXPECT_TRUE(hired.Remarks.isEmpty());
    // The new Id is made at save time and not copied from the template.
    EXPECT_NE(hired.Id.text(), full.Id.text());
}

TEST_F(MembEditTest, ReleasingTheTemplateShowsTheBareDefaults) {
    // NewMemberDefaults gives the bare defaults; only BasicPay is changed, so it is clear whether
    // the form shows the template or the defaults.
    TEmployeeRecord base = NewMemberDefaults();
    base.BasicPay = 200000;
    QString error;
    ASSERT_TRUE(WriteNewBase(base, error));
    Open(-1);
    ASSERT_EQ(editor->edChingin[0]->text(), FormatAmount(9, 200000));

    {
        // The first No answers the set-as-template question and leads to the release question,
        // which is then also answered No, so the file stays.
        ScriptedMessages boxes{mrNo, mrNo};  // No, and then not released
        editor->sbNewBaseClick();
        EXPECT_EQ(boxes.texts().last(), QStringLiteral("新規作成時の基本設定を解除します。"));
    }
    EXPECT_TRUE(QFile::exists(NewBaseFilePath()));
    {
        // Cancel on the first question ends the action without a second box.
        ScriptedMessages boxes{mrCancel};
        editor->sbNewBaseClick();
    }
    EXPECT_TRUE(QFile::exists(NewBaseFilePath()));

    QString notice;
    CatchNotice(notice);
    // No then Yes releases the template: the file is deleted and the open form falls back to the
    // bare defaults, with BasicPay 0.
    ScriptedMessages boxes{mrNo, mrYes};
    editor->sbNewBaseClick();
    EXPECT_EQ(notice, QStringLiteral("基本に設定を解除しました。"));
    EXPECT_FALSE(QFile::exists(NewBaseFilePath()));
    EXPECT_EQ(editor->edChingin[0]->text(), FormatAmount(9, 0));
}

// The grade table.

TEST_F(MembEditTest, TheGradeSetsTheFourPremiumsAndIsStored) {
    Employees[1] = FullRecord();
    // Grade 5 is stored, so the grade list should open on grade 5 and not on the grade picked
    // later.
    Employees[1].HealthGrade = 5;
    Open(1);
    editor->pcEdit->setCurrentWidget(editor->tsSikyu);
    EXPECT_TRUE(editor->sbAutoSet->isEnabled());
    {
        // Answering No leaves GradeConfirmPending set, so the next click asks again.
        ScriptedMessages boxes{mrNo};  // not now: no grade list
        editor->sbAutoSetClick();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "健康保険等級表から健康･介護･厚生年金保険料と\r厚生年金基金の掛け金をセットします。")});
    }
    EXPECT_TRUE(TfmMembEdit::GradeConfirmPending);

    QString shownGrade;
    int lines = 0;
    // Queued before the Yes, the handler reads the list as it opened, picks row 20 and accepts.
    WhenModal<TfmKenhoHyo>([&](TfmKenhoHyo* dialog) {
        shownGrade = dialog->lbSelGrade->text();
        lines = dialog->ListBox->count();
        dialog->ListBox->setCurrentRow(20);  // grade 21: 280,000 yen
        dialog->btOkClick();
    });
    {
        ScriptedMessages boxes{mrYes};
        editor->sbAutoSetClick();
    }
    EXPECT_EQ(shownGrade, QStringLiteral("選択等級：5等級"));
    EXPECT_EQ(lines, HealthGradeTable.GradeCount);
    // Each premium is 280,000 times its rate from SetUp: 280000 × 4.95% = 13860, × 0.865% = 2422,
    // × 9.15% = 25620, and the fund rate of 0 gives 0.
    EXPECT_EQ(editor->edKenhoRyo->text(), FormatAmount(7, 13860));
    EXPECT_EQ(editor->edKaigoRyo->text(), FormatAmount(7, 2422));
    EXPECT_EQ(editor->edKoseiRyo->text(), FormatAmount(7, 25620));
    EXPECT_EQ(editor->edKakekin->text(), FormatAmount(7, 0));

    // Asked once per run; a cancelled list changes nothing.
    WhenModal<TfmKenhoHyo>([](TfmKenhoHyo* dialog) {
        EXPECT_EQ(dialog->lbSelGrade->text(), QStringLiteral("選択等級：21等級"));
        dialog->btCancelClick();
    });
    {
        ScriptedMessages boxes;
        editor->sbAutoSetClick();
    }
    EXPECT_EQ(editor->edKenhoRyo->text(), FormatAmount(7, 13860));

    ScriptedMessages boxes;
    editor->bbOkClick();
    // The grade and premiums reach the record only through OK.
    EXPECT_EQ(Employees[1].HealthGrade, 21);
    EXPECT_EQ(Employees[1].HealthPremium, 13860);
    EXPECT_EQ(Employees[1].CarePremium, 2422);
}

// Whichever record is shown, the grade list opens on its stored grade: that line is the list's selection and in
// sight, and the label names it; a record without a grade opens on the first line.
TEST_F(MembEditTest, TheGradeListOpensOnTheStoredGrade) {
    // Grade 0 stands for a record without a grade; 40 puts the line far enough down that the list
    // must scroll to show it.
    const int grades[] = {6, 40, 0};
    for (int slot = 1; slot <= 3; ++slot) {
        Employees[slot] = FullRecord();
        Employees[slot].Id.setText(QString::number(slot));
        Employees[slot].Code.setText(QStringLiteral("C%1").arg(slot));
        Employees[slot].HealthGrade = static_cast<uint16_t>(grades[slot - 1]);
    }
    // Clearing the pending question makes sbAutoSetClick open the list at once.
    TfmMembEdit::GradeConfirmPending = false;
    Open(1);
    editor->pcEdit->setCurrentWidget(editor->tsSikyu);
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        // The list rows are numbered from 0: grade 6 is row 5, grade 40 row 39, and grade 0 is
        // clamped to grade 1, row 0.
        const int row = std::max(grades[slot - 1], 1) - 1;
        WhenModal<TfmKenhoHyo>([row](TfmKenhoHyo* dialog) {
            QListWidget* list = dialog->ListBox;
            EXPECT_EQ(list->currentRow(), row);
            ASSERT_EQ(list->selectedItems().size(), 1);
            EXPECT_EQ(list->row(list->selectedItems().front()), row);
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row))));
            EXPECT_EQ(dialog->lbSelGrade->text(), QStringLiteral("選択等級：%1等級").arg(row + 1));
            dialog->btCancelClick();
        });
        editor->sbAutoSetClick();
        // The form has no changes, so the next button moves freely to the next slot.
        if (slot < 3) editor->sbNext->click();
    }
}

// The calculator and the numeric fields.

TEST_F(MembEditTest, TheCalculatorWritesItsValueTruncatedIntoTheLastAmountField) {
    Open(-1);
    SendFocus(editor->edFuyou, QEvent::FocusIn);
    // The calculator is enabled only in amount fields; a two-digit count and a text field both
    // disable it.
    EXPECT_FALSE(editor->sbCalculator->isEnabled());  // two digits only
    SendFocus(editor->edSimei, QEvent::FocusIn);
    EXPECT_FALSE(editor->sbCalculator->isEnabled());

    SendFocus(editor->edChingin[1], QEvent::FocusIn);
    ASSERT_TRUE(editor->sbCalculator->isEnabled());
    const struct {
        std::vector<int> keys;
        const char* shown;
    } cases[] = {
        {{1, 0, ckDivide, 4, ckEquals}, "        2"},
        {{1, 2, 3, 4, ckPoint, 9}, "    1,234"},
    };
    for (const auto& c : cases) {
        WhenModal<TfmCalc>([&c](TfmCalc* calc) {
            // Keys are pressed only once the calculator window is active.
            WaitUntil([calc] { return calc->isActiveWindow(); });
            for (int tag : c.keys) calc->sbKeyClick(calc->KeyButton(tag));
            calc->btOkClick();
        });
        editor->sbCalculatorClick();
        EXPECT_EQ(editor->edChingin[1]->text(), QString::fromLatin1(c.shown));
    }
    // A cancelled calculator leaves the last written amount unchanged.
    WhenModal<TfmCalc>([](TfmCalc* calc) {
        calc->sbKeyClick(calc->KeyButton(7));
        calc->btCancelClick();
    });
    editor->sbCalculatorClick();
    EXPECT_EQ(editor->edChingin[1]->text(), QStringLiteral("    1,234"));
}

TEST_F(MembEditTest, LeavingAnAmountFieldFormatsIt) {
    Open(-1);
    QLineEdit* premium = editor->edKenhoRyo;  // six digits, shown in seven characters
    // While focused and unformatted, the field limits input to its 6 digits.
    SendFocus(premium, QEvent::FocusIn);
    premium->setText(QStringLiteral("12"));
    EXPECT_EQ(premium->maxLength(), 6);
    premium->setText(QStringLiteral("123456"));
    SendFocus(premium, QEvent::FocusOut);
    EXPECT_EQ(premium->text(), QStringLiteral("123,456"));
    // Entering a formatted value raises the limit to 7, so the comma counts; new text without
    // separators brings it back to 6.
    SendFocus(premium, QEvent::FocusIn);
    EXPECT_EQ(premium->maxLength(), 7);  // the separators can be edited
    premium->setText(QStringLiteral("9"));
    EXPECT_EQ(premium->maxLength(), 6);

    QLineEdit* count = editor->edFuyou;
    count->setText(QStringLiteral("3"));
    SendFocus(count, QEvent::FocusOut);
    // A count field is padded to its 2 characters on leaving, with no separators.
    EXPECT_EQ(count->text(), QStringLiteral(" 3"));
}

TEST_F(MembEditTest, KeysOfTheFields) {
    Settings.InputOverN = false;
    Open(-1);
    editor->edChingin[0]->clear();
    // The letter is dropped by the digit-only filter and only the 5 gets in.
    SendKey(editor->edChingin[0], Qt::Key_A, QStringLiteral("a"));
    SendKey(editor->edChingin[0], Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(editor->edChingin[0]->text(), QStringLiteral("5"));
    SendKey(editor->edMyNo, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_TRUE(editor->edMyNo->text().isEmpty());
    SendKey(editor->edSimei, Qt::Key_A, QStringLiteral("a"));  // a long field takes any text
    EXPECT_EQ(editor->edSimei->text(), QStringLiteral("a"));

    // Ctrl+Delete clears a text field completely.
    SendKey(editor->edSimei, Qt::Key_Delete, QString(), Qt::ControlModifier);
    EXPECT_TRUE(editor->edSimei->text().isEmpty());

    ScriptedMessages boxes{mrOk};
    const QString category = editor->cbKubun->currentText();
    // Backspace is refused in the combo box with an information message, and the shown category is
    // unchanged.
    SendKey(editor->cbKubun, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("この項目ではBackSpaceキーは使用できません。\rDeleteキーで編集を行って下さい。")});
    EXPECT_EQ(boxes.requests().front().type, mtInformation);
    EXPECT_EQ(editor->cbKubun->currentText(), category);
}

// An amount field showing 0: a click into it after entering it and Ctrl+A both select the whole text, so the
// typed amount replaces the 0 instead of going before it.
TEST_F(MembEditTest, TypingIntoAnEnteredAmountFieldReplacesItsText) {
    Open(-1);
    editor->pcEdit->setCurrentWidget(editor->tsSikyu);
    QLineEdit* basicPay = editor->edChingin[0];
    // A new record shows the amount 0, which is what must be replaced and not prefixed.
    ASSERT_EQ(basicPay->text().trimmed(), QStringLiteral("0"));
    SendFocus(basicPay, QEvent::FocusIn);
    // The click lands inside the text, where the cursor would normally go, so only a select-all on
    // that first click explains the replaced text.
    const QPointF at(basicPay->width() / 4, basicPay->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, basicPay->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(basicPay, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, basicPay->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(basicPay, &release);
    for (const char* digit : {"2", "4", "6", "7"}) SendKey(basicPay, Qt::Key_unknown, QString::fromLatin1(digit));
    EXPECT_EQ(basicPay->text(), QStringLiteral("2467"));

    QLineEdit* allowance = editor->edTeate[0];
    allowance->setText(FormatAmount(7, 12345));
    allowance->setCursorPosition(7);
    // "\x01" is the control character that Ctrl+A produces, sent with its modifier as a real key
    // press would be.
    SendKey(allowance, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_EQ(allowance->selectedText(), QStringLiteral(" 12,345"));
    SendKey(allowance, Qt::Key_9, QStringLiteral("9"));
    EXPECT_EQ(allowance->text(), QStringLiteral("9"));
}

// Text fields stop at their byte limit while typing, so OK stores exactly what the field shows.
TEST_F(MembEditTest, TextFieldsAreLimitedInBytesWhileTyping) {
    Open(-1);
    editor->edSimei->setText(QStringLiteral("田中"));
    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* shown;
        std::function<QString()> stored;
    };
    // Full-width cases stop after 5, 6 and 8 characters; the half-width line of 13 characters fits
    // and is taken whole.
    const Case cases[] = {
        {editor->edSyaCod, "ＡＢＣＤＥＦＧＨＩＪ", "ＡＢＣＤＥ", [] { return Employees[1].Code.text(); }},
        {editor->edSimeiF, "タナカイチロウ", "タナカイチロ", [] { return Employees[1].Kana.text(); }},
        {editor->edKinyuF, "ミツビシユーエフジェイ", "ミツビシユーエフ", [] { return Employees[1].BankKana.text(); }},
        {editor->edSitenF, "ﾏﾙﾉｳﾁｴｷﾏｴｼﾃﾝA", "ﾏﾙﾉｳﾁｴｷﾏｴｼﾃﾝA", [] { return Employees[1].BranchKana.text(); }},
    };
    for (const Case& c : cases) {
        // Characters are sent one at a time, as typing would, so the limit acts while typing and
        // not only on saving.
        for (QChar ch : QString::fromUtf8(c.typed)) SendKey(c.field, Qt::Key_unknown, QString(ch));
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.shown)) << c.field->objectName().toStdString();
    }
    ScriptedMessages boxes;
    editor->bbOkClick();
    ASSERT_EQ(editor->result(), mrOk);
    // The stored text must equal the shown text, with nothing cut or added on saving.
    for (const Case& c : cases) EXPECT_EQ(c.stored(), QString::fromUtf8(c.shown)) << c.field->objectName().toStdString();
}

// The digit fields take full-width digits as digits, and a paste passes the same check as typing: letters never
// reach the individual number or an amount.
TEST_F(MembEditTest, DigitFieldsTakeFullWidthDigitsAndCheckPastes) {
    Settings.InputOverN = false;
    Open(-1);
    QLineEdit* pay = editor->edChingin[0];
    pay->clear();
    // Full-width １, ２ and ０ count as digits and the letter x is dropped, so 120 remains.
    for (const char* typed : {"１", "２", "x", "０"}) SendKey(pay, Qt::Key_unknown, QString::fromUtf8(typed));
    EXPECT_EQ(pay->text(), QStringLiteral("120"));

    // The paste keeps only the digits, including the full-width ２, which gives exactly 12 digits.
    QGuiApplication::clipboard()->setText(QStringLiteral("1234-5678-901a２"));
    editor->edMyNo->clear();
    SendKey(editor->edMyNo, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(editor->edMyNo->text(), QStringLiteral("123456789012"));
    QGuiApplication::clipboard()->setText(QStringLiteral("ABC"));
    editor->edKouzaNo->clear();
    // Shift+Insert goes through the same filter as Ctrl+V, and a clipboard with no digit pastes
    // nothing.
    SendKey(editor->edKouzaNo, Qt::Key_Insert, QString(), Qt::ShiftModifier);
    EXPECT_TRUE(editor->edKouzaNo->text().isEmpty());

    // The clipboard still holds ABC, which a text field takes unchanged.
    SendKey(editor->edSimei, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);  // a text field takes any text
    EXPECT_EQ(editor->edSimei->text(), QStringLiteral("ABC"));
}

TEST_F(MembEditTest, RulesOfPayTypeInsuranceAndPayment) {
    Open(-1);
    // Index 1 labels the amount 日給 and enables edYukyu; index 0 labels it 基本給 and disables it.
    editor->cbKeitai->setCurrentIndex(1);
    EXPECT_EQ(editor->lbKihon->text(), QStringLiteral("日給"));
    EXPECT_TRUE(editor->edYukyu->isEnabled());
    editor->cbKeitai->setCurrentIndex(0);
    EXPECT_EQ(editor->lbKihon->text(), QStringLiteral("基本給"));
    EXPECT_FALSE(editor->edYukyu->isEnabled());

    editor->cbKenkou->setChecked(true);
    editor->cbKaigo->setChecked(true);
    EXPECT_TRUE(editor->edKaigoRyo->isEnabled());
    // Unchecking cbKenkou also unchecks and disables cbKaigo and disables both premium fields.
    editor->cbKenkou->setChecked(false);
    EXPECT_FALSE(editor->cbKaigo->isChecked());
    EXPECT_FALSE(editor->cbKaigo->isEnabled());
    EXPECT_FALSE(editor->edKenhoRyo->isEnabled());
    EXPECT_FALSE(editor->edKaigoRyo->isEnabled());

    // Paying in cash disables the bank and fee fields; bank transfer enables them again.
    editor->rbGenkin->setChecked(true);
    EXPECT_FALSE(editor->edKinyu->isEnabled());
    EXPECT_FALSE(editor->edTesuryo->isEnabled());
    editor->rbFurikomi->setChecked(true);
    EXPECT_TRUE(editor->edKouzaNo->isEnabled());

    // The individual number starts hidden, and unchecking cbHide shows it.
    EXPECT_EQ(editor->edMyNo->echoMode(), QLineEdit::Password);
    editor->cbHide->setChecked(false);
    EXPECT_EQ(editor->edMyNo->echoMode(), QLineEdit::Normal);
}

// The log of the register.

QString LastLogLine() {
    // An unreadable log gives an empty string, so the caller's endsWith check fails instead of
    // crashing.
    QFile file(SystemLogFilePath());
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // The log is CP932 text with CRLF line ends; blank lines are skipped so the last real entry is
    // returned.
    const QStringList lines = cp932::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

TEST_F(MembEditTest, RegisteringAndUpdatingAreLogged) {
    // The handler fills the name and presses OK inside the modal loop that ExecuteMembEdit starts.
    WhenModal<TfmMembEdit>([](TfmMembEdit* dialog) {
        dialog->edSimei->setText(QStringLiteral("新人"));
        dialog->bbOkClick();
    });
    EXPECT_EQ(ExecuteMembEdit(-1), mrOk);
    EXPECT_TRUE(LastLogLine().endsWith(QStringLiteral("  従業員情報の登録"))) << LastLogLine().toStdString();

    WhenModal<TfmMembEdit>([](TfmMembEdit* dialog) { dialog->bbOkClick(); });
    EXPECT_EQ(ExecuteMembEdit(1), mrOk);
    EXPECT_TRUE(LastLogLine().endsWith(QStringLiteral("  従業員情報の更新"))) << LastLogLine().toStdString();
    // Every entry starts with a yyyy/MM/dd HH:mm stamp followed by two blanks.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d  ")).match(LastLogLine()).hasMatch());

    WhenModal<TfmMembEdit>([](TfmMembEdit* dialog) { dialog->bbCancelClick(); });
    EXPECT_EQ(ExecuteMembEdit(1), mrCancel);
    QFile file(SystemLogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Cancel must write nothing: only the two lines for register and update remain.
    EXPECT_EQ(file.readAll().count("\r\n"), 2);
}

}  // namespace
