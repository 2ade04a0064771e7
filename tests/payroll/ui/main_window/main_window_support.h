#pragma once
// The payroll program's main window as a start makes it, for the tests of the main window and its windows.

#include <QString>

#include <memory>

class TfmMain;

// Runs the program's set-up (SetUpPayrollProgram) on the program folder, then makes the main window; null when
// the set-up ends the program. The set-up's messages are the caller's to answer.
std::unique_ptr<TfmMain> StartMainWindow(const QString& programFolder = QStringLiteral(TAVENOR_TEST_PROGRAM_DIR));
