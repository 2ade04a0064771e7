/*
 * Builds the pages of the transfer list. The slots from PayMethodSlots(false, false) are cut into
 * pages of thirty. Each row copies the employee's bank fields, adds the account kind text, the net
 * pay from PaidNetPay and the transfer fee, and the printed texts of the two amounts.
 */
#include "payroll_print/core/transfer_list_data.h"

#include "payroll/core/employees/employee_list.h"
#include "payroll_print/core/print_kinds.h"
#include "payroll_print/core/report_common.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"

QString AccountKindText(int accountType) {
    switch (accountType) {
    case 0: return QStringLiteral("普通");
    case 1: return QStringLiteral("当座");
    case 2: return QStringLiteral("貯蓄");
    // Any other account type gives an empty string, so the kind cell is left blank.
    default: return {};
    }
}

TTransferPage BuildTransferPage(int page, int pageCount) {
    TTransferPage result;
    result.PeriodText = ReportPeriodText();
    result.CompanyName = PeriodHeader.CompanyName.text();
    result.PageText = ReportPageText(page, pageCount);

    const QList<int> paidByTransfer = PayMethodSlots(false, false);
    // Page 3 starts at index 60 and takes rows 60–89. The last page may take fewer, and mid gives
    // none past the end.
    const qsizetype first = qsizetype{TransferRowsPerPage} * (page - 1);
    for (int slot : paidByTransfer.mid(first, TransferRowsPerPage)) {
        const TEmployeeRecord& employee = Employees[slot];
        TTransferRow row;
        row.Slot = slot;
        row.Code = employee.Code.text();
        row.Name = employee.Name.text();
        row.Kana = employee.Kana.text();
        row.BankName = employee.BankName.text();
        row.BankKana = employee.BankKana.text();
        row.BranchName = employee.BranchName.text();
        row.BranchKana = employee.BranchKana.text();
        row.AccountKind = AccountKindText(employee.AccountType);
        row.AccountNumber = employee.AccountNumber.text();
        row.NetPay = PaidNetPay(slot);
        row.TransferFee = employee.TransferFee;
        // The net pay is printed 10 characters wide and the fee 8, matching their columns in
        // DrawFuriList.
        row.NetPayText = FormatAmount(10, static_cast<double>(row.NetPay));
        row.TransferFeeText = FormatAmount(8, row.TransferFee);
        result.Rows << row;
    }
    return result;
}
