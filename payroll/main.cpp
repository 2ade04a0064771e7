// The payroll program Tavenor.

#include "payroll/ui/program_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TPayrollProgram program;
    if (!program.Start()) return 0;
    return program.Run();
}
