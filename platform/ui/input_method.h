#pragma once
// The input method of the host, as far as Qt lets a program steer it. Windows can switch the input method
// off for a window and ask it for half-width katakana; Qt offers the first in part and the second not at all.

class QString;
class QWidget;

// Closes the input method for the window, so that typed keys arrive as plain characters, and drops any
// composition in progress (best effort: what the host's input method does with the request is its own).
void CloseInputMethod(QWidget* window);

// Asks the input method to type half-width katakana into the field. Qt has no such request, so this returns
// false ("not available") and the field takes whatever the input method types.
bool RequestHalfWidthKatakana(QWidget* field);

// The reading (kana) of the last conversion that the input method committed into the field. Qt does not
// pass it on from the host's input method, so this returns false ("not available").
bool LastConversionReading(QWidget* field, QString& reading);
