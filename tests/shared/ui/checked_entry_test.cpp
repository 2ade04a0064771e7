// The character check of the entry fields: typed keys, pastes by key, menu and drop, and the input method's
// text all pass the same check, and full-width digits and signs count as their half-width forms.

#include "shared/ui/checked_entry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool Digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A field that takes digits only and filters its events as the windows' event filters do.
class DigitField : public QLineEdit {
public:
    explicit DigitField(bool overwrite = false) : overwrite_(overwrite) { setMaxLength(12); }

    bool event(QEvent* e) override {
        if (FilterCheckedEntry(this, e, Digit, overwrite_)) return true;
        return QLineEdit::event(e);
    }

private:
    bool overwrite_;
};

void Key(QWidget* field, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(field, &press);
}

void TypeText(QWidget* field, const QString& text) {
    for (QChar c : text) Key(field, Qt::Key_unknown, QString(c));
}

struct TypingCase {
    const char* what;
    const char* before;
    int caret;
    std::function<void(QLineEdit*)> act;
    const char* after;
};

}  // namespace

TEST(CheckedEntry, TypedKeysPassTheCheckInTheirHalfWidthForms) {
    const TypingCase cases[] = {
        {"digits", "", 0, [](QLineEdit* f) { TypeText(f, QStringLiteral("120")); }, "120"},
        {"full-width digits", "", 0, [](QLineEdit* f) { TypeText(f, QStringLiteral("１２０００")); }, "12000"},
        {"letters and signs are refused", "1", 1, [](QLineEdit* f) { TypeText(f, QStringLiteral("a-.ａ，")); }, "1"},
        {"BackSpace keeps its work", "12", 2, [](QLineEdit* f) { Key(f, Qt::Key_Backspace, QStringLiteral("\b")); }, "1"},
        {"Delete keeps its work", "12", 0, [](QLineEdit* f) { Key(f, Qt::Key_Delete, QString()); }, "2"},
        {"Ctrl+A selects all, so a digit replaces the text", "12", 2,
         [](QLineEdit* f) {
             Key(f, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
             TypeText(f, QStringLiteral("3"));
         },
         "3"},
        {"other control keys are refused", "12", 2,
         [](QLineEdit* f) {
             Key(f, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
             TypeText(f, QStringLiteral("3"));
         },
         "123"},
        {"a composed key of several characters", "", 0, [](QLineEdit* f) { Key(f, Qt::Key_unknown, QStringLiteral("1a２")); },
         "12"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.what);
        DigitField field;
        field.setText(QString::fromUtf8(c.before));
        field.setCursorPosition(c.caret);
        c.act(&field);
        EXPECT_EQ(field.text(), QString::fromUtf8(c.after));
    }
}

TEST(CheckedEntry, EscapeAndEnterReachTheWindow) {
    DigitField field;
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Escape ? QStringLiteral("\x1b") : QString());
        EXPECT_FALSE(FilterCheckedEntry(&field, &press, Digit));
    }
}

TEST(CheckedEntry, OverwriteTypesTheHalfWidthDigitOverTheText) {
    DigitField field(true);
    field.setText(QStringLiteral("1234"));
    field.setCursorPosition(1);
    TypeText(&field, QStringLiteral("９8"));
    EXPECT_EQ(field.text(), QStringLiteral("1984"));
    TypeText(&field, QStringLiteral("x"));
    EXPECT_EQ(field.text(), QStringLiteral("1984"));
}

TEST(CheckedEntry, APasteTakesOnlyWhatTypingWould) {
    QGuiApplication::clipboard()->setText(QStringLiteral("１２,000円\nabc"));
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_V, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        DigitField field;
        field.setText(QStringLiteral("99"));
        field.selectAll();
        Key(&field, key, key == Qt::Key_V ? QStringLiteral("\x16") : QString(), modifiers);
        EXPECT_EQ(field.text(), QStringLiteral("12000"));
    }
}

TEST(CheckedEntry, TheMenusPasteTakesOnlyWhatTypingWould) {
    QGuiApplication::clipboard()->setText(QStringLiteral("12ab3"));
    DigitField field;
    field.show();
    bool pasted = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                action->trigger();
                pasted = true;
            }
        }
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), field.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&field, &menuEvent);
    EXPECT_TRUE(pasted);
    EXPECT_EQ(field.text(), QStringLiteral("123"));
}

TEST(CheckedEntry, DroppedTextTakesOnlyWhatTypingWould) {
    DigitField field;
    field.setText(QStringLiteral("9"));
    QMimeData data;
    data.setText(QStringLiteral("4x５"));
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(FilterCheckedEntry(&field, &drop, Digit));
    EXPECT_EQ(field.text(), QStringLiteral("459"));
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}

TEST(CheckedEntry, TheInputMethodsTextTakesOnlyWhatTypingWould) {
    DigitField field;
    QInputMethodEvent composing(QStringLiteral("１２"), {});
    QCoreApplication::sendEvent(&field, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("１２０００円"));
    QCoreApplication::sendEvent(&field, &committed);
    EXPECT_EQ(field.text(), QStringLiteral("12000"));

    QInputMethodEvent letters;
    letters.setCommitString(QStringLiteral("あ"));
    QCoreApplication::sendEvent(&field, &letters);
    EXPECT_EQ(field.text(), QStringLiteral("12000"));
}

TEST(CheckedEntry, AReadOnlyFieldIsLeftAlone) {
    QLineEdit field(QStringLiteral("12"));
    field.setReadOnly(true);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(FilterCheckedEntry(&field, &letter, Digit));
}
