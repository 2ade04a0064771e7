/*
 * Sets up the shared item layout window for the bonus layout, with its caption and drag legend.
 */
#include "payroll_print/ui/fm_prn_form_s.h"

TfmPrnFormS* fmPrnFormS = nullptr;

TfmPrnFormS::TfmPrnFormS(QWidget* parent)
    : TfmPrnFormBase(TLayoutKind::Bonus, QStringLiteral("賞与明細書印刷項目の設定"),
                     QStringLiteral("をドラッグで項目位置入替"), parent) {
    setObjectName(QStringLiteral("fmPrnFormS"));
}
