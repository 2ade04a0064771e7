#pragma once
// "賞与明細書印刷項目の設定": the bonus payslip layout (payments, deductions and other items per pay form),
// used in the bonus periods.

#include "payroll_print/ui/prn_form_grid.h"

class TfmPrnFormS : public TfmPrnFormBase {
    Q_OBJECT
public:
    explicit TfmPrnFormS(QWidget* parent = nullptr);
};

extern TfmPrnFormS* fmPrnFormS;
