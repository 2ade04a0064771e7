// TavenorG's start-up for startup_bench: the program's own start, ended at the first expose of its main window.

#include "first_expose.h"
#include "platform/ui/qt_translation.h"
#include "yearend/ui/program_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoadQtJapaneseTranslation();
    EndAtFirstExpose endAtExpose;
    app.installEventFilter(&endAtExpose);
    TYearEndProgram program;
    if (!program.Start()) return 1;
    return program.Run();
}
