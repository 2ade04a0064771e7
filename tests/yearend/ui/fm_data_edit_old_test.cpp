/*
 * Checks the old-format year-end entry form TfmDataEdit against the records in
 * WithholdingRecordsOld. The fixture opens a 平成27 year, puts two employees and one pay entry for
 * E1, resets the static AutoCalcWarned flag and builds a new form. Each test then sets EditSlot
 * and shows the form through Show. Controls are set directly or through TypeInto so that their
 * focus-out handling runs, and message boxes are answered by ScriptedMessages. The tests then
 * check what the form wrote back into the record, in memory and after a save and reload.
 */
#include "yearend/ui/fm_data_edit_old.h"

#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "form_support.h"
#include "shared/core/period_data.h"
#include "yearend/core/withholding_file.h"

#include "yearend/year_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using yearend::TfmDataEdit;

class DataEditOldTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareFixtureFolders();
        OpenWithholdingYear(QStringLiteral("平成"), 27);
        PutEmployee(1, QStringLiteral("E1"), QStringLiteral("山田太郎")).Department.setText(QStringLiteral("営業"));
        PutEmployee(2, QStringLiteral("E2"), QStringLiteral("佐藤花子"));
        // One pay entry for slot 1. Test one shows its first amount becoming PayTotal 3,000,000,
        // and the later test shows its last amount kept as the annual tax.
        WritePayEntries(YearDataFileName(QStringLiteral("平成"), 27), {{12, 1, "E1", 3'000'000, 450'000, 60'000}});
        // With SpouseNo set, a slot not yet edited shows 無 in cbKouHaiUmu, which is the first
        // thing the first test checks.
        for (int slot = 1; slot <= 100; ++slot) WithholdingRecordsOld[slot].SpouseNo = true;  // as a fresh file
        // The flag is static and would carry over from an earlier test; cleared, the first 自動計算
        // asks its warning once, which the single mrOk of the first test answers.
        TfmDataEdit::AutoCalcWarned = false;
        form = std::make_unique<TfmDataEdit>();
    }

    // EditSlot is set before showing. ShowActive makes the form the active window, so focus moves
    // between fields as it does for a user.
    void Show(int slot) {
        form->EditSlot = slot;
        ShowActive(form.get());
    }

    FreshHome home;
    std::unique_ptr<TfmDataEdit> form;
};

