#pragma once
// What the reports of the open period share: the era and year that a month of the open data is printed in,
// the word that names the open period, the page counter text and the net pay paid out in a period.

#include <QString>

#include <QtGlobal>

// An era name with its year, as a report prints it.
struct TEraYear {
    QString Era;
    int Year = 0;
};

// The era and year of the open data for a month of it: months May to December of 平成31 (and a bonus paid
// in one of them) belong to year 1 of the new era.
TEraYear ReportEraYear(int month);

// The month of the open period: the period itself for 1..12, the payment month of the bonus in the yearly
// file's header for 13..15 (0 when not set).
int OpenPeriodMonth();

// The word naming the open period: "夏期賞与", "冬期賞与", the third bonus's name, or e.g. "4月分給与".
QString OpenPeriodWord();

// The open period in brackets, as the transfer list and the notes-and-coins table head it: "[令和8年 4月分給与]".
QString ReportPeriodText();

// "Page 2 / 5".
QString ReportPageText(int page, int pageCount);

// Net pay of a slot of the open period as it is paid out: 支給合計 − 控除合計 + その他１..３ (their copy in the
// payment record).
qint64 PaidNetPay(int slot);
