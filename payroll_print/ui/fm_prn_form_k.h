#pragma once
// "給与明細書印刷項目の設定": the salary payslip layout (attendance, payments, deductions and other items per
// pay form), used in the months.

#include "payroll_print/ui/prn_form_grid.h"

class TfmPrnFormK : public TfmPrnFormBase {
    Q_OBJECT
public:
    explicit TfmPrnFormK(QWidget* parent = nullptr);
};

extern TfmPrnFormK* fmPrnFormK;
