#pragma once
// The postal code of the entry forms: its display form and the address look-up in the postal-code file
// "YubinNo.dat" of the data folder (CP932 text, one entry a line: the seven digits, one separator, the
// address). The program never writes that file.

#include <QString>

// The postal code as the field shows it after leaving it: the digits among its first 8 characters, with a
// "-" after the third when there are more than three, at most 3 + 4 digits. An empty text stays empty.
QString FormatPostalCode(const QString& text);

// The key of the look-up: characters 1-3 and 5-8 of the shown code; five digits get "00" appended.
QString PostalLookupKey(const QString& shownCode);

// The address (characters 9-107) of the first line whose characters 1-7 equal the key; empty when the
// file is missing or unreadable, or no line matches.
QString LookupPostalAddress(const QString& filePath, const QString& key);

// DataFolder + "YubinNo.dat".
QString PostalCodeFilePath();
