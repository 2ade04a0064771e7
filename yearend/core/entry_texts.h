#pragma once
// Texts that the withholding entry forms and slips show for record values.

#include <QString>
#include <QStringList>

#include <cstdint>

// The decimal text of a count; empty when the count is 0 or less.
QString CountText(int count);

// The status text of an entry form: "年調不要" for an employee outside the adjustment by the 乙欄 rule,
// else "計算済" (status 1), "年調対象外" (2) or "未処理".
QString EntryStatusText(bool otsuRule, uint8_t status);

// The 住宅借入金等特別控除区分 of the records.
enum THousingLoanKind { hkNone = 0, hkHouse = 1, hkCertified = 2, hkRenovation = 3, hkDisaster = 4 };

// The texts of the 区分 by code: empty, "住", "認", "増", "震".
QStringList HousingLoanKindNames();

// Whether the form of a calendar year has the 区分: every one up to 令和7年分; from 令和8年分 no 「増」.
bool HousingLoanKindOnForm(int kind, int year);
