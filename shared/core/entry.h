#pragma once
// Numeric and time entries: lenient parsing of amounts, counts and hours, the check of an entry text by the
// Tag of its field, formatting of amounts and hours, and the CSV line splitter of the imports.
//
// Tag of a numeric entry field: tens digit = width in characters, units digit = decimals; 70 and 90 are
// the amounts of six and seven digits shown with thousands separators.

#include "shared/core/records.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <stdexcept>

// A text that is still not a number after the lenient clean-up, or one that the lenient parsers refuse with
// "入力エラー". The operation that read it stops and a window shows text() in a message box; where the
// operation goes on after the message, it takes 0 for the text.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

// The amount rounded to whole yen (halves away from zero) with "," between thousands, right-aligned in
// width characters; a wider number is not cut.
QString FormatAmount(int width, double value);

// The value with the given decimals, right-aligned in width characters (Format "%*.*f"); halves are
// rounded away from zero.
QString FormatFixed(int width, int decimals, double value);

// The half-width form of a full-width digit, letter or sign (１ gives 1, － gives -, ： gives :), as a
// Japanese input method types them; any other character as it is.
QChar HalfWidthChar(QChar c);

// The text without the control characters and blanks (code 32 and below) at both ends.
QString TrimBlanks(const QString& text);

// The text without any "," and " ".
QString StripCommasSpaces(const QString& text);

// 0 when the trimmed text is empty, else the whole number of the text without commas and spaces.
// Raises EConvertError when that is not a whole number.
int ParseIntTrimmed(const QString& text);

// The text without commas and spaces, trimmed: 0 when empty, else its whole number.
// Raises EConvertError when that is not a whole number.
int ParseIntStripped(const QString& text);

// The individual number of its 12-digit text: (characters 1-6) × 1,000,000 + (characters 7-12), each read
// by ParseIntStripped; an empty text gives 0. Raises EConvertError when a part is not a number.
int64_t ParseMyNumber(const QString& text);

// Hours as "h:mm" or as decimal hours, in decimal hours: 1:30 gives 1.5, -0:30 gives -0.5, 1:90 gives 2.5.
// Raises EConvertError with "入力エラー" on a second ":", and with the conversion's message when the hours
// are not a whole number.
double ParseHoursMinutes(const QString& text);

// A lenient signed decimal: commas and spaces are ignored, the first other character ends the number
// (12円 gives 12), a trailing sign is dropped (5- gives 5), a text with ":" is read as hours and minutes.
// Raises EConvertError with "入力エラー" on a second sign or point, and with the conversion's message when
// what is left is not a number (1-2, a lone point).
double ParseNumber(const QString& text);

// Hours for display by Settings.TimeStyle: 0 gives decimal hours ("%6.2f"), otherwise hours and minutes
// ("%d:%.2d"), both right-aligned in six characters.
QString FormatHours(double hours);

// A text checked for use, and the error message that a window shows before using it; an empty message
// when there is nothing to say.
struct TCheckedText {
    QString Text;
    QString Message;
};

// Checks and normalises the text of a numeric entry field by the digits and decimals that its Tag allows:
// 123 gives 0123, 1.5 gives 01.5, 1:30 gives 01:30, -12 gives -012. A wrong text gives an empty text and its
// fixed message; an empty text gives an empty text without a message.
// Raises EConvertError when the integer part is still not a number (12a).
TCheckedText CheckNumericEntry(const QString& text, int tag);

// True when the label is the current display label of an attendance item that holds hours (IsHoursItemKey),
// whatever its words.
bool IsTimeItemLabel(const QString& label);

// The fields of one CSV line, 1..15 as SplitCsvLine numbers them.
using TCsvFields = Array1<QString, 15>;

// Splits one CSV line into fields 1..15: quoted fields keep their commas and a doubled quote in them is one
// quote; fields after the fifteenth are ignored; fields that the line does not reach are empty.
TCsvFields SplitCsvLine(const QString& line);

// The fields of a line as SplitCsvLine gives them, and whether the line is well formed: each quoted field
// among them has its closing quote, and a comma or the end of the line follows it. SplitCsvLine takes the
// rest of the line into a field without a closing quote and drops the character after a closing quote;
// a reader that must not store such a field refuses a line that is not well formed.
// Count is the number of fields the line holds, those after the fifteenth included; a line that ends with a
// separator holds an empty field after it ("a," holds two fields). Splitting takes time in proportion to the
// length of the line.
struct TCsvLine {
    TCsvFields Fields;
    bool WellFormed = true;
    int Count = 0;
};
TCsvLine SplitCsvLineChecked(const QString& line);

// The lines of a CSV file, as bytes without their line ends: a line ends at LF, with or without CR before it,
// and the last line may end without one.
QList<QByteArray> SplitCsvFileLines(const QByteArray& bytes);
