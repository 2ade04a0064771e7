/*
 * Exercises the TfmDataEdit2 form through its widgets. Each test opens a year with two employees
 * whose December pay is in the year file, shows the form for a slot, and types into fields with
 * focus events so the form's enter and leave handlers run. Message boxes are answered by scripted
 * answers and notices by CatchNotice. The checks follow data from the widgets into
 * WithholdingRecords, through 自動計算 and a save and reload of the withholding file, and back onto a
 * new form. Date parts, era changes, manual flags, year-dependent boxes and the form's fixed
 * geometry are tested separately.
 */
#include "yearend/ui/fm_data_edit2.h"

#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "form_support.h"
#include "platform/core/cp932.h"
#include "platform/core/era.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "yearend/core/entry_texts.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/withholding_file.h"
#include "yearend/ui/fm_family.h"

#include "yearend/year_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Each test starts in 令和8. The fixture owns the form and the family dialog, and tests reach their
// records through the global WithholdingRecords and Employees arrays.
class DataEdit2Test : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareFixtureFolders();
        Open(QStringLiteral("令和"), 8);
    }
    // The global fmFamily is cleared before the dialog it points at is freed, so no dangling
    // pointer is left between tests.
    void TearDown() override {
        form.reset();
        fmFamily = nullptr;
        family.reset();
    }

    // Opens a year with two employees whose December pay is in the yearly file.
    void Open(const QString& era, int eraYear) {
        // The old form is destroyed before the year is reopened, so every Open ends with a form
        // built after the new year's data are in place.
        form.reset();
        OpenWithholdingYear(era, eraYear);
        // Each entry gives period, slot, ID, pay, social insurance and tax withheld, as the later
        // checks show: 450,000 appears as 社会保険料 and 60,000 as 徴収済.
        WritePayEntries(YearDataFileName(era, eraYear), {{12, 1, "E1", 3'000'000, 450'000, 60'000},
                                                         {12, 2, "E2", 2'000'000, 300'000, 30'000}});
        PutEmployee(1, QStringLiteral("E1"), QStringLiteral("山田太郎")).Department.setText(QStringLiteral("営業"));
        PutEmployee(2, QStringLiteral("E2"), QStringLiteral("佐藤花子")).Department.setText(QStringLiteral("経理"));
        // The flag is static and outlives a form. Clearing it on each Open makes the first 自動計算
        // show the one-time warning again, which AutoCalc() expects.
        TfmDataEdit2::AutoCalcWarned = false;
        form = std::make_unique<TfmDataEdit2>();
        // The family dialog is created once and kept across later Opens in the same test.
        if (!family) family = std::make_unique<TfmFamily>();
        fmFamily = family.get();
    }

    void Show(int slot) {
        // EditSlot must be set before the form is shown, because showing it displays that slot's
        // record.
        form->EditSlot = slot;
        ShowActive(form.get());
    }

    // 自動計算 with its one-time warning answered and its notice closed.
    QString AutoCalc() {
        // The script holds exactly the answers the click should need: one OK for the warning while
        // AutoCalcWarned is false, none after it. allAnswered then shows whether the warning came
        // when expected.
        ScriptedMessages messages(TfmDataEdit2::AutoCalcWarned ? std::initializer_list<int>{} : std::initializer_list<int>{mrOk});
        QString notice;
        // Armed before the click, because the notice opens modally inside btAutoCalcClick, and
        // WhenModal's zero-delay timer runs within that modal loop.
        CatchNotice(notice);
        form->btAutoCalcClick();
        EXPECT_TRUE(messages.allAnswered());
        return notice;
    }

    // Switches the manual flag of an auto item field as a user does: entering it, then 修正ON/OFF.
    void ToggleManual(QLineEdit* field) {
        // The focus-in makes this field the current one, and sbManual is enabled only while an
        // auto item is current (see KeysOfTheInputs).
        SendFocus(field, QEvent::FocusIn);
        form->sbManualClick();
    }

    FreshHome home;
    std::unique_ptr<TfmFamily> family;  // the dialog of 配偶者/扶養親族
    std::unique_ptr<TfmDataEdit2> form;
};

// A field whose manual flag is on is shown with red text.
bool IsRed(const QLineEdit* field) {
    return field->palette().color(QPalette::Text) == QColor(Qt::red);
}

