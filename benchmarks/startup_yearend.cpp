// TavenorG's start-up for startup_bench: the program's own start, ended at the first expose of its main window,
// or with --year-dialog at the first expose of the dialog it opens over it to choose the year.

#include "first_expose.h"
#include "platform/ui/qt_translation.h"
#include "yearend/ui/program_start.h"

#include <QApplication>

#include <cstring>

int main(int argc, char** argv) {
    const bool yearDialog = argc > 1 && std::strcmp(argv[1], "--year-dialog") == 0;
    QApplication app(argc, argv);
    LoadQtJapaneseTranslation();
    EndAtFirstExpose endAtExpose(yearDialog ? EndAtFirstExpose::DialogsOnly : EndAtFirstExpose::AnyWindow);
    app.installEventFilter(&endAtExpose);
    TYearEndProgram program;
    if (!program.Start()) return 1;
    return program.Run();
}
