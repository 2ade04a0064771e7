/*
 * Runs the payroll program's set-up on a folder, then builds its main window, or returns null.
 */
#include "main_window_support.h"

#include "payroll/ui/main_window/fm_main.h"
#include "payroll/ui/program_start.h"

std::unique_ptr<TfmMain> StartMainWindow(const QString& programFolder) {
    TPayrollStart start;
    if (!SetUpPayrollProgram(programFolder, start)) return nullptr;
    return std::make_unique<TfmMain>(start);
}
