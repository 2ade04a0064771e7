#include "shared/ui/numeric_edit.h"

#include "common/modal_windows.h"
#include "common/scripted_messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

struct OverwriteCase {
    const char* text;
    int maxLength;
    int caret;
    int selectionLength;  // selected from the caret on
    const char* key;
    bool typed;           // OverwriteKeyInput took the key
    const char* result;
    int caretAfter;
};

void PrintTo(const OverwriteCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" caret " << c.caret << " key " << c.key;
}

class OverwriteKeyInputTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(OverwriteKeyInputTest, TypesOverTheCaretWithoutSplittingADoubleByteCharacter) {
    const OverwriteCase& c = GetParam();
    QLineEdit edit;
    edit.setMaxLength(c.maxLength);
    edit.setText(QString::fromUtf8(c.text));
    if (c.selectionLength > 0) edit.setSelection(c.caret, c.selectionLength);
    else edit.setCursorPosition(c.caret);

    EXPECT_EQ(OverwriteKeyInput(&edit, QString::fromUtf8(c.key)), c.typed);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.result));
    if (c.typed) {
        EXPECT_EQ(edit.cursorPosition(), c.caretAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Entry, OverwriteKeyInputTest, ::testing::Values(
    OverwriteCase{"1234", 7, 1, 0, "9", true, "1934", 2},
    OverwriteCase{"1234", 7, 0, 0, "9", true, "9234", 1},
    OverwriteCase{"1234", 7, 4, 0, "9", false, "1234", 0},          // at the end the key inserts
    OverwriteCase{"1234", 4, 0, 4, "9", false, "1234", 0},          // whole text selected: the key replaces it
    OverwriteCase{"123456", 7, 1, 2, "9", true, "193456", 2},       // a short selection: typed at its start
    OverwriteCase{"1234", 32767, 1, 0, "9", false, "1234", 0},      // a field without a limit never overwrites
    OverwriteCase{"aあb", 16, 1, 0, "9", true, "a9 b", 2},          // the other half of あ becomes a space
    OverwriteCase{"abc", 16, 0, 0, "あ", true, "あc", 1},
    OverwriteCase{"aいb", 16, 0, 0, "あ", true, "あ b", 1},         // あ covers a and half of い
    OverwriteCase{"aいb", 16, 1, 0, "あ", true, "aあb", 2},
    OverwriteCase{"ab", 16, 1, 0, "あ", true, "aあ", 2},            // the last byte and one more
    OverwriteCase{"12", 7, 0, 0, "\b", false, "12", 0}));           // control keys stay with the field

TEST(OverwriteKeyInput, ReadOnlyFieldsAndOtherControlsAreLeftAlone) {
    QLineEdit readOnly(QStringLiteral("123"));
    readOnly.setMaxLength(7);
    readOnly.setReadOnly(true);
    readOnly.setCursorPosition(0);
    EXPECT_FALSE(OverwriteKeyInput(&readOnly, QStringLiteral("9")));
    EXPECT_EQ(readOnly.text(), QStringLiteral("123"));

    QComboBox list;
    list.addItem(QStringLiteral("1"));
    EXPECT_FALSE(OverwriteKeyInput(&list, QStringLiteral("9")));
}

TEST(OverwriteKeyInput, AnEditableComboBoxOverwritesEvenWithItsTextSelected) {
    QComboBox box;
    box.setEditable(true);
    box.lineEdit()->setMaxLength(2);
    box.setEditText(QStringLiteral("12"));
    box.lineEdit()->setSelection(0, 2);
    EXPECT_TRUE(OverwriteKeyInput(&box, QStringLiteral("9")));
    EXPECT_EQ(box.currentText(), QStringLiteral("92"));
}

struct ClipCase {
    const char* text;
    int maxLength;
    const char* result;
    bool caretAtEnd;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" max " << c.maxLength;
}

class ClipEditToMaxBytesTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipEditToMaxBytesTest, CutsAtTheByteLimitWithoutSplittingADoubleByteCharacter) {
    const ClipCase& c = GetParam();
    QLineEdit edit;
    edit.setMaxLength(c.maxLength);
    edit.setText(QString::fromUtf8(c.text));
    edit.setCursorPosition(1);
    ClipEditToMaxBytes(&edit);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.result));
    EXPECT_EQ(edit.cursorPosition(), c.caretAtEnd ? edit.text().size() : 1);
}

INSTANTIATE_TEST_SUITE_P(Entry, ClipEditToMaxBytesTest, ::testing::Values(
    ClipCase{"abああ", 4, "abあ", true},
    ClipCase{"abcあ", 4, "abc", true},     // the lead byte at byte 4 is dropped
    ClipCase{"abcd", 4, "abcd", true},
    ClipCase{"abあ", 6, "abあ", false},    // shorter than the limit: left as it is
    ClipCase{"山田太郎山田太郎山", 16, "山田太郎山田太郎", true}));

TEST(ClipComboToMaxBytes, ClipsTheEditTextOfTheBox) {
    QComboBox box;
    box.setEditable(true);
    box.lineEdit()->setMaxLength(5);
    box.setEditText(QStringLiteral("ab株式"));
    ClipComboToMaxBytes(&box);
    EXPECT_EQ(box.currentText(), QStringLiteral("ab株"));
}

