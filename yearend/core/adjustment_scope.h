#pragma once
// Which employees the year-end adjustment covers. The 乙欄 rule leaves out an employee marked 乙欄 unless he
// is on leave (休職; the 500-byte records know no such exception): the calculation, the entry forms' 年調不要,
// the list's 不要, the slips and the refund notices all ask the one rule below.

#include <cstdint>

struct TEmployeeRecord;
struct TWithholdingRecord;
struct TWithholdingRecordOld;

// The employment status 休職 of the employee register.
constexpr int OnLeave = 2;

// True when the 乙欄 rule applies: the record is marked 乙欄 and the employee is not on leave.
bool OtsuRuleApplies(const TWithholdingRecord& record, const TEmployeeRecord& employee);
// The 500-byte records: the 乙欄 flag alone.
bool OtsuRuleApplies(const TWithholdingRecordOld& record);

// True when the pay of the year lies above what the year-end adjustment of the open year takes: 20,000,000
// in every year (from 令和2年分 as the year's table says).
bool IsPayAboveAdjustmentLimit(int64_t pay);

// True when the adjustment of the open year did not adjust the record (1500-byte records, every year): the
// 乙欄 rule applies, the pay lies above the limit, or the record is not 計算済 (未処理, for example an employee
// who left during the year, or 年調対象外). Its slip shows the tax withheld during the year as 源泉徴収税額
// with the adjustment's boxes blank, and it gets no refund notice.
bool IsLeftOutOfAdjustment(const TWithholdingRecord& record, const TEmployeeRecord& employee);
