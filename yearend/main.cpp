// The year-end program TavenorG.

#include "platform/ui/qt_translation.h"
#include "yearend/ui/program_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoadQtJapaneseTranslation();
    TYearEndProgram program;
    // If Start fails, the program exits with code 0 without entering the event loop.
    if (!program.Start()) return 0;
    return program.Run();
}
