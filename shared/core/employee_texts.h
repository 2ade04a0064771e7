#pragma once
// The texts of an employee's codes, as the employee editor's combo boxes list them; both programs show them.

#include <QString>
#include <QStringList>

// Item lists of the editor's combo boxes; records hold the 1-based position of the item.
const QStringList& KubunNames();    // cbKubun: 役員, 一般社員, 臨時社員, パート, アルバイト
const QStringList& KeitaiNames();   // cbKeitai: 月給, 日給, 時間給
const QStringList& SyugyoNames();   // cbSyugyo: 在職, 休職, 退職
const QStringList& BirthGNames();   // cbBirthG: 明治, 大正, 昭和, 平成

// Item `code` (1-based) of a list; empty for a code that has no item (0 included).
QString ItemOfCode(const QStringList& items, int code);

// The category text of a slot (1..100): the cbKubun item of its Category, or its own CategoryText when
// Category is 0 or has no item.
QString GetMemberKubunName(int slot);
