#pragma once
// Driving the year-end windows in tests: the notice answered as it opens, keys and focus changes sent to a
// control, and a window made the active one so that focus moves as it does for a user.

#include "common/modal_windows.h"

#include <QEvent>
#include <QString>

class QLineEdit;

// Takes the text of the next notice and closes it at once.
void CatchNotice(QString& text);

void SendKey(QWidget* target, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendFocus(QWidget* target, QEvent::Type type);

// Types the text into the field as a user does: entering it, replacing its text, leaving it.
void TypeInto(QLineEdit* field, const QString& text);

// Shows the window and makes it the active one.
void ShowActive(QWidget* window);
