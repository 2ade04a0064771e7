// The payroll program Tavenor.

#include "payroll/ui/program_start.h"
#include "platform/ui/qt_translation.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoadQtJapaneseTranslation();
    TPayrollProgram program;
    if (!program.Start()) return 0;
    return program.Run();
}
