// The baseline of startup_bench: the simplest program that opens a main window like ours, a QMainWindow
// holding a 40 x 12 QTableWidget of short texts. It prints "mapped" when its window is first exposed and, with
// --memory, ends once the filled table has been painted instead.

#include "first_expose.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ends the program at the first expose of a window, after saying so on standard output.

}  // namespace

int main(int argc, char** argv) {
    const bool memory = argc > 1 && std::strcmp(argv[1], "--memory") == 0;
    QApplication app(argc, argv);
    EndAtFirstExpose endAtExpose;
    if (!memory) app.installEventFilter(&endAtExpose);

    QMainWindow window;
    auto* table = new QTableWidget(40, 12, &window);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            table->setItem(row, column, new QTableWidgetItem(QString::number(row * 1000 + column)));
        }
    }
    window.setCentralWidget(table);
    window.resize(880, 570);
    window.show();
    if (memory) QTimer::singleShot(300, [] { std::_Exit(0); });
    return QApplication::exec();
}