TEST(EditTag, IsTheDynamicPropertyTag) {
    QLineEdit edit;
    EXPECT_EQ(EditTag(&edit), 0);
    SetEditTag(&edit, 62);
    EXPECT_EQ(edit.property("Tag").toInt(), 62);
    EXPECT_EQ(EditTag(&edit), 62);
}

TEST(ValidateNumericEdit, ChecksTheFieldByItsTagAndLeavesItToTheCaller) {
    ScriptedMessages messages{mrOk};
    QLineEdit edit(QStringLiteral("1234"));
    SetEditTag(&edit, 62);
    EXPECT_EQ(ValidateNumericEdit(&edit), QString());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("入力した数値が上限を超えました。")});
    SetEditTag(&edit, 90);
    EXPECT_EQ(ValidateNumericEdit(&edit), QStringLiteral("01234"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));
}


TEST(TSelectAllTimer, SelectsTheWholeTextOfTheEnteredFieldOnce) {
    QLineEdit edit(QStringLiteral("12,345"));
    edit.setCursorPosition(2);
    TSelectAllTimer timer;
    timer.start(&edit);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.target(), &edit);
    EXPECT_FALSE(edit.hasSelectedText());
    ASSERT_TRUE(WaitUntil([&] { return edit.hasSelectedText(); }));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("12,345"));
    EXPECT_FALSE(timer.isActive());
}

void Click(QLineEdit* field) {
    const QPointF at(field->width() - 10, field->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, field->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, field->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &release);
}

void Type(QLineEdit* field, const QString& text) {
    for (QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &key);
    }
}

// A field showing an amount of 0 that was entered by a key or by a click: a click into it must not put the caret
// before the 0, or typing 2467 gives 24670.
TEST(TSelectAllTimer, TheFirstClickIntoTheEnteredFieldSelectsItsWholeText) {
    QLineEdit edit(QStringLiteral("        0"));
    edit.setAlignment(Qt::AlignRight);
    edit.resize(120, 24);
    TSelectAllTimer timer;
    timer.start(&edit);
    Click(&edit);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("        0"));
    Type(&edit, QStringLiteral("2467"));
    EXPECT_EQ(edit.text(), QStringLiteral("2467"));

    // Once typed into, a click puts the caret where it lands.
    Click(&edit);
    EXPECT_FALSE(edit.hasSelectedText());

    // Entered by a key, the field is selected whole when the timer fires; a click into it keeps it so.
    timer.start(&edit);
    ASSERT_TRUE(WaitUntil([&] { return edit.hasSelectedText(); }));
    Click(&edit);
    EXPECT_EQ(edit.selectedText(), edit.text());

    // A second click after entering places the caret too, and so does any click after the field was left.
    edit.setText(QStringLiteral("5"));
    timer.start(&edit);
    Click(&edit);
    EXPECT_TRUE(edit.hasSelectedText());
    Click(&edit);
    EXPECT_FALSE(edit.hasSelectedText());
    timer.start(&edit);
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&edit, &left);
    Click(&edit);
    EXPECT_FALSE(edit.hasSelectedText());
    timer.stop();
}

// A drag from the first press into the entered field selects what it crosses, as in any field, and keeps it.
TEST(TSelectAllTimer, ADragIntoTheEnteredFieldKeepsWhatItSelects) {
    const QString text = QStringLiteral("123456789");
    QLineEdit edit(text);
    edit.resize(200, 24);
    TSelectAllTimer timer;
    timer.start(&edit);
    const qreal y = edit.height() / 2.0;
    const qreal middle = 4 + edit.fontMetrics().horizontalAdvance(text.left(5));  // past the frame, five digits in
    auto send = [&edit, y](QEvent::Type type, qreal x, Qt::MouseButtons held) {
        const QPointF at(x, y);
        QMouseEvent event(type, at, edit.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &event);
    };
    send(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    send(QEvent::MouseMove, middle, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, middle, Qt::NoButton);
    const QString dragged = edit.selectedText();
    EXPECT_FALSE(dragged.isEmpty());
    EXPECT_NE(dragged, text);
    EXPECT_TRUE(text.startsWith(dragged)) << dragged.toStdString();
    QDeadlineTimer deadline(2 * TSelectAllTimer::Interval);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(edit.selectedText(), dragged);
}

TEST(TSelectAllTimer, AStoppedTimerSelectsNothing) {
    QLineEdit edit(QStringLiteral("123"));
    TSelectAllTimer timer;
    timer.start(&edit);
    timer.stop();
    QDeadlineTimer deadline(400);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(edit.hasSelectedText());
}

TEST(TSelectAllTimer, AFieldGoneBeforeTheTimerFiresIsForgotten) {
    TSelectAllTimer timer;
    {
        QLineEdit edit(QStringLiteral("123"));
        timer.start(&edit);
    }
    EXPECT_EQ(timer.target(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !timer.isActive(); }));
}

}  // namespace