TEST_F(DataEdit2Test, EnteredDataSurviveAutoCalcSaveAndRestart) {
    Show(1);
    EXPECT_EQ(form->pnSimei->text(), QStringLiteral("山田太郎"));
    EXPECT_EQ(form->pnBusyo->text(), QStringLiteral("営業"));
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("未処理"));

    // Typed with focus events so the leave handler formats the postal code. 4300001 becomes
    // 430-0001 in the record and on the next form.
    TypeInto(form->edYubinNo, QStringLiteral("4300001"));
    // These text fields are set directly, with no focus events, and their text is stored as it
    // stands.
    form->edJusyo1->setText(QStringLiteral("静岡県浜松市中区１－２－３"));
    form->edJusyo2->setText(QStringLiteral("浜松ハイツ２０１"));
    form->edJukyuNo->setText(QStringLiteral("00012"));
    form->edYakusyoku->setText(QStringLiteral("課長"));
    form->edFurigana->setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    for (int i = 0; i < 5; ++i) form->edTekiyou[i]->setText(QStringLiteral("摘要%1").arg(i + 1));

    // Turning the manual flag on makes 支払金額 red and writable. Only then can a pay differing from
    // the pay data be typed.
    ToggleManual(form->edSiharai);
    EXPECT_TRUE(IsRed(form->edSiharai));
    EXPECT_FALSE(form->edSiharai->isReadOnly());
    TypeInto(form->edSiharai, QStringLiteral("5000000"));
    // Amounts are shown right-aligned in ten characters with thousands separators: " 5,000,000".
    EXPECT_EQ(form->edSiharai->text(), QStringLiteral(" 5,000,000"));

    TypeInto(form->edSeihoGaku, QStringLiteral("40000"));
    TypeInto(form->edJisinGaku, QStringLiteral("10000"));
    TypeInto(form->edJutakGaku, QStringLiteral("5000"));
    TypeInto(form->edKyosaGaku, QStringLiteral("12000"));
    TypeInto(form->edHaiSyotok, QStringLiteral("700000"));
    TypeInto(form->edSonotaSyotok, QStringLiteral("500000"));
    TypeInto(form->edTokuSinzoku, QStringLiteral("200000"));
    form->cbTyouseiSinkoku->setChecked(true);
    TypeInto(form->edSeimeiN, QStringLiteral("80000"));
    TypeInto(form->edSeimeiO, QStringLiteral("70000"));
    TypeInto(form->edKaigoiryo, QStringLiteral("60000"));
    TypeInto(form->edNenkinN, QStringLiteral("50000"));
    TypeInto(form->edNenkinO, QStringLiteral("40000"));
    TypeInto(form->edChoSonGak, QStringLiteral("3000"));
    TypeInto(form->edKokuho, QStringLiteral("200000"));
    TypeInto(form->edFuyoKazu[0], QStringLiteral("1"));
    TypeInto(form->edFuyoKazu[1], QStringLiteral("2"));
    TypeInto(form->edUnder16, QStringLiteral("2"));
    TypeInto(form->edHikyoju, QStringLiteral("1"));
    form->cbKouHaiJyu->setChecked(true);
    TypeInto(form->edJuKariTek, QStringLiteral("1"));
    TypeInto(form->edJuKariGak, QStringLiteral("150000"));
    // Index 5 is the last entry of the era list, 令和 (eiNewEra, as checked in
    // DateChecksOnLeavingAPart).
    form->cbKyojuG1->setCurrentIndex(5);  // 令和
    TypeInto(form->edKyojuY1, QStringLiteral("3"));
    TypeInto(form->edKyojuM1, QStringLiteral("5"));
    TypeInto(form->edKyojuD1, QStringLiteral("10"));
    form->cbJuKariKbn1->setCurrentIndex(1);
    form->cbJuKariTok1->setChecked(true);
    TypeInto(form->edJuKariZan1, QStringLiteral("20000000"));
    // Clicked, not set, so the box's handler runs. Box 10 is only set and ends up as
    // Person.Foreigner in the record.
    form->cbTaisyou[5]->click();  // ひとり親
    form->cbTaisyou[10]->setChecked(true);
    // Clicking 中途就職 fills the year part with the file's era year, 8.
    form->cbSyusyoku->click();
    EXPECT_EQ(form->edSyuTaiY->text(), QStringLiteral(" 8"));
    TypeInto(form->edSyuTaiM, QStringLiteral("4"));
    TypeInto(form->edSyuTaiD, QStringLiteral("1"));
    // Index 3 of the birth-date list is 昭和 (eiShowa in the record).
    form->cbGengou->setCurrentIndex(3);  // 昭和
    TypeInto(form->edSeinenY, QStringLiteral("60"));
    TypeInto(form->edSeinenM, QStringLiteral("4"));
    TypeInto(form->edSeinenD, QStringLiteral("1"));

    EXPECT_EQ(AutoCalc(), QStringLiteral("源泉徴収税額等の計算完了"));
    // Pay 5,000,000 typed by hand: 3,560,000 after the deduction; 合計所得金額 4,060,000 with the other income.
    // Deductions: 450,000 insurance + 40,000 + 10,000 + 12,000 + 380,000 spouse special + 200,000 特定親族
    // + 350,000 ひとり親 + 630,000 特定扶養 + 1,040,000 基礎控除 = 3,112,000; 448,000 taxed, less 5,000.
    EXPECT_EQ(form->edSiharai->text(), QStringLiteral(" 5,000,000"));
    EXPECT_EQ(form->edSyahoGaku->text(), QStringLiteral("   450,000"));
    EXPECT_EQ(form->edChousyu->text(), QStringLiteral("    60,000"));
    EXPECT_EQ(form->edSyoKouGak->text(), QStringLiteral(" 3,560,000"));
    EXPECT_EQ(form->edHaiTokGak->text(), QStringLiteral("   380,000"));
    EXPECT_EQ(form->edKisoKoujo->text(), QStringLiteral(" 1,040,000"));
    EXPECT_EQ(form->edTyouseiGak->text(), QStringLiteral("         0"));
    EXPECT_EQ(form->edKouGakKei->text(), QStringLiteral(" 3,112,000"));
    EXPECT_EQ(form->edGensenGak->text(), QStringLiteral("    17,700"));
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("計算済"));

    // Cancel closes the form and still stores the shown record, which the copy taken next relies
    // on.
    form->btCancel->click();
    EXPECT_FALSE(form->isVisible());
    // A copy of the stored record is taken before the save, so the record read back from the file
    // can be compared with it byte for byte.
    const TWithholdingRecord stored = WithholdingRecords[1];
    SaveWithholdingFile();

    // Restart: the file read into empty buffers and shown by a new form.
    Open(QStringLiteral("令和"), 8);
    WithholdingRecords = ReadWithholdingFile(WithholdingPath)->Records;
    // Byte equality: every field, manual flag and status survives the save and the read.
    EXPECT_EQ(std::memcmp(&WithholdingRecords[1], &stored, sizeof stored), 0);
    const TWithholdingRecord& r = WithholdingRecords[1];
    EXPECT_EQ(r.PostalCode.text(), QStringLiteral("430-0001"));
    EXPECT_EQ(r.Address1.text(), QStringLiteral("静岡県浜松市中区１－２－３"));
    EXPECT_EQ(r.Kana.text(), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    EXPECT_EQ(int32_t{r.PayTotal}, 5'000'000);
    // The manual flag of the typed pay is kept, while the computed tax remains an auto item.
    EXPECT_TRUE(r.Manual[aiPayTotal]);
    EXPECT_FALSE(r.Manual[aiAnnualTax]);
    EXPECT_EQ(int32_t{r.AnnualTax}, 17'700);
    EXPECT_EQ(r.Status, wsCalculated);
    EXPECT_EQ(int32_t{r.OtherIncome}, 500'000);
    EXPECT_TRUE(r.IncomeAdjustmentDeclared);
    EXPECT_EQ(int32_t{r.SpecificRelativeDeduction}, 200'000);
    EXPECT_EQ(int32_t{r.BasicDeduction}, 1'040'000);
    // From 令和2年分 the ひとり親 box is stored in the WidowSpecial byte, not in Widower.
    EXPECT_TRUE(r.Person.WidowSpecial);
    EXPECT_FALSE(r.Person.Widower);
    EXPECT_TRUE(r.Person.Foreigner);
    EXPECT_TRUE(r.SpouseJuuYes);
    EXPECT_EQ(r.Dependants.SpecificJuu, 2);
    EXPECT_EQ(r.DependantsUnder16, 2);
    EXPECT_EQ(r.NonResidentRelatives, 1);
    EXPECT_EQ(int32_t{r.HousingLoanCount}, 1);
    // Index 1 is the first residence date (the G1/Y1/D1 fields), so these arrays are counted from
    // 1.
    EXPECT_EQ(r.MoveInDate[1].Era, eiNewEra);
    EXPECT_EQ(r.MoveInDate[1].Year, 3);
    EXPECT_EQ(r.MoveInDate[1].Day, 10);
    EXPECT_EQ(r.HousingLoanKind[1], 1);
    EXPECT_TRUE(r.SpecificAcquisition[1]);
    EXPECT_EQ(r.HousingLoanBalance[1], 20'000'000);
    EXPECT_TRUE(r.MidYearHired);
    EXPECT_EQ(r.HireRetireDate.Year, 8);
    EXPECT_EQ(r.HireRetireDate.Month, 4);
    EXPECT_EQ(r.BirthDate.Era, eiShowa);
    EXPECT_EQ(r.BirthDate.Year, 60);
    // edTekiyou[4] lands in Summary[5], one index higher.
    EXPECT_EQ(r.Summary[5].text(), QStringLiteral("摘要5"));

    // The same record on a new form: the manual field is red and writable, and the computed tax is
    // read-only and not red.
    Show(1);
    EXPECT_EQ(form->edSiharai->text(), QStringLiteral(" 5,000,000"));
    EXPECT_TRUE(IsRed(form->edSiharai));
    EXPECT_FALSE(form->edSiharai->isReadOnly());
    EXPECT_FALSE(IsRed(form->edGensenGak));
    EXPECT_TRUE(form->edGensenGak->isReadOnly());
    EXPECT_EQ(form->edGensenGak->text(), QStringLiteral("    17,700"));
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("計算済"));
    EXPECT_EQ(form->edYubinNo->text(), QStringLiteral("430-0001"));
    EXPECT_EQ(form->edSonotaSyotok->text(), QStringLiteral("   500,000"));
    EXPECT_TRUE(form->cbTyouseiSinkoku->isChecked());
    EXPECT_TRUE(form->cbTaisyou[5]->isChecked());
    EXPECT_EQ(form->cbKyojuG1->currentIndex(), 5);
    EXPECT_EQ(form->edKyojuY1->text(), QStringLiteral(" 3"));
    EXPECT_EQ(form->edSyuTaiM->text(), QStringLiteral(" 4"));
    EXPECT_TRUE(form->edSyuTaiY->isEnabled());
    EXPECT_EQ(form->edSeinenY->text(), QStringLiteral("60"));
    EXPECT_EQ(form->edFuyoKazu[1]->text(), QStringLiteral("2"));
    // A count never typed is shown empty, not as 0.
    EXPECT_EQ(form->edFuyoKazu[2]->text(), QString());
    EXPECT_EQ(form->edUnder16->text(), QStringLiteral("2"));
    // A small count is right-aligned in two characters, so 1 becomes " 1".
    EXPECT_EQ(form->edJuKariTek->text(), QStringLiteral(" 1"));

    // Closing again without a change stores the same bytes.
    form->btCancel->click();
    // The record in WithholdingRecords[1] was read from the file, so this also shows that storing
    // the unchanged form rewrites exactly those bytes.
    EXPECT_EQ(std::memcmp(&WithholdingRecords[1], &stored, sizeof stored), 0);
}

TEST_F(DataEdit2Test, WarningComesOnceAndNamesTheYearsFigures) {
    // 令和6年分, whose warning names the year's 定額減税.
    Open(QStringLiteral("令和"), 6);
    Show(1);
    ScriptedMessages messages({mrOk});
    QString notice;
    CatchNotice(notice);
    form->btAutoCalcClick();
    // Exactly one message box, the warning. The notice after it is taken by CatchNotice and is not
    // counted here.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("自動計算によってセットされた値は設定内容によっては\r")));
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("令和6年分の定額減税は計算されません")));
    EXPECT_EQ(messages.requests()[0].type, mtWarning);
    // Each CatchNotice takes one notice, so it is armed again for the second run.
    CatchNotice(notice);
    form->btAutoCalcClick();  // no second warning: the script holds no more answers
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(DataEdit2Test, TypedAmountSurvivesAutoCalcAndNotAdjustedShowsTaxWithheld) {
    // Replaces the file that SetUp wrote, so slot 1 has one pay row of 25,000,000 with 4,000,000
    // withheld.
    WritePayEntries(YearDataFileName(CurrentSel.Era, CurrentSel.Year), {{12, 1, "E1", 25'000'000, 450'000, 4'000'000}});
    Show(1);
    AutoCalc();
    // At this pay the employee is not adjusted: 源泉徴収税額 shows the tax withheld, and 給与所得控除後 is 0.
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("年調対象外"));
    EXPECT_EQ(form->edGensenGak->text(), QStringLiteral(" 4,000,000"));
    EXPECT_EQ(form->edSyoKouGak->text(), QStringLiteral("         0"));

    // A pay of 3,000,000 typed by hand brings the employee into the adjusted range. 自動計算 keeps the
    // typed pay and computes the tax from it.
    ToggleManual(form->edSiharai);
    TypeInto(form->edSiharai, QStringLiteral("3000000"));
    AutoCalc();
    EXPECT_EQ(form->edSiharai->text(), QStringLiteral(" 3,000,000"));
    EXPECT_EQ(form->edGensenGak->text(), QStringLiteral("    27,000"));
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("計算済"));
}

// 支払金額 comes from the pay data, which no form limits: a pay of 100,000,000 or 120,000,000 is 年調対象外 with
// the tax withheld as 源泉徴収税額, and the form shows and keeps it whole.
TEST_F(DataEdit2Test, PayBeyondTheTypedLimitIsNotAdjusted) {
    for (int pay : {100'000'000, 120'000'000}) {
        SCOPED_TRACE(pay);
        // Opened again on each pass, so the second pay starts from fresh records and a fresh form.
        Open(QStringLiteral("令和"), 8);
        WritePayEntries(YearDataFileName(CurrentSel.Era, CurrentSel.Year), {{12, 1, "E1", pay, 1'500'000, 40'000'000}});
        Show(1);
        EXPECT_EQ(AutoCalc(), QStringLiteral("源泉徴収税額等の計算完了"));
        EXPECT_EQ(form->lbStatus->text(), QStringLiteral("年調対象外"));
        // FormatAmount pads to ten characters. The eleven characters of 120,000,000 must still
        // appear whole.
        EXPECT_EQ(form->edSiharai->text(), FormatAmount(10, pay));
        EXPECT_EQ(form->edGensenGak->text(), QStringLiteral("40,000,000"));
        // An empty script: closing must raise no message.
        ScriptedMessages none;
        // reject closes the form like Cancel and stores the record.
        form->reject();
        EXPECT_EQ(WithholdingRecords[1].PayTotal, pay);
        EXPECT_EQ(WithholdingRecords[1].AnnualTax, 40'000'000);
        EXPECT_EQ(WithholdingRecords[1].Status, wsNotAdjusted);
    }
}

// An employee paid far above the limit keeps the tax withheld as 源泉徴収税額, more than the form takes typed:
// every later 自動計算 computes it again without a word. Only an amount typed by hand is held to the form's range.
TEST_F(DataEdit2Test, AutoCalcAgainKeepsATaxWithheldBeyondTheTypedLimit) {
    // The tax of 144,000,000 takes eleven characters, more than any amount typed by hand.
    WritePayEntries(YearDataFileName(CurrentSel.Era, CurrentSel.Year), {{12, 1, "E1", 360'000'000, 1'500'000, 144'000'000}});
    Show(1);
    // Only the first run meets the warning. Later runs get an empty script, so any message at all
    // would show up as unanswered.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(AutoCalc(), QStringLiteral("源泉徴収税額等の計算完了"));
        EXPECT_EQ(form->lbStatus->text(), QStringLiteral("年調対象外"));
        EXPECT_EQ(form->edGensenGak->text(), QStringLiteral("144,000,000"));
        EXPECT_EQ(WithholdingRecords[1].AnnualTax, 144'000'000);
    }
    // The same value turned into a manual amount is now held to the typed range, and 自動計算 refuses
    // it with a message naming the employee.
    ToggleManual(form->edGensenGak);  // now typed by hand, beyond what the form takes
    ScriptedMessages messages({mrOk});
    form->btAutoCalcClick();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("山田太郎の"))) << messages.texts()[0].toStdString();
}

