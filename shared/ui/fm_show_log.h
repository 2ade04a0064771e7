#pragma once
// The log viewer "システムログの表示": the whole operation log in a list, with its CSV export.

#include <QDialog>

class QAction;
class QListWidget;

class TfmShowLog : public QDialog {
    Q_OBJECT
public:
    explicit TfmShowLog(QWidget* parent = nullptr);

    // Shows the window modally and returns when it is closed.
    int ShowModal();

    // Loads every line of the log into the list; runs each time the window is shown.
    void FormActivate();
    // ファイル > CSVファイルに出力: asks, chooses the file and writes the list as CSV.
    void mnCSVClick();

    QListWidget* ListBox;
    QAction* mnCSV;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfmShowLog* fmShowLog;
