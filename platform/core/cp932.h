#pragma once
// Code page 932 (Windows-31J): the encoding of every record text field and text file.
// Inside the program text is QString; these functions are the only place where it becomes CP932.

#include <QByteArray>
#include <QString>

namespace cp932 {

// Converts text to CP932 bytes; a character that CP932 cannot hold becomes "?".
QByteArray encode(const QString& text);

// Converts CP932 bytes to text; an invalid byte sequence becomes U+FFFD.
QString decode(const QByteArray& bytes);

// True when CP932 holds every character of the text (encode gives no "?" in place of one).
bool canEncode(const QString& text);

// True when the bytes are valid CP932 text (every lead byte has its trail byte).
bool isValid(const QByteArray& bytes);

// Number of CP932 bytes of the text.
int byteLength(const QString& text);

// True when b starts a double-byte character.
bool isLeadByte(unsigned char b);

// Cuts the bytes to at most maxBytes without leaving half of a double-byte character.
QByteArray clipBytes(const QByteArray& bytes, int maxBytes);

// Cuts the text to at most maxBytes CP932 bytes without splitting a double-byte character.
QString clipText(const QString& text, int maxBytes);

}  // namespace cp932
