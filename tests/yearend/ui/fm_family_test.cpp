/*
 * Checks the family dialog TfmFamily on slot 4 of a 令和8 year. SetUp fills the record with a
 * spouse, four dependants, one under-16 entry and two remarks, then shows the dialog with EditSlot
 * set. Tests read and edit the rows Hai, Ko and U16, whose indexes start at 0 where the record's
 * entries start at 1, and close through bbCancel, which still stores into WithholdingRecords.
 * Questions are answered by ScriptedMessages. The reading that follows a typed name runs on
 * Timer1, either fired by hand or waited on.
 */
#include "yearend/ui/fm_family.h"

#include "common/scripted_messages.h"
#include "form_support.h"
#include "yearend/core/withholding_records.h"

#include "yearend/year_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Slot = 4;

// Sets the four fields the tests look at; nonResident defaults to false.
void SetPerson(TFamilyEntry& entry, const QString& kana, const QString& name, int64_t number, bool nonResident = false) {
    entry.Kana.setText(kana);
    entry.Name.setText(name);
    entry.MyNumber = number;
    entry.NonResident = nonResident;
}

class FamilyTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenWithholdingYear(QStringLiteral("令和"), 8);
        PutEmployee(Slot, QStringLiteral("E4"), QStringLiteral("山田太郎"));
        TWithholdingRecord& r = WithholdingRecords[Slot];
        // An eleven-digit number; the dialog shows it zero-padded to twelve digits, 012345678901.
        SetPerson(r.Spouse, QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"), QStringLiteral("山田花子"), 12345678901LL);
        for (int n = 1; n <= 4; ++n) {
            // Dependants 1 to 4 get numbers ending in 1 to 4; only the second is non-resident,
            // which shows as Ko[1].HiKi checked.
            SetPerson(r.DependantEntries[n], QStringLiteral("ｺ%1").arg(n), QStringLiteral("子%1").arg(n), 100000000000LL + n,
                      n == 2);
        }
        // Number 0 shows as an empty field.
        SetPerson(r.Under16Entries[1], QStringLiteral("ﾏｺﾞ"), QStringLiteral("孫一"), 0);
        r.DependantRemarks[1].setText(QStringLiteral("留学"));
        // Remarks 1 and 5 show in edBikou1[0] and edBikou2[4].
        r.Under16Remarks[5].setText(QStringLiteral("同居"));
        // The record is filled before the dialog is made, so the dialog shows these values.
        dialog = std::make_unique<TfmFamily>();
        dialog->EditSlot = Slot;
        dialog->show();
    }

    std::unique_ptr<TfmFamily> dialog;
};

