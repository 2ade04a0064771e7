#pragma once
// Driving the year-end windows in tests: the notice answered as it opens, keys and focus changes sent to a
// control, a window made the active one so that focus moves as it does for a user, and the cases of dates typed
// into an entry form.

#include "common/modal_windows.h"
#include "common/scripted_messages.h"

#include <QEvent>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

// Takes the text of the next notice and closes it at once.
void CatchNotice(QString& text);

void SendKey(QWidget* target, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendFocus(QWidget* target, QEvent::Type type);

// Types the text into the field as a user does: entering it, replacing its text, leaving it.
void TypeInto(QLineEdit* field, const QString& text);

// Shows the window and makes it the active one.
void ShowActive(QWidget* window);

// A date typed into an entry form: what is typed, the part then looked at, the text it shows and the message that
// names a refused date (none when the date is kept). A refused part is entered again with its text selected.
template <class Form>
struct TDateCase {
    const char* name;
    std::function<void()> input;
    QLineEdit* Form::*part;
    QString shown;
    QString message = QString();
};

// Runs each case on the shown form, from slot 1 loaded again.
template <class Form>
void RunDateCases(Form& form, const std::vector<TDateCase<Form>>& cases) {
    for (const TDateCase<Form>& c : cases) {
        SCOPED_TRACE(c.name);
        form.LoadRecord(1);
        ScriptedMessages messages(c.message.isEmpty() ? std::initializer_list<int>{} : std::initializer_list<int>{mrOk});
        c.input();
        QLineEdit* part = form.*c.part;
        EXPECT_EQ(part->text(), c.shown);
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.message.isEmpty()) continue;
        EXPECT_TRUE(WaitUntil([part] { return part->hasFocus(); }, 500));
        EXPECT_EQ(part->selectedText(), part->text());
    }
}