TEST_F(DataEditOldTest, AutoCalcAndEveryWayOfClosingKeepTheRecord) {
    Show(1);
    EXPECT_EQ(form->cbKouHaiUmu->currentText(), QStringLiteral("無"));
    form->edJusyo1->setText(QStringLiteral("静岡県浜松市"));
    form->edTekiyou[2]->setText(QStringLiteral("前職分を含む"));
    form->cbKouHaiUmu->setCurrentIndex(0);  // 有
    form->cbRoujin->setChecked(true);
    // TypeInto rather than setText, so the field's focus-out handling takes the number into the
    // record.
    TypeInto(form->edUnder16, QStringLiteral("2"));
    TypeInto(form->edSeimeiN, QStringLiteral("80000"));
    TypeInto(form->edSeihoGaku, QStringLiteral("40000"));

    ScriptedMessages messages({mrOk});
    QString notice;
    // Started before the click: the notice is modal and opens inside btAutoCalcClick, so the poll
    // must already be running to read and close it.
    CatchNotice(notice);
    form->btAutoCalcClick();
    EXPECT_EQ(notice, QStringLiteral("源泉徴収税額等の計算完了"));
    ASSERT_EQ(messages.texts().size(), 1);
    // 3,000,000 gives 1,920,000; 450,000 + 40,000 + 480,000 老人配偶者 + 380,000 = 1,350,000; 570,000 at 5 %
    // with the surtax of 平成27.
    EXPECT_EQ(form->edSyoKouGak->text(), QStringLiteral(" 1,920,000"));
    EXPECT_EQ(form->edKouGakKei->text(), QStringLiteral(" 1,350,000"));
    // Amounts are shown right-aligned in ten characters with separators: 29,000 takes six, so four
    // spaces lead.
    EXPECT_EQ(form->edGensenGak->text(), QStringLiteral("    29,000"));
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("計算済"));

    // The window's close box stores as 戻る does.
    form->close();
    const TWithholdingRecordOld& r = WithholdingRecordsOld[1];
    EXPECT_EQ(r.Address1.text(), QStringLiteral("静岡県浜松市"));
    // The 摘要 fields are counted from 0 and the record's Summary from 1, so edTekiyou[2] is
    // Summary[3].
    EXPECT_EQ(r.Summary[3].text(), QStringLiteral("前職分を含む"));
    EXPECT_TRUE(r.SpouseYes);
    // Choosing 有 sets SpouseYes and clears the SpouseNo the fixture set.
    EXPECT_FALSE(r.SpouseNo);
    EXPECT_TRUE(r.SpouseElderly);
    EXPECT_EQ(r.DependantsUnder16, 2);
    EXPECT_EQ(r.NewLifeInsurance, 80'000);
    EXPECT_EQ(r.PayTotal, 3'000'000);
    EXPECT_EQ(r.AnnualTax, 29'000);
    EXPECT_EQ(r.Status, wsCalculated);

    // Written and read back, a new form shows the same.
    const TWithholdingRecordOld stored = r;
    SaveWithholdingFile();
    ClearWithholdingBuffers();
    WithholdingRecordsOld = ReadWithholdingFile(WithholdingPath)->RecordsOld;
    // memcmp compares every byte of the packed record, so the save and read must give back the
    // record byte for byte.
    EXPECT_EQ(std::memcmp(&WithholdingRecordsOld[1], &stored, sizeof stored), 0);
    form = std::make_unique<TfmDataEdit>();
    Show(1);
    EXPECT_EQ(form->cbKouHaiUmu->currentText(), QStringLiteral("有"));
    EXPECT_EQ(form->edUnder16->text(), QStringLiteral("2"));
    EXPECT_EQ(form->edGensenGak->text(), QStringLiteral("    29,000"));
    // Escape closes the form; the record still equals the copy, so closing without edits writes
    // back the same values.
    SendKey(form->edJusyo1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(std::memcmp(&WithholdingRecordsOld[1], &stored, sizeof stored), 0);
}

// An employee paid far above the rate table keeps the tax withheld as 源泉徴収税額: every later 自動計算 computes
// the record again without a word, though 給与所得控除後の金額 and the tax are more than the form takes typed.
TEST_F(DataEditOldTest, AutoCalcAgainKeepsAmountsBeyondTheTypedLimit) {
    WritePayEntries(YearDataFileName(QStringLiteral("平成"), 27), {{12, 1, "E1", 360'000'000, 1'500'000, 144'000'000}});
    Show(1);
    // Set beforehand so no warning is asked: ScriptedMessages none has no answers scripted, and
    // each run must finish without a message box.
    TfmDataEdit::AutoCalcWarned = true;
    // Three runs: each run reads back the amounts the run before left in the form, and they must
    // not be cut to what can be typed.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ScriptedMessages none;
        QString notice;
        CatchNotice(notice);
        form->btAutoCalcClick();
        EXPECT_EQ(notice, QStringLiteral("源泉徴収税額等の計算完了"));
        EXPECT_EQ(form->lbStatus->text(), QStringLiteral("年調対象外"));
        // Eleven characters, wider than the ten of the smaller amounts, so the amount is shown
        // uncut.
        EXPECT_EQ(form->edGensenGak->text(), QStringLiteral("144,000,000"));
        EXPECT_EQ(WithholdingRecordsOld[1].AnnualTax, 144'000'000);
    }
}

TEST_F(DataEditOldTest, StatusNavigationAndManualSwitch) {
    // An 乙 employee shows 年調不要 even with the record's status set to calculated.
    WithholdingRecordsOld[1].Person.Otsu = true;
    WithholdingRecordsOld[1].Status = wsCalculated;
    Employees[1].Status = 2;  // 休職 makes no difference in the old form
    Show(1);
    EXPECT_EQ(form->lbStatus->text(), QStringLiteral("年調不要"));
    EXPECT_FALSE(form->sbBackData->isEnabled());
    EXPECT_TRUE(form->sbNextData->isEnabled());
    // Slot 2 is the last employee put, so 次 turns off.
    form->sbBackNextDataClick(+1);
    EXPECT_FALSE(form->sbNextData->isEnabled());  // the last employee
    form->EditSlot = 100;
    // A step of 0 reloads EditSlot without moving; slot 100 has no employee after it.
    form->sbBackNextDataClick(0);
    EXPECT_FALSE(form->sbNextData->isEnabled());

    form->EditSlot = 1;
    form->sbBackNextDataClick(0);
    // sbManualClick works on the field that has focus, so focus is sent to edSiharai first.
    SendFocus(form->edSiharai, QEvent::FocusIn);
    form->sbManualClick();
    EXPECT_EQ(form->edSiharai->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(form->edSiharai->isReadOnly());
    EXPECT_TRUE(WithholdingRecordsOld[1].Manual[aiPayTotal]);
    form->sbManualClick();
    EXPECT_EQ(form->edSiharai->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(form->edSiharai->isReadOnly());
    EXPECT_FALSE(WithholdingRecordsOld[1].Manual[aiPayTotal]);
    // 配偶者特別控除の額 is always an auto item here.
    EXPECT_EQ(form->GetAutoItemNo(form->edHaiTokGak), aiSpouseDeduction);
}

TEST_F(DataEditOldTest, DatesAndCheckBoxes) {
    Show(1);
    // The suffix every message about a date past the end of 平成 carries.
    const QString heiseiEnded = QStringLiteral("\r平成は平成31年4月30日までです。");
    const std::vector<TDateCase<TfmDataEdit>> cases = {
        {"month 13",
         [&] {
             form->cbSyusyoku->click();
             TypeInto(form->edSyuTaiM, QStringLiteral("13"));
         },
         &TfmDataEdit::edSyuTaiM, QStringLiteral("13"), QStringLiteral("就職・退職年月日の月の入力に誤りがあります。")},
        {"平成 28 Feb 30",
         [&] {
             form->cbTaisyoku->click();
             // 平成28 is a leap year, so 30 February is refused here and 29 February is kept in the
             // next case.
             TypeInto(form->edSyuTaiY, QStringLiteral("28"));
             TypeInto(form->edSyuTaiM, QStringLiteral("2"));
             TypeInto(form->edSyuTaiD, QStringLiteral("30"));
         },
         &TfmDataEdit::edSyuTaiD, QStringLiteral("30"), QStringLiteral("就職・退職年月日の日の入力に誤りがあります。")},
        {"平成 28 Feb 29",
         [&] {
             form->cbTaisyoku->click();
             TypeInto(form->edSyuTaiY, QStringLiteral("28"));
             TypeInto(form->edSyuTaiM, QStringLiteral("2"));
             TypeInto(form->edSyuTaiD, QStringLiteral("29"));
         },
         &TfmDataEdit::edSyuTaiD, QStringLiteral("29")},
        {"昭和 65", [&] { form->cbGengou->setCurrentIndex(3); TypeInto(form->edSeinenY, QStringLiteral("65")); },
         &TfmDataEdit::edSeinenY, QStringLiteral("65"),
         QStringLiteral("生年月日の年の入力に誤りがあります。\r昭和は昭和64年1月7日までです。")},
        // 平成 ended with its year 31, on 30 April 2019; the year of joining or leaving is a 平成 year here.
        {"平成 32", [&] { form->cbGengou->setCurrentIndex(4); TypeInto(form->edSeinenY, QStringLiteral("32")); },
         &TfmDataEdit::edSeinenY, QStringLiteral("32"), QStringLiteral("生年月日の年の入力に誤りがあります。") + heiseiEnded},
        {"平成 31", [&] { form->cbGengou->setCurrentIndex(4); TypeInto(form->edSeinenY, QStringLiteral("31")); },
         &TfmDataEdit::edSeinenY, QStringLiteral("31")},
        {"born 平成 31 May",
         [&] {
             form->cbGengou->setCurrentIndex(4);
             TypeInto(form->edSeinenY, QStringLiteral("31"));
             TypeInto(form->edSeinenM, QStringLiteral("5"));
         },
         &TfmDataEdit::edSeinenM, QStringLiteral(" 5"), QStringLiteral("生年月日の月の入力に誤りがあります。") + heiseiEnded},
        {"left 平成 31/6/30",
         [&] {
             form->cbTaisyoku->click();
             TypeInto(form->edSyuTaiY, QStringLiteral("31"));
             TypeInto(form->edSyuTaiM, QStringLiteral("6"));
         },
         &TfmDataEdit::edSyuTaiM, QStringLiteral(" 6"), QStringLiteral("就職・退職年月日の月の入力に誤りがあります。") + heiseiEnded},
        {"left 平成 31/4/30",
         [&] {
             form->cbTaisyoku->click();
             TypeInto(form->edSyuTaiY, QStringLiteral("31"));
             TypeInto(form->edSyuTaiM, QStringLiteral("4"));
             TypeInto(form->edSyuTaiD, QStringLiteral("30"));
         },
         &TfmDataEdit::edSyuTaiD, QStringLiteral("30")},
        {"joined 平成 32", [&] { form->cbSyusyoku->click(); TypeInto(form->edSyuTaiY, QStringLiteral("32")); },
         &TfmDataEdit::edSyuTaiY, QStringLiteral("32"), QStringLiteral("就職・退職年月日の年の入力に誤りがあります。") + heiseiEnded},
    };
    // Each case starts from slot 1 loaded again, so no case sees the typing of another.
    RunDateCases(*form, cases);

    // Loaded again so the box tests start from slot 1 as stored, not from the last date case.
    form->LoadRecord(1);
    form->cbTaisyou[4]->click();  // 寡婦 一般
    form->cbTaisyou[6]->click();  // 寡夫 clears both 寡婦 boxes
    EXPECT_FALSE(form->cbTaisyou[4]->isChecked());
    form->cbTaisyou[5]->click();  // a 寡婦 box leaves 寡夫 as it is
    EXPECT_TRUE(form->cbTaisyou[6]->isChecked());
    form->cbTaisyou[2]->click();
    form->cbTaisyou[3]->click();
    // Boxes 2 and 3 exclude each other: checking 3 clears 2.
    EXPECT_FALSE(form->cbTaisyou[2]->isChecked());

    form->cbSyusyoku->click();
    // Checking 就職 fills the year with the data's year, 27, and opens the field; unchecking it
    // empties and closes it again.
    EXPECT_EQ(form->edSyuTaiY->text(), QStringLiteral("27"));
    EXPECT_TRUE(form->edSyuTaiY->isEnabled());
    form->cbSyusyoku->click();
    EXPECT_EQ(form->edSyuTaiY->text(), QString());
    EXPECT_FALSE(form->edSyuTaiY->isEnabled());
}

}  // namespace