// An amount of a damaged file that the form shows but no sum can hold: 自動計算 names the employee and
// computes nothing.
TEST_F(DataEdit2Test, AutoCalcRefusesAnAmountBeyondTheFormsRange) {
    // 2,000,000,000 + 500,000,000 = 2,500,000,000, more than a 32-bit signed sum can hold
    // (2,147,483,647).
    WithholdingRecords[1].SocialInsurance = 2'000'000'000;
    WithholdingRecords[1].Manual[aiSocialInsurance] = true;
    WithholdingRecords[1].LifeInsuranceDeduction = 500'000'000;
    Show(1);
    // Marked as already warned, so the only message is the refusal.
    TfmDataEdit2::AutoCalcWarned = true;
    ScriptedMessages messages({mrOk});
    form->btAutoCalcClick();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("山田太郎の"))) << messages.texts()[0].toStdString();
    // Nothing was computed: the status stays 未処理 and the deduction total stays 0.
    EXPECT_EQ(WithholdingRecords[1].Status, wsUnprocessed);
    EXPECT_EQ(WithholdingRecords[1].DeductionTotal, 0);
}

TEST_F(DataEdit2Test, PostalCodeLookUpFromTheFile) {
    // Setting 2 makes the form look codes up in YubinNo.dat in the data folder.
    WithholdingSettings.YubinDat = 2;
    // CP932 lines of code and address separated by a comma, each ending in CRLF.
    writeFile(DataFolder + QStringLiteral("YubinNo.dat"),
              cp932::encode(QStringLiteral("1234567,静岡県浜松市中区\r\n1234500,静岡県浜松市\r\n")));
    Show(1);

    form->edYubinNo->setFocus();
    form->edYubinNo->setText(QStringLiteral("1234567"));
    // Return runs the lookup, which formats the code and fills 住所1 when it is empty.
    SendKey(form->edYubinNo, Qt::Key_Return);
    EXPECT_EQ(form->edYubinNo->text(), QStringLiteral("123-4567"));
    EXPECT_EQ(form->edJusyo1->text(), QStringLiteral("静岡県浜松市中区"));

    // Five digits are looked up with "00"; an address already typed stays.
    form->edJusyo1->clear();
    form->edYubinNo->setFocus();
    form->edYubinNo->setText(QStringLiteral("12345"));
    SendKey(form->edYubinNo, Qt::Key_Return);
    // Five digits are shown as 123-45 and found under 1234500.
    EXPECT_EQ(form->edYubinNo->text(), QStringLiteral("123-45"));
    EXPECT_EQ(form->edJusyo1->text(), QStringLiteral("静岡県浜松市"));
    form->edYubinNo->setFocus();
    form->edYubinNo->setText(QStringLiteral("1234567"));
    SendKey(form->edYubinNo, Qt::Key_Return);
    // 住所1 already holds text, so the lookup of 1234567 leaves it as it was.
    EXPECT_EQ(form->edJusyo1->text(), QStringLiteral("静岡県浜松市"));

    // The input method's dictionary is not offered here: setting 1 looks nothing up.
    WithholdingSettings.YubinDat = 1;
    form->edJusyo1->clear();
    form->edYubinNo->setFocus();
    // The code left in the field from before would match a line of the file. Under setting 1 the
    // address still stays empty.
    SendKey(form->edYubinNo, Qt::Key_Return);
    EXPECT_EQ(form->edJusyo1->text(), QString());
}

