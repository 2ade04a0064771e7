/*
 * Sets up the shared item layout window for the salary layout, with its caption and drag legend.
 */
#include "payroll_print/ui/fm_prn_form_k.h"

TfmPrnFormK* fmPrnFormK = nullptr;

TfmPrnFormK::TfmPrnFormK(QWidget* parent)
    : TfmPrnFormBase(TLayoutKind::Salary, QStringLiteral("給与明細書印刷項目の設定"),
                     QStringLiteral("をドラッグすると項目位置の入替"), parent) {
    setObjectName(QStringLiteral("fmPrnFormK"));
}
