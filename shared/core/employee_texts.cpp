/*
 * Holds the fixed item lists of the employee editor's combo boxes, each built once as a
 * function-local static, and maps a record's 1-based code to its item text. GetMemberKubunName
 * joins the two: it gives the list item when the code has one, otherwise the employee's own
 * CategoryText.
 */
#include "shared/core/employee_texts.h"

#include "platform/core/era.h"
#include "shared/core/period_data.h"

const QStringList& KubunNames() {
    static const QStringList names{QStringLiteral("役員"), QStringLiteral("一般社員"), QStringLiteral("臨時社員"),
                                   QStringLiteral("パート"), QStringLiteral("アルバイト")};
    return names;
}

const QStringList& KeitaiNames() {
    static const QStringList names{QStringLiteral("月給"), QStringLiteral("日給"), QStringLiteral("時間給")};
    return names;
}

const QStringList& SyugyoNames() {
    static const QStringList names{QStringLiteral("在職"), QStringLiteral("休職"), QStringLiteral("退職")};
    return names;
}

const QStringList& BirthGNames() {
    static const QStringList names = EraNamesByIndex().mid(eiMeiji);
    return names;
}

QString ItemOfCode(const QStringList& items, int code) {
    // Code 5 in KubunNames gives アルバイト; codes 0 and 6 give empty.
    return (code >= 1 && code <= items.size()) ? items.at(code - 1) : QString();
}

QString GetMemberKubunName(int slot) {
    const TEmployeeRecord& employee = Employees[slot];
    const QString item = ItemOfCode(KubunNames(), employee.Category);
    return item.isEmpty() ? employee.CategoryText.text() : item;
}