TEST_F(DataEdit2Test, DateChecksOnLeavingAPart) {
    Show(1);
    // Both residence-date lists end with the new era, stored as index 5.
    for (QComboBox* list : {form->cbKyojuG1, form->cbKyojuG2}) {
        // Each residence list holds every era up to the new one, so eiNewEra is both its last
        // index and the value stored.
        ASSERT_EQ(list->count(), eiNewEra + 1);
        EXPECT_EQ(list->itemText(eiNewEra), QStringLiteral("令和"));
    }
    const std::vector<TDateCase<TfmDataEdit2>> cases = {
        {"明治 46 is past the era", [&] { form->cbGengou->setCurrentIndex(1); TypeInto(form->edSeinenY, QStringLiteral("46")); },
         &TfmDataEdit2::edSeinenY, QStringLiteral("46"),
         QStringLiteral("生年月日の年の入力に誤りがあります。\r明治は明治45年7月29日までです。")},
        {"明治 45 stays", [&] { form->cbGengou->setCurrentIndex(1); TypeInto(form->edSeinenY, QStringLiteral("45")); },
         &TfmDataEdit2::edSeinenY, QStringLiteral("45")},
        {"a birth year needs an era", [&] { form->cbGengou->setCurrentIndex(0); TypeInto(form->edSeinenY, QStringLiteral("5")); },
         &TfmDataEdit2::edSeinenY, QString()},
        {"平成 31 Feb 29 is no day",
         [&] {
             // Index 4 is 平成. 平成31 is 2019, not a leap year, so the 29th of February is refused
             // with the day named.
             form->cbKyojuG1->setCurrentIndex(4);
             TypeInto(form->edKyojuY1, QStringLiteral("31"));
             TypeInto(form->edKyojuM1, QStringLiteral("2"));
             TypeInto(form->edKyojuD1, QStringLiteral("29"));
         },
         &TfmDataEdit2::edKyojuD1, QStringLiteral("29"), QStringLiteral("居住開始年月日(1回目)の日の入力に誤りがあります。")},
        {"平成 28 Feb 29 is a day",
         [&] {
             // 平成28 is 2016, a leap year, so the day stays with no message.
             form->cbKyojuG2->setCurrentIndex(4);
             TypeInto(form->edKyojuY2, QStringLiteral("28"));
             TypeInto(form->edKyojuM2, QStringLiteral("2"));
             TypeInto(form->edKyojuD2, QStringLiteral("29"));
         },
         &TfmDataEdit2::edKyojuD2, QStringLiteral("29")},
        {"令和 6 Feb 29 is a day (2024)",
         [&] {
             form->cbKyojuG1->setCurrentIndex(eiNewEra);
             TypeInto(form->edKyojuY1, QStringLiteral("6"));
             TypeInto(form->edKyojuM1, QStringLiteral("2"));
             TypeInto(form->edKyojuD1, QStringLiteral("29"));
         },
         &TfmDataEdit2::edKyojuD1, QStringLiteral("29")},
        {"令和 7 Feb 29 is no day (2025)",
         [&] {
             form->cbKyojuG2->setCurrentIndex(eiNewEra);
             TypeInto(form->edKyojuY2, QStringLiteral("7"));
             TypeInto(form->edKyojuM2, QStringLiteral("2"));
             TypeInto(form->edKyojuD2, QStringLiteral("29"));
         },
         &TfmDataEdit2::edKyojuD2, QStringLiteral("29"), QStringLiteral("居住開始年月日(2回目)の日の入力に誤りがあります。")},
        {"令和 32 is a residence year", [&] { form->cbKyojuG2->setCurrentIndex(eiNewEra); TypeInto(form->edKyojuY2, QStringLiteral("32")); },
         &TfmDataEdit2::edKyojuY2, QStringLiteral("32")},
        {"平成 32 is no residence year", [&] { form->cbKyojuG1->setCurrentIndex(4); TypeInto(form->edKyojuY1, QStringLiteral("32")); },
         &TfmDataEdit2::edKyojuY1, QStringLiteral("32"),
         QStringLiteral("居住開始年月日(1回目)の年の入力に誤りがあります。\r平成は平成31年4月30日までです。")},
        {"a day before the month",
         [&] {
             form->cbGengou->setCurrentIndex(3);
             // The month is cleared before the day is typed. A day without a month is removed with
             // no message (the expected text is empty).
             TypeInto(form->edSeinenY, QStringLiteral("60"));
             form->edSeinenM->clear();
             TypeInto(form->edSeinenD, QStringLiteral("3"));
         },
         &TfmDataEdit2::edSeinenD, QString()},
        {"month 13", [&] { form->cbGengou->setCurrentIndex(3); TypeInto(form->edSeinenY, QStringLiteral("60")); TypeInto(form->edSeinenM, QStringLiteral("13")); },
         &TfmDataEdit2::edSeinenM, QStringLiteral("13"), QStringLiteral("生年月日の月の入力に誤りがあります。")},
        {"joining day by the new era up to year 20",
         [&] {
             form->cbSyusyoku->click();
             TypeInto(form->edSyuTaiY, QStringLiteral("8"));
             TypeInto(form->edSyuTaiM, QStringLiteral("2"));
             TypeInto(form->edSyuTaiD, QStringLiteral("29"));  // 2026 is no leap year
         },
         &TfmDataEdit2::edSyuTaiD, QStringLiteral("29"), QStringLiteral("就職・退職年月日の日の入力に誤りがあります。")},
        {"joining day by 平成 above year 20",
         [&] {
             form->cbSyusyoku->click();
             TypeInto(form->edSyuTaiY, QStringLiteral("28"));
             TypeInto(form->edSyuTaiM, QStringLiteral("2"));
             TypeInto(form->edSyuTaiD, QStringLiteral("29"));  // 2016
         },
         &TfmDataEdit2::edSyuTaiD, QStringLiteral("29")},
    };
    // Each case is run by RunDateCases with the form as it stands. The cases are listed in the
    // vector above.
    RunDateCases(*form, cases);
    // The focus goes back to the month after a day typed before it.
    form->LoadRecord(1);
    form->cbGengou->setCurrentIndex(3);
    TypeInto(form->edSeinenY, QStringLiteral("60"));
    form->edSeinenD->setFocus();
    TypeInto(form->edSeinenD, QStringLiteral("3"));
    // The focus moves back to the month field, which may happen only after queued events run, so
    // the check waits up to half a second.
    WaitUntil([&] { return form->edSeinenM->hasFocus(); }, 500);
    EXPECT_TRUE(form->edSeinenM->hasFocus());
}