TEST_F(FamilyTest, ShowsAndStoresEveryPerson) {
    EXPECT_EQ(dialog->Hai.Numb->text(), QStringLiteral("012345678901"));
    EXPECT_EQ(dialog->Hai.Furi->text(), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    EXPECT_TRUE(dialog->Ko[1].HiKi->isChecked());
    EXPECT_EQ(dialog->U16[0].Numb->text(), QString());
    EXPECT_EQ(dialog->edBikou1[0]->text(), QStringLiteral("留学"));

    // Hidden at start: the numbers and the remark lines show asterisks.
    EXPECT_TRUE(dialog->cbHide->isChecked());
    // The numbers and the remark lines use Password echo while cbHide is checked; names stay
    // readable.
    EXPECT_EQ(dialog->Hai.Numb->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->edBikou2[4]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->Hai.Name->echoMode(), QLineEdit::Normal);
    dialog->cbHide->setChecked(false);
    EXPECT_EQ(dialog->Hai.Numb->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialog->edBikou2[4]->echoMode(), QLineEdit::Normal);

    dialog->U16[1].Name->setText(QStringLiteral("孫二"));
    dialog->U16[1].Numb->setText(QStringLiteral("12345"));  // read by positions
    // HiKi is what is stored as NonResident.
    dialog->U16[1].HiKi->setChecked(true);
    dialog->edBikou2[0]->setText(QStringLiteral("別居"));
    // An emptied number is stored as 0.
    dialog->Hai.Numb->clear();
    dialog->bbCancel->click();
    EXPECT_FALSE(dialog->isVisible());

    const TWithholdingRecord& r = WithholdingRecords[Slot];
    EXPECT_EQ(r.Under16Entries[2].Name.text(), QStringLiteral("孫二"));
    EXPECT_EQ(int64_t{r.Under16Entries[2].MyNumber}, 12'345'000'000LL);
    EXPECT_TRUE(r.Under16Entries[2].NonResident);
    EXPECT_EQ(r.Under16Remarks[1].text(), QStringLiteral("別居"));
    EXPECT_EQ(int64_t{r.Spouse.MyNumber}, 0);
    EXPECT_EQ(int64_t{r.DependantEntries[4].MyNumber}, 100000000004LL);
}

TEST_F(FamilyTest, ANumberThatIsNotNumericKeepsTheDialogOpen) {
    dialog->Ko[0].Name->setText(QStringLiteral("新しい名前"));
    // A letter in the twelve digits makes the number unreadable.
    dialog->Ko[2].Numb->setText(QStringLiteral("12a456789012"));
    ScriptedMessages messages({mrOk});
    dialog->bbCancel->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_FALSE(messages.texts()[0].contains(QStringLiteral("12a456789012")));  // the number is not shown
    EXPECT_EQ(messages.requests()[0].type, mtError);
    // Names are stored before the numbers.
    EXPECT_EQ(WithholdingRecords[Slot].DependantEntries[1].Name.text(), QStringLiteral("新しい名前"));

    // Once the number is corrected, the next close stores it and hides the dialog.
    dialog->Ko[2].Numb->setText(QStringLiteral("123456789012"));
    dialog->bbCancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(int64_t{WithholdingRecords[Slot].DependantEntries[3].MyNumber}, 123456789012LL);
}

TEST_F(FamilyTest, ErasingMovesTheLaterEntriesUp) {
    ScriptedMessages messages({mrNo, mrYes});
    dialog->mnEraseKouFuyoClick(2);  // No: nothing changes
    EXPECT_EQ(dialog->Ko[1].Name->text(), QStringLiteral("子2"));
    // The second answer is yes: ③ and ④ move up one row and the last row is emptied.
    dialog->mnEraseKouFuyoClick(2);
    EXPECT_EQ(messages.texts()[1], QStringLiteral("控除対象扶養親族②の入力内容を削除しますか？"));
    EXPECT_EQ(messages.requests()[1].type, mtConfirmation);
    const QString names[4] = {dialog->Ko[0].Name->text(), dialog->Ko[1].Name->text(), dialog->Ko[2].Name->text(),
                              dialog->Ko[3].Name->text()};
    EXPECT_EQ(names[0], QStringLiteral("子1"));
    EXPECT_EQ(names[1], QStringLiteral("子3"));
    EXPECT_EQ(names[2], QStringLiteral("子4"));
    EXPECT_EQ(names[3], QString());
    EXPECT_EQ(dialog->Ko[2].Numb->text(), QStringLiteral("100000000004"));
    EXPECT_FALSE(dialog->Ko[1].HiKi->isChecked());  // the mark moved with ②
    EXPECT_EQ(dialog->Ko[3].Furi->text(), QString());
    EXPECT_EQ(dialog->edBikou1[0]->text(), QStringLiteral("留学"));  // remarks stay

    ScriptedMessages spouse({mrYes});
    dialog->mnEraseKouHaiClick();
    EXPECT_EQ(spouse.texts()[0], QStringLiteral("控除対象配偶者の入力内容を削除しますか？"));
    EXPECT_EQ(dialog->Hai.Name->text(), QString());
    EXPECT_EQ(dialog->Hai.Numb->text(), QString());
}

TEST_F(FamilyTest, MovingAnUnder16EntryNeedsAFreeDependant) {
    ScriptedMessages full({mrOk});
    // All four dependant rows are filled, so the move is refused and the under-16 entry stays.
    dialog->mnMoveU16_KouClick(1);
    EXPECT_EQ(full.texts(), QStringList{QStringLiteral("控除対象扶養親族に空きが有りません。")});
    EXPECT_EQ(full.requests()[0].type, mtError);
    EXPECT_EQ(dialog->U16[0].Name->text(), QStringLiteral("孫一"));

    dialog->Ko[2].Name->setText(QStringLiteral("　"));  // a blank name is free
    dialog->U16[1].Name->setText(QStringLiteral("孫二"));
    ScriptedMessages move({mrYes});
    // The entry goes to the only free dependant row, Ko[2], with its reading, and the later
    // under-16 entries move up one.
    dialog->mnMoveU16_KouClick(1);
    EXPECT_EQ(move.texts()[0], QStringLiteral("16歳未満の扶養親族①の入力内容を控除対象扶養親族へ移動しますか？"));
    EXPECT_EQ(dialog->Ko[2].Name->text(), QStringLiteral("孫一"));
    EXPECT_EQ(dialog->Ko[2].Furi->text(), QStringLiteral("ﾏｺﾞ"));
    EXPECT_EQ(dialog->U16[0].Name->text(), QStringLiteral("孫二"));
    EXPECT_EQ(dialog->U16[1].Name->text(), QString());
}

TEST_F(FamilyTest, ReadingFollowsTheTypedName) {
    // Emptying a name empties its reading.
    dialog->Ko[0].Name->setFocus();
    dialog->Ko[0].Name->clear();
    emit dialog->Ko[0].Name->textEdited(QString());
    // Called directly instead of waiting for the timer, so each edit is handled at once.
    dialog->Timer1Timer();
    EXPECT_EQ(dialog->Ko[0].Furi->text(), QString());

    // A space typed after a converted name adds a half-width space to the reading; the input method does not
    // tell this host the reading of a conversion, so a converted character adds nothing.
    dialog->U16[2].Furi->setText(QStringLiteral("ﾔﾏﾀﾞ"));
    dialog->U16[2].Name->setText(QStringLiteral("山田"));
    emit dialog->U16[2].Name->textEdited(dialog->U16[2].Name->text());
    dialog->Timer1Timer();
    // After handling the edit the timer is not left running.
    EXPECT_FALSE(dialog->Timer1->isActive());
    dialog->U16[2].Name->setText(QStringLiteral("山田　"));
    emit dialog->U16[2].Name->textEdited(dialog->U16[2].Name->text());
    dialog->Timer1Timer();
    // A full-width space typed in the name adds a half-width space to the reading: ﾔﾏﾀﾞ becomes
    // ﾔﾏﾀﾞ followed by a space.
    EXPECT_EQ(dialog->U16[2].Furi->text(), QStringLiteral("ﾔﾏﾀﾞ "));

    // A name is cut to 16 bytes while typed.
    dialog->U16[3].Name->setText(QStringLiteral("一二三四五六七八九"));
    emit dialog->U16[3].Name->textEdited(dialog->U16[3].Name->text());
    // Each of these characters counts two bytes, so eight of the nine fit in 16 bytes.
    EXPECT_EQ(dialog->U16[3].Name->text(), QStringLiteral("一二三四五六七八"));
}

// A name emptied empties its reading once: a reading typed next, before the name is typed again, stays.
TEST_F(FamilyTest, AReadingTypedBeforeTheNameStays) {
    dialog->Ko[0].Name->clear();
    emit dialog->Ko[0].Name->textEdited(QString());
    // Here the real timer runs, so the test waits for it instead of calling Timer1Timer.
    ASSERT_TRUE(WaitUntil([this] { return dialog->Ko[0].Furi->text().isEmpty(); }));

    dialog->Ko[0].Furi->setText(QStringLiteral("ｺｲﾁ"));
    // A predicate that never holds just waits the 300 ms, long enough for any pending timer to
    // fire.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(dialog->Ko[0].Furi->text(), QStringLiteral("ｺｲﾁ"));
    dialog->Ko[0].Name->setText(QStringLiteral("子一"));
    emit dialog->Ko[0].Name->textEdited(dialog->Ko[0].Name->text());
    WaitUntil([] { return false; }, 300);
    // Typing the name again after its reading leaves the typed reading in place.
    EXPECT_EQ(dialog->Ko[0].Furi->text(), QStringLiteral("ｺｲﾁ"));
}

}  // namespace
