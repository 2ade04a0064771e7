// The year-end program TavenorG.

#include "yearend/ui/program_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TYearEndProgram program;
    if (!program.Start()) return 0;
    return program.Run();
}