// A date lies in the era of its day: 平成31 from May on is year 1 of the new era, the new era's year 1 before May
// is 平成31, 昭和64 from 8 January is 平成1. A date that the form can hold in that era moves there; one it cannot
// (a birth date, whose list ends with 平成) is refused as a wrong month or day. No era year past the era's last is
// kept.
TEST_F(DataEdit2Test, ADateLiesInTheEraOfItsDay) {
    // The file of 平成31, whose year is split between 平成 (to 30 April) and the new era.
    Open(QStringLiteral("平成"), 31);
    Show(1);
    const QString heiseiEnded = QStringLiteral("\r平成は平成31年4月30日までです。");
    const QString birthYear = QStringLiteral("生年月日の年の入力に誤りがあります。") + heiseiEnded;
    const QString birthMonth = QStringLiteral("生年月日の月の入力に誤りがあります。") + heiseiEnded;
    const QString birthDay = QStringLiteral("生年月日の日の入力に誤りがあります。\r明治は明治元年9月8日からです。");
    // The era chosen (when the date has a list), then the parts typed and left in order.
    auto type = [](QComboBox* era, int eraIndex, std::vector<std::pair<QLineEdit*, const char*>> parts) {
        return [=] {
            if (era != nullptr) era->setCurrentIndex(eraIndex);
            for (const auto& [part, text] : parts) TypeInto(part, QString::fromUtf8(text));
        };
    };
    struct Case {
        const char* name;
        std::function<void()> input;
        QComboBox* TfmDataEdit2::*era;  // null for 就職・退職
        int eraShown;
        QLineEdit* TfmDataEdit2::*year;
        QString yearShown;
        // An empty message means the case expects no message box.
        QString message = QString();
    };
    const Case cases[] = {
        {"退職 31/6/30 is 令和 1", [&] { form->cbTaisyoku->click(); type(nullptr, 0, {{form->edSyuTaiM, "6"}, {form->edSyuTaiD, "30"}})(); },
         nullptr, 0, &TfmDataEdit2::edSyuTaiY, QStringLiteral(" 1")},
        {"退職 31/4/30 stays", [&] { form->cbTaisyoku->click(); type(nullptr, 0, {{form->edSyuTaiM, "4"}, {form->edSyuTaiD, "30"}})(); },
         nullptr, 0, &TfmDataEdit2::edSyuTaiY, QStringLiteral("31")},
        {"就職 1/3/1 is 平成 31",
         [&] { form->cbSyusyoku->click(); type(nullptr, 0, {{form->edSyuTaiY, "1"}, {form->edSyuTaiM, "3"}, {form->edSyuTaiD, "1"}})(); },
         nullptr, 0, &TfmDataEdit2::edSyuTaiY, QStringLiteral("31")},
        {"就職 in 平成 32 is no year", [&] { form->cbSyusyoku->click(); type(nullptr, 0, {{form->edSyuTaiY, "32"}})(); },
         nullptr, 0, &TfmDataEdit2::edSyuTaiY, QStringLiteral("32"),
         QStringLiteral("就職・退職年月日の年の入力に誤りがあります。\r平成は平成31年4月30日までです。")},
        {"residence 平成 31/5/1 is 令和 1", type(form->cbKyojuG1, eiHeisei, {{form->edKyojuY1, "31"}, {form->edKyojuM1, "5"}, {form->edKyojuD1, "1"}}),
         &TfmDataEdit2::cbKyojuG1, eiNewEra, &TfmDataEdit2::edKyojuY1, QStringLiteral(" 1")},
        {"residence 令和 1/4/30 is 平成 31", type(form->cbKyojuG2, eiNewEra, {{form->edKyojuY2, "1"}, {form->edKyojuM2, "4"}, {form->edKyojuD2, "30"}}),
         &TfmDataEdit2::cbKyojuG2, eiHeisei, &TfmDataEdit2::edKyojuY2, QStringLiteral("31")},
        {"residence 昭和 64/1/8 is 平成 1", type(form->cbKyojuG1, eiShowa, {{form->edKyojuY1, "64"}, {form->edKyojuM1, "1"}, {form->edKyojuD1, "8"}}),
         &TfmDataEdit2::cbKyojuG1, eiHeisei, &TfmDataEdit2::edKyojuY1, QStringLiteral(" 1")},
        {"birth 平成 1/1/7 is 昭和 64", type(form->cbGengou, eiHeisei, {{form->edSeinenY, "1"}, {form->edSeinenM, "1"}, {form->edSeinenD, "7"}}),
         &TfmDataEdit2::cbGengou, eiShowa, &TfmDataEdit2::edSeinenY, QStringLiteral("64")},
        {"birth 平成 31/5 is refused", type(form->cbGengou, eiHeisei, {{form->edSeinenY, "31"}, {form->edSeinenM, "5"}}),
         &TfmDataEdit2::cbGengou, eiHeisei, &TfmDataEdit2::edSeinenY, QStringLiteral("31"), birthMonth},
        {"birth 平成 31/4/30 stays", type(form->cbGengou, eiHeisei, {{form->edSeinenY, "31"}, {form->edSeinenM, "4"}, {form->edSeinenD, "30"}}),
         &TfmDataEdit2::cbGengou, eiHeisei, &TfmDataEdit2::edSeinenY, QStringLiteral("31")},
        {"birth 明治 45/7/30 is 大正 1", type(form->cbGengou, eiMeiji, {{form->edSeinenY, "45"}, {form->edSeinenM, "7"}, {form->edSeinenD, "30"}}),
         &TfmDataEdit2::cbGengou, eiTaisho, &TfmDataEdit2::edSeinenY, QStringLiteral(" 1")},
        {"birth in 平成 32 is no year", type(form->cbGengou, eiHeisei, {{form->edSeinenY, "32"}}),
         &TfmDataEdit2::cbGengou, eiHeisei, &TfmDataEdit2::edSeinenY, QStringLiteral("32"), birthYear},
        {"birth in 平成 60 is no year", type(form->cbGengou, eiHeisei, {{form->edSeinenY, "60"}}),
         &TfmDataEdit2::cbGengou, eiHeisei, &TfmDataEdit2::edSeinenY, QStringLiteral("60"), birthYear},
        {"birth 明治 1/9/7 is before every era", type(form->cbGengou, eiMeiji, {{form->edSeinenY, "1"}, {form->edSeinenM, "9"}, {form->edSeinenD, "7"}}),
         &TfmDataEdit2::cbGengou, eiMeiji, &TfmDataEdit2::edSeinenY, QStringLiteral(" 1"), birthDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the stored record, so no date part typed in one case carries into
        // the next.
        form->LoadRecord(1);
        // One OK is scripted only when a message is expected, so an unexpected box is caught.
        ScriptedMessages messages(c.message.isEmpty() ? std::initializer_list<int>{} : std::initializer_list<int>{mrOk});
        c.input();
        EXPECT_EQ((form.get()->*c.year)->text(), c.yearShown);
        if (c.era != nullptr) {
            EXPECT_EQ((form.get()->*c.era)->currentIndex(), c.eraShown);
        }
        // The exact list of texts, so no extra message is allowed either.
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// 令和元年分 (the file of 平成31): a leaving date after April is kept as year 1 of the new era, as the slip prints it;
// one kept as 平成31 before is stored so when the form closes.
TEST_F(DataEdit2Test, ALeavingDateOfReiwa1IsStoredInItsEra) {
    Open(QStringLiteral("平成"), 31);
    Show(1);
    // The click fills the year part with the file's era year, 31.
    form->cbTaisyoku->click();
    EXPECT_EQ(form->edSyuTaiY->text(), QStringLiteral("31"));
    TypeInto(form->edSyuTaiM, QStringLiteral("6"));
    TypeInto(form->edSyuTaiD, QStringLiteral("30"));
    // Closing with a valid date must raise no message.
    ScriptedMessages none;
    form->btCancel->click();
    const TYearDate stored = WithholdingRecords[1].HireRetireDate;
    // 31/6/30 was moved into the new era as it was typed, so year 1 is stored.
    EXPECT_EQ(std::make_tuple(stored.Year, stored.Month, stored.Day), std::make_tuple(1, 6, 30));

    WithholdingRecords[2].MidYearRetired = true;
    // A record stored as 平成31 with 15 September: shown as typed, and converted to year 1 when the
    // form closes.
    WithholdingRecords[2].HireRetireDate = {31, 9, 15};
    Show(2);
    EXPECT_EQ(form->edSyuTaiY->text(), QStringLiteral("31"));
    form->btCancel->click();
    const TYearDate kept = WithholdingRecords[2].HireRetireDate;
    EXPECT_EQ(std::make_tuple(kept.Year, kept.Month, kept.Day), std::make_tuple(1, 9, 15));
}

// A wrong part of a date is named; then the cursor is back in that part with its text selected, and the form
// stores nothing (moving on, 自動計算 and closing name it again) until it is right.
TEST_F(DataEdit2Test, AWrongDatePartKeepsTheCursorAndIsStoredOnlyWhenRight) {
    const QString yearMessage =
        QStringLiteral("就職・退職年月日の年の入力に誤りがあります。\r平成は平成31年4月30日までです。");
    const QString monthMessage = QStringLiteral("就職・退職年月日の月の入力に誤りがあります。");
    const QString dayMessage = QStringLiteral("就職・退職年月日の日の入力に誤りがあります。");
    const struct {
        const char* what;
        const char *year, *month, *day;  // typed in this order; an empty part is not typed
        QLineEdit* TfmDataEdit2::*wrong;
        const QString& message;
        const char* right;        // typed into the wrong part at last
        TYearDate stored;
    } cases[] = {
        {"8 / 13", "", "13", "", &TfmDataEdit2::edSyuTaiM, monthMessage, "12", {8, 12, 0}},
        {"9/31", "", "9", "31", &TfmDataEdit2::edSyuTaiD, dayMessage, "30", {8, 9, 30}},
        {"平成 32", "32", "", "", &TfmDataEdit2::edSyuTaiY, yearMessage, "8", {8, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(QStringLiteral("令和"), 8);
        Show(1);
        form->cbTaisyoku->click();
        // Taken after the click, so the comparison below shows the wrong date never reached the
        // record.
        const TYearDate before = WithholdingRecords[1].HireRetireDate;
        QLineEdit* wrong = form.get()->*c.wrong;
        // Returns the text a case types into a part, empty for a part it does not type.
        auto typed = [&](const QLineEdit* part) {
            return QString::fromUtf8(part == form->edSyuTaiY ? c.year : part == form->edSyuTaiM ? c.month : c.day);
        };
        for (QLineEdit* part : {form->edSyuTaiY, form->edSyuTaiM, form->edSyuTaiD}) {
            const QString text = typed(part);
            if (text.isEmpty()) continue;
            part->setFocus();
            // One OK only for the part that is wrong, so the other parts must leave with no
            // message.
            ScriptedMessages messages(part == wrong ? std::initializer_list<int>{mrOk} : std::initializer_list<int>{});
            part->setText(text);
            SendKey(part, Qt::Key_Return);  // on to the next field, which leaves this one
            EXPECT_EQ(messages.texts(), part == wrong ? QStringList{c.message} : QStringList());
        }
        // The focus comes back to the wrong part through the event loop, so the check waits for
        // it.
        WaitUntil([&] { return wrong->hasFocus(); }, 1000);
        EXPECT_TRUE(wrong->hasFocus());
        // The whole wrong text is selected, ready to be typed over.
        EXPECT_EQ(wrong->selectedText(), typed(wrong));

        {
            // Three OKs, one each for moving to the next employee, 自動計算 and closing. Each of them
            // names the same wrong part and does nothing else.
            ScriptedMessages messages({mrOk, mrOk, mrOk});
            form->sbBackNextDataClick(+1);
            // Marked as warned, so the 自動計算 warning does not take one of the three answers.
            TfmDataEdit2::AutoCalcWarned = true;
            form->btAutoCalcClick();
            form->reject();
            EXPECT_EQ(messages.texts(), QStringList(3, c.message));
        }
        // The form neither moved on nor closed, and the record is unchanged: not retired, the same
        // date bytes, still 未処理.
        EXPECT_EQ(form->EditSlot, 1);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(WithholdingRecords[1].MidYearRetired);
        EXPECT_EQ(std::memcmp(&WithholdingRecords[1].HireRetireDate, &before, sizeof before), 0);
        EXPECT_EQ(WithholdingRecords[1].Status, wsUnprocessed);

        TypeInto(wrong, QString::fromUtf8(c.right));
        ScriptedMessages none;
        // With the part corrected, the form closes with no message and stores the date.
        form->reject();
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(WithholdingRecords[1].MidYearRetired);
        const TYearDate stored = WithholdingRecords[1].HireRetireDate;
        EXPECT_EQ(std::make_tuple(stored.Year, stored.Month, stored.Day),
                  std::make_tuple(c.stored.Year, c.stored.Month, c.stored.Day));
    }
}

TEST_F(DataEdit2Test, MovingBetweenEmployeesStoresTheShownOne) {
    int selectedLine = 0;
    // The form calls this hook with each slot it shows, which lets the test see the line the list
    // would select.
    form->SelectListLine = [&](int slot) { selectedLine = slot; };
    Show(1);
    EXPECT_FALSE(form->sbBackData->isEnabled());
    EXPECT_TRUE(form->sbNextData->isEnabled());
    EXPECT_EQ(selectedLine, 1);
    form->edJusyo1->setText(QStringLiteral("東京都"));
    // PageUp moves to the next employee and first stores slot 1, with its new address.
    SendKey(form->edJusyo1, Qt::Key_PageUp);
    EXPECT_EQ(form->EditSlot, 2);
    EXPECT_EQ(selectedLine, 2);
    EXPECT_EQ(WithholdingRecords[1].Address1.text(), QStringLiteral("東京都"));
    EXPECT_EQ(form->pnSimei->text(), QStringLiteral("佐藤花子"));
    EXPECT_TRUE(form->sbBackData->isEnabled());
    EXPECT_FALSE(form->sbNextData->isEnabled());  // slot 3 is empty
    SendKey(form->edJusyo1, Qt::Key_PageUp);      // nothing happens on the last employee
    EXPECT_EQ(form->EditSlot, 2);
    // PageDown goes back, and the address typed before was stored and is shown again.
    SendKey(form->edJusyo1, Qt::Key_PageDown);
    EXPECT_EQ(form->EditSlot, 1);
    EXPECT_EQ(form->edJusyo1->text(), QStringLiteral("東京都"));
}

TEST_F(DataEdit2Test, WidowBoxesBeforeAndFromReiwa2) {
    Open(QStringLiteral("平成"), 31);
    Show(1);
    // In 平成31 box 4 is labelled 一般 and 寡夫 (box 6) is shown.
    EXPECT_EQ(form->cbTaisyou[4]->text(), QStringLiteral("一般"));
    EXPECT_FALSE(form->cbTaisyou[6]->isHidden());
    form->cbTaisyou[4]->click();
    // The widow boxes exclude each other, so checking box 5 clears box 4.
    form->cbTaisyou[5]->click();
    EXPECT_FALSE(form->cbTaisyou[4]->isChecked());
    form->cbTaisyou[6]->click();  // 寡夫 unchecks both 寡婦 boxes
    EXPECT_FALSE(form->cbTaisyou[4]->isChecked());
    EXPECT_FALSE(form->cbTaisyou[5]->isChecked());
    EXPECT_TRUE(form->cbTaisyou[6]->isChecked());
    form->btCancel->click();
    EXPECT_TRUE(WithholdingRecords[1].Person.Widower);

    // From 令和2年分 a 寡夫 record shows ひとり親 and keeps its byte.
    Open(QStringLiteral("令和"), 2);
    WithholdingRecords[1].Person.Widower = true;
    Show(1);
    EXPECT_EQ(form->cbTaisyou[4]->text(), QStringLiteral("寡婦"));
    EXPECT_EQ(form->cbTaisyou[5]->text(), QStringLiteral("ひとり親"));
    EXPECT_TRUE(form->cbTaisyou[6]->isHidden());
    EXPECT_TRUE(form->cbTaisyou[5]->isChecked());
    form->btCancel->click();
    // Nothing was clicked, so the stored byte stays Widower and WidowSpecial remains unset.
    EXPECT_TRUE(WithholdingRecords[1].Person.Widower);
    EXPECT_FALSE(WithholdingRecords[1].Person.WidowSpecial);

    Show(1);
    form->cbTaisyou[4]->click();  // 寡婦 instead
    form->btCancel->click();
    EXPECT_TRUE(WithholdingRecords[1].Person.WidowGeneral);
    EXPECT_FALSE(WithholdingRecords[1].Person.Widower);
    Show(1);
    form->cbTaisyou[5]->click();  // ひとり親 typed now goes to the 寡婦(特別) byte
    form->btCancel->click();
    EXPECT_FALSE(WithholdingRecords[1].Person.WidowGeneral);
    EXPECT_TRUE(WithholdingRecords[1].Person.WidowSpecial);
}

TEST_F(DataEdit2Test, SpouseDeductionFieldByYear) {
    Open(QStringLiteral("平成"), 30);  // typed from the declaration: an ordinary field
    Show(1);
    // In 平成30 the box is no auto item (0), so it is writable and holds what is typed from the
    // declaration.
    EXPECT_EQ(form->GetAutoItemNo(form->edHaiTokGak), 0);
    EXPECT_FALSE(form->edHaiTokGak->isReadOnly());
    // 所得金額調整控除 and the other-income box are disabled in that year.
    EXPECT_FALSE(form->edTyouseiGak->isEnabled());
    EXPECT_FALSE(form->edSonotaSyotok->isEnabled());
    form->btCancel->click();

    Open(QStringLiteral("令和"), 6);  // computed by the year's table; 特定親族 from 令和7年分
    Show(1);
    // From this year the spouse deduction and the basic deduction are auto items, filled by 自動計算
    // and read-only.
    EXPECT_EQ(form->GetAutoItemNo(form->edHaiTokGak), aiSpouseDeduction);
    EXPECT_TRUE(form->edHaiTokGak->isReadOnly());
    EXPECT_EQ(form->GetAutoItemNo(form->edKisoKoujo), aiBasicDeduction);
    EXPECT_TRUE(form->edSonotaSyotok->isEnabled());
    EXPECT_FALSE(form->edTokuSinzoku->isEnabled());
}

// 平成30年分 and 令和元年分: with 控除対象配偶者 有, 自動計算 shows in 配偶者(特別)控除の額 the 配偶者控除 it counted in
// 所得控除の額の合計 (合計所得 9,300,000: 260,000). Once 有 is cleared, the next 自動計算 empties that box and counts no
// spouse, also when the record was stored in between; a 配偶者特別控除 typed over it counts.
TEST_F(DataEdit2Test, AutoCalcShowsTheSpouseDeductionItCountedFrom2018) {
    const struct {
        const char* what;
        const char* typed;  // into the box after 有 is cleared; none: to the next employee and back
        const char* spouseDeduction;
        const char* deductionTotal;  // with 社会保険料 450,000 and 基礎控除
    } afterClearing[] = {
        {"moved to the next employee and back", nullptr, "         0", "   830,000"},
        {"配偶者特別控除 typed", "210000", "   210,000", " 1,040,000"},
    };
    // Each clearing path is tried in both 平成30年分 and 令和元年分, each time from a freshly opened year.
    for (int eraYear : {30, 31}) {
        for (const auto& c : afterClearing) {
            SCOPED_TRACE(std::to_string(eraYear) + " " + c.what);
            Open(QStringLiteral("平成"), eraYear);
            Show(1);
            ToggleManual(form->edSiharai);
            TypeInto(form->edSiharai, QStringLiteral("11500000"));
            form->cbKouHaiAri->setChecked(true);
            AutoCalc();
            EXPECT_EQ(form->edHaiTokGak->text(), QStringLiteral("   260,000"));
            // 1,090,000 − 450,000 social insurance − 260,000 spouse = 380,000 of basic deduction.
            EXPECT_EQ(form->edKouGakKei->text(), QStringLiteral(" 1,090,000"));

            form->cbKouHaiAri->setChecked(false);
            if (c.typed != nullptr) {
                TypeInto(form->edHaiTokGak, QString::fromLatin1(c.typed));
            } else {
                // Moving away and back stores the record with 有 cleared and loads it again. The
                // next 自動計算 must still count no spouse.
                form->sbNextData->click();
                form->sbBackData->click();
            }
            AutoCalc();
            EXPECT_EQ(form->edHaiTokGak->text(), QString::fromLatin1(c.spouseDeduction));
            // 450,000 + 380,000 = 830,000 with no spouse, and 450,000 + 210,000 + 380,000 =
            // 1,040,000 with the typed 配偶者特別控除.
            EXPECT_EQ(form->edKouGakKei->text(), QString::fromLatin1(c.deductionTotal));
            form->btCancel->click();
        }
    }
}

// 「増」 can be chosen up to 令和7年分; from 令和8年分 it cannot, and one carried over still shows and is kept.
TEST_F(DataEdit2Test, HousingLoanKindsOfTheYearsForm) {
    for (int eraYear : {7, 8}) {
        SCOPED_TRACE(eraYear);
        Open(QStringLiteral("令和"), eraYear);
        // A 増 loan carried into the second loan kind before the form opens.
        WithholdingRecords[1].HousingLoanKind[2] = hkRenovation;
        Show(1);
        for (QComboBox* list : {form->cbJuKariKbn1, form->cbJuKariKbn2}) {
            // The combo's items are expected to be QStandardItems. An item for a disabled kind
            // stays in the list, so its index still matches the stored kind.
            const auto* items = qobject_cast<const QStandardItemModel*>(list->model());
            ASSERT_NE(items, nullptr);
            EXPECT_EQ(items->item(hkRenovation)->isEnabled(), eraYear == 7);
            EXPECT_TRUE(items->item(hkDisaster)->isEnabled());
        }
        // Even from 令和8年分 the carried-over 増 is shown, and the next check shows it is stored
        // unchanged on close.
        EXPECT_EQ(form->cbJuKariKbn2->currentText(), QStringLiteral("増"));
        form->btCancel->click();
        EXPECT_EQ(WithholdingRecords[1].HousingLoanKind[2], hkRenovation);
    }
}

TEST_F(DataEdit2Test, KeysOfTheInputs) {
    Show(1);
    WithholdingSettings.InputOverN = false;
    form->edFuyoKazu[0]->clear();
    form->edFuyoKazu[0]->setFocus();
    // A letter is refused in a count field.
    SendKey(form->edFuyoKazu[0], Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(form->edFuyoKazu[0]->text(), QString());
    SendKey(form->edFuyoKazu[0], Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(form->edFuyoKazu[0]->text(), QStringLiteral("3"));
    // Ctrl+Delete clears the field.
    SendKey(form->edFuyoKazu[0], Qt::Key_Delete, QString(), Qt::ControlModifier);
    EXPECT_EQ(form->edFuyoKazu[0]->text(), QString());

    // A typed 老人 (内) is copied into 老人 (人).
    form->edFuyoKazu[2]->setFocus();
    SendKey(form->edFuyoKazu[2], Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(form->edFuyoKazu[3]->text(), QStringLiteral("2"));

    // An amount takes eight typed characters.
    form->edSeihoGaku->clear();
    form->edSeihoGaku->setFocus();
    // Nine keys are sent, and only eight characters are kept.
    for (int i = 0; i < 9; ++i) SendKey(form->edSeihoGaku, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(form->edSeihoGaku->text(), QStringLiteral("11111111"));

    // 修正ON/OFF only on an auto item; the calculator not on a date part or a locked auto item.
    SendFocus(form->edSeihoGaku, QEvent::FocusIn);
    EXPECT_FALSE(form->sbManual->isEnabled());
    EXPECT_TRUE(form->sbCalculator->isEnabled());
    SendFocus(form->edGensenGak, QEvent::FocusIn);
    EXPECT_TRUE(form->sbManual->isEnabled());
    EXPECT_FALSE(form->sbCalculator->isEnabled());
    SendFocus(form->edSeinenY, QEvent::FocusIn);
    EXPECT_FALSE(form->sbCalculator->isEnabled());
}

TEST_F(DataEdit2Test, FamilyButtonOpensTheDialogForTheSlot) {
    WithholdingRecords[2].Spouse.Name.setText(QStringLiteral("佐藤一郎"));
    Show(2);
    QString shown;
    // Armed before the click, because the dialog is opened modally inside btFamilyClick. The
    // dialog shows slot 2's spouse and is closed with Cancel.
    WhenModal<TfmFamily>([&](TfmFamily* dialog) {
        shown = dialog->Hai.Name->text();
        dialog->bbCancel->click();
    });
    form->btFamilyClick();
    EXPECT_EQ(shown, QStringLiteral("佐藤一郎"));
}

// The places of the form's fields and buttons, once its layout has settled.
QList<QRect> FieldPlaces(QWidget* form) {
    // Lets pending layout requests run, so the places are those of the settled layout.
    QApplication::processEvents();
    QList<QRect> places;
    for (QWidget* child : form->findChildren<QWidget*>()) {
        // Only visible children count, each placed relative to the form, so the lists can be
        // compared between records.
        if (child->isVisible()) places << QRect(child->mapTo(form, QPoint(0, 0)), child->size());
    }
    return places;
}

// The geometry of the form does not depend on the employee it shows: neither a 乙欄 employee's longer status
// (年調不要) nor a name of 16 bytes moves a field or button, and the buttons stay in view.
TEST_F(DataEdit2Test, TheFormsGeometryDoesNotDependOnTheRecordShown) {
    // Slot 2 is made a 乙欄 employee, whose status reads 年調不要.
    Employees[2].TaxColumn = 1;
    WithholdingRecords[2].Person.Otsu = 1;
    // 長谷川長谷川長谷 is eight kanji, which is 16 bytes in CP932. The department name has the same
    // length.
    PutEmployee(3, QStringLiteral("E3"), QStringLiteral("長谷川長谷川長谷")).Department.setText(QStringLiteral("営業営業営業営業"));
    WithholdingRecords[1].Status = wsCalculated;
    Show(1);
    const QList<QRect> first = FieldPlaces(form.get());
    // Ending on slot 1 leaves the form showing that slot's status, 計算済, for the check after the
    // loop.
    for (int slot : {2, 3, 1}) {
        SCOPED_TRACE(slot);
        form->EditSlot = slot;
        // Called directly to redisplay the slot without hiding and showing the window again.
        form->FormShow();
        EXPECT_EQ(FieldPlaces(form.get()), first);
    }
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("計算済"));
    // +1 moves on to slot 2, the 乙欄 employee, whose longer status is shown in the same place.
    form->sbBackNextDataClick(+1);
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("年調不要"));
}

}  // namespace
