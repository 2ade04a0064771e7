#pragma once
// Files of the maker's earlier product made by tests, laid out byte by byte as that product wrote them.

#include <QByteArray>
#include <QString>

// The earlier yearly file: a 128-byte header, then 15 blocks of 95,120 bytes, each the period header (400),
// 80 employees (700 each), 80 attendance (200), 80 payment (148) and 80 deduction records (136).
constexpr int LegacyHeader = 128;
constexpr int LegacyBlock = 95120;
constexpr int LegacyEmployees = 400;
constexpr int LegacyAttendance = LegacyEmployees + 80 * 700;
constexpr int LegacyPayments = LegacyAttendance + 80 * 200;
constexpr int LegacyDeductions = LegacyPayments + 80 * 148;

// The code and the name of employee n of legacyYearFile.
QString legacyEmployeeCode(int n);
QString legacyEmployeeName(int n);

// An earlier yearly file of blocks periods with the employees 1..count in every period; the figures tell
// period and slot apart.
QByteArray legacyYearFile(int count, int blocks = 15);

// An earlier withholding file: the 300-byte header and 80 records of recordSize bytes; record i is filled
// with the byte i and carries the reading "ｶﾅ<i>" at kanaOffset.
QByteArray legacyWithholdingFile(int recordSize, int kanaOffset);

// The path of a file in the earlier product's data folder.
QString legacyDataFile(const char* name);

// The earlier product's settings file as writeLegacySettings writes it.
extern const QByteArray LegacySettings;
void writeLegacySettings();
