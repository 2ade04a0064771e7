#pragma once
// Texts that the withholding entry forms and slips show for record values.

#include <QString>

#include <cstdint>

// The decimal text of a count; empty when the count is 0 or less.
QString CountText(int count);

// The status text of an entry form: "年調不要" for an employee outside the adjustment by the 乙欄 rule,
// else "計算済" (status 1), "年調対象外" (2) or "未処理".
QString EntryStatusText(bool otsuRule, uint8_t status);
