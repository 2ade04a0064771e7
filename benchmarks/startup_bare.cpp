// The baseline of startup_bench: the simplest program that opens a main window like ours, a QMainWindow
// holding a 40 x 12 QTableWidget of short texts. It prints "exposed" at its window's first Expose event and ends;
//   --memory              ends once the filled table has been painted instead;
//   --dialog              opens over the window, once it is shown, a modal dialog with a list of the fifteen
//                         periods and OK / Cancel, and prints "exposed" at that dialog's first Expose event;
//   --file-dialog FOLDER  the same with the toolkit's own open-file dialog on FOLDER.

#include "first_expose.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

namespace {

void ShowListDialog(QWidget* owner) {
    QDialog dialog(owner);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (int period = 1; period <= 15; ++period) list->addItem(QString::number(period));
    layout->addWidget(list);
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog));
    dialog.exec();
}

void ShowFileDialog(QWidget* owner, const QString& folder) {
    QFileDialog dialog(owner, QStringLiteral("Open"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const auto option = [argc, argv](const char* name) { return argc > 1 && std::strcmp(argv[1], name) == 0; };
    const bool memory = option("--memory");
    const bool listDialog = option("--dialog");
    const bool fileDialog = option("--file-dialog") && argc > 2;
    const QString folder = fileDialog ? QString::fromLocal8Bit(argv[2]) : QString();
    QApplication app(argc, argv);
    EndAtFirstExpose endAtExpose(listDialog || fileDialog ? EndAtFirstExpose::DialogsOnly : EndAtFirstExpose::AnyWindow);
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
    if (listDialog) QTimer::singleShot(0, &window, [&window] { ShowListDialog(&window); });
    if (fileDialog) QTimer::singleShot(0, &window, [&window, folder] { ShowFileDialog(&window, folder); });
    return QApplication::exec();
}
