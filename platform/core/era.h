#pragma once
// The Japanese calendar: era names ("gg") and era years of the modern eras.

#include <QDate>
#include <QString>

// Name of the era that the date lies in ("平成", "令和", ...); empty before 明治 or for an invalid date.
QString EraName(const QDate& date);

// Year of the date within its era (1 in the era's first calendar year); 0 when EraName is empty.
int EraYear(const QDate& date);

// Bytes of an era name in the file names of the data folder (two double-byte characters).
constexpr int EraNameBytes = 4;

// True when the text can stand as an era name in a file name: one to EraNameBytes bytes of code page 932,
// letters only, so no path separator, dot, blank, digit or control character.
bool IsPlainEraName(const QString& name);
